#include "programmer/edition.h"

namespace programmer {

const EditionData& Edition() {
  static const EditionData data{"V4.00", "6120 804 31573", "Orthen"};
  return data;
}

}  // namespace programmer

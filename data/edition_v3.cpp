#include "programmer/edition.h"

namespace programmer {

const EditionData& Edition() {
  static const EditionData data{"V3.00", "6120 804 31571", "Veldran"};
  return data;
}

}  // namespace programmer

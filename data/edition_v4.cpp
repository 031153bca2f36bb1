#include "programmer/edition.h"

namespace programmer {

extern const char* const RADIOPROG_MESSAGES[];
extern const size_t RADIOPROG_MESSAGES_COUNT;

const EditionData& Edition() {
  static const EditionData data{"V4.00", "6120 804 31573", "Orthen", RADIOPROG_MESSAGES,
                                RADIOPROG_MESSAGES_COUNT};
  return data;
}

}  // namespace programmer

#include "edition/edition.h"

namespace programmer {

extern const char* const RADIOPROG_MESSAGES[];
extern const size_t RADIOPROG_MESSAGES_COUNT;

const EditionData& Edition() {
  // The earlier edition: bands A, TM, U and W1 and the UHF CB range differ.
  static const EditionData data{"V3.00", "6120 804 31571", "Veldran", RADIOPROG_MESSAGES, RADIOPROG_MESSAGES_COUNT,
                                {{{
                                     {"06800000", "08800000"},  // E
                                     {"13200000", "15600000"},  // B
                                     {"14400000", "17400000"},  // A
                                     {"17400000", "20800000"},  // K1
                                     {"19200000", "22500000"},  // K2
                                     {"40000000", "44000000"},  // TM
                                     {"44000000", "47000000"},  // U
                                     {"47000000", "50000000"},  // W1
                                     {"50000000", "52000000"},  // W4
                                     {"42500000", "45000000"},  // T4
                                 }},
                                 {"47642500", "47740001"}}};
  return data;
}

}  // namespace programmer

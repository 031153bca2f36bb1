/*
 * Supplies one edition's record through Edition(); edition_v3.cpp defines the same function, so a
 * program can link only one of the two.
 */
#include "edition/edition.h"

namespace programmer {

// The array's size is unknown here, so sizeof cannot give the number of texts and the count comes
// separately.
extern const char* const RADIOPROG_MESSAGES[];
extern const size_t RADIOPROG_MESSAGES_COUNT;

const EditionData& Edition() {
  // Rows are matched to bands by position alone, so their order must stay. Ranges overlap:
  // "47000000" lies in TM, U and W1.
  static const EditionData data{"V4.00", "6120 804 31573", "Orthen", RADIOPROG_MESSAGES, RADIOPROG_MESSAGES_COUNT,
                                {{{
                                     {"06800000", "08800000"},  // E
                                     {"13200000", "15600000"},  // B
                                     {"14600000", "17400000"},  // A
                                     {"17400000", "20800000"},  // K1
                                     {"19200000", "22500000"},  // K2
                                     {"40000000", "48000000"},  // TM
                                     {"43000000", "48000000"},  // U
                                     {"46700000", "50000000"},  // W1
                                     {"50000000", "52000000"},  // W4
                                     {"42500000", "45000000"},  // T4
                                 }},
                                 {"46800000", "46800001"}}};
  return data;
}

}  // namespace programmer

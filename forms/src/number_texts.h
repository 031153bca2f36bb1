// What the number files share: the display format without the blank that
// lines numbers up, the text of the range error box, and the choices that
// box offers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace forms {

// The offers of ReportRangeError.
constexpr int RANGE_OFFER_BLANK = 0x02;  // leave the field blank
constexpr int RANGE_OFFER_KEEP = 0x04;   // keep the value outside (in forms run with RUN_ACCEPT_BLANK)

constexpr size_t MAX_BOX_TEXT = 255;  // the box's message buffer, terminator aside

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A number text formatted and without the trailing blank that lines
// numbers up.
std::string FormatTrimmed(std::string text, int width, uint16_t options, uint8_t decimals);

// "The value ... is not allowed here. Allowed values: a, b or c." with the
// two words given; `work` holds the formatted value.
std::string BuildRangeErrorText(const std::string& value, const std::string& range, uint16_t options,
                                uint8_t d, const std::string& or_word, const std::string& to_word,
                                std::string& work);

}  // namespace forms

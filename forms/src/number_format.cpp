// The display format of numbers and the range texts: the items of a range
// text, the check of a value against them, and the text that lists them
// in the range error box.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/fields.h"
#include "forms/messages.h"
#include "number_texts.h"
#include "platform/dos.h"
#include "platform/format.h"

namespace forms {
namespace {

constexpr int VALUE_WIDTH = 80;
constexpr int BOUND_WIDTH = 40;

// Removes one blank at most, the one FormatNumber adds or FitToWidth leaves at the end.
void DropTrailingBlank(std::string& text) {
  if (!text.empty() && text.back() == ' ') text.pop_back();
}

// --- Format steps -----------------------------------------------------------------

void ApplyDecimals(std::string& text, uint8_t d, char separator) {
  // A count of 0 cuts the text at the separator and 255 leaves it as it is. For other counts a
  // text without a separator has its last d digits taken as the fraction: with d = 2, "1234"
  // becomes "12.34".
  size_t j = text.find(separator);
  if (d == 0) {
    if (j != std::string::npos) text.resize(j);
    return;
  }
  if (d == 255) return;
  if (j == std::string::npos) {
    // Zeros in front guarantee one digit before the separator: with d = 2, "5" becomes "005" and
    // then "0.05".
    if (text.size() < static_cast<size_t>(d) + 1) text.insert(0, static_cast<size_t>(d) + 1 - text.size(), '0');
    text.insert(text.size() - d, 1, separator);
    return;
  }
  // An existing fraction is filled with zeros or cut, without rounding: with d = 2, "1.5" becomes
  // "1.50" and "1.239" becomes "1.23".
  size_t fraction = text.size() - j - 1;
  if (fraction < d) text.append(d - fraction, '0');
  else text.resize(j + 1 + d);
}

void InsertThousands(std::string& text, char thousands, char decimal) {
  size_t j = std::min(text.find(decimal), text.size());
  // Only the run of digits before the decimal point is grouped.
  size_t digits = 0;
  while (digits < j && IsDecimalDigit(text[digits])) ++digits;
  // Working from right to left keeps the positions still to come valid. For "1234567" the
  // separators go in at 4 and then at 1, giving "1,234,567" with a comma.
  for (size_t k = digits; k > 3; k -= 3) text.insert(k - 3, 1, thousands);
}

// Cut to the width. The blank that lines numbers up goes first, so that a
// number using the whole width keeps every digit.
void FitToWidth(std::string& text, size_t width, bool blank_added) {
  if (text.size() <= width) return;
  if (blank_added) text.pop_back();
  if (text.size() <= width) return;
  // Characters are lost from here on. The last place shows a blank, or the closing parenthesis, so
  // that a negative number still looks negative: at width 5 "123456" becomes "1234 " and "(12345)"
  // becomes "(123)".
  const bool closing = text.back() == ')';
  text.resize(width);
  if (width > 0) text.back() = closing ? ')' : ' ';
}

// --- Range items ------------------------------------------------------------------

struct RangeItem {
  std::string low, high;
};

std::vector<RangeItem> SplitRange(const std::string& range) {
  std::vector<RangeItem> items;
  // Each call moves past at least one character, so the loop ends. An empty range gives no items,
  // and a final '/' adds none.
  for (size_t pos = 0; pos < range.size();) {
    RangeItem item;
    pos = SplitNextRangeItem(range, pos, item.low, item.high);
    items.push_back(std::move(item));
  }
  return items;
}

// A signed decimal integer of any length: sign and digits without leading zeros.
struct DecimalText {
  // `digits` points into the text given to ReadDecimal, which must outlive it. Zero is the empty
  // digit string, so "0", "000" and an empty text compare equal.
  bool negative = false;
  std::string_view digits;
};

DecimalText ReadDecimal(std::string_view text) {
  DecimalText d;
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  while (!text.empty() && text[0] == '0') text.remove_prefix(1);
  d.digits = text;
  return d;
}

// Negative below non-negative; the longer digit string is the greater.
int CompareDecimal(const DecimalText& a, const DecimalText& b) {
  // Lengths can stand for size only because leading zeros are gone: "100" beats "99" by length,
  // and equal lengths compare digit by digit. For two negatives the answer is turned round, so
  // -100 is below -99.
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int magnitude = a.digits.size() != b.digits.size() ? (a.digits.size() < b.digits.size() ? -1 : 1)
                                                     : a.digits.compare(b.digits);
  // Reduced to -1, 0 or 1 because string compare may return any int, and negating the lowest one
  // would overflow.
  magnitude = magnitude < 0 ? -1 : magnitude > 0 ? 1 : 0;
  return a.negative ? -magnitude : magnitude;
}

// --- Appending with a cap ---------------------------------------------------------

void AppendCapped(std::string& text, std::string_view part, size_t cap) {
  if (text.size() >= cap) return;
  text.append(part.substr(0, cap - text.size()));
}

std::string ItemText(const RangeItem& item, uint16_t options, uint8_t d, const std::string& to_word) {
  std::string low = FormatTrimmed(item.low, BOUND_WIDTH, options, d);
  // The bounds are compared as written, before formatting; a single value has the same text in
  // both and is listed once.
  if (item.low == item.high) return low;
  return low + " " + to_word + " " + FormatTrimmed(item.high, BOUND_WIDTH, options, d);
}

// "a, b, or c." with ';' for numbers that carry thousands separators.
std::string RangeListing(const std::string& range, uint16_t options, uint8_t d, const std::string& or_word,
                         const std::string& to_word, size_t cap) {
  const char separator = (options & NUMBER_OPT_THOUSANDS) ? ';' : ',';
  std::vector<RangeItem> items = SplitRange(range);
  std::string listing;
  const size_t n = items.size();
  for (size_t i = 0; i < n && listing.size() < cap; ++i) {
    std::string part;
    // Two items are joined by the word alone, three or more also get the separator before it. With
    // "or" and "to", "1/9" reads "1 or 9." and "1/5..9/20" reads "1, 5 to 9, or 20."
    if (i > 0 && (i + 1 < n || n >= 3)) part += std::string(1, separator);
    if (i > 0) part += " ";
    if (i > 0 && i + 1 == n) part += or_word + " ";
    part += ItemText(items[i], options, d, to_word);
    if (i + 1 == n) part += ".";
    AppendCapped(listing, part, cap);
  }
  return listing;
}

}  // namespace

// --- Format -----------------------------------------------------------------------

void FormatNumber(std::string& text, int width, uint16_t options, uint8_t decimals) {
  // The order of the steps matters. The sign comes off first so that grouping and currency see
  // digits only, and it returns outside the currency text. With "$", ',' and '.', two decimals and
  // thousands, "-1234567" becomes "-$12,345.67 ", or "($12,345.67)" with parentheses.
  const platform::dos::CountryInfo& country = platform::dos::GetCountryInfo();
  const size_t w = static_cast<size_t>(std::max(width, 0));
  if (text.empty()) text = "0";
  // Must come before ApplyDecimals and InsertThousands, which look for the country's separator and
  // not for '.'.
  for (char& c : text)
    if (c == '.') c = country.decimal;
  // Plain numbers skip signs, decimals and grouping; they get one blank if there is room and are
  // otherwise cut to the width.
  if (options & NUMBER_OPT_PLAIN) {
    if (text.size() < w) text += ' ';
    else text.resize(w);
    return;
  }
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  ApplyDecimals(text, decimals, country.decimal);
  if (options & NUMBER_OPT_THOUSANDS) InsertThousands(text, country.thousands, country.decimal);
  if (options & NUMBER_OPT_CURRENCY) text.insert(0, country.currency);
  if (options & NUMBER_OPT_PERCENT) text += '%';
  bool blank = false;
  if (negative && (options & NUMBER_OPT_PARENTHESES)) {
    text = "(" + text + ")";
  } else {
    if (negative) text.insert(0, 1, '-');
    // The blank takes the place a closing parenthesis has in negative numbers, so the last digits
    // stand in the same column.
    blank = text.empty() || text.back() != '%';
    if (blank) text += ' ';
  }
  FitToWidth(text, w, blank);
}

// --- Range texts --------------------------------------------------------------------

int CheckRange(const std::string& value, const std::string& range, RangeCompare compare) {
  // An empty range allows every value, while a missing compare function refuses every value of a
  // range that is not empty. Otherwise the first item with a nonzero answer decides, and that
  // answer is returned.
  if (range.empty()) return 1;
  if (!compare) return 0;
  std::string low, high;
  for (size_t pos = 0; pos < range.size();) {
    pos = SplitNextRangeItem(range, pos, low, high);
    if (int answer = compare(value, low, high)) return answer;
  }
  return 0;
}

// Returns where the next item starts, never beyond the end of the text. In "1/5..9" the call at 0
// gives 1 for both bounds and returns 2; the call at 2 gives 5 and 9 and returns 6, the end.
size_t SplitNextRangeItem(const std::string& range, size_t position, std::string& low, std::string& high) {
  low.clear();
  high.clear();
  size_t i = std::min(position, range.size());
  // Only two dots in a row end the low bound, so a single dot stays part of a number such as
  // "1.5".
  while (i < range.size() && range[i] != '/' && !(range[i] == '.' && i + 1 < range.size() && range[i + 1] == '.'))
    low += range[i++];
  if (i >= range.size() || range[i] == '/') {
    high = low;
    return std::min(i + 1, range.size());
  }
  while (i < range.size() && range[i] == '.') ++i;
  while (i < range.size() && range[i] != '/') high += range[i++];
  return std::min(i + 1, range.size());
}

// Both bounds belong to the range. Comparing digit strings instead of integers lets a value too
// long for any integer type be judged correctly.
int CompareIntRange(const std::string& value, const std::string& low, const std::string& high) {
  DecimalText v = ReadDecimal(value);
  if (CompareDecimal(v, ReadDecimal(low)) < 0) return 0;
  if (CompareDecimal(v, ReadDecimal(high)) > 0) return 0;
  return 1;
}

std::string RangeErrorText(const std::string& value, const std::string& range, uint16_t options,
                           uint8_t decimals) {
  const std::string or_word = GetMessage(platform::LIB_OR);
  const std::string to_word = GetMessage(platform::LIB_TO);
  std::string work;
  return BuildRangeErrorText(value, range, options, decimals, or_word, to_word, work);
}

std::string FormatTrimmed(std::string text, int width, uint16_t options, uint8_t decimals) {
  FormatNumber(text, width, options, decimals);
  DropTrailingBlank(text);
  return text;
}

std::string BuildRangeErrorText(const std::string& value, const std::string& range, uint16_t options,
                                uint8_t d, const std::string& or_word, const std::string& to_word,
                                std::string& work) {
  work = FormatTrimmed(value, VALUE_WIDTH, options, d);
  std::string text = platform::FormatText(GetMessage(platform::LIB_NOT_ALLOWED), {work}, MAX_BOX_TEXT);
  // The listing gets only the room the first sentence left, so a long range text is cut off at
  // MAX_BOX_TEXT.
  AppendCapped(text, RangeListing(range, options, d, or_word, to_word, MAX_BOX_TEXT), MAX_BOX_TEXT);
  return text;
}

}  // namespace forms

// Number fields (16- and 32-bit integers): their display format, the number
// editor, and the range texts that the character field shares.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "field_types.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/alloc.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

using platform::Key;

constexpr const char* INT_LIMITS = "-32768..32767";
constexpr const char* LONG_LIMITS = "-2147483648..2147483647";

constexpr size_t MAX_BOX_TEXT = 255;  // the box's message buffer, terminator aside
constexpr int VALUE_WIDTH = 80;
constexpr int BOUND_WIDTH = 40;
constexpr int UNLIMITED_WIDTH = 255;  // measures a display before it is cut

constexpr int OFFER_BLANK = 0x02;
constexpr int OFFER_KEEP = 0x04;
constexpr int ERROR_BOX_PALETTE = 4;
constexpr int CHOICE_PALETTE = 0;
constexpr int EDIT_CLASS = 2;

// The text that key 2 brings back: one for the library, as every edit that
// starts with a key other than 0 replaces it.
std::string g_former_text;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool FixedDecimals(uint8_t d) { return d > 0 && d < 255; }

void DropTrailingBlank(std::string& text) {
  if (!text.empty() && text.back() == ' ') text.pop_back();
}

// A number text formatted and without the trailing blank that lines
// numbers up.
std::string FormatTrimmed(std::string text, int width, uint16_t options, uint8_t decimals) {
  FormatNumber(text, width, options, decimals);
  DropTrailingBlank(text);
  return text;
}

// --- Format steps -----------------------------------------------------------------

void ApplyDecimals(std::string& text, uint8_t d, char separator) {
  size_t j = text.find(separator);
  if (d == 0) {
    if (j != std::string::npos) text.resize(j);
    return;
  }
  if (d == 255) return;
  if (j == std::string::npos) {
    if (text.size() < static_cast<size_t>(d) + 1) text.insert(0, static_cast<size_t>(d) + 1 - text.size(), '0');
    text.insert(text.size() - d, 1, separator);
    return;
  }
  size_t fraction = text.size() - j - 1;
  if (fraction < d) text.append(d - fraction, '0');
  else text.resize(j + 1 + d);
}

void InsertThousands(std::string& text, char thousands, char decimal) {
  size_t j = std::min(text.find(decimal), text.size());
  // Only the run of digits before the decimal point is grouped.
  size_t digits = 0;
  while (digits < j && IsDigit(text[digits])) ++digits;
  for (size_t k = digits; k > 3; k -= 3) text.insert(k - 3, 1, thousands);
}

// Cut to the width. The blank that lines numbers up goes first, so that a
// number using the whole width keeps every digit.
void FitToWidth(std::string& text, size_t width, bool blank_added) {
  if (text.size() <= width) return;
  if (blank_added) text.pop_back();
  if (text.size() <= width) return;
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
  for (size_t pos = 0; pos < range.size();) {
    RangeItem item;
    pos = SplitNextRangeItem(range, pos, item.low, item.high);
    items.push_back(std::move(item));
  }
  return items;
}

// A signed decimal integer of any length: sign and digits without leading zeros.
struct DecimalText {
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
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int magnitude = a.digits.size() != b.digits.size() ? (a.digits.size() < b.digits.size() ? -1 : 1)
                                                     : a.digits.compare(b.digits);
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
    if (i > 0 && (i + 1 < n || n >= 3)) part += std::string(1, separator);
    if (i > 0) part += " ";
    if (i > 0 && i + 1 == n) part += or_word + " ";
    part += ItemText(items[i], options, d, to_word);
    if (i + 1 == n) part += ".";
    AppendCapped(listing, part, cap);
  }
  return listing;
}

std::string BuildRangeErrorText(const std::string& value, const std::string& range, uint16_t options,
                                uint8_t d, const std::string& or_word, const std::string& to_word,
                                std::string& work) {
  work = FormatTrimmed(value, VALUE_WIDTH, options, d);
  std::string text = platform::FormatText(GetMessage(platform::LIB_NOT_ALLOWED), {work}, MAX_BOX_TEXT);
  AppendCapped(text, RangeListing(range, options, d, or_word, to_word, MAX_BOX_TEXT), MAX_BOX_TEXT);
  return text;
}

// --- The range error box ----------------------------------------------------------

int AskRangeChoice(int offers, int centre_row, int centre_col) {
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  platform::AddChoice(platform::LIB_EDIT_AGAIN, EDIT_AGAIN);
  platform::AddChoice(platform::LIB_RESTORE, EDIT_RESTORE);
  if (offers & OFFER_BLANK) platform::AddChoice(platform::LIB_BLANK, EDIT_BLANK);
  if ((offers & OFFER_KEEP) && (form_run_flags & RUN_ACCEPT_BLANK)) platform::AddChoice(platform::LIB_KEEP, EDIT_KEPT_OUTSIDE);
  platform::PushPalette(CHOICE_PALETTE);
  int result = platform::ShowChoiceBox(-1, (centre_row + 1) | 0x80, centre_col);
  platform::PopPalette();
  platform::FreeList();
  platform::PopList();
  return result;
}

// Shows the box over the suspended window; 0 when it cannot be opened.
int RunRangeErrorBox(const std::string& text, int offers) {
  int rows = 0, cols = 0;
  FitTextBox(text, rows, cols);
  cols += 2;
  int centre_row = 0, centre_col = 0;
  platform::GetScreenCentre(centre_row, centre_col);
  platform::WindowSpec spec;
  spec.top = std::max(centre_row - rows - 2, 0);
  spec.left = std::max(centre_col - cols / 2 - 1, 0);
  spec.height = rows + 2;
  spec.width = cols + 2;
  spec.content_rows = rows;
  spec.content_cols = cols;
  spec.save_under = true;
  spec.border_style = 1;
  spec.border_class = 2;
  spec.direct = true;
  platform::PushPalette(ERROR_BOX_PALETTE);
  platform::WindowHandle box = platform::OpenWindow(spec);
  platform::PopPalette();
  if (box < 0) return 0;
  platform::SelectWindow(box);
  platform::ExplodeWindow(box, true, EDIT_CLASS);
  platform::WriteWrapped(0, 1, text, EDIT_CLASS);
  int result = EDIT_AGAIN;
  if (form_run_flags & RUN_PROMPT_ONLY) {
    std::string prompt = GetMessage(platform::LIB_CONTINUE);
    platform::PutText(rows - 1, std::max((cols - static_cast<int>(prompt.size())) / 2, 0), prompt, EDIT_CLASS);
    platform::UpdateWindow(box);
    platform::Beep();
    platform::WaitContinueKey();
  } else {
    platform::UpdateWindow(box);
    platform::Beep();
    result = AskRangeChoice(offers, centre_row, centre_col);
  }
  platform::CloseWindow(box);
  return result;
}

// --- Values -----------------------------------------------------------------------

// The decimal integer at the start of a text ('-', digits); 0 for none.
int64_t ParseInteger(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  constexpr int64_t CEILING = int64_t{1} << 40;  // far beyond both types; no overflow
  int64_t v = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) v = std::min(v * 10 + (text[i] - '0'), CEILING);
  return negative ? -v : v;
}

bool IsLongField(const FieldRecord& field) { return field.type == FIELD_LONG; }

std::string PrintValue(FieldRecord& field) {
  if (const int16_t* v = field.IntValue()) return std::to_string(*v);
  if (const int32_t* v = field.LongValue()) return std::to_string(*v);
  return std::string();
}

// The value a text stands for, in the field's type (cut to its width as
// the integer types of the PC did).
FieldValue ValueOf(const FieldRecord& field, const std::string& text) {
  int64_t v = ParseInteger(text);
  if (IsLongField(field)) return static_cast<int32_t>(v);
  return static_cast<int16_t>(v);
}

std::string PrintFieldValue(const FieldValue& value) {
  if (const int16_t* v = std::get_if<int16_t>(&value)) return std::to_string(*v);
  if (const int32_t* v = std::get_if<int32_t>(&value)) return std::to_string(*v);
  return std::string();
}

void StoreValue(FieldRecord& field, const std::string& text) {
  int64_t v = ParseInteger(text);
  if (int16_t* i = field.IntValue()) *i = static_cast<int16_t>(v);
  else if (int32_t* l = field.LongValue()) *l = static_cast<int32_t>(v);
}

void ClearValue(FieldRecord& field) {
  if (int16_t* i = field.IntValue()) *i = 0;
  else if (int32_t* l = field.LongValue()) *l = 0;
}

// Inside the type's limits, then the field's own range text; a value
// outside gets the error box.
int CheckNumberValue(FieldRecord& field, const NumberData& data, std::string& text) {
  const std::string limits = IsLongField(field) ? LONG_LIMITS : INT_LIMITS;
  int offers = 0;
  if (!CheckRange(text, limits, CompareIntRange)) offers = OFFER_BLANK;
  else if (data.has_range && !CheckRange(text, data.range, CompareIntRange)) offers = OFFER_BLANK | OFFER_KEEP;
  int result = EDIT_ACCEPTED;
  if (offers != 0)
    result = ReportRangeError(field, text, data.has_range ? data.range : limits, data.options, data.decimals, offers);
  if (result != EDIT_AGAIN && field.validate_callback != -1) {
    FieldValue value = ValueOf(field, text);
    result = RunValidateCallback(field, value, result);
    text = PrintFieldValue(value);
  }
  return result;
}

int DefineNumberField(FieldRecord& field, FieldValue initial, const std::string* range, uint8_t decimals,
                      int16_t help_key, uint16_t options) {
  if (range && range->empty()) return DEFINE_OUT_OF_MEMORY;
  NumberData data;
  if (range) {
    data.range = *range;
    data.has_range = true;
  }
  data.decimals = decimals;
  data.help_key = help_key;
  data.options = options;
  std::unique_ptr<TypeData> type_data = NewTypeData(std::move(data));
  if (!type_data) return DEFINE_OUT_OF_MEMORY;
  std::unique_ptr<FieldValue> value;
  if (field.state & FIELD_STATE_OWNS_VALUE) {
    value = std::holds_alternative<int32_t>(initial) ? AllocateLong(field) : AllocateInt(field);
    if (!value) return DEFINE_OUT_OF_MEMORY;
    *value = initial;
  }
  field.type_data = std::move(type_data);
  field.value = std::move(value);
  return 0;
}

// --- The number editor ------------------------------------------------------------

struct EditSetup {
  int width;
  uint16_t options;
  uint8_t decimals;
  uint16_t field_options;
  int cls;
  uint16_t flags;
  const UserCallback* help;
};

// Edits a number text; positions are positions in the text, shown on the
// display characters that belong to them.
class NumberEditor {
 public:
  NumberEditor(std::string& text, const EditSetup& setup, const platform::dos::CountryInfo& country)
      : text_(text), s_(setup), decimal_(country.decimal) {}

  void Start(Key entry) {
    for (char& c : text_)
      if (c == decimal_) c = '.';
    if (text_ == "0") text_.clear();
    const bool entry_zero = entry.code == 0;
    if (!entry_zero) g_former_text = text_;
    if (entry_zero || entry.Is(platform::LK_FIELD_HELP) || entry.Is(platform::LK_EDIT_END)) {
      pos_ = text_.size();
    } else if (entry.Is(platform::LK_ENTER) || (s_.field_options & FIELD_OPT_OVERWRITE)) {
      pos_ = 0;
    } else {
      text_.clear();
      pos_ = 0;
    }
    overwrite_ = (s_.field_options & FIELD_OPT_OVERWRITE) != 0;
  }

  // Draws the text; a full field that is left when full gets Enter as its
  // next key.
  void Show() {
    NormaliseDecimals(text_, pos_);
    Draw();
    if ((s_.field_options & FIELD_OPT_LEAVE_WHEN_FULL) && UsedWidth(text_) >= s_.width)
      platform::PushBackKey(Key::Logical(platform::LK_ENTER));
  }

 private:
  // With fixed decimals the text always holds a digit before the point, and
  // no zeros in front of that one.
  void NormaliseDecimals(std::string& text, size_t& pos) const {
    if (!FixedDecimals(s_.decimals)) return;
    const size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
    while (text.size() - sign <= s_.decimals) {
      text.insert(sign, 1, '0');
      if (pos >= sign) ++pos;
    }
    while (text.size() - sign > static_cast<size_t>(s_.decimals) + 1 && text[sign] == '0') {
      text.erase(sign, 1);
      if (pos > sign) --pos;
    }
  }

  std::string Display(const std::string& text) const {
    std::string shown = text;
    FormatNumber(shown, s_.width, s_.options, s_.decimals);
    return shown;
  }

  // Columns the display of a text takes before it is cut, without the
  // blank that lines numbers up.
  int UsedWidth(const std::string& text) const {
    return static_cast<int>(FormatTrimmed(text, UNLIMITED_WIDTH, s_.options, s_.decimals).size());
  }

  bool Fits(std::string candidate, size_t pos) const {
    NormaliseDecimals(candidate, pos);
    return UsedWidth(candidate) <= s_.width;
  }

  bool Matches(char text_char, char shown) const {
    if (text_char == '.') return shown == decimal_;
    if (text_char == '-') return shown == '-' || shown == '(';
    return text_char == shown;
  }

  // Display index of every text position (the end included).
  std::vector<size_t> DisplayIndexes(const std::string& shown) const {
    std::vector<size_t> at(text_.size() + 1, shown.size());
    size_t i = 0;
    for (size_t t = 0; t < text_.size(); ++t) {
      while (i < shown.size() && !Matches(text_[t], shown[i])) ++i;
      if (i >= shown.size()) break;
      at[t] = i++;
    }
    if (text_.empty()) {
      // Zero shows as "0": the cursor stands after it.
      size_t last = shown.find_last_of("0123456789");
      at[0] = last == std::string::npos ? 0 : last + 1;
    } else if (at[text_.size() - 1] < shown.size()) {
      at[text_.size()] = at[text_.size() - 1] + 1;
    }
    return at;
  }

  void Draw() const {
    std::string shown = Display(text_);
    const int start =
        (s_.field_options & FIELD_OPT_JUSTIFY) == 1 ? std::max(s_.width - static_cast<int>(shown.size()), 0) : 0;
    platform::FillArea(0, 0, 1, s_.width, ' ', s_.cls);
    platform::PutText(0, start, shown, s_.cls);
    platform::UpdateWindow();
    std::vector<size_t> at = DisplayIndexes(shown);
    const int col = std::min(start + static_cast<int>(at[pos_]), std::max(s_.width - 1, 0));
    platform::PlaceCursor(0, col);
  }

 public:
  // A key other than the end keys; true when it ends the edit.
  bool Act(const Key& key) {
    switch (key.code) {
      case platform::LK_LEFT:
        if (pos_ == 0 && (s_.flags & EDIT_KEY_LEFT)) return true;
        if (pos_ > 0) --pos_;
        return false;
      case platform::LK_RIGHT:
        if (pos_ == text_.size() && (s_.flags & EDIT_KEY_RIGHT)) return true;
        if (pos_ < text_.size()) ++pos_;
        return false;
      case platform::LK_HOME: pos_ = 0; return false;
      case platform::LK_END: pos_ = text_.size(); return false;
      case platform::LK_BACKTAB: GroupLeft(); return false;
      case platform::LK_TAB: GroupRight(); return false;
      case platform::LK_RESTORE:
        text_ = g_former_text;
        pos_ = text_.size();
        return false;
      case platform::LK_BACKSPACE:
        if (pos_ > 0) {
          --pos_;
          DeleteAtCursor();
        }
        return false;
      case platform::LK_DELETE: DeleteAtCursor(); return false;
      case platform::LK_INSERT: overwrite_ = !overwrite_; return false;
      case platform::LK_FIELD_HELP: CallHelp(); return false;
      default: break;
    }
    const char c = static_cast<char>(key.code);
    if (c == '-') TypeMinus();
    else if (c == '+') TypePlus();
    else if (IsDigit(c)) TypeDigit(c);
    else if (c == 'E' || c == 'e') TypeExponent();
    else if (c == decimal_) TypeDecimalPoint();
    return false;
  }

 private:

  // Adjacent digits of one group: no separator or symbol between them.
  bool SameGroup(const std::vector<size_t>& at, size_t a, size_t b) const {
    return IsDigit(text_[a]) && IsDigit(text_[b]) && at[b] == at[a] + 1;
  }

  void GroupLeft() {
    if (pos_ == 0) return;
    --pos_;
    std::vector<size_t> at = DisplayIndexes(Display(text_));
    while (pos_ > 0 && pos_ < text_.size() && SameGroup(at, pos_ - 1, pos_)) --pos_;
  }

  void GroupRight() {
    if (pos_ >= text_.size()) return;
    ++pos_;
    std::vector<size_t> at = DisplayIndexes(Display(text_));
    while (pos_ < text_.size() && SameGroup(at, pos_ - 1, pos_)) ++pos_;
  }

  void DeleteAtCursor() {
    if (pos_ >= text_.size()) return;
    text_.erase(pos_, 1);
    const size_t sign = (!text_.empty() && text_[0] == '-') ? 1 : 0;
    while (text_.size() > sign && text_[sign] == '0') text_.erase(sign, 1);
    if (text_ == "-") text_.clear();
    pos_ = std::min(pos_, text_.size());
  }

  void CallHelp() {
    if (!s_.help || !s_.help->help_key) return;
    if (s_.help->help_key(text_, s_.width)) pos_ = text_.size();
  }

  // Position of the exponent's 'E' when the cursor stands right after it
  // or right after its sign; npos otherwise.
  size_t ExponentBeforeCursor() const {
    if (!(s_.options & NUMBER_OPT_EXPONENT)) return std::string::npos;
    if (pos_ >= 1 && text_[pos_ - 1] == 'E') return pos_ - 1;
    if (pos_ >= 2 && text_[pos_ - 2] == 'E' && IsSign(text_[pos_ - 1])) return pos_ - 2;
    return std::string::npos;
  }

  void SetExponentSign(size_t e, char sign) {
    if (e + 1 < text_.size() && IsSign(text_[e + 1])) {
      text_[e + 1] = sign;
      return;
    }
    text_.insert(e + 1, 1, sign);
    if (pos_ > e) ++pos_;
  }

  void RemoveLeadingMinus() {
    if (text_.empty() || text_[0] != '-') return;
    text_.erase(0, 1);
    if (pos_ > 0) --pos_;
  }

  void TypeMinus() {
    if (s_.options & NUMBER_OPT_UNSIGNED) return;
    size_t e = ExponentBeforeCursor();
    if (e != std::string::npos) {
      SetExponentSign(e, '-');
    } else if (!text_.empty() && text_[0] == '-') {
      RemoveLeadingMinus();
    } else if (Fits("-" + text_, pos_ + 1)) {
      text_.insert(0, 1, '-');
      ++pos_;
    }
  }

  void TypePlus() {
    size_t e = ExponentBeforeCursor();
    if (e != std::string::npos) SetExponentSign(e, '+');
    else RemoveLeadingMinus();
  }

  bool OnExponentSign() const {
    return (s_.options & NUMBER_OPT_EXPONENT) && pos_ >= 1 && pos_ < text_.size() && IsSign(text_[pos_]) &&
           text_[pos_ - 1] == 'E';
  }

  bool ZeroRefused() const {
    if (text_.empty()) return true;
    if (overwrite_) return false;
    return pos_ == 0 || (pos_ == 1 && (text_[0] == '0' || text_[0] == '-'));
  }

  // A digit that would make the display wider than the field is refused:
  // the digits may use the whole width, the trailing blank gives way.
  void TypeDigit(char digit) {
    if (digit == '0' && ZeroRefused()) return;
    if (OnExponentSign()) return;
    if (overwrite_ && pos_ == text_.size()) return;
    size_t at = (pos_ == 0 && !text_.empty() && text_[0] == '-') ? 1 : pos_;
    std::string candidate = text_;
    if (!overwrite_ || at == candidate.size()) candidate.insert(at, 1, digit);
    else candidate[at] = digit;
    if (!Fits(candidate, at + 1)) return;
    text_ = std::move(candidate);
    pos_ = at + 1;
  }

  void TypeExponent() {
    if (!(s_.options & NUMBER_OPT_EXPONENT)) return;
    if (text_.find('.', pos_) != std::string::npos) return;
    const size_t e = text_.find('E');
    if (text_.size() >= 3 && pos_ + 3 >= text_.size() && e != std::string::npos && e <= pos_) return;
    char sign = '+';
    if (e != std::string::npos) {
      size_t n = (e + 1 < text_.size() && IsSign(text_[e + 1])) ? 2 : 1;
      if (n == 2) sign = text_[e + 1];
      text_.erase(e, n);
      if (e < pos_) pos_ -= std::min(n, pos_ - e);
    }
    text_.insert(pos_, {'E', sign});
    pos_ += 2;
    text_.resize(std::min(text_.size(), pos_ + 3));
  }

  void TypeDecimalPoint() {
    if ((s_.options & NUMBER_OPT_EXPONENT) && text_.substr(0, pos_).find('E') != std::string::npos) return;
    const uint8_t d = s_.decimals;
    if (d == 0) return;
    if (d == 255) {
      size_t old = text_.find('.');
      if (old != std::string::npos) {
        text_.erase(old, 1);
        if (old < pos_) --pos_;
      }
      std::string candidate = text_;
      candidate.insert(pos_, 1, '.');
      if (Fits(candidate, pos_ + 1)) {
        text_ = std::move(candidate);
        ++pos_;
      }
      return;
    }
    const size_t following = text_.size() - pos_;
    const int room = s_.width - UsedWidth(text_);
    if (room < d && following < d) return;
    if (following < d) text_.append(d - following, '0');
    else text_.resize(pos_ + d);
    const size_t sign = (!text_.empty() && text_[0] == '-') ? 1 : 0;
    if (pos_ <= sign) {
      text_.insert(sign, 1, '0');
      pos_ = sign + 1;
    }
    overwrite_ = true;
  }

  std::string& text_;
  const EditSetup& s_;
  const char decimal_;
  size_t pos_ = 0;
  bool overwrite_ = false;
};

}  // namespace

// --- Format -----------------------------------------------------------------------

void FormatNumber(std::string& text, int width, uint16_t options, uint8_t decimals) {
  const platform::dos::CountryInfo& country = platform::dos::GetCountryInfo();
  const size_t w = static_cast<size_t>(std::max(width, 0));
  if (text.empty()) text = "0";
  for (char& c : text)
    if (c == '.') c = country.decimal;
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
    blank = text.empty() || text.back() != '%';
    if (blank) text += ' ';
  }
  FitToWidth(text, w, blank);
}

// --- Range texts --------------------------------------------------------------------

int CheckRange(const std::string& value, const std::string& range, RangeCompare compare) {
  if (range.empty()) return 1;
  if (!compare) return 0;
  std::string low, high;
  for (size_t pos = 0; pos < range.size();) {
    pos = SplitNextRangeItem(range, pos, low, high);
    if (int answer = compare(value, low, high)) return answer;
  }
  return 0;
}

size_t SplitNextRangeItem(const std::string& range, size_t position, std::string& low, std::string& high) {
  low.clear();
  high.clear();
  size_t i = std::min(position, range.size());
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

int ReportRangeError(FieldRecord& field, const std::string& value, const std::string& range, uint16_t options,
                     uint8_t decimals, int offers) {
  // The two words, a work buffer and the message buffer: without any of
  // them there is no box, and the edit ends with the value as it was.
  std::unique_ptr<std::string> or_word(platform::NewObject<std::string>(GetMessage(platform::LIB_OR)));
  if (!or_word) return 0;
  std::unique_ptr<std::string> to_word(platform::NewObject<std::string>(GetMessage(platform::LIB_TO)));
  if (!to_word) return 0;
  std::unique_ptr<std::string> work(platform::NewObject<std::string>());
  if (!work) return 0;
  std::unique_ptr<std::string> message(platform::NewObject<std::string>());
  if (!message) return 0;
  *message = BuildRangeErrorText(value, range, options, decimals, *or_word, *to_word, *work);
  if (form_run_flags & RUN_PROMPT_ONLY) {
    message->resize(std::min(message->size(), MAX_BOX_TEXT - 2));
    *message += "\n\n";
  }
  platform::SuspendWindow();
  int result = RunRangeErrorBox(*message, offers);
  platform::ResumeWindow();
  if (result == EDIT_BLANK || result == EDIT_KEPT_OUTSIDE)
    field.state = static_cast<uint16_t>((field.state & ~FIELD_STATE_RESULT) | result);
  return result;
}

// --- The number editor ----------------------------------------------------------------

Key EditNumber(int row, int col, int width, std::string& text, uint16_t options, uint8_t decimals,
               uint16_t field_options, int cls, Key entry_key, uint16_t edit_key_flags, const UserCallback* help_key) {
  const platform::WindowHandle former = platform::CurrentWindow();
  const platform::WindowHandle edit = OpenEditWindow(row, col, width);
  if (edit < 0) return Key::Logical(platform::LK_ESC);
  const platform::dos::CountryInfo& country = platform::dos::GetCountryInfo();
  const EditSetup setup{std::max(width, 1), options, decimals, field_options, cls, edit_key_flags, help_key};
  NumberEditor editor(text, setup, country);
  editor.Start(entry_key);
  const Key end = RunEditorKeys(editor,
                                {platform::LK_LEFT, platform::LK_RIGHT, platform::LK_HOME, platform::LK_END,
                                 platform::LK_BACKTAB, platform::LK_TAB, platform::LK_BACKSPACE,
                                 platform::LK_DELETE, platform::LK_RESTORE, platform::LK_INSERT,
                                 platform::LK_FIELD_HELP},
                                edit_key_flags);
  CloseEditWindow(edit, former);
  return end;
}

// --- The field types ------------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateInt(FieldRecord&) { return NewValue(int16_t{0}); }
std::unique_ptr<FieldValue> AllocateLong(FieldRecord&) { return NewValue(int32_t{0}); }

int FreeNumber(FieldRecord& field) {
  field.type_data.reset();
  if (field.state & FIELD_STATE_OWNS_VALUE) field.value.reset();
  return 0;
}

int DefineIntField(FieldRecord& field, int16_t initial, const std::string* range, uint8_t decimals,
                   int16_t help_key, uint16_t options) {
  return DefineNumberField(field, initial, range, decimals, help_key, options);
}

int DefineLongField(FieldRecord& field, int32_t initial, const std::string* range, uint8_t decimals,
                    int16_t help_key, uint16_t options) {
  return DefineNumberField(field, initial, range, decimals, help_key, options);
}

void DisplayNumber(FieldRecord& field, WorkBuffer& work) {
  work.clear();
  if (field.state & FIELD_STATE_BLANK) {
    ClearValue(field);
  } else if (field.value) {
    work = PrintValue(field);
    if (const NumberData* d = field.Data<NumberData>()) FormatNumber(work, field.width, d->options, d->decimals);
  }
  DrawField(field, work);
}

int EditNumberField(FieldRecord& field, WorkBuffer& work, Key& key) {
  const NumberData* d = field.Data<NumberData>();
  if (!d || !field.value) return EDIT_RESTORE;
  const NumberData data = *d;
  work = PrintValue(field);
  const UserCallback* help = GetUserCallback(data.help_key);
  Key entry = key;
  int result = EDIT_AGAIN;
  for (;;) {
    key = EditNumber(field.row, field.col, field.width, work, data.options, data.decimals, field.options,
                     EDIT_CLASS, entry, GetEditKeyFlags(field), help);
    result = CheckNumberValue(field, data, work);
    if (result != EDIT_AGAIN) break;
    entry = Key{};
  }
  if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) {
    StoreValue(field, work);
    UpdateFieldState(field, result);
  }
  return result;
}

}  // namespace forms

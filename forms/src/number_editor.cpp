// The number editor: a number text edited in a one-row window, shown as
// the field's display format shows it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field_types.h"
#include "forms/fields.h"
#include "number_texts.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

using platform::Key;

constexpr int UNLIMITED_WIDTH = 255;  // measures a display before it is cut

// The text that the restore key brings back: one for the library, as every
// edit but a rerun replaces it.
std::string g_former_text;

bool IsSign(char c) { return c == '+' || c == '-'; }
// 0 means no decimals and 255 a point typed freely; with 1 to 254 the point is implied by the
// digit count and not stored in the text.
bool FixedDecimals(uint8_t d) { return d > 0 && d < 255; }

// The settings of one edit. The editor keeps a reference to them, so they must outlive it; help
// may be null.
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
  // Works directly on the caller's text, so each accepted key changes it at once. Of the country
  // data only the decimal character is copied.
  NumberEditor(std::string& text, const EditSetup& setup, const platform::dos::CountryInfo& country)
      : text_(text), s_(setup), decimal_(country.decimal) {}

  void Start(Key entry) {
    // Inside the editor the point is always '.', and the country's character appears only in the
    // display. Zero is held as an empty text.
    for (char& c : text_)
      if (c == decimal_) c = '.';
    if (text_ == "0") text_.clear();
    const bool entry_zero = IsRerunEntry(entry);
    // Saved before the text may be cleared below, so that the restore key can bring it back. A
    // rerun keeps the text saved by the edit it continues.
    if (!entry_zero) g_former_text = text_;
    if (entry_zero || entry.Is(platform::LK_FIELD_HELP) || entry.Is(platform::LK_EDIT_END)) {
      pos_ = text_.size();
    } else if (entry.Is(platform::LK_ENTER) || (s_.field_options & FIELD_OPT_OVERWRITE)) {
      pos_ = 0;
    } else {
      // Entered with another key, the field starts a new number instead of changing the old one.
      text_.clear();
      pos_ = 0;
    }
    overwrite_ = (s_.field_options & FIELD_OPT_OVERWRITE) != 0;
  }

  // Draws the text; a full field that is left when full gets Enter as its
  // next key.
  void Show() {
    // Comes before drawing, as it may change both the text and the cursor position that Draw uses.
    NormaliseDecimals(text_, pos_);
    Draw();
    if ((s_.field_options & FIELD_OPT_LEAVE_WHEN_FULL) && UsedWidth(text_) >= s_.width)
      platform::PushBackKey(Key::Logical(platform::LK_ENTER));
  }

  // A key other than the end keys; true when it ends the edit.
  bool Act(const Key& key) {
    switch (key.code) {
      case platform::LK_LEFT:
        // At either end of the text an arrow key leaves the field only if its flag is set;
        // otherwise it does nothing.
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
    else if (IsDecimalDigit(c)) TypeDigit(c);
    else if (c == 'E' || c == 'e') TypeExponent();
    else if (c == decimal_) TypeDecimalPoint();
    return false;
  }

 private:
  // With fixed decimals the text always holds a digit before the point, and
  // no zeros in front of that one.
  void NormaliseDecimals(std::string& text, size_t& pos) const {
    if (!FixedDecimals(s_.decimals)) return;
    const size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
    // With 2 decimals "5" becomes "005", which stands for 0.05, and "-5" becomes "-005". The
    // cursor moves along unless it stands before the minus.
    while (text.size() - sign <= s_.decimals) {
      text.insert(sign, 1, '0');
      if (pos >= sign) ++pos;
    }
    // Stops at one digit more than the decimals, where the loop above stops too, so neither undoes
    // the other: "0123" with 2 decimals becomes "123".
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
    // Works on copies: the candidate is measured as Show would leave it, and a refused key leaves
    // the real text alone.
    NormaliseDecimals(candidate, pos);
    return UsedWidth(candidate) <= s_.width;
  }

  bool Matches(char text_char, char shown) const {
    if (text_char == '.') return shown == decimal_;
    // A negative number may be shown in parentheses, so the minus may belong to an opening one.
    if (text_char == '-') return shown == '-' || shown == '(';
    return text_char == shown;
  }

  // Display index of every text position (the end included).
  std::vector<size_t> DisplayIndexes(const std::string& shown) const {
    // Matches the characters in order and skips what only the display has: "1234" shown as "1,234"
    // gives 0, 2, 3, 4 and 5 for the end. Positions whose character was cut off keep the display's
    // length.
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
      // The end follows the last matched character, not the end of the display, which may have a
      // blank or symbol after it.
      at[text_.size()] = at[text_.size() - 1] + 1;
    }
    return at;
  }

  void Draw() const {
    std::string shown = Display(text_);
    // Right-justified, a display of 4 characters in a width of 10 starts at column 6.
    const int start =
        (s_.field_options & FIELD_OPT_JUSTIFY) == 1 ? std::max(s_.width - static_cast<int>(shown.size()), 0) : 0;
    platform::FillArea(0, 0, 1, s_.width, ' ', s_.cls);
    platform::PutText(0, start, shown, s_.cls);
    platform::UpdateWindow();
    std::vector<size_t> at = DisplayIndexes(shown);
    // Behind the last character of a full field there is no column left, so the cursor stays on
    // the last one.
    const int col = std::min(start + static_cast<int>(at[pos_]), std::max(s_.width - 1, 0));
    platform::PlaceCursor(0, col);
  }


  // Adjacent digits of one group: no separator or symbol between them.
  bool SameGroup(const std::vector<size_t>& at, size_t a, size_t b) const {
    return IsDecimalDigit(text_[a]) && IsDecimalDigit(text_[b]) && at[b] == at[a] + 1;
  }

  void GroupLeft() {
    if (pos_ == 0) return;
    // Moves at least one position, then on to the start of the group: in "1234567" shown as
    // "1,234,567" the stops from the end are 7, 4, 1 and 0.
    --pos_;
    std::vector<size_t> at = DisplayIndexes(Display(text_));
    while (pos_ > 0 && pos_ < text_.size() && SameGroup(at, pos_ - 1, pos_)) --pos_;
  }

  void GroupRight() {
    if (pos_ >= text_.size()) return;
    // The mirror of GroupLeft: the same number gives the stops 0, 1, 4 and 7.
    ++pos_;
    std::vector<size_t> at = DisplayIndexes(Display(text_));
    while (pos_ < text_.size() && SameGroup(at, pos_ - 1, pos_)) ++pos_;
  }

  void DeleteAtCursor() {
    if (pos_ >= text_.size()) return;
    text_.erase(pos_, 1);
    // Zeros that come to the front are dropped: "105" without its 1 becomes "5". Those that fixed
    // decimals need come back in Show.
    const size_t sign = (!text_.empty() && text_[0] == '-') ? 1 : 0;
    while (text_.size() > sign && text_[sign] == '0') text_.erase(sign, 1);
    if (text_ == "-") text_.clear();
    pos_ = std::min(pos_, text_.size());
  }

  void CallHelp() {
    if (!s_.help || !s_.help->help_key) return;
    // Moving to the end keeps the cursor within the text, whatever its length after the callback.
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
    // An existing sign is replaced in place. Otherwise one is inserted: "12E5" with the cursor
    // after the E becomes "12E-5", and the cursor ends up behind the sign.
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
    // Comes first, so an unsigned field refuses a minus in the exponent as well.
    if (s_.options & NUMBER_OPT_UNSIGNED) return;
    size_t e = ExponentBeforeCursor();
    if (e != std::string::npos) {
      SetExponentSign(e, '-');
    } else if (!text_.empty() && text_[0] == '-') {
      // A second minus takes the first away. Only adding one needs the width check, as removing it
      // cannot widen the number.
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
    // A digit typed here would separate the E from its sign, or overwrite the sign.
    return (s_.options & NUMBER_OPT_EXPONENT) && pos_ >= 1 && pos_ < text_.size() && IsSign(text_[pos_]) &&
           text_[pos_ - 1] == 'E';
  }

  bool ZeroRefused() const {
    // An empty text already stands for zero. When inserting, a zero is also refused at the front
    // or right after a leading zero or minus; when overwriting, it replaces a character and may
    // stand.
    if (text_.empty()) return true;
    if (overwrite_) return false;
    return pos_ == 0 || (pos_ == 1 && (text_[0] == '0' || text_[0] == '-'));
  }

  // A digit that would make the display wider than the field is refused:
  // the digits may use the whole width, the trailing blank gives way.
  void TypeDigit(char digit) {
    if (digit == '0' && ZeroRefused()) return;
    if (OnExponentSign()) return;
    // Overwriting never lengthens the text at its end, which keeps the number of decimals fixed
    // after the decimal key.
    if (overwrite_ && pos_ == text_.size()) return;
    // Before a minus the digit goes behind it: inserting 5 at the front of "-12" gives "-512".
    size_t at = (pos_ == 0 && !text_.empty() && text_[0] == '-') ? 1 : pos_;
    std::string candidate = text_;
    if (!overwrite_ || at == candidate.size()) candidate.insert(at, 1, digit);
    else candidate[at] = digit;
    // With 2 decimals, 5 typed at the end of "000" gives "0005", measured as "005". The zero that
    // falls away costs no column, and digits move in from the right.
    if (!Fits(candidate, at + 1)) return;
    text_ = std::move(candidate);
    pos_ = at + 1;
  }

  void TypeExponent() {
    if (!(s_.options & NUMBER_OPT_EXPONENT)) return;
    // An E typed here would leave the decimal point inside the exponent.
    if (text_.find('.', pos_) != std::string::npos) return;
    const size_t e = text_.find('E');
    // The cursor is already in the exponent, within the last three characters, so a second E is
    // ignored.
    if (text_.size() >= 3 && pos_ + 3 >= text_.size() && e != std::string::npos && e <= pos_) return;
    char sign = '+';
    if (e != std::string::npos) {
      // An E elsewhere moves to the cursor and keeps its sign: "12E-5" with the cursor after the 1
      // becomes "1E-25".
      size_t n = (e + 1 < text_.size() && IsSign(text_[e + 1])) ? 2 : 1;
      if (n == 2) sign = text_[e + 1];
      text_.erase(e, n);
      if (e < pos_) pos_ -= std::min(n, pos_ - e);
    }
    text_.insert(pos_, {'E', sign});
    pos_ += 2;
    // At most three characters stay behind the sign: "123456" split after the 1 becomes "1E+234".
    text_.resize(std::min(text_.size(), pos_ + 3));
  }

  void TypeDecimalPoint() {
    if ((s_.options & NUMBER_OPT_EXPONENT) && text_.substr(0, pos_).find('E') != std::string::npos) return;
    const uint8_t d = s_.decimals;
    if (d == 0) return;
    if (d == 255) {
      // The point moves instead of doubling: "12.34" with the cursor before the 4 becomes "123.4".
      // Taking out a point left of the cursor shifts the cursor back by one.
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
    // Padding is refused unless the field has room for all the decimals; with enough digits behind
    // the cursor none is needed.
    if (room < d && following < d) return;
    // The cursor marks where the point falls, so exactly d digits must follow it. With 2 decimals
    // "12" becomes "1200" from its end, and "12345" with the cursor after the 2 becomes "1234".
    if (following < d) text_.append(d - following, '0');
    else text_.resize(pos_ + d);
    const size_t sign = (!text_.empty() && text_[0] == '-') ? 1 : 0;
    // With nothing but a sign before the cursor, a zero supplies the digit in front of the point.
    if (pos_ <= sign) {
      text_.insert(sign, 1, '0');
      pos_ = sign + 1;
    }
    // The decimals now exist, so typed digits replace them: 5 typed after "12" and the decimal key
    // gives "1250", which is 12.50.
    overwrite_ = true;
  }

  std::string& text_;
  const EditSetup& s_;
  const char decimal_;
  // Between 0 and the text's length, both included; Draw uses it to index a table with one entry
  // more than the text has characters.
  size_t pos_ = 0;
  bool overwrite_ = false;
};

}  // namespace

// Edits the text in place and returns the key that ended the edit. If the window cannot be opened,
// the result is Esc and the text is untouched.
Key EditNumber(int row, int col, int width, std::string& text, uint16_t options, uint8_t decimals,
               uint16_t field_options, int cls, Key entry_key, uint16_t edit_key_flags, const UserCallback* help_key) {
  // Taken before the edit window opens, so that closing it can go back to the former one.
  const platform::WindowHandle former = platform::CurrentWindow();
  const platform::WindowHandle edit = OpenEditWindow(row, col, width);
  if (edit < 0) return Key::Logical(platform::LK_ESC);
  const platform::dos::CountryInfo& country = platform::dos::GetCountryInfo();
  const EditSetup setup{std::max(width, 1), options, decimals, field_options, cls, edit_key_flags, help_key};
  NumberEditor editor(text, setup, country);
  editor.Start(entry_key);
  // The list names the same keys as the cases in Act, so a change to one needs the same change in
  // the other.
  const Key end = RunEditorKeys(editor,
                                {platform::LK_LEFT, platform::LK_RIGHT, platform::LK_HOME, platform::LK_END,
                                 platform::LK_BACKTAB, platform::LK_TAB, platform::LK_BACKSPACE,
                                 platform::LK_DELETE, platform::LK_RESTORE, platform::LK_INSERT,
                                 platform::LK_FIELD_HELP},
                                edit_key_flags);
  CloseEditWindow(edit, former);
  return end;
}

}  // namespace forms

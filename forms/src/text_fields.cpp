// Fields of typed text: masked text (characters typed through an input mask
// into the gaps of a display template) and free text of a maximum length,
// edited with the line editor.
#include <algorithm>

#include "field_types.h"
#include "forms/fields.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace forms {
namespace {

using platform::Key;

// A masked value never holds more than this, whatever the template's length.
constexpr size_t MASKED_VALUE_MAX = 79;
constexpr char MASK_LITERAL = 'L';

// --- 7-bit character classes -------------------------------------------------

bool IsUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(uint8_t c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsWhite(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsPrintable(uint8_t c) { return c >= 0x20 && c < 0x7F; }
uint8_t ToUpper(uint8_t c) { return IsLower(c) ? static_cast<uint8_t>(c - 'a' + 'A') : c; }
uint8_t ToLower(uint8_t c) { return IsUpper(c) ? static_cast<uint8_t>(c - 'A' + 'a') : c; }

// Whether a mask letter takes the typed character; `c` comes back converted.
bool MaskAccepts(char letter, uint8_t& c) {
  switch (letter) {
    case 'A': c = ToUpper(c); return IsLetter(c) || IsWhite(c);
    case 'C': c = ToUpper(c); return IsLetter(c) || IsDigit(c);
    case 'c': return IsLetter(c) || IsDigit(c);
    case 'N': return IsDigit(c);
    case 'X': c = ToUpper(c); return IsPrintable(c);
    case 'a': return IsLower(c) || IsWhite(c);
    case 'x': return IsPrintable(c);
    default: return false;
  }
}

// --- Masked text ---------------------------------------------------------------

// Keeps the masked positions apart from the key handling.
class MaskLayout {
 public:
  explicit MaskLayout(const MaskedData& data) : mask_(data.mask), template_(data.display_template) {}

  int Length() const { return static_cast<int>(template_.size()); }
  char Letter(int p) const { return p < static_cast<int>(mask_.size()) ? mask_[static_cast<size_t>(p)] : '\0'; }
  bool IsLiteral(int p) const { return Letter(p) == MASK_LITERAL; }
  char TemplateAt(int p) const { return template_[static_cast<size_t>(p)]; }
  const std::string& Template() const { return template_; }

  // The template with the value's characters in the non-literal positions.
  std::string Compose(const std::string& value) const {
    std::string text = template_;
    Insert(text, value);
    return text;
  }
  // Puts the characters into the non-literal positions of `text` from the left.
  void Insert(std::string& text, const std::string& value) const {
    size_t next = 0;
    for (int p = 0; p < Length() && next < value.size(); ++p)
      if (!IsLiteral(p)) text[static_cast<size_t>(p)] = value[next++];
  }
  // The characters of the non-literal positions.
  std::string Extract(const std::string& text) const {
    std::string value;
    for (int p = 0; p < Length() && value.size() < MASKED_VALUE_MAX; ++p)
      if (!IsLiteral(p)) value += text[static_cast<size_t>(p)];
    return value;
  }
  // A text of the template's length: cut, or completed from the template.
  void Normalise(std::string& text) const {
    if (text.size() > template_.size()) text.resize(template_.size());
    if (text.size() < template_.size()) text += template_.substr(text.size());
  }

 private:
  const std::string& mask_;
  const std::string& template_;
};

// Where a masked edit starts: 4 or 6 at the end, 7 at the start, anything
// else (a typed character) from the empty template.
int StartMaskedEdit(const MaskLayout& layout, std::string& text, const Key& entry) {
  if (entry.Is(platform::LK_FIELD_HELP) || entry.Is(platform::LK_EDIT_END)) return layout.Length();
  if (entry.Is(platform::LK_ENTER)) return 0;
  text = layout.Template();
  return 0;
}

struct MaskedEditor {
  const MaskLayout& layout;
  std::string& text;
  const std::string& at_entry;
  const UserCallback* help;
  int width;
  uint16_t flags;
  uint16_t field_options;
  int p = 0;

  int n() const { return layout.Length(); }
  void SkipLiteralsRight() {
    while (p < n() && layout.IsLiteral(p)) ++p;
  }
  void SkipLiteralsLeft() {
    while (p > 0 && layout.IsLiteral(p)) --p;
  }
  void Erase(int at) {
    if (at < n()) text[static_cast<size_t>(at)] = layout.TemplateAt(at);
  }

  // Handles a logical key other than the end keys; true when it ends the edit.
  bool Move(uint8_t code) {
    switch (code) {
      case platform::LK_LEFT:
        if (p == 0) return flags & EDIT_KEY_LEFT;
        --p;
        SkipLiteralsLeft();
        return p == 0 && layout.IsLiteral(0) && (flags & EDIT_KEY_LEFT);
      case platform::LK_RIGHT:
        if (p >= n() - 1 && (flags & EDIT_KEY_RIGHT)) return true;
        if (p < n()) ++p;
        return false;
      case platform::LK_HOME: p = 0; return false;
      case platform::LK_END: p = n(); return false;
      case platform::LK_BACKTAB:
        if (p == 0) return false;
        --p;
        SkipLiteralsLeft();
        while (p > 0 && !layout.IsLiteral(p - 1)) --p;
        return false;
      case platform::LK_TAB:
        if (p < n()) ++p;
        while (p < n() && !layout.IsLiteral(p)) ++p;
        return false;
      case platform::LK_BACKSPACE:
        if (p == 0) return false;
        --p;
        SkipLiteralsLeft();
        if (!(p == 0 && layout.IsLiteral(0))) Erase(p);
        return false;
      case platform::LK_DELETE: Erase(p); return false;
      case platform::LK_RESTORE:
        text = at_entry;
        p = 0;
        return false;
      case platform::LK_FIELD_HELP:
        if (help && help->help_key && help->help_key(text, width)) p = n();
        layout.Normalise(text);
        return false;
      default: return false;
    }
  }

  // A typed character; true when it filled the last position of a field
  // that is left when full.
  bool Type(uint8_t c) {
    if (p < n() && MaskAccepts(layout.Letter(p), c)) text[static_cast<size_t>(p++)] = static_cast<char>(c);
    return p == n() && (field_options & FIELD_OPT_LEAVE_WHEN_FULL);
  }

  // A key other than the end keys; true when it ends the edit.
  bool Act(Key& key) {
    if (key.logical) return Move(key.code);
    if (!Type(key.code)) return false;
    key = Key::Logical(platform::LK_ENTER);
    return true;
  }

  void Show() {
    SkipLiteralsRight();
    platform::FillArea(0, 0, 1, width, ' ', platform::CLASS_HIGHLIGHT);
    platform::PutText(0, 0, text, platform::CLASS_HIGHLIGHT);
    platform::PlaceCursor(0, p);
    platform::UpdateWindow();
  }
};

// --- Text ---------------------------------------------------------------------------

size_t TextLimit(int size) { return size > 1 ? static_cast<size_t>(size - 1) : 0; }

// The text as stored: a fixed-length value is exactly `size` characters.
std::string StoredText(const std::string& text, const TextData& data) {
  std::string stored = text.substr(0, TextLimit(data.size));
  if (data.options & TEXT_OPT_FIXED_LENGTH) {
    stored = text.substr(0, data.size);
    stored.resize(data.size, '\0');
  }
  return stored;
}

// The text a value reads as: a fixed-length value up to its first
// terminator within `size` characters.
std::string ReadableText(const std::string& value, const TextData& data) {
  if (!(data.options & TEXT_OPT_FIXED_LENGTH)) return value;
  std::string text = value.substr(0, data.size);
  return text.substr(0, text.find('\0'));
}

// --- Line editor ------------------------------------------------------------------------

// The copy for the restore key outlives one call: an edit run again after a
// rejected value (entry key 0) restores the text from before the first run.
std::string g_line_restore;

// The smallest m of 0..6 with 3 * 2^m >= width; 6 for wider fields.
int ScrollMargin(int width) {
  for (int m = 0; m <= 6; ++m)
    if ((3 << m) >= width) return m;
  return 6;
}

struct LineEditor {
  std::string& text;
  int size;
  uint16_t text_options;
  uint16_t field_options;
  int width;
  int cls;
  uint16_t flags;
  const UserCallback* help;
  int margin = 0;
  bool overwrite = false;
  int cursor = 0, first = 0, last = 0;

  int n() const { return static_cast<int>(text.size()); }
  bool Full() const { return text.size() >= TextLimit(size); }

  void ViewAtEnd() {
    cursor = last = n();
    first = n() > width - 1 ? n() - width + 1 : 0;
  }
  void ViewAtStart() {
    cursor = first = 0;
    last = std::min(width - 1, n());
  }

  void Start(const Key& entry) {
    if (!IsRerunEntry(entry)) g_line_restore = text;
    if (IsRerunEntry(entry) || entry.Is(platform::LK_FIELD_HELP) || entry.Is(platform::LK_EDIT_END)) {
      ViewAtEnd();
    } else if (entry.Is(platform::LK_ENTER) || overwrite) {
      ViewAtStart();
    } else {
      text.clear();
      cursor = first = last = 0;
    }
  }

  // Keeps the cursor at least `margin` characters from the view's edges.
  void KeepCursorInView() {
    if (first + margin > cursor) {
      first = cursor <= margin ? 0 : cursor - margin;
      last = std::min(first + width - 1, n());
    } else if (last < cursor + margin) {
      last = std::min(cursor + margin, n());
      first = last <= width - 1 ? 0 : last - width + 1;
    }
  }

  void Show() {
    KeepCursorInView();
    platform::FillArea(0, 0, 1, width, ' ', cls);
    if (text_options & TEXT_OPT_HIDDEN) {
      platform::PlaceCursor(0, 0);
    } else {
      if (first < n()) {
        const size_t count = static_cast<size_t>(std::max(last - first + 1, 0));
        platform::PutText(0, 0, std::string_view(text).substr(static_cast<size_t>(first), count), cls);
      }
      platform::PlaceCursor(0, cursor - first);
    }
    platform::UpdateWindow();
  }

  void Erase() {
    if (cursor < n()) text.erase(static_cast<size_t>(cursor), 1);
  }
  bool BlankAt(int i) const { return text[static_cast<size_t>(i)] == ' '; }

  void WordLeft() {
    if (cursor > 0) --cursor;
    while (cursor > 0 && cursor < n() && BlankAt(cursor)) --cursor;
    while (cursor > 0 && !BlankAt(cursor - 1)) --cursor;
  }
  void WordRight() {
    while (cursor < n() && !BlankAt(cursor)) ++cursor;
    while (cursor < n() && BlankAt(cursor)) ++cursor;
  }

  // Handles a logical key other than the end keys; true when it ends the edit.
  bool Move(uint8_t code) {
    switch (code) {
      case platform::LK_LEFT:
        if (cursor == 0) return flags & EDIT_KEY_LEFT;
        --cursor;
        return false;
      case platform::LK_RIGHT:
        if (cursor >= n()) return flags & EDIT_KEY_RIGHT;
        ++cursor;
        return false;
      case platform::LK_HOME: cursor = 0; return false;
      case platform::LK_END: cursor = n(); return false;
      case platform::LK_BACKTAB: WordLeft(); return false;
      case platform::LK_TAB: WordRight(); return false;
      case platform::LK_BACKSPACE:
        if (cursor > 0) {
          --cursor;
          Erase();
        }
        return false;
      case platform::LK_DELETE: Erase(); return false;
      case platform::LK_RESTORE:
        text = g_line_restore;
        ViewAtStart();
        return false;
      case platform::LK_INSERT: overwrite = !overwrite; return false;
      case platform::LK_FIELD_HELP:
        if (help && help->help_key && help->help_key(text, static_cast<int>(TextLimit(size)))) {
          if (text.size() > TextLimit(size)) text.resize(TextLimit(size));
          ViewAtEnd();
        }
        return false;
      default: return false;
    }
  }

  uint8_t Convert(uint8_t c) const {
    if (text_options & TEXT_OPT_UPPER) c = ToUpper(c);
    else if (text_options & TEXT_OPT_LOWER) c = ToLower(c);
    const bool word_start = cursor == 0 || BlankAt(cursor - 1);
    if ((text_options & TEXT_OPT_CAPITALISE) && word_start) c = ToUpper(c);
    else if ((text_options & TEXT_OPT_BLANK_UNDERSCORE) && c == ' ') c = '_';
    return c;
  }

  // A typed character; true when the text is full in a field left when full.
  bool Type(uint8_t typed) {
    if (!Full()) {
      const char c = static_cast<char>(Convert(typed));
      if (overwrite && cursor < n()) {
        text[static_cast<size_t>(cursor)] = c;
      } else {
        text.insert(static_cast<size_t>(cursor), 1, c);
        if (last < first + width - 1) ++last;
      }
      ++cursor;
    }
    return Full() && (field_options & FIELD_OPT_LEAVE_WHEN_FULL);
  }

  // A key other than the end keys; true when it ends the edit.
  bool Act(Key& key) {
    if (key.logical) return Move(key.code);
    if (!Type(key.code)) return false;
    key = Key::Logical(platform::LK_ENTER);
    return true;
  }
};

}  // namespace

// --- Masked text: operations ------------------------------------------------------

std::unique_ptr<FieldValue> AllocateMasked(FieldRecord&) { return NewValue(std::string()); }

int FreeMasked(FieldRecord& field) { return FreeTypeAndValue(field); }

int DefineMaskedField(FieldRecord& field, const std::string* initial, const std::string& mask,
                      const std::string& display_template, int16_t help_key) {
  field.type_data.reset();
  field.value.reset();
  if (mask.empty() || display_template.empty()) return DEFINE_OUT_OF_MEMORY;
  field.type_data = NewTypeData(MaskedData{mask, display_template, help_key});
  if (!field.type_data) return DEFINE_OUT_OF_MEMORY;
  if (!(field.state & FIELD_STATE_OWNS_VALUE)) return 0;
  field.value = AllocateMasked(field);
  if (!field.value) {
    field.type_data.reset();
    return DEFINE_OUT_OF_MEMORY;
  }
  // The storage is as long as the template, and a value never longer than 79.
  if (initial)
    *field.TextValue() = initial->substr(0, std::min(display_template.size(), MASKED_VALUE_MAX));
  return 0;
}

size_t MaskedValueCapacity(const MaskedData& data) {
  const MaskLayout layout(data);
  size_t n = 0;
  for (int p = 0; p < layout.Length(); ++p)
    if (!layout.IsLiteral(p)) ++n;
  return std::min(n, MASKED_VALUE_MAX);
}

void DisplayMasked(FieldRecord& field, WorkBuffer& work) {
  const MaskedData* data = field.Data<MaskedData>();
  std::string* value = field.TextValue();
  work.clear();
  if (field.state & FIELD_STATE_BLANK) {
    if (value) value->clear();
  } else if (data) {
    work = MaskLayout(*data).Compose(value ? *value : std::string());
  }
  DrawField(field, work);
}

int EditMasked(FieldRecord& field, WorkBuffer& work, Key& key) {
  const MaskedData* data = field.Data<MaskedData>();
  if (!data) return EDIT_RESTORE;
  const MaskLayout layout(*data);
  const uint16_t flags = GetEditKeyFlags(field);
  platform::WindowHandle former = platform::CurrentWindow();
  platform::WindowHandle w = OpenEditWindow(field.row, field.col, field.width);
  if (w < 0) return EDIT_RESTORE;

  std::string* stored = field.TextValue();
  work = layout.Compose(stored ? *stored : std::string());
  const std::string at_entry = work;
  MaskedEditor editor{layout, work, at_entry, GetUserCallback(data->help_key), field.width, flags, field.options};
  editor.p = StartMaskedEdit(layout, work, key);

  int result = EDIT_RESTORE;
  FieldValue value = std::string();
  // The callback sees each ending; a value it rejects is edited on in place.
  key = RunEditorKeys(editor,
                      {platform::LK_LEFT, platform::LK_RIGHT, platform::LK_HOME, platform::LK_END,
                       platform::LK_BACKTAB, platform::LK_TAB, platform::LK_BACKSPACE, platform::LK_DELETE,
                       platform::LK_RESTORE, platform::LK_FIELD_HELP},
                      flags, [&](const Key&) {
                        value = layout.Extract(work);
                        result = RunValidateCallback(field, value, EDIT_ACCEPTED);
                        if (const std::string* changed = std::get_if<std::string>(&value))
                          layout.Insert(work, *changed);
                        return result != EDIT_AGAIN;
                      });
  CloseEditWindow(w, former);
  if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) {
    if (const std::string* v = std::get_if<std::string>(&value); v && stored)
      *stored = v->substr(0, std::min(layout.Template().size(), MASKED_VALUE_MAX));
    UpdateFieldState(field, result);
  }
  return result;
}

// --- Text: operations ----------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateText(FieldRecord& field) {
  const TextData* data = field.Data<TextData>();
  return NewValue(data ? StoredText(std::string(), *data) : std::string());
}

int FreeText(FieldRecord& field) { return FreeTypeAndValue(field); }

int DefineTextField(FieldRecord& field, const std::string* initial, uint8_t size, int16_t help_key,
                    uint16_t text_options) {
  field.type_data.reset();
  field.value.reset();
  TextData data{size, help_key, text_options};
  field.type_data = NewTypeData(data);
  if (!field.type_data) return DEFINE_OUT_OF_MEMORY;
  if (!(field.state & FIELD_STATE_OWNS_VALUE)) return 0;
  field.value = AllocateText(field);
  if (!field.value) {
    field.type_data.reset();
    return DEFINE_OUT_OF_MEMORY;
  }
  // An initial text as long as the storage would leave no room for its end.
  if (initial) *field.TextValue() = StoredText(*initial, data);
  return 0;
}

void DisplayText(FieldRecord& field, WorkBuffer& work) {
  const TextData* data = field.Data<TextData>();
  std::string* value = field.TextValue();
  work.clear();
  if (field.state & FIELD_STATE_BLANK) {
    if (value && data) *value = StoredText(std::string(), *data);
  } else if (data && value && !(data->options & TEXT_OPT_HIDDEN)) {
    work = ReadableText(*value, *data);
  }
  DrawField(field, work);
}

int EditText(FieldRecord& field, WorkBuffer& work, Key& key) {
  const TextData* data = field.Data<TextData>();
  if (!data) return EDIT_RESTORE;
  std::string* stored = field.TextValue();
  work = stored ? ReadableText(*stored, *data) : std::string();
  const UserCallback* help = GetUserCallback(data->help_key);
  int result = EDIT_RESTORE;
  for (;;) {
    key = EditLine(field.row, field.col, field.width, work, data->size, data->options, field.options,
                   platform::CLASS_HIGHLIGHT, key, GetEditKeyFlags(field), help);
    FieldValue value = work;
    result = RunValidateCallback(field, value, EDIT_ACCEPTED);
    if (const std::string* changed = std::get_if<std::string>(&value)) work = *changed;
    if (result != EDIT_AGAIN) break;
    // Again on the rejected text, cursor at its end, the first restore copy kept.
    key = Key::Logical(platform::LK_ESC);
  }
  if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) {
    if (stored) *stored = StoredText(work, *data);
    UpdateFieldState(field, result);
  }
  return result;
}

// --- Line editor ----------------------------------------------------------------------

Key EditLine(int row, int col, int width, std::string& text, int size, uint16_t text_options,
             uint16_t field_options, int cls, Key entry_key, uint16_t edit_key_flags,
             const UserCallback* help_key) {
  platform::WindowHandle former = platform::CurrentWindow();
  platform::WindowHandle w = OpenEditWindow(row, col, width);
  if (w < 0) return Key::Logical(platform::LK_ESC);

  LineEditor editor{text, size, text_options, field_options, std::max(width, 1), cls, edit_key_flags, help_key};
  editor.margin = ScrollMargin(width);
  editor.overwrite = field_options & FIELD_OPT_OVERWRITE;
  editor.Start(entry_key);

  const Key key = RunEditorKeys(editor,
                                {platform::LK_LEFT, platform::LK_RIGHT, platform::LK_HOME, platform::LK_END,
                                 platform::LK_BACKTAB, platform::LK_TAB, platform::LK_BACKSPACE,
                                 platform::LK_DELETE, platform::LK_RESTORE, platform::LK_INSERT,
                                 platform::LK_FIELD_HELP},
                                edit_key_flags);
  CloseEditWindow(w, former);
  return key;
}

}  // namespace forms

// Number fields: the display format, range texts, the define and free
// operations, the number editor and the range error box.
#include <string>
#include <vector>

#include "forms/fields.h"
#include "forms/forms.h"
#include "library_fixture.h"
#include "platform/alloc.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {

using forms::FieldRecord;
using forms::NumberData;
using platform::Key;
using namespace platform;  // logical key names

// Short names keep each line of the case tables readable. UNSIGNED is also the default number
// option of MakeField().
constexpr uint16_t THOUSANDS = forms::NUMBER_OPT_THOUSANDS;
constexpr uint16_t CURRENCY = forms::NUMBER_OPT_CURRENCY;
constexpr uint16_t PERCENT = forms::NUMBER_OPT_PERCENT;
constexpr uint16_t PARENS = forms::NUMBER_OPT_PARENTHESES;
constexpr uint16_t UNSIGNED = forms::NUMBER_OPT_UNSIGNED;
constexpr uint16_t PLAIN = forms::NUMBER_OPT_PLAIN;

// The limits of an int field written as a range text, for tests that call the range error
// functions directly.
constexpr const char* INT_LIMITS = "-32768..32767";

Key L(uint8_t k) { return Key::Logical(k); }
// The cast to uint8_t keeps characters above 127 from turning into negative codes.
Key C(char c) { return Key::Char(static_cast<uint8_t>(c)); }

// Without a second argument the keys end with Enter, which finishes an edit. Passing {} leaves the
// editor waiting after the last character, so that a session.Then() step can follow or the field
// can end the edit by itself.
std::vector<Key> Typed(const std::string& text, std::vector<Key> then = {L(LK_ENTER)}) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(C(c));
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would find it for ever.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The members are the currency text, the thousands separator and the decimal separator. The second
// country swaps the two separators, so code with a fixed comma or point fails under one of them.
const dos::CountryInfo COMMA_COUNTRY{"$", ',', '.'};
const dos::CountryInfo POINT_COUNTRY{"kr", '.', ','};

// --- Format --------------------------------------------------------------------------

struct FormatCase {
  const char* text;
  // The number of columns the result may take, with sign, separators, symbols and the trailing
  // blank counted.
  int width;
  uint16_t options;
  // With 2, a text without a point is taken as hundredths; with 255, the text keeps the decimals
  // it has.
  uint8_t decimals;
  // Trailing blanks matter here: the last column is kept free where ')' or '%' would stand, so
  // that numbers with and without them line up.
  const char* shown;
};

// FormatNumber() changes its text in place, so it works on a copy of the case's text.
std::string Formatted(const FormatCase& c) {
  std::string text = c.text;
  forms::FormatNumber(text, c.width, c.options, c.decimals);
  return text;
}

class NumberFormat : public ::testing::Test {
 protected:
  void SetUp() override { dos::SetCountryInfo(COMMA_COUNTRY); }
  // The country settings are global, and other tests must not inherit the ones chosen here.
  void TearDown() override { dos::ResetCountryInfo(); }
};

TEST_F(NumberFormat, DecimalsSeparatorsSymbolsAndSigns) {
  // Without a point the digits count the smallest unit: "12345" with two decimals is 123.45 and
  // "5" is 0.05. With a point the decimals are filled up or cut: 12.7 gives 12.70 and 12.789 gives
  // 12.78. When the width is too small, digits are lost at the right: -123456 in parentheses and
  // five columns leaves three places between the brackets, hence (123). PLAIN switches the
  // thousands separators off even when THOUSANDS is set as well.
  const FormatCase cases[] = {
      {"12345", 10, UNSIGNED, 2, "123.45 "},
      {"5", 10, UNSIGNED, 2, "0.05 "},
      {"12.7", 10, 0, 2, "12.70 "},
      {"12.789", 10, 0, 2, "12.78 "},  // cut, not rounded
      {"12.789", 10, 0, 0, "12 "},
      {"1.5", 10, 0, 255, "1.5 "},
      {"1234567", 12, THOUSANDS, 0, "1,234,567 "},
      {"1234", 10, THOUSANDS, 0, "1,234 "},
      {"123", 10, THOUSANDS, 0, "123 "},
      {"1234", 10, UNSIGNED, 0, "1234 "},
      {"", 10, 0, 0, "0 "},
      {"25", 10, CURRENCY, 0, "$25 "},
      {"-25", 10, CURRENCY, 0, "-$25 "},
      {"50", 10, PERCENT, 0, "50%"},
      {"-50", 10, PERCENT, 0, "-50%"},
      {"-1234", 10, 0, 0, "-1234 "},
      {"-1234", 10, PARENS, 0, "(1234)"},
      {"-1234567", 12, PARENS | THOUSANDS | CURRENCY, 0, "($1,234,567)"},
      {"1234", 10, PARENS, 0, "1234 "},
      {"-123456", 5, PARENS, 0, "(123)"},       // cut to the width, ')' kept
      {"1234567", 5, THOUSANDS, 0, "1,23 "},    // cut, the last place blank
      {"1234", 10, PLAIN | THOUSANDS, 0, "1234 "},
      {"123456", 5, PLAIN, 0, "12345"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Formatted(c), c.shown) << c.text << " options " << c.options;
}

TEST_F(NumberFormat, DigitsFillingTheWidthAreAllShown) {
  // The trailing blank gives way before any digit does.
  const FormatCase cases[] = {
      {"10000", 5, UNSIGNED, 0, "10000"},
      {"165", 3, UNSIGNED, 0, "165"},
      {"65535", 5, UNSIGNED, 0, "65535"},
      {"-1234", 5, 0, 0, "-1234"},
      {"65534", 6, THOUSANDS, 0, "65,534"},
      {"12345", 5, PLAIN, 0, "12345"},
      {"1234", 5, UNSIGNED, 0, "1234 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Formatted(c), c.shown) << c.text << " in " << c.width;
}

TEST_F(NumberFormat, CountrySeparatorsAndCurrency) {
  // Replaces the country chosen in SetUp(); TearDown() resets it whatever was set last.
  dos::SetCountryInfo(POINT_COUNTRY);
  // The number text itself always has '.' as its point, and only the result is in the country's
  // form: "1.5" is shown as 1,5. With two decimals 1234567 is first split into 12345 and 67, and
  // then the whole part is grouped: 12.345,67.
  const FormatCase cases[] = {
      {"12345", 10, 0, 2, "123,45 "},
      {"1234567", 12, THOUSANDS, 0, "1.234.567 "},
      {"1234567", 12, THOUSANDS, 2, "12.345,67 "},
      {"-5", 10, CURRENCY, 0, "-kr5 "},
      {"1.5", 10, 0, 255, "1,5 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Formatted(c), c.shown) << c.text;
}

// --- Range texts -----------------------------------------------------------------------

TEST(NumberRange, CompareIntRangeAsSignedIntegersOfAnyLength) {
  struct Case {
    const char *value, *low, *high;
    int inside;
  };
  // The values are compared as digit strings, so a value beyond 32 bits cannot overflow into the
  // range. Leading zeros do not count: 007 equals 7. Length goes before the digits, or "10" would
  // sort below "9". The sign is looked at first, which puts "-0" below "0" but above "-5".
  const Case cases[] = {
      {"-5", "-10", "3", 1},
      {"007", "1", "7", 1},
      {"-0", "0", "5", 0},  // a minus sign makes it negative
      {"-0", "-5", "0", 1},
      {"", "0", "5", 1},    // empty is 0
      {"0", "1", "7", 0},
      {"8", "1", "7", 0},
      {"-11", "-10", "3", 0},
      {"4", "-10", "3", 0},
      {"-10", "-10", "3", 1},
      {"3", "-10", "3", 1},
      {"-3", "-10", "-5", 0},
      {"10", "9", "10", 1},
      {"32768", "-32768", "32767", 0},
      {"-32769", "-32768", "32767", 0},
      {"-32768", "-32768", "32767", 1},
      {"2147483648", "-2147483648", "2147483647", 0},
      {"99999999999999999999999", "0", "5", 0},
      {"00000000000000000000005", "0", "5", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::CompareIntRange(c.value, c.low, c.high), c.inside) << c.value << " in " << c.low << ".." << c.high;
}

TEST(NumberRange, SplitGivesEachItemsBoundsAndTheNextPosition) {
  // Items are separated by '/', and bounds by two or more dots. The first item ends before the '/'
  // at position 1, so the next one starts at 2; the second runs to the end of the eight
  // characters, and its end is the size of the text.
  const std::string range = "3/8...12";
  std::string low, high;
  size_t next = forms::SplitNextRangeItem(range, 0, low, high);
  EXPECT_EQ(low, "3");
  EXPECT_EQ(high, "3");
  EXPECT_EQ(next, 2u);
  next = forms::SplitNextRangeItem(range, next, low, high);
  EXPECT_EQ(low, "8");
  EXPECT_EQ(high, "12");
  EXPECT_EQ(next, range.size());

  const std::string one = "0..65534";
  // A returned position equal to the size tells the caller that there are no more items.
  EXPECT_EQ(forms::SplitNextRangeItem(one, 0, low, high), one.size());
  EXPECT_EQ(low, "0");
  EXPECT_EQ(high, "65534");
  // A single dot belongs to the value.
  forms::SplitNextRangeItem("1.5", 0, low, high);
  EXPECT_EQ(low, "1.5");
  EXPECT_EQ(high, "1.5");
}

TEST(NumberRange, CheckRangeLooksForAnItemHoldingTheValue) {
  struct Case {
    const char *value, *range;
    int inside;
  };
  // An empty range text allows everything, so 99 is inside. A value in the gap between two items,
  // such as 6 between 1..5 and 7, is outside.
  const Case cases[] = {
      {"7", "1..5/7/10..20", 1}, {"6", "1..5/7/10..20", 0}, {"15", "1..5/7/10..20", 1},
      {"21", "1..5/7/10..20", 0}, {"5", "5", 1},           {"4", "5", 0},
      {"99", "", 1},              {"-1", "0..65534", 0},    {"65534", "0..65534", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::CheckRange(c.value, c.range, forms::CompareIntRange), c.inside) << c.value << " in " << c.range;
  // With items to test but no compare function nothing can match, so the result is 0. An empty
  // range is accepted before a compare function is needed.
  EXPECT_EQ(forms::CheckRange("5", "1..9", nullptr), 0);
  EXPECT_EQ(forms::CheckRange("5", "", nullptr), 1);
}

// --- Screen fixture ----------------------------------------------------------------------

// A one-field form on the memory display with the library's message file.
class NumberField : public testlib::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    dos::SetCountryInfo(COMMA_COUNTRY);
    // The boxes look their texts up as the screen start-up arranges it.
    SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
  }
  // The form and its window go before the base fixture takes its display down. The run flags,
  // callback table, country and allocation failure are global, and would otherwise reach the next
  // test.
  void TearDown() override {
    SetMessageLookup(nullptr);
    CloseForm();
    ClearAllocationFailure();
    forms::form_run_flags = 0;
    forms::SetUserCallbackTable({});
    dos::ResetCountryInfo();
    LibraryTest::TearDown();
  }

  // The field sits at row 1, column 10 of the form's content.
  FieldRecord& MakeField(uint8_t type, int32_t initial, uint8_t width, uint16_t number_options = UNSIGNED,
                         uint16_t field_options = 0, const char* range = nullptr, uint8_t decimals = 0) {
    // A second call in one test replaces the form, so references and pointers into the former
    // field are dead from here on.
    CloseForm();
    form = forms::CreateForm(-1, 0x80 | 4, 0x80 | 4, 3, 30, platform::BORDER_SINGLE, 1, 0, 0, -1);
    FieldRecord& f = form->fields[0];
    forms::DefineField(f, type, forms::FIELD_STATE_OWNS_VALUE, field_options, -1, 1, 1, -1, 1, 10, width, -1, -1);
    std::string range_text = range ? range : "";
    // A null pointer means no range at all. That differs from a pointer to an empty string, which
    // the define functions refuse.
    const std::string* r = range ? &range_text : nullptr;
    int defined = type == forms::FIELD_INT
                      ? forms::DefineIntField(f, static_cast<int16_t>(initial), r, decimals, -1, number_options)
                      : forms::DefineLongField(f, initial, r, decimals, -1, number_options);
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(defined, 0);
    return f;
  }
  FieldRecord& Field() { return form->fields[0]; }
  // MakeField() has to come first. The window number is read from the form only after
  // OpenFormWindow() has succeeded, and the form is made current for the code that looks it up
  // there.
  void Open() {
    ASSERT_GE(forms::OpenFormWindow(*form), 0);
    SelectWindow(form->window);
    forms::current_form = form;
  }
  // The window is closed while the record that holds its number still exists; a negative number
  // means that it was not opened. Both pointers are cleared afterwards, so a repeated call does
  // nothing and current_form does not point to a destroyed form.
  void CloseForm() {
    if (!form) return;
    if (form->window >= 0) CloseWindow(form->window);
    forms::DestroyForm(form);
    form = nullptr;
    forms::current_form = nullptr;
  }
  // Runs the field's edit; a typed start key is pushed back as the first
  // input, as the form editor does.
  int Edit(Key start, const std::vector<Key>& keys, Key* out = nullptr) {
    // The keys are queued before the edit starts, as the call returns only when the edit has
    // ended.
    for (const Key& k : keys) session.Keys().Add(k);
    if (!start.logical) PushBackKey(start);
    forms::WorkBuffer work;
    // The key goes in as the start key and comes back as the key that ended the edit, which is
    // what out receives.
    Key key = start;
    int result = forms::FieldTypeTable[Field().type].edit(Field(), work, key);
    if (out) *out = key;
    return result;
  }
  // The accessor for the other type returns null, so trying both in turn works for int and long
  // fields alike.
  int32_t Value() {
    if (int16_t* v = Field().IntValue()) return *v;
    if (int32_t* v = Field().LongValue()) return *v;
    ADD_FAILURE() << "no value";
    return 0;
  }
  // Snapshots cover the whole screen, so positions inside the form are moved by the origin of its
  // window.
  void ScreenPosition(int row, int col, int& r, int& c) {
    GetWindowOrigin(form->window, r, c);
    r += row;
    c += col;
  }
  // Returns exactly n columns with their blanks, so a comparison also sees padding and left-over
  // characters.
  std::string Shown(const harness::Snapshot& s, int row, int col, int n) {
    int r = 0, c = 0;
    ScreenPosition(row, col, r, c);
    return s.Text(r, c, n);
  }
  std::string Shown(int row, int col, int n) { return Shown(session.Now(), row, col, n); }
  void ShowField() {
    forms::WorkBuffer work;
    forms::FieldTypeTable[Field().type].display(Field(), work);
    // The display function writes into the window; the update brings it to the screen that the
    // snapshots are taken from.
    UpdateWindow(form->window);
  }

  // Owned by the fixture: MakeField() creates it and CloseForm() destroys it.
  forms::FormRecord* form = nullptr;
};

// --- Define and free ------------------------------------------------------------------------

TEST_F(NumberField, DefineKeepsItsDataAndOwnValue) {
  FieldRecord& f = MakeField(forms::FIELD_LONG, 70000, 8, THOUSANDS, 0, "0..65534", 2);
  // Points into the field's own data, so it must not be used after the next MakeField().
  const NumberData* d = f.Data<NumberData>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->has_range);
  // The string that MakeField() passed was local to it and is gone by now, so this also shows that
  // the field keeps its own copy.
  EXPECT_EQ(d->range, "0..65534");
  EXPECT_EQ(d->decimals, 2);
  EXPECT_EQ(d->help_key, -1);
  EXPECT_EQ(d->options, THOUSANDS);
  ASSERT_NE(f.LongValue(), nullptr);
  EXPECT_EQ(*f.LongValue(), 70000);

  FieldRecord& i = MakeField(forms::FIELD_INT, -7, 4);
  EXPECT_FALSE(i.Data<NumberData>()->has_range);
  ASSERT_NE(i.IntValue(), nullptr);
  EXPECT_EQ(*i.IntValue(), -7);
  // The field was defined as owning its value, so free releases the value together with the type
  // data.
  EXPECT_EQ(forms::FieldTypeTable[forms::FIELD_INT].free(i), 0);
  EXPECT_EQ(i.type_data, nullptr);
  EXPECT_EQ(i.value, nullptr);
}

TEST_F(NumberField, WithoutOwnedValueTheCallerSuppliesIt) {
  FieldRecord f;
  // The state is 0 here, without the owning flag: defining must then leave the value pointer null,
  // although an initial value of 5 is given.
  forms::DefineField(f, forms::FIELD_INT, 0, 0, -1, 0, 0, -1, 0, 0, 5, -1, -1);
  EXPECT_EQ(forms::DefineIntField(f, 5, nullptr, 0, -1, UNSIGNED), 0);
  EXPECT_NE(f.type_data, nullptr);
  EXPECT_EQ(f.value, nullptr);
  // The value supplied from outside survives the field's free function and is released when the
  // record itself goes out of scope.
  f.value = std::make_unique<forms::FieldValue>(int16_t{9});
  forms::FieldTypeTable[forms::FIELD_INT].free(f);
  EXPECT_EQ(f.type_data, nullptr);
  EXPECT_NE(f.value, nullptr);  // not the field's to free
}

TEST_F(NumberField, OutOfMemoryLeavesNothingAllocated) {
  const std::string empty;
  const std::string range = "1..9";
  for (uint8_t type : {forms::FIELD_INT, forms::FIELD_LONG}) {
    auto define = [&](const std::string* r) {
      // Each call starts from a fresh record, so the null checks below see only what this one
      // attempt left behind.
      FieldRecord f;
      forms::DefineField(f, type, forms::FIELD_STATE_OWNS_VALUE, 0, -1, 0, 0, -1, 0, 0, 5, -1, -1);
      int result = type == forms::FIELD_INT ? forms::DefineIntField(f, 3, r, 0, -1, UNSIGNED)
                                            : forms::DefineLongField(f, 3, r, 0, -1, UNSIGNED);
      EXPECT_EQ(f.type_data, nullptr);
      EXPECT_EQ(f.value, nullptr);
      return result;
    };
    SCOPED_TRACE(static_cast<int>(type));
    for (int after : {0, 1}) {  // the type data, then the value
      // The number says how many allocations still succeed: 0 fails the type data, 1 lets it
      // through and fails the value, and then the type data already made has to be released again.
      FailAllocationAfter(after);
      EXPECT_EQ(define(&range), forms::DEFINE_OUT_OF_MEMORY) << "failing allocation " << after;
      ClearAllocationFailure();
    }
    // An empty range text gives the same error code, although no allocation was made to fail.
    EXPECT_EQ(define(&empty), forms::DEFINE_OUT_OF_MEMORY);
  }
}

// --- Display ------------------------------------------------------------------------------

TEST_F(NumberField, DisplayShowsTheFormattedValue) {
  struct Case {
    int32_t value;
    uint8_t width;
    uint16_t options;
    uint16_t field_options;
    const char* shown;  // the whole value area
  };
  // A field option of 1 puts the text at the right edge. The text is placed with its trailing
  // blank: "42 " in five columns gets two blanks in front, and "(42)" in six columns gets two as
  // well.
  const Case cases[] = {
      {1234, 8, THOUSANDS, 0, "1,234   "},
      {1234, 8, UNSIGNED, 0, "1234    "},
      {10000, 5, UNSIGNED, 0, "10000"},
      {42, 5, UNSIGNED, 1, "  42 "},
      {-42, 6, PARENS, 1, "  (42)"},
      {0, 4, UNSIGNED, 0, "0   "},
  };
  for (const Case& c : cases) {
    MakeField(forms::FIELD_INT, c.value, c.width, c.options, c.field_options);
    Open();
    ShowField();
    EXPECT_EQ(Shown(1, 10, c.width), c.shown) << c.value;
  }
}

TEST_F(NumberField, BlankFieldShowsNothingAndReadsZero) {
  FieldRecord& f = MakeField(forms::FIELD_LONG, 123456, 8);
  // The flag is set directly, without an edit, so only the display step has a chance to act on it.
  f.state |= forms::FIELD_STATE_BLANK;
  Open();
  ShowField();
  EXPECT_EQ(Shown(1, 10, 8), "        ");
  // It is the display in ShowField() that sets the value to 0. Right after an edit that ends as
  // blank the former number can still be read, as the box test below expects.
  EXPECT_EQ(Value(), 0);
}

// --- Editing --------------------------------------------------------------------------------

struct EditCase {
  const char* name;
  uint8_t type;
  int32_t initial;
  uint8_t width;
  uint16_t options;
  uint16_t field_options;
  // Set as form_run_flags for this edit; RUN_EDGE_KEYS lets the arrow keys leave the field at its
  // ends.
  uint16_t run_flags;
  // The start key decides where the cursor begins: Enter puts it at the start, LK_EDIT_END behind
  // the last digit. A typed character empties the text first, unless the overwrite option is set;
  // then it replaces the first digit.
  Key start;
  std::vector<Key> keys;
  // The value as a whole number without its point, so 12.34 in a field with two decimals is 1234.
  int32_t stored;
  // The key with which the editor returned; when a full field leaves by itself, this is Enter
  // although none was typed.
  Key out;
  uint8_t decimals = 0;
};

TEST_F(NumberField, EditingWithKeys) {
  constexpr uint8_t INT = forms::FIELD_INT, LONG = forms::FIELD_LONG;
  constexpr uint16_t OVER = forms::FIELD_OPT_OVERWRITE, FULL = forms::FIELD_OPT_LEAVE_WHEN_FULL;
  const Key ENTER = L(LK_ENTER);
  // Some results need a trace. With THOUSANDS in width 6, 65,534 fills the field; the further 0
  // would need the seven columns of 655,340 and is refused. Deleting the 1 of 105 leaves 05, and
  // the uncovered zero goes too: 5. Backtab from the end of 1,234,567 stops before the 5, so a 9
  // gives 12349567; Tab from the start stops behind the first group, which gives 19234567. After
  // Key::Char(7) the 2 is dropped, so 1 and 3 remain: 13.
  const EditCase cases[] = {
      // Values as wide as their fields keep every digit.
      {"lead in delay 10000", INT, 10000, 5, UNSIGNED, 0, 0, ENTER, {ENTER}, 10000, ENTER},
      {"165 in width 3", INT, 165, 3, UNSIGNED, 0, 0, ENTER, {ENTER}, 165, ENTER},
      {"65535 in width 5", LONG, 65535, 5, UNSIGNED, 0, 0, ENTER, {ENTER}, 65535, ENTER},
      {"five digits typed in width 5", INT, 0, 5, UNSIGNED, 0, 0, C('1'), Typed("2345"), 12345, ENTER},
      {"a sixth digit is refused", INT, 0, 5, UNSIGNED, 0, 0, C('1'), Typed("23456"), 12345, ENTER},
      {"a digit that brings a separator too many", LONG, 0, 6, THOUSANDS, 0, 0, C('6'), Typed("55340"), 65534,
       ENTER},
      {"a typed start empties the text", INT, 987, 5, UNSIGNED, 0, 0, C('4'), Typed("2"), 42, ENTER},
      // Zero is edited as an empty text.
      {"zero into an empty field does nothing", INT, 0, 5, UNSIGNED, 0, 0, C('0'), Typed("07"), 7, ENTER},
      {"the empty text is stored as 0", INT, 0, 5, UNSIGNED, 0, 0, C('0'), {ENTER}, 0, ENTER},
      {"no zero after a minus", INT, 0, 5, 0, 0, 0, C('-'), Typed("05"), -5, ENTER},
      // Signs.
      {"minus switches the sign", INT, 42, 5, 0, 0, 0, L(LK_EDIT_END), Typed("-"), -42, ENTER},
      {"minus twice gives it back", INT, 42, 5, 0, 0, 0, L(LK_EDIT_END), Typed("--"), 42, ENTER},
      {"plus removes the minus", INT, -42, 5, 0, 0, 0, L(LK_EDIT_END), Typed("+"), 42, ENTER},
      {"unsigned refuses the minus", INT, 42, 5, UNSIGNED, 0, 0, L(LK_EDIT_END), Typed("-"), 42, ENTER},
      {"no minus when the digits fill the width", INT, 12345, 5, 0, 0, 0, L(LK_EDIT_END), Typed("-"), 12345,
       ENTER},
      {"a lone minus left by backspace is empty", INT, -5, 5, 0, 0, 0, L(LK_EDIT_END), {L(LK_BACKSPACE), ENTER},
       0, ENTER},
      // Deleting and restoring.
      {"delete drops the zeros it uncovers", INT, 105, 5, UNSIGNED, 0, 0, ENTER, {L(LK_DELETE), ENTER}, 5, ENTER},
      {"delete after a minus", INT, -105, 5, 0, 0, 0, L(LK_EDIT_END),
       {L(LK_HOME), L(LK_RIGHT), L(LK_DELETE), ENTER}, -5, ENTER},
      {"restore brings the former text back", INT, 42, 5, UNSIGNED, 0, 0, C('9'), {L(LK_RESTORE), ENTER}, 42,
       ENTER},
      // Cursor moves and modes.
      {"left then insert", INT, 123, 5, UNSIGNED, 0, 0, L(LK_EDIT_END), {L(LK_LEFT), C('9'), ENTER}, 1293, ENTER},
      {"home and end", LONG, 123, 6, UNSIGNED, 0, 0, L(LK_EDIT_END), {L(LK_HOME), C('9'), L(LK_END), C('8'), ENTER},
       91238, ENTER},
      {"insert key switches to overwrite", INT, 123, 5, UNSIGNED, 0, 0, ENTER, {L(LK_INSERT), C('9'), ENTER}, 923,
       ENTER},
      {"overwrite option starts at the start", INT, 123, 5, UNSIGNED, OVER, 0, C('4'), Typed("5"), 453, ENTER},
      {"overwrite at the end is ignored", INT, 123, 5, UNSIGNED, OVER, 0, L(LK_EDIT_END), Typed("9"), 123, ENTER},
      {"backtab to the group's first digit", LONG, 1234567, 10, THOUSANDS, 0, 0, L(LK_EDIT_END),
       {L(LK_BACKTAB), C('9'), ENTER}, 12349567, ENTER},
      {"tab past the group", LONG, 1234567, 10, THOUSANDS, 0, 0, ENTER, {L(LK_TAB), C('9'), ENTER}, 19234567,
       ENTER},
      // Ending.
      {"full field leaves with select", INT, 0, 3, UNSIGNED, FULL, 0, C('1'), Typed("23", {}), 123, ENTER},
      {"up ends the edit", INT, 0, 5, UNSIGNED, 0, 0, C('5'), {L(LK_UP)}, 5, L(LK_UP)},
      {"esc ends the edit", INT, 0, 5, UNSIGNED, 0, 0, C('5'), {L(LK_ESC)}, 5, L(LK_ESC)},
      {"a select character is dropped with the next input", INT, 0, 5, UNSIGNED, 0, 0, C('1'),
       {Key::Char(7), C('2'), C('3'), ENTER}, 13, ENTER},
      {"left at the start ends with flag 0x80", INT, 12, 5, UNSIGNED, 0, forms::RUN_EDGE_KEYS, ENTER, {L(LK_LEFT)}, 12,
       L(LK_LEFT)},
      {"right at the end ends with flag 0x80", INT, 12, 5, UNSIGNED, 0, forms::RUN_EDGE_KEYS, L(LK_EDIT_END), {L(LK_RIGHT)}, 12,
       L(LK_RIGHT)},
      {"left at the start stays without it", INT, 12, 5, UNSIGNED, 0, 0, ENTER, {L(LK_LEFT), C('3'), ENTER}, 312,
       ENTER},
      // Fixed decimals: the point moves the typing behind it.
      {"two decimals", LONG, 0, 8, UNSIGNED, 0, 0, C('1'), Typed("2.34"), 1234, ENTER, 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeField(c.type, c.initial, c.width, c.options, c.field_options, nullptr, c.decimals);
    Open();
    forms::form_run_flags = c.run_flags;
    Key out;
    int result = 0;
    // The run fails when the editor asks for a key that the case does not have, instead of waiting
    // without end. ASSERT stops here because result and out would mean nothing after that.
    ASSERT_TRUE(session.Run([&] { result = Edit(c.start, c.keys, &out); })) << "the editor wanted more keys\n" << session.Last().Dump();
    EXPECT_EQ(result, forms::EDIT_ACCEPTED);
    EXPECT_EQ(Value(), c.stored);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(Field().state & forms::FIELD_STATE_RESULT, forms::EDIT_ACCEPTED);
    // Accepting marks the field as changed even when the number is the same, as in the first case,
    // where 10000 stays 10000.
    EXPECT_TRUE(Field().state & forms::FIELD_STATE_CHANGED);
    // A key left over would mean that the editor ended earlier than the case expects.
    EXPECT_TRUE(session.Keys().Empty());
    forms::form_run_flags = 0;
  }
}

TEST_F(NumberField, EditorShowsTheFormattedTextWithTheCursorAfterTheLastDigit) {
  MakeField(forms::FIELD_LONG, 0, 8, THOUSANDS);
  Open();
  // The step runs when the typed keys are used up and the editor waits for input. The screen is
  // captured at that moment, before Enter is added, so the snapshot shows the edit still in
  // progress.
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ENTER); });
  EXPECT_EQ(Edit(C('1'), Typed("234", {})), forms::EDIT_ACCEPTED);
  ASSERT_EQ(session.Snapshots().size(), 1u);
  const harness::Snapshot& s = session.Snapshots()[0];
  EXPECT_EQ(Shown(s, 1, 10, 8), "1,234   ") << s.Dump();
  int r = 0, c = 0;
  // "1,234" takes columns 10 to 14 of the form, so the cursor belongs in column 15: the separator
  // counts as a column.
  ScreenPosition(1, 10 + 5, r, c);
  EXPECT_EQ(s.cursor.row, r);
  EXPECT_EQ(s.cursor.col, c);
  EXPECT_TRUE(s.cursor.visible);
  EXPECT_EQ(s.Class(r, c - 1), '2');
  EXPECT_EQ(Value(), 1234);
}

TEST_F(NumberField, RightJustifiedEditingKeepsTheCursorInsideTheField) {
  struct Case {
    int32_t initial;
    Key start;
    const char* shown;
    int cursor;  // column in the value area
  };
  // The text 42 stands in columns 2 and 3 of the value area, so the place after it is 4, on the
  // trailing blank. 12345 fills all five columns; the place after it would be 5, outside the
  // field, so the cursor stays on 4.
  const Case cases[] = {
      {42, L(LK_EDIT_END), "  42 ", 4},   // after the last digit
      {42, L(LK_ENTER), "  42 ", 2},      // on the first digit
      {12345, L(LK_EDIT_END), "12345", 4},  // on the last digit: no column after it
      {0, L(LK_EDIT_END), "   0 ", 4},    // zero shows as 0, edited as nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    MakeField(forms::FIELD_INT, c.initial, 5, UNSIGNED, 1);
    Open();
    session.Then([](ScriptedKeys& k) { k.Logical(LK_ENTER); });
    Edit(c.start, {});
    // Snapshots pile up over the cases of this loop, so the newest one belongs to this round.
    const harness::Snapshot& s = session.Last();
    EXPECT_EQ(Shown(s, 1, 10, 5), c.shown) << s.Dump();
    int r = 0, col = 0;
    ScreenPosition(1, 10 + c.cursor, r, col);
    EXPECT_EQ(s.cursor.col, col);
    EXPECT_EQ(Value(), c.initial);
  }
}

TEST_F(NumberField, DecimalPointWithCountrySeparator) {
  dos::SetCountryInfo(POINT_COUNTRY);
  MakeField(forms::FIELD_LONG, 0, 8, UNSIGNED, 0, nullptr, 2);
  Open();
  // '.' is not this country's decimal separator: it is ignored.
  EXPECT_EQ(Edit(C('1'), Typed("2,3.4")), forms::EDIT_ACCEPTED);
  // The keys 1, 2, the comma, 3 and 4 make 12,34. The value is stored without its separator as
  // 1234; had the point been accepted, the digits after it would have been placed differently.
  EXPECT_EQ(Value(), 1234);
}

TEST_F(NumberField, HelpKeyCallbackMayReplaceTheText) {
  std::string seen;
  int seen_size = 0;
  forms::UserCallback help;
  // The callback gets the text being edited and may rewrite it; returning true tells the editor to
  // take the new text.
  help.help_key = [&](std::string& text, int size) {
    seen = text;
    seen_size = size;
    text = "77";
    return true;
  };
  forms::SetUserCallbackTable({help});
  FieldRecord& f = MakeField(forms::FIELD_INT, 5, 5);
  // The number is an index into the callback table set above, which has one entry. MakeField()
  // defines fields with -1, for no callback.
  f.Data<NumberData>()->help_key = 0;
  Open();
  EXPECT_EQ(Edit(L(LK_EDIT_END), {L(LK_FIELD_HELP), C('1'), L(LK_ENTER)}), forms::EDIT_ACCEPTED);
  EXPECT_EQ(seen, "5");
  EXPECT_EQ(seen_size, 5);
  // The edit starts behind the 5, the callback turns the text into 77, and the 1 typed next lands
  // behind it.
  EXPECT_EQ(Value(), 771);  // the cursor went to the new end
}

TEST_F(NumberField, ValidateCallbackDecidesAndMayChangeTheValue) {
  std::vector<int> results;
  forms::UserCallback doubler;
  doubler.validate = [&](FieldRecord&, forms::FieldValue& v, int result) {
    results.push_back(result);
    // An int field hands over an int16_t; with a long field this std::get would throw.
    int16_t& n = std::get<int16_t>(v);
    if (n == 13) return forms::EDIT_AGAIN;  // refused: edit again
    n = static_cast<int16_t>(n * 2);
    return result;
  };
  forms::SetUserCallbackTable({doubler});
  FieldRecord& f = MakeField(forms::FIELD_INT, 0, 5);
  // Index 0 selects the doubler, the one entry of the table.
  f.validate_callback = 0;
  Open();
  EXPECT_EQ(Edit(C('1'), Typed("3", {L(LK_ENTER), L(LK_BACKSPACE), C('4'), L(LK_ENTER)})), forms::EDIT_ACCEPTED);
  // The callback ran twice, and each time it was offered the result EDIT_ACCEPTED. The first Enter
  // offers 13, which is refused, and the text stays. Backspace and 4 turn it into 14, which the
  // callback doubles to the stored 28.
  EXPECT_EQ(results, (std::vector<int>{1, 1}));
  EXPECT_EQ(Value(), 28);
}

// --- Range error box --------------------------------------------------------------------------

TEST_F(NumberField, RangeErrorTextListsTheItems) {
  // The sentence and the words between the numbers come from the message file, so it has to be
  // open before the text is built.
  OpenLibrary();
  struct Case {
    const char* value;
    const char* range;
    uint16_t options;
    uint8_t decimals;
    const char* shown_value;
    const char* listing;  // %T: the word between bounds, %O: the word before the last item
  };
  // Two items are joined by the %O word alone; from three on, a separator follows each item but
  // the last. With THOUSANDS that separator is ';', because a comma already stands inside numbers
  // such as 1,000. Value and bounds are formatted like the field: with two decimals the range
  // 100..200 reads 1.00 to 2.00, and the value 5 reads 0.05.
  const Case cases[] = {
      {"30", "1..5/7/10..20", UNSIGNED, 0, "30", "1 %T 5, 7, %O 10 %T 20."},
      {"6", "5", UNSIGNED, 0, "6", "5."},
      {"6", "1..5/7", UNSIGNED, 0, "6", "1 %T 5 %O 7."},
      {"9", "3/8...12", 0, 0, "9", "3 %O 8 %T 12."},
      {"70000", "0..65534", THOUSANDS, 0, "70,000", "0 %T 65,534."},
      {"0", "1..5/7/1000..2000", THOUSANDS, 0, "0", "1 %T 5; 7; %O 1,000 %T 2,000."},
      {"40000", INT_LIMITS, UNSIGNED, 0, "40000", "-32768 %T 32767."},
      {"-5", "1..5", PARENS, 0, "(5)", "1 %T 5."},
      {"5", "100..200", 0, 2, "0.05", "1.00 %T 2.00."},
  };
  for (const Case& c : cases) {
    // The two words are put in from the library, so the expected text follows the message file and
    // not a fixed wording.
    std::string listing =
        Replace(Replace(c.listing, "%T", LibraryText(platform::LIB_TO)), "%O", LibraryText(platform::LIB_OR));
    EXPECT_EQ(forms::RangeErrorText(c.value, c.range, c.options, c.decimals),
              FormatText(LibraryText(platform::LIB_NOT_ALLOWED), {c.shown_value}) + listing)
        << c.range;
  }
}

TEST_F(NumberField, RangeErrorTextNeverPassesItsBuffer) {
  OpenLibrary();
  std::string range = "1";
  // Three hundred single values make a listing far longer than the 255 characters that a text may
  // have.
  for (int i = 2; i <= 300; ++i) range += "/" + std::to_string(i);
  std::string text = forms::RangeErrorText("999", range, UNSIGNED, 0);
  EXPECT_EQ(text.size(), 255u);
  // A search from the end limited to position 0 asks whether the text begins with the sentence:
  // the cut has to fall in the listing behind it.
  EXPECT_EQ(text.rfind(FormatText(LibraryText(platform::LIB_NOT_ALLOWED), {"999"}), 0), 0u);
  // Here the value itself is longer than the limit, so the sentence has to be bounded as well as
  // the listing.
  EXPECT_LE(forms::RangeErrorText(std::string(400, '9'), "1..2", UNSIGNED, 255).size(), 255u);

  // The box shows such a text too.
  MakeField(forms::FIELD_INT, 1, 5, UNSIGNED);
  Open();
  AnswerEsc();
  // Esc in the box counts as the choice to edit again.
  EXPECT_EQ(forms::ReportRangeError(Field(), "999", range, UNSIGNED, 0, 2), forms::EDIT_AGAIN);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0].Contains(LibraryText(platform::LIB_EDIT_AGAIN))) << shown[0].Dump();
}

struct BoxCase {
  const char* name;
  std::vector<Key> choice;  // in the choice box
  // Empty when the choice in the box ends the edit, so that the editor does not ask for input
  // again.
  std::vector<Key> after;   // keys for the editor when it comes back
  int result;
  int32_t stored;
  // Compared as a whole, so a flag too many fails the case just as one that was not set does.
  uint16_t state;  // the field's state after the edit
};

TEST_F(NumberField, TypeLimitsBoxOffersEditAgainRestoreAndBlank) {
  OpenLibrary();
  const uint16_t OWNS = forms::FIELD_STATE_OWNS_VALUE;
  // One step down from Edit again is Restore, two steps are Blank. Both leave 1234 stored; Blank
  // only sets its flag. After Edit again or Esc the text 40000 is still there, and Backspace makes
  // it 4000, which fits.
  const BoxCase cases[] = {
      {"restore keeps the former value", {L(LK_DOWN), L(LK_ENTER)}, {}, forms::EDIT_RESTORE, 1234, OWNS},
      {"blank marks the field blank", {L(LK_DOWN), L(LK_DOWN), L(LK_ENTER)}, {}, forms::EDIT_BLANK, 1234,
       OWNS | forms::FIELD_STATE_BLANK},
      {"edit again keeps the text", {L(LK_ENTER)}, {L(LK_BACKSPACE), L(LK_ENTER)}, forms::EDIT_ACCEPTED, 4000,
       OWNS | forms::FIELD_STATE_CHANGED | forms::EDIT_ACCEPTED},
      {"esc edits again", {L(LK_ESC)}, {L(LK_BACKSPACE), L(LK_ENTER)}, forms::EDIT_ACCEPTED, 4000,
       OWNS | forms::FIELD_STATE_CHANGED | forms::EDIT_ACCEPTED},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeField(forms::FIELD_INT, 1234, 6, UNSIGNED);
    Open();
    // Snapshots pile up over the cases. This count is the index of the box in this round, and the
    // one after it is the editor coming back.
    const size_t first = session.Snapshots().size();
    // Capturing the case by reference is fine because the step runs inside the Edit() call of the
    // same round.
    session.Then([&](ScriptedKeys& k) {
      for (const Key& key : c.choice) k.Add(key);
    });
    // A step that is not needed must not be queued: it would stay behind and feed its keys to the
    // next case.
    if (!c.after.empty()) {
      session.Then([&](ScriptedKeys& k) {
        for (const Key& key : c.after) k.Add(key);
      });
    }
    // The keys make 40000, which is above 32767. The field has no range text, so it is the limit
    // of the type that brings up the box.
    EXPECT_EQ(Edit(C('4'), Typed("0000")), c.result);
    EXPECT_EQ(Value(), c.stored);
    EXPECT_EQ(Field().state, c.state);
    ASSERT_GT(session.Snapshots().size(), first);
    const harness::Snapshot& box = session.Snapshots()[first];
    // Only the beginning of the sentence is compared, as a longer piece could run over a line
    // break in the box.
    EXPECT_TRUE(box.Contains(FormatText(LibraryText(platform::LIB_NOT_ALLOWED), {"40000"}).substr(0, 20)))
        << box.Dump();
    EXPECT_TRUE(box.Contains("-32768")) << box.Dump();
    EXPECT_TRUE(box.Contains("32767."));
    EXPECT_TRUE(box.Contains(LibraryText(platform::LIB_EDIT_AGAIN)));
    EXPECT_TRUE(box.Contains(LibraryText(platform::LIB_RESTORE)));
    EXPECT_TRUE(box.Contains(LibraryText(platform::LIB_BLANK)));
    // Keep cannot be offered here, because an int16_t has no room for 40000.
    EXPECT_FALSE(box.Contains(LibraryText(platform::LIB_KEEP)));
    EXPECT_GE(box.beeps, 1);
    if (!c.after.empty()) {
      // Back in the editor with the rejected text and no box.
      const harness::Snapshot& again = session.Snapshots()[first + 1];
      EXPECT_EQ(Shown(again, 1, 10, 6), "40000 ") << again.Dump();
      EXPECT_FALSE(again.Contains(LibraryText(platform::LIB_EDIT_AGAIN)));
    }
    EXPECT_FALSE(session.Now().Contains(LibraryText(platform::LIB_EDIT_AGAIN)));
  }
  // A blank field then shows nothing and reads 0.
  MakeField(forms::FIELD_INT, 1234, 6, UNSIGNED);
  Open();
  session.Then([](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_ENTER); });
  EXPECT_EQ(Edit(C('4'), Typed("0000")), forms::EDIT_BLANK);
  // The former number is still stored after the edit; the display step clears it, so it has to
  // come before the check for 0.
  ShowField();
  EXPECT_EQ(Shown(1, 10, 6), "      ");
  EXPECT_EQ(Value(), 0);
}

TEST_F(NumberField, RangeTextBoxOffersKeepOnlyWhenTheFormAllowsIt) {
  OpenLibrary();
  struct Case {
    uint16_t run_flags;
    const char* typed;
    bool keep_offered;
  };
  // 500 is outside 1..100 but fits an int, so the form's flag decides whether it may be kept.
  // 70000 does not fit an int, and the flag makes no difference.
  const Case cases[] = {
      {forms::RUN_ACCEPT_BLANK, "500", true},
      {0x00, "500", false},
      {forms::RUN_ACCEPT_BLANK, "70000", false},  // outside the type's limits: never kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MakeField(forms::FIELD_INT, 50, 6, UNSIGNED, 0, "1..100");
    Open();
    forms::form_run_flags = c.run_flags;
    // Restore stands at the same place with and without Keep in the list, so the same keys serve
    // all cases.
    session.Then([](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); });
    const size_t first = session.Snapshots().size();
    // The first character starts the edit and the rest is typed: "500" becomes '5', then "00" and
    // Enter.
    EXPECT_EQ(Edit(C(c.typed[0]), Typed(c.typed + 1)), forms::EDIT_RESTORE);
    // at() throws when no box came up, where an index past the end would be undefined behaviour.
    const harness::Snapshot& box = session.Snapshots().at(first);
    EXPECT_EQ(box.Contains(LibraryText(platform::LIB_KEEP)), c.keep_offered) << box.Dump();
    EXPECT_TRUE(box.Contains(LibraryText(platform::LIB_BLANK)));
    EXPECT_EQ(Value(), 50);
    forms::form_run_flags = 0;
  }

  // Keeping stores the value outside the range text and says so in the state.
  MakeField(forms::FIELD_INT, 50, 6, UNSIGNED, 0, "1..100");
  Open();
  forms::form_run_flags = forms::RUN_ACCEPT_BLANK;
  // Keep is the fourth choice, behind Edit again, Restore and Blank, hence three steps down.
  session.Then([](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_ENTER); });
  EXPECT_EQ(Edit(C('5'), Typed("00")), forms::EDIT_KEPT_OUTSIDE);
  EXPECT_EQ(Value(), 500);
  // The state carries its own result code for a kept value, so a later reader can tell it from one
  // inside the range.
  EXPECT_EQ(Field().state & forms::FIELD_STATE_RESULT, forms::EDIT_KEPT_OUTSIDE);
  EXPECT_TRUE(Field().state & forms::FIELD_STATE_CHANGED);
}

TEST_F(NumberField, ApplicationCodeBoxListsItsRangeWithSeparators) {
  OpenLibrary();
  MakeField(forms::FIELD_LONG, 0, 6, THOUSANDS, 0, "0..65534");
  Open();
  session.Then([](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); });
  // 70000 fits a long, so the range text alone rejects it. With its separator it takes exactly the
  // six columns of the field, so all its digits can be typed.
  EXPECT_EQ(Edit(C('7'), Typed("0000")), forms::EDIT_RESTORE);
  const harness::Snapshot& box = session.Snapshots().at(0);
  EXPECT_TRUE(box.Contains("70,000")) << box.Dump();
  EXPECT_TRUE(box.Contains("65,534.")) << box.Dump();
  EXPECT_EQ(Value(), 0);
}

TEST_F(NumberField, PromptOnlyFormsWaitForEscAndEditAgain) {
  OpenLibrary();
  MakeField(forms::FIELD_INT, 1, 6, UNSIGNED);
  Open();
  // With this flag the box offers no choice: Esc is the one way on, and it leads back to the
  // editor with the rejected text.
  forms::form_run_flags = forms::RUN_PROMPT_ONLY;
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ENTER).Logical(LK_ESC); });  // Enter does nothing here
  // The second step belongs to the editor after the box has gone: Backspace turns 40000 into 4000.
  session.Then([](ScriptedKeys& k) { k.Logical(LK_BACKSPACE).Logical(LK_ENTER); });
  EXPECT_EQ(Edit(C('4'), Typed("0000")), forms::EDIT_ACCEPTED);
  const harness::Snapshot& box = session.Snapshots().at(0);
  EXPECT_TRUE(box.Contains(LibraryText(platform::LIB_CONTINUE))) << box.Dump();
  EXPECT_FALSE(box.Contains(LibraryText(platform::LIB_EDIT_AGAIN)));
  EXPECT_EQ(Value(), 4000);
}

TEST_F(NumberField, OutOfMemoryInTheRangeErrorGivesNoBox) {
  OpenLibrary();
  MakeField(forms::FIELD_INT, 1234, 6, UNSIGNED);
  Open();
  ShowField();
  UpdateWindow(form->window);
  for (int after = 0; after < 4; ++after) {  // the two words, the work and the message buffers
    SCOPED_TRACE(after);
    // Taken anew in each round, so that text and beeps are compared with the moment just before
    // the failing call.
    const harness::Snapshot before = session.Now();
    FailAllocationAfter(after);
    // The result 0 is none of the user's choices; it says that the box could not be shown.
    EXPECT_EQ(forms::ReportRangeError(Field(), "40000", INT_LIMITS, UNSIGNED, 0, 2), 0);
    ClearAllocationFailure();
    const harness::Snapshot now = session.Now();
    EXPECT_EQ(now.text, before.text);
    EXPECT_EQ(now.beeps, before.beeps);
    EXPECT_EQ(Field().state, forms::FIELD_STATE_OWNS_VALUE);
    // The form's window must still be the current one, or later output would go to the wrong
    // place.
    EXPECT_EQ(CurrentWindow(), form->window);
  }
  // In an edit the value then stays as it was.
  FailAllocationAfter(0);
  EXPECT_EQ(Edit(C('4'), Typed("0000")), 0);
  // Cleared before the checks, so that nothing after the edit runs into the failure.
  ClearAllocationFailure();
  EXPECT_EQ(Value(), 1234);
  EXPECT_EQ(Field().state, forms::FIELD_STATE_OWNS_VALUE);
}

}  // namespace

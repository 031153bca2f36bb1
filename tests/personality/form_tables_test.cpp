// Every field of every personality form against tables written out here,
// apart from the builders' own: the codec, the rules and the signalling
// plans rely on the order, types and positions of these fields.
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "form_builders.h"
#include "personality_fixture.h"

namespace testpers {
namespace {

using forms::FieldRecord;
using forms::FormRecord;

// Short names keep the tables narrow. The values are taken from the forms constants, so a table
// entry can be compared with a record's type number directly.
enum Type : uint8_t {
  TOGGLE = forms::FIELD_TOGGLE,
  CHAR = forms::FIELD_CHAR,
  MASKED = forms::FIELD_MASKED,
  INT = forms::FIELD_INT,
  LIST = forms::FIELD_LIST,
  LONG = forms::FIELD_LONG,
  TEXT = forms::FIELD_TEXT,
};

// Zero-based cell within the form's content area, not on the screen.
struct Pos {
  int row, col;
};

// One expected field: the value column holds the type data and the initial
// value as describe_value() writes them.
struct F {
  // The tables fill this struct by position, so a member added or moved here silently changes the
  // meaning of the rows or stops them compiling.
  Type type;
  std::string label;  // "" for none
  Pos label_at;       // only looked at when there is a label
  // Where the value starts. It is checked for headings too, although what they show is their
  // label.
  Pos at;
  // Cells the value takes on screen. For a list the pick window must have the same width, which
  // describe_value() checks by naming any difference.
  int width;
  // Option word at the default feature level. For a heading the test adds the skip bit itself, so
  // the word here may leave it out.
  uint16_t options;
  // Help number of the field; -1 stands with the headings and the channel numbers. Fields may
  // share one, as the four key lists do.
  int help;
  // Compared as one string. For example "text 9 upper=''" is a text of size 9, forced to upper
  // case, without a help key and empty at the start.
  std::string value;
};

// Periods below 100 carry a leading blank so that all items are six characters long. The blank is
// part of the compared text.
const std::vector<std::string> TONE_PERIODS = {" 20 ms", " 33 ms", " 40 ms", " 60 ms", " 70 ms", " 80 ms", "100 ms",
                                               "120 ms", "140 ms", "150 ms", "200 ms", "210 ms", "250 ms", "255 ms"};
// The order matters, because a list's initial item is given as an index into it. The longest
// names, such as "ST500 CML ZVEI3", have 15 characters and just fill the 15-column fields that use
// this list.
const std::vector<std::string> TONE_SETS = {
    "CML CCIR",      "ST500 CCIR",   "SIGTEC CCIR",   "SIGTEC CCIRH", "SEPAC CCIR",      "CML EEA",
    "ST500 EEA",     "SIGTEC EEA",   "SEPAC EEA",     "CML ZVEI",     "ST500 ZVEI",      "SIGTEC ZVEI 1",
    "SEPAC ZVEI 1",  "SIGTEC ZVEI 2", "SEPAC ZVEI 2", "SIGTEC ZVEI 3", "SEPAC ZVEI 3",   "ST500 CML ZVEI3",
    "ST500 CML DZVEI", "ST500 DZVEI", "SIGTEC NATEL", "SIGTEC EIA",   "SEPAC EIA",       "ST500 EIA"};
// The microphone lists start at index 3, "Disabled", and not at the first item.
const std::vector<std::string> ANI_MODES = {"Everytime", "If Called", "Not Called", "Disabled"};
// "External Alert Enable" is the longest item with 21 characters, which is exactly the width of
// the key fields.
const std::vector<std::string> KEY_FUNCTIONS = {
    "Nothing", "Send-1",    "Monitor/Reset", "Squelch Defeat", "Reset",         "Scan",
    "Priority Channel", "Alarm", "Auxiliary", "Scan Add/Delete", "Send-2", "Individual Transpond",
    "CTCSS Disable", "External Alert Enable", "Repeater Select"};

// The bar goes in front of an item only once there is text before it, so {"9", "64"} becomes
// "9|64" with no bar at either end.
std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : "|") + s;
  return out;
}

// A list field: pick window row and height, the initial item, every item.
std::string list(const std::vector<std::string>& items, int initial, int pick_row, int pick_height) {
  // Must give the same wording as the list case of describe_value(), or every list field fails.
  // For example list({"9", "64"}, 0, 13, 5) gives "list pick 13/5 @0 9|64".
  return "list pick " + std::to_string(pick_row) + "/" + std::to_string(pick_height) + " @" +
         std::to_string(initial) + " " + join(items);
}

// No tabled value mentions a range, so a field that gained one would show up as extra words in the
// comparison.
std::string range_of(bool has_range, const std::string& range) { return has_range ? " range " + range : ""; }

std::string hex(unsigned v) {
  // Room for "0x", five digits and the closing zero, enough for a 16-bit word such as 0xffff.
  // snprintf cuts anything longer instead of writing past the end.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%#x", v);
  return buf;
}

// The type data and value of a field in the form of the tables' value column.
std::string describe_value(FieldRecord& field) {
  // Each case writes the usual settings briefly or not at all and spells out only what departs
  // from them. That keeps the tables short, yet a changed setting still breaks the match. Missing
  // data comes back as a phrase that no table holds, so it is reported as a mismatch and not
  // dereferenced.
  switch (field.type) {
    case forms::FIELD_TOGGLE: {
      const auto* d = field.Data<forms::ToggleData>();
      const uint8_t* v = field.ByteValue();
      if (!d || !v) return "toggle without data";
      // The off text comes first, then the on text, then the stored byte. The alarm form's
      // "30/15=0" therefore starts out showing 30.
      return d->off + "/" + d->on + "=" + std::to_string(*v);
    }
    case forms::FIELD_CHAR: {
      const auto* d = field.Data<forms::CharData>();
      const uint8_t* v = field.ByteValue();
      if (!d || !v) return "char without data";
      // Only letter case 1 has a word of its own; any other number is written out, as in " case
      // 0". The stored byte is cast to char so that it appears as the character itself, giving for
      // example "char upper='F'".
      return std::string("char") + (d->letter_case == 1 ? " upper" : " case " + std::to_string(d->letter_case)) +
             range_of(d->has_range, d->range) + (d->help_key != -1 ? " help key" : "") + "='" +
             static_cast<char>(*v) + "'";
    }
    case forms::FIELD_MASKED: {
      const auto* d = field.Data<forms::MaskedData>();
      const std::string* v = field.TextValue();
      if (!d || !v) return "masked without data";
      // The value is stored without the point of the display template: a frequency has the
      // template 000.00000 but the value 00000000, eight digits against nine characters.
      return "masked " + d->mask + " " + d->display_template + (d->help_key != -1 ? " help key" : "") + "='" + *v +
             "'";
    }
    case forms::FIELD_TEXT: {
      const auto* d = field.Data<forms::TextData>();
      const std::string* v = field.TextValue();
      if (!d || !v) return "text without data";
      // Tests for equality and not for the bit, so upper case combined with another option is
      // printed in hex and cannot pass as plain " upper".
      std::string options = d->options == forms::TEXT_OPT_UPPER ? " upper" : d->options ? " " + hex(d->options) : "";
      // The size is that of the text data, not the width on screen: the alarm channel number holds
      // 3 characters in a field 4 wide, and headings hold 2 or 3 in a width of 1.
      return "text " + std::to_string(d->size) + options + (d->help_key != -1 ? " help key" : "") + "='" + *v + "'";
    }
    case forms::FIELD_INT:
    case forms::FIELD_LONG: {
      // Both number types carry the same kind of data and differ only in their value, which is why
      // the check for a missing value waits until the end of the case.
      const auto* d = field.Data<forms::NumberData>();
      if (!d) return "number without data";
      std::string text = field.type == forms::FIELD_INT ? "int" : "long";
      // Every number field of the personality: no range, whole, unsigned.
      if (d->decimals != 0) text += " decimals " + std::to_string(d->decimals);
      if (d->options != forms::NUMBER_OPT_UNSIGNED) text += " options " + hex(d->options);
      if (d->help_key != -1) text += " help key";
      text += range_of(d->has_range, d->range);
      // The accessors are tried in turn and the first that yields a value supplies the number. The
      // word "int" or "long" comes from the field type, and with neither value the text says so.
      if (const int16_t* v = field.IntValue()) return text + "=" + std::to_string(*v);
      if (const int32_t* v = field.LongValue()) return text + "=" + std::to_string(*v);
      return text + " without value";
    }
    case forms::FIELD_LIST: {
      const auto* d = field.Data<forms::ListData>();
      forms::ListValue* v = field.ListVal();
      if (!d || !v) return "list without data";
      std::string text = "list";
      // The pick window: no title, centred across, as wide as the field,
      // list byte 2, Esc and select end it, no callbacks or fixed texts.
      if (!d->title.empty()) text += " title " + d->title;
      // Either difference prints both numbers, so the message shows the whole placement even when
      // only the width is off.
      if (d->col != 0 || d->width != field.width) text += " pick at col " + std::to_string(d->col) + " width " +
                                                          std::to_string(d->width);
      if (d->style != 2) text += " style " + std::to_string(d->style);
      // Printed in hex because it is a set of bits; the expected 0x11 stays silent like the other
      // usual settings.
      if (d->pick_flags != 0x11) text += " flags " + hex(d->pick_flags);
      if (d->mark_column != 0) text += " marks";
      if (d->has_blank_text || d->has_fixed_text) text += " texts";
      if (d->formatter != -1 || d->after_pick != -1) text += " callbacks";
      std::vector<std::string> items;
      // Stays -1 when the chosen pointer is null or belongs to no item of this list. The text then
      // reads "@-1", which no table expects.
      int initial = -1;
      for (platform::ListItem* item = v->list.head; item; item = item->next) {
        // The size before the push is the index of this item. Comparing pointers and not texts
        // keeps the index right even if two items read the same.
        if (item == v->chosen) initial = static_cast<int>(items.size());
        items.push_back(item->text);
      }
      // Same order of parts as in list(): pick row, pick height, initial index, items.
      return text + " pick " + std::to_string(d->row) + "/" + std::to_string(d->height) + " @" +
             std::to_string(initial) + " " + join(items);
    }
    default:
      // Reached for a type the tables do not use. The number in the text tells which one turned
      // up.
      return "type " + std::to_string(field.type);
  }
}

// --- The CHANNEL TABLE form: a heading, then six visible rows of two lines --

struct RowField {
  // One of the thirteen fields that repeat for each visible channel. Rows are not given as numbers
  // but chosen by the two flags, so that one description serves all six channels.
  Type type;
  std::string label;
  // True puts the label on the channel's second line, the Tx one. Label and value have separate
  // flags, though they agree in each entry below.
  bool line_b_label;
  // Without a label this column is copied along but not compared.
  int label_col;
  bool line_b;
  int col, width;
  uint16_t options;
  int help;
  // Left empty for the channel number, whose value depends on the row.
  std::string value;
};

const std::vector<F>& expected_channel_table_form() {
  // The lambda runs once, on the first call, and yields 79 entries: the heading and six times
  // thirteen fields. Channel r, counted from 0, starts at field 1 + 13 * r, so the Rx toggle of
  // the third channel is field 28.
  static const std::vector<F> fields = [] {
    const std::string frequency = "masked NNNLNNNNN 000.00000='00000000'";
    const std::vector<RowField> row = {
        {INT, "", false, 0, false, 1, 3, 0x09, -1, ""},  // channel number, set per row
        {TOGGLE, "Rx", false, 5, false, 10, 3, 0x00, 22, "No/Yes=0"},
        {MASKED, "", false, 16, false, 16, 10, 0x18, 23, frequency},
        {TOGGLE, "", false, 26, false, 29, 3, 0x18, 24, "No/Yes=0"},
        {CHAR, "", false, 34, false, 36, 1, 0x18, 25, "char upper=' '"},
        {TOGGLE, "Tx", true, 5, true, 10, 3, 0x18, 26, "No/Yes=0"},
        {MASKED, "", true, 0, true, 16, 10, 0x18, 27, frequency},
        {TOGGLE, "", true, 0, true, 29, 3, 0x18, 28, "No/Yes=0"},
        {CHAR, "", true, 0, true, 36, 1, 0x18, 29, "char upper=' '"},
        {TOGGLE, "Selcall:", false, 43, false, 52, 3, 0x18, 30, "No/Yes=0"},
        {TOGGLE, "Comm. Repeater:", false, 58, false, 74, 3, 0x18, 31, "No/Yes=0"},
        {TOGGLE, "Power  :", true, 43, true, 52, 4, 0x18, 32, "Low/High=0"},
        {TOGGLE, "Valid Scan Ch :", true, 58, true, 74, 3, 0x18, 33, "No/Yes=0"},
    };
    std::vector<F> all = {
        {TEXT, "Ch     Valid  Frequency  Lockout CTCSS    Per Channel Options", {0, 1}, {0, 0}, 1, 0x08, -1,
         "text 3=''"},
    };
    for (int r = 0; r < 6; ++r) {
      const int line_a = 2 + 3 * r, line_b = 3 + 3 * r;
      for (const RowField& m : row) {
        // Filled by position, so the order here has to follow the members of F: type, label, label
        // position, value position, width, options, help, value.
        F f{m.type,
            m.label,
            {m.line_b_label ? line_b : line_a, m.label_col},
            {m.line_b ? line_b : line_a, m.col},
            m.width,
            m.options,
            m.help,
            m.value};
        // The channel number is the only INT in the row, so the type alone identifies it. The six
        // fields read "int=1" to "int=6".
        if (m.type == INT) f.value = "int=" + std::to_string(r + 1);
        all.push_back(f);
      }
    }
    return all;
  }();
  return fields;
}

// Decode Signalling Options
const std::vector<F>& expected_decode_form() {
  // The number after each entry is its index, which the heading sets and the level cases use. All
  // fields start as 0x18 here. The heading at 5 spans three columns of toggles, 6 to 14, 15 to 21
  // and 22 to 28, with labels at columns 3, 29 and 54, each two to the right of its title.
  static const std::vector<F> fields = {
      {TEXT, "Indiv Decode Identity", {0, 20}, {0, 43}, 9, 0x18, 49, "text 9 upper=''"},  // 0
      {TEXT, "Group Decode Identity", {1, 20}, {1, 43}, 9, 0x18, 79, "text 9 upper=''"},  // 1
      {TEXT, "Reset Decode Identity", {2, 20}, {2, 43}, 9, 0x18, 80, "text 9 upper=''"},  // 2
      {LIST, "Decode Tone Period", {4, 20}, {4, 43}, 15, 0x18, 50, list(TONE_PERIODS, 0, 13, 5)},  // 3
      {LIST, "Decode Tone Set", {5, 20}, {5, 43}, 15, 0x18, 51, list(TONE_SETS, 0, 0, 5)},  // 4
      {TEXT, "Indiv. Decode Responses   Group Decode Responses   Reset Decode Responses", {7, 1}, {7, 0}, 1, 0x18, -1, "text 3=''"},  // 5
      {TOGGLE, "Continuous Alert", {8, 3}, {8, 21}, 3, 0x18, 52, "No/Yes=0"},  // 6
      {TOGGLE, "Urgent Alert", {9, 3}, {9, 21}, 3, 0x18, 53, "No/Yes=0"},  // 7
      {TOGGLE, "Timed Reset", {10, 3}, {10, 21}, 3, 0x18, 54, "No/Yes=0"},  // 8
      {TOGGLE, "Acknowledge", {11, 3}, {11, 21}, 3, 0x18, 55, "No/Yes=0"},  // 9
      {TOGGLE, "Delayed Ack", {12, 3}, {12, 21}, 3, 0x18, 56, "No/Yes=0"},  // 10
      {TOGGLE, "Ext O/P On", {13, 3}, {13, 21}, 3, 0x18, 57, "No/Yes=0"},  // 11
      {TOGGLE, "Ext O/P Timed", {14, 3}, {14, 21}, 3, 0x18, 58, "No/Yes=0"},  // 12
      {TOGGLE, "Ext O/P Urgent", {15, 3}, {15, 21}, 3, 0x18, 155, "No/Yes=0"},  // 13
      {TOGGLE, "Called Indic On", {16, 3}, {16, 21}, 3, 0x18, 59, "No/Yes=0"},  // 14
      {TOGGLE, "Normal Alert", {8, 29}, {8, 46}, 3, 0x18, 61, "No/Yes=0"},  // 15
      {TOGGLE, "Group Alert", {9, 29}, {9, 46}, 3, 0x18, 62, "No/Yes=0"},  // 16
      {TOGGLE, "Unmute Selcall", {10, 29}, {10, 46}, 3, 0x18, 60, "No/Yes=0"},  // 17
      {TOGGLE, "Called Indic On", {11, 29}, {11, 46}, 3, 0x18, 63, "No/Yes=0"},  // 18
      {TOGGLE, "Timed Reset", {12, 29}, {12, 46}, 3, 0x18, 64, "No/Yes=0"},  // 19
      {TOGGLE, "Inhibit PTT", {13, 29}, {13, 46}, 3, 0x18, 65, "No/Yes=0"},  // 20
      {TOGGLE, "Acknowledge", {14, 29}, {14, 46}, 3, 0x18, 66, "No/Yes=0"},  // 21
      {TOGGLE, "Urgent decode 1", {8, 54}, {8, 71}, 3, 0x18, 67, "No/Yes=0"},  // 22
      {TOGGLE, "Mute Selcall", {9, 54}, {9, 71}, 3, 0x18, 68, "No/Yes=0"},  // 23
      {TOGGLE, "Stop alerts", {10, 54}, {10, 71}, 3, 0x18, 69, "No/Yes=0"},  // 24
      {TOGGLE, "Called Indic Off", {11, 54}, {11, 71}, 3, 0x18, 70, "No/Yes=0"},  // 25
      {TOGGLE, "Acknowledge", {12, 54}, {12, 71}, 3, 0x18, 71, "No/Yes=0"},  // 26
      {TOGGLE, "Normal Alert", {13, 54}, {13, 71}, 3, 0x18, 72, "No/Yes=0"},  // 27
      {TOGGLE, "Ext output off", {14, 54}, {14, 71}, 3, 0x18, 73, "No/Yes=0"},  // 28
      {TEXT, "Group Remote Reset Responses :", {16, 36}, {16, 35}, 1, 0x18, -1, "text 3=''"},  // 29
      {TOGGLE, "Mute Selcall", {17, 28}, {17, 46}, 3, 0x18, 74, "No/Yes=0"},  // 30
      {TOGGLE, "Called Indic Off", {18, 28}, {18, 46}, 3, 0x18, 75, "No/Yes=0"},  // 31
      {TOGGLE, "Cancel Alerts", {17, 54}, {17, 71}, 3, 0x18, 76, "No/Yes=0"},  // 32
      {TOGGLE, "Ext output off", {18, 54}, {18, 71}, 3, 0x18, 77, "No/Yes=0"},  // 33
  };
  return fields;
}

// Encode Signalling Options
const std::vector<F>& expected_encode_form() {
  // Fields 1 to 21 are seven groups of identity, tone period and queueing toggle. Group k, counted
  // from 0, starts at field 1 + 3 * k on row 3 + k: Emergency Identity (1) is k = 3, so fields 10
  // to 12 on row 6. The periods and toggles have no label, so their label positions are not
  // compared.
  static const std::vector<F> fields = {
      {TEXT, "Encode Type                           Identity      Tone Period   Queueing", {1, 2}, {1, 0}, 1, 0x08, -1, "text 3=''"},  // 0
      {TEXT, "Individual Identity (1)", {3, 2}, {3, 40}, 11, 0x18, 78, "text 11 upper=''"},  // 1
      {LIST, "", {3, 55}, {3, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 2
      {TOGGLE, "", {3, 70}, {3, 71}, 3, 0x18, 88, "No/Yes=0"},  // 3
      {TEXT, "Individual Identity (2)", {4, 2}, {4, 40}, 11, 0x18, 81, "text 11 upper=''"},  // 4
      {LIST, "", {4, 55}, {4, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 5
      {TOGGLE, "", {4, 70}, {4, 71}, 3, 0x18, 88, "No/Yes=0"},  // 6
      {TEXT, "Individual Identity (3)", {5, 2}, {5, 40}, 11, 0x18, 82, "text 11 upper=''"},  // 7
      {LIST, "", {5, 55}, {5, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 8
      {TOGGLE, "", {5, 70}, {5, 71}, 3, 0x18, 88, "No/Yes=0"},  // 9
      {TEXT, "Emergency Identity (1)", {6, 2}, {6, 40}, 11, 0x18, 83, "text 11 upper=''"},  // 10
      {LIST, "", {6, 55}, {6, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 11
      {TOGGLE, "", {6, 70}, {6, 71}, 3, 0x18, 88, "No/Yes=0"},  // 12
      {TEXT, "Emergency Identity (2)", {7, 2}, {7, 40}, 11, 0x18, 84, "text 11 upper=''"},  // 13
      {LIST, "", {7, 55}, {7, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 14
      {TOGGLE, "", {7, 70}, {7, 71}, 3, 0x18, 88, "No/Yes=0"},  // 15
      {TEXT, "Individual Call Acknowledge", {8, 2}, {8, 40}, 11, 0x18, 85, "text 11 upper=''"},  // 16
      {LIST, "", {8, 55}, {8, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 17
      {TOGGLE, "", {8, 70}, {8, 71}, 3, 0x18, 88, "No/Yes=0"},  // 18
      {TEXT, "Reset Call Acknowledge", {9, 2}, {9, 40}, 11, 0x18, 86, "text 11 upper=''"},  // 19
      {LIST, "", {9, 55}, {9, 57}, 8, 0x18, 87, list(TONE_PERIODS, 0, 13, 5)},  // 20
      {TOGGLE, "", {9, 70}, {9, 71}, 3, 0x18, 88, "No/Yes=0"},  // 21
      {TEXT, "Signalling Options", {11, 2}, {11, 0}, 1, 0x18, -1, "text 3=''"},  // 22
      {LIST, "Encode Tone Set", {13, 2}, {13, 24}, 15, 0x18, 89, list(TONE_SETS, 0, 0, 5)},  // 23
      {INT, "Lead in Delay              mSec", {15, 2}, {15, 24}, 5, 0x18, 90, "int=600"},  // 24
      {TOGGLE, "Lead in Tone Required", {16, 2}, {16, 24}, 3, 0x18, 91, "No/Yes=0"},  // 25
      {CHAR, "Lead in Tone", {17, 2}, {17, 24}, 2, 0x18, 92, "char upper='F'"},  // 26
      {INT, "Lead out Delay             mSec", {18, 2}, {18, 24}, 5, 0x18, 93, "int=100"},  // 27
      {TOGGLE, "Special No-Tone", {15, 41}, {15, 66}, 3, 0x18, 94, "No/Yes=0"},  // 28
      {CHAR, "Repeat Tone", {16, 41}, {16, 66}, 2, 0x18, 95, "char upper='E'"},  // 29
      {CHAR, "Group Tone", {17, 41}, {17, 66}, 2, 0x18, 96, "char upper='A'"},  // 30
      {CHAR, "Reset Tone", {18, 41}, {18, 66}, 2, 0x18, 97, "char upper='C'"},  // 31
  };
  return fields;
}

// Microphone Operations
const std::vector<F>& expected_microphone_form() {
  // Labels repeat in this form, "Send Cradle ANI" once as a list and once as a toggle, so a field
  // can be told only by its index. Units are part of the label: at field 1 "Secs" starts at column
  // 31, beyond the value's columns 26 to 29. Field 3 is the only one that starts as 0x18.
  static const std::vector<F> fields = {
      {TOGGLE, "Enable TX Inhibit", {1, 4}, {1, 26}, 3, 0x00, 145, "No/Yes=0"},  // 0
      {INT, "Tx Limit Timer               Secs", {3, 2}, {3, 26}, 4, 0x00, 113, "int=0"},  // 1
      {INT, "Re-PTT Limit Timer           Secs", {4, 2}, {4, 26}, 4, 0x00, 114, "int=0"},  // 2
      {INT, "Timed ANI Timer            Secs", {1, 45}, {1, 67}, 4, 0x18, 115, "int=0"},  // 3
      {INT, "Conversation Timer           Secs", {3, 43}, {3, 67}, 4, 0x00, 166, "int=0"},  // 4
      {INT, "Re-Conversation Timer        Secs", {4, 43}, {4, 67}, 4, 0x00, 167, "int=0"},  // 5
      {TEXT, "Remove Cradle Responses                  Replace Cradle Responses", {6, 2}, {6, 0}, 1, 0x00, -1, "text 3=''"},  // 6
      {LIST, "Send Cradle ANI", {8, 4}, {8, 26}, 11, 0x00, 122, list(ANI_MODES, 3, 13, 5)},  // 7
      {INT, "Individual Encode", {9, 4}, {9, 26}, 3, 0x00, 123, "int=1"},  // 8
      {TOGGLE, "Unmute CTCSS", {10, 4}, {10, 26}, 3, 0x00, 124, "No/Yes=0"},  // 9
      {TOGGLE, "Unmute Selcall", {11, 4}, {11, 26}, 3, 0x00, 125, "No/Yes=0"},  // 10
      {TOGGLE, "Disable Timed Reset", {12, 4}, {12, 26}, 3, 0x00, 126, "No/Yes=0"},  // 11
      {TOGGLE, "Set On-Call Indic", {13, 4}, {13, 26}, 3, 0x00, 127, "No/Yes=0"},  // 12
      {TOGGLE, "Send Cradle ANI", {8, 45}, {8, 67}, 3, 0x00, 116, "No/Yes=0"},  // 13
      {INT, "Individual Encode", {9, 45}, {9, 67}, 3, 0x00, 117, "int=1"},  // 14
      {TOGGLE, "Mute CTCSS", {10, 45}, {10, 67}, 3, 0x00, 118, "No/Yes=0"},  // 15
      {TOGGLE, "Mute Selcall", {11, 45}, {11, 67}, 3, 0x00, 119, "No/Yes=0"},  // 16
      {TOGGLE, "Enable Timed Reset", {12, 45}, {12, 67}, 3, 0x00, 120, "No/Yes=0"},  // 17
      {TOGGLE, "Clear On-Call Indic", {13, 45}, {13, 67}, 3, 0x00, 121, "No/Yes=0"},  // 18
      {TEXT, "PTT On Responses                         PTT Off Responses", {15, 2}, {15, 0}, 1, 0x00, -1, "text 3=''"},  // 19
      {TOGGLE, "Unmute Selcall", {17, 4}, {17, 26}, 3, 0x00, 130, "No/Yes=0"},  // 20
      {LIST, "Send ANI", {18, 4}, {18, 26}, 11, 0x00, 129, list(ANI_MODES, 3, 13, 5)},  // 21
      {LIST, "Send ANI", {18, 45}, {18, 67}, 11, 0x00, 128, list(ANI_MODES, 3, 13, 5)},  // 22
  };
  return fields;
}

// General Selcall Options
const std::vector<F>& expected_selcall_form() {
  // Fields 6 to 12 and 13 to 19 are the same seven actions for the two keys, on the same rows with
  // labels at columns 4 and 44. The Send-2 field is always the Send-1 index plus 7. Fields 3 to 5
  // start open while the others are 0x18.
  static const std::vector<F> fields = {
      {TOGGLE, "Is Third Tone Reset Required", {1, 19}, {1, 49}, 3, 0x18, 100, "No/Yes=0"},  // 0
      {TOGGLE, "Is Open Selcall Required", {3, 19}, {3, 49}, 3, 0x18, 101, "No/Yes=0"},  // 1
      {LIST, "Allowable Decode Group Type", {5, 19}, {5, 49}, 10, 0x18, 102, list({"None", "Normal", "Free Form", "SEPAC Ext"}, 0, 13, 5)},  // 2
      {TOGGLE, "5+1 Encoding (Austrailia Only)", {7, 19}, {7, 49}, 3, 0x00, 14, "No/Yes=0"},  // 3
      {TOGGLE, "Extended First Tone Decode", {9, 19}, {9, 49}, 3, 0x00, 150, "No/Yes=0"},  // 4
      {TEXT, "Send-1 Key Actions                       Send-2 Key Actions", {11, 2}, {11, 0}, 1, 0x00, -1, "text 3=''"},  // 5
      {TOGGLE, "Unmute Selcall", {12, 4}, {12, 28}, 3, 0x18, 103, "No/Yes=0"},  // 6
      {TOGGLE, "Inhibited on Carrier", {13, 4}, {13, 28}, 3, 0x18, 104, "No/Yes=0"},  // 7
      {TOGGLE, "Inhibited on PTT", {14, 4}, {14, 28}, 3, 0x18, 110, "No/Yes=0"},  // 8
      {TOGGLE, "De-queue on Re-press", {15, 4}, {15, 28}, 3, 0x18, 105, "No/Yes=0"},  // 9
      {INT, "Individual Identity", {16, 4}, {16, 28}, 3, 0x18, 106, "int=1"},  // 10
      {TOGGLE, "Use French Encoding", {17, 4}, {17, 28}, 3, 0x18, 151, "No/Yes=0"},  // 11
      {TOGGLE, "Start Timed Reset", {18, 4}, {18, 28}, 3, 0x18, 152, "No/Yes=0"},  // 12
      {TOGGLE, "Unmute Selcall", {12, 44}, {12, 68}, 3, 0x18, 107, "No/Yes=0"},  // 13
      {TOGGLE, "Inhibited on Carrier", {13, 44}, {13, 68}, 3, 0x18, 108, "No/Yes=0"},  // 14
      {TOGGLE, "Inhibited on PTT", {14, 44}, {14, 68}, 3, 0x18, 111, "No/Yes=0"},  // 15
      {TOGGLE, "De-queue on Re-press", {15, 44}, {15, 68}, 3, 0x18, 109, "No/Yes=0"},  // 16
      {INT, "Individual Identity", {16, 44}, {16, 68}, 3, 0x18, 112, "int=1"},  // 17
      {TOGGLE, "Use French Encoding", {17, 44}, {17, 68}, 3, 0x18, 153, "No/Yes=0"},  // 18
      {TOGGLE, "Start Timed Reset", {18, 44}, {18, 68}, 3, 0x18, 154, "No/Yes=0"},  // 19
  };
  return fields;
}

// French Signalling Options
const std::vector<F>& expected_french_form() {
  // The heading's text size is 2 here, where the other forms have 3. Each identity is followed by
  // its unlabelled tone period, fields 5 and 6, then 7 and 8. All of these fields lose their
  // labels below feature level 2.
  static const std::vector<F> fields = {
      {TOGGLE, "Enable French Decoding", {1, 17}, {1, 53}, 3, 0x18, 156, "No/Yes=0"},  // 0
      {TOGGLE, "Caller Identity First", {3, 17}, {3, 53}, 3, 0x18, 157, "No/Yes=0"},  // 1
      {TOGGLE, "Encode Repeater Identity", {5, 17}, {5, 53}, 3, 0x18, 158, "No/Yes=0"},  // 2
      {INT, "Default Power-On Repeater", {7, 17}, {7, 53}, 3, 0x18, 159, "int=1"},  // 3
      {TEXT, "Encode Type                            Identity      Tone Period", {9, 7}, {9, 6}, 1, 0x18, -1, "text 2=''"},  // 4
      {TEXT, "Repeater Identity   (1)", {11, 7}, {11, 46}, 11, 0x18, 160, "text 11 upper=''"},  // 5
      {LIST, "", {11, 61}, {11, 63}, 8, 0x18, 162, list(TONE_PERIODS, 0, 13, 5)},  // 6
      {TEXT, "Repeater Identity   (2)", {12, 7}, {12, 46}, 11, 0x18, 161, "text 11 upper=''"},  // 7
      {LIST, "", {12, 61}, {12, 63}, 8, 0x18, 163, list(TONE_PERIODS, 0, 13, 5)},  // 8
      {TOGGLE, "Encode Called Party Identity Only", {14, 17}, {14, 53}, 3, 0x18, 164, "No/Yes=0"},  // 9
      {INT, "French Decode Ignore Timer                  Secs", {16, 17}, {16, 53}, 3, 0x18, 165, "int=0"},  // 10
  };
  return fields;
}

// Alarm Operation
const std::vector<F>& expected_alarm_form() {
  // The toggle at 6 shows its value inside its own label: "secs" starts at column 56, leaving 53
  // to 55 for the 30 or 15. Field 0 is the one field here that the feature level does not touch.
  static const std::vector<F> fields = {
      {TEXT, "What is the Alarm Channel Number", {1, 17}, {1, 53}, 4, 0x18, 43, "text 3=''"},  // 0
      {INT, "Emergency Identity Encode Count", {3, 17}, {3, 53}, 4, 0x18, 44, "int=0"},  // 1
      {TOGGLE, "Use French Encoding", {5, 17}, {5, 53}, 3, 0x18, 171, "No/Yes=0"},  // 2
      {LIST, "Alarm Display Mode", {7, 17}, {7, 53}, 7, 0x18, 45, list({"Normal", "Frozen", "On/Off", "Blank"}, 0, 13, 5)},  // 3
      {TOGGLE, "Open selcall on Alarm sequence", {9, 17}, {9, 53}, 3, 0x18, 46, "No/Yes=0"},  // 4
      {TOGGLE, "Is a covert microphone fitted", {11, 17}, {11, 53}, 3, 0x18, 47, "No/Yes=0"},  // 5
      {TOGGLE, "Send an Emergency Identity Every       secs", {13, 17}, {13, 53}, 3, 0x18, 146, "30/15=0"},  // 6
      {TOGGLE, "Is Alarm Mode Initiated Externally", {15, 17}, {15, 53}, 3, 0x18, 48, "No/Yes=0"},  // 7
      {TOGGLE, "Exit Alarm Mode on Power Off/On", {17, 17}, {17, 53}, 3, 0x18, 149, "No/Yes=0"},  // 8
  };
  return fields;
}

// Radio Hardware Options
const std::vector<F>& expected_hardware_form() {
  // The crystal list starts at index 5, "10.0", and not at its first item. Its 5 columns are just
  // enough for "11.25", and "MHz" follows directly at column 56.
  static const std::vector<F> fields = {
      {LIST, "Reference Crystal Value          MHz", {2, 23}, {2, 51}, 5, 0x40, 6, list({"8.4", "7.2", "7.8", "9.0", "9.5", "10.0", "11.25", "8.64"}, 5, 13, 5)},  // 0
      {TOGGLE, "Is Selcall Hardware Fitted", {5, 23}, {5, 51}, 3, 0x00, 1, "No/Yes=0"},  // 1
      {TOGGLE, "Is CTCSS Hardware Fitted", {7, 23}, {7, 51}, 3, 0x00, 2, "No/Yes=0"},  // 2
      {TOGGLE, "Is the radio to have RTB", {9, 23}, {9, 51}, 3, 0x00, 3, "No/Yes=0"},  // 3
      {TOGGLE, "Is RTB hardware Fitted", {11, 23}, {11, 51}, 3, 0x00, 4, "No/Yes=0"},  // 4
      {TOGGLE, "Is a Correlator Fitted", {13, 23}, {13, 51}, 3, 0x00, 5, "No/Yes=0"},  // 5
  };
  return fields;
}

// Scan Group Selection
const std::vector<F>& expected_scan_group_form() {
  // The ten scan channels are fields 2 to 11, each on the row given by its index plus 3, and share
  // one help number. The leading blank in " 1st" to " 9th" lines them up with "10th".
  static const std::vector<F> fields = {
      {TOGGLE, "Does SCAN Key change the Priority Channel", {2, 10}, {2, 53}, 3, 0x18, 131, "No/Yes=0"},  // 0
      {TEXT, "Initial Priority Channel", {3, 20}, {3, 53}, 3, 0x18, 132, "text 3=''"},  // 1
      {TEXT, " 1st Channel in Scan Group", {5, 20}, {5, 53}, 3, 0x18, 133, "text 3=''"},  // 2
      {TEXT, " 2nd Channel in Scan Group", {6, 20}, {6, 53}, 3, 0x18, 133, "text 3=''"},  // 3
      {TEXT, " 3rd Channel in Scan Group", {7, 20}, {7, 53}, 3, 0x18, 133, "text 3=''"},  // 4
      {TEXT, " 4th Channel in Scan Group", {8, 20}, {8, 53}, 3, 0x18, 133, "text 3=''"},  // 5
      {TEXT, " 5th Channel in Scan Group", {9, 20}, {9, 53}, 3, 0x18, 133, "text 3=''"},  // 6
      {TEXT, " 6th Channel in Scan Group", {10, 20}, {10, 53}, 3, 0x18, 133, "text 3=''"},  // 7
      {TEXT, " 7th Channel in Scan Group", {11, 20}, {11, 53}, 3, 0x18, 133, "text 3=''"},  // 8
      {TEXT, " 8th Channel in Scan Group", {12, 20}, {12, 53}, 3, 0x18, 133, "text 3=''"},  // 9
      {TEXT, " 9th Channel in Scan Group", {13, 20}, {13, 53}, 3, 0x18, 133, "text 3=''"},  // 10
      {TEXT, "10th Channel in Scan Group", {14, 20}, {14, 53}, 3, 0x18, 133, "text 3=''"},  // 11
  };
  return fields;
}

// General Channel Options
const std::vector<F>& expected_general_channel_form() {
  // Field 1 is 0x38 even at the default level, so neither its label nor its value is shown. It
  // still has to be in its place, or the indices of all later fields would move.
  static const std::vector<F> fields = {
      {TEXT, "Default Power-On Channel", {3, 22}, {3, 53}, 3, 0x00, 34, "text 3=''"},  // 0
      {INT, "Default Power-On Status", {4, 22}, {4, 53}, 3, 0x38, 35, "int=0"},  // 1
      {TEXT, "Channel Change Options", {6, 22}, {6, 0}, 1, 0x00, -1, "text 3=''"},  // 2
      {TOGGLE, "Mute Squelch Defeat", {8, 24}, {8, 53}, 3, 0x00, 36, "No/Yes=0"},  // 3
      {TOGGLE, "Mute Selcall", {9, 24}, {9, 53}, 3, 0x18, 37, "No/Yes=0"},  // 4
      {TOGGLE, "Mute CTCSS", {10, 24}, {10, 53}, 3, 0x18, 38, "No/Yes=0"},  // 5
      {TOGGLE, "Reset Called Status", {11, 24}, {11, 53}, 3, 0x18, 39, "No/Yes=0"},  // 6
      {TOGGLE, "Reset On-Call Status", {12, 24}, {12, 53}, 3, 0x18, 40, "No/Yes=0"},  // 7
      {TOGGLE, "Execute pending Timed Reset", {13, 24}, {13, 53}, 3, 0x18, 41, "No/Yes=0"},  // 8
      {TOGGLE, "Remove Queued Encodes", {14, 24}, {14, 53}, 3, 0x18, 42, "No/Yes=0"},  // 9
  };
  return fields;
}

// Key Function Selection
const std::vector<F>& expected_key_function_form() {
  // The four key fields differ only in label and row. Their pick window is 7 high where most lists
  // have 5.
  static const std::vector<F> fields = {
      {TOGGLE, "Are key beeps required", {3, 17}, {3, 41}, 3, 0x00, 98, "No/Yes=0"},  // 0
      {LIST, "Key Number 1 Function", {7, 17}, {7, 41}, 21, 0x00, 99, list(KEY_FUNCTIONS, 0, 13, 7)},  // 1
      {LIST, "Key Number 2 Function", {9, 17}, {9, 41}, 21, 0x00, 99, list(KEY_FUNCTIONS, 0, 13, 7)},  // 2
      {LIST, "Key Number 3 Function", {11, 17}, {11, 41}, 21, 0x00, 99, list(KEY_FUNCTIONS, 0, 13, 7)},  // 3
      {LIST, "Key Number 4 Function", {13, 17}, {13, 41}, 21, 0x00, 99, list(KEY_FUNCTIONS, 0, 13, 7)},  // 4
  };
  return fields;
}

// Timed Reset & Kill Operations
const std::vector<F>& expected_timed_reset_form() {
  // The six actions, fields 2 to 7, are set two columns to the right of their heading at 1. The
  // kill fields after them return to column 23.
  static const std::vector<F> fields = {
      {INT, "Timed Reset Wait Time      Secs", {2, 23}, {2, 46}, 4, 0x18, 15, "int=0"},  // 0
      {TEXT, "Timed Reset Actions", {4, 23}, {4, 0}, 1, 0x08, -1, "text 3=''"},  // 1
      {TOGGLE, "Mute CTCSS", {6, 25}, {6, 46}, 3, 0x18, 16, "No/Yes=0"},  // 2
      {TOGGLE, "Mute Selcall", {7, 25}, {7, 46}, 3, 0x18, 17, "No/Yes=0"},  // 3
      {TOGGLE, "Clear Called Indic", {8, 25}, {8, 46}, 3, 0x18, 18, "No/Yes=0"},  // 4
      {TOGGLE, "Stop Alerts", {9, 25}, {9, 46}, 3, 0x18, 19, "No/Yes=0"},  // 5
      {TOGGLE, "Re-enable PTT's", {10, 25}, {10, 46}, 3, 0x18, 143, "No/Yes=0"},  // 6
      {TOGGLE, "External O/P Off", {11, 25}, {11, 46}, 3, 0x18, 168, "No/Yes=0"},  // 7
      {TOGGLE, "Enable Kill Feature", {14, 23}, {14, 46}, 3, 0x18, 169, "No/Yes=0"},  // 8
      {INT, "Kill Timer Value            Secs", {16, 23}, {16, 46}, 3, 0x18, 170, "int=0"},  // 9
  };
  return fields;
}

// Factory Programming Options
const std::vector<F>& expected_factory_form() {
  // The digits in the label of field 2 are fixed text; the number that can be edited follows at
  // column 56. Field 6 has 0x78, which is the 0x40 of the other lists in this form plus 0x38, so
  // it starts with neither label nor value.
  static const std::vector<F> fields = {
      {LONG, "Serial Number", {2, 23}, {2, 46}, 8, 0x00, 7, "long=0"},  // 0
      {LIST, "Plant of Manufacture", {4, 23}, {4, 46}, 10, 0x40, 8, list({"Marrick", "Hollmere"}, 0, 13, 5)},  // 1
      {LONG, "Hardware KXN4          5807 1193", {6, 23}, {6, 56}, 5, 0x00, 9, "long=0"},  // 2
      {LONG, "Application Code", {7, 23}, {7, 46}, 6, 0x00, 10, "long=0"},  // 3
      {LIST, "Mobile Configuration      Channels", {8, 23}, {8, 46}, 3, 0x40, 11, list({"9", "64"}, 0, 13, 5)},  // 4
      {LIST, "Frequency Band", {9, 23}, {9, 46}, 3, 0x40, 12, list({"E", "B", "A", "K1", "K2", "TM", "U", "W1", "W4", "T4"}, 0, 13, 5)},  // 5
      {LIST, "Selcall Mode", {11, 23}, {11, 46}, 8, 0x78, 13, list({"Encode", "Enc/Dec"}, 0, 13, 5)},  // 6
  };
  return fields;
}


struct FormCase {
  const char* builder;
  const char* title;
  int help;
  // A pointer to the function and not the table itself, so each table is built only when a test
  // first asks for it.
  const std::vector<F>& (*fields)();
  // Field indices. They are listed apart because the option words do not tell a heading: those in
  // the tables have 0x00, 0x08 or 0x18.
  std::set<size_t> headings;  // the heading lines, whatever option word they have
};

// Has a row for each of the thirteen builders. Nothing here walks all_builders(), so the fields of
// a new form stay unchecked until it gets a row. The hardware form is the only one with a help
// number of its own, 0.
const FormCase FORM_CASES[] = {
    {"channel_table", "CHANNEL TABLE", -1, expected_channel_table_form, {0}},
    {"decode", "Decode Signalling Options", -1, expected_decode_form, {5, 29}},
    {"encode", "Encode Signalling Options", -1, expected_encode_form, {0, 22}},
    {"microphone", "Microphone Operations", -1, expected_microphone_form, {6, 19}},
    {"selcall", "General Selcall Options", -1, expected_selcall_form, {5}},
    {"french", "French Signalling Options", -1, expected_french_form, {4}},
    {"alarm", "Alarm Operation", -1, expected_alarm_form, {}},
    {"hardware", "Radio Hardware Options", 0, expected_hardware_form, {}},
    {"scan_group", "Scan Group Selection", -1, expected_scan_group_form, {}},
    {"general_channel", "General Channel Options", -1, expected_general_channel_form, {2}},
    {"key_function", "Key Function Selection", -1, expected_key_function_form, {}},
    {"timed_reset", "Timed Reset & Kill Operations", -1, expected_timed_reset_form, {1}},
    {"factory", "Factory Programming Options", -1, expected_factory_form, {}},
};

// Lets GoogleTest print the builder name for a failing case; the struct has no output of its own.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.builder; }

class FormTableTest : public PersonalityTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTableTest, EveryFieldAsTabled) {
  const FormCase& c = GetParam();
  const std::vector<F>& expected = c.fields();
  FormRecord& form = Keep(builder(c.builder).build(personality::DEFAULT_FEATURE_LEVEL));

  // The record: a 20 by 78 content area with a double border, at the top
  // of the work area, first field current.
  ASSERT_TRUE(form.title);
  EXPECT_EQ(*form.title, c.title);
  // Building a form must not open its window. This test does not show the form, so the record is
  // seen as the builder left it.
  EXPECT_EQ(form.window, platform::NO_WINDOW);
  EXPECT_EQ(int{form.border}, 255);
  // Not a plain row number: once the form is shown, the screen test finds its window at row 3.
  EXPECT_EQ(int{form.row}, 0x80);
  EXPECT_EQ(int{form.col}, 0);
  EXPECT_EQ(int{form.height}, 20);
  EXPECT_EQ(int{form.width}, 78);
  EXPECT_EQ(form.help, c.help);
  EXPECT_EQ(int{form.status}, 0);
  // The record keeps its own count beside the vector, and both must agree with the table. These
  // checks stop the test because the loop below indexes the fields by the table's size.
  ASSERT_EQ(size_t{form.count}, expected.size());
  ASSERT_EQ(form.fields.size(), expected.size());
  EXPECT_EQ(int{form.first}, 0);
  // Relies on the table having at least one entry; with none the subtraction would wrap round to a
  // huge number.
  EXPECT_EQ(size_t{form.last}, expected.size() - 1);
  EXPECT_EQ(int{form.current}, 0);

  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    // Not const, because describe_value() takes a plain reference.
    FieldRecord& field = form.fields[i];
    const F& e = expected[i];
    // Widened to int so that a failure prints numbers; GoogleTest would show a one-byte value as a
    // character.
    EXPECT_EQ(int{field.type}, int{e.type});
    EXPECT_EQ(label_of(field), e.label);
    // Unlabelled entries carry placeholder positions in some tables, so only labelled ones can be
    // compared.
    if (!e.label.empty()) {
      EXPECT_EQ(int{field.label_row}, e.label_at.row);
      EXPECT_EQ(int{field.label_col}, e.label_at.col);
    }
    EXPECT_EQ(int{field.row}, e.at.row);
    EXPECT_EQ(int{field.col}, e.at.col);
    EXPECT_EQ(int{field.height}, 1);
    EXPECT_EQ(int{field.width}, e.width);
    // A heading is marked, and skipped even where its table leaves it open.
    const bool heading = c.headings.count(i) > 0;
    const uint16_t heading_state = heading ? forms::FIELD_STATE_HEADING : 0;
    const uint16_t heading_skip = heading ? forms::FIELD_OPT_SKIP : 0;
    // For an ordinary field the added part is 0, so its word must match the table exactly. The
    // heading at field 22 of the encode form is tabled as 0x18 and must come out as 0x18 with the
    // skip bit set.
    EXPECT_EQ(field.options, e.options | heading_skip) << hex(field.options);
    EXPECT_EQ(field.help, e.help);
    EXPECT_EQ(describe_value(field), e.value);
    // Each field owns its value; item lists belong to one list field each.
    const uint16_t list_owner = field.type == forms::FIELD_LIST ? forms::FIELD_STATE_OWNS_LIST : 0;
    // The list-owner bit is masked out for list fields only, so a list may have it or not, while
    // on any other type it fails the check. What remains must be the value-owner bit, plus the
    // heading bit for headings, and nothing else.
    EXPECT_EQ(field.state & ~list_owner, forms::FIELD_STATE_OWNS_VALUE | heading_state) << hex(field.state);
    // The builders leave both callbacks unset, so a callback found here would mean that one of
    // them had started to attach its own.
    EXPECT_EQ(field.validate_callback, -1);
    EXPECT_EQ(field.enter_callback, -1);
    EXPECT_FALSE(field.owned_block);
  }
}

TEST_P(FormTableTest, EveryHeadingIsSkippedAtEveryLevel) {
  const FormCase& c = GetParam();
  // Runs from 0 to the default level inclusive. Forms that ignore the level are simply built anew
  // each time and must pass in the same way.
  for (int level = 0; level <= personality::DEFAULT_FEATURE_LEVEL; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    FormRecord& form = Keep(builder(c.builder).build(level));
    for (size_t i = 0; i < form.fields.size(); ++i) {
      SCOPED_TRACE("field " + std::to_string(i));
      const FieldRecord& field = form.fields[i];
      const bool heading = c.headings.count(i) > 0;
      // Checks both directions: a listed heading without the mark fails, and so does a marked
      // field that is not listed. The comparison with 0 turns the masked bit into a bool that can
      // be compared with heading.
      EXPECT_EQ((field.state & forms::FIELD_STATE_HEADING) != 0, heading) << hex(field.state);
      if (heading) {
        // Low levels replace whole option words: field 5 of the decode form must be exactly 0x38
        // at level 1, and the skip bit has to survive that change. Otherwise the cursor could stop
        // on a heading.
        EXPECT_TRUE(field.options & forms::FIELD_OPT_SKIP) << hex(field.options);
        EXPECT_EQ(int{field.type}, int{forms::FIELD_TEXT});
        EXPECT_EQ(int{field.width}, 1);
      }
    }
  }
}

// Names both tests of the suite after the builder, so a failure shows at once which form it
// concerns.
INSTANTIATE_TEST_SUITE_P(AllForms, FormTableTest, ::testing::ValuesIn(FORM_CASES),
                         [](const ::testing::TestParamInfo<FormCase>& p) { return std::string(p.param.builder); });

}  // namespace
}  // namespace testpers

// The hardware questionnaire: its form, the key and TechCode of the
// answers, the reverse step from a key, the band of the image, and the F10
// check against code files made by the data builder.
#include "hwselect/questionnaire.h"
#include "questionnaire_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/hwselect.h"
#include "databuild.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/config_key.h"
#include "hwselect/program_state.h"
#include "personality/field_values.h"
#include "personality/options.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "program_runner.h"
#include "screen_session.h"

namespace {

using namespace hwselect;
using namespace hwselect_catalogue;
using F = QuestionField;
namespace dos = platform::dos;

// Answers questions through the fixture or from a stored key, then compares the eleven key bytes,
// the 20 TechCode characters, the image band and the text on the memory display with tabled
// values. Forward tests go from answers to key, reverse tests put a key into the form and build it
// again. The tests of F10 first map a temporary drive, with or without code files in it, because
// check_answers looks the key up there. The form is a global that the fixture builds and destroys
// around each test, so no answer carries over from one test to the next.
constexpr ConfigKey FIRST_ANSWERS = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
// Differs from FIRST_ANSWERS in byte 0 alone, where 0x03 is the country's option index. A lookup
// that ignored the country would therefore return the wrong one of the two codes.
constexpr ConfigKey GERMANY = {0x03, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
// Stored without spaces, 20 characters in all; the field's mask adds the gaps when it is drawn.
// Character 0 and 1 are the country, 2 the spacing letter, 3 and 4 the band.
const std::string FIRST_TECH_CODE = "00SE01111" + std::string(11, '0');

// Adds nothing to the fixture; it gives the tests their suite name and lets TEST_F reach the
// protected helpers.
class Questionnaire : public testsel::QuestionnaireTest {};

// --- The form
// ----------------------------------------------------------------------

struct LayoutCase {
  // Names the field instead of relying on the table's order, so rows may be moved without changing
  // what is compared.
  F field;
  int16_t label;
  uint8_t label_row, label_col, row, col, width;
  // The two display fields expect -1 here, while the country question expects 0, so zero is a real
  // value and not a sign for no help.
  int16_t help;
  // Size of the pick list that opens for the question. Its position is not tabled because the test
  // expects the same row and column for each list.
  uint8_t pick_height, pick_width;
  std::vector<int16_t> items;  // empty for the two display fields
};

// Holds 20 rows: 18 questions with a pick list and two masked display fields. The order of the
// items matters, since an option index counts from the top of this list and the key is built from
// that index.
const LayoutCase LAYOUT[] = {
    {F::COUNTRY, MSG_MARKETING_COUNTRY, 2, 1, 2, 19, 16, 0, 8, 18,
     {MSG_INTERNATIONAL, MSG_ENGLAND, MSG_FRANCE, MSG_GERMANY, MSG_SPAIN, MSG_CANADA, MSG_AUSTRALIA}},
    {F::HARDWARE_CODE, MSG_ORTHEN_KXN4, 2, 39, 2, 61, 15, -1, 0, 0, {}},
    {F::MANUFACTURER, MSG_MANUFACTURER, 3, 1, 3, 19, 12, 21, 5, 13, {MSG_ORTHEN}},
    {F::TECH_CODE, MSG_TECH_CODE, 3, 39, 3, 51, 25, -1, 0, 0, {}},
    {F::BAND, MSG_FREQUENCY_BAND, 6, 1, 6, 19, 15, 2, 10, 13,
     {MSG_N68_88_MHZ, MSG_N132_156_MHZ, MSG_N146_174_MHZ, MSG_NOT_AVAILABLE_BAND, MSG_NOT_AVAILABLE_BAND,
      MSG_N400_440_MHZ, MSG_N425_450_MHZ, MSG_N440_470_MHZ, MSG_N470_500_MHZ, MSG_N500_520_MHZ}},
    {F::SPACING, MSG_CHANNEL_SPACING, 6, 39, 6, 61, 12, 1, 5, 13,
     {MSG_N12_5_KHZ_S, MSG_N20_0_KHZ_R, MSG_N25_0_KHZ_V, MSG_N30_0_KHZ_X}},
    {F::STABILITY, MSG_FREQ_STABILITY, 7, 1, 7, 19, 19, 3, 6, 19,
     {MSG_N5_0_PPM_10_60, MSG_N2_5_PPM_10_60, MSG_N10_0_PPM_10_60, MSG_N2_5_PPM_30_60, MSG_N5_0_PPM_30_60,
      MSG_N10_0_PPM_30_60}},
    {F::RF_POWER, MSG_RF_POWER_REQUIRED, 7, 39, 7, 61, 16, 4, 6, 15,
     {MSG_N1_25W_STD_VHF, MSG_N1_25W_STD_UHF, MSG_N1_6W_LOW_UHF, MSG_NOT_AVAILABLE_RF_POWER, MSG_NOT_AVAILABLE_RF_POWER,
      MSG_N1_6W_LOW_VHF}},
    {F::CTCSS, MSG_CTCSS_HARDWARE, 8, 1, 8, 19, 17, 7, 5, 17,
     {MSG_NOT_FITTED_CTCSS, MSG_NOT_AVAILABLE_CTCSS, MSG_NOT_AVAILABLE_CTCSS, MSG_ENC_DEC_180_RTB,
      MSG_ENC_DEC_120_RTB}},
    {F::SELCALL, MSG_SELCALL_HARDWARE, 8, 39, 8, 61, 17, 8, 5, 17,
     {MSG_NOT_FITTED_SELCALL, MSG_NOT_AVAILABLE_SELCALL, MSG_ENCODE_DECODE}},
    {F::NOISE_BLANKER, MSG_NOISE_BLANKER, 9, 1, 9, 19, 11, 14, 5, 11,
     {MSG_NOT_FITTED_NOISE_BLANKER, MSG_FITTED_NOISE_BLANKER}},
    {F::POWER_SWITCH, MSG_POWER_SWITCH, 9, 39, 9, 61, 13, 13, 5, 13, {MSG_STANDARD_POWER_SWITCH}},
    {F::CONTROL_HEAD, MSG_CONTROL_HEAD, 12, 1, 12, 19, 12, 5, 5, 13, {MSG_LOCAL}},
    {F::VERSION, MSG_VERSION_QUESTION, 12, 39, 12, 61, 11, 6, 5, 13, {MSG_WQ53010, MSG_WQ53020}},
    {F::INSTALLATION_KIT, MSG_INSTALLATION_KIT, 13, 1, 13, 19, 19, 9, 5, 19,
     {MSG_NOT_REQUIRED_INSTALLATION_KIT, MSG_SWIVEL_BRACKET}},
    {F::MICROPHONE, MSG_MICROPHONE_TYPE, 13, 39, 13, 61, 16, 10, 5, 16,
     {MSG_NOT_REQUIRED_MICROPHONE, MSG_FIST_MICROPHONE}},
    {F::SPEAKER, MSG_SPEAKER_TYPE, 14, 1, 14, 19, 12, 11, 5, 13, {MSG_NOT_REQUIRED_SPEAKER, MSG_STANDARD_SPEAKER}},
    {F::EQUIPMENT_LABEL, MSG_EQUIPMENT_LABEL, 14, 39, 14, 61, 14, 12, 5, 14, {MSG_ORTHEN_LABEL}},
    {F::SYSTEMS, MSG_SYSTEMS, 15, 1, 15, 19, 12, 23, 5, 13, {MSG_NOT_FITTED_SYSTEMS, MSG_FITTED_SYSTEMS}},
    {F::MUTE, MSG_MUTE, 15, 39, 15, 61, 14, 24, 5, 13, {MSG_VARIABLE, MSG_FIXED}},
};

TEST_F(Questionnaire, FormIsLaidOutAsTabled) {
  forms::FormRecord& form = *questionnaire_form;
  // An ASSERT, because the loop below reads the fields by index and has no meaning if the count is
  // different.
  ASSERT_EQ(form.count, QUESTION_FIELD_COUNT);
  EXPECT_EQ(*form.title, "WQ530 Hardware Editor");
  EXPECT_EQ(form.height, 20);
  EXPECT_EQ(form.width, 78);
  EXPECT_EQ(form.first, 0);
  EXPECT_EQ(form.last, 19);
  EXPECT_EQ(form.help, -1);

  for (const LayoutCase& c : LAYOUT) {
    // Puts the field's index into each failure message, as the same checks run for 20 fields.
    SCOPED_TRACE(field_index(c.field));
    const forms::FieldRecord& field = Field(c.field);
    ASSERT_TRUE(field.label);
    EXPECT_EQ(*field.label, forms::GetMessage(c.label));
    EXPECT_EQ(field.label_row, c.label_row);
    EXPECT_EQ(field.label_col, c.label_col);
    EXPECT_EQ(field.row, c.row);
    EXPECT_EQ(field.col, c.col);
    EXPECT_EQ(field.width, c.width);
    EXPECT_EQ(field.help, c.help);
    // An empty item list marks a display field. It carries no ListData, so the loop must go on to
    // the next row before the list checks.
    if (c.items.empty()) {
      EXPECT_EQ(field.type, forms::FIELD_MASKED);
      EXPECT_EQ(field.state, forms::FIELD_STATE_OWNS_VALUE);
      continue;
    }
    EXPECT_EQ(field.type, forms::FIELD_LIST);
    // Compares bits 0 to 3 and bit 5 exactly and leaves the others out, so a difference in bits 4,
    // 6 or 7 does not fail the test.
    EXPECT_EQ(field.state & 0x2F, 0x26);
    EXPECT_EQ(field.options, forms::FIELD_OPT_REQUIRED);
    const forms::ListData* data = question_field(c.field)->Data<forms::ListData>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->row, 13);
    EXPECT_EQ(data->col, 0);
    EXPECT_EQ(data->height, c.pick_height);
    EXPECT_EQ(data->width, c.pick_width);
    EXPECT_EQ(data->style, 2);
    EXPECT_EQ(data->pick_flags, 0x11);
    EXPECT_TRUE(data->title.empty());
    std::vector<std::string> items, expected;
    // Walks the linked list from its head, so the comparison covers the number and the order of
    // the items as well as their texts.
    for (const platform::ListItem* item = question_field(c.field)->ListVal()->list.head; item; item = item->next)
      items.push_back(item->text);
    for (int16_t message : c.items) expected.push_back(forms::GetMessage(message));
    EXPECT_EQ(items, expected);
    // A new form has no item chosen, not even where the list has a single item. That is why such
    // questions count as unanswered too.
    EXPECT_EQ(question_field(c.field)->ListVal()->chosen, nullptr);
  }
  // The code field shows nothing until every question is answered; the
  // TechCode always shows; the cursor passes over both.
  EXPECT_EQ(Field(F::HARDWARE_CODE).options, 0x38);
  EXPECT_EQ(Field(F::TECH_CODE).options, forms::FIELD_OPT_SKIP);
  // Each L stands where the template has a space and each N takes one character: 4 + 3 + 5 places
  // hold the 12 digits of a hardware code.
  EXPECT_EQ(Field(F::HARDWARE_CODE).Data<forms::MaskedData>()->mask, "NNNNLNNNLNNNNN");
  EXPECT_EQ(Field(F::HARDWARE_CODE).Data<forms::MaskedData>()->display_template, "0000 000 00000");
  // Groups of 2, 5, 4, 3 and 6 places, together the 20 characters that build_tech_code gives.
  EXPECT_EQ(Field(F::TECH_CODE).Data<forms::MaskedData>()->mask, "NNLNNNNNLNNNNLNNNLNNNNNN");
  // Index order with wrapping: the last question leads back to the first.
  EXPECT_EQ(Field(F::COUNTRY).next, 1);
  EXPECT_EQ(Field(F::MUTE).next, 0);
  EXPECT_EQ(Field(F::COUNTRY).previous, 19);
}

// The key table holds open the places of the "Not Available" items and
// only those, so that the code source can hold no key of them.
TEST_F(Questionnaire, KeyTableHoldsOpenThePlacesOfTheNotAvailableItems) {
  for (const KeyRow& row : CONFIG_KEY_ROWS) {
    SCOPED_TRACE(field_index(row.field));
    std::vector<bool> held_open, not_available;
    size_t option = 0;
    for (const platform::ListItem* item = Field(row.field).ListVal()->list.head; item; item = item->next, ++option) {
      // The shift binds tighter than the mask, so this reads bit number `option`. For the band,
      // whose items 3 and 4 are not available, bits 3 and 4 must be set and the bits of the other
      // eight items clear.
      held_open.push_back((row.not_available >> option & 1u) != 0);
      not_available.push_back(item->text == "Not Available");
    }
    // Comparing whole vectors catches both kinds of mistake: a place held open for a real item,
    // and an unavailable item that the code source could use.
    EXPECT_EQ(held_open, not_available);
  }
}

TEST_F(Questionnaire, ScreenBeforeAnyAnswerShowsLabelsAndTheTechCodeTemplate) {
  Show();
  EXPECT_EQ(Shown(2, 1, 17), "Marketing Country");
  EXPECT_EQ(Shown(6, 39, 15), "Channel Spacing");
  EXPECT_EQ(Shown(3, 39, 9), "Tech Code");
  // The field is 25 columns wide and its mask 24, so the last column is cut off. The closing 0
  // belongs to no question and shows even before the first answer.
  EXPECT_EQ(ShownValue(F::TECH_CODE).substr(0, 24), "-- ----- ---- --- -----0");
  // The hardware code field and its label stay hidden.
  EXPECT_EQ(Shown(2, 39, 37), std::string(37, ' '));
  // The 20 fields less the two display fields, which are never asked.
  EXPECT_EQ(count_unanswered(), 18);
}

// --- Key and TechCode
// ------------------------------------------------------------------

TEST_F(Questionnaire, FirstAnswerToEveryQuestionGivesTheFirstKeyAndCode) {
  // Selects item 0 in each list field, the Manufacturer included, and leaves the two masked fields
  // alone.
  AnswerAllFirst();
  EXPECT_EQ(count_unanswered(), 0);
  EXPECT_EQ(Key(), FIRST_ANSWERS);
  EXPECT_EQ(TechCode(), FIRST_TECH_CODE);

  Show();
  // Writes straight into the text the field owns. That alone changes nothing on the display, so
  // the form is redrawn before the screen is read.
  build_tech_code(*Field(F::TECH_CODE).TextValue());
  forms::RedrawForm(true);
  EXPECT_EQ(ShownValue(F::TECH_CODE).substr(0, 24), "00 SE011 1100 000 000000");
}

TEST_F(Questionnaire, UnansweredQuestionsShowDashes) {
  // One answer fills just its own places: the country's two digits, then 17 dashes for what is
  // still open, then the fixed 0.
  Answer(F::COUNTRY, 2);
  EXPECT_EQ(TechCode(), "02" + std::string(17, '-') + "0");
  // The version sits at index 8, so six dashes remain between it and the country. An answer does
  // not need the questions before it to be answered.
  Answer(F::VERSION, 1);
  EXPECT_EQ(TechCode(), "02------2----------0");

  Show();
  build_tech_code(*Field(F::TECH_CODE).TextValue());
  forms::RedrawForm(true);
  EXPECT_EQ(ShownValue(F::TECH_CODE).substr(0, 24), "02 ----- -2-- --- -----0");
}

// One answer changed from the first: the key byte it lands in and the
// TechCode characters it gives.
struct AnswerCase {
  F field;
  int option;
  // Index of the one key byte that may differ from FIRST_ANSWERS.
  size_t key_byte;
  // The whole byte, not just the answer's half of it. Stability option 5 gives 0x61: the 6 is its
  // own, the 1 is the first answer for RF power, which must survive.
  uint8_t key_value;
  // Index into the TechCode without spaces, so it is not a screen column.
  size_t code_at;
  const char* code;
};

// The first answers are not the same number everywhere. Spacing, stability, RF power and version
// count from 1 in the key, while country, CTCSS, selcall and the fitted or not fitted questions
// count from 0. The band follows no count at all: each item has its own byte and its own two
// characters.
const AnswerCase ANSWERS[] = {
    {F::COUNTRY, 3, 0, 0x03, 0, "03"},
    {F::COUNTRY, 6, 0, 0x06, 0, "06"},
    {F::SPACING, 1, 1, 0x02, 2, "R"},
    {F::SPACING, 3, 1, 0x04, 2, "X"},
    {F::BAND, 1, 2, 0x30, 3, "B0"},
    {F::BAND, 2, 2, 0x49, 3, "A9"},
    {F::BAND, 3, 2, 0x11, 3, "K1"},  // Not Available
    {F::BAND, 4, 2, 0x12, 3, "K2"},  // Not Available
    {F::BAND, 5, 2, 0x50, 3, "TM"},
    {F::BAND, 6, 2, 0x54, 3, "T4"},
    {F::BAND, 7, 2, 0x60, 3, "U0"},
    {F::BAND, 8, 2, 0x71, 3, "W1"},
    {F::BAND, 9, 2, 0x74, 3, "W4"},
    {F::STABILITY, 5, 3, 0x61, 5, "6"},
    {F::RF_POWER, 3, 3, 0x14, 6, "4"},  // Not Available
    {F::RF_POWER, 5, 3, 0x16, 6, "6"},
    {F::VERSION, 1, 4, 0x12, 8, "2"},
    {F::CTCSS, 1, 5, 0x10, 9, "1"},  // Not Available
    {F::CTCSS, 4, 5, 0x40, 9, "4"},
    {F::SELCALL, 2, 5, 0x02, 10, "2"},
    {F::INSTALLATION_KIT, 1, 6, 0x10, 11, "1"},
    {F::MICROPHONE, 1, 6, 0x01, 12, "1"},
    {F::SPEAKER, 1, 7, 0x10, 13, "1"},
    {F::NOISE_BLANKER, 1, 7, 0x01, 14, "1"},
    {F::SYSTEMS, 1, 9, 0x10, 17, "1"},
    {F::MUTE, 1, 9, 0x01, 18, "1"},
};

TEST_F(Questionnaire, EachAnswerLandsInItsKeyByteAndTechCodePositions) {
  for (const AnswerCase& c : ANSWERS) {
    SCOPED_TRACE(std::to_string(field_index(c.field)) + " option " + std::to_string(c.option));
    // Takes back the answer that the previous case changed; otherwise the changes would add up and
    // the later keys would differ in several bytes.
    AnswerAllFirst();
    Answer(c.field, c.option);
    ConfigKey expected_key = FIRST_ANSWERS;
    expected_key[c.key_byte] = c.key_value;
    std::string expected_code = FIRST_TECH_CODE;
    // Replaces as many characters as it removes, so the length stays 20. Band option 5 turns
    // 00SE01111 at the start into 00STM1111.
    expected_code.replace(c.code_at, std::string(c.code).size(), c.code);
    EXPECT_EQ(Key(), expected_key);
    EXPECT_EQ(TechCode(), expected_code);
  }
}

TEST_F(Questionnaire, ManufacturerIsNotPartOfTheKey) {
  AnswerAllFirst();
  // Setting the blank bit makes the question unanswered again. If it took part in the code, a dash
  // would appear in the TechCode.
  Field(F::MANUFACTURER).state |= forms::FIELD_STATE_BLANK;
  EXPECT_EQ(Key(), FIRST_ANSWERS);
  EXPECT_EQ(TechCode(), FIRST_TECH_CODE);
  // The question is still counted, so F10 asks for an answer although neither key nor code depends
  // on it.
  EXPECT_EQ(count_unanswered(), 1);
}

TEST_F(Questionnaire, HardwareCodeTextIsThePrefixAndFiveDigits) {
  // The number is padded to five digits behind 8470003, so 4464 becomes 04464. The other two cases
  // are the ends of the 16-bit range, where the length must stay 12.
  EXPECT_EQ(hardware_code_text(4464), "847000304464");
  EXPECT_EQ(hardware_code_text(0), "847000300000");
  EXPECT_EQ(hardware_code_text(65535), "847000365535");
}

// --- From a key
// --------------------------------------------------------------------

TEST_F(Questionnaire, ApplyingAKeyThenBuildingGivesItBack) {
  // Each byte here matches an option, which the round trip needs: a byte that fits none would come
  // back as the first option's value.
  const ConfigKey keys[] = {
      FIRST_ANSWERS,
      GERMANY,
      {0x01, 0x03, 0x49, 0x11, 0x11, 0x32, 0x11, 0x11, 0x00, 0x00, 0x00},
      {0x02, 0x02, 0x60, 0x22, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00},
      {0x00, 0x04, 0x54, 0x12, 0x12, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00},
      {0x06, 0x03, 0x74, 0x52, 0x11, 0x40, 0x01, 0x11, 0x00, 0x01, 0x00},
      {0x05, 0x01, 0x11, 0x64, 0x11, 0x21, 0x00, 0x00, 0x00, 0x10, 0x00},  // Not Available positions
  };
  for (const ConfigKey& key : keys) {
    SCOPED_TRACE(testing::PrintToString(key));
    apply_config_key(key);
    // The key holds no Manufacturer, yet nothing is left unanswered on the first pass through the
    // loop, so applying a key must answer that question as well.
    EXPECT_EQ(count_unanswered(), 0);
    EXPECT_EQ(Key(), key);
  }
  // The 425-450 MHz key: the image band and the TechCode's band letters.
  apply_config_key(keys[4]);
  // Byte 2 is 0x54, which is band option 6. The image number is 9 and not 6, so it cannot be taken
  // from the option index.
  EXPECT_EQ(get_eeprom_band(), 9);
  EXPECT_EQ(TechCode().substr(0, 5), "00XT4");
}

TEST_F(Questionnaire, AKeyByteThatFitsNoOptionSelectsTheFirst) {
  // Moves the questions checked below off their first item. Without this step they could show item
  // 0 simply because nothing had happened to them.
  apply_config_key({0x06, 0x04, 0x74, 0x62, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00});
  // Each value lies outside its list. Country 9 is past the seven items, spacing 0 is below a
  // count that starts at 1, 0x33 is no band's byte, and 0xF7 asks for stability 15 and RF power 7
  // where both have six items.
  apply_config_key({0x09, 0x00, 0x33, 0xF7, 0x00, 0x5F, 0x22, 0x33, 0x00, 0x44, 0x00});
  for (F f : {F::COUNTRY, F::SPACING, F::BAND, F::STABILITY, F::RF_POWER, F::VERSION, F::SELCALL, F::INSTALLATION_KIT,
              F::MICROPHONE, F::SPEAKER, F::NOISE_BLANKER, F::SYSTEMS, F::MUTE})
    EXPECT_EQ(Option(f), 0) << field_index(f);
  EXPECT_EQ(Option(F::CTCSS), 0);  // 5: past the last of its five items
  EXPECT_EQ(count_unanswered(), 0);
}

TEST_F(Questionnaire, ApplyingAKeyAnswersEveryQuestionAndShowsTheCodeField) {
  Show();
  // The form is already on the display and the test does not redraw it, so the label found below
  // was drawn by applying the key.
  apply_config_key(GERMANY);
  EXPECT_EQ(count_unanswered(), 0);
  EXPECT_EQ(Field(F::HARDWARE_CODE).options, forms::FIELD_OPT_SKIP);
  // With all questions answered the required mark is gone, so leaving the form no longer asks for
  // this field.
  EXPECT_EQ(Field(F::MANUFACTURER).options, 0);
  EXPECT_EQ(Option(F::COUNTRY), 3);
  EXPECT_EQ(Shown(2, 39, 11), "Orthen KXN4");
}

struct BandCase {
  int option;
  uint8_t eeprom_band;
};

TEST_F(Questionnaire, EepromBandOfEachFrequencyBandOption) {
  // Options 0 to 5 keep their number. Option 6 takes 9, and the three after it move down by one,
  // so 7, 8 and 9 give 6, 7 and 8.
  const BandCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 9}, {7, 6}, {8, 7}, {9, 8}};
  for (const BandCase& c : cases) {
    Answer(F::BAND, c.option);
    EXPECT_EQ(get_eeprom_band(), c.eeprom_band) << "option " << c.option;
  }
}

// --- Refresh and F10
// -----------------------------------------------------------------

TEST_F(Questionnaire, CodeFieldShowsOnlyWhenTheLastQuestionIsAnswered) {
  Show();
  AnswerAllFirst();
  // Leaves 17 of the 18 questions answered, the last state in which the code field must still be
  // hidden.
  Field(F::MUTE).state |= forms::FIELD_STATE_BLANK;
  refresh_answers();
  EXPECT_EQ(Field(F::HARDWARE_CODE).options, 0x38);
  EXPECT_EQ(Field(F::MANUFACTURER).options, forms::FIELD_OPT_REQUIRED);
  EXPECT_EQ(Shown(2, 39, 11), std::string(11, ' '));

  Answer(F::MUTE, 1);
  refresh_answers();
  EXPECT_EQ(Field(F::HARDWARE_CODE).options, forms::FIELD_OPT_SKIP);
  EXPECT_EQ(Field(F::MANUFACTURER).options, 0);
  EXPECT_EQ(Shown(2, 39, 11), "Orthen KXN4");
  // The code is shown but still empty, so the display template fills the field. Being visible does
  // not mean that a code was found.
  EXPECT_EQ(ShownValue(F::HARDWARE_CODE).substr(0, 14), "0000 000 00000");
}

TEST_F(Questionnaire, CheckWithUnansweredQuestionsCountsThemAndLooksNothingUp) {
  // No code files at all: a lookup would show MSG_CONFIG_FILE_MISSING as well.
  dos::SetDriveMap({drive.Path(), "", ""});
  AnswerAllFirst();
  Field(F::BAND).state |= forms::FIELD_STATE_BLANK;
  Field(F::MUTE).state |= forms::FIELD_STATE_BLANK;
  Field(F::MANUFACTURER).state |= forms::FIELD_STATE_BLANK;
  // Three continue keys are scripted, so a second or third box would also be closed and counted
  // instead of stopping the test.
  const std::vector<harness::Snapshot> boxes = CheckAnswers();
  ASSERT_EQ(boxes.size(), 1u);
  // The count includes the Manufacturer: band, mute and manufacturer make three.
  EXPECT_GE(boxes[0].Find("There are 3 unanswered"), 0) << boxes[0].Dump();
  EXPECT_TRUE(Field(F::HARDWARE_CODE).TextValue()->empty());
}

TEST_F(Questionnaire, CheckOfAKnownConfigurationPutsItsCodeInTheCodeField) {
  WriteCodeFiles({{FIRST_ANSWERS, 1001}, {GERMANY, 4464}});
  Show();
  apply_config_key(GERMANY);
  rebuild_tech_code();
  // A lookup that succeeds shows no box; its result appears in the code field alone.
  EXPECT_TRUE(CheckAnswers().empty());
  EXPECT_EQ(*Field(F::HARDWARE_CODE).TextValue(), "847000304464");
  EXPECT_EQ(ShownValue(F::HARDWARE_CODE).substr(0, 14), "8470 003 04464");

  // The Manufacturer is no part of the code: changing it keeps the code.
  Answer(F::MANUFACTURER, 1);
  follow_answers();
  EXPECT_EQ(*Field(F::HARDWARE_CODE).TextValue(), "847000304464");
  // A change of an answer the code belongs to takes it away, also when it
  // is changed back: a lookup shows it again.
  Answer(F::COUNTRY, 0);
  follow_answers();
  EXPECT_TRUE(Field(F::HARDWARE_CODE).TextValue()->empty());
  // Accepts spaces and zeros, so a blank field and an empty template both pass, while the 8, 7 or
  // 4 of the old code would fail.
  EXPECT_EQ(ShownValue(F::HARDWARE_CODE).substr(0, 14).find_first_not_of(" 0"), std::string::npos)
      << ShownValue(F::HARDWARE_CODE);
  Answer(F::COUNTRY, 3);
  // The answers are Germany's again, but follow_answers does not look anything up, so the field
  // stays empty until the next F10.
  follow_answers();
  EXPECT_TRUE(Field(F::HARDWARE_CODE).TextValue()->empty());
  EXPECT_EQ(*Field(F::TECH_CODE).TextValue(), TechCode());
  EXPECT_TRUE(CheckAnswers().empty());
  EXPECT_EQ(*Field(F::HARDWARE_CODE).TextValue(), "847000304464");
}

TEST_F(Questionnaire, CheckOfAnUnknownConfigurationShowsMessage100AndClearsTheCode) {
  WriteCodeFiles({{FIRST_ANSWERS, 1001}, {GERMANY, 4464}});
  Show();
  apply_config_key(GERMANY);
  // Fills the code field first. The check for an empty field at the end would otherwise pass
  // without anything having been cleared.
  EXPECT_TRUE(CheckAnswers().empty());
  Answer(F::BAND, 3);  // "Not Available": no code has it
  const std::vector<harness::Snapshot> boxes = CheckAnswers();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GE(boxes[0].Find("You have selected an invalid hardware"), 0) << boxes[0].Dump();
  EXPECT_TRUE(Field(F::HARDWARE_CODE).TextValue()->empty());
}

TEST_F(Questionnaire, CheckWithoutTheConfigurationFileShowsMessage71) {
  dos::SetDriveMap({drive.Path(), "", ""});
  // Answers every question, so the check gets past the count of unanswered ones and reaches the
  // lookup, which finds no file on the mapped drive.
  apply_config_key(GERMANY);
  const std::vector<harness::Snapshot> boxes = CheckAnswers();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GE(boxes[0].Find("(HARDWARE.DTA) cannot"), 0) << boxes[0].Dump();
  EXPECT_TRUE(Field(F::HARDWARE_CODE).TextValue()->empty());
}

}  // namespace

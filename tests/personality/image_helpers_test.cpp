// Frequency, synthesizer, CTCSS, selcall-digit, crystal and list-option
// helpers.
#include "personality/image_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "edition/edition.h"
#include "screen_session.h"

namespace {

using namespace personality;

// --- Synthesizer numbers ---------------------------------------------------------------

// Every band, both rasters, near and far from the base: the text made from
// a number converts back to a number that makes the same text.
TEST(SynthNumbers, FrequencyTextsSurviveTheRoundTripInEveryBand) {
  // The last entry, 8191, is the largest step number that 13 bits can hold (2^13 - 1), so the loop
  // covers the top of the range for every band on both rasters.
  const uint16_t numbers[] = {1, 7, 1000, 4097, 8000, 8191};
  for (uint8_t band = 0; band < BAND_COUNT; ++band) {
    for (uint8_t half = 0; half <= 1; ++half) {
      for (uint16_t n : numbers) {
        std::string text;
        format_frequency(text, half, n, band);
        const SynthNumber s = convert_frequency_to_synth(text, band);
        ASSERT_TRUE(s.fits) << text << " band " << int(band);
        std::string back;
        format_frequency(back, s.half, s.number, band);
        // The texts are compared and not the numbers, because one frequency can have two forms. In
        // a band with 10 kHz whole steps, half-step number 1000 is 12.5 MHz above the base, which
        // is also whole step 1250, so the conversion may return a different pair for the same
        // text.
        EXPECT_EQ(back, text) << "band " << int(band) << " half " << int(half) << " n " << n;
      }
    }
  }
}

// One frequency text with the result expected for it in the given band. For a refused frequency
// the table expects number and half to be 0 along with fits false.
struct SynthCase {
  const char* text;
  uint8_t band;
  uint16_t number;
  uint8_t half;
  bool fits;
};

// Frequencies too far from the base for 13 bits of whole steps take
// half-steps where they lie on that raster too; otherwise they are refused,
// never cut to 13 bits.
TEST(SynthNumbers, FarFrequenciesTakeHalfStepsOrAreRefused) {
  // The TM rows work out from a base of 380 MHz, with whole steps of 10 kHz and half-steps of 12.5
  // kHz: 380 MHz + 8191 x 10 kHz = 461.91 MHz, and 462 MHz is 82 MHz / 12.5 kHz = 6560 half-steps.
  // The band E rows work out from 58 MHz: 58 MHz + 8191 x 5 kHz = 98.955 MHz.
  const SynthCase cases[] = {
      {"46800000", BAND_TM, 7040, 1, true},   // 8800 whole steps would be cut to 607 (386.07 MHz)
      {"46191000", BAND_TM, 8191, 0, true},   // the last whole step
      {"46192000", BAND_TM, 0, 0, false},     // 8192 whole steps, not on 12.5 kHz
      {"46200000", BAND_TM, 6560, 1, true},
      {"48000000", BAND_TM, 8000, 1, true},   // the TM band's top
      {"48238750", BAND_TM, 8191, 1, true},   // the last half-step
      {"48240000", BAND_TM, 0, 0, false},     // 8192 half-steps
      {"37000000", BAND_TM, 0, 0, false},     // below the base
      {"00000400", BAND_TM, 0, 0, true},      // under 5 kHz: no frequency
      {"09895500", BAND_E, 8191, 0, true},    // low bands: 5 kHz steps ...
      {"09896000", BAND_E, 0, 0, false},      // ... 8192 of them, not on 6.25 kHz
      {"09896250", BAND_E, 6554, 1, true},    // ... the 6.25 kHz raster
  };
  // All three members are checked for refused rows as well. A frequency below 5 kHz also gives
  // number 0 and half 0, so only fits tells an empty frequency from one that was refused.
  for (const SynthCase& c : cases) {
    const SynthNumber s = convert_frequency_to_synth(c.text, c.band);
    EXPECT_EQ(s.fits, c.fits) << c.text;
    EXPECT_EQ(s.number, c.number) << c.text;
    EXPECT_EQ(s.half, c.half) << c.text;
  }
}

// The overloads without a band argument take it from the global image, so the test sets the band
// there first. It uses only EXPECT checks, which let the test run on after a failure, so the saved
// image is put back at the end in any case.
TEST(SynthNumbers, FrequencyRoutinesReadTheBandFromTheImage) {
  const EepromImage saved = eeprom_image;
  write_field(eeprom_image, BAND_FIELD, BAND_U);
  // 430.0125 MHz lies 15.0125 MHz above band U's base of 415 MHz. That is 1501.25 steps of 10 kHz,
  // which is not whole, but exactly 1201 steps of 12.5 kHz, hence the half flag.
  const SynthNumber s = convert_frequency_to_synth("43001250");
  EXPECT_EQ(s.number, 1201);
  EXPECT_EQ(s.half, 1);
  std::string text = "12345678 tail";
  format_frequency(text, 1, 1201);
  EXPECT_EQ(text, "43001250 tail");  // what follows the digits is kept
  write_field(eeprom_image, BAND_FIELD, 12);  // no such band: base 0
  EXPECT_EQ(find_band_base_frequency(current_band()), 0.0);
  eeprom_image = saved;
}

// The text is a count of 10 Hz units: 46800000 x 10 Hz = 468 MHz. In the ten-digit case the last
// two digits do not change the value.
TEST(SynthNumbers, ParseReadsEightDigitsInTenHertzUnits) {
  EXPECT_EQ(parse_frequency("46800000"), 468e6);
  EXPECT_EQ(parse_frequency("00000001"), 10.0);
  EXPECT_EQ(parse_frequency("4680000099"), 468e6);
}

// --- Synthesizer switch -----------------------------------------------------------------

struct SwitchCase {
  const char* text;
  uint8_t band;
  uint8_t half;
  uint8_t flag;
};

// The flag is 0 when the frequency lies within two steps, limit included, of a multiple of 250 kHz
// or of 1333333 Hz, and 1 when it is clear of both. The T4 rows with half 0 use 25 kHz steps:
// 450.05 MHz is exactly 50 kHz above 450 MHz and still near, while 10 Hz more is clear.
TEST(SynthSwitch, ClearNearEitherSpurPeriod) {
  // The two band E rows share one frequency, 18 kHz above 68 MHz, so only the half argument
  // decides. Two steps of 7.5 kHz reach 15 kHz and miss it; two steps of 9.375 kHz reach 18.75 kHz
  // and take it in.
  const SwitchCase cases[] = {
      {"45000000", BAND_T4, 0, 0},  // a multiple of 250 kHz
      {"45013750", BAND_T4, 0, 1},
      {"45024000", BAND_T4, 0, 0},  // 10 kHz below a multiple of 250 kHz
      {"45067000", BAND_T4, 0, 0},  // 3446 Hz above a multiple of 1333333 Hz
      {"45005000", BAND_T4, 0, 0},  // exactly two steps: still near
      {"45005001", BAND_T4, 0, 1},
      {"06801800", BAND_E, 0, 1},   // band E: 7.5 kHz steps ...
      {"06801800", BAND_E, 1, 0},   // ... or 9.375 kHz with the half-step flag
  };
  for (const SwitchCase& c : cases)
    EXPECT_EQ(test_synth_switch(c.text, c.half, c.band), c.flag) << c.text << " half " << int(c.half);
}

// --- CTCSS ---------------------------------------------------------------------------

TEST(Ctcss, CharactersAndTheirCodes) {
  // Letters run from 1 to 25 in either case, so Z has no code and gives 0 like a blank. Digits
  // follow from 26, so '9' is 26 + 9 = 35. Lower case comes back as upper case, since code 1 reads
  // as 'A'.
  const std::pair<char, uint8_t> cases[] = {
      {' ', 0},  {'A', 1},  {'a', 1},  {'Y', 25}, {'y', 25}, {'0', 26}, {'9', 35},
      {'*', 36}, {'#', 37}, {'=', 38}, {'Z', 0},  {'z', 0},  {'!', 0},
  };
  for (const auto& [c, code] : cases) EXPECT_EQ(convert_char_to_code(static_cast<uint8_t>(c)), code) << c;
  EXPECT_EQ(convert_code_to_char(0), ' ');
  EXPECT_EQ(convert_code_to_char(1), 'A');
  EXPECT_EQ(convert_code_to_char(38), '=');
  EXPECT_EQ(convert_code_to_char(64), ' ');
}

// Codes 39..63 come from radios; read and written back they must stay the
// same codes, and their characters must not pass for CTCSS characters.
TEST(Ctcss, EveryCodeAnImageCanHoldWritesBackAsItself) {
  // Collects the characters seen so far. A character that appeared twice could not be turned back
  // into both of its codes.
  std::set<uint8_t> chars;
  for (uint16_t code = 0; code < CTCSS_CODE_COUNT; ++code) {
    const uint8_t c = convert_code_to_char(code);
    EXPECT_EQ(convert_char_to_code(c), code) << code;
    EXPECT_TRUE(chars.insert(c).second) << "code " << code << " shares its character";
    if (code >= 39) {
      EXPECT_EQ(c, RAW_CTCSS_CHAR_BASE + code);
    }
  }
  // The CP437 bytes next to them are no codes.
  EXPECT_EQ(convert_char_to_code(0x80), 0);
  // Codes 39 to 63 need 25 characters, and exactly 25 bytes lie between 0xA6 and 0xC0, so these
  // two checks catch a range test that is off by one at either end.
  EXPECT_EQ(convert_char_to_code(0xA6), 0);
  EXPECT_EQ(convert_char_to_code(0xC0), 0);
}

// --- Channel spacing --------------------------------------------------------------------

TEST(ChannelSpacing, ReadFromTheImageAndWrittenBackOnlyWhenItIsOneOfTheFour) {
  // The spacing is a global that other tests also use, so it is saved here and put back on the
  // last line.
  const double saved = channel_spacing_hz;
  EepromImage image;
  for (uint8_t code = 0; code < 4; ++code) {
    // The upper six bits are set to show that the reader looks at the low two only: 0xFC | 2 =
    // 0xFE must still select entry 2 of the table.
    image[CHANNEL_SPACING_ADDRESS] = static_cast<uint8_t>(0xFC | code);
    read_channel_spacing(image);
    EXPECT_EQ(channel_spacing_hz, CHANNEL_SPACINGS_HZ[code]);
    EepromImage out;
    // Both code bits start as 1, so the writer has to clear them before it sets the new code, and
    // it must keep the other six. For code 1, 0xF3 becomes 0xF1.
    out[CHANNEL_SPACING_ADDRESS] = 0xF3;
    write_channel_spacing(out);
    EXPECT_EQ(out[CHANNEL_SPACING_ADDRESS], 0xF0 | code);
  }
  // 15 kHz is not one of the four spacings, so there is no code for it and the byte must keep the
  // value it had.
  channel_spacing_hz = 15000;
  image[CHANNEL_SPACING_ADDRESS] = 0x02;
  write_channel_spacing(image);
  EXPECT_EQ(image[CHANNEL_SPACING_ADDRESS], 0x02);
  channel_spacing_hz = saved;
}

// --- Selcall digit counts -------------------------------------------------------------

// Stand-in forms holding only the identity texts, at the fields' indexes.
class IdentityForms : public ::testing::Test {
 protected:
  // Saves the global form pointers and then points them at the fixture's own forms. Each form gets
  // just enough fields for the indexes the tests use, such as 19 in the encode form.
  IdentityForms() : saved{encode_form, decode_form, french_form} {
    make(encode, 32);
    make(decode, 34);
    make(french, 11);
    encode_form = &encode;
    decode_form = &decode;
    french_form = &french;
  }
  // Runs before the member forms are destroyed, so the globals do not point at dead objects at any
  // time.
  ~IdentityForms() override {
    encode_form = saved[0];
    decode_form = saved[1];
    french_form = saved[2];
  }
  // Every field is given a string value, not only the identities, because set() dereferences the
  // text pointer without a check.
  static void make(forms::FormRecord& form, size_t count) {
    form.fields.resize(count);
    for (forms::FieldRecord& f : form.fields) f.value = std::make_unique<forms::FieldValue>(std::string());
  }
  static void set(forms::FormRecord& form, size_t field, const char* text) {
    *form.fields[field].TextValue() = text;
  }
  forms::FormRecord* saved[3];
  forms::FormRecord encode, decode, french;
};

TEST_F(IdentityForms, HighestCountInOneIdentity) {
  set(encode, 1, "12V4V");
  set(french, 5, "V9");
  // The result is the highest count in a single identity, not a sum: two in "12V4V" and one in
  // "V9" give 2, not 3.
  EXPECT_EQ(find_highest_char_count('V'), 2);
  set(french, 7, "VVV");
  EXPECT_EQ(find_highest_char_count('V'), 3);
  EXPECT_EQ(find_highest_char_count('v'), 0);  // exact match only
  EXPECT_EQ(find_highest_char_count('D'), 0);
}

TEST_F(IdentityForms, EncodeIdentitiesCountTenCharactersDecodeIdentitiesEight) {
  set(encode, 19, "DDDDDDDDDDDD");
  // Twelve characters are stored but only the first ten count. The field is emptied afterwards,
  // since its 10 would hide the decode form's lower limit of 8.
  EXPECT_EQ(find_highest_char_count('D'), 10);
  set(encode, 19, "");
  set(decode, 2, "DDDDDDDDDD");
  EXPECT_EQ(find_highest_char_count('D'), 8);
  // Fields other than the identities are not looked at.
  set(encode, 2, "DDDDDDDDDD");
  set(decode, 3, "DDDDDDDDDD");
  // Encode field 2 now holds ten D's, so the result would rise to 10 if that field were counted.
  EXPECT_EQ(find_highest_char_count('D'), 8);
}

TEST(SelcallDigits, NoFormsCountNothing) {
  forms::FormRecord* const saved[] = {encode_form, decode_form, french_form};
  // With all three pointers null the search must return 0 without touching a form. The pointers
  // are restored in the order in which they were saved.
  encode_form = decode_form = french_form = nullptr;
  EXPECT_EQ(find_highest_char_count('V'), 0);
  encode_form = saved[0];
  decode_form = saved[1];
  french_form = saved[2];
}

// --- Reference crystal -------------------------------------------------------------------

std::string catalogue_lookup(int16_t number) { return number >= 0 ? forms::GetMessage(number) : ""; }

class Crystal : public ::testing::Test {
 protected:
  // Copies the global rows, image and spacing before the body changes them. Each test then starts
  // from a zeroed image with only band and crystal code set, and from rows that keep their channel
  // number but have Rx valid off.
  Crystal() : saved_rows(channel_rows), saved_image(eeprom_image), saved_spacing(channel_spacing_hz) {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup(catalogue_lookup);
    eeprom_image = EepromImage{};
    write_field(eeprom_image, BAND_FIELD, BAND_U);
    write_field(eeprom_image, CRYSTAL_CODE_FIELD, 2);
    channel_spacing_hz = 12500;
    for (ChannelRow& row : channel_rows) row = ChannelRow{row.channel_number};
  }
  // Undoes the constructor: the three globals get their copies back, and the message lookup and
  // catalogue are unhooked.
  ~Crystal() override {
    channel_rows = saved_rows;
    eeprom_image = saved_image;
    channel_spacing_hz = saved_spacing;
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  static void receive(int channel, const char* frequency) {
    channel_rows[static_cast<size_t>(channel)].rx_valid = 1;
    channel_rows[static_cast<size_t>(channel)].rx_frequency = frequency;
  }
  // Passed in place of the default band table, with which band U makes no choice at all, so that
  // the selection can be tested.
  static constexpr std::array<uint16_t, BAND_COUNT> EVERY_BAND = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

  harness::ScreenSession session;
  std::array<ChannelRow, CHANNEL_ROW_COUNT> saved_rows;
  EepromImage saved_image;
  double saved_spacing;
};

// A channel conflicts when its frequency lies within one channel spacing of a multiple of the
// crystal, limit included. Row 10 counts only once the configuration is 64-channel, and row 2 does
// not count at all because its Rx valid is off.
TEST_F(Crystal, ConflictsCountTheConfigurationsReceiveChannels) {
  receive(1, "43000000");  // a multiple of 10 MHz
  receive(10, "44000000");
  channel_rows[2].rx_frequency = "45000000";  // not Rx valid
  EXPECT_EQ(count_crystal_conflicts(10e6), 1);
  write_field(eeprom_image, CHANNEL_CONFIGURATION_FIELD, CONFIGURATION_64_CHANNEL);
  EXPECT_EQ(count_crystal_conflicts(10e6), 2);
  // 430 MHz lies 2.5 MHz from a multiple of 9.5 MHz; 12.5 kHz of margin.
  EXPECT_EQ(count_crystal_conflicts(9.5e6), 0);
  // 45 x 9.5 MHz = 427.5 MHz, so this channel sits exactly on the 12.5 kHz limit and must count.
  receive(3, "42751250");  // 12.5 kHz above 45 x 9.5 MHz
  EXPECT_EQ(count_crystal_conflicts(9.5e6), 1);
}

// Called with the default band table although 430 MHz conflicts with 10 MHz: the code in the image
// stays at 2 and no message is shown.
TEST_F(Crystal, NoBandOfThisSystemChoosesACrystal) {
  receive(1, "43000000");
  choose_reference_crystal();
  EXPECT_EQ(read_field(eeprom_image, CRYSTAL_CODE_FIELD), 2);
  EXPECT_TRUE(session.Snapshots().empty());
}

TEST_F(Crystal, FirstCandidateWithoutConflictIsNamedAndTheWaitBoxComesBack) {
  // 430 MHz is 43 x 10 MHz, which rules out 10 MHz, but it is 2.5 MHz away from the nearest
  // multiple of 9.5 MHz. The scripted ESC answers the message that names the new crystal.
  receive(1, "43000000");
  session.Then([](platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); });
  ASSERT_TRUE(session.Run([] { choose_reference_crystal(EVERY_BAND); }));
  ASSERT_EQ(session.Snapshots().size(), 1u);
  EXPECT_GE(session.Snapshots()[0].Find("changed to 9.5 MHz"), 0) << session.Snapshots()[0].Dump();
  EXPECT_EQ(read_field(eeprom_image, CRYSTAL_CODE_FIELD), 4);
  EXPECT_TRUE(platform::WaitBoxShown());
}

TEST_F(Crystal, TenMegahertzWithoutConflictIsTakenSilently) {
  // 435 MHz lies midway between two multiples of 10 MHz, so 10 MHz has no conflict. No key is
  // scripted because no message is expected.
  receive(1, "43500000");
  ASSERT_TRUE(session.Run([] { choose_reference_crystal(EVERY_BAND); }));
  EXPECT_TRUE(session.Snapshots().empty());
  EXPECT_EQ(read_field(eeprom_image, CRYSTAL_CODE_FIELD), CRYSTAL_CODE_10_MHZ);
}

TEST_F(Crystal, WhenEveryCandidateConflictsTenMegahertzIsSetWithAWarning) {
  receive(1, "43000000");
  // With this margin 430 MHz conflicts with 9.5 MHz too, since its distance of 2.5 MHz is now
  // inside the limit.
  channel_spacing_hz = 5e6;  // wider than half of any candidate: all conflict
  session.Then([](platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); });
  ASSERT_TRUE(session.Run([] { choose_reference_crystal(EVERY_BAND); }));
  ASSERT_EQ(session.Snapshots().size(), 1u);
  EXPECT_GE(session.Snapshots()[0].Find("unable to recommend"), 0) << session.Snapshots()[0].Dump();
  EXPECT_EQ(read_field(eeprom_image, CRYSTAL_CODE_FIELD), CRYSTAL_CODE_10_MHZ);
  EXPECT_TRUE(platform::WaitBoxShown());
}

// --- List options ---------------------------------------------------------------------

class ListOptions : public ::testing::Test {
 protected:
  // Builds the list between PushList and PopList so that the caller's current list is left as it
  // was. The compare function keeps the items in the order they are added; sorted as text, "item
  // 10" would come before "item 2" and positions would no longer match the names.
  ListOptions() {
    platform::PushList();
    platform::NewList();
    platform::SetListCompare(platform::CompareAlwaysLess);
    for (int k = 0; k < 14; ++k) platform::AddListItem("item " + std::to_string(k));
    platform::ListState items;
    platform::SaveList(items);
    platform::PopList();
    field.type = forms::FIELD_LIST;
    field.value = std::make_unique<forms::FieldValue>(forms::ListValue{items.head, items});
  }
  // FreeList works on the current list, so the field's list is made current first, inside its own
  // push and pop.
  ~ListOptions() override {
    platform::PushList();
    platform::RestoreList(field.ListVal()->list);
    platform::FreeList();
    platform::PopList();
  }
  std::string chosen() { return field.ListVal()->chosen ? field.ListVal()->chosen->text : "none"; }
  forms::FieldRecord field;
};

TEST_F(ListOptions, SelectByIndexOutsideTheListFallsBackToTheFirst) {
  const std::pair<int16_t, const char*> cases[] = {
      {5, "item 5"}, {13, "item 13"}, {14, "item 0"}, {200, "item 0"}, {-1, "item 0"}, {0, "item 0"},
  };
  for (const auto& [n, text] : cases) {
    // Item 7 is chosen first so that a fallback to the first item can be told from a call that
    // changes nothing.
    select_option(field, 7);
    select_option(field, n);
    EXPECT_EQ(chosen(), text) << n;
  }
}

TEST_F(ListOptions, IndexIsThePositionOfTheSelectedItem) {
  for (int16_t n : {0, 1, 9, 13}) {
    select_option(field, n);
    EXPECT_EQ(find_option_index(field), n);
  }
  // With nothing chosen the index is 0, the same answer as for the first item, so callers cannot
  // tell the two apart by the index.
  field.ListVal()->chosen = nullptr;  // a blank list field
  EXPECT_EQ(find_option_index(field), 0);
}

// A toggle has no list value, so selecting must leave its byte at 1 and the index reads 0. An
// empty list has no first item to fall back to, so its choice stays null.
TEST(ListOptionsOtherFields, FieldsWithoutAListAreLeftAlone) {
  forms::FieldRecord toggle;
  toggle.value = std::make_unique<forms::FieldValue>(uint8_t{1});
  select_option(toggle, 1);
  EXPECT_EQ(*toggle.ByteValue(), 1);
  EXPECT_EQ(find_option_index(toggle), 0);
  forms::FieldRecord empty;
  empty.value = std::make_unique<forms::FieldValue>(forms::ListValue{});
  select_option(empty, 0);
  EXPECT_EQ(empty.ListVal()->chosen, nullptr);
}

}  // namespace

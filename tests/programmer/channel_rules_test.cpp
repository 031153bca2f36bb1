// The CHANNEL TABLE's rules: frequencies by band and raster, CTCSS
// characters, the channel options the hardware allows and the fields a
// row's valid toggles open and close.
#include <string>
#include <vector>

#include "catalogue/radioprog.h"
#include "personality/codec.h"
#include "programmer/channel_rules.h"
#include "programmer/channel_window.h"
#include "programmer/signalling_rules.h"
#include "rules_fixture.h"

namespace {

namespace pf = personality;
using namespace programmer;
using namespace radioprog_catalogue;

// The validators answer 0 for an accepted value and otherwise the number of the message to show,
// so one column of a case table can hold either.
constexpr int16_t OK = 0;

// The helpers go straight to the form record for the first visible row, and Check then hands one
// field to the validator. A test can therefore set up a combination that the rules would not let
// stand, and look at both the returned message and what changed in the neighbouring fields.
class ChannelRules : public testprog::RulesTest {
 protected:
  static forms::FormRecord* Table() { return pf::channel_table_form; }
  // Field of visible row 0.
  static int Field(int member) { return pf::channel_field_index(0, member); }
  static void Set(int member, uint8_t value) { pf::set_character(Table(), Field(member), value); }
  static void SetText(int member, const std::string& text) { pf::set_text(Table(), Field(member), text); }
  static uint8_t Get(int member) { return pf::character_of(Table(), Field(member)); }
  static uint16_t Options(int member) { return Table()->fields[static_cast<size_t>(Field(member))].options; }
  static bool Disabled(int member) { return IsDisabled(Table(), Field(member)); }
  static bool Enabled(int member) { return IsEnabled(Table(), Field(member)); }
  static int16_t Check(int member) { return validate_channel_field(*Table(), Field(member), 0); }
  // A row that receives and sends, every field open.
  static void OpenRow() {
    // The loop needs the members from CH_RX_VALID to CH_VALID_SCAN to be numbered without gaps.
    // Writing 0 drops every option bit, the disabled one included, so a field found disabled later
    // was closed by the rule under test.
    for (int m = pf::CH_RX_VALID; m <= pf::CH_VALID_SCAN; ++m)
      Table()->fields[static_cast<size_t>(Field(m))].options = 0;
    Set(pf::CH_RX_VALID, 1);
    Set(pf::CH_TX_VALID, 1);
  }
};

// --- Frequencies -------------------------------------------------------------------------

struct FrequencyCase {
  int band;
  // Eight digits in units of 10 Hz: "06800000" is 68.00000 MHz and "14600625" is 146.00625 MHz.
  const char* frequency;
  int16_t expected;
};

#if defined(WQ_EDITION_v3)
constexpr FrequencyCase FREQUENCY_CASES[] = {
    {pf::BAND_E, "06800000", OK},                    {pf::BAND_E, "08800000", OK},
    {pf::BAND_E, "06799999", MSG_INVALID_FREQUENCY}, {pf::BAND_E, "08800001", MSG_INVALID_FREQUENCY},
    {pf::BAND_A, "14400000", OK},                    {pf::BAND_A, "14399999", MSG_INVALID_FREQUENCY},
    {pf::BAND_A, "17400000", OK},                    {pf::BAND_A, "17400001", MSG_INVALID_FREQUENCY},
    {pf::BAND_A, "14600625", OK},                    {pf::BAND_A, "14600300", MSG_INVALID_FREQUENCY},
    {pf::BAND_TM, "40001000", OK},                   {pf::BAND_TM, "40000625", MSG_INVALID_FREQUENCY},
    {pf::BAND_TM, "44000000", OK},                   {pf::BAND_TM, "44000001", MSG_INVALID_FREQUENCY},
    {pf::BAND_U, "43001250", MSG_INVALID_FREQUENCY}, {pf::BAND_U, "44001250", OK},
    {pf::BAND_U, "47000000", OK},                    {pf::BAND_U, "47000001", MSG_INVALID_FREQUENCY},
    // The TM band ends at 440 MHz: the far TM frequencies are outside it.
    {pf::BAND_TM, "46201000", MSG_INVALID_FREQUENCY}, {pf::BAND_TM, "46201250", MSG_INVALID_FREQUENCY},
    {pf::BAND_TM, "46191000", MSG_INVALID_FREQUENCY}, {pf::BAND_TM, "47000000", MSG_INVALID_FREQUENCY},
};
#else
// The far TM cases follow from a base of 380 MHz and at most 8191 steps. 461.91 MHz is 81.91 MHz
// up, or 8191 steps of 10 kHz. 480 MHz would need 10000 such steps but only 8000 of 12.5 kHz, so
// it passes. 479.99 MHz is 9999 steps of 10 kHz or 7999.2 of 12.5 kHz, so neither raster can hold
// it.
constexpr FrequencyCase FREQUENCY_CASES[] = {
    {pf::BAND_E, "06800000", OK},                    {pf::BAND_E, "08800000", OK},
    {pf::BAND_E, "06799999", MSG_INVALID_FREQUENCY}, {pf::BAND_E, "08800001", MSG_INVALID_FREQUENCY},
    {pf::BAND_A, "14600000", OK},                    {pf::BAND_A, "17400000", OK},
    {pf::BAND_A, "14599999", MSG_INVALID_FREQUENCY}, {pf::BAND_A, "17400001", MSG_INVALID_FREQUENCY},
    {pf::BAND_A, "14600625", OK},                    {pf::BAND_A, "14600300", MSG_INVALID_FREQUENCY},
    {pf::BAND_TM, "40001000", OK},                   {pf::BAND_TM, "40000625", MSG_INVALID_FREQUENCY},
    {pf::BAND_U, "43001250", OK},                    {pf::BAND_U, "42999999", MSG_INVALID_FREQUENCY},
    // On the 10 kHz raster but 8201 steps above the base, which 13 bits
    // cannot hold, and on no 12.5 kHz step.
    {pf::BAND_TM, "46201000", MSG_INVALID_FREQUENCY},
    {pf::BAND_TM, "46201250", OK},  // 12.5 kHz steps
    {pf::BAND_TM, "46191000", OK},  // 8191 steps of 10 kHz, the most there are
    {pf::BAND_TM, "47000000", OK},  // on both rasters: 12.5 kHz steps
    {pf::BAND_TM, "48000000", OK},  {pf::BAND_TM, "47999000", MSG_INVALID_FREQUENCY},
};
#endif

TEST_F(ChannelRules, FrequenciesWithinTheBandOnItsRasterThatTheRadioCanHold) {
  OpenRow();
  for (const FrequencyCase& c : FREQUENCY_CASES) {
    SCOPED_TRACE(std::string(pf::BAND_TABLE[static_cast<size_t>(c.band)].letters) + " " + c.frequency);
    SetBand(c.band);
    SetText(pf::CH_RX_FREQUENCY, c.frequency);
    SetText(pf::CH_TX_FREQUENCY, c.frequency);
    // Low power keeps the UHF CB rule out of the result. With high power, a Tx frequency in that
    // range would return its own message in place of the one expected here.
    Set(pf::CH_POWER, 0);
    EXPECT_EQ(Check(pf::CH_RX_FREQUENCY), c.expected);
    // The validator leaves its result in this shared variable too. It has to be 0 again for an
    // accepted frequency, as in the band A case that follows the refused "08800001".
    EXPECT_EQ(validation_error, c.expected);
    EXPECT_EQ(Check(pf::CH_TX_FREQUENCY), c.expected);
  }
}

TEST_F(ChannelRules, BandLimitsAreInclusiveTexts) {
  // The limits come in as arguments, so the selected band plays no part. The texts here all have
  // eight digits, which makes text order and numeric order agree; dropping a leading zero would
  // break that.
  EXPECT_EQ(check_frequency_in_band("14600000", "14600000", "17400000"), 0);
  EXPECT_EQ(check_frequency_in_band("17400000", "14600000", "17400000"), 0);
  EXPECT_EQ(check_frequency_in_band("14599999", "14600000", "17400000"), MSG_INVALID_FREQUENCY);
  EXPECT_EQ(check_frequency_in_band("17400001", "14600000", "17400000"), MSG_INVALID_FREQUENCY);
}

// --- UHF CB power -------------------------------------------------------------------------

#if defined(WQ_EDITION_v3)
constexpr int UHF_CB_BAND = pf::BAND_W1;
constexpr const char* UHF_CB_OFF_RASTER = nullptr;
#else
// The TM band reaches the UHF CB frequencies here, while in v3 it ends at 440 MHz and another band
// has to be selected.
constexpr int UHF_CB_BAND = pf::BAND_TM;
constexpr const char* UHF_CB_OFF_RASTER = "46800001";  // the range's top, off every step
#endif
constexpr const char* OUTSIDE_UHF_CB = "44000000";  // in the band of both editions' case

TEST_F(ChannelRules, NoHighPowerOnUhfCbFrequencies) {
  // This is the lowest frequency of the range, so the cases also show that the limit itself
  // belongs to it.
  const std::string cb = Edition().band_limits.uhf_cb.low;
  struct Case {
    const char* name;
    int field;
    std::string tx_frequency;
    uint8_t tx_valid, power;
    int16_t expected;
  };
  // High power on a sending UHF CB channel is refused from either field, Tx frequency or power.
  // The Rx frequency is accepted although the same row breaks the rule, and with Tx valid off the
  // power may be high because the channel does not send.
  const Case cases[] = {
      {"Tx frequency, high power", pf::CH_TX_FREQUENCY, cb, 1, 1, MSG_HIGH_POWER_ON_UHF_CB},
      {"Tx frequency, low power", pf::CH_TX_FREQUENCY, cb, 1, 0, OK},
      {"Rx frequency, high power", pf::CH_RX_FREQUENCY, cb, 1, 1, OK},
      {"power high", pf::CH_POWER, cb, 1, 1, MSG_HIGH_POWER_ON_UHF_CB},
      {"power low", pf::CH_POWER, cb, 1, 0, OK},
      {"power high, no transmit", pf::CH_POWER, cb, 0, 1, OK},
      {"power high outside UHF CB", pf::CH_POWER, OUTSIDE_UHF_CB, 1, 1, OK},
  };
  SetBand(UHF_CB_BAND);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRow();
    SetText(pf::CH_RX_FREQUENCY, cb);
    SetText(pf::CH_TX_FREQUENCY, c.tx_frequency);
    Set(pf::CH_TX_VALID, c.tx_valid);
    Set(pf::CH_POWER, c.power);
    EXPECT_EQ(Check(c.field), c.expected);
  }
  if (UHF_CB_OFF_RASTER) {
    // The power fault replaces the raster's.
    OpenRow();
    SetText(pf::CH_TX_FREQUENCY, UHF_CB_OFF_RASTER);
    Set(pf::CH_POWER, 1);
    EXPECT_EQ(Check(pf::CH_TX_FREQUENCY), MSG_HIGH_POWER_ON_UHF_CB);
    // 468.00001 MHz is 10 Hz off a step, a fault that shows once the power no longer hides it.
    Set(pf::CH_POWER, 0);
    EXPECT_EQ(Check(pf::CH_TX_FREQUENCY), MSG_INVALID_FREQUENCY);
  }
}

TEST_F(ChannelRules, SendingOnAUhfCbFrequencyTurnsThePowerLow) {
  SetBand(UHF_CB_BAND);
  OpenRow();
  SetText(pf::CH_TX_FREQUENCY, Edition().band_limits.uhf_cb.low);
  Set(pf::CH_POWER, 1);
  // Tx valid does not report the conflict as the frequency and power fields do. It accepts the
  // toggle and rewrites the power field itself, so the return value alone does not show the
  // change.
  EXPECT_EQ(Check(pf::CH_TX_VALID), OK);
  EXPECT_EQ(Get(pf::CH_POWER), 0);
  // Elsewhere the power stays.
  SetText(pf::CH_TX_FREQUENCY, OUTSIDE_UHF_CB);
  Set(pf::CH_POWER, 1);
  EXPECT_EQ(Check(pf::CH_TX_VALID), OK);
  EXPECT_EQ(Get(pf::CH_POWER), 1);
}

// --- CTCSS ------------------------------------------------------------------------------

TEST_F(ChannelRules, CtcssCharactersAreThoseWithACode) {
  // A space means no tone and is accepted. The two bytes above 0x7F are refused when validated,
  // although a radio's data can bring them into a row.
  const struct {
    uint8_t c;
    int16_t expected;
  } cases[] = {
      {'A', OK},                {'Y', OK},                 {'y', OK},                 {'0', OK},
      {'9', OK},                {'*', OK},                 {'#', OK},                 {'=', OK},
      {' ', OK},                {'Z', MSG_INVALID_CTCSS},  {'z', MSG_INVALID_CTCSS},  {'!', MSG_INVALID_CTCSS},
      {'-', MSG_INVALID_CTCSS}, {0xA7, MSG_INVALID_CTCSS}, {0xBF, MSG_INVALID_CTCSS},
  };
  // The first argument is the Selcall hardware, the second the CTCSS hardware.
  SetHardware(false, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    OpenRow();
    Set(pf::CH_RX_CTCSS, c.c);
    Set(pf::CH_TX_CTCSS, c.c);
    EXPECT_EQ(Check(pf::CH_RX_CTCSS), c.expected);
    EXPECT_EQ(Check(pf::CH_TX_CTCSS), c.expected);
  }
}

TEST_F(ChannelRules, TheRxCtcssOpensAndClosesTheCommunityRepeater) {
  SetHardware(false, true);
  OpenRow();
  // Closed by hand first, so that finding it enabled proves the Rx tone opened it.
  Table()->fields[static_cast<size_t>(Field(pf::CH_COMMUNITY_REPEATER))].options = forms::FIELD_OPT_DISABLED;
  Set(pf::CH_RX_CTCSS, 'A');
  EXPECT_EQ(Check(pf::CH_RX_CTCSS), OK);
  EXPECT_TRUE(Enabled(pf::CH_COMMUNITY_REPEATER));
  Set(pf::CH_COMMUNITY_REPEATER, 1);
  // A refused character changes nothing.
  Set(pf::CH_RX_CTCSS, 'Z');
  EXPECT_EQ(Check(pf::CH_RX_CTCSS), MSG_INVALID_CTCSS);
  EXPECT_EQ(Get(pf::CH_COMMUNITY_REPEATER), 1);
  EXPECT_TRUE(Enabled(pf::CH_COMMUNITY_REPEATER));
  // No tone: no repeater.
  Set(pf::CH_RX_CTCSS, ' ');
  // Going back to no tone clears the repeater as well as closing it. A toggle left at 1 behind a
  // disabled field would be the very combination that the repeater's own check refuses.
  EXPECT_EQ(Check(pf::CH_RX_CTCSS), OK);
  EXPECT_EQ(Get(pf::CH_COMMUNITY_REPEATER), 0);
  EXPECT_TRUE(Disabled(pf::CH_COMMUNITY_REPEATER));
}

TEST_F(ChannelRules, CommunityRepeaterNeedsNoTxInhibitAndAnRxTone) {
  const struct {
    const char* name;
    bool tx_inhibit;
    uint8_t rx_ctcss, repeater;
    int16_t expected;
  } cases[] = {
      {"inhibit and no tone: the inhibit first", true, ' ', 1, MSG_TX_INHIBIT_WITH_REPEATER},
      {"inhibit with a tone", true, 'A', 1, MSG_TX_INHIBIT_WITH_REPEATER},
      {"no tone", false, ' ', 1, MSG_REPEATER_WITHOUT_CTCSS},
      {"a tone", false, 'A', 1, OK},
      {"repeater off", true, ' ', 0, OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRow();
    // The inhibit sits on the microphone form, so the repeater check depends on more than its own
    // row.
    pf::set_toggle(pf::microphone_form, pf::MicrophoneField::TX_INHIBIT, c.tx_inhibit);
    // Setting the fields directly gives a repeater without a tone, which the Rx CTCSS check would
    // have cleared.
    Set(pf::CH_RX_CTCSS, c.rx_ctcss);
    Set(pf::CH_COMMUNITY_REPEATER, c.repeater);
    EXPECT_EQ(Check(pf::CH_COMMUNITY_REPEATER), c.expected);
  }
}

// --- Row states -------------------------------------------------------------------------

TEST_F(ChannelRules, RxValidNoClosesTheRowAndKeepsItsValues) {
  // With both kinds of hardware present, a closed field can be put down to Rx valid alone.
  SetHardware(true, true);
  OpenRow();
  SetText(pf::CH_RX_FREQUENCY, "07000000");
  Set(pf::CH_RX_CTCSS, 'B');
  Set(pf::CH_POWER, 1);
  Set(pf::CH_RX_VALID, 0);
  EXPECT_EQ(Check(pf::CH_RX_VALID), OK);
  // The range starts after CH_RX_VALID, which has to stay open or the row could not be opened
  // again. It includes Tx valid, so the transmit half closes with the receive half.
  for (int m = pf::CH_RX_FREQUENCY; m <= pf::CH_VALID_SCAN; ++m) EXPECT_TRUE(Disabled(m)) << m;
  EXPECT_TRUE(Enabled(pf::CH_RX_VALID));
  EXPECT_EQ(pf::text_of(Table(), Field(pf::CH_RX_FREQUENCY)), "07000000");
  EXPECT_EQ(Get(pf::CH_RX_CTCSS), 'B');
  EXPECT_EQ(Get(pf::CH_POWER), 1);
}

TEST_F(ChannelRules, RxValidYesOpensWhatTheHardwareAndKeysAllow) {
  struct Case {
    const char* name;
    bool selcall, ctcss, scan_key;
    uint8_t tx_valid, rx_ctcss;
    std::vector<int> open, closed;
  };
  // Several conditions combine: the tone fields need CTCSS hardware, Selcall needs its own, and
  // scan needs a key with the scan function. In the last case Tx valid stays open while the fields
  // it governs are closed, and the blank Rx tone closes the repeater despite the hardware.
  const Case cases[] = {
      {"all hardware, sending, scan key", true, true, true, 1, 'A',
       {pf::CH_RX_FREQUENCY, pf::CH_RX_LOCKOUT, pf::CH_RX_CTCSS, pf::CH_TX_VALID, pf::CH_TX_FREQUENCY,
        pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_SELCALL, pf::CH_COMMUNITY_REPEATER, pf::CH_POWER,
        pf::CH_VALID_SCAN},
       {}},
      {"no hardware, no scan key", false, false, false, 1, 'A',
       {pf::CH_RX_FREQUENCY, pf::CH_RX_LOCKOUT, pf::CH_TX_VALID, pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT,
        pf::CH_POWER},
       {pf::CH_RX_CTCSS, pf::CH_TX_CTCSS, pf::CH_SELCALL, pf::CH_COMMUNITY_REPEATER, pf::CH_VALID_SCAN}},
      {"receive only, no Rx tone", true, true, true, 0, ' ',
       {pf::CH_RX_FREQUENCY, pf::CH_RX_CTCSS, pf::CH_TX_VALID, pf::CH_SELCALL, pf::CH_VALID_SCAN},
       {pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_POWER, pf::CH_COMMUNITY_REPEATER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetHardware(c.selcall, c.ctcss);
    pf::set_option(pf::key_function_form, pf::KeyFunctionField::KEY_1, c.scan_key ? KEY_SCAN : KEY_NOTHING);
    // Everything after Rx valid starts closed, so a field found open was opened by the check.
    for (int m = pf::CH_RX_FREQUENCY; m <= pf::CH_VALID_SCAN; ++m)
      Table()->fields[static_cast<size_t>(Field(m))].options = forms::FIELD_OPT_DISABLED;
    Set(pf::CH_RX_VALID, 1);
    Set(pf::CH_TX_VALID, c.tx_valid);
    Set(pf::CH_RX_CTCSS, c.rx_ctcss);
    EXPECT_EQ(Check(pf::CH_RX_VALID), OK);
    for (int m : c.open) EXPECT_TRUE(Enabled(m)) << m;
    for (int m : c.closed) EXPECT_TRUE(Disabled(m)) << m;
  }
}

TEST_F(ChannelRules, TxValidOpensAndClosesTheTransmitFields) {
  SetHardware(false, true);
  OpenRow();
  Set(pf::CH_TX_VALID, 0);
  EXPECT_EQ(Check(pf::CH_TX_VALID), OK);
  for (int m : {pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_POWER}) EXPECT_TRUE(Disabled(m)) << m;
  EXPECT_TRUE(Enabled(pf::CH_RX_FREQUENCY));
  Set(pf::CH_TX_VALID, 1);
  EXPECT_EQ(Check(pf::CH_TX_VALID), OK);
  for (int m : {pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_POWER}) EXPECT_TRUE(Enabled(m)) << m;
  // Without CTCSS hardware the transmit tone stays closed.
  SetHardware(false, false);
  // The check before this one opened the field. Closed by hand, it shows that Tx valid leaves it
  // alone when the hardware is absent.
  Table()->fields[static_cast<size_t>(Field(pf::CH_TX_CTCSS))].options = forms::FIELD_OPT_DISABLED;
  EXPECT_EQ(Check(pf::CH_TX_VALID), OK);
  EXPECT_TRUE(Disabled(pf::CH_TX_CTCSS));
}

TEST_F(ChannelRules, OtherFieldsAndTheHeadingAreAccepted) {
  OpenRow();
  for (int field : {pf::CHANNEL_TABLE_HEADING, Field(pf::CH_NUMBER), Field(pf::CH_RX_LOCKOUT),
                    Field(pf::CH_TX_LOCKOUT), Field(pf::CH_SELCALL), Field(pf::CH_VALID_SCAN)})
    EXPECT_EQ(validate_channel_field(*Table(), field, 0), OK) << field;
  // The rows below the first follow their own fields.
  SetBand(pf::BAND_E);
  // Between the two checks just this text changes, from 99 MHz, above the end of band E, to 70 MHz
  // inside it. The answer must therefore come from row 5's own field.
  pf::set_text(Table(), pf::channel_field_index(5, pf::CH_RX_FREQUENCY), "09900000");
  EXPECT_EQ(validate_channel_field(*Table(), pf::channel_field_index(5, pf::CH_RX_FREQUENCY), 0),
            MSG_INVALID_FREQUENCY);
  pf::set_text(Table(), pf::channel_field_index(5, pf::CH_RX_FREQUENCY), "07000000");
  EXPECT_EQ(validate_channel_field(*Table(), pf::channel_field_index(5, pf::CH_RX_FREQUENCY), 0), OK);
}

// --- A CTCSS code that no character names -------------------------------------------------

// Radios may hold codes 39..63; they come back as CP437 characters that no
// tone uses, stay through the rule pass of a read and are refused only
// when the technician types over them.
TEST_F(ChannelRules, AnOddCtcssCodeFromARadioStaysUntilItIsEdited) {
  // Validators are registered by form title and stay registered after the test, which is why the
  // end of the test takes them out again.
  set_validator(TITLE_CHANNEL_TABLE, validate_channel_field);
  set_validator(TITLE_ENCODE, validate_encode_field);
  set_validator(TITLE_SELCALL, validate_selcall_field);
  set_validator(TITLE_MICROPHONE, validate_microphone_field);
  set_validator(TITLE_FRENCH, validate_french_field);
  pf::EepromImage& image = pf::eeprom_image;
  image = pf::EepromImage{};
  pf::write_field(image, pf::CHANNEL_CONFIGURATION_FIELD, pf::CONFIGURATION_9_CHANNEL);
  pf::write_field(image, pf::BAND_FIELD, pf::BAND_E);
  // Without the CTCSS hardware the tone fields would stay closed.
  pf::write_field(image, pf::CTCSS_HARDWARE_BIT, 1);
  const pf::ChannelRange range = pf::find_channel_range(pf::IMAGE_MASK_4, pf::CONFIGURATION_9_CHANNEL, false);
  pf::ChannelEntry entry;
  entry.rx_invalid = false;
  entry.rx_number = 2000;  // 68.00000 MHz
  entry.tx_number = 2000;
  // Codes 39 and 63 are the two ends of the range. In the channel row they appear as 128 plus the
  // code: 128 + 39 is 0xA7 and 128 + 63 is 0xBF.
  entry.rx_ctcss = 39;
  entry.tx_ctcss = 63;
  pf::write_channel_entry(image, pf::channel_entry_address(1, range), entry);
  pf::decode_image(pf::IMAGE_MASK_4);
  apply_option_rules(1);
  EXPECT_EQ(pf::channel_rows[1].rx_ctcss, 0xA7);
  EXPECT_EQ(pf::channel_rows[1].tx_ctcss, 0xBF);

  load_channel_rows();
  // The Field helper addresses visible row 0, so channel 1 has to be the one shown there.
  ASSERT_EQ(pf::number_of(Table(), Field(pf::CH_NUMBER)), 1);
  ASSERT_GE(forms::OpenFormWindow(*Table()), 0);
  platform::SelectWindow(Table()->window);
  // RedrawForm is not told which form to draw, so the current one must be set first.
  forms::current_form = Table();
  forms::RedrawForm(true);
  const forms::FieldRecord& rx_ctcss = Table()->fields[static_cast<size_t>(Field(pf::CH_RX_CTCSS))];
  int r = 0, c = 0;
  // Field positions count from the window's origin; adding it gives the screen cell to read.
  platform::GetWindowOrigin(Table()->window, r, c);
  EXPECT_EQ(session.Now().Text(r + rx_ctcss.row, c + rx_ctcss.col, 1), "\xA7");

  // Editing the rest of the row leaves the code alone.
  int16_t choice = 9;
  // These edits go through validate_field and must not pass judgement on the tone in the same row,
  // or a technician could not change a frequency without losing the code.
  EXPECT_EQ(validate_field(*Table(), Field(pf::CH_RX_FREQUENCY), &choice), 0);
  EXPECT_EQ(validate_field(*Table(), Field(pf::CH_TX_VALID), &choice), 0);
  EXPECT_EQ(Get(pf::CH_RX_CTCSS), 0xA7);
  // Edited, it is refused.
  EXPECT_EQ(validate_channel_field(*Table(), Field(pf::CH_RX_CTCSS), 0), MSG_INVALID_CTCSS);
  EXPECT_EQ(validate_channel_field(*Table(), Field(pf::CH_TX_CTCSS), 0), MSG_INVALID_CTCSS);
  // The pointer is cleared before the window goes, so that a form with a closed window does not
  // stay current.
  forms::current_form = nullptr;
  platform::CloseWindow(Table()->window);
  for (int16_t t : {TITLE_CHANNEL_TABLE, TITLE_ENCODE, TITLE_SELCALL, TITLE_MICROPHONE, TITLE_FRENCH})
    set_validator(t, nullptr);
  // The image is global, so it is blanked again for whatever test comes next.
  image = pf::EepromImage{};
}

}  // namespace

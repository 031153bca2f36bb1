// The EEPROM image layout: the worked numbers of the layout and the
// frequency helpers in one table, then checksums, channel entries, selcall
// identities, channel ranges and the byte map.
#include "personality/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "personality/image_helpers.h"

namespace {

using namespace personality;

// Two hex digits per value with single blanks between them, the same form as the expected column
// of the table. Each value is cut to its low byte, so part needs room for two digits and the
// terminator.
std::string hex(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X", b & 0xFF);
    if (!s.empty()) s += ' ';
    s += part;
  }
  return s;
}

// Same text form as hex(), read upwards from address. The whole range must lie inside the image.
std::string bytes_at(const EepromImage& image, uint16_t address, size_t n) {
  std::string s;
  for (size_t k = 0; k < n; ++k) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X", image[address + k]);
    if (!s.empty()) s += ' ';
    s += part;
  }
  return s;
}

// Bytes 0..3 after the version number 400 and a plant: the serial, the
// plant nibble and the header checksum.
std::string header_with_plant(unsigned plant) {
  EepromImage image;
  // 400 is 0x190, so bytes 0 and 1 become 90 01 and the serial's top nibble in byte 2 is 0.
  write_serial_number(image, 400);
  write_field(image, PLANT_FIELD, plant);
  // Comes last because it balances the three bytes before it: 90 + 01 + 10 is A1 for plant 1, and
  // B9 brings that to 0x15A, whose low byte 5A is the total. Plant 0 gives 91 and so C9.
  set_header_checksum(image);
  return bytes_at(image, 0, 4);
}

// The band goes into the image first, since write_band_constants is given nothing but the image
// and has to find it there. Band 10 leaves the zeros of the fresh image in all six bytes.
std::string band_bytes(uint8_t band) {
  EepromImage image;
  write_field(image, BAND_FIELD, band);
  write_band_constants(image);
  return bytes_at(image, BAND_CONSTANTS_ADDRESS, 4) + " | " + bytes_at(image, FIXED_CONSTANTS_ADDRESS, 2);
}

// The application code address serves for every value, so the rows for the hardware code and the
// programmer serial prove the byte order, not where those codes are kept. 40000 is 0x9C40.
std::string big_endian(uint16_t value) {
  EepromImage image;
  write_big_endian(image, APPLICATION_CODE_ADDRESS, value);
  return bytes_at(image, APPLICATION_CODE_ADDRESS, 2);
}

// Frequencies are eight digits in units of 10 Hz: 43001250 is 430.0125 MHz. The number and the
// half flag count only when fits is true.
std::string synth(const char* text, uint8_t band) {
  const SynthNumber s = convert_frequency_to_synth(text, band);
  if (!s.fits) return "does not fit";
  return std::to_string(s.number) + " half " + std::to_string(s.half);
}

// No frequency looks like the dashes, so a call that left the text alone would show in the
// comparison.
std::string frequency(uint8_t half, uint16_t number, uint8_t band) {
  std::string text = "--------";
  format_frequency(text, half, number, band);
  return text;
}

// Digits go two to a byte and V is kept as nibble D, so 1V gives 1D and four zero bytes. The last
// byte has the length in its high nibble and the tone period in the low one: 22 is two digits with
// period 2.
std::string encode_identity_bytes(const char* text, uint8_t tone_period) {
  EepromImage image;
  write_encode_identity(image, encode_identity_address(0), make_encode_identity(text, tone_period));
  return bytes_at(image, encode_identity_address(0), EncodeIdentity::SIZE);
}

// One digit byte fewer than the encode record: 12345 fills 12 34 50 00, and 53 is length 5 with
// period 3.
std::string decode_identity_bytes(const char* text, uint8_t tone_period) {
  EepromImage image;
  write_decode_identity(image, decode_identity_address(0), make_decode_identity(text, tone_period));
  return bytes_at(image, decode_identity_address(0), DecodeIdentity::SIZE);
}

// An identity coded and read back with byte 0x67 as given.
std::string identity_read_back(const char* text, uint8_t v_count) {
  EepromImage image;
  write_encode_identity(image, encode_identity_address(2), make_encode_identity(text, 0));
  // V and D share a nibble, so the image cannot tell them apart and v_count decides for the whole
  // identity: 1V4D comes back as 1D4D with 0 and as 1V4V with 1.
  return identity_text(read_encode_identity(image, encode_identity_address(2)), v_count);
}

// compute is a function rather than a ready string, so the helpers run inside the test and not
// during static initialisation.
struct WorkedNumber {
  const char* what;
  std::function<std::string()> compute;
  std::string expected;
};

const WorkedNumber WORKED_NUMBERS[] = {
    // Header: serial 400, plant, checksum.
    {"header, plant Hollmere", [] { return header_with_plant(1); }, "90 01 10 B9"},
    {"header, plant Marrick", [] { return header_with_plant(0); }, "90 01 00 C9"},
    {"application code 40000", [] { return big_endian(40000); }, "9C 40"},
    {"hardware code 65535", [] { return big_endian(65535); }, "FF FF"},
    {"programmer serial 4001", [] { return big_endian(4001); }, "0F A1"},
    // Band constants, bytes 6..9 | 0x68..0x69.
    {"band E", [] { return band_bytes(BAND_E); }, "67 52 67 52 | 28 0A"},
    {"band B", [] { return band_bytes(BAND_B); }, "64 50 64 50 | 28 0A"},
    {"band A", [] { return band_bytes(BAND_A); }, "67 53 6A 55 | 28 0A"},
    {"band K1", [] { return band_bytes(BAND_K1); }, "74 5D 76 5F | 28 0A"},
    {"band K2", [] { return band_bytes(BAND_K2); }, "74 5D 76 5F | 28 0A"},
    {"band TM", [] { return band_bytes(BAND_TM); }, "71 5A 70 5A | 28 0A"},
    {"band U", [] { return band_bytes(BAND_U); }, "74 5D 73 5C | 28 0A"},
    {"band W1", [] { return band_bytes(BAND_W1); }, "74 5D 54 44 | 28 0A"},
    {"band W4", [] { return band_bytes(BAND_W4); }, "77 5F 76 5F | 28 0A"},
    {"band T4", [] { return band_bytes(BAND_T4); }, "6A 55 6A 55 | 28 0A"},
    {"band 10 leaves them", [] { return band_bytes(10); }, "00 00 00 00 | 00 00"},
    // Synthesizer numbers, both rasters.
    {"U 430.0125 MHz", [] { return synth("43001250", BAND_U); }, "1201 half 1"},
    {"U number 1201 half", [] { return frequency(1, 1201, BAND_U); }, "43001250"},
    {"K1 174 MHz", [] { return synth("17400000", BAND_K1); }, "600 half 0"},
    {"K1 number 600", [] { return frequency(0, 600, BAND_K1); }, "17400000"},
    {"K1 174.00625 MHz", [] { return synth("17400625", BAND_K1); }, "481 half 1"},
    {"no frequency", [] { return synth("00000000", BAND_U); }, "0 half 0"},
    {"TM 461.91 MHz, last whole step", [] { return synth("46191000", BAND_TM); }, "8191 half 0"},
    {"TM 468 MHz in half-steps", [] { return synth("46800000", BAND_TM); }, "7040 half 1"},
    {"TM number 7040 half", [] { return frequency(1, 7040, BAND_TM); }, "46800000"},
    {"TM 470.01 MHz", [] { return synth("47001000", BAND_TM); }, "does not fit"},
    // Synthesizer switch.
    {"switch 450 MHz band T4", [] { return std::to_string(test_synth_switch("45000000", 0, BAND_T4)); }, "0"},
    {"switch 450.1375 MHz band T4", [] { return std::to_string(test_synth_switch("45013750", 0, BAND_T4)); }, "1"},
    // CTCSS characters.
    {"CTCSS code 0", [] { return std::string(1, static_cast<char>(convert_code_to_char(0))); }, " "},
    {"CTCSS 'y'", [] { return std::to_string(convert_char_to_code('y')); }, "25"},
    {"CTCSS '='", [] { return std::to_string(convert_char_to_code('=')); }, "38"},
    {"CTCSS code 39", [] { return hex({convert_code_to_char(39)}); }, "A7"},
    // Identities, V digits and byte 0x67.
    {"encode identity 1V, period 2", [] { return encode_identity_bytes("1V", 2); }, "1D 00 00 00 00 22"},
    {"decode identity 12345, period 3", [] { return decode_identity_bytes("12345", 3); }, "12 34 50 00 53"},
    {"V count, one V", [] { return std::to_string(compute_v_count(1, false)); }, "1"},
    {"V count, none, 5+1 on", [] { return std::to_string(compute_v_count(0, true)); }, "1"},
    {"V count, none, 5+1 off", [] { return std::to_string(compute_v_count(0, false)); }, "0"},
    {"1V4D read with 0x67 = 0", [] { return identity_read_back("1V4D", 0); }, "1D4D"},
    {"1V4D read with 0x67 = 1", [] { return identity_read_back("1V4D", 1); }, "1V4V"},
};

// EXPECT rather than ASSERT, so a wrong row does not hide the ones after it.
TEST(WorkedNumbers, LayoutAndHelpersGiveTheRadiosBytes) {
  for (const WorkedNumber& w : WORKED_NUMBERS) EXPECT_EQ(w.compute(), w.expected) << w.what;
}

// --- Checksums -----------------------------------------------------------------------

unsigned sum(const EepromImage& image, size_t first, size_t end) {
  // The range is half open: the byte at end is not counted.
  return std::accumulate(image.bytes.begin() + static_cast<long>(first), image.bytes.begin() + static_cast<long>(end),
                         0u) & 0xFF;
}

// An image with every byte different, in the given configuration.
EepromImage patterned(uint8_t configuration) {
  EepromImage image;
  // As 7 is odd, 256 neighbouring bytes take 256 different values; from byte 256 on the pattern
  // starts again.
  for (size_t a = 0; a < IMAGE_SIZE; ++a) image[a] = static_cast<uint8_t>(a * 7 + 3);
  // Written after the pattern, which would otherwise overwrite the nibble that decides how much of
  // the image a checksum covers.
  write_field(image, CHANNEL_CONFIGURATION_FIELD, configuration);
  return image;
}

// The checksum is what the range lacks to reach 0x5A modulo 256. An empty range lacks all of it,
// and an end before the start counts as empty, so both give the total itself.
TEST(Checksums, RangeChecksumBalancesToTheTotal) {
  const EepromImage image = patterned(0);
  EXPECT_EQ((sum(image, 10, 20) + calculate_image_checksum(image, 10, 20)) & 0xFF, IMAGE_CHECKSUM_TOTAL);
  EXPECT_EQ(calculate_image_checksum(image, 20, 20), IMAGE_CHECKSUM_TOTAL);
  EXPECT_EQ(calculate_image_checksum(image, 30, 20), IMAGE_CHECKSUM_TOTAL);
  // An end past the image stops at its end.
  EXPECT_EQ(calculate_image_checksum(image, 500, 600), calculate_image_checksum(image, 500, 512));
}

TEST(Checksums, RadioFormOf256BytesThenJobForm) {
  EepromImage image = patterned(CONFIGURATION_9_CHANNEL);
  // The header goes first: its four bytes are part of the sum that set_radio_checksum balances. As
  // they already reach 0x5A alone, the bytes from 4 on must then sum to 0.
  set_header_checksum(image);
  set_radio_checksum(image);
  EXPECT_EQ(sum(image, 0, 4), IMAGE_CHECKSUM_TOTAL);
  EXPECT_EQ(sum(image, 0, 256), IMAGE_CHECKSUM_TOTAL);
  EXPECT_EQ(sum(image, 4, 256), 0u);
  EXPECT_TRUE(check_header_checksum(image));
  EXPECT_TRUE(check_radio_checksum(image));

  // The job form lets the bytes from 4 on reach 0x5A by themselves, which suits a job file, as
  // that begins at image byte 4. The image is then no longer in radio form: bytes 0..255 sum to
  // 0xB4.
  set_job_checksum(image);
  EXPECT_EQ(sum(image, 4, 256), IMAGE_CHECKSUM_TOTAL);
  EXPECT_TRUE(check_job_checksum(image));
  // Bytes past 256 are not in a 9-channel body.
  image[300] ^= 0xFF;
  EXPECT_TRUE(check_job_checksum(image));
}

TEST(Checksums, SixtyFourChannelBodyCoversAll512Bytes) {
  EepromImage image = patterned(CONFIGURATION_64_CHANNEL);
  set_header_checksum(image);
  set_radio_checksum(image);
  EXPECT_EQ(sum(image, 0, 512), IMAGE_CHECKSUM_TOTAL);
  // Flipping the lowest bit moves the sum by one, which cannot cancel out, so the last byte of the
  // image is shown to be covered.
  image[511] ^= 0x01;
  EXPECT_FALSE(check_radio_checksum(image));
}

// A check puts the computed checksum in its place and compares it with the byte that was there. It
// changes the image even when it returns false, so a caller that needs the stored byte must copy
// it first.
TEST(Checksums, AFailedCheckLeavesTheComputedByte) {
  EepromImage image = patterned(CONFIGURATION_9_CHANNEL);
  set_header_checksum(image);
  set_radio_checksum(image);
  const uint8_t good_header = image[HEADER_CHECKSUM_OFFSET], good_body = image[IMAGE_CHECKSUM_OFFSET];
  image[HEADER_CHECKSUM_OFFSET] ^= 0x55;
  image[IMAGE_CHECKSUM_OFFSET] ^= 0x55;
  EXPECT_FALSE(check_header_checksum(image));
  EXPECT_EQ(image[HEADER_CHECKSUM_OFFSET], good_header);
  // The header byte is right again, so the body comes out as before.
  EXPECT_FALSE(check_radio_checksum(image));
  EXPECT_EQ(image[IMAGE_CHECKSUM_OFFSET], good_body);
}

// Configuration 2 is neither 9 nor 64 channels. The size in use falls back to 256 bytes, yet there
// is no body checksum size, and setting leaves 0 in the checksum byte.
TEST(Checksums, OtherConfigurationNibbleSetsNoBodyChecksumButChecks256Bytes) {
  EepromImage image = patterned(2);
  EXPECT_EQ(image.size_in_use(), IMAGE_SIZE_9_CHANNEL);
  EXPECT_FALSE(body_checksum_size(image).has_value());
  set_radio_checksum(image);
  EXPECT_EQ(image[IMAGE_CHECKSUM_OFFSET], 0);
  // The result is ignored; what matters is the byte left behind, which brings the 256 bytes to the
  // total.
  check_radio_checksum(image);
  EXPECT_EQ(sum(image, 0, 256), IMAGE_CHECKSUM_TOTAL);
}

// --- Multi-byte values -------------------------------------------------------------------

TEST(MultiByteValues, SerialIsTwentyBitsLittleEndianAndKeepsThePlant) {
  EepromImage image;
  write_field(image, PLANT_FIELD, 1);
  // Low byte first: DE, BC, then the top digit A in the low nibble of byte 2 below the plant 1,
  // which makes 1A. As the plant is already there, byte 2 has to be merged and not overwritten.
  write_serial_number(image, 0xABCDE);
  EXPECT_EQ(bytes_at(image, 0, 3), "DE BC 1A");
  EXPECT_EQ(read_serial_number(image), 0xABCDEu);
  write_serial_number(image, 0x1FFFFF);  // the 21st bit has no place
  EXPECT_EQ(read_serial_number(image), 0xFFFFFu);
  EXPECT_EQ(read_field(image, PLANT_FIELD), 1);
}

TEST(MultiByteValues, BigEndianCodesReadBackUnsigned) {
  EepromImage image;
  // 40000 is above 32767, so a signed 16-bit reading would come back as -25536.
  write_big_endian(image, HARDWARE_CODE_ADDRESS, 40000);
  EXPECT_EQ(read_big_endian(image, HARDWARE_CODE_ADDRESS), 40000);
  EXPECT_EQ(image[HARDWARE_CODE_ADDRESS], 0x9C);
}

// Digits are gathered and everything else is passed over, the point included. Text without a digit
// gives 0.
TEST(MultiByteValues, AVersionNumberIsTheDigitsOfItsTextInOrder) {
  const struct {
    const char* text;
    uint32_t number;
  } cases[] = {
      {"V3.00", 300}, {"V4.00", 400}, {"1a2 b3", 123}, {"V0.07", 7}, {"", 0}, {"Version", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(version_number_of(c.text), c.number) << c.text;
}

// E7 is 1110 0111, so the field covers bits 3 and 4. Writing 6, binary 110, keeps 10, which is 2,
// and in its place that turns E7 into F7.
TEST(BitFields, WriteKeepsTheOtherBitsAndDropsExcessValueBits) {
  EepromImage image;
  image[SELCALL_OPTIONS_ADDRESS] = 0xFF;
  write_field(image, DECODE_GROUP_TYPE_FIELD, 0);
  EXPECT_EQ(image[SELCALL_OPTIONS_ADDRESS], 0xE7);
  write_field(image, DECODE_GROUP_TYPE_FIELD, 0x06);  // only the low two bits count
  EXPECT_EQ(read_field(image, DECODE_GROUP_TYPE_FIELD), 2);
  EXPECT_EQ(image[SELCALL_OPTIONS_ADDRESS], 0xF7);
}

// --- Byte map -------------------------------------------------------------------------

TEST(ByteMap, NamedFieldsNeverShareABitAndLieBeforeTheChannels) {
  // One mask of claimed bits for each byte address, filled while the map is walked.
  std::vector<uint8_t> used(CHANNEL_ENTRIES_ADDRESS, 0);
  for (const NamedImageField& f : image_byte_map()) {
    // ASSERT here, since the address is used as an index into used just below.
    ASSERT_LT(f.field.address, CHANNEL_ENTRIES_ADDRESS) << f.name;
    ASSERT_LE(f.field.shift + f.field.width, 8) << f.name;
    EXPECT_EQ(used[f.field.address] & f.field.mask(), 0) << f.name << " overlaps another field";
    used[f.field.address] |= f.field.mask();
  }
  // Every byte before the channels is mapped but the one that is not used
  // and the identities, which have records of their own.
  for (uint16_t a = 0; a < CHANNEL_ENTRIES_ADDRESS; ++a) {
    const bool identity = a >= ENCODE_IDENTITY_ADDRESS && a < INDIVIDUAL_RESPONSES_ADDRESS;
    // These bytes must stay unmapped: giving 0x6E a field means taking it out of this condition.
    // For the other bytes one mapped bit is enough.
    if (identity || a == 0x6E) {
      EXPECT_EQ(used[a], 0) << a;
      continue;
    }
    EXPECT_NE(used[a], 0) << "byte " << a << " is not in the map";
  }
}

// --- Channel ranges and entries -------------------------------------------------------------

struct RangeCase {
  uint16_t mask;
  uint8_t configuration;
  bool french;
  int first, last;
  uint16_t last_entry;
};

// Entries are six bytes long from 0x80, counted from the first channel of the range. Channel 64 of
// 1..64 lies at 0x80 + 63 * 6 = 0x1FA and ends exactly with the image; channel 60 of 0..60 lies at
// 0x80 + 60 * 6 = 0x1E8.
TEST(ChannelRanges, ByMaskConfigurationAndFrenchOptions) {
  const RangeCase cases[] = {
      {IMAGE_MASK_4, 0, true, 1, 9, 0xB0},    {IMAGE_MASK_4, 1, true, 1, 64, 0x1FA},
      {IMAGE_MASK_6, 0, true, 0, 9, 0xB6},    {IMAGE_MASK_6, 1, true, 0, 60, 0x1E8},
      {IMAGE_MASK_6, 1, false, 1, 64, 0x1FA},
  };
  for (const RangeCase& c : cases) {
    const ChannelRange r = find_channel_range(c.mask, c.configuration, c.french);
    EXPECT_EQ(r.first, c.first) << c.mask << "/" << int(c.configuration) << "/" << c.french;
    EXPECT_EQ(r.last, c.last) << c.mask << "/" << int(c.configuration) << "/" << c.french;
    EXPECT_EQ(channel_entry_address(r.last, r), c.last_entry);
    EXPECT_LE(channel_entry_address(r.last, r) + CHANNEL_ENTRY_SIZE, IMAGE_SIZE);
  }
  // With channels 0..60 the last entry ends at 0x1ED, before the French
  // repeater identities.
  const ChannelRange french = find_channel_range(IMAGE_MASK_6, 1, true);
  EXPECT_EQ(channel_entry_address(french.last, french) + CHANNEL_ENTRY_SIZE - 1, 0x1ED);
  EXPECT_EQ(scan_channel_offset(IMAGE_MASK_4), 0);
  EXPECT_EQ(scan_channel_offset(IMAGE_MASK_6), 1);
}

TEST(ChannelEntries, EveryFieldReadsBackFromItsBits) {
  ChannelEntry e;
  e.rx_invalid = false;
  e.rx_lockout = true;
  e.rx_half = 1;
  e.rx_number = 0x1ABC;
  e.valid_scan = true;
  e.tx_lockout = false;
  e.tx_half = 0;
  e.tx_number = 0x0123;
  e.selcall = true;
  e.community_repeater = false;
  e.rx_ctcss = 38;
  e.synth_switch = true;
  e.low_power = true;
  e.tx_ctcss = 63;
  EepromImage image;
  // Bytes 0 and 2 carry three flags above the top five bits of a number: 0 1 1 and 11010 from
  // 0x1ABC make 7A, and 1 0 0 with 00001 makes 81. Bytes 4 and 5 carry two flags above a six-bit
  // tone: 1 0 and 38 make A6, and 1 1 with 63 makes FF.
  write_channel_entry(image, CHANNEL_ENTRIES_ADDRESS, e);
  EXPECT_EQ(bytes_at(image, CHANNEL_ENTRIES_ADDRESS, 6), "7A BC 81 23 A6 FF");
  EXPECT_EQ(read_channel_entry(image, CHANNEL_ENTRIES_ADDRESS), e);
}

TEST(ChannelEntries, NoReceiveAndNoTransmitClearTheirBits) {
  ChannelEntry e;
  e.rx_invalid = true;
  e.rx_lockout = true;
  e.rx_half = 1;
  e.rx_number = 77;
  e.rx_ctcss = 5;
  e.tx_number = 0;
  e.tx_half = 1;
  e.tx_ctcss = 9;
  e.valid_scan = true;
  e.community_repeater = true;
  EepromImage image;
  // Filled with ones so that a bit left uncleared would show, and so that 0x85 and 0x8C prove that
  // nothing outside the six bytes is touched.
  image.bytes.fill(0xFF);
  write_channel_entry(image, 0x86, e);
  // Without receive, byte 0 keeps just the invalid bit, and lockout, half, number and receive tone
  // are dropped. Transmit number 0 likewise drops the transmit half and tone. Scan, 80 in byte 2,
  // and community repeater, 40 in byte 4, stay.
  EXPECT_EQ(bytes_at(image, 0x86, 6), "80 00 C0 00 40 00");
  EXPECT_EQ(image[0x85], 0xFF);
  EXPECT_EQ(image[0x8C], 0xFF);
}

// 0x2005 needs fourteen bits. It is written as no receive and as transmit number 0, so the channel
// falls silent instead of working on a wrong frequency.
TEST(ChannelEntries, ANumberBeyondThirteenBitsIsNeverCut) {
  ChannelEntry e;
  e.rx_invalid = false;
  e.rx_number = 0x2000 + 5;  // would reach the radio as step 5
  e.tx_number = 0x2000 + 5;
  EepromImage image;
  write_channel_entry(image, CHANNEL_ENTRIES_ADDRESS, e);
  const ChannelEntry back = read_channel_entry(image, CHANNEL_ENTRIES_ADDRESS);
  EXPECT_TRUE(back.rx_invalid);
  EXPECT_EQ(back.tx_number, 0);
}

// Three of the six bytes would still fit, but an entry is written whole or not at all, and reading
// gives a default entry.
TEST(ChannelEntries, AnEntryPastTheImageIsNeitherReadNorWritten) {
  EepromImage image;
  ChannelEntry e;
  e.rx_invalid = false;
  e.rx_number = 1;
  write_channel_entry(image, IMAGE_SIZE - 3, e);
  EXPECT_EQ(image[IMAGE_SIZE - 3], 0);
  EXPECT_EQ(read_channel_entry(image, IMAGE_SIZE - 3), ChannelEntry{});
}

// --- Selcall identities ------------------------------------------------------------------

struct IdentityCase {
  const char* text;
  uint8_t v_count;
  const char* read_back;
  uint8_t length;
};

// Five digit bytes set the limit at ten. Period 13 fills the low nibble beside the length, so ten
// digits make the last byte AD and a mix-up of the two nibbles would show.
TEST(SelcallIdentities, EncodeIdentitiesKeepAtMostTenDigits) {
  const IdentityCase cases[] = {
      {"", 0, "", 0},
      {"0", 0, "0", 1},
      {"12345abcdef", 0, "12345ABCDE", 10},  // 11 characters: the first 10
      {"1234567890", 0, "1234567890", 10},
      {"V1v2D", 1, "V1V2V", 5},
      {"V1v2D", 0, "D1D2D", 5},
      {"1 3", 0, "103", 3},  // a blank is digit 0
  };
  for (const IdentityCase& c : cases) {
    const EncodeIdentity id = make_encode_identity(c.text, 13);
    EXPECT_EQ(id.length, c.length) << c.text;
    EXPECT_EQ(id.tone_period, 13) << c.text;
    EepromImage image;
    write_encode_identity(image, FRENCH_REPEATER_2_ADDRESS, id);
    EXPECT_EQ(identity_text(read_encode_identity(image, FRENCH_REPEATER_2_ADDRESS), c.v_count), c.read_back)
        << c.text;
  }
}

// Four digit bytes set the limit at eight; length and tone period share byte 4.
TEST(SelcallIdentities, DecodeIdentitiesKeepAtMostEightDigits) {
  const IdentityCase cases[] = {
      {"123456789", 0, "12345678", 8},
      {"12345678", 0, "12345678", 8},
      {"1234567", 0, "1234567", 7},
  };
  for (const IdentityCase& c : cases) {
    const DecodeIdentity id = make_decode_identity(c.text, 2);
    EXPECT_EQ(id.length, c.length) << c.text;
    EepromImage image;
    write_decode_identity(image, decode_identity_address(2), id);
    EXPECT_EQ(image[decode_identity_address(2) + 4] & 0x0F, 2);
    EXPECT_EQ(identity_text(read_decode_identity(image, decode_identity_address(2)), c.v_count), c.read_back);
  }
}

TEST(SelcallIdentities, TheLengthNibbleDecidesHowManyDigitsAreRead) {
  EepromImage image;
  for (uint16_t a = 0; a < 5; ++a) image[ENCODE_IDENTITY_ADDRESS + a] = 0x12;
  image[ENCODE_IDENTITY_ADDRESS + 5] = 0x03;  // length 0
  EXPECT_EQ(identity_text(read_encode_identity(image, ENCODE_IDENTITY_ADDRESS), 0), "");
  // A length above ten is held to ten, so reading ends with the last digit byte.
  image[ENCODE_IDENTITY_ADDRESS + 5] = 0xF3;  // 15: all ten
  EXPECT_EQ(identity_text(read_encode_identity(image, ENCODE_IDENTITY_ADDRESS), 0), "1212121212");
}

TEST(SelcallIdentities, RepeaterIdentitiesBeyondA256ByteRadioReadAsTheImageHoldsThem) {
  EepromImage image = patterned(CONFIGURATION_9_CHANNEL);
  // Zeros give length 0 and so an empty text. Reading is not refused because the configuration is
  // the 9-channel one.
  std::fill(image.bytes.begin() + FRENCH_REPEATER_1_ADDRESS, image.bytes.end(), 0);
  EXPECT_EQ(identity_text(read_encode_identity(image, FRENCH_REPEATER_1_ADDRESS), 1), "");
  EXPECT_EQ(identity_text(read_encode_identity(image, FRENCH_REPEATER_2_ADDRESS), 1), "");
}

// --- Edition limits ---------------------------------------------------------------------

// The editions' own limits are edition data (tests/programmer); here the
// limits in force are whatever a program installs, and before that none.
TEST(BandLimits, TheLimitsInForceAreTheInstalledOnes) {
  const BandLimits* before = &band_limits();
  EXPECT_FALSE(band_limits().bands[BAND_U].holds("44000000"));
  EXPECT_FALSE(band_limits().uhf_cb.holds("46800000"));

  BandLimits installed{};
  installed.bands[BAND_U] = {"44000000", "47000000"};
  installed.uhf_cb = {"47642500", "47740001"};
  set_band_limits(installed);
  // The same address comes back: set_band_limits keeps a reference and no copy, so the installed
  // object must live as long as it is in force.
  EXPECT_EQ(&band_limits(), &installed);
  EXPECT_STREQ(band_limits().bands[BAND_U].low, "44000000");
  // Both ends belong to the band: 47000000 is held and 47000001 is not.
  EXPECT_TRUE(band_limits().bands[BAND_U].holds("47000000"));
  EXPECT_FALSE(band_limits().bands[BAND_U].holds("47000001"));
  EXPECT_TRUE(band_limits().uhf_cb.holds("47642500"));
  EXPECT_FALSE(band_limits().uhf_cb.holds("47642499"));
  // installed ends with this test, so the earlier limits have to be back in force before it
  // returns.
  set_band_limits(*before);
}

}  // namespace

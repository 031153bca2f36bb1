// The radio's EEPROM image: byte x of the image is EEPROM address x. The
// layout is the radio's, so it binds every writer and reader exactly; it is
// kept here as named addresses and bit fields, and every multi-byte value is
// read and written byte by byte with its own byte order.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace personality {

// --- Size and masks ----------------------------------------------------------------

constexpr size_t IMAGE_SIZE = 512;
constexpr size_t IMAGE_SIZE_9_CHANNEL = 256;  // what a 9-channel radio holds

// The control-program option sets the codec writes for.
// Printed by both programs before the five-digit hardware serial ("8470 003").
constexpr std::array<uint8_t, 4> HARDWARE_CODE_PREFIX = {0x84, 0x70, 0x00, 0x03};

constexpr uint16_t IMAGE_MASK_4 = 4;
constexpr uint16_t IMAGE_MASK_6 = 6;

struct EepromImage {
  std::array<uint8_t, IMAGE_SIZE> bytes{};

  uint8_t& operator[](size_t address) { return bytes[address]; }
  uint8_t operator[](size_t address) const { return bytes[address]; }
  // 512 with the 64-channel configuration nibble, else 256.
  size_t size_in_use() const;
};

// --- Byte map ------------------------------------------------------------------------
// Whole-byte and multi-byte values.
constexpr uint16_t SERIAL_NUMBER_ADDRESS = 0x00;  // 20 bits, little-endian, into 0x02's low nibble
constexpr uint16_t HEADER_CHECKSUM_OFFSET = 0x03;
constexpr uint16_t CONFIGURATION_ADDRESS = 0x04;
constexpr uint16_t HARDWARE_ADDRESS = 0x05;
constexpr uint16_t BAND_CONSTANTS_ADDRESS = 0x06;  // 4 bytes, by band
constexpr uint16_t PROGRAMMER_SERIAL_ADDRESS = 0x0A;  // big-endian
constexpr uint16_t OPTIONS_ADDRESS = 0x0C;
constexpr uint16_t KEYS_2_4_ADDRESS = 0x0D;
constexpr uint16_t KEYS_1_3_ADDRESS = 0x0E;
constexpr uint16_t TIMER_1_ADDRESS = 0x0F;  // Tx limit or conversation timer, s
constexpr uint16_t TIMER_2_ADDRESS = 0x10;  // Re-PTT limit or re-conversation timer, s
constexpr uint16_t CHANNEL_OPTIONS_ADDRESS = 0x11;
constexpr uint16_t POWER_ON_CHANNEL_ADDRESS = 0x12;
constexpr uint16_t CHANNEL_SPACING_ADDRESS = 0x13;
constexpr uint16_t ENCODE_TONE_SET_ADDRESS = 0x14;
constexpr uint16_t DECODE_TONE_SET_ADDRESS = 0x15;
constexpr uint16_t LEAD_IN_COUNT_ADDRESS = 0x16;
constexpr uint16_t LEAD_IN_STEP_ADDRESS = 0x17;  // delay = count x step, ms
constexpr uint16_t LEAD_OUT_DELAY_ADDRESS = 0x18;
constexpr uint16_t REPEAT_GROUP_TONE_ADDRESS = 0x19;
constexpr uint16_t LEAD_IN_TONE_ADDRESS = 0x1A;
constexpr uint16_t ENCODE_IDENTITY_ADDRESS = 0x1B;  // 7 x EncodeIdentity
constexpr uint16_t DECODE_IDENTITY_ADDRESS = 0x45;  // 3 x DecodeIdentity
constexpr uint16_t INDIVIDUAL_RESPONSES_ADDRESS = 0x54;
constexpr uint16_t GROUP_RESPONSES_ADDRESS = 0x55;
constexpr uint16_t RESET_RESPONSES_ADDRESS = 0x56;
constexpr uint16_t PTT_ON_ADDRESS = 0x57;
constexpr uint16_t PTT_OFF_ADDRESS = 0x58;
constexpr uint16_t ALARM_OPTIONS_ADDRESS = 0x59;
constexpr uint16_t EMERGENCY_COUNT_ADDRESS = 0x5A;
constexpr uint16_t ALARM_CHANNEL_ADDRESS = 0x5B;
constexpr uint16_t SEND_1_KEY_ADDRESS = 0x5C;
constexpr uint16_t SEND_2_KEY_ADDRESS = 0x5D;
constexpr uint16_t REMOVE_CRADLE_ADDRESS = 0x5E;
constexpr uint16_t REPLACE_CRADLE_ADDRESS = 0x5F;
constexpr uint16_t TIMED_RESET_OPTIONS_ADDRESS = 0x60;
constexpr uint16_t TIMED_RESET_WAIT_ADDRESS = 0x61;
constexpr uint16_t SELCALL_OPTIONS_ADDRESS = 0x62;
constexpr uint16_t QUEUEING_ADDRESS = 0x63;
constexpr uint16_t POWER_ON_STATUS_ADDRESS = 0x64;  // two BCD digits
constexpr uint16_t FRENCH_OPTIONS_ADDRESS = 0x65;
constexpr uint16_t RESET_TONE_ADDRESS = 0x66;
constexpr uint16_t V_COUNT_ADDRESS = 0x67;
constexpr uint16_t FIXED_CONSTANTS_ADDRESS = 0x68;  // 2 bytes: 40, 10
constexpr uint16_t GROUP_REMOTE_RESET_ADDRESS = 0x6A;
constexpr uint16_t TIMED_ANI_ADDRESS = 0x6B;
constexpr uint16_t KILL_TIMER_ADDRESS = 0x6C;            // s x 10, modulo 256
constexpr uint16_t FRENCH_IGNORE_TIMER_ADDRESS = 0x6D;   // s x 10, modulo 256
constexpr uint16_t IMAGE_CHECKSUM_OFFSET = 0x6F;
constexpr uint16_t HARDWARE_CODE_ADDRESS = 0x70;     // big-endian
constexpr uint16_t APPLICATION_CODE_ADDRESS = 0x72;  // big-endian; 0 no signalling plan
constexpr uint16_t SCAN_OPTIONS_ADDRESS = 0x74;
constexpr uint16_t SCAN_SLOTS_ADDRESS = 0x75;  // 10 slots: channel + offset, 0 empty
constexpr size_t SCAN_SLOT_COUNT = 10;
constexpr uint16_t PRIORITY_CHANNEL_ADDRESS = 0x7F;  // channel + offset, 0 none
constexpr uint16_t CHANNEL_ENTRIES_ADDRESS = 0x80;
constexpr uint16_t FRENCH_REPEATER_1_ADDRESS = 0x1F4;
constexpr uint16_t FRENCH_REPEATER_2_ADDRESS = 0x1FA;

// The radio answers reads here with its control-program code; never part of
// an image.
constexpr uint16_t CONTROL_CODE_ADDRESS = 0x7E01;
constexpr size_t CONTROL_CODE_SIZE = 3;

// A bit field of one byte: `width` bits from bit `shift` up.
struct ImageField {
  uint16_t address;
  uint8_t shift;
  uint8_t width;
  constexpr uint8_t mask() const { return static_cast<uint8_t>(((1u << width) - 1u) << shift); }
};
constexpr ImageField image_bit(uint16_t address, uint8_t bit) { return {address, bit, 1}; }

uint8_t read_field(const EepromImage& image, ImageField field);
// Every other bit of the byte keeps its value; value bits beyond the width
// are dropped.
void write_field(EepromImage& image, ImageField field, unsigned value);

// Byte 0x02 and the configuration byte.
constexpr ImageField SERIAL_HIGH_NIBBLE{0x02, 0, 4};
constexpr ImageField PLANT_FIELD{0x02, 4, 4};  // 0 Marrick, 1 Hollmere
constexpr ImageField CHANNEL_CONFIGURATION_FIELD{CONFIGURATION_ADDRESS, 4, 4};  // 0 nine, 1 sixty-four
constexpr ImageField BAND_FIELD{CONFIGURATION_ADDRESS, 0, 4};
constexpr uint8_t CONFIGURATION_9_CHANNEL = 0;
constexpr uint8_t CONFIGURATION_64_CHANNEL = 1;

// Byte 0x05, radio hardware.
constexpr ImageField CRYSTAL_CODE_FIELD{HARDWARE_ADDRESS, 0, 3};
constexpr ImageField SELCALL_HARDWARE_BIT = image_bit(HARDWARE_ADDRESS, 3);
constexpr ImageField CTCSS_HARDWARE_BIT = image_bit(HARDWARE_ADDRESS, 4);
constexpr ImageField RTB_BIT = image_bit(HARDWARE_ADDRESS, 5);
constexpr ImageField RTB_HARDWARE_BIT = image_bit(HARDWARE_ADDRESS, 6);
constexpr ImageField CORRELATOR_BIT = image_bit(HARDWARE_ADDRESS, 7);

// Byte 0x0C, general options.
constexpr ImageField KEY_BEEPS_BIT = image_bit(OPTIONS_ADDRESS, 0);
constexpr ImageField TX_INHIBIT_BIT = image_bit(OPTIONS_ADDRESS, 1);
// Mask 6: channel 0 exists and the French repeater identities are held.
constexpr ImageField CHANNEL_ZERO_BIT = image_bit(OPTIONS_ADDRESS, 2);
constexpr ImageField KILL_FEATURE_BIT = image_bit(OPTIONS_ADDRESS, 3);
constexpr ImageField TX_LIMIT_TIMERS_BIT = image_bit(OPTIONS_ADDRESS, 4);  // 0: conversation timers
constexpr ImageField EXTENDED_FIRST_TONE_BIT = image_bit(OPTIONS_ADDRESS, 6);

// Key functions: one option index a nibble.
constexpr ImageField KEY_1_FIELD{KEYS_1_3_ADDRESS, 4, 4};
constexpr ImageField KEY_2_FIELD{KEYS_2_4_ADDRESS, 4, 4};
constexpr ImageField KEY_3_FIELD{KEYS_1_3_ADDRESS, 0, 4};
constexpr ImageField KEY_4_FIELD{KEYS_2_4_ADDRESS, 0, 4};

// Byte 0x11, general channel options.
constexpr ImageField MUTE_SQUELCH_DEFEAT_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 7);
constexpr ImageField MUTE_CTCSS_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 6);
constexpr ImageField MUTE_SELCALL_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 5);
constexpr ImageField RESET_ON_CALL_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 4);
constexpr ImageField RESET_CALLED_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 3);
constexpr ImageField EXECUTE_PENDING_RESET_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 2);
constexpr ImageField REMOVE_QUEUED_ENCODES_BIT = image_bit(CHANNEL_OPTIONS_ADDRESS, 1);

constexpr ImageField CHANNEL_SPACING_FIELD{CHANNEL_SPACING_ADDRESS, 0, 2};
constexpr ImageField ENCODE_TONE_SET_FIELD{ENCODE_TONE_SET_ADDRESS, 0, 5};
constexpr ImageField DECODE_TONE_SET_FIELD{DECODE_TONE_SET_ADDRESS, 0, 5};

// Tones: one hexadecimal digit a nibble.
constexpr ImageField REPEAT_TONE_FIELD{REPEAT_GROUP_TONE_ADDRESS, 0, 4};
constexpr ImageField GROUP_TONE_FIELD{REPEAT_GROUP_TONE_ADDRESS, 4, 4};
constexpr ImageField LEAD_IN_TONE_FIELD{LEAD_IN_TONE_ADDRESS, 0, 4};
constexpr ImageField LEAD_IN_TONE_REQUIRED_BIT = image_bit(LEAD_IN_TONE_ADDRESS, 6);
constexpr ImageField SPECIAL_NO_TONE_BIT = image_bit(LEAD_IN_TONE_ADDRESS, 7);
constexpr ImageField RESET_TONE_FIELD{RESET_TONE_ADDRESS, 4, 4};

// PTT on and off: ANI option in bits 6-7, bit 5 set unless it is Disabled.
constexpr ImageField PTT_ON_ANI_FIELD{PTT_ON_ADDRESS, 6, 2};
constexpr ImageField PTT_ON_ANI_ACTIVE_BIT = image_bit(PTT_ON_ADDRESS, 5);
constexpr ImageField PTT_ON_UNMUTE_SELCALL_BIT = image_bit(PTT_ON_ADDRESS, 4);
constexpr ImageField PTT_OFF_ANI_FIELD{PTT_OFF_ADDRESS, 6, 2};
constexpr ImageField PTT_OFF_ANI_ACTIVE_BIT = image_bit(PTT_OFF_ADDRESS, 5);
constexpr uint8_t ANI_DISABLED_OPTION = 3;

// Byte 0x59, alarm.
constexpr ImageField ALARM_DISPLAY_FIELD{ALARM_OPTIONS_ADDRESS, 0, 2};
constexpr ImageField ALARM_EXIT_ON_POWER_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 2);
constexpr ImageField ALARM_FRENCH_ENCODING_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 3);
constexpr ImageField ALARM_IDENTITY_REPEAT_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 4);
constexpr ImageField ALARM_COVERT_MICROPHONE_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 5);
constexpr ImageField ALARM_OPEN_SELCALL_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 6);
constexpr ImageField ALARM_EXTERNAL_BIT = image_bit(ALARM_OPTIONS_ADDRESS, 7);
constexpr uint8_t NO_ALARM_CHANNEL_MASK_4 = 0x00;
constexpr uint8_t NO_ALARM_CHANNEL_MASK_6 = 0xFF;

// Send keys 0x5C and 0x5D, the same layout each.
struct SendKeyBits {
  ImageField unmute_selcall, inhibited_on_carrier, inhibited_on_ptt, dequeue_on_repress;
  ImageField identity_1, identity_3;  // identity 3 sets bit 2, any other bit 3
  ImageField french_encoding, start_timed_reset;
};
constexpr SendKeyBits send_key_bits(uint16_t address) {
  return {image_bit(address, 7), image_bit(address, 6), image_bit(address, 5), image_bit(address, 4),
          image_bit(address, 3), image_bit(address, 2), image_bit(address, 1), image_bit(address, 0)};
}
constexpr SendKeyBits SEND_1_KEY_BITS = send_key_bits(SEND_1_KEY_ADDRESS);
constexpr SendKeyBits SEND_2_KEY_BITS = send_key_bits(SEND_2_KEY_ADDRESS);

// Decode responses: individual 0x54, group 0x55, reset 0x56, group remote
// reset 0x6A.
constexpr ImageField INDIVIDUAL_CONTINUOUS_ALERT_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 7);
constexpr ImageField INDIVIDUAL_URGENT_ALERT_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 6);
constexpr ImageField INDIVIDUAL_TIMED_RESET_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 5);
constexpr ImageField INDIVIDUAL_ACKNOWLEDGE_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 4);
constexpr ImageField INDIVIDUAL_DELAYED_ACK_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 3);
constexpr ImageField INDIVIDUAL_EXT_OUTPUT_ON_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 2);
constexpr ImageField INDIVIDUAL_EXT_OUTPUT_TIMED_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 1);
constexpr ImageField INDIVIDUAL_CALLED_INDIC_ON_BIT = image_bit(INDIVIDUAL_RESPONSES_ADDRESS, 0);
constexpr ImageField GROUP_UNMUTE_SELCALL_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 7);
constexpr ImageField GROUP_NORMAL_ALERT_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 6);
constexpr ImageField GROUP_GROUP_ALERT_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 5);
constexpr ImageField GROUP_CALLED_INDIC_ON_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 4);
constexpr ImageField GROUP_TIMED_RESET_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 3);
constexpr ImageField GROUP_INHIBIT_PTT_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 2);
constexpr ImageField GROUP_ACKNOWLEDGE_BIT = image_bit(GROUP_RESPONSES_ADDRESS, 1);
constexpr ImageField RESET_URGENT_DECODE_1_BIT = image_bit(RESET_RESPONSES_ADDRESS, 7);
constexpr ImageField RESET_DECODE_MUTE_SELCALL_BIT = image_bit(RESET_RESPONSES_ADDRESS, 6);
constexpr ImageField RESET_DECODE_STOP_ALERTS_BIT = image_bit(RESET_RESPONSES_ADDRESS, 5);
constexpr ImageField RESET_DECODE_CALLED_INDIC_OFF_BIT = image_bit(RESET_RESPONSES_ADDRESS, 4);
constexpr ImageField RESET_DECODE_ACKNOWLEDGE_BIT = image_bit(RESET_RESPONSES_ADDRESS, 3);
constexpr ImageField RESET_DECODE_NORMAL_ALERT_BIT = image_bit(RESET_RESPONSES_ADDRESS, 2);
constexpr ImageField RESET_DECODE_EXT_OUTPUT_OFF_BIT = image_bit(RESET_RESPONSES_ADDRESS, 1);
constexpr ImageField REMOTE_RESET_MUTE_SELCALL_BIT = image_bit(GROUP_REMOTE_RESET_ADDRESS, 6);
constexpr ImageField REMOTE_RESET_CANCEL_ALERTS_BIT = image_bit(GROUP_REMOTE_RESET_ADDRESS, 5);
constexpr ImageField REMOTE_RESET_CALLED_INDIC_OFF_BIT = image_bit(GROUP_REMOTE_RESET_ADDRESS, 4);
constexpr ImageField REMOTE_RESET_EXT_OUTPUT_OFF_BIT = image_bit(GROUP_REMOTE_RESET_ADDRESS, 1);

// Cradle removed (0x5E) and replaced (0x5F).
constexpr ImageField REMOVE_CRADLE_ANI_FIELD{REMOVE_CRADLE_ADDRESS, 6, 2};
constexpr ImageField REMOVE_CRADLE_ENCODE_2_BIT = image_bit(REMOVE_CRADLE_ADDRESS, 5);  // encode 1 or 2, less 1
constexpr ImageField REMOVE_CRADLE_UNMUTE_CTCSS_BIT = image_bit(REMOVE_CRADLE_ADDRESS, 4);
constexpr ImageField REMOVE_CRADLE_UNMUTE_SELCALL_BIT = image_bit(REMOVE_CRADLE_ADDRESS, 3);
constexpr ImageField REMOVE_CRADLE_DISABLE_RESET_BIT = image_bit(REMOVE_CRADLE_ADDRESS, 2);
constexpr ImageField REMOVE_CRADLE_SET_ON_CALL_BIT = image_bit(REMOVE_CRADLE_ADDRESS, 1);
constexpr ImageField REPLACE_CRADLE_ANI_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 7);
constexpr ImageField REPLACE_CRADLE_ENCODE_2_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 6);
constexpr ImageField REPLACE_CRADLE_MUTE_CTCSS_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 5);
constexpr ImageField REPLACE_CRADLE_MUTE_SELCALL_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 4);
constexpr ImageField REPLACE_CRADLE_ENABLE_RESET_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 3);
constexpr ImageField REPLACE_CRADLE_CLEAR_ON_CALL_BIT = image_bit(REPLACE_CRADLE_ADDRESS, 2);

// Byte 0x60, timed reset.
constexpr ImageField RESET_MUTE_CTCSS_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 7);
constexpr ImageField RESET_MUTE_SELCALL_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 6);
constexpr ImageField RESET_CLEAR_CALLED_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 5);
constexpr ImageField RESET_STOP_ALERTS_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 4);
constexpr ImageField RESET_REENABLE_PTT_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 3);
constexpr ImageField EXT_OUTPUT_URGENT_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 2);
constexpr ImageField RESET_EXT_OUTPUT_OFF_BIT = image_bit(TIMED_RESET_OPTIONS_ADDRESS, 1);

// Byte 0x62, selcall.
constexpr ImageField SELCALL_MODE_ENCODE_BIT = image_bit(SELCALL_OPTIONS_ADDRESS, 7);
constexpr ImageField SELCALL_MODE_ENC_DEC_BIT = image_bit(SELCALL_OPTIONS_ADDRESS, 6);
constexpr ImageField OPEN_SELCALL_BIT = image_bit(SELCALL_OPTIONS_ADDRESS, 5);
constexpr ImageField DECODE_GROUP_TYPE_FIELD{SELCALL_OPTIONS_ADDRESS, 3, 2};
constexpr ImageField THIRD_TONE_RESET_BIT = image_bit(SELCALL_OPTIONS_ADDRESS, 2);
constexpr ImageField FIVE_PLUS_ONE_BIT = image_bit(SELCALL_OPTIONS_ADDRESS, 1);

// Byte 0x63: bit 1 + i for encode identity i, bit 0 when any is set.
constexpr ImageField ANY_QUEUEING_BIT = image_bit(QUEUEING_ADDRESS, 0);
constexpr ImageField queueing_bit(int identity) { return image_bit(QUEUEING_ADDRESS, static_cast<uint8_t>(1 + identity)); }

// Byte 0x65, French options.
constexpr ImageField FRENCH_REPEATER_IDENTITY_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 0);
constexpr ImageField FRENCH_CALLER_FIRST_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 1);
constexpr ImageField FRENCH_POWER_ON_REPEATER_2_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 2);
constexpr ImageField FRENCH_ALWAYS_CLEAR_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 3);
constexpr ImageField FRENCH_DECODING_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 4);
constexpr ImageField FRENCH_CALLED_ONLY_BIT = image_bit(FRENCH_OPTIONS_ADDRESS, 5);

constexpr ImageField SCAN_CHANGES_PRIORITY_BIT = image_bit(SCAN_OPTIONS_ADDRESS, 7);

// Every named bit field and whole byte of the map, for checks and dumps.
struct NamedImageField {
  const char* name;
  ImageField field;
};
std::span<const NamedImageField> image_byte_map();

// --- Multi-byte values -----------------------------------------------------------------

// 20-bit serial number: 0x00 low, 0x01, then the low nibble of 0x02 (the
// plant nibble keeps its value).
uint32_t read_serial_number(const EepromImage& image);
void write_serial_number(EepromImage& image, uint32_t serial);
// The number made of the decimal digits of a version text, in order, other
// characters skipped ("V4.00" gives 400): the programs write it where the
// serial number goes.
uint32_t version_number_of(std::string_view text);

uint16_t read_big_endian(const EepromImage& image, uint16_t address);
void write_big_endian(EepromImage& image, uint16_t address, uint16_t value);

// --- Checksums -------------------------------------------------------------------------

// A balanced range of image bytes sums to this, modulo 256.
constexpr uint8_t IMAGE_CHECKSUM_TOTAL = 0x5A;

// (0x5A - the sum of image bytes first..end-1) modulo 256; 0x5A when first is
// not below end. An end past the image counts as its end.
uint8_t calculate_image_checksum(const EepromImage& image, uint16_t first, uint16_t end);

// N for a body checksum: 256 or 512 by the configuration nibble, none for a
// nibble that is neither (byte 0x6F then stays 0).
std::optional<size_t> body_checksum_size(const EepromImage& image);

// Header: bytes 0..3 sum to 0x5A.
void set_header_checksum(EepromImage& image);
// Radio form: bytes 0..N-1 sum to 0x5A (set the header first).
void set_radio_checksum(EepromImage& image);
// Job form: bytes 4..N-1 sum to 0x5A.
void set_job_checksum(EepromImage& image);

// Checks recompute the byte by the same rule (N = size_in_use()), leave the
// computed value in the image and tell whether it matched the stored one.
bool check_header_checksum(EepromImage& image);
bool check_radio_checksum(EepromImage& image);
bool check_job_checksum(EepromImage& image);

// --- Bands --------------------------------------------------------------------------

enum Band : uint8_t {
  BAND_E = 0,
  BAND_B,
  BAND_A,
  BAND_K1,
  BAND_K2,
  BAND_TM,
  BAND_U,
  BAND_W1,
  BAND_W4,
  BAND_T4,
};
constexpr size_t BAND_COUNT = 10;

struct BandData {
  const char* letters;
  uint32_t base_hz;  // synthesizer numbers count from here
  std::array<uint8_t, 4> constants;  // image bytes 6..9
};
// Indexed by band; the radio's, the same for every edition.
extern const std::array<BandData, BAND_COUNT> BAND_TABLE;

// Bytes 0x68, 0x69 for every band.
constexpr std::array<uint8_t, 2> FIXED_BAND_CONSTANTS = {40, 10};

uint8_t read_image_band(const EepromImage& image);
uint8_t read_image_configuration(const EepromImage& image);
// Bytes 6..9 and 0x68..0x69 for the image's band; a band above 9 leaves them.
void write_band_constants(EepromImage& image);

// Edition data: where each band's frequencies may lie and the UHF CB range,
// 8-digit texts compared as texts, both ends inclusive. The default range
// holds no frequency.
struct FrequencyRange {
  const char* low = "";
  const char* high = "";
  bool holds(std::string_view frequency) const {
    return std::string_view(low) <= frequency && frequency <= std::string_view(high);
  }
};
struct BandLimits {
  std::array<FrequencyRange, BAND_COUNT> bands;
  FrequencyRange uhf_cb;
};
// The limits in force: the edition's, which each program installs at start
// from its edition record (none before that). The record must outlive its
// use.
const BandLimits& band_limits();
void set_band_limits(const BandLimits& limits);

// --- Channel range ----------------------------------------------------------------------

struct ChannelRange {
  int first;
  int last;
  int count() const { return last - first + 1; }
};
// By mask, configuration nibble and the French options.
ChannelRange find_channel_range(uint16_t mask, uint8_t configuration, bool french_options);

// Scan slots and the priority channel count from 1 with Mask 6 (it has a
// channel 0, and 0 means none).
constexpr uint8_t scan_channel_offset(uint16_t mask) { return mask == IMAGE_MASK_6 ? 1 : 0; }

// --- Channel entry -------------------------------------------------------------------

constexpr size_t CHANNEL_ENTRY_SIZE = 6;
constexpr uint16_t SYNTH_NUMBER_MAX = 0x1FFF;  // 13 bits

// One channel as the radio holds it. A receive number above 13 bits is
// written as no receive, a transmit number above 13 bits as no transmit:
// a cut number would put the radio on another frequency.
struct ChannelEntry {
  bool rx_invalid = true;
  bool rx_lockout = false;
  uint8_t rx_half = 0;
  uint16_t rx_number = 0;
  bool valid_scan = false;
  bool tx_lockout = false;  // also set whenever there is no transmit
  uint8_t tx_half = 0;
  uint16_t tx_number = 0;  // 0: no transmit
  bool selcall = false;
  bool community_repeater = false;
  uint8_t rx_ctcss = 0;  // 6 bits
  bool synth_switch = false;
  bool low_power = false;
  uint8_t tx_ctcss = 0;  // 6 bits

  bool operator==(const ChannelEntry&) const = default;
};

// Bit 7 of an entry's byte 0: the channel does not receive.
constexpr ImageField channel_rx_invalid_bit(uint16_t entry_address) { return image_bit(entry_address, 7); }

uint16_t channel_entry_address(int channel, const ChannelRange& range);
ChannelEntry read_channel_entry(const EepromImage& image, uint16_t address);
// With no receive, bytes 0 and 1 become 0x80, 0 and the receive CTCSS 0;
// with no transmit, byte 2 keeps only the scan bit and the lockout bit set,
// byte 3 and the transmit CTCSS become 0.
void write_channel_entry(EepromImage& image, uint16_t address, const ChannelEntry& entry);

// --- Selcall identities -------------------------------------------------------------

// Digit nibbles: '0'-'9' 0..9, 'A'-'F' 10..15, the variable digit 'V' as
// 0xD. A nibble 0xD reads back as 'V' while the image's V count (byte
// 0x67) is not 0, else as 'D'.
constexpr uint8_t V_DIGIT_NIBBLE = 0xD;

template <size_t Digits>
struct SelcallIdentity {
  static constexpr size_t DIGITS = Digits;
  static constexpr size_t SIZE = Digits / 2 + 1;  // digit bytes, then length and tone period

  std::array<uint8_t, Digits> digits{};  // one nibble each
  uint8_t length = 0;                    // at most Digits
  uint8_t tone_period = 0;               // option index

  bool operator==(const SelcallIdentity&) const = default;
};
// Seven at 0x1B, and the two French repeater identities.
using EncodeIdentity = SelcallIdentity<10>;
// Three at 0x45.
using DecodeIdentity = SelcallIdentity<8>;

constexpr uint16_t encode_identity_address(int i) { return static_cast<uint16_t>(ENCODE_IDENTITY_ADDRESS + 6 * i); }
constexpr uint16_t decode_identity_address(int i) { return static_cast<uint16_t>(DECODE_IDENTITY_ADDRESS + 5 * i); }
constexpr size_t ENCODE_IDENTITY_COUNT = 7;
constexpr size_t DECODE_IDENTITY_COUNT = 3;

EncodeIdentity read_encode_identity(const EepromImage& image, uint16_t address);
DecodeIdentity read_decode_identity(const EepromImage& image, uint16_t address);
void write_encode_identity(EepromImage& image, uint16_t address, const EncodeIdentity& identity);
void write_decode_identity(EepromImage& image, uint16_t address, const DecodeIdentity& identity);

// An identity text coded: digits past the text and blanks give 0; the
// length is the text's, at most the digit count (a longer text keeps its
// first digits).
EncodeIdentity make_encode_identity(std::string_view text, uint8_t tone_period);
DecodeIdentity make_decode_identity(std::string_view text, uint8_t tone_period);
// The first `length` digits as text, by the V count rule.
std::string identity_text(const EncodeIdentity& identity, uint8_t v_count);
std::string identity_text(const DecodeIdentity& identity, uint8_t v_count);

// Byte 0x67: the most V digits in one identity; 1 when there are none and
// 5+1 encoding is on, so that the radio still treats 0xD as V.
uint8_t compute_v_count(uint8_t highest_v_digits, bool five_plus_one);

}  // namespace personality

#include "personality/image.h"

#include <algorithm>
#include <iterator>

namespace personality {
namespace {

// Lets a full byte sit in the same table as bit fields: shift 0 and width 8 give mask 0xFF.
constexpr ImageField whole_byte(uint16_t address) { return {address, 0, 8}; }

// Roughly in address order. The send keys and the queueing byte are listed whole although the
// header also names their bits. Identities and channel entries are not listed, since they are
// repeated records with readers of their own.
constexpr NamedImageField BYTE_MAP[] = {
    {"serial number, low byte", whole_byte(SERIAL_NUMBER_ADDRESS)},
    {"serial number, middle byte", whole_byte(SERIAL_NUMBER_ADDRESS + 1)},
    {"serial number, bits 16-19", SERIAL_HIGH_NIBBLE},
    {"plant of manufacture", PLANT_FIELD},
    {"header checksum", whole_byte(HEADER_CHECKSUM_OFFSET)},
    {"channel configuration", CHANNEL_CONFIGURATION_FIELD},
    {"frequency band", BAND_FIELD},
    {"reference crystal", CRYSTAL_CODE_FIELD},
    {"selcall hardware", SELCALL_HARDWARE_BIT},
    {"CTCSS hardware", CTCSS_HARDWARE_BIT},
    {"RTB", RTB_BIT},
    {"RTB hardware", RTB_HARDWARE_BIT},
    {"correlator", CORRELATOR_BIT},
    {"band constant 1", whole_byte(BAND_CONSTANTS_ADDRESS)},
    {"band constant 2", whole_byte(BAND_CONSTANTS_ADDRESS + 1)},
    {"band constant 3", whole_byte(BAND_CONSTANTS_ADDRESS + 2)},
    {"band constant 4", whole_byte(BAND_CONSTANTS_ADDRESS + 3)},
    {"programmer serial, high byte", whole_byte(PROGRAMMER_SERIAL_ADDRESS)},
    {"programmer serial, low byte", whole_byte(PROGRAMMER_SERIAL_ADDRESS + 1)},
    {"key beeps", KEY_BEEPS_BIT},
    {"TX inhibit", TX_INHIBIT_BIT},
    {"channel 0 and French identities", CHANNEL_ZERO_BIT},
    {"kill feature", KILL_FEATURE_BIT},
    {"Tx limit timers", TX_LIMIT_TIMERS_BIT},
    {"extended first tone decode", EXTENDED_FIRST_TONE_BIT},
    {"key 2", KEY_2_FIELD},
    {"key 4", KEY_4_FIELD},
    {"key 1", KEY_1_FIELD},
    {"key 3", KEY_3_FIELD},
    {"timer 1", whole_byte(TIMER_1_ADDRESS)},
    {"timer 2", whole_byte(TIMER_2_ADDRESS)},
    {"mute squelch defeat", MUTE_SQUELCH_DEFEAT_BIT},
    {"reset called status", RESET_CALLED_BIT},
    {"mute CTCSS", MUTE_CTCSS_BIT},
    {"mute selcall", MUTE_SELCALL_BIT},
    {"reset on-call status", RESET_ON_CALL_BIT},
    {"execute pending timed reset", EXECUTE_PENDING_RESET_BIT},
    {"remove queued encodes", REMOVE_QUEUED_ENCODES_BIT},
    {"power-on channel", whole_byte(POWER_ON_CHANNEL_ADDRESS)},
    {"channel spacing", CHANNEL_SPACING_FIELD},
    {"encode tone set", ENCODE_TONE_SET_FIELD},
    {"decode tone set", DECODE_TONE_SET_FIELD},
    {"lead-in count", whole_byte(LEAD_IN_COUNT_ADDRESS)},
    {"lead-in step", whole_byte(LEAD_IN_STEP_ADDRESS)},
    {"lead-out delay", whole_byte(LEAD_OUT_DELAY_ADDRESS)},
    {"repeat tone", REPEAT_TONE_FIELD},
    {"group tone", GROUP_TONE_FIELD},
    {"lead-in tone", LEAD_IN_TONE_FIELD},
    {"lead-in tone required", LEAD_IN_TONE_REQUIRED_BIT},
    {"special no-tone", SPECIAL_NO_TONE_BIT},
    {"individual continuous alert", INDIVIDUAL_CONTINUOUS_ALERT_BIT},
    {"individual urgent alert", INDIVIDUAL_URGENT_ALERT_BIT},
    {"individual timed reset", INDIVIDUAL_TIMED_RESET_BIT},
    {"individual acknowledge", INDIVIDUAL_ACKNOWLEDGE_BIT},
    {"individual delayed ack", INDIVIDUAL_DELAYED_ACK_BIT},
    {"individual ext output on", INDIVIDUAL_EXT_OUTPUT_ON_BIT},
    {"individual ext output timed", INDIVIDUAL_EXT_OUTPUT_TIMED_BIT},
    {"individual called indicator on", INDIVIDUAL_CALLED_INDIC_ON_BIT},
    {"group unmute selcall", GROUP_UNMUTE_SELCALL_BIT},
    {"group normal alert", GROUP_NORMAL_ALERT_BIT},
    {"group group alert", GROUP_GROUP_ALERT_BIT},
    {"group called indicator on", GROUP_CALLED_INDIC_ON_BIT},
    {"group timed reset", GROUP_TIMED_RESET_BIT},
    {"group inhibit PTT", GROUP_INHIBIT_PTT_BIT},
    {"group acknowledge", GROUP_ACKNOWLEDGE_BIT},
    {"reset urgent decode 1", RESET_URGENT_DECODE_1_BIT},
    {"reset mute selcall", RESET_DECODE_MUTE_SELCALL_BIT},
    {"reset stop alerts", RESET_DECODE_STOP_ALERTS_BIT},
    {"reset called indicator off", RESET_DECODE_CALLED_INDIC_OFF_BIT},
    {"reset acknowledge", RESET_DECODE_ACKNOWLEDGE_BIT},
    {"reset normal alert", RESET_DECODE_NORMAL_ALERT_BIT},
    {"reset ext output off", RESET_DECODE_EXT_OUTPUT_OFF_BIT},
    {"PTT on ANI", PTT_ON_ANI_FIELD},
    {"PTT on ANI active", PTT_ON_ANI_ACTIVE_BIT},
    {"PTT on unmute selcall", PTT_ON_UNMUTE_SELCALL_BIT},
    {"PTT off ANI", PTT_OFF_ANI_FIELD},
    {"PTT off ANI active", PTT_OFF_ANI_ACTIVE_BIT},
    {"alarm display mode", ALARM_DISPLAY_FIELD},
    {"alarm exit on power off/on", ALARM_EXIT_ON_POWER_BIT},
    {"alarm French encoding", ALARM_FRENCH_ENCODING_BIT},
    {"alarm identity repeat", ALARM_IDENTITY_REPEAT_BIT},
    {"alarm covert microphone", ALARM_COVERT_MICROPHONE_BIT},
    {"alarm open selcall", ALARM_OPEN_SELCALL_BIT},
    {"alarm initiated externally", ALARM_EXTERNAL_BIT},
    {"emergency identity count", whole_byte(EMERGENCY_COUNT_ADDRESS)},
    {"alarm channel", whole_byte(ALARM_CHANNEL_ADDRESS)},
    {"send-1 key", whole_byte(SEND_1_KEY_ADDRESS)},
    {"send-2 key", whole_byte(SEND_2_KEY_ADDRESS)},
    {"remove cradle ANI", REMOVE_CRADLE_ANI_FIELD},
    {"remove cradle encode 2", REMOVE_CRADLE_ENCODE_2_BIT},
    {"remove cradle unmute CTCSS", REMOVE_CRADLE_UNMUTE_CTCSS_BIT},
    {"remove cradle unmute selcall", REMOVE_CRADLE_UNMUTE_SELCALL_BIT},
    {"remove cradle disable timed reset", REMOVE_CRADLE_DISABLE_RESET_BIT},
    {"remove cradle set on-call", REMOVE_CRADLE_SET_ON_CALL_BIT},
    {"replace cradle ANI", REPLACE_CRADLE_ANI_BIT},
    {"replace cradle encode 2", REPLACE_CRADLE_ENCODE_2_BIT},
    {"replace cradle mute CTCSS", REPLACE_CRADLE_MUTE_CTCSS_BIT},
    {"replace cradle mute selcall", REPLACE_CRADLE_MUTE_SELCALL_BIT},
    {"replace cradle enable timed reset", REPLACE_CRADLE_ENABLE_RESET_BIT},
    {"replace cradle clear on-call", REPLACE_CRADLE_CLEAR_ON_CALL_BIT},
    {"timed reset mute CTCSS", RESET_MUTE_CTCSS_BIT},
    {"timed reset mute selcall", RESET_MUTE_SELCALL_BIT},
    {"timed reset clear called", RESET_CLEAR_CALLED_BIT},
    {"timed reset stop alerts", RESET_STOP_ALERTS_BIT},
    {"timed reset re-enable PTT", RESET_REENABLE_PTT_BIT},
    {"ext output urgent", EXT_OUTPUT_URGENT_BIT},
    {"timed reset ext output off", RESET_EXT_OUTPUT_OFF_BIT},
    {"timed reset wait", whole_byte(TIMED_RESET_WAIT_ADDRESS)},
    {"selcall mode encode", SELCALL_MODE_ENCODE_BIT},
    {"selcall mode enc/dec", SELCALL_MODE_ENC_DEC_BIT},
    {"open selcall", OPEN_SELCALL_BIT},
    {"decode group type", DECODE_GROUP_TYPE_FIELD},
    {"third tone reset", THIRD_TONE_RESET_BIT},
    {"5+1 encoding", FIVE_PLUS_ONE_BIT},
    {"queueing", whole_byte(QUEUEING_ADDRESS)},
    {"power-on status", whole_byte(POWER_ON_STATUS_ADDRESS)},
    {"French repeater identity", FRENCH_REPEATER_IDENTITY_BIT},
    {"French caller first", FRENCH_CALLER_FIRST_BIT},
    {"French power-on repeater 2", FRENCH_POWER_ON_REPEATER_2_BIT},
    {"French reserved", FRENCH_ALWAYS_CLEAR_BIT},
    {"French decoding", FRENCH_DECODING_BIT},
    {"French called party only", FRENCH_CALLED_ONLY_BIT},
    {"reset tone", RESET_TONE_FIELD},
    {"V count", whole_byte(V_COUNT_ADDRESS)},
    {"fixed constant 1", whole_byte(FIXED_CONSTANTS_ADDRESS)},
    {"fixed constant 2", whole_byte(FIXED_CONSTANTS_ADDRESS + 1)},
    {"group remote reset mute selcall", REMOTE_RESET_MUTE_SELCALL_BIT},
    {"group remote reset cancel alerts", REMOTE_RESET_CANCEL_ALERTS_BIT},
    {"group remote reset called indicator off", REMOTE_RESET_CALLED_INDIC_OFF_BIT},
    {"group remote reset ext output off", REMOTE_RESET_EXT_OUTPUT_OFF_BIT},
    {"timed ANI timer", whole_byte(TIMED_ANI_ADDRESS)},
    {"kill timer", whole_byte(KILL_TIMER_ADDRESS)},
    {"French decode ignore timer", whole_byte(FRENCH_IGNORE_TIMER_ADDRESS)},
    {"body checksum", whole_byte(IMAGE_CHECKSUM_OFFSET)},
    {"hardware code, high byte", whole_byte(HARDWARE_CODE_ADDRESS)},
    {"hardware code, low byte", whole_byte(HARDWARE_CODE_ADDRESS + 1)},
    {"application code, high byte", whole_byte(APPLICATION_CODE_ADDRESS)},
    {"application code, low byte", whole_byte(APPLICATION_CODE_ADDRESS + 1)},
    {"scan changes priority", SCAN_CHANGES_PRIORITY_BIT},
    {"scan slot 1", whole_byte(SCAN_SLOTS_ADDRESS)},
    {"scan slot 2", whole_byte(SCAN_SLOTS_ADDRESS + 1)},
    {"scan slot 3", whole_byte(SCAN_SLOTS_ADDRESS + 2)},
    {"scan slot 4", whole_byte(SCAN_SLOTS_ADDRESS + 3)},
    {"scan slot 5", whole_byte(SCAN_SLOTS_ADDRESS + 4)},
    {"scan slot 6", whole_byte(SCAN_SLOTS_ADDRESS + 5)},
    {"scan slot 7", whole_byte(SCAN_SLOTS_ADDRESS + 6)},
    {"scan slot 8", whole_byte(SCAN_SLOTS_ADDRESS + 7)},
    {"scan slot 9", whole_byte(SCAN_SLOTS_ADDRESS + 8)},
    {"scan slot 10", whole_byte(SCAN_SLOTS_ADDRESS + 9)},
    {"priority channel", whole_byte(PRIORITY_CHANNEL_ADDRESS)},
};

// --- Bands ---------------------------------------------------------------

// Until a program installs its edition's limits no frequency lies within
// them.
constexpr BandLimits NO_BAND_LIMITS{};
// Never null: it starts at the empty limits and set_band_limits takes a reference, so
// band_limits() can dereference it without a test.
const BandLimits* active_limits = &NO_BAND_LIMITS;

// --- Channel ranges -------------------------------------------------------------------

struct RangeRule {
  // One row of the channel numbering table; find_channel_range compares the first three members
  // and returns the fourth.
  uint16_t mask;
  bool sixty_four;
  // Must be false in rows for Mask 4 or 9 channels, because find_channel_range clears the flag
  // before it compares.
  bool french;  // looked at only where it matters
  ChannelRange range;
};
// The ranges follow from the space behind 0x80 at 6 bytes an entry. Channels 1 to 64 take 384
// bytes and end exactly at 512. With the French options, channels 0 to 60 take 366 bytes and end
// at 0x1EE, which leaves 0x1F4 and 0x1FA free for the two repeater identities.
constexpr RangeRule RANGE_RULES[] = {
    {IMAGE_MASK_4, false, false, {1, 9}},  {IMAGE_MASK_4, true, false, {1, 64}},
    {IMAGE_MASK_6, false, false, {0, 9}},  {IMAGE_MASK_6, true, true, {0, 60}},
    {IMAGE_MASK_6, true, false, {1, 64}},
};

// --- Channel entry bits -----------------------------------------------------------------

constexpr uint8_t ENTRY_RX_INVALID = 0x80;
// The values 0x80 and 0x40 recur below with another meaning in each of bytes 0, 2, 4 and 5, so a
// mask is only valid with its own byte.
constexpr uint8_t ENTRY_RX_LOCKOUT = 0x40;
constexpr uint8_t ENTRY_HALF_STEP = 0x20;   // bytes 0 and 2
// The top five bits of a 13-bit synthesizer number; with the full byte that follows, the largest
// value is 0x1FFF, which is SYNTH_NUMBER_MAX.
constexpr uint8_t ENTRY_NUMBER_HIGH = 0x1F;  // bytes 0 and 2
constexpr uint8_t ENTRY_VALID_SCAN = 0x80;
constexpr uint8_t ENTRY_TX_LOCKOUT = 0x40;
constexpr uint8_t ENTRY_SELCALL = 0x80;
constexpr uint8_t ENTRY_COMMUNITY_REPEATER = 0x40;
constexpr uint8_t ENTRY_SYNTH_SWITCH = 0x80;
constexpr uint8_t ENTRY_LOW_POWER = 0x40;
constexpr uint8_t ENTRY_CTCSS = 0x3F;  // bytes 4 and 5

constexpr uint8_t bit_if(bool on, uint8_t bit) { return on ? bit : 0; }

// --- Identities ---------------------------------------------------------------------

constexpr char DIGIT_CHARS[] = "0123456789ABCDEF";

// Both letter cases are accepted. 'D' and 'V' give the same nibble 0xD, so the difference is lost
// here and only the image's V count can bring it back. Blanks and unknown characters give 0 and
// raise no error.
uint8_t digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c == 'V' || c == 'v') return V_DIGIT_NIBBLE;
  return 0;
}

// Two digits share a byte, the first in the high nibble, so bytes 0x12 0x34 give digits 1, 2, 3,
// 4. The byte after the digits holds the length above the tone period: 0x53 means length 5, period
// 3. The length is returned as stored and may be up to 15, more than N; text_of limits it.
template <size_t N>
SelcallIdentity<N> read_identity(const EepromImage& image, uint16_t address) {
  SelcallIdentity<N> identity;
  // A record that would run past the image gives an empty identity. For the 6-byte form the last
  // accepted address is 506, which is 0x1FA, the second French repeater.
  if (address + SelcallIdentity<N>::SIZE > IMAGE_SIZE) return identity;
  for (size_t k = 0; k < N; ++k) {
    const uint8_t byte = image[address + k / 2];
    identity.digits[k] = static_cast<uint8_t>(k % 2 == 0 ? byte >> 4 : byte & 0x0F);
  }
  const uint8_t last = image[address + N / 2];
  identity.length = static_cast<uint8_t>(last >> 4);
  identity.tone_period = static_cast<uint8_t>(last & 0x0F);
  return identity;
}

// The inverse of read_identity. Digits are taken in pairs, so N must be even. Each value is cut to
// its nibble so that an oversized one cannot spill into its neighbour. An address where the record
// does not fit writes nothing.
template <size_t N>
void write_identity(EepromImage& image, uint16_t address, const SelcallIdentity<N>& identity) {
  if (address + SelcallIdentity<N>::SIZE > IMAGE_SIZE) return;
  for (size_t k = 0; k < N; k += 2)
    image[address + k / 2] =
        static_cast<uint8_t>((identity.digits[k] & 0x0F) << 4 | (identity.digits[k + 1] & 0x0F));
  image[address + N / 2] = static_cast<uint8_t>((identity.length & 0x0F) << 4 | (identity.tone_period & 0x0F));
}

// The radio's own coding: the text as if copied with its terminator into a
// buffer of blanks; the length is where the terminator lies, at most N.
template <size_t N>
SelcallIdentity<N> make_identity(std::string_view text, uint8_t tone_period) {
  // For example, "12V" with N = 8 gives digits 1, 2, 13 and five zeros, length 3. An empty text
  // gives length 0 and all zeros.
  SelcallIdentity<N> identity;
  identity.tone_period = tone_period;
  // N + 1 stands for "end of text not met yet"; it is larger than every k, so no digit is cleared
  // by the length test until the end is found.
  size_t length = N + 1;
  for (size_t k = 0; k < N; ++k) {
    const bool at_end = k == text.size();
    const char c = k < text.size() ? text[k] : ' ';
    uint8_t v = digit_value(c);
    if (at_end) length = k;
    // A blank inside the text becomes digit 0 but still counts in the length: "1 3" gives 1, 0, 3
    // and length 3.
    if (c == ' ' || k >= length) v = 0;
    // A text of N or more characters never meets its end inside the loop, so the last pass
    // replaces the marker with N.
    if (k == N - 1 && length == N + 1) length = N;
    identity.digits[k] = v;
  }
  identity.length = static_cast<uint8_t>(length);
  return identity;
}

// Shows nibble 0xD as 'V' for every such digit once v_count is not 0, so a digit entered as 'D'
// also reads back as 'V' then.
template <size_t N>
std::string text_of(const SelcallIdentity<N>& identity, uint8_t v_count) {
  std::string text;
  // A length read from an image is a raw nibble; without this limit a value such as 15 would index
  // past the digit array.
  const size_t length = std::min<size_t>(identity.length, N);
  for (size_t k = 0; k < length; ++k) {
    const uint8_t nibble = identity.digits[k] & 0x0F;
    text += nibble == V_DIGIT_NIBBLE && v_count != 0 ? 'V' : DIGIT_CHARS[nibble];
  }
  return text;
}

}  // namespace

// Any nibble other than 1 counts as the 256-byte size, including values that body_checksum_size
// refuses.
size_t EepromImage::size_in_use() const {
  return read_image_configuration(*this) == CONFIGURATION_64_CHANNEL ? IMAGE_SIZE : IMAGE_SIZE_9_CHANNEL;
}

// For the channel configuration field, a byte of 0x13 is masked to 0x10 and shifted to 1. The
// address is not range checked, so the field must lie inside the image.
uint8_t read_field(const EepromImage& image, ImageField field) {
  return static_cast<uint8_t>((image[field.address] & field.mask()) >> field.shift);
}

// Masking after the shift is what drops surplus value bits. Writing 0x1A to a low-nibble field of
// a byte holding 0x52 keeps the 5 and stores 0xA, giving 0x5A.
void write_field(EepromImage& image, ImageField field, unsigned value) {
  const uint8_t bits = static_cast<uint8_t>((value << field.shift) & field.mask());
  image[field.address] = static_cast<uint8_t>((image[field.address] & ~field.mask()) | bits);
}

// The span refers to a static table, so it stays valid for the whole run and callers need not copy
// it.
std::span<const NamedImageField> image_byte_map() { return BYTE_MAP; }

// Bytes 0x45, 0x23 and a low nibble of 1 give 0x12345.
uint32_t read_serial_number(const EepromImage& image) {
  return image[SERIAL_NUMBER_ADDRESS] | static_cast<uint32_t>(image[SERIAL_NUMBER_ADDRESS + 1]) << 8 |
         static_cast<uint32_t>(read_field(image, SERIAL_HIGH_NIBBLE)) << 16;
}

// Bits above the twentieth are dropped. These bytes are covered by the header checksum and the
// radio form of the body checksum, so both need setting again afterwards.
void write_serial_number(EepromImage& image, uint32_t serial) {
  image[SERIAL_NUMBER_ADDRESS] = static_cast<uint8_t>(serial & 0xFF);
  image[SERIAL_NUMBER_ADDRESS + 1] = static_cast<uint8_t>(serial >> 8 & 0xFF);
  write_field(image, SERIAL_HIGH_NIBBLE, serial >> 16 & 0x0F);
}

uint32_t version_number_of(std::string_view text) {
  uint32_t number = 0;
  for (const char c : text)
    if (c >= '0' && c <= '9') number = number * 10 + static_cast<uint32_t>(c - '0');
  return number;
}

// Reads the address and the one after it, so the address must be at most IMAGE_SIZE - 2. Bytes
// 0x12, 0x34 give 0x1234.
uint16_t read_big_endian(const EepromImage& image, uint16_t address) {
  return static_cast<uint16_t>(image[address] << 8 | image[address + 1]);
}

// Stores the high byte first and has the same address limit as read_big_endian.
void write_big_endian(EepromImage& image, uint16_t address, uint16_t value) {
  image[address] = static_cast<uint8_t>(value >> 8);
  image[address + 1] = static_cast<uint8_t>(value & 0xFF);
}

// --- Checksums -----------------------------------------------------------------------------

uint8_t calculate_image_checksum(const EepromImage& image, uint16_t first, uint16_t end) {
  // The limit keeps the loop inside the array. When first is not below stop the loop does not run
  // and the sum stays 0.
  const size_t stop = std::min<size_t>(end, IMAGE_SIZE);
  unsigned sum = 0;
  for (size_t a = first; a < stop; ++a) sum += image[a];
  // Unsigned subtraction wraps, and the cast keeps the result modulo 256. A sum of 0x60 gives
  // 0xFA, and 0x60 + 0xFA = 0x15A, whose low byte is 0x5A again.
  return static_cast<uint8_t>(IMAGE_CHECKSUM_TOTAL - sum);
}

std::optional<size_t> body_checksum_size(const EepromImage& image) {
  switch (read_image_configuration(image)) {
    case CONFIGURATION_9_CHANNEL: return IMAGE_SIZE_9_CHANNEL;
    case CONFIGURATION_64_CHANNEL: return IMAGE_SIZE;
    // With an unknown configuration nibble the body length is not known, so set_body_checksum gets
    // no N and leaves its byte at 0.
    default: return std::nullopt;
  }
}

// Sums bytes 0 to 2 only. The checksum byte itself is outside that range, so its old value does
// not need clearing first.
void set_header_checksum(EepromImage& image) {
  image[HEADER_CHECKSUM_OFFSET] = calculate_image_checksum(image, 0, HEADER_CHECKSUM_OFFSET);
}

namespace {
// The job form starts after the serial number, plant and header checksum, so changing those bytes
// does not disturb it.
constexpr uint16_t JOB_BODY_FIRST = 4;

// The checksum byte lies inside the range it balances, so it is cleared first; otherwise its old
// value would be counted in the new one. The configuration nibble must already be written, because
// it selects how many bytes are summed.
void set_body_checksum(EepromImage& image, uint16_t first) {
  image[IMAGE_CHECKSUM_OFFSET] = 0;
  if (const auto n = body_checksum_size(image))
    image[IMAGE_CHECKSUM_OFFSET] = calculate_image_checksum(image, first, static_cast<uint16_t>(*n));
}

// Recomputes with the checksum byte cleared, as set_body_checksum does, after saving the stored
// value. The image is changed even on a mismatch, so a second call with the same first byte
// returns true. To test one image for both forms, check copies: the first check overwrites the
// byte the second would compare.
bool check_body_checksum(EepromImage& image, uint16_t first) {
  const uint8_t stored = image[IMAGE_CHECKSUM_OFFSET];
  image[IMAGE_CHECKSUM_OFFSET] = 0;
  const uint8_t computed = calculate_image_checksum(image, first, static_cast<uint16_t>(image.size_in_use()));
  image[IMAGE_CHECKSUM_OFFSET] = computed;
  return stored == computed;
}
}  // namespace

// Byte 3 is part of this sum, which is why the header has to be set beforehand. With a balanced
// header, the job value for the same body is this value plus 0x5A, modulo 256.
void set_radio_checksum(EepromImage& image) { set_body_checksum(image, 0); }
void set_job_checksum(EepromImage& image) { set_body_checksum(image, JOB_BODY_FIRST); }

// On a mismatch byte 3 now holds the computed value. A later check_radio_checksum then sums that
// new byte rather than the one that was read.
bool check_header_checksum(EepromImage& image) {
  const uint8_t stored = image[HEADER_CHECKSUM_OFFSET];
  set_header_checksum(image);
  return stored == image[HEADER_CHECKSUM_OFFSET];
}

bool check_radio_checksum(EepromImage& image) { return check_body_checksum(image, 0); }
bool check_job_checksum(EepromImage& image) { return check_body_checksum(image, JOB_BODY_FIRST); }

// --- Bands ---------------------------------------------------------------------------------

const std::array<BandData, BAND_COUNT> BAND_TABLE = {{
    {"E", 58'000'000, {0x67, 0x52, 0x67, 0x52}},
    {"B", 124'000'000, {0x64, 0x50, 0x64, 0x50}},
    {"A", 140'000'000, {0x67, 0x53, 0x6A, 0x55}},
    {"K1", 171'000'000, {0x74, 0x5D, 0x76, 0x5F}},
    {"K2", 188'000'000, {0x74, 0x5D, 0x76, 0x5F}},
    {"TM", 380'000'000, {0x71, 0x5A, 0x70, 0x5A}},
    {"U", 415'000'000, {0x74, 0x5D, 0x73, 0x5C}},
    {"W1", 445'000'000, {0x74, 0x5D, 0x54, 0x44}},
    {"W4", 470'000'000, {0x77, 0x5F, 0x76, 0x5F}},
    {"T4", 400'000'000, {0x6A, 0x55, 0x6A, 0x55}},
}};

// Returns the raw nibble, 0 to 15, while BAND_TABLE has ten rows, so compare it with BAND_COUNT
// before using it as an index.
uint8_t read_image_band(const EepromImage& image) { return read_field(image, BAND_FIELD); }
uint8_t read_image_configuration(const EepromImage& image) {
  return read_field(image, CHANNEL_CONFIGURATION_FIELD);
}

// The band is taken from the image, so byte 0x04 must be written first. The bytes changed here lie
// in the body, so the body checksum must be set afterwards.
void write_band_constants(EepromImage& image) {
  const uint8_t band = read_image_band(image);
  // Returns before either copy, so the fixed constants at 0x68 and 0x69 are left alone too, not
  // just the band's own four.
  if (band >= BAND_COUNT) return;
  std::copy(BAND_TABLE[band].constants.begin(), BAND_TABLE[band].constants.end(),
            image.bytes.begin() + BAND_CONSTANTS_ADDRESS);
  std::copy(FIXED_BAND_CONSTANTS.begin(), FIXED_BAND_CONSTANTS.end(), image.bytes.begin() + FIXED_CONSTANTS_ADDRESS);
}

// The reference is to the record installed at the time of the call; one kept across a later
// set_band_limits still refers to the earlier record.
const BandLimits& band_limits() { return *active_limits; }
// Keeps the address and copies nothing, so a temporary must not be passed.
void set_band_limits(const BandLimits& limits) { active_limits = &limits; }

// --- Channels ------------------------------------------------------------------------------

ChannelRange find_channel_range(uint16_t mask, uint8_t configuration, bool french_options) {
  // Every mask other than 6 is handled as Mask 4.
  const uint16_t m = mask == IMAGE_MASK_6 ? IMAGE_MASK_6 : IMAGE_MASK_4;
  // Any configuration other than 0 counts as sixty-four channels here.
  const bool sixty_four = configuration != CONFIGURATION_9_CHANNEL;
  // The French options change the range only for Mask 6 with 64 channels. Clearing the flag
  // elsewhere lets one exact comparison find the row.
  const bool french = m == IMAGE_MASK_6 && sixty_four && french_options;
  for (const RangeRule& rule : RANGE_RULES)
    if (rule.mask == m && rule.sixty_four == sixty_four && rule.french == french) return rule.range;
  // The table has a row for each combination that can be formed above, so this is only a fallback
  // should a row be removed.
  return {1, 9};
}

// Entries are placed by their position in the range, not by channel number: channel 1 is at 0x80
// in the range 1 to 64 but at 0x86 in 0 to 60. The channel must lie in the range; one below it
// would give an address under 0x80, among the scan slots.
uint16_t channel_entry_address(int channel, const ChannelRange& range) {
  return static_cast<uint16_t>(CHANNEL_ENTRIES_ADDRESS + CHANNEL_ENTRY_SIZE * (channel - range.first));
}

ChannelEntry read_channel_entry(const EepromImage& image, uint16_t address) {
  ChannelEntry e;
  // An entry that does not fit is returned as the default: no receive and no transmit.
  if (address + CHANNEL_ENTRY_SIZE > IMAGE_SIZE) return e;
  const uint8_t* b = &image.bytes[address];
  e.rx_invalid = b[0] & ENTRY_RX_INVALID;
  e.rx_lockout = b[0] & ENTRY_RX_LOCKOUT;
  e.rx_half = (b[0] & ENTRY_HALF_STEP) ? 1 : 0;
  // The low five bits of byte 0 go above byte 1. Bytes 0x25, 0x10 give number 0x0510 with the half
  // step set.
  e.rx_number = static_cast<uint16_t>((b[0] & ENTRY_NUMBER_HIGH) << 8 | b[1]);
  e.valid_scan = b[2] & ENTRY_VALID_SCAN;
  // Taken as stored, so a channel written without transmit reads back with the lockout set even if
  // the entry given to the writer had it clear.
  e.tx_lockout = b[2] & ENTRY_TX_LOCKOUT;
  e.tx_half = (b[2] & ENTRY_HALF_STEP) ? 1 : 0;
  e.tx_number = static_cast<uint16_t>((b[2] & ENTRY_NUMBER_HIGH) << 8 | b[3]);
  e.selcall = b[4] & ENTRY_SELCALL;
  e.community_repeater = b[4] & ENTRY_COMMUNITY_REPEATER;
  e.rx_ctcss = b[4] & ENTRY_CTCSS;
  e.synth_switch = b[5] & ENTRY_SYNTH_SWITCH;
  e.low_power = b[5] & ENTRY_LOW_POWER;
  e.tx_ctcss = b[5] & ENTRY_CTCSS;
  return e;
}

// Settles first whether each direction is usable, then builds all six bytes from the entry, so
// nothing of the old contents survives. The body checksum must be set afterwards.
void write_channel_entry(EepromImage& image, uint16_t address, const ChannelEntry& e) {
  if (address + CHANNEL_ENTRY_SIZE > IMAGE_SIZE) return;
  uint8_t* b = &image.bytes[address];
  // Numbers above 13 bits are refused here because the mask below would cut them silently: 0x2005
  // would become 0x0005. Receive number 0 is accepted.
  const bool rx = !e.rx_invalid && e.rx_number <= SYNTH_NUMBER_MAX;
  // Zero means no transmit, so unlike the receive side it is refused along with numbers that are
  // too large.
  const bool tx = e.tx_number != 0 && e.tx_number <= SYNTH_NUMBER_MAX;
  if (rx) {
    b[0] = static_cast<uint8_t>(bit_if(e.rx_lockout, ENTRY_RX_LOCKOUT) | bit_if(e.rx_half != 0, ENTRY_HALF_STEP) |
                                (e.rx_number >> 8 & ENTRY_NUMBER_HIGH));
    b[1] = static_cast<uint8_t>(e.rx_number & 0xFF);
  } else {
    // Receive lockout and half step are dropped too, leaving the invalid bit alone in the byte.
    b[0] = ENTRY_RX_INVALID;
    b[1] = 0;
  }
  if (tx) {
    // With number 0x0A3C, the half step on and no lockout, this byte is 0x2A and the next 0x3C;
    // the scan bit added below makes this one 0xAA.
    b[2] = static_cast<uint8_t>(bit_if(e.tx_lockout, ENTRY_TX_LOCKOUT) | bit_if(e.tx_half != 0, ENTRY_HALF_STEP) |
                                (e.tx_number >> 8 & ENTRY_NUMBER_HIGH));
    b[3] = static_cast<uint8_t>(e.tx_number & 0xFF);
  } else {
    b[2] = ENTRY_TX_LOCKOUT;
    b[3] = 0;
  }
  // Added after both branches because scanning concerns reception, so a receive-only channel must
  // keep the bit.
  b[2] = static_cast<uint8_t>(b[2] | bit_if(e.valid_scan, ENTRY_VALID_SCAN));
  // The selcall and community repeater flags are kept even without receive; only the CTCSS value
  // is cleared.
  b[4] = static_cast<uint8_t>(bit_if(e.selcall, ENTRY_SELCALL) | bit_if(e.community_repeater, ENTRY_COMMUNITY_REPEATER) |
                              (rx ? e.rx_ctcss & ENTRY_CTCSS : 0));
  b[5] = static_cast<uint8_t>(bit_if(e.synth_switch, ENTRY_SYNTH_SWITCH) | bit_if(e.low_power, ENTRY_LOW_POWER) |
                              (tx ? e.tx_ctcss & ENTRY_CTCSS : 0));
}

// --- Identities ----------------------------------------------------------------------------

EncodeIdentity read_encode_identity(const EepromImage& image, uint16_t address) {
  return read_identity<EncodeIdentity::DIGITS>(image, address);
}
DecodeIdentity read_decode_identity(const EepromImage& image, uint16_t address) {
  return read_identity<DecodeIdentity::DIGITS>(image, address);
}
void write_encode_identity(EepromImage& image, uint16_t address, const EncodeIdentity& identity) {
  write_identity(image, address, identity);
}
void write_decode_identity(EepromImage& image, uint16_t address, const DecodeIdentity& identity) {
  write_identity(image, address, identity);
}

EncodeIdentity make_encode_identity(std::string_view text, uint8_t tone_period) {
  return make_identity<EncodeIdentity::DIGITS>(text, tone_period);
}
DecodeIdentity make_decode_identity(std::string_view text, uint8_t tone_period) {
  return make_identity<DecodeIdentity::DIGITS>(text, tone_period);
}

// Pass the V count of the image the identity belongs to. Digits 1, 13, 2 read "1V2" with a count
// of 1 and "1D2" with a count of 0.
std::string identity_text(const EncodeIdentity& identity, uint8_t v_count) { return text_of(identity, v_count); }
std::string identity_text(const DecodeIdentity& identity, uint8_t v_count) { return text_of(identity, v_count); }

// A count of 0 with 5+1 encoding gives 1 and without it gives 0; a count of 3 stays 3 either way.
// The count covers all identities of the image, so work it out after the last one is coded.
uint8_t compute_v_count(uint8_t highest_v_digits, bool five_plus_one) {
  return highest_v_digits == 0 && five_plus_one ? 1 : highest_v_digits;
}

}  // namespace personality

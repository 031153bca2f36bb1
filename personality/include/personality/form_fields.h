// The fields of the 13 personality forms by name, in the order the codec,
// the rules and the signalling plan know them. Each table row in the form
// sources names its field, and the builders check at compile time that a
// row stands where its name says, so these names and the tables cannot
// drift apart. Names follow the fields' labels.
#pragma once

namespace personality {

// The unscoped enum sits in a struct so that its names convert to int without a cast, for use as
// field indexes, yet need the DecodeField:: prefix. That prefix lets TONE_SET, TONE_PERIOD-like
// names and COUNT recur in other forms with different values: TONE_SET is 4 here and 23 in
// EncodeField.
struct DecodeField {
  enum : int {
    INDIVIDUAL_IDENTITY,
    GROUP_IDENTITY,
    RESET_IDENTITY,
    TONE_PERIOD,
    TONE_SET,
    // Headings take an index like any other field, so this one is 5 and the individual responses
    // start at 6. Leaving it out of the enum would shift the later names by one.
    RESPONSES_HEADING,
    // Individual decode responses.
    INDIVIDUAL_CONTINUOUS_ALERT,
    INDIVIDUAL_URGENT_ALERT,
    INDIVIDUAL_TIMED_RESET,
    INDIVIDUAL_ACKNOWLEDGE,
    INDIVIDUAL_DELAYED_ACK,
    INDIVIDUAL_EXT_OUTPUT_ON,
    INDIVIDUAL_EXT_OUTPUT_TIMED,
    INDIVIDUAL_EXT_OUTPUT_URGENT,
    INDIVIDUAL_CALLED_INDIC_ON,
    // Group decode responses.
    GROUP_NORMAL_ALERT,
    GROUP_GROUP_ALERT,
    GROUP_UNMUTE_SELCALL,
    GROUP_CALLED_INDIC_ON,
    GROUP_TIMED_RESET,
    GROUP_INHIBIT_PTT,
    GROUP_ACKNOWLEDGE,
    // Reset decode responses.
    RESET_URGENT_DECODE_1,
    RESET_MUTE_SELCALL,
    RESET_STOP_ALERTS,
    RESET_CALLED_INDIC_OFF,
    RESET_ACKNOWLEDGE,
    RESET_NORMAL_ALERT,
    RESET_EXT_OUTPUT_OFF,
    // Group remote reset responses.
    REMOTE_RESET_HEADING,
    REMOTE_RESET_MUTE_SELCALL,
    REMOTE_RESET_CALLED_INDIC_OFF,
    REMOTE_RESET_CANCEL_ALERTS,
    REMOTE_RESET_EXT_OUTPUT_OFF,
    // Has to stay last: its value is the number of names before it, headings included, here 34.
    COUNT
  };
};

// Seven identities, each a row of identity, tone period and queueing.
struct EncodeField {
  // The order is load-bearing: the helpers below compute indexes from it, so the seven identities
  // must stay together as triples of identity, tone period, queueing. HEADING is 0, the triples
  // fill 1 to 21 and OPTIONS_HEADING is 22.
  enum : int {
    HEADING,
    INDIVIDUAL_IDENTITY_1,
    INDIVIDUAL_IDENTITY_1_TONE_PERIOD,
    INDIVIDUAL_IDENTITY_1_QUEUEING,
    INDIVIDUAL_IDENTITY_2,
    INDIVIDUAL_IDENTITY_2_TONE_PERIOD,
    INDIVIDUAL_IDENTITY_2_QUEUEING,
    INDIVIDUAL_IDENTITY_3,
    INDIVIDUAL_IDENTITY_3_TONE_PERIOD,
    INDIVIDUAL_IDENTITY_3_QUEUEING,
    EMERGENCY_IDENTITY_1,
    EMERGENCY_IDENTITY_1_TONE_PERIOD,
    EMERGENCY_IDENTITY_1_QUEUEING,
    EMERGENCY_IDENTITY_2,
    EMERGENCY_IDENTITY_2_TONE_PERIOD,
    EMERGENCY_IDENTITY_2_QUEUEING,
    // The two acknowledge identities continue the same run as i = 5 and i = 6, so a loop over 0..6
    // covers them together with the individual and emergency identities.
    INDIVIDUAL_CALL_ACK,
    INDIVIDUAL_CALL_ACK_TONE_PERIOD,
    INDIVIDUAL_CALL_ACK_QUEUEING,
    RESET_CALL_ACK,
    RESET_CALL_ACK_TONE_PERIOD,
    RESET_CALL_ACK_QUEUEING,
    OPTIONS_HEADING,
    TONE_SET,
    LEAD_IN_DELAY,
    LEAD_IN_TONE_REQUIRED,
    LEAD_IN_TONE,
    LEAD_OUT_DELAY,
    SPECIAL_NO_TONE,
    REPEAT_TONE,
    GROUP_TONE,
    RESET_TONE,
    COUNT
  };
};
// The fields of encode identity i (0..6).
constexpr int encode_identity_field(int i) { return EncodeField::INDIVIDUAL_IDENTITY_1 + 3 * i; }
// Relies on the tone period following its identity directly: i = 3 gives 10 + 1 = 11,
// EMERGENCY_IDENTITY_1_TONE_PERIOD. The range of i is not checked; 7 would give 23, which is
// TONE_SET.
constexpr int encode_tone_period_field(int i) { return encode_identity_field(i) + 1; }
constexpr int encode_queueing_field(int i) { return encode_identity_field(i) + 2; }
// Stops the build if a field is added or removed between the first and last identity: 1 + 3 * 6
// must remain 19.
static_assert(encode_identity_field(6) == EncodeField::RESET_CALL_ACK);
static_assert(encode_queueing_field(6) == EncodeField::RESET_CALL_ACK_QUEUEING);

// The cradle actions form two parallel blocks of six, remove at 7 to 12 and replace at 13 to 18,
// with opposite actions in matching places, such as unmute against mute.
struct MicrophoneField {
  enum : int {
    TX_INHIBIT,
    TX_LIMIT_TIMER,
    RE_PTT_LIMIT_TIMER,
    TIMED_ANI_TIMER,
    CONVERSATION_TIMER,
    RE_CONVERSATION_TIMER,
    CRADLE_HEADING,
    REMOVE_CRADLE_SEND_ANI,
    REMOVE_CRADLE_INDIVIDUAL_ENCODE,
    REMOVE_CRADLE_UNMUTE_CTCSS,
    REMOVE_CRADLE_UNMUTE_SELCALL,
    REMOVE_CRADLE_DISABLE_TIMED_RESET,
    REMOVE_CRADLE_SET_ON_CALL,
    REPLACE_CRADLE_SEND_ANI,
    REPLACE_CRADLE_INDIVIDUAL_ENCODE,
    REPLACE_CRADLE_MUTE_CTCSS,
    REPLACE_CRADLE_MUTE_SELCALL,
    REPLACE_CRADLE_ENABLE_TIMED_RESET,
    REPLACE_CRADLE_CLEAR_ON_CALL,
    PTT_HEADING,
    PTT_ON_UNMUTE_SELCALL,
    PTT_ON_SEND_ANI,
    PTT_OFF_SEND_ANI,
    COUNT
  };
};

// The SEND_2 fields repeat the SEND_1 fields in the same order, seven places further on:
// SEND_1_IDENTITY is 10 and SEND_2_IDENTITY is 17.
struct SelcallField {
  enum : int {
    THIRD_TONE_RESET,
    OPEN_SELCALL,
    DECODE_GROUP_TYPE,
    FIVE_PLUS_ONE,
    EXTENDED_FIRST_TONE,
    SEND_KEYS_HEADING,
    SEND_1_UNMUTE_SELCALL,
    SEND_1_INHIBITED_ON_CARRIER,
    SEND_1_INHIBITED_ON_PTT,
    SEND_1_DEQUEUE_ON_REPRESS,
    SEND_1_IDENTITY,
    SEND_1_FRENCH_ENCODING,
    SEND_1_START_TIMED_RESET,
    SEND_2_UNMUTE_SELCALL,
    SEND_2_INHIBITED_ON_CARRIER,
    SEND_2_INHIBITED_ON_PTT,
    SEND_2_DEQUEUE_ON_REPRESS,
    SEND_2_IDENTITY,
    SEND_2_FRENCH_ENCODING,
    SEND_2_START_TIMED_RESET,
    COUNT
  };
};

struct FrenchField {
  enum : int {
    FRENCH_DECODING,
    CALLER_IDENTITY_FIRST,
    ENCODE_REPEATER_IDENTITY,
    POWER_ON_REPEATER,
    REPEATERS_HEADING,
    // Repeater identities come in pairs with their tone period, so the second identity is two
    // places after the first, unlike the step of three in EncodeField.
    REPEATER_IDENTITY_1,
    REPEATER_1_TONE_PERIOD,
    REPEATER_IDENTITY_2,
    REPEATER_2_TONE_PERIOD,
    CALLED_PARTY_ONLY,
    IGNORE_TIMER,
    COUNT
  };
};

struct AlarmField {
  enum : int {
    ALARM_CHANNEL,
    EMERGENCY_COUNT,
    FRENCH_ENCODING,
    DISPLAY_MODE,
    OPEN_SELCALL,
    COVERT_MICROPHONE,
    EMERGENCY_REPEAT,  // 0: every 30 s, 1: every 15 s
    INITIATED_EXTERNALLY,
    EXIT_ON_POWER_OFF_ON,
    COUNT
  };
};

struct HardwareField {
  enum : int {
    REFERENCE_CRYSTAL,
    SELCALL_FITTED,
    CTCSS_FITTED,
    RTB,
    RTB_FITTED,
    CORRELATOR_FITTED,
    COUNT
  };
};

// The ten scan channels must stay consecutive, because scan_channel_field adds a slot counted from
// 0 to SCAN_CHANNEL_1: slot 9 gives 2 + 9 = 11, SCAN_CHANNEL_10.
struct ScanGroupField {
  enum : int {
    SCAN_CHANGES_PRIORITY,
    PRIORITY_CHANNEL,
    SCAN_CHANNEL_1,
    SCAN_CHANNEL_2,
    SCAN_CHANNEL_3,
    SCAN_CHANNEL_4,
    SCAN_CHANNEL_5,
    SCAN_CHANNEL_6,
    SCAN_CHANNEL_7,
    SCAN_CHANNEL_8,
    SCAN_CHANNEL_9,
    SCAN_CHANNEL_10,
    COUNT
  };
};
// The field of scan slot k (0..9).
constexpr int scan_channel_field(int slot) { return ScanGroupField::SCAN_CHANNEL_1 + slot; }

struct GeneralChannelField {
  enum : int {
    POWER_ON_CHANNEL,
    POWER_ON_STATUS,
    CHANNEL_CHANGE_HEADING,
    MUTE_SQUELCH_DEFEAT,
    MUTE_SELCALL,
    MUTE_CTCSS,
    RESET_CALLED_STATUS,
    RESET_ON_CALL_STATUS,
    EXECUTE_PENDING_RESET,
    REMOVE_QUEUED_ENCODES,
    COUNT
  };
};

struct KeyFunctionField {
  enum : int {
    // Being first, it puts KEY_1 to KEY_4 at indexes 1 to 4, equal to their key numbers.
    KEY_BEEPS,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    COUNT
  };
};

struct TimedResetField {
  enum : int {
    WAIT_TIME,
    ACTIONS_HEADING,
    MUTE_CTCSS,
    MUTE_SELCALL,
    CLEAR_CALLED_INDIC,
    STOP_ALERTS,
    REENABLE_PTT,
    EXT_OUTPUT_OFF,
    KILL_FEATURE,
    KILL_TIMER,
    COUNT
  };
};

struct FactoryField {
  enum : int {
    // Encoding an image overwrites this field with the number from the program's version text, so
    // a value decoded earlier does not survive it.
    SERIAL_NUMBER,
    PLANT,
    HARDWARE_CODE,
    APPLICATION_CODE,
    CONFIGURATION,
    BAND,
    SELCALL_MODE,
    COUNT
  };
};

}  // namespace personality

// The radio and channel option forms: alarm, radio hardware, scan group,
// general channel, key functions, timed reset and kill, factory data. Field
// order is the codec's and the signalling plan's: new fields go nowhere but
// the end.
#include <iterator>

#include "catalogue/radioprog.h"
#include "form_builder.h"
#include "personality/forms.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

using namespace detail;

// --- Alarm Operation ----------------------------------------------------------------

constexpr int16_t ALARM_DISPLAY_ITEMS[] = {MSG_NORMAL_ALARM_DISPLAY, MSG_FROZEN, MSG_OFF, MSG_BLANK};
constexpr ListDef ALARM_LISTS[] = {{ALARM_DISPLAY_ITEMS}};
constexpr Options A_OPTION = below_2_hidden(DISABLED);

constexpr FieldDef ALARM_FIELDS[] = {
    {AlarmField::ALARM_CHANNEL, MSG_WHAT_ALARM_CHANNEL_NUMBER, {1, 17}, {1, 53}, 4, DISABLED, 43, Text{3}},
    {AlarmField::EMERGENCY_COUNT, MSG_EMERGENCY_IDENTITY_ENCODE_COUNT, {3, 17}, {3, 53}, 4, A_OPTION, 44, Int{}},
    yes_no(AlarmField::FRENCH_ENCODING, MSG_USE_FRENCH_ENCODING_ALARM, {5, 17}, {5, 53}, A_OPTION, 171),
    {AlarmField::DISPLAY_MODE, MSG_ALARM_DISPLAY_MODE, {7, 17}, {7, 53}, 7, A_OPTION, 45, List{0}},
    yes_no(AlarmField::OPEN_SELCALL, MSG_OPEN_SELCALL_ALARM_SEQUENCE, {9, 17}, {9, 53}, A_OPTION, 46),
    yes_no(AlarmField::COVERT_MICROPHONE, MSG_COVERT_MICROPHONE_FITTED, {11, 17}, {11, 53}, A_OPTION, 47),
    // Value 0 repeats the emergency identity every 30 seconds.
    {AlarmField::EMERGENCY_REPEAT, MSG_SEND_EMERGENCY_IDENTITY_EVERY_SECS, {13, 17}, {13, 53}, 3, A_OPTION, 146, Toggle{MSG_30, MSG_15}},
    yes_no(AlarmField::INITIATED_EXTERNALLY, MSG_ALARM_MODE_INITIATED_EXTERNALLY, {15, 17}, {15, 53}, A_OPTION, 48),
    yes_no(AlarmField::EXIT_ON_POWER_OFF_ON, MSG_EXIT_ALARM_MODE_POWER_OFF, {17, 17}, {17, 53}, A_OPTION, 149),
};
// Both halves are needed: rows_in_order alone would accept a table whose last rows are missing,
// and the size alone would accept two rows that changed places.
static_assert(rows_in_order(ALARM_FIELDS) && std::size(ALARM_FIELDS) == AlarmField::COUNT);
// The builder indexes the lists unchecked, so this is what stops a wrong index: List{1} here would
// fail the build, as the form has one list.
static_assert(lists_fit(ALARM_FIELDS, std::size(ALARM_LISTS)));

// --- Radio Hardware Options ---------------------------------------------------------

// The item number is the crystal code.
constexpr int16_t CRYSTAL_ITEMS[] = {MSG_N8_4, MSG_N7_2, MSG_N7_8, MSG_N9_0, MSG_N9_5, MSG_N10_0, MSG_N11_25, MSG_N8_64};
// As an initial item this selects the sixth entry, message 146. lists_fit checks the list index
// but not the item, so the number has to be kept within the eight items by hand.
constexpr uint8_t CRYSTAL_10_MHZ = 5;
constexpr ListDef HARDWARE_LISTS[] = {{CRYSTAL_ITEMS}};
// Zero is a topic number like any other. A form without help uses NONE, which is -1 and is what
// FormDef takes when the value is left out.
constexpr int16_t HARDWARE_HELP = 0;

constexpr FieldDef HARDWARE_FIELDS[] = {
    {HardwareField::REFERENCE_CRYSTAL, MSG_REFERENCE_CRYSTAL_VALUE_MHZ, {2, 23}, {2, 51}, 5, REQUIRED, 6, List{0, CRYSTAL_10_MHZ}},
    yes_no(HardwareField::SELCALL_FITTED, MSG_SELCALL_HARDWARE_FITTED, {5, 23}, {5, 51}, OPEN, 1),
    yes_no(HardwareField::CTCSS_FITTED, MSG_CTCSS_HARDWARE_FITTED, {7, 23}, {7, 51}, OPEN, 2),
    yes_no(HardwareField::RTB, MSG_RADIO_HAVE_RTB, {9, 23}, {9, 51}, OPEN, 3),
    yes_no(HardwareField::RTB_FITTED, MSG_RTB_HARDWARE_FITTED, {11, 23}, {11, 51}, OPEN, 4),
    yes_no(HardwareField::CORRELATOR_FITTED, MSG_CORRELATOR_FITTED, {13, 23}, {13, 51}, OPEN, 5),
};
static_assert(rows_in_order(HARDWARE_FIELDS) && std::size(HARDWARE_FIELDS) == HardwareField::COUNT);
static_assert(lists_fit(HARDWARE_FIELDS, std::size(HARDWARE_LISTS)));

// --- Scan Group Selection -----------------------------------------------------------

// Channels as typed, two characters; empty for none.
constexpr Text CHANNEL_TEXT{3};

constexpr FieldDef SCAN_GROUP_FIELDS[] = {
    yes_no(ScanGroupField::SCAN_CHANGES_PRIORITY, MSG_SCAN_CHANGES_PRIORITY, {2, 10}, {2, 53}, DISABLED, 131),
    {ScanGroupField::PRIORITY_CHANNEL, MSG_INITIAL_PRIORITY_CHANNEL, {3, 20}, {3, 53}, 3, DISABLED, 132, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_1, MSG_N1ST_CHANNEL_SCAN_GROUP, {5, 20}, {5, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_2, MSG_N2ND_CHANNEL_SCAN_GROUP, {6, 20}, {6, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_3, MSG_N3RD_CHANNEL_SCAN_GROUP, {7, 20}, {7, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_4, MSG_N4TH_CHANNEL_SCAN_GROUP, {8, 20}, {8, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_5, MSG_N5TH_CHANNEL_SCAN_GROUP, {9, 20}, {9, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_6, MSG_N6TH_CHANNEL_SCAN_GROUP, {10, 20}, {10, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_7, MSG_N7TH_CHANNEL_SCAN_GROUP, {11, 20}, {11, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_8, MSG_N8TH_CHANNEL_SCAN_GROUP, {12, 20}, {12, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_9, MSG_N9TH_CHANNEL_SCAN_GROUP, {13, 20}, {13, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_10, MSG_N10TH_CHANNEL_SCAN_GROUP, {14, 20}, {14, 53}, 3, DISABLED, 133, CHANNEL_TEXT},
};
// There is no lists_fit check because the form has no list fields; adding one calls for a list
// table and that check as well.
static_assert(rows_in_order(SCAN_GROUP_FIELDS) && std::size(SCAN_GROUP_FIELDS) == ScanGroupField::COUNT);

// --- General Channel Options --------------------------------------------------------

constexpr FieldDef GENERAL_CHANNEL_FIELDS[] = {
    {GeneralChannelField::POWER_ON_CHANNEL, MSG_DEFAULT_POWER_CHANNEL, {3, 22}, {3, 53}, 3, OPEN, 34, CHANNEL_TEXT},
    // Kept disabled at every level.
    {GeneralChannelField::POWER_ON_STATUS, MSG_DEFAULT_POWER_STATUS, {4, 22}, {4, 53}, 3, DISABLED_UNLABELLED, 35, Int{}},
    heading(GeneralChannelField::CHANNEL_CHANGE_HEADING, MSG_CHANNEL_CHANGE_OPTIONS, {6, 22}, {6, 0}, below_2_hidden(OPEN)),
    yes_no(GeneralChannelField::MUTE_SQUELCH_DEFEAT, MSG_MUTE_SQUELCH_DEFEAT, {8, 24}, {8, 53}, below_2_hidden(OPEN), 36),
    yes_no(GeneralChannelField::MUTE_SELCALL, MSG_MUTE_SELCALL_CHANNEL_CHANGE, {9, 24}, {9, 53}, below_2_hidden(DISABLED), 37),
    yes_no(GeneralChannelField::MUTE_CTCSS, MSG_MUTE_CTCSS_CHANNEL_CHANGE, {10, 24}, {10, 53}, below_2_hidden(DISABLED), 38),
    yes_no(GeneralChannelField::RESET_CALLED_STATUS, MSG_RESET_CALLED_STATUS, {11, 24}, {11, 53}, below_2_hidden(DISABLED), 39),
    yes_no(GeneralChannelField::RESET_ON_CALL_STATUS, MSG_RESET_CALL_STATUS, {12, 24}, {12, 53}, below_2_hidden(DISABLED), 40),
    yes_no(GeneralChannelField::EXECUTE_PENDING_RESET, MSG_EXECUTE_PENDING_TIMED_RESET, {13, 24}, {13, 53}, below_2_hidden(DISABLED), 41),
    yes_no(GeneralChannelField::REMOVE_QUEUED_ENCODES, MSG_REMOVE_QUEUED_ENCODES, {14, 24}, {14, 53}, below_2_hidden(DISABLED), 42),
};
// A new row at the end needs a new name before COUNT too, or the size comparison fails.
static_assert(rows_in_order(GENERAL_CHANNEL_FIELDS) && std::size(GENERAL_CHANNEL_FIELDS) == GeneralChannelField::COUNT);

// --- Key Function Selection ---------------------------------------------------------

constexpr int16_t KEY_FUNCTION_ITEMS[] = {MSG_NOTHING, MSG_SEND_1, MSG_MONITOR_RESET, MSG_SQUELCH_DEFEAT, MSG_RESET, MSG_SCAN, MSG_PRIORITY_CHANNEL, MSG_ALARM, MSG_AUXILIARY, MSG_SCAN_ADD_DELETE, MSG_SEND_2, MSG_INDIVIDUAL_TRANSPOND, MSG_CTCSS_DISABLE, MSG_EXTERNAL_ALERT_ENABLE, MSG_REPEATER_SELECT};
constexpr ListDef KEY_FUNCTION_LISTS[] = {{KEY_FUNCTION_ITEMS, 13, 7}};
constexpr Options K_KEY = below_2_hidden(OPEN);

constexpr FieldDef KEY_FUNCTION_FIELDS[] = {
    yes_no(KeyFunctionField::KEY_BEEPS, MSG_ARE_KEY_BEEPS_REQUIRED, {3, 17}, {3, 41}, OPEN, 98),
    {KeyFunctionField::KEY_1, MSG_KEY_NUMBER_1_FUNCTION, {7, 17}, {7, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_2, MSG_KEY_NUMBER_2_FUNCTION, {9, 17}, {9, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_3, MSG_KEY_NUMBER_3_FUNCTION, {11, 17}, {11, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_4, MSG_KEY_NUMBER_4_FUNCTION, {13, 17}, {13, 41}, 21, K_KEY, 99, List{0}},
};
static_assert(rows_in_order(KEY_FUNCTION_FIELDS) && std::size(KEY_FUNCTION_FIELDS) == KeyFunctionField::COUNT);
static_assert(lists_fit(KEY_FUNCTION_FIELDS, std::size(KEY_FUNCTION_LISTS)));

// --- Timed Reset & Kill Operations --------------------------------------------------

constexpr FieldDef TIMED_RESET_FIELDS[] = {
    {TimedResetField::WAIT_TIME, MSG_TIMED_RESET_WAIT_TIME_SECS, {2, 23}, {2, 46}, 4, DISABLED, 15, Int{}},
    heading(TimedResetField::ACTIONS_HEADING, MSG_TIMED_RESET_ACTIONS, {4, 23}, {4, 0}, SKIPPED),
    yes_no(TimedResetField::MUTE_CTCSS, MSG_MUTE_CTCSS_TIMED_RESET, {6, 25}, {6, 46}, DISABLED, 16),
    yes_no(TimedResetField::MUTE_SELCALL, MSG_MUTE_SELCALL_TIMED_RESET, {7, 25}, {7, 46}, DISABLED, 17),
    yes_no(TimedResetField::CLEAR_CALLED_INDIC, MSG_CLEAR_CALLED_INDIC, {8, 25}, {8, 46}, DISABLED, 18),
    yes_no(TimedResetField::STOP_ALERTS, MSG_STOP_ALERTS_TIMED_RESET, {9, 25}, {9, 46}, DISABLED, 19),
    yes_no(TimedResetField::REENABLE_PTT, MSG_RE_ENABLE_PTT_S, {10, 25}, {10, 46}, DISABLED, 143),
    yes_no(TimedResetField::EXT_OUTPUT_OFF, MSG_EXTERNAL_O_P_OFF, {11, 25}, {11, 46}, DISABLED, 168),
    yes_no(TimedResetField::KILL_FEATURE, MSG_ENABLE_KILL_FEATURE, {14, 23}, {14, 46}, DISABLED, 169),
    {TimedResetField::KILL_TIMER, MSG_KILL_TIMER_VALUE_SECS, {16, 23}, {16, 46}, 3, DISABLED, 170, Int{}},
};
// The two headings of this group of forms differ in their option words, here 0x08, but the builder
// adds the skip bit to either.
static_assert(rows_in_order(TIMED_RESET_FIELDS) && std::size(TIMED_RESET_FIELDS) == TimedResetField::COUNT);

// --- Factory Programming Options ----------------------------------------------------

constexpr int16_t PLANT_ITEMS[] = {MSG_MARRICK, MSG_HOLLMERE};
constexpr int16_t CONFIGURATION_ITEMS[] = {MSG_CONFIG_9, MSG_CONFIG_64};  // 9 or 64 channels
constexpr int16_t BAND_ITEMS[] = {MSG_E, MSG_B, MSG_A, MSG_K1, MSG_K2, MSG_TM, MSG_U, MSG_W1, MSG_W4, MSG_T4};  // item = band index
constexpr int16_t SELCALL_MODE_ITEMS[] = {MSG_SELCALL_MODE_ENCODE, MSG_ENC_DEC};
// These are positions in FACTORY_LISTS and have to change together with it. Swapping two lists
// there would still compile, since lists_fit only checks that an index is in range, and the fields
// would show each other's items.
constexpr uint8_t PLANTS = 0, CONFIGURATIONS = 1, BANDS = 2, SELCALL_MODES = 3;
constexpr ListDef FACTORY_LISTS[] = {{PLANT_ITEMS}, {CONFIGURATION_ITEMS}, {BAND_ITEMS}, {SELCALL_MODE_ITEMS}};

constexpr FieldDef FACTORY_FIELDS[] = {
    {FactoryField::SERIAL_NUMBER, MSG_SERIAL_NUMBER, {2, 23}, {2, 46}, 8, OPEN, 7, Long{}},
    {FactoryField::PLANT, MSG_PLANT_MANUFACTURE, {4, 23}, {4, 46}, 10, REQUIRED, 8, List{PLANTS}},
    // The hardware-code serial, shown after the fixed prefix in its label.
    {FactoryField::HARDWARE_CODE, MSG_HARDWARE_KXN4_5807_1193, {6, 23}, {6, 56}, 5, OPEN, 9, Long{}},
    {FactoryField::APPLICATION_CODE, MSG_APPLICATION_CODE, {7, 23}, {7, 46}, 6, OPEN, 10, Long{}},
    {FactoryField::CONFIGURATION, MSG_MOBILE_CONFIGURATION_CHANNELS, {8, 23}, {8, 46}, 3, REQUIRED, 11, List{CONFIGURATIONS}},
    {FactoryField::BAND, MSG_FREQUENCY_BAND, {9, 23}, {9, 46}, 3, REQUIRED, 12, List{BANDS}},
    // Required, but hidden until the hardware rules enable it.
    {FactoryField::SELCALL_MODE, MSG_SELCALL_MODE, {11, 23}, {11, 46}, 8, REQUIRED | DISABLED_UNLABELLED, 13, List{SELCALL_MODES}},
};
static_assert(rows_in_order(FACTORY_FIELDS) && std::size(FACTORY_FIELDS) == FactoryField::COUNT);
static_assert(lists_fit(FACTORY_FIELDS, std::size(FACTORY_LISTS)));

}  // namespace

forms::FormRecord* build_alarm_form(int feature_level) {
  return build_form({MSG_ALARM_OPERATION, ALARM_FIELDS, ALARM_LISTS}, feature_level);
}

forms::FormRecord* build_hardware_form() {
  return build_form({MSG_RADIO_HARDWARE_OPTIONS, HARDWARE_FIELDS, HARDWARE_LISTS, HARDWARE_HELP}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_scan_group_form() {
  return build_form({MSG_SCAN_TITLE, SCAN_GROUP_FIELDS}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_general_channel_form(int feature_level) {
  return build_form({MSG_GENERAL_CHANNEL_OPTIONS, GENERAL_CHANNEL_FIELDS}, feature_level);
}

forms::FormRecord* build_key_function_form(int feature_level) {
  return build_form({MSG_KEY_FUNCTION_SELECTION, KEY_FUNCTION_FIELDS, KEY_FUNCTION_LISTS}, feature_level);
}

forms::FormRecord* build_timed_reset_form() {
  return build_form({MSG_TIMED_RESET_KILL_OPERATIONS, TIMED_RESET_FIELDS}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_factory_form() {
  return build_form({MSG_FACTORY_PROGRAMMING_OPTIONS, FACTORY_FIELDS, FACTORY_LISTS}, DEFAULT_FEATURE_LEVEL);
}

}  // namespace personality

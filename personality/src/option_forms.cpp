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

constexpr int16_t ALARM_DISPLAY_ITEMS[] = {182, 183, 184, 185};
constexpr ListDef ALARM_LISTS[] = {{ALARM_DISPLAY_ITEMS}};
constexpr Options A_OPTION = below_2_hidden(0x18);

constexpr FieldDef ALARM_FIELDS[] = {
    {AlarmField::ALARM_CHANNEL, 176, {1, 17}, {1, 53}, 4, 0x18, 43, Text{3}},
    {AlarmField::EMERGENCY_COUNT, 177, {3, 17}, {3, 53}, 4, A_OPTION, 44, Int{}},
    yes_no(AlarmField::FRENCH_ENCODING, 411, {5, 17}, {5, 53}, A_OPTION, 171),
    {AlarmField::DISPLAY_MODE, 178, {7, 17}, {7, 53}, 7, A_OPTION, 45, List{0}},
    yes_no(AlarmField::OPEN_SELCALL, 179, {9, 17}, {9, 53}, A_OPTION, 46),
    yes_no(AlarmField::COVERT_MICROPHONE, 180, {11, 17}, {11, 53}, A_OPTION, 47),
    // Value 0 repeats the emergency identity every 30 seconds.
    {AlarmField::EMERGENCY_REPEAT, 345, {13, 17}, {13, 53}, 3, A_OPTION, 146, Toggle{MSG_30, MSG_15}},
    yes_no(AlarmField::INITIATED_EXTERNALLY, 181, {15, 17}, {15, 53}, A_OPTION, 48),
    yes_no(AlarmField::EXIT_ON_POWER_OFF_ON, 410, {17, 17}, {17, 53}, A_OPTION, 149),
};
static_assert(rows_in_order(ALARM_FIELDS) && std::size(ALARM_FIELDS) == AlarmField::COUNT);
static_assert(lists_fit(ALARM_FIELDS, std::size(ALARM_LISTS)));

// --- Radio Hardware Options ---------------------------------------------------------

// The item number is the crystal code.
constexpr int16_t CRYSTAL_ITEMS[] = {141, 142, 143, 144, 145, 146, 147, 148};
constexpr uint8_t CRYSTAL_10_MHZ = 5;
constexpr ListDef HARDWARE_LISTS[] = {{CRYSTAL_ITEMS}};
constexpr int16_t HARDWARE_HELP = 0;

constexpr FieldDef HARDWARE_FIELDS[] = {
    {HardwareField::REFERENCE_CRYSTAL, 140, {2, 23}, {2, 51}, 5, 0x40, 6, List{0, CRYSTAL_10_MHZ}},
    yes_no(HardwareField::SELCALL_FITTED, 149, {5, 23}, {5, 51}, 0x00, 1),
    yes_no(HardwareField::CTCSS_FITTED, 150, {7, 23}, {7, 51}, 0x00, 2),
    yes_no(HardwareField::RTB, 151, {9, 23}, {9, 51}, 0x00, 3),
    yes_no(HardwareField::RTB_FITTED, 153, {11, 23}, {11, 51}, 0x00, 4),
    yes_no(HardwareField::CORRELATOR_FITTED, 152, {13, 23}, {13, 51}, 0x00, 5),
};
static_assert(rows_in_order(HARDWARE_FIELDS) && std::size(HARDWARE_FIELDS) == HardwareField::COUNT);
static_assert(lists_fit(HARDWARE_FIELDS, std::size(HARDWARE_LISTS)));

// --- Scan Group Selection -----------------------------------------------------------

// Channels as typed, two characters; empty for none.
constexpr Text CHANNEL_TEXT{3};

constexpr FieldDef SCAN_GROUP_FIELDS[] = {
    yes_no(ScanGroupField::SCAN_CHANGES_PRIORITY, 225, {2, 10}, {2, 53}, 0x18, 131),
    {ScanGroupField::PRIORITY_CHANNEL, 226, {3, 20}, {3, 53}, 3, 0x18, 132, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_1, 227, {5, 20}, {5, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_2, 228, {6, 20}, {6, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_3, 229, {7, 20}, {7, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_4, 230, {8, 20}, {8, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_5, 231, {9, 20}, {9, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_6, 232, {10, 20}, {10, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_7, 233, {11, 20}, {11, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_8, 234, {12, 20}, {12, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_9, 235, {13, 20}, {13, 53}, 3, 0x18, 133, CHANNEL_TEXT},
    {ScanGroupField::SCAN_CHANNEL_10, 236, {14, 20}, {14, 53}, 3, 0x18, 133, CHANNEL_TEXT},
};
static_assert(rows_in_order(SCAN_GROUP_FIELDS) && std::size(SCAN_GROUP_FIELDS) == ScanGroupField::COUNT);

// --- General Channel Options --------------------------------------------------------

constexpr FieldDef GENERAL_CHANNEL_FIELDS[] = {
    {GeneralChannelField::POWER_ON_CHANNEL, 214, {3, 22}, {3, 53}, 3, 0x00, 34, CHANNEL_TEXT},
    // Kept disabled at every level.
    {GeneralChannelField::POWER_ON_STATUS, 215, {4, 22}, {4, 53}, 3, 0x38, 35, Int{}},
    heading(GeneralChannelField::CHANNEL_CHANGE_HEADING, 216, {6, 22}, {6, 0}, below_2_hidden(0x00)),
    yes_no(GeneralChannelField::MUTE_SQUELCH_DEFEAT, 217, {8, 24}, {8, 53}, below_2_hidden(0x00), 36),
    yes_no(GeneralChannelField::MUTE_SELCALL, 218, {9, 24}, {9, 53}, below_2_hidden(0x18), 37),
    yes_no(GeneralChannelField::MUTE_CTCSS, 219, {10, 24}, {10, 53}, below_2_hidden(0x18), 38),
    yes_no(GeneralChannelField::RESET_CALLED_STATUS, 220, {11, 24}, {11, 53}, below_2_hidden(0x18), 39),
    yes_no(GeneralChannelField::RESET_ON_CALL_STATUS, 221, {12, 24}, {12, 53}, below_2_hidden(0x18), 40),
    yes_no(GeneralChannelField::EXECUTE_PENDING_RESET, 222, {13, 24}, {13, 53}, below_2_hidden(0x18), 41),
    yes_no(GeneralChannelField::REMOVE_QUEUED_ENCODES, 223, {14, 24}, {14, 53}, below_2_hidden(0x18), 42),
};
static_assert(rows_in_order(GENERAL_CHANNEL_FIELDS) && std::size(GENERAL_CHANNEL_FIELDS) == GeneralChannelField::COUNT);

// --- Key Function Selection ---------------------------------------------------------

constexpr int16_t KEY_FUNCTION_ITEMS[] = {200, 201, 202, 203, 204, 205, 206, 207,
                                          208, 209, 210, 211, 212, 425, 426};
constexpr ListDef KEY_FUNCTION_LISTS[] = {{KEY_FUNCTION_ITEMS, 13, 7}};
constexpr Options K_KEY = below_2_hidden(0x00);

constexpr FieldDef KEY_FUNCTION_FIELDS[] = {
    yes_no(KeyFunctionField::KEY_BEEPS, 195, {3, 17}, {3, 41}, 0x00, 98),
    {KeyFunctionField::KEY_1, 196, {7, 17}, {7, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_2, 197, {9, 17}, {9, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_3, 198, {11, 17}, {11, 41}, 21, K_KEY, 99, List{0}},
    {KeyFunctionField::KEY_4, 199, {13, 17}, {13, 41}, 21, K_KEY, 99, List{0}},
};
static_assert(rows_in_order(KEY_FUNCTION_FIELDS) && std::size(KEY_FUNCTION_FIELDS) == KeyFunctionField::COUNT);
static_assert(lists_fit(KEY_FUNCTION_FIELDS, std::size(KEY_FUNCTION_LISTS)));

// --- Timed Reset & Kill Operations --------------------------------------------------

constexpr FieldDef TIMED_RESET_FIELDS[] = {
    {TimedResetField::WAIT_TIME, 192, {2, 23}, {2, 46}, 4, 0x18, 15, Int{}},
    heading(TimedResetField::ACTIONS_HEADING, 187, {4, 23}, {4, 0}, 0x08),
    yes_no(TimedResetField::MUTE_CTCSS, 188, {6, 25}, {6, 46}, 0x18, 16),
    yes_no(TimedResetField::MUTE_SELCALL, 193, {7, 25}, {7, 46}, 0x18, 17),
    yes_no(TimedResetField::CLEAR_CALLED_INDIC, 190, {8, 25}, {8, 46}, 0x18, 18),
    yes_no(TimedResetField::STOP_ALERTS, 191, {9, 25}, {9, 46}, 0x18, 19),
    yes_no(TimedResetField::REENABLE_PTT, 329, {10, 25}, {10, 46}, 0x18, 143),
    yes_no(TimedResetField::EXT_OUTPUT_OFF, 421, {11, 25}, {11, 46}, 0x18, 168),
    yes_no(TimedResetField::KILL_FEATURE, 422, {14, 23}, {14, 46}, 0x18, 169),
    {TimedResetField::KILL_TIMER, 423, {16, 23}, {16, 46}, 3, 0x18, 170, Int{}},
};
static_assert(rows_in_order(TIMED_RESET_FIELDS) && std::size(TIMED_RESET_FIELDS) == TimedResetField::COUNT);

// --- Factory Programming Options ----------------------------------------------------

constexpr int16_t PLANT_ITEMS[] = {250, 251};
constexpr int16_t CONFIGURATION_ITEMS[] = {252, 253};  // 9 or 64 channels
constexpr int16_t BAND_ITEMS[] = {254, 255, 256, 257, 258, 259, 260, 261, 262, 384};  // item = band index
constexpr int16_t SELCALL_MODE_ITEMS[] = {263, 264};
constexpr uint8_t PLANTS = 0, CONFIGURATIONS = 1, BANDS = 2, SELCALL_MODES = 3;
constexpr ListDef FACTORY_LISTS[] = {{PLANT_ITEMS}, {CONFIGURATION_ITEMS}, {BAND_ITEMS}, {SELCALL_MODE_ITEMS}};

constexpr FieldDef FACTORY_FIELDS[] = {
    {FactoryField::SERIAL_NUMBER, 237, {2, 23}, {2, 46}, 8, 0x00, 7, Long{}},
    {FactoryField::PLANT, 238, {4, 23}, {4, 46}, 10, 0x40, 8, List{PLANTS}},
    // The hardware-code serial, shown after the fixed prefix in its label.
    {FactoryField::HARDWARE_CODE, 239, {6, 23}, {6, 56}, 5, 0x00, 9, Long{}},
    {FactoryField::APPLICATION_CODE, 240, {7, 23}, {7, 46}, 6, 0x00, 10, Long{}},
    {FactoryField::CONFIGURATION, 241, {8, 23}, {8, 46}, 3, 0x40, 11, List{CONFIGURATIONS}},
    {FactoryField::BAND, 242, {9, 23}, {9, 46}, 3, 0x40, 12, List{BANDS}},
    // Required, but hidden until the hardware rules enable it.
    {FactoryField::SELCALL_MODE, 245, {11, 23}, {11, 46}, 8, 0x78, 13, List{SELCALL_MODES}},
};
static_assert(rows_in_order(FACTORY_FIELDS) && std::size(FACTORY_FIELDS) == FactoryField::COUNT);
static_assert(lists_fit(FACTORY_FIELDS, std::size(FACTORY_LISTS)));

}  // namespace

forms::FormRecord* build_alarm_form(int feature_level) {
  return build_form({175, ALARM_FIELDS, ALARM_LISTS}, feature_level);
}

forms::FormRecord* build_hardware_form() {
  return build_form({154, HARDWARE_FIELDS, HARDWARE_LISTS, HARDWARE_HELP}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_scan_group_form() {
  return build_form({224, SCAN_GROUP_FIELDS}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_general_channel_form(int feature_level) {
  return build_form({213, GENERAL_CHANNEL_FIELDS}, feature_level);
}

forms::FormRecord* build_key_function_form(int feature_level) {
  return build_form({194, KEY_FUNCTION_FIELDS, KEY_FUNCTION_LISTS}, feature_level);
}

forms::FormRecord* build_timed_reset_form() {
  return build_form({186, TIMED_RESET_FIELDS}, DEFAULT_FEATURE_LEVEL);
}

forms::FormRecord* build_factory_form() {
  return build_form({249, FACTORY_FIELDS, FACTORY_LISTS}, DEFAULT_FEATURE_LEVEL);
}

}  // namespace personality

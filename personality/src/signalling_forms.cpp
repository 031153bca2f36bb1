// The selcall and signalling forms: decode, encode, microphone, general
// selcall and French options. Field order is the codec's and the
// signalling plan's: new fields go nowhere but the end.
#include <iterator>

#include "catalogue/radioprog.h"
#include "form_builder.h"
#include "personality/forms.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

using namespace detail;

// Shared by every identity text row below. In each of those rows the number in Text equals the
// row's display width, 9 for decode identities and 11 for encode and French ones, so widen both
// together.
constexpr uint16_t UPPER = forms::TEXT_OPT_UPPER;

// An item's position is its stored value, not its length in milliseconds: a plan byte of 5 selects
// MSG_N80_MS, because counting starts at 0. An item inserted in the middle would silently change
// what existing plan bytes select. The 14 items take 0 to 13, and a plan byte of 14 or more falls
// back to item 0, MSG_N20_MS.
constexpr int16_t TONE_PERIOD_ITEMS[] = {MSG_N20_MS, MSG_N33_MS, MSG_N40_MS, MSG_N60_MS, MSG_N70_MS, MSG_N80_MS, MSG_N100_MS, MSG_N120_MS, MSG_N140_MS, MSG_N150_MS, MSG_N200_MS, MSG_N210_MS, MSG_N250_MS, MSG_N255_MS};
// Positions 0 to 23 are what a plan's tone-set byte selects, for decode and encode alike. The
// items are grouped by tone standard and look sortable, but reordering them would make an existing
// plan pick a different tone set with no error.
constexpr int16_t TONE_SET_ITEMS[] = {MSG_CML_CCIR, MSG_ST500_CCIR, MSG_SIGTEC_CCIR, MSG_SIGTEC_CCIRH, MSG_SEPAC_CCIR, MSG_CML_EEA, MSG_ST500_EEA, MSG_SIGTEC_EEA, MSG_SEPAC_EEA, MSG_CML_ZVEI, MSG_ST500_ZVEI, MSG_SIGTEC_ZVEI_1, MSG_SEPAC_ZVEI_1, MSG_SIGTEC_ZVEI_2, MSG_SEPAC_ZVEI_2, MSG_SIGTEC_ZVEI_3, MSG_SEPAC_ZVEI_3, MSG_ST500_CML_ZVEI3, MSG_ST500_CML_DZVEI, MSG_ST500_DZVEI, MSG_SIGTEC_NATEL, MSG_SIGTEC_EIA, MSG_SEPAC_EIA, MSG_ST500_EIA};
// ANI_DISABLED further down is a hand-written position in this array, so the two must change
// together. The order also decides the fallback: a plan byte of 4, or one such as 0xFF that turns
// negative as a signed byte, selects item 0, MSG_EVERYTIME, and not MSG_DISABLED.
constexpr int16_t ANI_MODE_ITEMS[] = {MSG_EVERYTIME, MSG_IF_CALLED, MSG_NOT_CALLED, MSG_DISABLED};
// With MSG_NONE in front, a plan byte that matches none of the four items ends up as no decode
// group type. Keep it first so that this fallback stays the neutral one.
constexpr int16_t DECODE_GROUP_ITEMS[] = {MSG_NONE, MSG_NORMAL_DECODE_GROUP_TYPE, MSG_FREE_FORM, MSG_SEPAC_EXT};

// The decode, encode and French forms all take this one definition, so a change to the periods
// reaches the three of them at once.
constexpr ListDef TONE_PERIODS{TONE_PERIOD_ITEMS};
// The tone-set pick list is long: it opens centred.
constexpr ListDef TONE_SETS{TONE_SET_ITEMS, 0};

// --- Decode Signalling Options ---------------------------------------------------

constexpr uint8_t D_PERIODS = 0, D_SETS = 1;
// A List in a row names its pick list by position here, so this order must match D_PERIODS = 0 and
// D_SETS = 1. Swapping the two entries would still compile, since lists_fit is given only the
// number of lists, and TONE_PERIOD would then offer tone sets.
constexpr ListDef DECODE_LISTS[] = {TONE_PERIODS, TONE_SETS};
// Used from TONE_SET downwards; the three identities and the tone period above it take plain
// DISABLED. These options do not hold back a signalling plan: apply_plan_page looks at a field's
// index and type only, so it can set a disabled field and then marks it with FIELD_OPT_PLAN_FIXED.
constexpr Options D_RESPONSE = below_2_hidden(DISABLED);

// Each row gives the field, its label, the label's row and column, the value's row and column, and
// the value's width. A row's position is also the index byte that a plan uses on page 4, and
// headings take up a position too: RESPONSES_HEADING is 5, so INDIVIDUAL_CONTINUOUS_ALERT is 6.
// MSG_TIMED_RESET and MSG_ACKNOWLEDGE_INDIVIDUAL_GROUP each label both an individual and a group
// row, so rewording either changes two places on the screen.
constexpr FieldDef DECODE_FIELDS[] = {
    {DecodeField::INDIVIDUAL_IDENTITY, MSG_INDIV_DECODE_IDENTITY, {0, 20}, {0, 43}, 9, DISABLED, 49, Text{9, UPPER}},
    {DecodeField::GROUP_IDENTITY, MSG_GROUP_DECODE_IDENTITY, {1, 20}, {1, 43}, 9, DISABLED, 79, Text{9, UPPER}},
    {DecodeField::RESET_IDENTITY, MSG_RESET_DECODE_IDENTITY, {2, 20}, {2, 43}, 9, DISABLED, 80, Text{9, UPPER}},
    {DecodeField::TONE_PERIOD, MSG_DECODE_TONE_PERIOD, {4, 20}, {4, 43}, 15, DISABLED, 50, List{D_PERIODS}},
    {DecodeField::TONE_SET, MSG_DECODE_TONE_SET, {5, 20}, {5, 43}, 15, D_RESPONSE, 51, List{D_SETS}},
    heading(DecodeField::RESPONSES_HEADING, MSG_INDIV_DECODE_RESPONSES_GROUP_DECODE, {7, 1}, {7, 0}, D_RESPONSE),
    // Individual decode responses.
    yes_no(DecodeField::INDIVIDUAL_CONTINUOUS_ALERT, MSG_CONTINUOUS_ALERT, {8, 3}, {8, 21}, D_RESPONSE, 52),
    yes_no(DecodeField::INDIVIDUAL_URGENT_ALERT, MSG_URGENT_ALERT, {9, 3}, {9, 21}, D_RESPONSE, 53),
    yes_no(DecodeField::INDIVIDUAL_TIMED_RESET, MSG_TIMED_RESET, {10, 3}, {10, 21}, D_RESPONSE, 54),
    yes_no(DecodeField::INDIVIDUAL_ACKNOWLEDGE, MSG_ACKNOWLEDGE_INDIVIDUAL_GROUP, {11, 3}, {11, 21}, D_RESPONSE, 55),
    yes_no(DecodeField::INDIVIDUAL_DELAYED_ACK, MSG_DELAYED_ACK, {12, 3}, {12, 21}, D_RESPONSE, 56),
    yes_no(DecodeField::INDIVIDUAL_EXT_OUTPUT_ON, MSG_EXT_O_P, {13, 3}, {13, 21}, D_RESPONSE, 57),
    yes_no(DecodeField::INDIVIDUAL_EXT_OUTPUT_TIMED, MSG_EXT_O_P_TIMED, {14, 3}, {14, 21}, D_RESPONSE, 58),
    yes_no(DecodeField::INDIVIDUAL_EXT_OUTPUT_URGENT, MSG_EXT_O_P_URGENT, {15, 3}, {15, 21}, D_RESPONSE, 155),
    yes_no(DecodeField::INDIVIDUAL_CALLED_INDIC_ON, MSG_CALLED_INDIC_INDIVIDUAL, {16, 3}, {16, 21}, D_RESPONSE, 59),
    // Group decode responses.
    yes_no(DecodeField::GROUP_NORMAL_ALERT, MSG_NORMAL_ALERT_GROUP, {8, 29}, {8, 46}, D_RESPONSE, 61),
    yes_no(DecodeField::GROUP_GROUP_ALERT, MSG_GROUP_ALERT, {9, 29}, {9, 46}, D_RESPONSE, 62),
    yes_no(DecodeField::GROUP_UNMUTE_SELCALL, MSG_UNMUTE_SELCALL_GROUP, {10, 29}, {10, 46}, D_RESPONSE, 60),
    yes_no(DecodeField::GROUP_CALLED_INDIC_ON, MSG_CALLED_INDIC_GROUP, {11, 29}, {11, 46}, D_RESPONSE, 63),
    yes_no(DecodeField::GROUP_TIMED_RESET, MSG_TIMED_RESET, {12, 29}, {12, 46}, D_RESPONSE, 64),
    yes_no(DecodeField::GROUP_INHIBIT_PTT, MSG_INHIBIT_PTT, {13, 29}, {13, 46}, D_RESPONSE, 65),
    yes_no(DecodeField::GROUP_ACKNOWLEDGE, MSG_ACKNOWLEDGE_INDIVIDUAL_GROUP, {14, 29}, {14, 46}, D_RESPONSE, 66),
    // Reset decode responses.
    yes_no(DecodeField::RESET_URGENT_DECODE_1, MSG_URGENT_DECODE_1, {8, 54}, {8, 71}, D_RESPONSE, 67),
    yes_no(DecodeField::RESET_MUTE_SELCALL, MSG_MUTE_SELCALL_RESET, {9, 54}, {9, 71}, D_RESPONSE, 68),
    yes_no(DecodeField::RESET_STOP_ALERTS, MSG_STOP_ALERTS_RESET, {10, 54}, {10, 71}, D_RESPONSE, 69),
    yes_no(DecodeField::RESET_CALLED_INDIC_OFF, MSG_CALLED_INDIC_OFF_RESET, {11, 54}, {11, 71}, D_RESPONSE, 70),
    yes_no(DecodeField::RESET_ACKNOWLEDGE, MSG_ACKNOWLEDGE_RESET, {12, 54}, {12, 71}, D_RESPONSE, 71),
    yes_no(DecodeField::RESET_NORMAL_ALERT, MSG_NORMAL_ALERT_RESET, {13, 54}, {13, 71}, D_RESPONSE, 72),
    yes_no(DecodeField::RESET_EXT_OUTPUT_OFF, MSG_EXT_OUTPUT_OFF_RESET, {14, 54}, {14, 71}, D_RESPONSE, 73),
    // Group remote reset responses.
    heading(DecodeField::REMOTE_RESET_HEADING, MSG_GROUP_REMOTE_RESET_RESPONSES, {16, 36}, {16, 35}, D_RESPONSE),
    yes_no(DecodeField::REMOTE_RESET_MUTE_SELCALL, MSG_MUTE_SELCALL_REMOTE_RESET, {17, 28}, {17, 46}, D_RESPONSE, 74),
    yes_no(DecodeField::REMOTE_RESET_CALLED_INDIC_OFF, MSG_CALLED_INDIC_OFF_REMOTE_RESET, {18, 28}, {18, 46}, D_RESPONSE, 75),
    yes_no(DecodeField::REMOTE_RESET_CANCEL_ALERTS, MSG_CANCEL_ALERTS, {17, 54}, {17, 71}, D_RESPONSE, 76),
    yes_no(DecodeField::REMOTE_RESET_EXT_OUTPUT_OFF, MSG_EXT_OUTPUT_OFF_REMOTE_RESET, {18, 54}, {18, 71}, D_RESPONSE, 77),
};
// Both halves are needed. The order check sees only the rows, so a table that lacks its last row
// could still be in order; the size check catches that. DecodeField::COUNT is also the field limit
// in PLAN_PAGE_FORMS, so the table and the range a plan may address stay equal.
static_assert(rows_in_order(DECODE_FIELDS) && std::size(DECODE_FIELDS) == DecodeField::COUNT);
// A List that names a position beyond DECODE_LISTS stops the build here instead of reaching past
// the array when the form is used.
static_assert(lists_fit(DECODE_FIELDS, std::size(DECODE_LISTS)));

// --- Encode Signalling Options ---------------------------------------------------

constexpr uint8_t E_PERIODS = 0, E_SETS = 1;
// The same two shared definitions as on the decode form, in the order that E_PERIODS and E_SETS
// expect. All seven tone-period rows point at entry 0, so they cannot be given different choices
// without another entry here.
constexpr ListDef ENCODE_LISTS[] = {TONE_PERIODS, TONE_SETS};
// Covers OPTIONS_HEADING and everything below it, while the identity rows above stay plain
// DISABLED. A new signalling option belongs with this constant, so that it appears and disappears
// together with its heading.
constexpr Options E_OPTION = below_2_hidden(DISABLED);

// Seven encode identities, each with its tone period and queueing.
constexpr FieldDef ENCODE_FIELDS[] = {
    heading(EncodeField::HEADING, MSG_ENCODE_TYPE_IDENTITY_TONE_PERIOD_ENCODE_FORM, {1, 2}, {1, 0}, SKIPPED),
    {EncodeField::INDIVIDUAL_IDENTITY_1, MSG_INDIVIDUAL_IDENTITY_1, {3, 2}, {3, 40}, 11, DISABLED, 78, Text{11, UPPER}},
    {EncodeField::INDIVIDUAL_IDENTITY_1_TONE_PERIOD, MSG_EMPTY, {3, 55}, {3, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::INDIVIDUAL_IDENTITY_1_QUEUEING, MSG_EMPTY, {3, 70}, {3, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::INDIVIDUAL_IDENTITY_2, MSG_INDIVIDUAL_IDENTITY_2, {4, 2}, {4, 40}, 11, DISABLED, 81, Text{11, UPPER}},
    {EncodeField::INDIVIDUAL_IDENTITY_2_TONE_PERIOD, MSG_EMPTY, {4, 55}, {4, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::INDIVIDUAL_IDENTITY_2_QUEUEING, MSG_EMPTY, {4, 70}, {4, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::INDIVIDUAL_IDENTITY_3, MSG_INDIVIDUAL_IDENTITY_3, {5, 2}, {5, 40}, 11, DISABLED, 82, Text{11, UPPER}},
    {EncodeField::INDIVIDUAL_IDENTITY_3_TONE_PERIOD, MSG_EMPTY, {5, 55}, {5, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::INDIVIDUAL_IDENTITY_3_QUEUEING, MSG_EMPTY, {5, 70}, {5, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::EMERGENCY_IDENTITY_1, MSG_EMERGENCY_IDENTITY_1, {6, 2}, {6, 40}, 11, DISABLED, 83, Text{11, UPPER}},
    {EncodeField::EMERGENCY_IDENTITY_1_TONE_PERIOD, MSG_EMPTY, {6, 55}, {6, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::EMERGENCY_IDENTITY_1_QUEUEING, MSG_EMPTY, {6, 70}, {6, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::EMERGENCY_IDENTITY_2, MSG_EMERGENCY_IDENTITY_2, {7, 2}, {7, 40}, 11, DISABLED, 84, Text{11, UPPER}},
    {EncodeField::EMERGENCY_IDENTITY_2_TONE_PERIOD, MSG_EMPTY, {7, 55}, {7, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::EMERGENCY_IDENTITY_2_QUEUEING, MSG_EMPTY, {7, 70}, {7, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::INDIVIDUAL_CALL_ACK, MSG_INDIVIDUAL_CALL_ACKNOWLEDGE, {8, 2}, {8, 40}, 11, DISABLED, 85, Text{11, UPPER}},
    {EncodeField::INDIVIDUAL_CALL_ACK_TONE_PERIOD, MSG_EMPTY, {8, 55}, {8, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::INDIVIDUAL_CALL_ACK_QUEUEING, MSG_EMPTY, {8, 70}, {8, 71}, 3, DISABLED, 88, NO_YES},
    {EncodeField::RESET_CALL_ACK, MSG_RESET_CALL_ACKNOWLEDGE, {9, 2}, {9, 40}, 11, DISABLED, 86, Text{11, UPPER}},
    {EncodeField::RESET_CALL_ACK_TONE_PERIOD, MSG_EMPTY, {9, 55}, {9, 57}, 8, DISABLED, 87, List{E_PERIODS}},
    {EncodeField::RESET_CALL_ACK_QUEUEING, MSG_EMPTY, {9, 70}, {9, 71}, 3, DISABLED, 88, NO_YES},
    heading(EncodeField::OPTIONS_HEADING, MSG_SIGNALLING_OPTIONS, {11, 2}, {11, 0}, E_OPTION),
    {EncodeField::TONE_SET, MSG_ENCODE_TONE_SET, {13, 2}, {13, 24}, 15, E_OPTION, 89, List{E_SETS}},
    {EncodeField::LEAD_IN_DELAY, MSG_LEAD_IN, {15, 2}, {15, 24}, 5, E_OPTION, 90, Int{600}},
    yes_no(EncodeField::LEAD_IN_TONE_REQUIRED, MSG_LEAD_TONE_REQUIRED, {16, 2}, {16, 24}, E_OPTION, 91),
    {EncodeField::LEAD_IN_TONE, MSG_LEAD_TONE, {17, 2}, {17, 24}, 2, E_OPTION, 92, Char{'F'}},
    {EncodeField::LEAD_OUT_DELAY, MSG_LEAD_OUT, {18, 2}, {18, 24}, 5, E_OPTION, 93, Int{100}},
    yes_no(EncodeField::SPECIAL_NO_TONE, MSG_SPECIAL_NO_TONE, {15, 41}, {15, 66}, E_OPTION, 94),
    {EncodeField::REPEAT_TONE, MSG_REPEAT_TONE, {16, 41}, {16, 66}, 2, E_OPTION, 95, Char{'E'}},
    {EncodeField::GROUP_TONE, MSG_GROUP_TONE, {17, 41}, {17, 66}, 2, E_OPTION, 96, Char{'A'}},
    {EncodeField::RESET_TONE, MSG_RESET_TONE, {18, 41}, {18, 66}, 2, E_OPTION, 97, Char{'C'}},
};
// The identity rows come in threes after the heading at 0: identity k, counted from 0, has its
// text at 1 + 3k, its tone period at 2 + 3k and its queueing at 3 + 3k. RESET_CALL_ACK is k = 6,
// so it takes 19, 20 and 21, and OPTIONS_HEADING follows at 22. A row added inside a group would
// move every later plan index on page 5.
static_assert(rows_in_order(ENCODE_FIELDS) && std::size(ENCODE_FIELDS) == EncodeField::COUNT);
// Value kinds matter to plans as well as lists do. The Int rows take two bytes, high byte first,
// so 0x02 0x58 gives the 600 that LEAD_IN_DELAY starts with. The Char rows take the character
// itself, so 'F' arrives as 0x46 and not as 0x0F. Changing a row's kind changes how many bytes are
// read, and everything after it in the plan would be misread.
static_assert(lists_fit(ENCODE_FIELDS, std::size(ENCODE_LISTS)));

// --- Microphone Operations ---------------------------------------------------------

constexpr uint8_t M_ANI = 0;
// Position of MSG_DISABLED in ANI_MODE_ITEMS, counted from 0. It is the starting choice of the
// three ANI lists below; without it they would name no starting item, as the tone lists do.
constexpr uint8_t ANI_DISABLED = 3;
// The inner braces build one ListDef from the item array. The remove-cradle, PTT-on and PTT-off
// rows share this entry through M_ANI.
constexpr ListDef MICROPHONE_LISTS[] = {{ANI_MODE_ITEMS}};
// Built on OPEN where the decode and encode forms build on DISABLED, so the cradle and PTT
// responses start from the same base option as most of the timers above them.
constexpr Options M_RESPONSE = below_2_hidden(OPEN);

// The two cradle halves look alike but differ in one kind: REMOVE_CRADLE_SEND_ANI is a list of
// four modes, while REPLACE_CRADLE_SEND_ANI is a yes/no. A plan byte of 3 therefore means
// MSG_DISABLED for the first, but for the second read_toggle turns any value other than 0 into
// Yes. TIMED_ANI_TIMER is the one timer here that is DISABLED and not OPEN.
constexpr FieldDef MICROPHONE_FIELDS[] = {
    yes_no(MicrophoneField::TX_INHIBIT, MSG_ENABLE_TX_INHIBIT, {1, 4}, {1, 26}, OPEN, 145),
    {MicrophoneField::TX_LIMIT_TIMER, MSG_TX_LIMIT_TIMER_SECS, {3, 2}, {3, 26}, 4, OPEN, 113, Int{}},
    {MicrophoneField::RE_PTT_LIMIT_TIMER, MSG_RE_PTT_LIMIT_TIMER_SECS, {4, 2}, {4, 26}, 4, OPEN, 114, Int{}},
    {MicrophoneField::TIMED_ANI_TIMER, MSG_TIMED_ANI_TIMER_SECS, {1, 45}, {1, 67}, 4, DISABLED, 115, Int{}},
    {MicrophoneField::CONVERSATION_TIMER, MSG_CONVERSATION_TIMER_SECS, {3, 43}, {3, 67}, 4, OPEN, 166, Int{}},
    {MicrophoneField::RE_CONVERSATION_TIMER, MSG_RE_CONVERSATION_TIMER_SECS, {4, 43}, {4, 67}, 4, OPEN, 167, Int{}},
    heading(MicrophoneField::CRADLE_HEADING, MSG_REMOVE_CRADLE_RESPONSES_REPLACE_CRADLE, {6, 2}, {6, 0}, M_RESPONSE),
    // Remove cradle.
    {MicrophoneField::REMOVE_CRADLE_SEND_ANI, MSG_SEND_CRADLE_ANI_REMOVE_CRADLE, {8, 4}, {8, 26}, 11, M_RESPONSE, 122, List{M_ANI, ANI_DISABLED}},
    {MicrophoneField::REMOVE_CRADLE_INDIVIDUAL_ENCODE, MSG_INDIVIDUAL_ENCODE_REMOVE_CRADLE, {9, 4}, {9, 26}, 3, M_RESPONSE, 123, Int{1}},
    yes_no(MicrophoneField::REMOVE_CRADLE_UNMUTE_CTCSS, MSG_UNMUTE_CTCSS, {10, 4}, {10, 26}, M_RESPONSE, 124),
    yes_no(MicrophoneField::REMOVE_CRADLE_UNMUTE_SELCALL, MSG_UNMUTE_SELCALL_REMOVE_CRADLE, {11, 4}, {11, 26}, M_RESPONSE, 125),
    yes_no(MicrophoneField::REMOVE_CRADLE_DISABLE_TIMED_RESET, MSG_DISABLE_TIMED_RESET, {12, 4}, {12, 26}, M_RESPONSE, 126),
    yes_no(MicrophoneField::REMOVE_CRADLE_SET_ON_CALL, MSG_SET_CALL_INDIC, {13, 4}, {13, 26}, M_RESPONSE, 127),
    // Replace cradle.
    yes_no(MicrophoneField::REPLACE_CRADLE_SEND_ANI, MSG_SEND_CRADLE_ANI_REPLACE_CRADLE, {8, 45}, {8, 67}, M_RESPONSE, 116),
    {MicrophoneField::REPLACE_CRADLE_INDIVIDUAL_ENCODE, MSG_INDIVIDUAL_ENCODE_REPLACE_CRADLE, {9, 45}, {9, 67}, 3, M_RESPONSE, 117, Int{1}},
    yes_no(MicrophoneField::REPLACE_CRADLE_MUTE_CTCSS, MSG_MUTE_CTCSS_REPLACE_CRADLE, {10, 45}, {10, 67}, M_RESPONSE, 118),
    yes_no(MicrophoneField::REPLACE_CRADLE_MUTE_SELCALL, MSG_MUTE_SELCALL_REPLACE_CRADLE, {11, 45}, {11, 67}, M_RESPONSE, 119),
    yes_no(MicrophoneField::REPLACE_CRADLE_ENABLE_TIMED_RESET, MSG_ENABLE_TIMED_RESET, {12, 45}, {12, 67}, M_RESPONSE, 120),
    yes_no(MicrophoneField::REPLACE_CRADLE_CLEAR_ON_CALL, MSG_CLEAR_CALL_INDIC, {13, 45}, {13, 67}, M_RESPONSE, 121),
    // PTT on and off.
    heading(MicrophoneField::PTT_HEADING, MSG_PTT_RESPONSES_PTT_OFF_RESPONSES, {15, 2}, {15, 0}, M_RESPONSE),
    yes_no(MicrophoneField::PTT_ON_UNMUTE_SELCALL, MSG_UNMUTE_SELCALL_PTT_ON, {17, 4}, {17, 26}, M_RESPONSE, 130),
    {MicrophoneField::PTT_ON_SEND_ANI, MSG_SEND_ANI_PTT_ON, {18, 4}, {18, 26}, 11, M_RESPONSE, 129, List{M_ANI, ANI_DISABLED}},
    {MicrophoneField::PTT_OFF_SEND_ANI, MSG_SEND_ANI_PTT_OFF, {18, 45}, {18, 67}, 11, M_RESPONSE, 128, List{M_ANI, ANI_DISABLED}},
};
// The 23 rows take plan indexes 0 to 22 on page 9, including the headings at 6 and 19. The screen
// is laid out in left and right halves, but the order follows the response groups, so the position
// on screen does not tell the index.
static_assert(rows_in_order(MICROPHONE_FIELDS) && std::size(MICROPHONE_FIELDS) == MicrophoneField::COUNT);
static_assert(lists_fit(MICROPHONE_FIELDS, std::size(MICROPHONE_LISTS)));

// --- General Selcall Options -------------------------------------------------------

constexpr uint8_t S_GROUP_TYPES = 0;
// DECODE_GROUP_TYPE is the only list row on this form. A second list would need its own entry
// after this one and a matching position constant.
constexpr ListDef SELCALL_LISTS[] = {{DECODE_GROUP_ITEMS}};
// For the two encoding and tone options and the Send-key heading; the key rows themselves take
// S_KEY. The two differ only in the base option, OPEN here and DISABLED there.
constexpr Options S_OPTION = below_2_hidden(OPEN);
constexpr Options S_KEY = below_2_hidden(DISABLED);

// The Send-1 and Send-2 blocks hold the same seven actions in the same order, so a Send-2 field's
// index is its Send-1 partner's plus 7: SEND_1_IDENTITY is 10 and SEND_2_IDENTITY is 17. The first
// three options take plain DISABLED and so are not tied to below_2_hidden.
constexpr FieldDef SELCALL_FIELDS[] = {
    yes_no(SelcallField::THIRD_TONE_RESET, MSG_THIRD_TONE_RESET_REQUIRED, {1, 19}, {1, 49}, DISABLED, 100),
    yes_no(SelcallField::OPEN_SELCALL, MSG_OPEN_SELCALL_REQUIRED, {3, 19}, {3, 49}, DISABLED, 101),
    {SelcallField::DECODE_GROUP_TYPE, MSG_ALLOWABLE_DECODE_GROUP_TYPE, {5, 19}, {5, 49}, 10, DISABLED, 102, List{S_GROUP_TYPES}},
    yes_no(SelcallField::FIVE_PLUS_ONE, MSG_N5_1_ENCODING_AUSTRAILIA_ONLY, {7, 19}, {7, 49}, S_OPTION, 14),
    yes_no(SelcallField::EXTENDED_FIRST_TONE, MSG_EXTENDED_FIRST_TONE_DECODE, {9, 19}, {9, 49}, S_OPTION, 150),
    heading(SelcallField::SEND_KEYS_HEADING, MSG_SEND_1_KEY_ACTIONS_SEND, {11, 2}, {11, 0}, S_OPTION),
    // Send-1 key.
    yes_no(SelcallField::SEND_1_UNMUTE_SELCALL, MSG_UNMUTE_SELCALL_SEND_1, {12, 4}, {12, 28}, S_KEY, 103),
    yes_no(SelcallField::SEND_1_INHIBITED_ON_CARRIER, MSG_INHIBITED_CARRIER_SEND_1, {13, 4}, {13, 28}, S_KEY, 104),
    yes_no(SelcallField::SEND_1_INHIBITED_ON_PTT, MSG_INHIBITED_PTT_SEND_1, {14, 4}, {14, 28}, S_KEY, 110),
    yes_no(SelcallField::SEND_1_DEQUEUE_ON_REPRESS, MSG_DE_QUEUE_RE_PRESS_SEND_1, {15, 4}, {15, 28}, S_KEY, 105),
    {SelcallField::SEND_1_IDENTITY, MSG_INDIVIDUAL_IDENTITY_SEND_1, {16, 4}, {16, 28}, 3, S_KEY, 106, Int{1}},
    yes_no(SelcallField::SEND_1_FRENCH_ENCODING, MSG_USE_FRENCH_ENCODING_SEND_1, {17, 4}, {17, 28}, S_KEY, 151),
    yes_no(SelcallField::SEND_1_START_TIMED_RESET, MSG_START_TIMED_RESET_SEND_1, {18, 4}, {18, 28}, S_KEY, 152),
    // Send-2 key.
    yes_no(SelcallField::SEND_2_UNMUTE_SELCALL, MSG_UNMUTE_SELCALL_SEND_2, {12, 44}, {12, 68}, S_KEY, 107),
    yes_no(SelcallField::SEND_2_INHIBITED_ON_CARRIER, MSG_INHIBITED_CARRIER_SEND_2, {13, 44}, {13, 68}, S_KEY, 108),
    yes_no(SelcallField::SEND_2_INHIBITED_ON_PTT, MSG_INHIBITED_PTT_SEND_2, {14, 44}, {14, 68}, S_KEY, 111),
    yes_no(SelcallField::SEND_2_DEQUEUE_ON_REPRESS, MSG_DE_QUEUE_RE_PRESS_SEND_2, {15, 44}, {15, 68}, S_KEY, 109),
    {SelcallField::SEND_2_IDENTITY, MSG_INDIVIDUAL_IDENTITY_SEND_2, {16, 44}, {16, 68}, 3, S_KEY, 112, Int{1}},
    yes_no(SelcallField::SEND_2_FRENCH_ENCODING, MSG_USE_FRENCH_ENCODING_SEND_2, {17, 44}, {17, 68}, S_KEY, 153),
    yes_no(SelcallField::SEND_2_START_TIMED_RESET, MSG_START_TIMED_RESET_SEND_2, {18, 44}, {18, 68}, S_KEY, 154),
};
// Page 10 of a plan can address indexes 0 to 19. An index of 20 or more makes apply_plan_page give
// up, because the length of the unknown value cannot be told, and the rest of the plan is then not
// applied.
static_assert(rows_in_order(SELCALL_FIELDS) && std::size(SELCALL_FIELDS) == SelcallField::COUNT);
static_assert(lists_fit(SELCALL_FIELDS, std::size(SELCALL_LISTS)));

// --- French Signalling Options -----------------------------------------------------

constexpr uint8_t F_PERIODS = 0;
// Only tone periods are needed here, since the form has no tone-set row. F_PERIODS is 0 like its
// decode and encode counterparts, but it indexes this array and not theirs.
constexpr ListDef FRENCH_LISTS[] = {TONE_PERIODS};
// Every row of this form uses it, the heading included, so the whole form follows one rule and no
// row is left showing alone.
constexpr Options F_OPTION = below_2_hidden(DISABLED);

// PLAN_PAGE_FORMS has no entry for this form, so a signalling plan can neither set these fields
// nor mark them as fixed, and clear_plan_flags does not visit them. Each repeater has an identity
// and a tone period, but no queueing column as on the encode form.
constexpr FieldDef FRENCH_FIELDS[] = {
    yes_no(FrenchField::FRENCH_DECODING, MSG_ENABLE_FRENCH_DECODING, {1, 17}, {1, 53}, F_OPTION, 156),
    yes_no(FrenchField::CALLER_IDENTITY_FIRST, MSG_CALLER_IDENTITY_FIRST, {3, 17}, {3, 53}, F_OPTION, 157),
    yes_no(FrenchField::ENCODE_REPEATER_IDENTITY, MSG_ENCODE_REPEATER_IDENTITY, {5, 17}, {5, 53}, F_OPTION, 158),
    {FrenchField::POWER_ON_REPEATER, MSG_DEFAULT_POWER_REPEATER, {7, 17}, {7, 53}, 3, F_OPTION, 159, Int{1}},
    heading(FrenchField::REPEATERS_HEADING, MSG_ENCODE_TYPE_IDENTITY_TONE_PERIOD_FRENCH_FORM, {9, 7}, {9, 6}, F_OPTION, 2),
    {FrenchField::REPEATER_IDENTITY_1, MSG_REPEATER_IDENTITY_1, {11, 7}, {11, 46}, 11, F_OPTION, 160, Text{11, UPPER}},
    {FrenchField::REPEATER_1_TONE_PERIOD, MSG_EMPTY, {11, 61}, {11, 63}, 8, F_OPTION, 162, List{F_PERIODS}},
    {FrenchField::REPEATER_IDENTITY_2, MSG_REPEATER_IDENTITY_2, {12, 7}, {12, 46}, 11, F_OPTION, 161, Text{11, UPPER}},
    {FrenchField::REPEATER_2_TONE_PERIOD, MSG_EMPTY, {12, 61}, {12, 63}, 8, F_OPTION, 163, List{F_PERIODS}},
    yes_no(FrenchField::CALLED_PARTY_ONLY, MSG_ENCODE_CALLED_PARTY_IDENTITY_ONLY, {14, 17}, {14, 53}, F_OPTION, 164),
    {FrenchField::IGNORE_TIMER, MSG_FRENCH_DECODE_IGNORE_TIMER_SECS, {16, 17}, {16, 53}, 3, F_OPTION, 165, Int{}},
};
static_assert(rows_in_order(FRENCH_FIELDS) && std::size(FRENCH_FIELDS) == FrenchField::COUNT);
static_assert(lists_fit(FRENCH_FIELDS, std::size(FRENCH_LISTS)));

}  // namespace

// The plan code reaches the decode form through decode_form. While that pointer is null,
// plan_page_form returns null for page 4, apply_plan_page fails, and the plan stops there with its
// later pages unapplied, so forms must be built before apply_signalling_plan runs.
forms::FormRecord* build_decode_form(int feature_level) {
  // The field and list tables are constants at namespace scope, so they outlive this call; only
  // the small braced description is temporary.
  return build_form({MSG_DECODE_TITLE, DECODE_FIELDS, DECODE_LISTS}, feature_level);
}

forms::FormRecord* build_encode_form(int feature_level) {
  return build_form({MSG_ENCODE_TITLE, ENCODE_FIELDS, ENCODE_LISTS}, feature_level);
}

// Plan page 9 reaches the microphone form through microphone_form. Its title comes from the
// catalogue like the labels, so no screen text is spelled out in this function.
forms::FormRecord* build_microphone_form(int feature_level) {
  return build_form({MSG_MICROPHONE_OPERATIONS, MICROPHONE_FIELDS, MICROPHONE_LISTS}, feature_level);
}

forms::FormRecord* build_selcall_form(int feature_level) {
  return build_form({MSG_GENERAL_SELCALL_OPTIONS, SELCALL_FIELDS, SELCALL_LISTS}, feature_level);
}

// Built from a feature level like the other four, but nothing in a signalling plan depends on it,
// so its order relative to apply_signalling_plan does not matter.
forms::FormRecord* build_french_form(int feature_level) {
  return build_form({MSG_FRENCH_SIGNALLING_OPTIONS, FRENCH_FIELDS, FRENCH_LISTS}, feature_level);
}

}  // namespace personality

// The selcall and signalling forms: decode, encode, microphone, general
// selcall and French options. Field order is the codec's and the
// signalling plan's: new fields go nowhere but the end.
#include <iterator>

#include "form_builder.h"
#include "personality/forms.h"

namespace personality {
namespace {

using namespace detail;

constexpr uint16_t UPPER = forms::TEXT_OPT_UPPER;
constexpr int16_t MSG_EMPTY = 103;

constexpr int16_t TONE_PERIOD_ITEMS[] = {63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76};
constexpr int16_t TONE_SET_ITEMS[] = {39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                                      51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};
constexpr int16_t ANI_MODE_ITEMS[] = {135, 136, 137, 138};
constexpr int16_t DECODE_GROUP_ITEMS[] = {160, 161, 162, 163};

constexpr ListDef TONE_PERIODS{TONE_PERIOD_ITEMS};
// The tone-set pick list is long: it opens centred.
constexpr ListDef TONE_SETS{TONE_SET_ITEMS, 0};

// --- Decode Signalling Options ---------------------------------------------------

constexpr uint8_t D_PERIODS = 0, D_SETS = 1;
constexpr ListDef DECODE_LISTS[] = {TONE_PERIODS, TONE_SETS};
constexpr Options D_RESPONSE = below_2_hidden(0x18);

constexpr FieldDef DECODE_FIELDS[] = {
    {11, {0, 20}, {0, 43}, 9, 0x18, 49, Text{9, UPPER}},
    {12, {1, 20}, {1, 43}, 9, 0x18, 79, Text{9, UPPER}},
    {13, {2, 20}, {2, 43}, 9, 0x18, 80, Text{9, UPPER}},
    {15, {4, 20}, {4, 43}, 15, 0x18, 50, List{D_PERIODS}},
    {14, {5, 20}, {5, 43}, 15, D_RESPONSE, 51, List{D_SETS}},
    heading(78, {7, 1}, {7, 0}, D_RESPONSE),
    // Individual decode responses.
    yes_no(344, {8, 3}, {8, 21}, D_RESPONSE, 52),
    yes_no(21, {9, 3}, {9, 21}, D_RESPONSE, 53),
    yes_no(22, {10, 3}, {10, 21}, D_RESPONSE, 54),
    yes_no(23, {11, 3}, {11, 21}, D_RESPONSE, 55),
    yes_no(24, {12, 3}, {12, 21}, D_RESPONSE, 56),
    yes_no(25, {13, 3}, {13, 21}, D_RESPONSE, 57),
    yes_no(26, {14, 3}, {14, 21}, D_RESPONSE, 58),
    yes_no(412, {15, 3}, {15, 21}, D_RESPONSE, 155),
    yes_no(79, {16, 3}, {16, 21}, D_RESPONSE, 59),
    // Group decode responses.
    yes_no(20, {8, 29}, {8, 46}, D_RESPONSE, 61),
    yes_no(80, {9, 29}, {9, 46}, D_RESPONSE, 62),
    yes_no(27, {10, 29}, {10, 46}, D_RESPONSE, 60),
    yes_no(28, {11, 29}, {11, 46}, D_RESPONSE, 63),
    yes_no(22, {12, 29}, {12, 46}, D_RESPONSE, 64),
    yes_no(29, {13, 29}, {13, 46}, D_RESPONSE, 65),
    yes_no(23, {14, 29}, {14, 46}, D_RESPONSE, 66),
    // Reset decode responses.
    yes_no(31, {8, 54}, {8, 71}, D_RESPONSE, 67),
    yes_no(30, {9, 54}, {9, 71}, D_RESPONSE, 68),
    yes_no(32, {10, 54}, {10, 71}, D_RESPONSE, 69),
    yes_no(33, {11, 54}, {11, 71}, D_RESPONSE, 70),
    yes_no(34, {12, 54}, {12, 71}, D_RESPONSE, 71),
    yes_no(35, {13, 54}, {13, 71}, D_RESPONSE, 72),
    yes_no(36, {14, 54}, {14, 71}, D_RESPONSE, 73),
    // Group remote reset responses.
    heading(91, {16, 36}, {16, 35}, D_RESPONSE),
    yes_no(92, {17, 28}, {17, 46}, D_RESPONSE, 74),
    yes_no(155, {18, 28}, {18, 46}, D_RESPONSE, 75),
    yes_no(93, {17, 54}, {17, 71}, D_RESPONSE, 76),
    yes_no(94, {18, 54}, {18, 71}, D_RESPONSE, 77),
};
static_assert(std::size(DECODE_FIELDS) == 34);
static_assert(lists_fit(DECODE_FIELDS, std::size(DECODE_LISTS)));

// --- Encode Signalling Options ---------------------------------------------------

constexpr uint8_t E_PERIODS = 0, E_SETS = 1;
constexpr ListDef ENCODE_LISTS[] = {TONE_PERIODS, TONE_SETS};
constexpr Options E_OPTION = below_2_hidden(0x18);

// Seven encode identities, each with its tone period and queueing.
constexpr FieldDef ENCODE_FIELDS[] = {
    heading(104, {1, 2}, {1, 0}, 0x08),
    {96, {3, 2}, {3, 40}, 11, 0x18, 78, Text{11, UPPER}},
    {MSG_EMPTY, {3, 55}, {3, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {3, 70}, {3, 71}, 3, 0x18, 88, Toggle{}},
    {97, {4, 2}, {4, 40}, 11, 0x18, 81, Text{11, UPPER}},
    {MSG_EMPTY, {4, 55}, {4, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {4, 70}, {4, 71}, 3, 0x18, 88, Toggle{}},
    {98, {5, 2}, {5, 40}, 11, 0x18, 82, Text{11, UPPER}},
    {MSG_EMPTY, {5, 55}, {5, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {5, 70}, {5, 71}, 3, 0x18, 88, Toggle{}},
    {99, {6, 2}, {6, 40}, 11, 0x18, 83, Text{11, UPPER}},
    {MSG_EMPTY, {6, 55}, {6, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {6, 70}, {6, 71}, 3, 0x18, 88, Toggle{}},
    {100, {7, 2}, {7, 40}, 11, 0x18, 84, Text{11, UPPER}},
    {MSG_EMPTY, {7, 55}, {7, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {7, 70}, {7, 71}, 3, 0x18, 88, Toggle{}},
    {101, {8, 2}, {8, 40}, 11, 0x18, 85, Text{11, UPPER}},
    {MSG_EMPTY, {8, 55}, {8, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {8, 70}, {8, 71}, 3, 0x18, 88, Toggle{}},
    {102, {9, 2}, {9, 40}, 11, 0x18, 86, Text{11, UPPER}},
    {MSG_EMPTY, {9, 55}, {9, 57}, 8, 0x18, 87, List{E_PERIODS}},
    {MSG_EMPTY, {9, 70}, {9, 71}, 3, 0x18, 88, Toggle{}},
    heading(105, {11, 2}, {11, 0}, E_OPTION),
    {106, {13, 2}, {13, 24}, 15, E_OPTION, 89, List{E_SETS}},
    {107, {15, 2}, {15, 24}, 5, E_OPTION, 90, Int{600}},
    yes_no(108, {16, 2}, {16, 24}, E_OPTION, 91),
    {109, {17, 2}, {17, 24}, 2, E_OPTION, 92, Char{'F'}},
    {110, {18, 2}, {18, 24}, 5, E_OPTION, 93, Int{100}},
    yes_no(111, {15, 41}, {15, 66}, E_OPTION, 94),
    {112, {16, 41}, {16, 66}, 2, E_OPTION, 95, Char{'E'}},
    {113, {17, 41}, {17, 66}, 2, E_OPTION, 96, Char{'A'}},
    {114, {18, 41}, {18, 66}, 2, E_OPTION, 97, Char{'C'}},
};
static_assert(std::size(ENCODE_FIELDS) == 32);
static_assert(lists_fit(ENCODE_FIELDS, std::size(ENCODE_LISTS)));

// --- Microphone Operations ---------------------------------------------------------

constexpr uint8_t M_ANI = 0;
constexpr uint8_t ANI_DISABLED = 3;
constexpr ListDef MICROPHONE_LISTS[] = {{ANI_MODE_ITEMS}};
constexpr Options M_RESPONSE = below_2_hidden(0x00);

constexpr FieldDef MICROPHONE_FIELDS[] = {
    yes_no(336, {1, 4}, {1, 26}, 0x00, 145),
    {115, {3, 2}, {3, 26}, 4, 0x00, 113, Int{}},
    {116, {4, 2}, {4, 26}, 4, 0x00, 114, Int{}},
    {117, {1, 45}, {1, 67}, 4, 0x18, 115, Int{}},
    {418, {3, 43}, {3, 67}, 4, 0x00, 166, Int{}},
    {419, {4, 43}, {4, 67}, 4, 0x00, 167, Int{}},
    heading(118, {6, 2}, {6, 0}, M_RESPONSE),
    // Remove cradle.
    {119, {8, 4}, {8, 26}, 11, M_RESPONSE, 122, List{M_ANI, ANI_DISABLED}},
    {120, {9, 4}, {9, 26}, 3, M_RESPONSE, 123, Int{1}},
    yes_no(121, {10, 4}, {10, 26}, M_RESPONSE, 124),
    yes_no(122, {11, 4}, {11, 26}, M_RESPONSE, 125),
    yes_no(123, {12, 4}, {12, 26}, M_RESPONSE, 126),
    yes_no(124, {13, 4}, {13, 26}, M_RESPONSE, 127),
    // Replace cradle.
    yes_no(125, {8, 45}, {8, 67}, M_RESPONSE, 116),
    {126, {9, 45}, {9, 67}, 3, M_RESPONSE, 117, Int{1}},
    yes_no(127, {10, 45}, {10, 67}, M_RESPONSE, 118),
    yes_no(128, {11, 45}, {11, 67}, M_RESPONSE, 119),
    yes_no(129, {12, 45}, {12, 67}, M_RESPONSE, 120),
    yes_no(130, {13, 45}, {13, 67}, M_RESPONSE, 121),
    // PTT on and off.
    heading(131, {15, 2}, {15, 0}, M_RESPONSE),
    yes_no(134, {17, 4}, {17, 26}, M_RESPONSE, 130),
    {133, {18, 4}, {18, 26}, 11, M_RESPONSE, 129, List{M_ANI, ANI_DISABLED}},
    {132, {18, 45}, {18, 67}, 11, M_RESPONSE, 128, List{M_ANI, ANI_DISABLED}},
};
static_assert(std::size(MICROPHONE_FIELDS) == 23);
static_assert(lists_fit(MICROPHONE_FIELDS, std::size(MICROPHONE_LISTS)));

// --- General Selcall Options -------------------------------------------------------

constexpr uint8_t S_GROUP_TYPES = 0;
constexpr ListDef SELCALL_LISTS[] = {{DECODE_GROUP_ITEMS}};
constexpr Options S_OPTION = below_2_hidden(0x00);
constexpr Options S_KEY = below_2_hidden(0x18);

constexpr FieldDef SELCALL_FIELDS[] = {
    yes_no(157, {1, 19}, {1, 49}, 0x18, 100),
    yes_no(158, {3, 19}, {3, 49}, 0x18, 101),
    {159, {5, 19}, {5, 49}, 10, 0x18, 102, List{S_GROUP_TYPES}},
    yes_no(246, {7, 19}, {7, 49}, S_OPTION, 14),
    yes_no(413, {9, 19}, {9, 49}, S_OPTION, 150),
    heading(164, {11, 2}, {11, 0}, S_OPTION),
    // Send-1 key.
    yes_no(165, {12, 4}, {12, 28}, S_KEY, 103),
    yes_no(166, {13, 4}, {13, 28}, S_KEY, 104),
    yes_no(167, {14, 4}, {14, 28}, S_KEY, 110),
    yes_no(168, {15, 4}, {15, 28}, S_KEY, 105),
    {169, {16, 4}, {16, 28}, 3, S_KEY, 106, Int{1}},
    yes_no(414, {17, 4}, {17, 28}, S_KEY, 151),
    yes_no(415, {18, 4}, {18, 28}, S_KEY, 152),
    // Send-2 key.
    yes_no(174, {12, 44}, {12, 68}, S_KEY, 107),
    yes_no(170, {13, 44}, {13, 68}, S_KEY, 108),
    yes_no(172, {14, 44}, {14, 68}, S_KEY, 111),
    yes_no(173, {15, 44}, {15, 68}, S_KEY, 109),
    {171, {16, 44}, {16, 68}, 3, S_KEY, 112, Int{1}},
    yes_no(416, {17, 44}, {17, 68}, S_KEY, 153),
    yes_no(417, {18, 44}, {18, 68}, S_KEY, 154),
};
static_assert(std::size(SELCALL_FIELDS) == 20);
static_assert(lists_fit(SELCALL_FIELDS, std::size(SELCALL_LISTS)));

// --- French Signalling Options -----------------------------------------------------

constexpr uint8_t F_PERIODS = 0;
constexpr ListDef FRENCH_LISTS[] = {TONE_PERIODS};
constexpr Options F_OPTION = below_2_hidden(0x18);

constexpr FieldDef FRENCH_FIELDS[] = {
    yes_no(400, {1, 17}, {1, 53}, F_OPTION, 156),
    yes_no(409, {3, 17}, {3, 53}, F_OPTION, 157),
    yes_no(402, {5, 17}, {5, 53}, F_OPTION, 158),
    {403, {7, 17}, {7, 53}, 3, F_OPTION, 159, Int{1}},
    heading(404, {9, 7}, {9, 6}, F_OPTION, 2),
    {405, {11, 7}, {11, 46}, 11, F_OPTION, 160, Text{11, UPPER}},
    {MSG_EMPTY, {11, 61}, {11, 63}, 8, F_OPTION, 162, List{F_PERIODS}},
    {406, {12, 7}, {12, 46}, 11, F_OPTION, 161, Text{11, UPPER}},
    {MSG_EMPTY, {12, 61}, {12, 63}, 8, F_OPTION, 163, List{F_PERIODS}},
    yes_no(407, {14, 17}, {14, 53}, F_OPTION, 164),
    {408, {16, 17}, {16, 53}, 3, F_OPTION, 165, Int{}},
};
static_assert(std::size(FRENCH_FIELDS) == 11);
static_assert(lists_fit(FRENCH_FIELDS, std::size(FRENCH_LISTS)));

}  // namespace

forms::FormRecord* build_decode_form(int feature_level) {
  return build_form({10, DECODE_FIELDS, DECODE_LISTS}, feature_level);
}

forms::FormRecord* build_encode_form(int feature_level) {
  return build_form({95, ENCODE_FIELDS, ENCODE_LISTS}, feature_level);
}

forms::FormRecord* build_microphone_form(int feature_level) {
  return build_form({139, MICROPHONE_FIELDS, MICROPHONE_LISTS}, feature_level);
}

forms::FormRecord* build_selcall_form(int feature_level) {
  return build_form({156, SELCALL_FIELDS, SELCALL_LISTS}, feature_level);
}

forms::FormRecord* build_french_form(int feature_level) {
  return build_form({399, FRENCH_FIELDS, FRENCH_LISTS}, feature_level);
}

}  // namespace personality

#include "hwselect/questionnaire.h"

#include <iterator>
#include <span>
#include <variant>

#include "catalogue/hwselect.h"
#include "forms/fields.h"
#include "forms/form_tables.h"
#include "forms/messages.h"
#include "hwselect/config_key.h"
#include "hwselect/program_state.h"
#include "personality/field_values.h"
#include "personality/image.h"
#include "personality/options.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "platform/list.h"
#include "platform/window.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

using F = QuestionField;

using forms::table::At;
using forms::table::FieldDef;
using forms::table::List;
using forms::table::ListDef;
using forms::table::Masked;
using forms::table::NONE;

// The option texts of each list, in list order. "Not Available" items hold
// positions open so that the other options keep the positions the codes
// give them.
constexpr int16_t COUNTRIES[] = {MSG_INTERNATIONAL, MSG_ENGLAND, MSG_FRANCE, MSG_GERMANY, MSG_SPAIN, MSG_CANADA, MSG_AUSTRALIA};
constexpr int16_t MANUFACTURERS[] = {MSG_ORTHEN};
constexpr int16_t BANDS[] = {MSG_N68_88_MHZ, MSG_N132_156_MHZ, MSG_N146_174_MHZ, MSG_NOT_AVAILABLE_BAND, MSG_NOT_AVAILABLE_BAND, MSG_N400_440_MHZ, MSG_N425_450_MHZ, MSG_N440_470_MHZ, MSG_N470_500_MHZ, MSG_N500_520_MHZ};
constexpr int16_t SPACINGS[] = {MSG_N12_5_KHZ_S, MSG_N20_0_KHZ_R, MSG_N25_0_KHZ_V, MSG_N30_0_KHZ_X};
constexpr int16_t STABILITIES[] = {MSG_N5_0_PPM_10_60, MSG_N2_5_PPM_10_60, MSG_N10_0_PPM_10_60, MSG_N2_5_PPM_30_60, MSG_N5_0_PPM_30_60, MSG_N10_0_PPM_30_60};
constexpr int16_t RF_POWERS[] = {MSG_N1_25W_STD_VHF, MSG_N1_25W_STD_UHF, MSG_N1_6W_LOW_UHF, MSG_NOT_AVAILABLE_RF_POWER, MSG_NOT_AVAILABLE_RF_POWER, MSG_N1_6W_LOW_VHF};
constexpr int16_t CTCSS_OPTIONS[] = {MSG_NOT_FITTED_CTCSS, MSG_NOT_AVAILABLE_CTCSS, MSG_NOT_AVAILABLE_CTCSS, MSG_ENC_DEC_180_RTB, MSG_ENC_DEC_120_RTB};
constexpr int16_t SELCALL_OPTIONS[] = {MSG_NOT_FITTED_SELCALL, MSG_NOT_AVAILABLE_SELCALL, MSG_ENCODE_DECODE};
constexpr int16_t NOISE_BLANKERS[] = {MSG_NOT_FITTED_NOISE_BLANKER, MSG_FITTED_NOISE_BLANKER};
constexpr int16_t POWER_SWITCHES[] = {MSG_STANDARD_POWER_SWITCH};
constexpr int16_t CONTROL_HEADS[] = {MSG_LOCAL};
constexpr int16_t VERSIONS[] = {MSG_WQ53010, MSG_WQ53020};
constexpr int16_t INSTALLATION_KITS[] = {MSG_NOT_REQUIRED_INSTALLATION_KIT, MSG_SWIVEL_BRACKET};
constexpr int16_t MICROPHONES[] = {MSG_NOT_REQUIRED_MICROPHONE, MSG_FIST_MICROPHONE};
constexpr int16_t SPEAKERS[] = {MSG_NOT_REQUIRED_SPEAKER, MSG_STANDARD_SPEAKER};
constexpr int16_t EQUIPMENT_LABELS[] = {MSG_ORTHEN_LABEL};
constexpr int16_t SYSTEMS_OPTIONS[] = {MSG_NOT_FITTED_SYSTEMS, MSG_FITTED_SYSTEMS};
constexpr int16_t MUTES[] = {MSG_VARIABLE, MSG_FIXED};

// Each question has a list of its own; every pick window opens at row 13.
enum QuestionList : uint8_t {
  COUNTRY_LIST, MANUFACTURER_LIST, BAND_LIST, SPACING_LIST, STABILITY_LIST, RF_POWER_LIST, CTCSS_LIST,
  SELCALL_LIST, NOISE_BLANKER_LIST, POWER_SWITCH_LIST, CONTROL_HEAD_LIST, VERSION_LIST, INSTALLATION_KIT_LIST,
  MICROPHONE_LIST, SPEAKER_LIST, EQUIPMENT_LABEL_LIST, SYSTEMS_LIST, MUTE_LIST, LIST_COUNT,
};
constexpr uint8_t PICK_ROW = 13;
constexpr ListDef LISTS[] = {
    {COUNTRIES, PICK_ROW, 8, 18},         {MANUFACTURERS, PICK_ROW, 5, 13},   {BANDS, PICK_ROW, 10, 13},
    {SPACINGS, PICK_ROW, 5, 13},          {STABILITIES, PICK_ROW, 6, 19},     {RF_POWERS, PICK_ROW, 6, 15},
    {CTCSS_OPTIONS, PICK_ROW, 5, 17},     {SELCALL_OPTIONS, PICK_ROW, 5, 17}, {NOISE_BLANKERS, PICK_ROW, 5, 11},
    {POWER_SWITCHES, PICK_ROW, 5, 13},    {CONTROL_HEADS, PICK_ROW, 5, 13},   {VERSIONS, PICK_ROW, 5, 13},
    {INSTALLATION_KITS, PICK_ROW, 5, 19}, {MICROPHONES, PICK_ROW, 5, 16},     {SPEAKERS, PICK_ROW, 5, 13},
    {EQUIPMENT_LABELS, PICK_ROW, 5, 14},  {SYSTEMS_OPTIONS, PICK_ROW, 5, 13}, {MUTES, PICK_ROW, 5, 13},
};
static_assert(std::size(LISTS) == LIST_COUNT);

constexpr uint8_t row_of(F f) { return static_cast<uint8_t>(field_index(f)); }

// A question: answered from its list, required, and unanswered at first.
constexpr FieldDef question(F name, int16_t label, int16_t help, At label_at, At at, uint8_t width,
                            QuestionList list) {
  return {row_of(name), label, label_at, at, width, forms::FIELD_OPT_REQUIRED, help, List{list, 0, true}};
}

// The code field hides until every question is answered.
constexpr uint16_t CODE_HIDDEN = forms::FIELD_OPT_SKIP | forms::FIELD_OPT_HIDDEN | forms::FIELD_OPT_HIDE_LABEL;

constexpr FieldDef ROWS[] = {
    question(F::COUNTRY, MSG_MARKETING_COUNTRY, 0, {2, 1}, {2, 19}, 16, COUNTRY_LIST),
    {row_of(F::HARDWARE_CODE), MSG_ORTHEN_KXN4, {2, 39}, {2, 61}, 15, CODE_HIDDEN, NONE, Masked{"NNNNLNNNLNNNNN", "0000 000 00000"}},
    question(F::MANUFACTURER, MSG_MANUFACTURER, 21, {3, 1}, {3, 19}, 12, MANUFACTURER_LIST),
    {row_of(F::TECH_CODE), MSG_TECH_CODE, {3, 39}, {3, 51}, 25, forms::FIELD_OPT_SKIP, NONE,
     Masked{"NNLNNNNNLNNNNLNNNLNNNNNN", "-- ----- ---- --- -----0"}},
    question(F::BAND, MSG_FREQUENCY_BAND, 2, {6, 1}, {6, 19}, 15, BAND_LIST),
    question(F::SPACING, MSG_CHANNEL_SPACING, 1, {6, 39}, {6, 61}, 12, SPACING_LIST),
    question(F::STABILITY, MSG_FREQ_STABILITY, 3, {7, 1}, {7, 19}, 19, STABILITY_LIST),
    question(F::RF_POWER, MSG_RF_POWER_REQUIRED, 4, {7, 39}, {7, 61}, 16, RF_POWER_LIST),
    question(F::CTCSS, MSG_CTCSS_HARDWARE, 7, {8, 1}, {8, 19}, 17, CTCSS_LIST),
    question(F::SELCALL, MSG_SELCALL_HARDWARE, 8, {8, 39}, {8, 61}, 17, SELCALL_LIST),
    question(F::NOISE_BLANKER, MSG_NOISE_BLANKER, 14, {9, 1}, {9, 19}, 11, NOISE_BLANKER_LIST),
    question(F::POWER_SWITCH, MSG_POWER_SWITCH, 13, {9, 39}, {9, 61}, 13, POWER_SWITCH_LIST),
    question(F::CONTROL_HEAD, MSG_CONTROL_HEAD, 5, {12, 1}, {12, 19}, 12, CONTROL_HEAD_LIST),
    question(F::VERSION, MSG_VERSION_QUESTION, 6, {12, 39}, {12, 61}, 11, VERSION_LIST),
    question(F::INSTALLATION_KIT, MSG_INSTALLATION_KIT, 9, {13, 1}, {13, 19}, 19, INSTALLATION_KIT_LIST),
    question(F::MICROPHONE, MSG_MICROPHONE_TYPE, 10, {13, 39}, {13, 61}, 16, MICROPHONE_LIST),
    question(F::SPEAKER, MSG_SPEAKER_TYPE, 11, {14, 1}, {14, 19}, 12, SPEAKER_LIST),
    question(F::EQUIPMENT_LABEL, MSG_EQUIPMENT_LABEL, 12, {14, 39}, {14, 61}, 14, EQUIPMENT_LABEL_LIST),
    question(F::SYSTEMS, MSG_SYSTEMS, 23, {15, 1}, {15, 19}, 12, SYSTEMS_LIST),
    question(F::MUTE, MSG_MUTE, 24, {15, 39}, {15, 61}, 14, MUTE_LIST),
};
static_assert(std::size(ROWS) == QUESTION_FIELD_COUNT && forms::table::rows_in_order(ROWS),
              "every row of the questionnaire stands at its field's index");
static_assert(forms::table::lists_fit(ROWS, LIST_COUNT));

// The key table offers the options of each question's list (and so has a
// value for every one of them).
constexpr bool key_holds_every_option() {
  for (const KeyRow& row : CONFIG_KEY_ROWS) {
    const List* list = std::get_if<List>(&ROWS[field_index(row.field)].data);
    if (!list || LISTS[list->list].items.size() != row.options) return false;
  }
  return true;
}
static_assert(key_holds_every_option(), "a key row offers as many options as its question's list");

bool blank(F f) {
  const forms::FieldRecord* field = question_field(f);
  return field && (field->state & forms::FIELD_STATE_BLANK);
}

uint8_t option(F f) { return static_cast<uint8_t>(personality::option_of(questionnaire_form, field_index(f))); }

void select(F f, int index) {
  if (forms::FieldRecord* field = question_field(f)) personality::select_option(*field, static_cast<int16_t>(index));
}

}  // namespace

void redraw_questionnaire() {
  if (!questionnaire_form || !platform::IsWindowOpen(questionnaire_form->window)) return;
  forms::FormRecord* former = forms::current_form;
  forms::current_form = questionnaire_form;
  forms::RedrawForm(true);
  forms::current_form = former;
}

forms::FieldRecord* question_field(QuestionField f) {
  return personality::field_of(questionnaire_form, field_index(f));
}

forms::FormRecord* build_questionnaire_form() {
  return forms::table::build_form({MSG_FORM_TITLE, ROWS, LISTS}, forms::table::FULL_FEATURE_LEVEL);
}

std::optional<int16_t> option_message(QuestionField f, size_t option) {
  if (field_index(f) >= QUESTION_FIELD_COUNT) return std::nullopt;
  const List* list = std::get_if<List>(&ROWS[field_index(f)].data);
  if (!list || option >= LISTS[list->list].items.size()) return std::nullopt;
  return LISTS[list->list].items[option];
}

void build_config_key(ConfigKey& key) {
  KeyOptions options{};
  for (int i = 0; i < QUESTION_FIELD_COUNT; ++i) options[static_cast<size_t>(i)] = option(static_cast<F>(i));
  key = encode_config_key(options);
}

void build_tech_code(std::string& out) {
  ConfigKey key{};
  build_config_key(key);
  out = tech_code_of_key(key, blank);
}

void rebuild_tech_code() {
  if (!questionnaire_form) return;
  std::string code;
  build_tech_code(code);
  personality::set_text(questionnaire_form, field_index(QuestionField::TECH_CODE), code);
}

std::string hardware_code_text(uint32_t serial) {
  const auto& p = personality::HARDWARE_CODE_PREFIX;
  return platform::FormatText("%02x%02x%02x%01x%05ld", {p[0], p[1], p[2], p[3], static_cast<long>(serial)});
}

int count_unanswered() {
  int n = 0;
  for (int i = 0; i < QUESTION_FIELD_COUNT; ++i) n += blank(static_cast<F>(i)) ? 1 : 0;
  return n;
}

bool refuse_unanswered() {
  const int unanswered = count_unanswered();
  if (unanswered != 0) platform::ShowMessage(MSG_UNANSWERED_QUESTIONS, 0, 0, {unanswered});
  return unanswered != 0;
}

bool look_up_answers(ConfigKey& key, uint32_t& serial) {
  build_config_key(key);
  int16_t message = 0;
  if (find_serial_by_config(key, serial, message) == 0) return true;
  if (message != 0) platform::ShowMessage(message, 0, 0);
  return false;
}

void check_answers() {
  if (!questionnaire_form) return;
  ConfigKey key{};
  uint32_t serial = 0;
  // Answers without a code have none to show, not the code of others.
  if (refuse_unanswered() || !look_up_answers(key, serial)) {
    clear_hardware_code();
    redraw_questionnaire();
    return;
  }
  personality::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), hardware_code_text(serial));
  redraw_questionnaire();
}

void clear_hardware_code() {
  if (questionnaire_form) personality::set_text(questionnaire_form, field_index(F::HARDWARE_CODE), "");
}

void follow_answers() {
  if (!questionnaire_form) return;
  // Field 3 still holds the TechCode of the answers the code was shown for.
  const std::string before(personality::text_of(questionnaire_form, field_index(F::TECH_CODE)));
  rebuild_tech_code();
  if (personality::text_of(questionnaire_form, field_index(F::TECH_CODE)) != before) clear_hardware_code();
  refresh_answers();
}

void refresh_answers() {
  if (!questionnaire_form) return;
  // Once all are answered the code field stays in the form; it holds a
  // code only while that code is the answers' own.
  if (count_unanswered() == 0) {
    question_field(F::HARDWARE_CODE)->options = forms::FIELD_OPT_SKIP;
    question_field(F::MANUFACTURER)->options = 0;
  }
  redraw_questionnaire();
}

void apply_config_key(const ConfigKey& key) {
  if (!questionnaire_form) return;
  const KeyOptions options = decode_config_key(key);
  for (int i = 0; i < QUESTION_FIELD_COUNT; ++i)
    if (const std::optional<uint8_t> o = options[static_cast<size_t>(i)]) select(static_cast<F>(i), *o);
  for (forms::FieldRecord& field : questionnaire_form->fields) field.state &= ~forms::FIELD_STATE_BLANK;
  refresh_answers();
}

uint8_t get_eeprom_band() {
  // The image numbers the 425-450 MHz band after the others.
  static constexpr uint8_t EEPROM_BANDS[] = {0, 1, 2, 3, 4, 5, 9, 6, 7, 8};
  const uint8_t band = option(F::BAND);
  return band < std::size(EEPROM_BANDS) ? EEPROM_BANDS[band] : 0;
}

}  // namespace hwselect

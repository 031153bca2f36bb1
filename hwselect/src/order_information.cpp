#include "hwselect/order_information.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "catalogue/hwselect.h"
#include "forms/messages.h"
#include "hwselect/config_key.h"
#include "hwselect/questionnaire.h"
#include "hwselect/selector_printer.h"
#include "personality/image.h"
#include "personality/job_lists.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "programmer/printer_check.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

constexpr const char* INVALID_CONFIGURATION = "Invalid Hardware Configuration";
constexpr size_t LABEL_WIDTH = 25;

// --- The order information's lines ----------------------------------------------------

// The texts of a question's options on its line, in option order: the
// option whose characters the TechCode holds gives its text.
using Values = std::span<const char* const>;

constexpr const char* SPACINGS[] = {"12.5 kHz (S)", "20.0 kHz (R)", "25.0 kHz (V)", "30.0 kHz (X)"};
constexpr const char* STABILITIES[] = {
    " 5.0 ppm, -10 to +60 deg C",           " 2.5 ppm, -10 to +60 deg C (TCXO)",
    "10.0 ppm, -10 to +60 deg C",           " 2.5 ppm, -30 to +60 deg C (TCXO)",
    " 5.0 ppm, -30 to +60 deg C (XTAL HTR)", "10.0 ppm, -30 to +60 deg C (XTAL HTR)"};
constexpr const char* CTCSS_TEXTS[] = {"Not fitted", "Encode Only", "Encode/Decode", "Encode/Decode with 180 deg. RTB",
                                       "Encode/Decode with 120 deg. RTB"};
constexpr const char* SELCALL_TEXTS[] = {"Not fitted", "Standard Encode Only", "Standard Encode/Decode",
                                         "High Performance Encode/Decode"};
constexpr const char* RF_POWERS[] = {"1 - 25 Watts VHF",  "1 - 25 Watts UHF",  "1 - 6 Watts UHF",
                                     "10 - 40 Watts VHF", "10 - 40 Watts UHF", "1 - 6 Watts VHF"};
constexpr const char* FITTED[] = {"Not Fitted", "Fitted"};
// The printout spells it as the questionnaire does.
constexpr const char* SYSTEMS_PRINTED[] = {"Not fitted", "Fitted"};
constexpr const char* INSTALLATIONS[] = {"No Installation Kit", "Standard Swivel Bracket", "In-Dash Mounting",
                                         "Fitted into Mains PSU"};
constexpr const char* MICROPHONES[] = {"Not Required", "Standard Fist Microphone", "Standard Stick Microphone",
                                       "Standard DTMF Microphone"};
constexpr const char* SPEAKERS[] = {"Not Required", "Standard", "Compact"};
constexpr const char* LABELS[] = {"Orthen Label", "No Brand Label"};
constexpr const char* POWER_SWITCHES[] = {"Standard Connection", "Bypassed for Alarm Feature"};
constexpr const char* MUTES[] = {"Variable", "Fixed"};
constexpr const char* VERSIONS[] = {"WQ53010 ", "WQ53020 "};
constexpr const char* CONTROL_HEADS[] = {"Local Control."};
constexpr const char* BAND_RANGES[] = {"(68-88 MHz)",   "(132-156 MHz)", "(146-174 MHz)", "(174-208 MHz)",
                                       "(192-225 MHz)", "(400-440 MHz)", "(425-450 MHz)", "(440-470 MHz)",
                                       "(470-500 MHz)", "(500-520 MHz)"};

enum class Copy { TextFile, Printout };

enum class LineKind {
  Fixed,          // the text alone
  HardwareCode,   // the code of the serial; the file's has the country in it
  TechCode,       // the TechCode given
  Configuration,  // the version's model, then the control head
  Country,        // printout only
  Band,           // the band letters; the printout adds their range
  Value,          // the text of the answer to `question`
};

struct OrderLine {
  LineKind kind;
  const char* text;  // the label, padded when printed
  QuestionField question = QuestionField::COUNT;
  Values values = {};
  Values printed_values = {};  // where the printout's texts differ
};

using F = QuestionField;

constexpr OrderLine ORDER_LINES[] = {
    {LineKind::Fixed, "WQ530 Mobile Order Information."},
    {LineKind::Fixed, "-------------------------------"},
    {LineKind::Fixed, ""},
    {LineKind::HardwareCode, "Orthen Hardware KXN4"},
    {LineKind::TechCode, "Technical Reference Code"},
    {LineKind::Fixed, ""},
    {LineKind::Fixed, "Radio Hardware Options"},
    {LineKind::Fixed, "----------------------"},
    {LineKind::Fixed, ""},
    {LineKind::Configuration, "Mobile Configuration"},
    {LineKind::Country, nullptr},
    {LineKind::Band, "Frequency Band", F::BAND, {}, BAND_RANGES},
    {LineKind::Value, "Channel Spacing", F::SPACING, SPACINGS},
    {LineKind::Value, "Frequency Stability", F::STABILITY, STABILITIES},
    {LineKind::Value, "CTCSS Signalling", F::CTCSS, CTCSS_TEXTS},
    {LineKind::Value, "Selcall Signalling", F::SELCALL, SELCALL_TEXTS},
    {LineKind::Value, "RF Power", F::RF_POWER, RF_POWERS},
    {LineKind::Value, "Noise Blanker", F::NOISE_BLANKER, FITTED},
    {LineKind::Fixed, ""},
    {LineKind::Fixed, "Ancilliary Hardware Options"},
    {LineKind::Fixed, "-----------------------------"},
    {LineKind::Fixed, ""},
    {LineKind::Value, "Installation type", F::INSTALLATION_KIT, INSTALLATIONS},
    {LineKind::Value, "Microphone type", F::MICROPHONE, MICROPHONES},
    {LineKind::Value, "Speaker type", F::SPEAKER, SPEAKERS},
    {LineKind::Value, "Equipment Label", F::EQUIPMENT_LABEL, LABELS},
    {LineKind::Value, "Power Switch", F::POWER_SWITCH, POWER_SWITCHES},
    {LineKind::Value, "Systems", F::SYSTEMS, FITTED, SYSTEMS_PRINTED},
    {LineKind::Value, "Mute", F::MUTE, MUTES},
};

std::string label(const char* text) {
  std::string s(text);
  s.resize(LABEL_WIDTH, ' ');
  return s + ": ";
}

// How many values a question's key row has; none for a field the key does
// not hold. (Found without a pointer: a constant expression may not compare
// one with null where the sanitizer checks pointers.)
constexpr size_t value_count_of(QuestionField f) {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (row.field == f) return value_count(row);
  return 0;
}

// Each line has a text for every option it can be given, and no more
// than its question's key row has values for.
constexpr bool values_fit(const OrderLine& line) {
  const size_t count = value_count_of(line.question);
  return line.values.size() <= count && line.printed_values.size() <= count;
}

constexpr bool lines_fit() {
  for (const OrderLine& line : ORDER_LINES)
    if (!values_fit(line)) return false;
  return true;
}
static_assert(lines_fit(), "no line has texts past its question's values");
static_assert(std::size(VERSIONS) <= value_count_of(F::VERSION) &&
              std::size(CONTROL_HEADS) <= value_count_of(F::CONTROL_HEAD));

// The TechCode characters of a question; blanks past its end.
std::string characters_of(std::string_view tech_code, QuestionField f) {
  const TechPlace place = tech_place(f);
  std::string s(place.width, ' ');
  for (size_t i = 0; i < place.width; ++i)
    if (place.at + i < tech_code.size()) s[i] = tech_code[place.at + i];
  return s;
}

// The text of the question's answer in the TechCode; null when its
// characters are no option's or the option has no text there.
const char* value_text(Values values, std::string_view tech_code, QuestionField f) {
  const std::optional<uint8_t> option = option_in_tech_code(tech_code, f);
  return option && *option < values.size() ? values[*option] : nullptr;
}

// A value's text and its line end; an answer without a text adds neither,
// so that line runs on into the next.
void append_value(std::string& out, Values values, std::string_view tech_code, QuestionField f) {
  if (const char* text = value_text(values, tech_code, f)) out += std::string(text) + '\n';
}

std::string serial_digits(uint32_t serial) { return platform::FormatText("%05lu", {static_cast<unsigned long>(serial)}); }

// The order information with "\n" line ends. `found` false (the printout
// of a configuration without a code) puts the invalid text in both code
// lines.
std::string order_text(Copy copy, std::string_view tech_code, uint32_t serial, bool found) {
  const auto& p = personality::HARDWARE_CODE_PREFIX;
  std::string out;
  for (const OrderLine& line : ORDER_LINES) {
    switch (line.kind) {
      case LineKind::Fixed: out += std::string(line.text) + "\n"; break;
      case LineKind::HardwareCode:
        out += label(line.text);
        if (copy == Copy::TextFile)
          out += platform::FormatText("%02x", {p[0]}) + characters_of(tech_code, F::COUNTRY) +
                 platform::FormatText(" %02x%01x ", {p[2], p[3]}) + serial_digits(serial);
        else if (!found) out += INVALID_CONFIGURATION;
        else out += platform::FormatText("%02x%02X %02x%01x ", {p[0], p[1], p[2], p[3]}) + serial_digits(serial);
        out += '\n';
        break;
      case LineKind::TechCode:
        out += label(line.text) + (copy == Copy::Printout && !found ? INVALID_CONFIGURATION : std::string(tech_code));
        out += '\n';
        break;
      case LineKind::Configuration:
        out += label(line.text);
        if (const char* model = value_text(VERSIONS, tech_code, F::VERSION)) out += model;
        append_value(out, CONTROL_HEADS, tech_code, F::CONTROL_HEAD);
        break;
      case LineKind::Country:
        if (copy != Copy::Printout) break;
        out += std::string(forms::GetMessage(MSG_MARKETING_COUNTRY)) + "   : ";
        if (const std::optional<uint8_t> country = option_in_tech_code(tech_code, F::COUNTRY))
          if (const std::optional<int16_t> name = option_message(F::COUNTRY, *country))
            out += std::string(forms::GetMessage(*name)) + "\n";
        break;
      case LineKind::Band:
        out += label(line.text) + characters_of(tech_code, line.question);
        if (copy == Copy::TextFile) {
          out += '\n';
        } else {
          out += ' ';
          append_value(out, line.printed_values, tech_code, line.question);
        }
        break;
      case LineKind::Value:
        out += label(line.text);
        append_value(out, copy == Copy::Printout && !line.printed_values.empty() ? line.printed_values : line.values,
                     tech_code, line.question);
        break;
    }
  }
  if (copy == Copy::Printout) out += '\f';
  return out;
}

}  // namespace

std::vector<uint8_t> order_text_file(std::string_view tech_code, uint32_t serial) {
  // The file is read on any machine: its lines end in CR LF whatever the
  // host.
  std::vector<uint8_t> bytes;
  for (char c : order_text(Copy::TextFile, tech_code, serial, true)) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(static_cast<uint8_t>(c));
  }
  return bytes;
}

int16_t write_order_text_file(std::string_view path, std::string_view tech_code, uint32_t serial) {
  // Written beside the old file and renamed over it: a failed write keeps
  // the old one whole.
  return personality::save_job_bytes(std::string(path), order_text_file(tech_code, serial));
}

void print_order_information() {
  if (refuse_unanswered()) return;
  std::string tech_code;
  build_tech_code(tech_code);
  ConfigKey key{};
  uint32_t serial = 0;
  // Without a code the printout still goes, and says so.
  const bool found = look_up_answers(key, serial);

  programmer::PrintoutSession session(selector_printer_ready);
  if (!session.Ready()) return;
  const std::string text = order_text(Copy::Printout, tech_code, serial, found);
  end_selector_printout(session, session.Print([&](platform::PrinterStream& stream) { return stream.Write(text); }));
}

}  // namespace hwselect

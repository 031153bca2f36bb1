#include "hwselect/order_information.h"

#include <span>
#include <string>

#include "catalogue/hwselect.h"
#include "forms/messages.h"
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

// The text of one TechCode character (or band pair) on its line.
struct ValueText {
  const char* code;
  const char* text;
};
using Values = std::span<const ValueText>;

constexpr ValueText SPACINGS[] = {
    {"S", "12.5 kHz (S)"}, {"R", "20.0 kHz (R)"}, {"V", "25.0 kHz (V)"}, {"X", "30.0 kHz (X)"}};
constexpr ValueText STABILITIES[] = {
    {"1", " 5.0 ppm, -10 to +60 deg C"},           {"2", " 2.5 ppm, -10 to +60 deg C (TCXO)"},
    {"3", "10.0 ppm, -10 to +60 deg C"},           {"4", " 2.5 ppm, -30 to +60 deg C (TCXO)"},
    {"5", " 5.0 ppm, -30 to +60 deg C (XTAL HTR)"}, {"6", "10.0 ppm, -30 to +60 deg C (XTAL HTR)"}};
constexpr ValueText CTCSS_TEXTS[] = {{"0", "Not fitted"},
                                     {"1", "Encode Only"},
                                     {"2", "Encode/Decode"},
                                     {"3", "Encode/Decode with 180 deg. RTB"},
                                     {"4", "Encode/Decode with 120 deg. RTB"}};
constexpr ValueText SELCALL_TEXTS[] = {{"0", "Not fitted"},
                                       {"1", "Standard Encode Only"},
                                       {"2", "Standard Encode/Decode"},
                                       {"3", "High Performance Encode/Decode"}};
constexpr ValueText RF_POWERS[] = {{"1", "1 - 25 Watts VHF"},  {"2", "1 - 25 Watts UHF"},  {"3", "1 - 6 Watts UHF"},
                                   {"4", "10 - 40 Watts VHF"}, {"5", "10 - 40 Watts UHF"}, {"6", "1 - 6 Watts VHF"}};
constexpr ValueText FITTED[] = {{"0", "Not Fitted"}, {"1", "Fitted"}};
// The printout spells it as the questionnaire does.
constexpr ValueText SYSTEMS_PRINTED[] = {{"0", "Not fitted"}, {"1", "Fitted"}};
constexpr ValueText INSTALLATIONS[] = {{"0", "No Installation Kit"},
                                       {"1", "Standard Swivel Bracket"},
                                       {"2", "In-Dash Mounting"},
                                       {"3", "Fitted into Mains PSU"}};
constexpr ValueText MICROPHONES[] = {{"0", "Not Required"},
                                     {"1", "Standard Fist Microphone"},
                                     {"2", "Standard Stick Microphone"},
                                     {"3", "Standard DTMF Microphone"}};
constexpr ValueText SPEAKERS[] = {{"0", "Not Required"}, {"1", "Standard"}, {"2", "Compact"}};
constexpr ValueText LABELS[] = {{"0", "Orthen Label"}, {"1", "No Brand Label"}};
constexpr ValueText POWER_SWITCHES[] = {{"0", "Standard Connection"}, {"1", "Bypassed for Alarm Feature"}};
constexpr ValueText MUTES[] = {{"0", "Variable"}, {"1", "Fixed"}};
constexpr ValueText VERSIONS[] = {{"1", "WQ53010 "}, {"2", "WQ53020 "}};
constexpr ValueText CONTROL_HEADS[] = {{"1", "Local Control."}};
constexpr ValueText BAND_RANGES[] = {{"E0", "(68-88 MHz)"},   {"B0", "(132-156 MHz)"}, {"A9", "(146-174 MHz)"},
                                     {"K1", "(174-208 MHz)"}, {"K2", "(192-225 MHz)"}, {"TM", "(400-440 MHz)"},
                                     {"T4", "(425-450 MHz)"}, {"U0", "(440-470 MHz)"}, {"W1", "(470-500 MHz)"},
                                     {"W4", "(500-520 MHz)"}};
// Country characters to the message of the country's name.
struct CountryName {
  const char* code;
  int16_t message;
};
constexpr CountryName COUNTRIES[] = {{"00", 136}, {"01", 126}, {"02", 127}, {"03", 128},
                                     {"04", 129}, {"05", 138}, {"06", 139}};

enum class Copy { TextFile, Printout };

enum class LineKind {
  Fixed,          // the text alone
  HardwareCode,   // the code of the serial; the file's has the country in it
  TechCode,       // the TechCode given
  Configuration,  // the version's model, then the control head
  Country,        // printout only
  Band,           // the band letters; the printout adds their range
  Value,          // the text of the TechCode character at `position`
};

struct OrderLine {
  LineKind kind;
  const char* text;  // the label, padded when printed
  size_t position = 0;
  Values values = {};
  Values printed_values = {};  // where the printout's texts differ
};

const OrderLine ORDER_LINES[] = {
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
    {LineKind::Band, "Frequency Band", 3},
    {LineKind::Value, "Channel Spacing", 2, SPACINGS},
    {LineKind::Value, "Frequency Stability", 5, STABILITIES},
    {LineKind::Value, "CTCSS Signalling", 9, CTCSS_TEXTS},
    {LineKind::Value, "Selcall Signalling", 10, SELCALL_TEXTS},
    {LineKind::Value, "RF Power", 6, RF_POWERS},
    {LineKind::Value, "Noise Blanker", 14, FITTED},
    {LineKind::Fixed, ""},
    {LineKind::Fixed, "Ancilliary Hardware Options"},
    {LineKind::Fixed, "-----------------------------"},
    {LineKind::Fixed, ""},
    {LineKind::Value, "Installation type", 11, INSTALLATIONS},
    {LineKind::Value, "Microphone type", 12, MICROPHONES},
    {LineKind::Value, "Speaker type", 13, SPEAKERS},
    {LineKind::Value, "Equipment Label", 15, LABELS},
    {LineKind::Value, "Power Switch", 16, POWER_SWITCHES},
    {LineKind::Value, "Systems", 17, FITTED, SYSTEMS_PRINTED},
    {LineKind::Value, "Mute", 18, MUTES},
};

std::string label(const char* text) {
  std::string s(text);
  s.resize(LABEL_WIDTH, ' ');
  return s + ": ";
}

// The TechCode characters from `position`, `n` of them; blanks past its end.
std::string code_at(std::string_view tech_code, size_t position, size_t n) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i)
    if (position + i < tech_code.size()) s[i] = tech_code[position + i];
  return s;
}

// A value's text and its line end; a code outside the table adds neither,
// so that line runs on into the next.
void append_value(std::string& out, Values values, const std::string& code) {
  for (const ValueText& v : values) {
    if (code == v.code) {
      out += v.text;
      out += '\n';
      return;
    }
  }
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
          out += platform::FormatText("%02x", {p[0]}) + code_at(tech_code, 0, 2) +
                 platform::FormatText(" %02x%01x ", {p[2], p[3]}) + serial_digits(serial);
        else if (!found) out += INVALID_CONFIGURATION;
        else out += platform::FormatText("%02x%02X %02x%01x ", {p[0], p[1], p[2], p[3]}) + serial_digits(serial);
        out += '\n';
        break;
      case LineKind::TechCode:
        out += label(line.text) + (copy == Copy::Printout && !found ? INVALID_CONFIGURATION : std::string(tech_code));
        out += '\n';
        break;
      case LineKind::Configuration: {
        out += label(line.text);
        for (const ValueText& v : VERSIONS)
          if (code_at(tech_code, 8, 1) == v.code) out += v.text;
        append_value(out, CONTROL_HEADS, code_at(tech_code, 7, 1));
        break;
      }
      case LineKind::Country:
        if (copy != Copy::Printout) break;
        out += std::string(forms::GetMessage(MSG_MARKETING_COUNTRY)) + "   : ";
        for (const CountryName& c : COUNTRIES)
          if (code_at(tech_code, 0, 2) == c.code) out += std::string(forms::GetMessage(c.message)) + "\n";
        break;
      case LineKind::Band:
        out += label(line.text) + code_at(tech_code, line.position, 2);
        if (copy == Copy::TextFile) {
          out += '\n';
        } else {
          out += ' ';
          append_value(out, BAND_RANGES, code_at(tech_code, line.position, 2));
        }
        break;
      case LineKind::Value:
        out += label(line.text);
        append_value(out, copy == Copy::Printout && !line.printed_values.empty() ? line.printed_values : line.values,
                     code_at(tech_code, line.position, 1));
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

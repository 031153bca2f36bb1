#include "hwselect/order_information.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "catalogue/hwselect.h"
#include "forms/messages.h"
#include "hwselect/questionnaire.h"
#include "hwselect/selector.h"
#include "personality/image.h"
#include "personality/job_lists.h"
#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "programmer/printer_check.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

namespace dos = platform::dos;

constexpr uint8_t TIMEOUT_WHILE_PRINTING = 1;
constexpr uint8_t TIMEOUT_AT_REST = 20;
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

// --- Printer faults -------------------------------------------------------------------

// Notes the first printer fault the critical-error handler is told of while
// it lives, and passes every fault on to the handler.
class PrinterFaultWatch {
 public:
  PrinterFaultWatch() : previous_(dos::InstalledCriticalErrorHandler()) {
    dos::InstallCriticalErrorHandler([this](uint16_t word, uint16_t code, const std::string& device) {
      if ((word & dos::DEVICE_CHARACTER) && !seen_) {
        seen_ = true;
        code_ = code;
      }
      return previous_ ? previous_(word, code, device) : dos::CriticalReply{};
    });
  }
  ~PrinterFaultWatch() { dos::InstallCriticalErrorHandler(std::move(previous_)); }
  PrinterFaultWatch(const PrinterFaultWatch&) = delete;
  PrinterFaultWatch& operator=(const PrinterFaultWatch&) = delete;

  // After a printout that failed: the selector's handler reports every
  // printer fault but a printer that is not ready, which it reports only
  // during the probe; what it did not report, or never heard of, is said
  // here, once.
  void ReportUnreported() const {
    if (seen_ && code_ != dos::CRIT_DRIVE_NOT_READY) return;
    platform::ShowMessage(seen_ ? MSG_PRINTER_NOT_CONNECTED : MSG_NOT_ON_LINE, 0, 0);
  }

 private:
  dos::CriticalErrorHandler previous_;
  bool seen_ = false;
  uint16_t code_ = 0;
};

// Ends a printout: the wait box down, the time-out byte back, and a fault
// the handler kept quiet about reported.
void end_printout(const PrinterFaultWatch* watch, bool failed) {
  platform::HideWaitBox();
  platform::SetLpt1Timeout(TIMEOUT_AT_REST);
  if (watch && failed) watch->ReportUnreported();
}

// Prints through LPT1 after a probe that passed: `print` writes the lines.
// `before_end` runs once the stream is closed.
template <typename Print, typename BeforeEnd>
void print_to_lpt1(Print&& print, BeforeEnd&& before_end) {
  PrinterFaultWatch watch;
  bool failed = true;
  if (std::unique_ptr<platform::PrinterStream> stream = platform::PrinterStream::Open()) {
    const bool wrote = print(*stream);
    const bool closed = stream->Close();
    failed = !wrote || !closed;
  }
  before_end();
  end_printout(&watch, failed);
}

// The record's serial after the code prefix.
std::string all_codes_line(const CodeRecord& record) {
  const auto& p = personality::HARDWARE_CODE_PREFIX;
  return " " + platform::FormatText("%02X%02X %02X%01X %05u", {p[0], p[1], p[2], p[3], unsigned{record.code.Serial()}}) +
         std::string(8, ' ') + " " + tech_code_of_key(record.key) + " \n";
}

bool is_sum_trailer(const RecordBytes& bytes) {
  for (size_t i = 0; i < SUM_TRAILER_FILL; ++i)
    if (bytes[i] != 0xFF) return false;
  return true;
}

}  // namespace

std::string tech_code_of_key(const ConfigKey& k) {
  static constexpr char SPACING_LETTERS[] = "SRVX";
  static constexpr const char* BAND_CODES[] = {"E0", "B0", "A9", "K1", "K2", "TM", "T4", "U0", "W1", "W4"};
  // Positions 5 to 18: the nibble of each and the values it may hold.
  struct Digit {
    size_t byte;
    bool high;
    uint8_t low_limit, high_limit;
  };
  static constexpr Digit DIGITS[] = {
      {3, true, 1, 6},  {3, false, 1, 6}, {4, true, 1, 3},  {4, false, 1, 2}, {5, true, 0, 5},
      {5, false, 0, 3}, {6, true, 0, 5},  {6, false, 0, 6}, {7, true, 0, 3},  {7, false, 0, 1},
      {8, true, 0, 2},  {8, false, 0, 1}, {9, true, 0, 1},  {9, false, 0, 1},
  };
  std::string out(TECH_CODE_LENGTH, '?');
  // No country (255) shows as "??" this way.
  out[0] = static_cast<char>('0' + (k[0] >> 4));
  out[1] = static_cast<char>('0' + (k[0] & 0x0F));
  if (k[1] >= 1 && k[1] <= 4) out[2] = SPACING_LETTERS[k[1] - 1];
  for (size_t band = 0; band < std::size(BAND_BYTES); ++band) {
    if (BAND_BYTES[band] == k[2]) {
      out[3] = BAND_CODES[band][0];
      out[4] = BAND_CODES[band][1];
    }
  }
  size_t position = 5;
  for (const Digit& d : DIGITS) {
    const uint8_t value = d.high ? k[d.byte] >> 4 : k[d.byte] & 0x0F;
    if (value >= d.low_limit && value <= d.high_limit) out[position] = static_cast<char>('0' + value);
    ++position;
  }
  out[TECH_CODE_LENGTH - 1] = '0';
  return out;
}

std::string order_text_file(std::string_view tech_code, uint32_t serial) {
  // The file is read on any machine: its lines end in CR LF whatever the
  // host.
  std::string text;
  for (char c : order_text(Copy::TextFile, tech_code, serial, true)) {
    if (c == '\n') text += "\r\n";
    else text += c;
  }
  return text;
}

int16_t write_order_text_file(std::string_view path, std::string_view tech_code, uint32_t serial) {
  const std::string text = order_text_file(tech_code, serial);
  // Written beside the old file and renamed over it: a failed write keeps
  // the old one whole.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return personality::save_job_bytes(std::string(path), std::span<const uint8_t>(bytes, text.size()));
}

int16_t check_selector_printer() {
  printer_test_active = 1;
  const int16_t result = programmer::check_printer(1);
  printer_test_active = 0;
  return result;
}

void print_order_information() {
  if (refuse_unanswered()) return;
  std::string tech_code;
  build_tech_code(tech_code);
  ConfigKey key{};
  uint32_t serial = 0;
  // Without a code the printout still goes, and says so.
  const bool found = look_up_answers(key, serial);

  platform::SetLpt1Timeout(TIMEOUT_WHILE_PRINTING);
  if (check_selector_printer() != 0) {
    end_printout(nullptr, false);
    return;
  }
  const std::string text = order_text(Copy::Printout, tech_code, serial, found);
  print_to_lpt1([&](platform::PrinterStream& stream) { return stream.Write(text); }, [] {});
}

void print_all_hardware_codes() {
  int16_t handle = -1;
  if (dos::Open(CODE_FILE, dos::OPEN_READ, handle) != 0) return;
  platform::SetLpt1Timeout(TIMEOUT_WHILE_PRINTING);
  if (check_selector_printer() != 0) {
    dos::Close(handle);
    end_printout(nullptr, false);
    return;
  }
  print_to_lpt1([&](platform::PrinterStream& stream) {
    bool wrote = stream.Write("All KXN4's and Technical Codes printout.\n" + std::string(40, '-') + "\n\n");
    RecordBytes bytes{};
    size_t got = 0;
    // A partial record at the end is no record.
    while (wrote && dos::Read(handle, bytes.data(), bytes.size(), got) == 0 && got == bytes.size() &&
           !is_sum_trailer(bytes))
      wrote = stream.Write(all_codes_line(CodeRecord::FromBytes(bytes)));
    return stream.Write("\f") && wrote;
  }, [&] { dos::Close(handle); });
}

}  // namespace hwselect

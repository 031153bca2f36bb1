// testradio: a WQ530 radio on a pseudo-terminal, for running the programs
// and their tests without a radio and a lead. It prints the terminal's
// path; point ZLP_COM1 at it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "eeprom_file.h"
#include "pty_server.h"
#include "simulated_radio.h"

namespace {

// Goes to stdout with exit status 0 for --help, and to stderr with status 2 after an unknown
// option. The defaults quoted here are plain text: 15, for one, repeats DEFAULT_WRONG_ACK, so the
// two must be changed together.
constexpr const char* USAGE =
    "usage: testradio [options]\n"
    "  --eeprom FILE             EEPROM contents (up to 512 bytes; the rest reads 0xFF)\n"
    "  --save                    write the EEPROM back to FILE at exit and on SIGUSR1\n"
    "  --path-file FILE          also write the terminal's path to FILE\n"
    "  --control-code CODE       control program at 0x7E01: 5 hex digits as printed (88021)\n"
    "                            or 6 for the three bytes (880201); default 88021\n"
    "  --silent-from K           answer nothing from exchange K on (1 = the first byte)\n"
    "  --hang-up-at K            at exchange K answer nothing, close the terminal (the lead\n"
    "                            pulled out) and exit, saving first with --save\n"
    "  --wrong-ack-exchange K    a wrong acknowledgement at exchange K\n"
    "  --wrong-ack-position P    a wrong acknowledgement at byte P (1-4) of a command\n"
    "  --wrong-ack-command C     ... only in command C (default: every command)\n"
    "  --wrong-ack-byte HH       the wrong acknowledgement (default 15)\n"
    "  --change-byte ADDR=HH     a read of ADDR (hex) answers HH\n"
    "  --delay-us N              wait N microseconds before each reply\n"
    "  --trace FILE              every byte in ('> 1B') and out ('< 06'), one a line\n"
    "  --command-timeout-ms N    drop a command left half-way for N ms (default 500)\n";

// A global because a signal handler is given nothing but the signal's number. -1 means there is no
// descriptor to write to yet.
int g_control_fd = -1;

// Turns a signal into one byte on the control descriptor, 's' for SIGUSR1 and 'q' for the others,
// and leaves the real work to normal code. Saving a file here would not do: a handler may only
// make async-signal-safe calls, and write is one of them.
void on_signal(int signal_number) {
  const char request = signal_number == SIGUSR1 ? 's' : 'q';
  if (g_control_fd >= 0) {
    [[maybe_unused]] ssize_t ignored = write(g_control_fd, &request, 1);
  }
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "testradio: %s\n", message.c_str());
  std::exit(2);
}

// Reads a whole argument as a non-negative number or ends the program through fail. In base 16
// "7E01" gives 32257, and a leading 0x is accepted too.
long parse_number(std::string_view option, const std::string& text, int base = 10) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, base);
  // Empty text needs its own test, since strtol then stops at the terminating zero just as it does
  // after a good number. "12x" fails on the leftover x, and a value too large for a long fails on
  // errno, which is why errno is cleared before the call.
  if (text.empty() || *end != '\0' || errno != 0 || value < 0) {
    fail(std::string(option) + ": not a number: " + text);
  }
  return value;
}

bool write_path_file(const std::string& path, const std::string& device) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fprintf(file, "%s\n", device.c_str()) > 0;
  // fclose comes first in the condition so that the file is closed even when the print failed. Its
  // result counts because buffered text may reach the disk only here.
  if (std::fclose(file) != 0 || !written) return false;
  return std::rename(temporary.c_str(), path.c_str()) == 0;  // readers never see half a path
}

}  // namespace

int main(int argc, char** argv) {
  testradio::SimulatedRadio radio;
  radio.KeepTrace(false);  // a radio that runs for hours keeps its trace in the file
  testradio::PtyRadioOptions options;
  std::string eeprom_path, path_file;
  bool save = false;

  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. The
    // option view still points at its own argv string, so messages name the right option
    // afterwards.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(std::string(option) + " needs a value");
      return argv[++i];
    };
    testradio::RadioFaults& faults = radio.Faults();
    if (option == "--help" || option == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (option == "--eeprom") {
      eeprom_path = value();
    } else if (option == "--save") {
      save = true;
    } else if (option == "--path-file") {
      path_file = value();
    } else if (option == "--control-code") {
      const std::string code = value();
      if (!testradio::parse_control_code(code, radio.Code())) fail("--control-code: not 5 or 6 hex digits: " + code);
    } else if (option == "--silent-from") {
      faults.silent_from_exchange = parse_number(option, value());
    } else if (option == "--hang-up-at") {
      faults.hang_up_at_exchange = parse_number(option, value());
    } else if (option == "--wrong-ack-exchange") {
      faults.wrong_ack_exchange = parse_number(option, value());
    } else if (option == "--wrong-ack-position") {
      faults.wrong_ack_position = static_cast<int>(parse_number(option, value()));
      // A typed 0 is refused here, while for the exchange and command options 0 is accepted and
      // leaves the setting at its default.
      if (faults.wrong_ack_position < 1 || faults.wrong_ack_position > 4) fail("--wrong-ack-position: 1 to 4");
    } else if (option == "--wrong-ack-command") {
      faults.wrong_ack_command = parse_number(option, value());
    } else if (option == "--wrong-ack-byte") {
      const long byte = parse_number(option, value(), 16);
      if (byte > 0xFF) fail("--wrong-ack-byte: not a byte");
      faults.wrong_ack_byte = static_cast<uint8_t>(byte);
    } else if (option == "--change-byte") {
      const std::string change = value();
      // Splits at the first equals sign: "7E01=42" makes a read of 0x7E01 answer 0x42. An empty
      // half or a second equals sign is turned down by parse_number.
      const size_t equals = change.find('=');
      if (equals == std::string::npos) fail("--change-byte: ADDR=HH");
      const long address = parse_number(option, change.substr(0, equals), 16);
      const long byte = parse_number(option, change.substr(equals + 1), 16);
      if (address > 0x7FFF || byte > 0xFF) fail("--change-byte: address or byte out of range");
      faults.changed_address = static_cast<int>(address);
      faults.changed_value = static_cast<uint8_t>(byte);
    } else if (option == "--delay-us") {
      faults.reply_delay_us = parse_number(option, value());
    } else if (option == "--trace") {
      options.trace_path = value();
    } else if (option == "--command-timeout-ms") {
      options.command_timeout_ms = static_cast<int>(parse_number(option, value()));
    } else {
      std::fputs(USAGE, stderr);
      fail("unknown option " + std::string(option));
    }
  }
  // Checked after the loop so that --save and --eeprom may come in either order.
  if (save && eeprom_path.empty()) fail("--save needs --eeprom");

  std::string error;
  if (!eeprom_path.empty() && !testradio::load_eeprom_file(eeprom_path, radio.Memory(), error)) fail(error);

  testradio::PtyRadio pty(radio, options);
  if (!pty.Open(error)) fail(error);
  // Reports a failed save and returns false instead of calling fail, so that a save requested
  // while the radio is serving cannot end the program. The handler below drops the result; the
  // last save in main uses it.
  auto save_eeprom = [&](const testradio::SimulatedRadio& state) {
    std::string save_error;
    if (!testradio::save_eeprom_file(eeprom_path, state.Memory(), save_error)) {
      std::fprintf(stderr, "testradio: %s\n", save_error.c_str());
      return false;
    }
    return true;
  };
  if (save) pty.SetSaveHandler([&](const testradio::SimulatedRadio& state) { save_eeprom(state); });

  // The descriptor is stored before the handlers are installed, so the first signal caught already
  // has somewhere to go. sa_flags stays zero, so without SA_RESTART a blocking call can return
  // with EINTR.
  g_control_fd = pty.ControlFd();
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaction(signal_number, &action, nullptr);

  // The path is announced only once the handlers are in place, so whoever reads it may signal at
  // once. The flush matters when stdout is a pipe: the line would otherwise sit in the buffer
  // while Serve runs.
  std::printf("%s\n", pty.DevicePath().c_str());
  std::fflush(stdout);
  if (!path_file.empty() && !write_path_file(path_file, pty.DevicePath())) {
    fail(path_file + ": " + std::strerror(errno));
  }

  pty.Serve();
  // The final save runs after Serve has returned. If it fails the exit status is 1, which a test
  // can tell from the 2 that fail gives.
  if (save && !pty.WithRadio([&](testradio::SimulatedRadio& state) { return save_eeprom(state); })) return 1;
  return 0;
}

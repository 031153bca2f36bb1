// What the radio link adds to the wire: a bare one-byte echo over a
// pseudo-terminal (the floor: a pseudo-terminal has no baud delay) beside
// read_radio_byte against the simulated radio on one, which is three such
// exchanges. At 4800 baud one byte takes 2290 microseconds on a real lead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "personality/radio_link.h"
#include "personality/radio_transfer.h"
#include "platform/serial.h"
#include "radio_sim.h"

namespace {

// Limits each wait in RoundTrip, so a lost byte ends as a failed echo and not as a hang.
constexpr int DEADLINE_MS = 1000;
// Scales the echo side to one read_radio_byte, so that both sides are compared per exchange.
constexpr int EXCHANGES_PER_READ = 3;

// Echoes every byte back from the master side of a pseudo-terminal.
class PtyEcho {
 public:
  // On an early return path_ stays empty and no thread runs. The destructor copes, since
  // descriptors start at -1 and an unstarted thread is not joinable.
  PtyEcho() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    // The order matters: the slave can be opened only after grantpt and unlockpt, and the chain
    // stops at the first call that fails.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0 ||
        pipe(stop_) != 0) {
      return;
    }
    path_ = name;
    // Held open for the life of the object. On Linux, reading a master whose last slave has closed
    // fails with EIO, which would end Run.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave_ >= 0 && tcgetattr(slave_, &tio) == 0) {
      // Without raw mode the terminal layer would echo by itself, hold input back until a newline
      // and alter some values, such as carriage return 0x0D turned into 0x0A.
      cfmakeraw(&tio);
      tcsetattr(slave_, TCSANOW, &tio);
    }
    // Started last, because Run uses master_ and stop_ straight away.
    thread_ = std::thread([this] { Run(); });
  }
  ~PtyEcho() {
    // Run waits in poll without a timeout, so a byte in the pipe is what wakes it. The join must
    // come before the closing loop, or descriptors would vanish while Run still uses them.
    if (thread_.joinable()) {
      const char quit = 'q';
      [[maybe_unused]] ssize_t ignored = write(stop_[1], &quit, 1);
      thread_.join();
    }
    for (int fd : {master_, slave_, stop_[0], stop_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  const std::string& Path() const { return path_; }

 private:
  void Run() {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    while (poll(fds, 2, -1) >= 0 && (fds[1].revents & POLLIN) == 0) {
      uint8_t buffer[64];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      // A short write also ends the thread. The side that waits for the echo then sees a timeout.
      if (n <= 0 || write(master_, buffer, static_cast<size_t>(n)) != n) return;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int stop_[2] = {-1, -1};
  std::string path_;
  std::thread thread_;
};

class EchoPort {
 public:
  EchoPort() {
    platform::SerialOpenResult opened = platform::OpenTermiosSerialPort(echo_.Path());
    port_ = std::move(opened.port);
    if (port_) port_->SetLine({4800, 8, platform::Parity::None, 2, true});
  }
  bool Ready() const { return port_ != nullptr; }
  bool RoundTrip(uint8_t byte) {
    // Call only when Ready() is true, as port_ is used without a test.
    if (!port_->SendByte(byte) || !port_->WaitOutputSent(DEADLINE_MS)) return false;
    // The result is not looked at: if no byte came, the status from ReceiveByte is not Byte and
    // the echo counts as lost.
    port_->WaitInput(DEADLINE_MS);
    const platform::SerialReceive reply = port_->ReceiveByte();
    return reply.status == platform::ReceiveStatus::Byte && reply.byte == byte;
  }

 private:
  // Declared before port_, so it exists when the port is opened on its path and is destroyed after
  // the port.
  PtyEcho echo_;
  std::unique_ptr<platform::SerialPort> port_;
};

// The simulated radio on a pseudo-terminal, with COM1 pointed at it.
class RadioOnPty {
 public:
  RadioOnPty() {
    testradio::SimulatedRadio radio;
    // A benchmark runs very many reads, and a trace of them would cost time and memory.
    radio.KeepTrace(false);
    pty_ = std::make_unique<testradio::PtyRadio>(radio);
    std::string error;
    if (!pty_->Open(error)) return;
    pty_->Start();
    // Has to be set before open_radio_port, and the radio is started before that too. The variable
    // keeps this value after the object is gone.
    setenv("ZLP_COM1", pty_->DevicePath().c_str(), 1);
    ready_ = personality::open_radio_port();
  }
  ~RadioOnPty() {
    // The port is closed while the radio still runs, and only then is the radio stopped.
    personality::close_radio_port();
    pty_->Stop();
  }
  bool Ready() const { return ready_; }

 private:
  std::unique_ptr<testradio::PtyRadio> pty_;
  bool ready_ = false;
};

void BM_PtyEchoRoundTrip(benchmark::State& state) {
  EchoPort echo;
  if (!echo.Ready()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  uint8_t byte = 0;
  for (auto _ : state) {
    // The byte wraps from 255 to 0, so control characters are sent too, which works only because
    // the line is raw.
    if (!echo.RoundTrip(byte++)) {
      state.SkipWithError("echo lost");
      break;
    }
  }
}
BENCHMARK(BM_PtyEchoRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ReadRadioByteOnPty(benchmark::State& state) {
  RadioOnPty radio;
  if (!radio.Ready()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  uint16_t address = 0;
  for (auto _ : state) {
    uint8_t byte = 0;
    if (personality::read_radio_byte(address, byte) != personality::LINK_OK) {
      state.SkipWithError("read failed");
      break;
    }
    // Wraps at the end of the memory: with 512 bytes, address 511 is followed by 0.
    address = static_cast<uint16_t>((address + 1) % testradio::EEPROM_SIZE);
  }
  // kIsRate divides by the elapsed time: 1000 iterations count as 3000 exchanges, reported per
  // second.
  state.counters["exchanges"] = benchmark::Counter(static_cast<double>(state.iterations()) * EXCHANGES_PER_READ,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRadioByteOnPty)->Unit(benchmark::kMicrosecond);

// Both in the same run, alternating, so that they see the same machine:
// the time of one exchange of a read against the bare echo.
void BM_RadioExchangeOverEcho(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  EchoPort echo;
  RadioOnPty radio;
  if (!echo.Ready() || !radio.Ready()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  Clock::duration echo_time{}, read_time{};
  uint16_t address = 0;
  for (auto _ : state) {
    // Timed by hand, because the benchmark's own time covers echo and read together and cannot
    // tell them apart.
    const auto start = Clock::now();
    for (int i = 0; i < EXCHANGES_PER_READ; ++i) {
      if (!echo.RoundTrip(static_cast<uint8_t>(address + i))) state.SkipWithError("echo lost");
    }
    const auto middle = Clock::now();
    uint8_t byte = 0;
    if (personality::read_radio_byte(address, byte) != personality::LINK_OK) state.SkipWithError("read failed");
    const auto end = Clock::now();
    echo_time += middle - start;
    read_time += end - middle;
    address = static_cast<uint16_t>((address + 1) % testradio::EEPROM_SIZE);
  }
  const double exchanges = static_cast<double>(state.iterations()) * EXCHANGES_PER_READ;
  // With no iterations there is nothing to divide by, so no counters are set.
  if (exchanges == 0) return;
  // Mean per exchange: 30 ms of echo time over 1000 iterations is 30000 / 3000 = 10 microseconds.
  const double echo_us = std::chrono::duration<double, std::micro>(echo_time).count() / exchanges;
  const double exchange_us = std::chrono::duration<double, std::micro>(read_time).count() / exchanges;
  state.counters["echo_us"] = echo_us;
  state.counters["exchange_us"] = exchange_us;
  // Near 1, a radio exchange costs no more than the bare echo; 0 stands for an echo time too small
  // to divide by.
  state.counters["ratio"] = echo_us > 0 ? exchange_us / echo_us : 0;
}
BENCHMARK(BM_RadioExchangeOverEcho)->Unit(benchmark::kMicrosecond);

// A whole 512-byte read: the size byte, then every byte, three exchanges
// each (1539 in all), beside as many bare echoes in the same run.
void BM_FullImageReadOverEcho(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int EXCHANGES = EXCHANGES_PER_READ * (1 + testradio::EEPROM_SIZE);
  EchoPort echo;
  RadioOnPty radio;
  if (!echo.Ready() || !radio.Ready()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  Clock::duration echo_time{}, read_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    // The counter is cut to a byte, so the values sent repeat after 256 echoes.
    for (int i = 0; i < EXCHANGES; ++i)
      if (!echo.RoundTrip(static_cast<uint8_t>(i))) state.SkipWithError("echo lost");
    const auto middle = Clock::now();
    // Made anew in each iteration, after middle is taken, so building it counts as read time.
    personality::EepromImage image;
    if (personality::read_radio_image(image) != personality::LINK_OK) state.SkipWithError("read failed");
    echo_time += middle - start;
    read_time += Clock::now() - middle;
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs == 0) return;
  // Divided by runs and then by the exchanges of one run, which gives the same unit as in the
  // single-byte benchmark.
  const double echo_us = std::chrono::duration<double, std::micro>(echo_time).count() / runs / EXCHANGES;
  const double exchange_us = std::chrono::duration<double, std::micro>(read_time).count() / runs / EXCHANGES;
  state.counters["exchanges"] = EXCHANGES;
  state.counters["echo_us"] = echo_us;
  state.counters["exchange_us"] = exchange_us;
  state.counters["ratio"] = echo_us > 0 ? exchange_us / echo_us : 0;
}
// One iteration makes 1539 echoes and a whole image read, hence milliseconds.
BENCHMARK(BM_FullImageReadOverEcho)->Unit(benchmark::kMillisecond);

}  // namespace

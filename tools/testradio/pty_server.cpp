/*
 * Puts the simulated radio behind a pseudo-terminal. After a successful Open, Serve waits on the
 * master side and on a control pipe, and Answer hands each received byte to the radio and writes
 * back its reply. One-letter requests through the pipe wake the loop from another thread or a
 * signal handler. The mutex guards the radio alone, since WithRadio may reach it while Serve runs.
 */
#include "pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace testradio {
namespace {

int64_t monotonic_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// write may take only part of the data or be interrupted, so the loop goes on with what is left.
bool write_all(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PtyRadio::PtyRadio(SimulatedRadio radio, PtyRadioOptions options)
    : radio_(std::move(radio)), options_(std::move(options)) {}

// The serving thread uses these descriptors and the trace, so it is joined before they are closed.
// This also cleans up after an Open that failed half-way.
PtyRadio::~PtyRadio() {
  Stop();
  for (int fd : {master_, slave_, control_[0], control_[1]}) {
    if (fd >= 0) close(fd);
  }
  if (trace_ != nullptr) std::fclose(trace_);
}

bool PtyRadio::Open(std::string& error) {
  // Reads errno, so it has to run straight after the call that failed.
  auto fail = [&error](const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
  };
  if (pipe2(control_, O_CLOEXEC) != 0) return fail("pipe");
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("unlockpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
  device_path_ = name;
  // With no slave descriptor open, reads on the master would fail on Linux as soon as the last
  // program closed the line, and Serve would end.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(device_path_);
  // Raw from the start: a cooked line discipline would echo the commands
  // back and turn 0x0D into 0x0A before any program set the line up.
  termios tio{};
  if (tcgetattr(slave_, &tio) != 0) return fail(device_path_);
  cfmakeraw(&tio);
  if (tcsetattr(slave_, TCSANOW, &tio) != 0) return fail(device_path_);
  if (!options_.trace_path.empty()) {
    trace_ = std::fopen(options_.trace_path.c_str(), "w");
    if (trace_ == nullptr) return fail(options_.trace_path);
  }
  return true;
}

// Returns false for a quit request, dropping the requests read after it. Callers poll the pipe
// first, because the read blocks when it is empty.
bool PtyRadio::HandleControl() {
  char requests[16];
  const ssize_t n = read(control_[0], requests, sizeof requests);
  for (ssize_t i = 0; i < n; ++i) {
    if (requests[i] == 'q') return false;
    if (requests[i] == 's' && save_) {
      // The handler runs with the lock held, so it must not call WithRadio: the mutex is not
      // recursive.
      std::lock_guard<std::mutex> lock(mutex_);
      save_(radio_);
    }
  }
  return true;
}

// Answers one chunk of bytes; false when asked to stop during a delay, or
// when the radio hung up.
bool PtyRadio::Answer(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    std::optional<uint8_t> reply;
    long delay_us = 0;
    bool hung_up = false;
    {
      // The lock covers just the radio calls, so a delayed reply does not hold up WithRadio.
      std::lock_guard<std::mutex> lock(mutex_);
      // No timer runs: a stale command is noticed when the next byte arrives, which then counts as
      // the start of a new one.
      if (radio_.InCommand() && monotonic_us() - last_activity_us_ > options_.command_timeout_ms * 1000LL) {
        radio_.AbandonCommand();
      }
      reply = radio_.Receive(data[i]);
      delay_us = radio_.Faults().reply_delay_us;
      hung_up = radio_.HungUp();
    }
    if (trace_ != nullptr) std::fprintf(trace_, "%s\n", format_wire_byte({true, data[i]}).c_str());
    if (hung_up) {
      // Closing the master hangs up the slave for every program that has
      // it open, as pulling the lead out does.
      if (trace_ != nullptr) std::fflush(trace_);
      close(master_);
      master_ = -1;
      return false;
    }
    if (reply) {
      if (delay_us > 0) {
        pollfd control{control_[0], POLLIN, 0};
        timespec delay{delay_us / 1000000, (delay_us % 1000000) * 1000};
        // Waiting on the pipe lets a quit cut the delay short. A save request also ends the wait,
        // and the reply then goes out at once. A delay of 1500000 is split into 1 second and
        // 500000000 nanoseconds.
        if (ppoll(&control, 1, &delay, nullptr) > 0 && !HandleControl()) return false;
      }
      if (!write_all(master_, &*reply, 1)) return false;
      if (trace_ != nullptr) std::fprintf(trace_, "%s\n", format_wire_byte({false, *reply}).c_str());
    }
    // Set after the reply, so the radio's own delay is not counted as silence from the programmer.
    last_activity_us_ = monotonic_us();
  }
  if (trace_ != nullptr) std::fflush(trace_);
  return true;
}

void PtyRadio::Serve() {
  last_activity_us_ = monotonic_us();
  pollfd fds[2] = {{master_, POLLIN, 0}, {control_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Requests come before data, so a quit is obeyed even while bytes are waiting.
    if ((fds[1].revents & POLLIN) != 0 && !HandleControl()) return;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the slave side is held open here, so this is the end
    if (!Answer(buffer, static_cast<size_t>(n))) return;
  }
}

void PtyRadio::Start() {
  // Assigning to a thread that is still joinable would terminate the program, so a second Start
  // does nothing.
  if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
}

void PtyRadio::Stop() {
  if (!thread_.joinable()) return;
  const char quit = 'q';
  // Retried when interrupted, since without the request the join would wait forever.
  while (write(control_[1], &quit, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
}

}  // namespace testradio

// LPT1: the text stream the programs print through, and the host printers
// under it (a file or device, or a spooler command).
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/codepage.h"
#include "platform/dos.h"

extern char** environ;

namespace platform {
namespace {

// An empty factory tests false, which sends PrinterStream::Open() to the host printer. The static
// is built on the first call, so it is ready even for code that runs before main().
PrinterFactory& InstalledFactory() {
  static PrinterFactory factory;
  return factory;
}

// Line feeds a spooler was given with nothing else to print: sent before
// the next job, so that a printer check never becomes a sheet of its own.
std::string& HeldLineFeeds() {
  // It outlives each SpoolerPrinter, because the job that held the line feeds is gone by the time
  // the next one sends them.
  static std::string held;
  return held;
}

// Monotonic, so setting the wall clock during a write neither shortens nor stretches a deadline.
int64_t MonotonicNowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A reader that has gone (a spooler that quit, a FIFO closed) must fail the
// write, not end the program: SIGPIPE is held while writing and a pending
// one taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      timespec zero{0, 0};
      // The pending signal must be consumed before the old mask returns, or it would be delivered
      // at that moment. The zero time-out keeps this from waiting.
      sigtimedwait(&pipe_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
};

// The host errors that mean nobody is there to print, rather than a
// printer that refused the data.
PrinterStatus StatusOfErrno(int err) {
  switch (err) {
    case EPIPE:
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case ECONNRESET: return PrinterStatus::NotReady;
    default: return PrinterStatus::WriteFault;
  }
}

// One deadline covers the whole text, not each write(). The descriptor must be non-blocking: a
// full device then gives EAGAIN, and poll() waits for what is left of the time. If 100 of 300
// bytes are taken, done is 100 and the next write() starts there.
PrinterStatus WriteWithDeadline(int fd, std::string_view bytes, int deadline_ms) {
  SigpipeHeld held;
  const int64_t end = MonotonicNowMs() + deadline_ms;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return StatusOfErrno(errno);
    const int64_t left = end - MonotonicNowMs();
    if (left <= 0) return PrinterStatus::NotReady;
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno != EINTR) return PrinterStatus::WriteFault;
    // When POLLOUT comes with an error bit the loop goes round again, so that write() supplies the
    // errno that StatusOfErrno() sorts.
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT))
      return PrinterStatus::NotReady;
  }
  return PrinterStatus::Ok;
}

class FilePrinter : public PrinterDevice {
 public:
  FilePrinter(int fd, bool port) : fd_(fd), port_(port) {}
  ~FilePrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PrinterStatus Write(std::string_view bytes, int deadline_ms) override {
    return WriteWithDeadline(fd_, bytes, deadline_ms);
  }
  PrinterStatus Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? PrinterStatus::Ok : StatusOfErrno(errno);
  }
  bool IsPort() const override { return port_; }

 private:
  int fd_;
  bool port_;
};

// Where a spooler's command line is run.
constexpr const char* SHELL = "/bin/sh";

// Starts the shell with its arguments (and `input` as its standard
// input), its output dropped: the process id, or -1 when it could not
// start.
pid_t RunShell(std::vector<std::string> args, const int* input = nullptr) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) posix_spawn_file_actions_adddup2(&actions, *input, 0);
  // What the spooler says ("request id is ...") would land on the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  args.insert(args.begin(), SHELL);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, SHELL, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return err != 0 ? pid_t{-1} : pid;
}

// The program a command line starts with, when its first word names one
// plainly (no quote, variable, redirection or assignment): a spooler that
// is not there is then a printer that is not ready from the moment LPT1 is
// opened, as the printer check expects, not only once a job has gone to
// the shell.
std::string PlainCommandName(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  const std::string_view word = line.substr(start, line.find_first_of(" \t", start) - start);
  constexpr std::string_view PLAIN = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-";
  return word.find_first_not_of(PLAIN) == std::string_view::npos ? std::string(word) : "";
}

// Whether the shell finds the command (a program on PATH, a path, or one of
// its own commands).
bool ShellFindsCommand(const std::string& name) {
  const pid_t pid = RunShell({"-c", "command -v -- \"$1\"", "sh", name});
  if (pid < 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SpoolerPrinter : public PrinterDevice {
 public:
  explicit SpoolerPrinter(std::string command) : command_(std::move(command)) {}
  ~SpoolerPrinter() override {
    if (pid_ > 0) Finish();
  }

  PrinterStatus Write(std::string_view bytes, int deadline_ms) override {
    if (pid_ < 0) {
      if (bytes.find_first_not_of("\r\n") == std::string_view::npos) {
        HeldLineFeeds().append(bytes);
        return PrinterStatus::Ok;
      }
      if (!Start()) return PrinterStatus::NotReady;
      std::string first;
      // The swap empties the shared string as it takes the text, so the held line feeds go out
      // ahead of this job and not again with a later one.
      first.swap(HeldLineFeeds());
      if (!first.empty()) {
        const PrinterStatus status = WriteWithDeadline(input_, first, deadline_ms);
        if (status != PrinterStatus::Ok) return status;
      }
    }
    return WriteWithDeadline(input_, bytes, deadline_ms);
  }

  // A job of line feeds only never started the spooler: they wait for the
  // next job.
  PrinterStatus Close() override { return pid_ > 0 ? Finish() : PrinterStatus::Ok; }
  bool IsPort() const override { return false; }

 private:
  bool Start() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = RunShell({"-c", command_}, &fds[0]);
    ::close(fds[0]);
    if (pid < 0) {
      ::close(fds[1]);
      return false;
    }
    pid_ = pid;
    input_ = fds[1];
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    return true;
  }

  // Ends the spooler's input and waits for its verdict.
  PrinterStatus Finish() {
    ::close(input_);
    input_ = -1;
    const pid_t pid = pid_;
    // With pid_ back at -1 the destructor leaves a finished job alone, so no process is waited for
    // twice.
    pid_ = -1;
    bool in_time = true;
    // waitpid() has no time-out, but a pidfd becomes readable when the process ends, so poll() can
    // limit the wait.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      int r;
      do r = ::poll(&p, 1, SPOOLER_EXIT_LIMIT_MS);
      while (r < 0 && errno == EINTR);
      ::close(pidfd);
      if (r == 0) {
        in_time = false;
        ::kill(pid, SIGKILL);
      }
    }
    int status = 0;
    // Needed after a kill too, since a child that is not waited for stays behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return in_time && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PrinterStatus::Ok : PrinterStatus::NotReady;
  }

  std::string command_;
  pid_t pid_ = -1;
  int input_ = -1;
};

// The bytes of stream text: "\n" as CR LF; for a printer that reads UTF-8
// every other byte but CR and form feed through the CP437 map. Whole
// characters at a time, so that no write ends inside one.
void AppendPrinterBytes(std::string& out, std::string_view text, bool utf8) {
  constexpr std::string_view KEPT = "\n\r\f";
  while (!text.empty()) {
    const size_t run = std::min(text.find_first_of(KEPT), text.size());
    const std::string_view plain = text.substr(0, run);
    if (utf8) out += CodePageToUtf8(plain);
    else out += plain;
    if (run == text.size()) break;
    if (text[run] == '\n') out += "\r\n";
    else out += text[run];
    text.remove_prefix(run + 1);
  }
}

constexpr const char* LPT1 = "LPT1";
constexpr uint16_t PRINTER_DEVICE_WORD = dos::DEVICE_CHARACTER | dos::DEVICE_WRITE;

}  // namespace

// An empty value counts as unset; both give |lp, which OpenHostPrinter() reads as a spooler
// command.
std::string Lpt1Setting() {
  const char* value = std::getenv("ZLP_LPT1");
  if (value != nullptr && *value != '\0') return value;
  return "|lp";
}

std::unique_ptr<PrinterDevice> OpenHostPrinter(const std::string& setting) {
  if (!setting.empty() && setting[0] == '|') {
    std::string command = setting.substr(1);
    // An empty command line would be a shell that prints nothing and
    // succeeds.
    if (command.find_first_not_of(" \t") == std::string::npos) return nullptr;
    const std::string program = PlainCommandName(command);
    if (!program.empty() && !ShellFindsCommand(program)) return nullptr;
    return std::make_unique<SpoolerPrinter>(std::move(command));
  }
  // Non-blocking, so that a device that is not there fails the open, and a
  // full one is waited on with the time-out.
  const int fd = ::open(setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Only a character device is a printer port: a FIFO is read by a
  // program, as a spooler's input is.
  struct stat st{};
  const bool port = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
  return std::make_unique<FilePrinter>(fd, port);
}

void SetPrinterFactory(PrinterFactory factory) { InstalledFactory() = std::move(factory); }

uint16_t PrinterCriticalCode(PrinterStatus status) {
  return status == PrinterStatus::NotReady ? dos::CRIT_DRIVE_NOT_READY : dos::CRIT_WRITE_FAULT;
}

std::unique_ptr<PrinterStream> PrinterStream::Open() {
  std::unique_ptr<PrinterDevice> device =
      InstalledFactory() ? InstalledFactory()() : OpenHostPrinter(Lpt1Setting());
  if (!device) {
    dos::RaiseCriticalError(PRINTER_DEVICE_WORD, PrinterCriticalCode(PrinterStatus::NotReady), LPT1);
    return nullptr;
  }
  return std::unique_ptr<PrinterStream>(new PrinterStream(std::move(device)));
}

// Closes the device without flushing and drops its status; sending the buffered text and learning
// the result takes Close(). After Close() device_ is null and nothing is left to do.
PrinterStream::~PrinterStream() {
  if (device_) device_->Close();
}

// failed_ stays set, so later writes and flushes return false without touching the device, and a
// broken job raises one critical error rather than one for each line.
bool PrinterStream::Fail(PrinterStatus status) {
  failed_ = true;
  buffer_.clear();
  dos::RaiseCriticalError(PRINTER_DEVICE_WORD, PrinterCriticalCode(status), LPT1);
  return false;
}

bool PrinterStream::Write(std::string_view text) {
  if (failed_ || !device_) return false;
  AppendPrinterBytes(buffer_, text, utf8_);
  if (!buffered_ || buffer_.size() >= BUFFER_SIZE) return Flush();
  return true;
}

bool PrinterStream::Flush() {
  if (failed_ || !device_) return false;
  if (buffer_.empty()) return true;
  // The time-out is in seconds and the device wants milliseconds: 20 becomes 20000.
  const PrinterStatus status = device_->Write(buffer_, GetLpt1Timeout() * 1000);
  buffer_.clear();
  return status == PrinterStatus::Ok || Fail(status);
}

// Flush() has to come first, as it needs device_. The device is then closed even if the flush
// failed, but a second failure raises no second critical error. Closing again returns false.
bool PrinterStream::Close() {
  if (!device_) return false;
  const bool flushed = Flush();
  std::unique_ptr<PrinterDevice> device = std::move(device_);
  const PrinterStatus status = device->Close();
  if (status == PrinterStatus::Ok) return flushed && !failed_;
  if (!failed_) Fail(status);
  return false;
}

void ResetPrinter() {
  InstalledFactory() = nullptr;
  // Line feeds left from an earlier job would otherwise be printed at the head of the next one.
  HeldLineFeeds().clear();
}

}  // namespace platform

// LPT1: the text stream over the fake printer (CR LF, CP437 to a port and
// UTF-8 to a spooler, buffering, the time-out byte as deadline, faults
// raised once as device errors), and the host printers: what each kind of
// LPT1 is sent, a file appended to, a FIFO nobody reads, and a spooler
// command line run by the shell.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/printer_fake.h"

namespace {

namespace dos = platform::dos;
using platform::FakePrinter;
using platform::PrinterStatus;
using platform::PrinterStream;

// One call of the critical error handler, kept so that tests can check both how many errors were
// raised and what they said.
struct Raised {
  uint16_t word;
  uint16_t code;
  std::string device;
};

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown must remove it before the fixture is
    // destroyed. It records the error and answers Fail each time.
    dos::InstallCriticalErrorHandler([this](uint16_t word, uint16_t code, const std::string& device) {
      raised.push_back({word, code, device});
      return dos::CriticalReply{dos::CriticalAction::Fail, -1};
    });
    // The time-out is shared by the whole process and some tests lower it, so it is set here and
    // again in TearDown.
    platform::SetLpt1Timeout(20);
  }
  void TearDown() override {
    dos::InstallCriticalErrorHandler(nullptr);
    platform::ResetPrinter();
    platform::SetLpt1Timeout(20);
  }
  std::vector<Raised> raised;
};

TEST_F(Printer, TextGoesOutWithCrLfAndBytesAsTheyAre) {
  FakePrinter printer;
  platform::ScopedPrinterFactory factory(printer.Factory());
  auto stream = PrinterStream::Open();
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->Write("ZLP S/N: 4001\n\n"));
  // The bytes above 0x7F and the percent sign must come out as they went in; the line feed alone
  // gains a carriage return.
  EXPECT_TRUE(stream->Write(std::string("\xC9\xCD 100% \xBB\n\f")));
  EXPECT_EQ(printer.Writes(), 0) << "a buffered stream waits for its buffer to fill";
  EXPECT_TRUE(stream->Close());
  EXPECT_EQ(printer.Jobs(), (std::vector<std::string>{std::string("ZLP S/N: 4001\r\n\r\n\xC9\xCD 100% \xBB\r\n\f")}));
  EXPECT_EQ(printer.Closes(), 1);
  EXPECT_TRUE(raised.empty());
}

// CP437 text with a box character, the degree sign and a PC glyph that is a
// control code by value (0x10), and what a port and a spooler are sent.
const std::string CP437_TEXT = "\xC9\xCD 21\xF8" "C \x10\n\r\f";
const std::string PORT_BYTES = "\xC9\xCD 21\xF8" "C \x10\r\n\r\f";
const std::string UTF8_BYTES = "╔═ 21°C ►\r\n\r\f";

TEST_F(Printer, PortGetsCp437AndASpoolerUtf8WithLineEndsAndFormFeedsKept) {
  struct Case {
    bool spooler;
    const std::string& bytes;
    bool paced;
  };
  for (const Case& c : {Case{false, PORT_BYTES, true}, Case{true, UTF8_BYTES, false}}) {
    SCOPED_TRACE(c.spooler ? "spooler" : "port");
    FakePrinter printer;
    if (c.spooler) printer.ActAsSpooler();
    platform::ScopedPrinterFactory factory(printer.Factory());
    auto stream = PrinterStream::Open();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->WantsPacing(), c.paced);
    EXPECT_TRUE(stream->Write(CP437_TEXT));
    EXPECT_TRUE(stream->Close());
    EXPECT_EQ(printer.Jobs(), (std::vector<std::string>{c.bytes}));
  }
  EXPECT_TRUE(raised.empty());
}

TEST_F(Printer, ASpoolerIsNeverSentPartOfACharacter) {
  FakePrinter printer;
  printer.ActAsSpooler();
  std::vector<size_t> sizes;
  printer.OnWrite([&](std::string_view bytes) { sizes.push_back(bytes.size()); });
  platform::ScopedPrinterFactory factory(printer.Factory());
  auto stream = PrinterStream::Open();
  ASSERT_TRUE(stream);
  // A double line is three bytes in UTF-8, and the buffer's size no
  // multiple of three: a buffer cut at its size would split one.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(stream->Write(std::string(171, '\xCD')));
  EXPECT_TRUE(stream->Close());
  ASSERT_GE(sizes.size(), 2u);
  for (size_t size : sizes) EXPECT_EQ(size % 3, 0u) << size;
  std::string all;
  for (int i = 0; i < 4 * 171; ++i) all += "═";
  EXPECT_EQ(printer.Printed(), all);
}

TEST_F(Printer, BufferedStreamWritesFullBuffersAndUnbufferedEveryWrite) {
  FakePrinter printer;
  platform::ScopedPrinterFactory factory(printer.Factory());
  auto buffered = PrinterStream::Open();
  ASSERT_TRUE(buffered);
  for (int i = 0; i < 10; ++i) buffered->Write(std::string(59, 'x') + "\n");  // 61 bytes each on paper
  // Ten lines of 61 bytes make 610. One full buffer has gone out by now, and Close writes the rest
  // as the second write.
  EXPECT_EQ(printer.Writes(), 1);
  buffered->Close();
  EXPECT_EQ(printer.Writes(), 2);
  EXPECT_EQ(printer.Printed().size(), 610u);

  platform::SetLpt1Timeout(1);
  auto unbuffered = PrinterStream::Open();
  ASSERT_TRUE(unbuffered);
  unbuffered->SetUnbuffered();
  unbuffered->Write("a\n");
  unbuffered->Write("b\n");
  EXPECT_EQ(printer.Writes(), 4);
  unbuffered->Close();
  // The time-out byte is the deadline, in seconds.
  EXPECT_EQ(printer.Deadlines(), (std::vector<int>{20'000, 20'000, 1'000, 1'000}));
}

// Each way the printer can fail, the error the handler sees, and that it
// sees it once: the stream stops at its first fault.
struct FaultCase {
  const char* name;
  FakePrinter::Op op;
  PrinterStatus status;
  bool unbuffered;
  uint16_t code;
};

// Takes the error recording from Printer and adds only the parameter, since Printer is already a
// test fixture.
class PrinterFaults : public Printer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrinterFaults, RaiseOneDeviceErrorOnLpt1) {
  const FaultCase& c = GetParam();
  FakePrinter printer;
  printer.FailAt(c.op, 1, c.status);
  platform::ScopedPrinterFactory factory(printer.Factory());
  auto stream = PrinterStream::Open();
  if (c.op == FakePrinter::Op::Open) {
    EXPECT_FALSE(stream);
  } else {
    ASSERT_TRUE(stream);
    if (c.unbuffered) stream->SetUnbuffered();
    const bool wrote = stream->Write("line 1\n");
    const bool again = stream->Write("line 2\n");
    const bool closed = stream->Close();
    // Where the fault shows depends on the case: an unbuffered stream meets it in Write, a
    // buffered one not before Close. So the test asks only that one of the three steps fails.
    EXPECT_FALSE(wrote && again && closed);
    EXPECT_FALSE(stream->Close()) << "a closed stream takes nothing";
  }
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].word, dos::DEVICE_CHARACTER | dos::DEVICE_WRITE);
  EXPECT_EQ(raised[0].code, c.code);
  EXPECT_EQ(raised[0].device, "LPT1");
  // When Close is what fails, both lines have already been written, so this check applies to write
  // faults alone.
  if (c.op == FakePrinter::Op::Write) {
    EXPECT_EQ(printer.Printed().find("line 2"), std::string::npos);
  }
}

// "write" and "flush" fail the same operation with the same status; they differ in buffering,
// which decides whether Write or Close meets the fault.
INSTANTIATE_TEST_SUITE_P(
    Table, PrinterFaults,
    ::testing::Values(
        FaultCase{"open", FakePrinter::Op::Open, PrinterStatus::NotReady, false, dos::CRIT_DRIVE_NOT_READY},
        FaultCase{"write", FakePrinter::Op::Write, PrinterStatus::WriteFault, true, dos::CRIT_WRITE_FAULT},
        FaultCase{"write_not_ready", FakePrinter::Op::Write, PrinterStatus::NotReady, true,
                  dos::CRIT_DRIVE_NOT_READY},
        FaultCase{"flush", FakePrinter::Op::Write, PrinterStatus::WriteFault, false, dos::CRIT_WRITE_FAULT},
        FaultCase{"close", FakePrinter::Op::Close, PrinterStatus::WriteFault, false, dos::CRIT_WRITE_FAULT},
        FaultCase{"close_not_ready", FakePrinter::Op::Close, PrinterStatus::NotReady, false,
                  dos::CRIT_DRIVE_NOT_READY}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

class HostPrinter : public Printer {
 protected:
  void SetUp() override {
    Printer::SetUp();
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/printer-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    unsetenv("ZLP_LPT1");
    std::filesystem::remove_all(dir);
    Printer::TearDown();
  }
  static std::string Slurp(const std::string& path) {
    // Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
    // result, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Print(std::string_view text) {
    auto stream = PrinterStream::Open();
    if (!stream) return false;
    const bool wrote = stream->Write(text);
    // Close stands first so that it runs even after a failed Write; buffered text may also meet
    // its fault only here.
    return stream->Close() && wrote;
  }
  // A spooler that appends its input to `out` and counts its runs.
  std::string Spooler(int status = 0) {
    const std::string script = dir + "/spool";
    // The script appends its input to its first argument and a line to its second. The temporary
    // stream is closed at the end of this statement, so the file is complete before it is made
    // executable and run.
    std::ofstream(script) << "#!/bin/sh\necho run >> \"$2\"\ncat >> \"$1\"\necho request id is 7\nexit " << status
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return "|" + script + " " + dir + "/out " + dir + "/runs";
  }
  std::string dir;
};

// Each kind of LPT1 the setting can name: the bytes it gets for CP437 text
// and whether the stream paces it.
enum class Lpt1Kind { RegularFile, Fifo, CharacterDevice, SpoolerCommand };

struct KindCase {
  const char* name;
  Lpt1Kind kind;
  bool port;
};

class Lpt1Kinds : public HostPrinter, public ::testing::WithParamInterface<KindCase> {
 protected:
  void TearDown() override {
    for (int fd : fds) ::close(fd);
    HostPrinter::TearDown();
  }
  // The setting for the kind; `reader` is where its bytes come back, or -1
  // when they land in `path`.
  std::string Setting(Lpt1Kind kind) {
    switch (kind) {
      case Lpt1Kind::RegularFile: return path = dir + "/lpt1.txt";
      case Lpt1Kind::Fifo: {
        const std::string fifo = dir + "/fifo";
        if (mkfifo(fifo.c_str(), 0600) != 0) return "";
        reader = Keep(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        return fifo;
      }
      case Lpt1Kind::CharacterDevice: {
        // A pseudo-terminal stands in for a printer port; raw, so that the
        // line discipline passes the bytes as they are.
        reader = Keep(posix_openpt(O_RDWR | O_NOCTTY));
        if (reader < 0 || grantpt(reader) != 0 || unlockpt(reader) != 0) return "";
        const std::string port = ptsname(reader);
        const int held = Keep(::open(port.c_str(), O_RDWR | O_NOCTTY));
        termios raw{};
        if (held < 0 || tcgetattr(held, &raw) != 0) return "";
        cfmakeraw(&raw);
        tcsetattr(held, TCSANOW, &raw);
        return port;
      }
      case Lpt1Kind::SpoolerCommand: path = dir + "/out"; return Spooler();
    }
    return "";
  }
  // What came back: `size` bytes from the reader, or the file.
  std::string Received(size_t size) {
    if (reader < 0) return Slurp(path);
    std::string got;
    char buf[256];
    while (got.size() < size) {
      pollfd p{reader, POLLIN, 0};
      if (::poll(&p, 1, 10'000) <= 0) break;
      const ssize_t n = ::read(reader, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  int Keep(int fd) {
    if (fd >= 0) fds.push_back(fd);
    return fd;
  }
  std::string path;
  int reader = -1;
  std::vector<int> fds;
};

TEST_P(Lpt1Kinds, PortGetsCp437AndEveryOtherKindUtf8) {
  const KindCase& c = GetParam();
  const std::string setting = Setting(c.kind);
  ASSERT_FALSE(setting.empty());
  setenv("ZLP_LPT1", setting.c_str(), 1);
  auto stream = PrinterStream::Open();
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->WantsPacing(), c.port);
  EXPECT_TRUE(stream->Write(CP437_TEXT));
  EXPECT_TRUE(stream->Close());
  const std::string& expected = c.port ? PORT_BYTES : UTF8_BYTES;
  EXPECT_EQ(Received(expected.size()), expected);
  EXPECT_TRUE(raised.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lpt1Kinds,
    ::testing::Values(KindCase{"regular_file", Lpt1Kind::RegularFile, false},
                      KindCase{"fifo", Lpt1Kind::Fifo, false},
                      KindCase{"character_device", Lpt1Kind::CharacterDevice, true},
                      KindCase{"spooler_command", Lpt1Kind::SpoolerCommand, false}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST_F(HostPrinter, FileIsAppendedTo) {
  const std::string path = dir + "/lpt1.txt";
  std::ofstream(path) << "earlier\r\n";
  setenv("ZLP_LPT1", path.c_str(), 1);
  EXPECT_TRUE(Print("one\n"));
  EXPECT_TRUE(Print("two\n\f"));
  EXPECT_EQ(Slurp(path), "earlier\r\none\r\ntwo\r\n\f");
  EXPECT_TRUE(raised.empty());
}

TEST_F(HostPrinter, MissingDirectoryAndUnreadFifoAreNotReady) {
  setenv("ZLP_LPT1", (dir + "/no/such/lpt1").c_str(), 1);
  EXPECT_FALSE(Print("x\n"));
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("ZLP_LPT1", fifo.c_str(), 1);
  // A plain blocking open for writing would wait for a reader without end, so this also shows that
  // opening does not hang.
  EXPECT_FALSE(Print("x\n")) << "nobody reads the FIFO";
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].code, dos::CRIT_DRIVE_NOT_READY);
  EXPECT_EQ(raised[1].code, dos::CRIT_DRIVE_NOT_READY);
}

TEST_F(HostPrinter, DeviceThatTakesNoDataIsNotReadyAtTheDeadline) {
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open before there is a writer. While it stays open the printer
  // can open the FIFO, and since nothing is read the pipe fills up.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, never read
  ASSERT_GE(reader, 0);
  setenv("ZLP_LPT1", fifo.c_str(), 1);
  platform::SetLpt1Timeout(1);
  // One MiB is far more than a pipe holds by default, so the write gets stuck part way and the
  // one-second deadline ends it.
  EXPECT_FALSE(Print(std::string(1 << 20, 'x')));
  ::close(reader);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].code, dos::CRIT_DRIVE_NOT_READY);
}

TEST_F(HostPrinter, SpoolerGetsTheJobWithTheCheckLineFeedsBeforeIt) {
  const std::string setting = Spooler();
  setenv("ZLP_LPT1", setting.c_str(), 1);
  EXPECT_TRUE(Print("\n"));  // the printer check
  EXPECT_FALSE(std::filesystem::exists(dir + "/runs")) << "a lone line feed is no print job";
  EXPECT_TRUE(Print("job; not $(rm -rf x) a shell\n\f"));
  // The lone line feed was held back and goes out ahead of the next job, even though that job uses
  // a new stream. The shell characters arrive as plain text because the job is the command's
  // input, not part of its words.
  EXPECT_EQ(Slurp(dir + "/out"), "\r\njob; not $(rm -rf x) a shell\r\n\f");
  EXPECT_EQ(Slurp(dir + "/runs"), "run\n");
  EXPECT_TRUE(raised.empty());
}

// The spooler is a shell command line, as a user who writes a pipe means
// it: redirections, quotes, variables, several commands.
TEST_F(HostPrinter, SpoolerCommandIsAShellCommandLine) {
  struct Case {
    const char* name;
    std::string command;
    std::string file;
    std::string printed;  // what the file holds after the job
  };
  const Case cases[] = {
      {"append redirection", "cat >> " + dir + "/spool.txt", "spool.txt", "earlier\r\nspooled\r\n"},
      {"a quoted word with a blank", "cat > '" + dir + "/two words.txt'", "two words.txt", "spooled\r\n"},
      {"a variable and a pipeline", "OUT=" + dir + "/upper.txt; tr a-z A-Z | cat > \"$OUT\"", "upper.txt",
       "SPOOLED\r\n"},
  };
  std::ofstream(dir + "/spool.txt") << "earlier\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("ZLP_LPT1", ("|" + c.command).c_str(), 1);
    EXPECT_TRUE(Print("spooled\n"));
    EXPECT_EQ(Slurp(dir + "/" + c.file), c.printed);
  }
  EXPECT_TRUE(raised.empty());
}

// A spooler whose program is not there is a printer that is not ready as
// soon as LPT1 is opened, so the printer check says so before a printout
// starts; a command line the shell must read first is known only when it
// has run.
TEST_F(HostPrinter, ASpoolerThatIsNotThereFailsTheOpen) {
  const struct {
    const char* setting;
    bool opens;
  } cases[] = {
      {"|no-such-spooler-command -d lp", false},
      {"|  no-such-spooler-command", false},
      {"|./no-such-spooler-command", false},
      {"|cat >> spool.txt", true},
      {"|exit 3", true},
      {"|'no-such-spooler-command' x", true},
      {"|X=1 no-such-spooler-command", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(platform::OpenHostPrinter(c.setting) != nullptr, c.opens);
  }
}

TEST_F(HostPrinter, MissingOrFailingSpoolerIsNotReady) {
  for (const std::string& setting : {std::string("|no-such-spooler-command -d lp"), std::string("|exit 3"),
                                     std::string("|"), std::string("|  "), Spooler(1)}) {
    SCOPED_TRACE(setting);
    raised.clear();
    setenv("ZLP_LPT1", setting.c_str(), 1);
    EXPECT_FALSE(Print("x\n"));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].code, dos::CRIT_DRIVE_NOT_READY);
  }
}

}  // namespace

/*
 * Runs a program in a forked child on a scripted screen session and brings back its screens, its
 * standard output and how it ended. The child feeds the keys, runs the program and, from the
 * terminal-restore hook, writes its snapshots to one pipe while standard output goes to a second.
 * The parent drains both pipes until they close, reaps the child, and only then decodes the
 * snapshots. Beside this stand temporary directories to serve as drives, a child killed at a
 * chosen file operation, and small helpers for command lines and console text.
 */
#include "program_runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/process.h"

namespace harness {
namespace {

// Snapshots go through the pipe as a tag byte and fixed-size records.
constexpr char TAG_SNAPSHOT = 'S';
constexpr char TAG_FINAL = 'F';
constexpr char TAG_FRAME = 'R';

// A pipe may take fewer bytes than asked, so the loop goes on from where the last write stopped.
// An error ends it silently; the reader then finds a record cut short and drops it.
void WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// No row count is sent: GetSnapshot walks the same three arrays in the same order, so the two must
// change together. Each row carries its length because the rows differ: an attribute row has two
// hex digits a cell and is twice as long as its text row.
void SendSnapshot(int fd, char tag, const Snapshot& s) {
  WriteAll(fd, &tag, 1);
  for (const auto* rows : {&s.text, &s.classes, &s.attrs})
    for (const std::string& row : *rows) {
      uint32_t len = static_cast<uint32_t>(row.size());
      WriteAll(fd, &len, sizeof len);
      WriteAll(fd, row.data(), row.size());
    }
  int32_t cur[4] = {s.cursor.row, s.cursor.col, s.cursor.visible ? 1 : 0, s.beeps};
  WriteAll(fd, cur, sizeof cur);
}

struct Reader {
  std::string data;
  size_t pos = 0;
  // Takes all n bytes or none: on false the position has not moved.
  bool Get(void* out, size_t n) {
    if (pos + n > data.size()) return false;
    std::memcpy(out, data.data() + pos, n);
    pos += n;
    return true;
  }
  bool GetSnapshot(Snapshot& s) {
    for (auto* rows : {&s.text, &s.classes, &s.attrs})
      for (std::string& row : *rows) {
        uint32_t len = 0;
        if (!Get(&len, sizeof len) || pos + len > data.size()) return false;
        row.assign(data, pos, len);
        pos += len;
      }
    int32_t cur[4];
    if (!Get(cur, sizeof cur)) return false;
    s.cursor = {cur[0], cur[1], cur[2] != 0};
    s.beeps = cur[3];
    return true;
  }
};

}  // namespace

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "wq-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  // mkdtemp writes the chosen name over the X's, hence the writable, null-terminated copy. If it
  // fails the path stays empty, and the destructor then removes nothing.
  if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(const std::string& name, const std::string& text) const {
  Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void TempDir::Remove(const std::string& name) const {
  std::error_code ec;
  std::filesystem::remove(File(name), ec);
}

void TempDir::MakeFifo(const std::string& name) const {
  // mkfifo refuses a name that exists, so the old file goes first; the same holds for the link
  // below.
  Remove(name);
  ::mkfifo(File(name).c_str(), 0666);
}

void TempDir::MakeLink(const std::string& name, const std::string& target) const {
  Remove(name);
  std::error_code ec;
  std::filesystem::create_symlink(target, File(name), ec);
}

void TempDir::CopyFrom(const std::string& dir) const {
  // Subdirectories are not entered, so a test that needs a tree creates it itself.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), std::filesystem::path(path_) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

ProgramResult RunProgram(const ProgramRun& run) {
  ProgramResult result;
  int snap_pipe[2], out_pipe[2];
  if (pipe(snap_pipe) != 0 || pipe(out_pipe) != 0) return result;
  // Text still buffered at the fork would exist in both processes, and the child would print it
  // into the output being captured.
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    ::close(snap_pipe[0]);
    ::close(out_pipe[0]);
    dup2(out_pipe[1], STDOUT_FILENO);
    ::close(out_pipe[1]);
    int fd = snap_pipe[1];
    // The alarm's signal ends a child that hangs, unless the program handles it; the parent then
    // reports the signal and the exit status stays -1.
    alarm(static_cast<unsigned>(run.timeout_seconds));
    // The session lives until the process ends: the final screen is read
    // while the terminal is "restored", which every exit path does first.
    auto* session = new ScreenSession;
    if (run.keys) run.keys(session->Keys());
    for (const auto& batch : run.then) session->Then(batch);
    if (run.setup) run.setup();
    platform::SetTerminalRestore([session, fd] {
      for (const Snapshot& snap : session->Snapshots()) SendSnapshot(fd, TAG_SNAPSHOT, snap);
      for (const platform::ScreenBuffer& frame : session->Display().Frames())
        SendSnapshot(fd, TAG_FRAME, TakeSnapshot(frame));
      SendSnapshot(fd, TAG_FINAL, session->Now());
    });
    int status = SCRIPT_ENDED_STATUS;
    // False means the keys ran out and the program was unwound by the exception, so whatever
    // status it had is replaced. The parent knows this case by the status alone.
    if (!session->Run([&] { status = run.program ? run.program() : 0; }))
      status = SCRIPT_ENDED_STATUS;
    platform::ExitProcess(status);
  }
  ::close(snap_pipe[1]);
  ::close(out_pipe[1]);
  Reader snaps;
  std::string out;
  pollfd fds[2] = {{snap_pipe[0], POLLIN, 0}, {out_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    // Each wait lasts five seconds longer than the child's alarm (35,000 ms for 30 s), so a
    // hanging child is normally ended first and its pipes close by themselves.
    if (poll(fds, 2, run.timeout_seconds * 1000 + 5000) <= 0) break;
    // Both pipes are drained together and before waitpid: a child blocked on a full pipe could
    // never exit.
    for (pollfd& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(p.fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(p.fd);
        // poll skips a negative descriptor, so the closed pipe keeps its place in the array.
        p.fd = -1;
        --open_fds;
        continue;
      }
      (p.fd == snap_pipe[0] ? snaps.data : out).append(buf, static_cast<size_t>(n));
    }
  }
  for (pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) == pid) {
    if (WIFEXITED(wstatus)) result.exit_status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  } else {
    kill(pid, SIGKILL);
  }
  char tag;
  while (snaps.Get(&tag, 1)) {
    Snapshot s;
    // A record cut short ends the decoding; the complete ones before it are kept.
    if (!snaps.GetSnapshot(s)) break;
    if (tag == TAG_FINAL) result.final_screen = s;
    else if (tag == TAG_FRAME) result.frames.push_back(s);
    else result.snapshots.push_back(s);
  }
  result.stdout_text = out;
  result.script_ended = result.exit_status == SCRIPT_ENDED_STATUS;
  return result;
}

bool RunKilledBefore(int operation, const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    int done = 0;
    platform::dos::SetFaultInjection([&done, operation](platform::dos::FaultPoint) {
      // With operation 3, the first two calls return 0 and go through, and the third kills the
      // process before its work is done. The hook is set in the child only, so the parent's file
      // operations are unaffected.
      if (++done == operation) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    work();
    ::_exit(0);
  }
  int wstatus = 0;
  if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return false;
  return WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
}

// "ab\ncde\n" gives "ab cde" and a widest of 3. Text after the last line end is left out, and an
// empty line between two others leaves two blanks.
std::string JoinConsoleLines(const std::string& text, size_t& widest) {
  std::string joined;
  widest = 0;
  size_t line = 0;
  for (size_t end; (end = text.find('\n', line)) != std::string::npos; line = end + 1) {
    widest = std::max(widest, end - line);
    if (!joined.empty()) joined += ' ';
    joined += text.substr(line, end - line);
  }
  return joined;
}

// The arguments are taken by value because argv points into them: the program may write to them,
// and they live until it returns. The closing null pointer is not counted in argc.
int CallMain(std::vector<std::string> args, const std::function<int(int, char**)>& main) {
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  return main(static_cast<int>(args.size()), argv.data());
}

}  // namespace harness

// Whole-program tests: the program runs in a process of its own (it keeps
// state set once per run and ends the process itself on some paths), on the
// memory display with scripted keys and the fake clock, chosen here and not
// by any setting a user could make. Snapshots, standard output and the exit
// status come back to the test.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen_session.h"

namespace harness {

struct ProgramResult {
  int exit_status = -1;      // status the program exited with; -1 when killed
  int signal = 0;            // the signal that ended it, if any
  bool script_ended = false; // it was still waiting for keys when the script ran out
  std::vector<Snapshot> snapshots;
  std::vector<Snapshot> frames;  // every screen presented, in order
  Snapshot final_screen;
  std::string stdout_text;
};

struct ProgramRun {
  // Runs in the child after the session is set up (drive map, files...).
  std::function<void()> setup;
  // The program; its return value is the exit status.
  std::function<int()> program;
  // Keys fed at the start, and after each snapshot in turn.
  std::function<void(platform::ScriptedKeys&)> keys;
  std::vector<std::function<void(platform::ScriptedKeys&)>> then;
  int timeout_seconds = 30;
};

// A temporary directory (removed with the object), to serve as a drive.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  void Write(const std::string& name, const std::string& text) const;
  void Remove(const std::string& name) const;
  // Puts a FIFO, or a symbolic link to `target`, in the place of `name`.
  void MakeFifo(const std::string& name) const;
  void MakeLink(const std::string& name, const std::string& target) const;
  // Copies every regular file of a directory into this one.
  void CopyFrom(const std::string& dir) const;

 private:
  std::string path_;
};

ProgramResult RunProgram(const ProgramRun& run);

// Calls a program's main with `args` as its command line (the program's
// name first).
int CallMain(std::vector<std::string> args, const std::function<int(int, char**)>& main);

// Runs `work` in a child process that is killed (SIGKILL, as a power cut
// or a killed terminal would end it) just before its `operation`-th file
// operation through the DOS layer, counting from 1. True when it was
// killed; false when it ended before reaching that operation. A test
// that kills at 1, 2, 3, ... until this gives false has cut the work off
// at every moment between two operations.
bool RunKilledBefore(int operation, const std::function<void()>& work);

// Console lines (each ending in '\n') joined into one with a blank where
// each broke; `widest` is the longest line's length.
std::string JoinConsoleLines(const std::string& text, size_t& widest);

// Exit status of a child whose script ran out.
constexpr int SCRIPT_ENDED_STATUS = 86;

}  // namespace harness

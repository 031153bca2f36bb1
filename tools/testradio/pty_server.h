// The simulated radio served on a pseudo-terminal, so that the real termios
// code talks to it: in a thread of a test, or as the testradio program.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "simulated_radio.h"

namespace testradio {

struct PtyRadioOptions {
  std::string trace_path;  // every byte in and out, one a line
  // A command left half-way for this long is dropped, so that a programmer
  // that gave up does not leave the radio out of step for the next one.
  int command_timeout_ms = 500;
};

// The radio on the master side of a pseudo-terminal, in raw mode. It keeps
// the slave side open itself, so that programs may open and close it in turn.
// A radio that hangs up closes the master side and stops serving.
class PtyRadio {
 public:
  explicit PtyRadio(SimulatedRadio radio, PtyRadioOptions options = {});
  ~PtyRadio();
  PtyRadio(const PtyRadio&) = delete;
  PtyRadio& operator=(const PtyRadio&) = delete;

  bool Open(std::string& error);
  // The slave's path, for ZLP_COM1.
  const std::string& DevicePath() const { return device_path_; }

  // Answers until stopped.
  void Serve();
  // Serve on a thread of its own; Stop ends it.
  void Start();
  void Stop();
  // For signal handlers: writing 'q' here stops Serve, 's' runs the save handler.
  int ControlFd() const { return control_[1]; }
  void SetSaveHandler(std::function<void(const SimulatedRadio&)> handler) { save_ = std::move(handler); }

  // The radio, under the lock the serving thread takes.
  template <class F>
  auto WithRadio(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(radio_);
  }

 private:
  bool HandleControl();
  bool Answer(const uint8_t* data, size_t size);

  SimulatedRadio radio_;
  PtyRadioOptions options_;
  std::mutex mutex_;
  int master_ = -1;
  int slave_ = -1;
  int control_[2] = {-1, -1};
  std::string device_path_;
  std::FILE* trace_ = nullptr;
  std::function<void(const SimulatedRadio&)> save_;
  std::thread thread_;
  int64_t last_activity_us_ = 0;
};

}  // namespace testradio

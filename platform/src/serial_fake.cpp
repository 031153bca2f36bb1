/*
 * Simulates a serial device in memory, with no real waiting. FakeSerialDevice is the controlling
 * side and FakeSerialPort the side the program uses; both work on one shared State. A sent byte
 * enters the output queue, and Drain() moves it to the sent record and the peer while CTS is on
 * and the output is not stuck. The peer may answer by queueing input, which the port then
 * receives.
 */
#include "platform/serial_fake.h"

#include <deque>

namespace platform {

struct FakeSerialDevice::State {
  FakeSerialDevice::Peer peer;
  std::string open_error;
  bool cts = true;
  bool stuck = false;
  bool hung_up = false;
  std::deque<uint8_t> output;
  std::deque<SerialReceive> input;
  std::vector<uint8_t> sent;
  std::optional<SerialLine> line;
  std::string path;
  bool open = false;
  bool dtr_rts = false;
  int opens = 0, closes = 0, discards = 0;
  std::vector<int> output_waits, input_waits;
  bool draining = false;
};

class FakeSerialPort : public SerialPort {
 public:
  explicit FakeSerialPort(std::shared_ptr<FakeSerialDevice::State> state) : state_(std::move(state)) {}
  ~FakeSerialPort() override { Close(); }
  FakeSerialPort(const FakeSerialPort&) = delete;
  FakeSerialPort& operator=(const FakeSerialPort&) = delete;

  bool SetLine(const SerialLine& line) override {
    if (Failed()) return false;
    state_->line = line;
    return true;
  }

  bool SendByte(uint8_t byte) override {
    // The queue fills only while CTS is off, the output is stuck or a drain is already running;
    // otherwise the byte leaves within this call.
    if (Failed() || static_cast<int>(state_->output.size()) >= FAKE_OUTPUT_QUEUE_SIZE) return false;
    state_->output.push_back(byte);
    Drain(state_);
    return true;
  }

  // -1 tells a closed or hung-up port from an empty queue, which gives 0.
  int CountOutput() override { return Failed() ? -1 : static_cast<int>(state_->output.size()); }

  // Records the deadline and answers at once from the present state, so a time-out can be tested
  // without spending the time.
  bool WaitOutputSent(int deadline_ms) override {
    state_->output_waits.push_back(deadline_ms);
    return !Failed() && state_->output.empty();
  }

  SerialInputCount CountInput() override {
    if (closed_) return {};
    SerialInputCount count{static_cast<int>(state_->input.size()), 0};
    for (const SerialReceive& entry : state_->input) {
      if (entry.status == ReceiveStatus::LineError) ++count.line_errors;
    }
    return count;
  }

  // Looks at closed_ and not at a hang-up, so input queued before the line went can still be
  // received.
  bool WaitInput(int deadline_ms) override {
    state_->input_waits.push_back(deadline_ms);
    return !closed_ && !state_->input.empty();
  }

  SerialReceive ReceiveByte() override {
    if (closed_ || state_->input.empty()) return {};
    SerialReceive entry = state_->input.front();
    state_->input.pop_front();
    return entry;
  }

  void DiscardInput() override {
    if (closed_) return;
    state_->input.clear();
    ++state_->discards;
  }

  // Acts once, so the destructor after an explicit Close() does not raise the count. The sent
  // bytes and line settings stay for inspection.
  void Close() override {
    if (closed_) return;
    closed_ = true;
    state_->input.clear();
    state_->output.clear();
    state_->open = false;
    state_->dtr_rts = false;
    ++state_->closes;
  }

  std::string Fault() const override { return state_->hung_up ? state_->path + ": the line was hung up" : ""; }

  // Moves queued bytes to the far end while CTS lets them go. A peer that
  // queues input or sends again from inside runs after the byte has left.
  static void Drain(const std::shared_ptr<FakeSerialDevice::State>& state) {
    // A call from inside a peer returns here and leaves the work to the outer loop, which tests
    // the conditions again for each byte. If the peer turns CTS off at the first of three queued
    // bytes, the other two stay queued.
    if (state->draining) return;
    state->draining = true;
    while (state->cts && !state->stuck && !state->output.empty()) {
      const uint8_t byte = state->output.front();
      state->output.pop_front();
      state->sent.push_back(byte);
      if (state->peer) {
        FakeSerialDevice device(state);
        // Called through a copy, so a peer that installs another with SetPeer() does not destroy
        // the function that is running.
        FakeSerialDevice::Peer peer = state->peer;
        peer(byte, device);
      }
    }
    state->draining = false;
  }

 private:
  bool Failed() const { return closed_ || state_->hung_up; }

  std::shared_ptr<FakeSerialDevice::State> state_;
  bool closed_ = false;
};

FakeSerialDevice::FakeSerialDevice() : state_(std::make_shared<State>()) {}

SerialOpenResult FakeSerialDevice::Open(const std::string& path) {
  // A refused open leaves the state and the open count as they were.
  if (!state_->open_error.empty()) return {nullptr, path + ": " + state_->open_error};
  state_->path = path;
  state_->open = true;
  state_->dtr_rts = true;
  // Only the queues start afresh; the sent bytes, CTS, the stuck flag and a hang-up carry over
  // from before.
  state_->input.clear();
  state_->output.clear();
  ++state_->opens;
  return {std::make_unique<FakeSerialPort>(state_), {}};
}

SerialPortFactory FakeSerialDevice::Factory() {
  // The copy refers to the same State, so the factory stays usable after this object is gone and
  // its ports still show up here.
  FakeSerialDevice device = *this;
  return [device](const std::string& path) mutable { return device.Open(path); };
}

// An empty reason lets opens succeed again, because Open() tests only for text.
void FakeSerialDevice::FailOpen(std::string reason) { state_->open_error = std::move(reason); }
void FakeSerialDevice::SetPeer(Peer peer) { state_->peer = std::move(peer); }

// Turning CTS on releases the waiting bytes before this returns; turning it off leaves them
// queued.
void FakeSerialDevice::SetCts(bool on) {
  state_->cts = on;
  FakeSerialPort::Drain(state_);
}

void FakeSerialDevice::SetOutputStuck(bool stuck) {
  state_->stuck = stuck;
  FakeSerialPort::Drain(state_);
}

void FakeSerialDevice::QueueInput(uint8_t byte) { state_->input.push_back({ReceiveStatus::Byte, byte}); }

void FakeSerialDevice::QueueInput(std::initializer_list<uint8_t> bytes) {
  for (uint8_t byte : bytes) QueueInput(byte);
}

void FakeSerialDevice::QueueLineError(uint8_t byte) { state_->input.push_back({ReceiveStatus::LineError, byte}); }

// Sending and setting the line fail from here on, while queued input is kept for the reader.
void FakeSerialDevice::HangUp() {
  state_->hung_up = true;
  state_->output.clear();  // what had not left never will
}

std::vector<uint8_t> FakeSerialDevice::Sent() const { return state_->sent; }
int FakeSerialDevice::PendingOutput() const { return static_cast<int>(state_->output.size()); }
int FakeSerialDevice::PendingInput() const { return static_cast<int>(state_->input.size()); }
std::optional<SerialLine> FakeSerialDevice::Line() const { return state_->line; }
std::string FakeSerialDevice::OpenedPath() const { return state_->path; }
bool FakeSerialDevice::IsOpen() const { return state_->open; }
bool FakeSerialDevice::DtrRtsOn() const { return state_->dtr_rts; }
int FakeSerialDevice::Opens() const { return state_->opens; }
int FakeSerialDevice::Closes() const { return state_->closes; }
int FakeSerialDevice::Discards() const { return state_->discards; }
std::vector<int> FakeSerialDevice::OutputWaits() const { return state_->output_waits; }
std::vector<int> FakeSerialDevice::InputWaits() const { return state_->input_waits; }

}  // namespace platform

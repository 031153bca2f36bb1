// A serial device in memory, for the faults a pseudo-terminal cannot make:
// CTS off, output that never drains, line errors, and a far end that is a
// script; and a hang-up, without a pseudo-terminal. Its ports never sleep: a wait either has its answer at once or
// ends at once as if its deadline had passed.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial.h"

namespace platform {

// The output queue of the port, as small as the lead's driver had it.
constexpr int FAKE_OUTPUT_QUEUE_SIZE = 4;

// A handle on one fake device; copies share it, and ports opened on it keep
// it alive.
class FakeSerialDevice {
 public:
  // Sees each byte as it leaves the port and may queue replies.
  using Peer = std::function<void(uint8_t byte, FakeSerialDevice& device)>;

  FakeSerialDevice();

  // A port on this device; fails while FailOpen is in force.
  SerialOpenResult Open(const std::string& path = "fake");
  // A factory that opens this device for any path.
  SerialPortFactory Factory();
  void FailOpen(std::string reason);

  // No peer: the far end is silent.
  void SetPeer(Peer peer);
  // While CTS is off nothing leaves the output queue.
  void SetCts(bool on);
  // Output that does not leave although CTS is on.
  void SetOutputStuck(bool stuck);
  void QueueInput(uint8_t byte);
  void QueueInput(std::initializer_list<uint8_t> bytes);
  // A byte that arrives with a framing error.
  void QueueLineError(uint8_t byte = 0);
  // The lead pulled: from now on every port on the device has the hang-up
  // as its fault and fails every send and wait at once. A peer may call it.
  void HangUp();

  // What the port did.
  std::vector<uint8_t> Sent() const;  // bytes that left, in order
  int PendingOutput() const;
  int PendingInput() const;
  std::optional<SerialLine> Line() const;  // the last line set
  std::string OpenedPath() const;
  bool IsOpen() const;
  bool DtrRtsOn() const;
  int Opens() const;
  int Closes() const;
  int Discards() const;
  std::vector<int> OutputWaits() const;  // the deadline of each output wait
  std::vector<int> InputWaits() const;   // the deadline of each input wait

  struct State;

 private:
  explicit FakeSerialDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}
  friend class FakeSerialPort;
  std::shared_ptr<State> state_;
};

}  // namespace platform

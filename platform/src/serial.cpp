// Opening ports, the COM1 setting, and decoding marked terminal input.
#include "platform/serial.h"

#include <cstdlib>

namespace platform {
namespace {

SerialPortFactory& InstalledFactory() {
  static SerialPortFactory factory;
  return factory;
}

}  // namespace

std::string Com1DevicePath() {
  const char* value = std::getenv("ZLP_COM1");
  if (value != nullptr && *value != '\0') return value;
  return "/dev/ttyS0";
}

void SetSerialPortFactory(SerialPortFactory factory) { InstalledFactory() = std::move(factory); }

// An installed factory replaces the terminal device entirely, and its result is passed on
// unchanged.
SerialOpenResult OpenSerialPort(const std::string& device) {
  if (InstalledFactory()) return InstalledFactory()(device);
  return OpenTermiosSerialPort(device);
}

// The state is kept between calls, so a sequence may be split over two reads. FF FF gives one data
// byte FF; FF 00 41 gives one line error carrying 41.
void MarkedInputDecoder::Feed(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    switch (state_) {
      case State::Plain:
        if (byte == 0xFF) {
          state_ = State::Escape;
        } else {
          entries_.push_back({ReceiveStatus::Byte, byte});
        }
        break;
      case State::Escape:
        if (byte == 0xFF) {
          entries_.push_back({ReceiveStatus::Byte, 0xFF});
          state_ = State::Plain;
        } else if (byte == 0x00) {
          state_ = State::Marker;
        } else {
          // Not a sequence the driver makes: keep both bytes as data.
          entries_.push_back({ReceiveStatus::Byte, 0xFF});
          state_ = State::Plain;
          entries_.push_back({ReceiveStatus::Byte, byte});
        }
        break;
      case State::Marker:
        entries_.push_back({ReceiveStatus::LineError, byte});
        ++line_errors_;
        state_ = State::Plain;
        break;
    }
  }
}

// An empty queue gives a default SerialReceive. The count is lowered with each error taken, so
// line_errors_ matches the errors still queued.
SerialReceive MarkedInputDecoder::Take() {
  if (entries_.empty()) return {};
  SerialReceive entry = entries_.front();
  entries_.pop_front();
  if (entry.status == ReceiveStatus::LineError) --line_errors_;
  return entry;
}

// For an error reported apart from the data, so there is no byte to go with it and 0 is stored.
void MarkedInputDecoder::AddLineError() {
  entries_.push_back({ReceiveStatus::LineError, 0});
  ++line_errors_;
}

void MarkedInputDecoder::Clear() {
  entries_.clear();
  line_errors_ = 0;
  // A half-read sequence is dropped too, or the next byte would be taken as its continuation.
  state_ = State::Plain;
}

}  // namespace platform

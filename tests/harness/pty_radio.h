// The simulated radio on a pseudo-terminal, serving, for tests that run the
// real termios link against it. A test program that includes this links
// radio_sim and personality_radio_link.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "personality/radio_link.h"
#include "pty_server.h"

namespace harness {

// A radio on a pseudo-terminal answers from a thread that a busy machine
// may hold up for a while: the link waits long enough that a late reply is
// not taken for a missing one, and the radio for a programmer that gave up.
inline constexpr personality::LinkDeadlines PTY_DEADLINES{10'000, 10'000};
inline const testradio::PtyRadioOptions PATIENT_RADIO{{}, 10'000};

// The radio on a pseudo-terminal, serving, with COM1 and the link's
// deadlines set for it; `prepare` runs before it starts.
inline std::unique_ptr<testradio::PtyRadio> StartPtyRadio(
    testradio::SimulatedRadio radio, const std::function<void(testradio::PtyRadio&)>& prepare = {}) {
  auto pty = std::make_unique<testradio::PtyRadio>(std::move(radio), PATIENT_RADIO);
  std::string error;
  EXPECT_TRUE(pty->Open(error)) << error;
  if (!error.empty()) return nullptr;
  if (prepare) prepare(*pty);
  pty->Start();
  setenv("ZLP_COM1", pty->DevicePath().c_str(), 1);
  personality::set_link_deadlines(PTY_DEADLINES);
  return pty;
}

}  // namespace harness

// radioprog as a whole, in a process of its own on the memory display, in
// a copy of the work directory that a test may change first.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "personality/radio_link.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/serial_fake.h"
#include "program_runner.h"
#include "program_test.h"
#include "edition/edition.h"
#include "programmer/radioprog.h"
#include "pty_radio.h"
#include "radio_sim.h"
#include "screen_session.h"

namespace testprog {

inline std::string SourceFile(const std::string& rel) { return std::string(WQ_SOURCE_DIR) + "/" + rel; }

#if defined(WQ_EDITION_v3)
inline const char* const EDITION = "v3";
inline const char* const VERSION = "V3.00";
inline const char* const CODE_NUMBER = "6120 804 31571";
#else
inline const char* const EDITION = "v4";
inline const char* const VERSION = "V4.00";
inline const char* const CODE_NUMBER = "6120 804 31573";
#endif

// The program's own texts, as the build compiled them in.
inline std::string Text(int n) { return programmer::Edition().messages[n]; }
inline std::map<int, std::string> LibraryMessages() {
  return databuild::read_library_messages(databuild::read_text_file(SourceFile("data/library/messages.txt")));
}
// A library message's text by its name (the file numbers them from 0x8000
// up; the names are those words as int16_t).
inline std::string LibraryText(int16_t number) { return LibraryMessages().at(static_cast<uint16_t>(number)); }

class ProgramTest : public harness::ProgramTest {
 protected:
  // Runs radioprog with the arguments; `keys` first, then a batch after
  // each wait.
  harness::ProgramResult Run(std::function<void(platform::ScriptedKeys&)> keys,
                             std::vector<std::function<void(platform::ScriptedKeys&)>> then = {},
                             std::vector<std::string> args = {}, std::function<void()> setup = {}) {
    return RunMain(
        "radioprog", [](int argc, char** argv) { return programmer::radioprog_main(argc, argv); }, std::move(keys),
        std::move(then), std::move(args), std::move(setup));
  }
};

inline void Esc(platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); }

using harness::PTY_DEADLINES;
using harness::StartPtyRadio;

// A routine of the program on the memory display with the edition's
// messages: every box it waits in is kept in `shown` and left with Esc.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      session.Keys().Logical(platform::LK_ESC);
      return true;
    });
  }
  void TearDown() override {
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  harness::ScreenSession session;
  std::vector<harness::Snapshot> shown;
};

// ... with new personality forms, an empty channel table and a simulated
// radio on the fake port.
class RadioFormsTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    programmer::build_personality_forms(3);
    for (size_t ch = 0; ch < personality::CHANNEL_ROW_COUNT; ++ch) {
      personality::channel_rows[ch] = personality::ChannelRow{};
      personality::channel_rows[ch].channel_number = static_cast<int16_t>(ch);
    }
    platform::SetSerialPortFactory(device.Factory());
    testradio::attach_radio_to_fake_device(radio, device);
  }
  void TearDown() override {
    personality::close_radio_port();
    personality::set_link_deadlines(personality::LinkDeadlines{});
    unsetenv("ZLP_COM1");
    platform::SetSerialPortFactory(nullptr);
    MessageBoxTest::TearDown();
  }
  platform::FakeSerialDevice device;
  testradio::SimulatedRadio radio;
};

}  // namespace testprog

// hwselect as a whole, in a process of its own on the memory display, in a
// copy of the work directory that a test may change first.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/messages.h"
#include "hwselect/main_loop.h"
#include "hwselect/program_state.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "program_runner.h"
#include "program_test.h"
#include "screen_session.h"

namespace testsel {

inline std::string Text(int n) { return hwselect::HWSELECT_MESSAGES[n]; }

class SelectorProgramTest : public harness::ProgramTest {
 protected:
  // Runs hwselect at `level` with the arguments; `keys` first, then a
  // batch after each wait.
  harness::ProgramResult Run(std::function<void(platform::ScriptedKeys&)> keys,
                             std::vector<std::function<void(platform::ScriptedKeys&)>> then = {},
                             std::vector<std::string> args = {}, int16_t level = hwselect::FEATURE_LEVEL,
                             std::function<void()> setup = {}) {
    return RunMain(
        "hwselect",
        [level](int argc, char** argv) { return hwselect::hardware_selector_main(argc, argv, level); },
        std::move(keys), std::move(then), std::move(args), std::move(setup));
  }
};

inline void Esc(platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); }
// Leaving with required questions unanswered: the second choice.
inline void LeaveAnyway(platform::ScriptedKeys& k) { k.Logical(platform::LK_DOWN).Logical(platform::LK_ENTER); }
// The exit question's answers: No comes first.
inline void No(platform::ScriptedKeys& k) { k.Logical(platform::LK_ENTER); }
inline void Yes(platform::ScriptedKeys& k) { k.Logical(platform::LK_DOWN).Logical(platform::LK_ENTER); }

}  // namespace testsel

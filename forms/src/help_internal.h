// Shared by the files of the help system: the program's help file and its
// pages, the topic stack, the keys list and the small windows the help
// screens open.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keys.h"
#include "platform/window.h"

namespace forms::help_internal {

// --- The help file (help_file.cpp) -------------------------------------------
// A page of a topic: its head (the next and previous pages, then the
// description of its window) and its text.
struct Page {
  uint32_t next = 0, previous = 0;  // offsets of the neighbour pages; 0: none
  uint8_t height = 0, width = 0, rows = 0, cols = 0;
  uint8_t cursor = 0, border = 0, border_class = 0, save = 0, direct = 0, title_class = 0;
  std::string text;
};

uint16_t HelpTopicCount();
// The offset of a topic's first page, 0 when it has none; false (reported)
// when the topic table cannot be read.
bool ReadTopicOffset(int16_t topic, uint32_t& offset);
// The page at an offset of the help data; false (reported) when it cannot
// be read whole.
bool ReadHelpPage(uint32_t offset, Page& page);

// --- The topic stack (help_stack.cpp) ----------------------------------------
void ClearHelpStack();
// The topic the help key shows: the top of the stack; -1 for none, also
// while the stack has overflowed.
int16_t TopicToShow();

// --- The keys list (keys_list.cpp) -------------------------------------------
// Back to the library's texts of every key.
void ResetKeyTexts();

// --- Windows of the help screens (help_windows.cpp) --------------------------
const char* Msg(int message);
platform::Key ReadHelpKey();
// A box with a library text that beeps and stays up for three seconds.
void SaySeconds(int message);
// A window of the given size centred in the work area, its content two
// rows and two columns less, framed in `border` (CLASS_HIGHLIGHT) and made
// current; NO_WINDOW (reported) when it cannot be opened.
platform::WindowHandle OpenCentred(int height, int width, uint8_t border);

}  // namespace forms::help_internal

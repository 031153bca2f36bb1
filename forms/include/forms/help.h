// The help system: a stack of help topics (menus and dialogs push theirs,
// the form editor sets the current field's), and the help key (logical key
// 8) that shows the topic on top from the program's help file, page by
// page, or a no-help window; inside help it lists all keys.
#pragma once
#include <cstdint>
#include <string>

#include "platform/library_messages.h"

namespace forms {

constexpr int HELP_STACK_SIZE = 25;

int OpenHelpFiles(const char* name);  // 0, or -1 when the file cannot be opened
// 0; -1 read error; -2 not found; -3 not a help file or another version.
int OpenHelpFile(const std::string& name, uint16_t& topic_count, int16_t& handle);
void ReportHelpFileError(int code);
void CloseHelpFiles();

int PushHelp(int16_t topic);
int PopHelp();
int SetHelp(int16_t topic);
int SelectHelpFile(int16_t topic);

void ShowHelp();
void ShowHelpTopic(uint32_t first_offset);
void ShowNoHelp();
void ShowKeysHelp();
// What the keys list says of a logical key (0..33): the library's texts
// unless the program gave its own, for a key it uses otherwise or not at
// all. ResetHelp brings the library's back.
void SetKeyTexts(int key, const platform::KeyTexts& texts);
void ShowWrongKey(bool with_help_key_line);

// The stack as it stands (tests): count, top (-1 when empty), overflow.
int HelpStackCount();
int16_t HelpStackTop();
int HelpStackOverflow();
void ResetHelp();

}  // namespace forms

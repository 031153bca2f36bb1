// Message lookup: every text the programs show is a message number. 0 and
// up index the program's built-in catalogue; 0x8000 + k is text k of the
// screen library's message file (the library's own numbers are named in
// platform/library_messages.h); -2 .. -11 are ten slots a caller fills.
// Also the library's data-file header check and the search along PATH.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/library_messages.h"

namespace forms {

// The program's catalogue (compiled in); set once at start.
void SetMessageCatalogue(const char* const* texts, size_t count);

// Never fails towards the caller: after a reported failure it gives the
// empty text (or ends the program when the failure nests three deep). A
// text from the message file stays valid until the next file lookup.
const char* GetMessage(int16_t number);

// Numbers -2 .. -11; any other is reported (LIB_NO_SUCH_SLOT) and nothing is stored.
// The slot keeps the caller's pointer, not a copy.
const char* SetMessageSlot(int16_t number, const char* text);

// The message file's name (12 bytes: at most 11 characters); a program may
// change it before InitScreen.
void SetMessageFileName(std::string_view name);
const std::string& MessageFileName();

// 0 open; -1 no byte of the header readable, or the file is cut short or
// damaged (a text its table names lies outside it); -2 not found; -3 not a
// message file or another version. On failure the file is closed.
int OpenMessageFile();
void CloseMessageFile();
bool MessageFileOpen();

// 0 and the data base; -1 no 0x1A, wrong signature or type; -2 other
// version; -3 nothing readable. Reads from the file's current position.
int CheckFileHeader(int16_t handle, int type, int major, int minor, uint32_t& base);

// The name as given, then along PATH; the DOS handle or -1.
int16_t OpenOnPath(std::string_view name, int mode);

// Reads of the message file so far (tests).
int MessageFileReads();
// Back to the start state: file closed, slots empty, name "SYS$MSG.DAT".
void ResetMessages();

}  // namespace forms

#include "forms/messages.h"

#include <array>
#include <cstring>

#include "forms/errors.h"
#include "forms/screen.h"
#include "library_files.h"
#include "platform/dos.h"
#include "platform/driver.h"
#include "platform/process.h"

namespace forms {
namespace {

namespace dos = platform::dos;

// The offset table: an entry of 4 bytes for each text k, 0x8000 + k up to
// 0xFFF4 being the numbers that name one.
constexpr size_t TEXT_ENTRY_SIZE = 4;
constexpr size_t TEXT_COUNT = 0x7FF5;
// A text is at least one character and its NUL, or an empty text and
// anything after it.
constexpr size_t TEXT_MIN_BYTES = 2;
constexpr size_t TEXT_BUFFER_SIZE = 256;

const char* const* g_catalogue = nullptr;
size_t g_catalogue_count = 0;
std::array<const char*, 10> g_slots{};

std::string g_name = "SYS$MSG.DAT";
int16_t g_handle = -1;
uint32_t g_base = 0;
int g_cached = -1;
char g_text[TEXT_BUFFER_SIZE + 1] = {};
int g_depth = 0;
int g_reads = 0;

const char* const EMPTY = "";

// Reports a failure of the lookup, unless it is nested too deep, and gives
// the empty text; at the third level the program ends instead.
const char* FailureTail() {
  if (g_depth >= 3) {
    ExitScreen();
    platform::PrintStdout(platform::FormatText(
        "GetMessage unable to access the system message file \"%s\".\r\n", {g_name}));
    platform::PrintStdout("The system message file is probably not the most current version.\r\n");
    platform::ExitProcess(1);
  }
  // A failed read may already have overwritten g_text, so the cached number goes together with the
  // text.
  g_cached = -1;
  g_text[0] = '\0';
  return g_text;
}

bool SeekTo(int64_t target) {
  int64_t reached = -1;
  int64_t length = 0;
  bool ok = dos::Seek(g_handle, target, dos::SEEK_FROM_START, reached) == 0 && reached == target;
  // A position past the end is no text either: the seek did not reach it.
  if (ok && dos::FileLength(g_handle, length) == 0 && target >= length) {
    ok = false;
    reached = length;
  }
  if (!ok && g_depth < 3) ReportError(platform::ERROR_CLASS_FILE_POSITION, -1, SEVERITY_WARNING, {g_name});
  return ok;
}

size_t ReadInto(void* buffer, size_t n) {
  size_t got = 0;
  ++g_reads;
  // A failed read counts as 0 bytes, so callers need only compare lengths.
  if (dos::Read(g_handle, buffer, n, got) != 0) got = 0;
  return got;
}

const char* FromFile(int k) {
  if (k == g_cached) return g_text;
  if (g_handle < 0) return FailureTail();
  if (!SeekTo(static_cast<int64_t>(g_base) + static_cast<int64_t>(TEXT_ENTRY_SIZE) * k)) return FailureTail();
  uint8_t entry[TEXT_ENTRY_SIZE];
  size_t got = ReadInto(entry, TEXT_ENTRY_SIZE);
  if (got < TEXT_ENTRY_SIZE) {
    if (g_depth < 3)
      ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(got), SEVERITY_WARNING,
                  {g_name, static_cast<int>(TEXT_ENTRY_SIZE)});
    return FailureTail();
  }
  uint32_t offset = library_files::U32(entry);
  if (offset == 0) {
    if (g_depth < 3) ReportMessage(platform::LIB_MESSAGE_MISSING, SEVERITY_WARNING, {});
    return FailureTail();
  }
  if (!SeekTo(static_cast<int64_t>(g_base) + offset)) return FailureTail();
  got = ReadInto(g_text, TEXT_BUFFER_SIZE);
  if (got < TEXT_MIN_BYTES) {
    if (g_depth < 3)
      ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(got), SEVERITY_WARNING,
                  {g_name, static_cast<int>(TEXT_MIN_BYTES)});
    return FailureTail();
  }
  // The text ends at its NUL, or at what was read.
  g_text[got] = '\0';
  g_cached = k;
  return g_text;
}

// Every text the offset table names lies within the file, so that no
// lookup fails later for want of it: the report of that failure would need
// texts of the same file, and end the program.
bool TextsLieInFile(int16_t handle, uint32_t base) {
  return library_files::CheckOffsetTable(
      handle, base, TEXT_ENTRY_SIZE, TEXT_COUNT, [](const uint8_t* entry, int64_t data_length, int64_t& lowest) {
        lowest = library_files::U32(entry);
        return lowest == 0 || lowest + static_cast<int64_t>(TEXT_MIN_BYTES) <= data_length;
      });
}

}  // namespace

// Keeps only the pointer: the table must stay alive for as long as messages are asked for.
void SetMessageCatalogue(const char* const* texts, size_t count) {
  g_catalogue = texts;
  g_catalogue_count = count;
}

const char* GetMessage(int16_t n) {
  ++g_depth;
  const char* result = EMPTY;
  if (n >= 0) {
    if (static_cast<size_t>(n) < g_catalogue_count && g_catalogue[n]) result = g_catalogue[n];
  } else if (n >= -11 && n <= -2) {
    const char* slot = g_slots[static_cast<size_t>(-n - 2)];
    result = slot ? slot : EMPTY;
  } else if (n == -1) {
    if (g_depth < 3) ReportMessage(platform::LIB_NO_MESSAGE_NUMBER, SEVERITY_WARNING, {});
    result = FailureTail();
  } else {
    result = FromFile(static_cast<uint16_t>(n) & 0x7FFF);
  }
  --g_depth;
  return result;
}

const char* SetMessageSlot(int16_t number, const char* text) {
  if (number > -2 || number < -11) {
    ReportMessage(platform::LIB_NO_SUCH_SLOT, SEVERITY_ERROR, {static_cast<int>(number)});
    return nullptr;
  }
  g_slots[static_cast<size_t>(-number - 2)] = text;
  return text;
}

// Keeps 11 characters at most, the length of the default name. A file already open is unaffected.
void SetMessageFileName(std::string_view name) { g_name = std::string(name.substr(0, 11)); }
const std::string& MessageFileName() { return g_name; }

int CheckFileHeader(int16_t handle, int type, int major, int minor, uint32_t& base) {
  uint8_t buf[platform::KIT_HEADER_LIMIT];
  size_t got = 0;
  if (dos::Read(handle, buf, sizeof buf, got) != 0) got = 0;
  return platform::ParseKitHeader(buf, got, type, major, minor, base);
}

int16_t OpenOnPath(std::string_view name, int mode) {
  int16_t h = -1;
  return platform::OpenAlongPath(name, mode, h) == 0 ? h : int16_t{-1};
}

int OpenMessageFile() {
  g_handle = OpenOnPath(g_name, dos::OPEN_READ);
  if (g_handle < 0) return -2;
  int r = CheckFileHeader(g_handle, platform::KIT_TYPE_MESSAGES, 1, 0, g_base);
  if (r == 0 && TextsLieInFile(g_handle, g_base)) return 0;
  CloseMessageFile();
  // A file cut short or damaged is a read error, as one whose header cannot be read.
  return r == 0 || r == -3 ? -1 : -3;
}

void CloseMessageFile() {
  if (g_handle >= 0) dos::Close(g_handle);
  g_handle = -1;
  // Without this, a file opened later could answer with a text of the former one.
  g_cached = -1;
}

bool MessageFileOpen() { return g_handle >= 0; }

int MessageFileReads() { return g_reads; }

void ResetMessages() {
  CloseMessageFile();
  g_slots.fill(nullptr);
  g_name = "SYS$MSG.DAT";
  g_depth = 0;
  g_reads = 0;
  g_text[0] = '\0';
}

}  // namespace forms

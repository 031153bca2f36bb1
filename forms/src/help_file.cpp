// The program's help file: opened at start-up, its topic table and pages
// read on demand. Every read is checked against the file's length, and a
// failure is reported in the error window.
#include <algorithm>
#include <limits>

#include "forms/errors.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "help_internal.h"
#include "library_files.h"
#include "platform/dos.h"
#include "platform/driver.h"
#include "platform/keys.h"

namespace forms {
namespace {

namespace dos = platform::dos;
using help_internal::Page;

struct HelpFile {
  int16_t handle = -1;
  std::string name;
  uint16_t topics = 0;
  uint32_t base = 0;  // where the help data starts
};

HelpFile g_file;

using library_files::U32;

// The error window's code is an int; a help file is never near that long.
int ReportedPosition(int64_t position) {
  return static_cast<int>(std::clamp<int64_t>(position, -1, std::numeric_limits<int>::max()));
}

// Positions the help file. A position at or past its end is no page: it is
// reported as not reached, at the end of the file, without seeking there.
bool SeekHelp(int64_t position) {
  int64_t reached = -1, length = 0;
  bool ok = false;
  if (dos::FileLength(g_file.handle, length) == 0 && (position < 0 || position >= length)) {
    reached = length;
  } else {
    ok = dos::Seek(g_file.handle, position, dos::SEEK_FROM_START, reached) == 0 &&
         reached == position;
  }
  if (!ok) ReportError(platform::ERROR_CLASS_FILE_POSITION, ReportedPosition(reached), SEVERITY_ERROR, {g_file.name});
  return ok;
}

bool ReadHelp(void* buf, size_t n) {
  size_t got = 0;
  if (dos::Read(g_file.handle, buf, n, got) != 0) got = 0;
  if (got == n) return true;
  ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(got), SEVERITY_ERROR,
              {g_file.name, static_cast<int>(n)});
  return false;
}

void ReportCloseError(const std::string& name) {
  ReportError(platform::ERROR_CLASS_FILE_CLOSE, -1, SEVERITY_WARNING, {name});
}

// A page head: next and previous (4 bytes each), row and column (not
// used: a page is centred), the window description, a word not used and
// the text length.
constexpr size_t PAGE_HEAD_SIZE = 24;
constexpr size_t PAGE_WINDOW_AT = 10;
constexpr size_t PAGE_LENGTH_AT = 22;

// Read in its three parts, so that a short file is reported at the part
// it cuts.
bool ReadPageHead(int64_t position, uint8_t (&head)[PAGE_HEAD_SIZE]) {
  return SeekHelp(position) && ReadHelp(head, 20) && ReadHelp(head + 20, 2) && ReadHelp(head + 22, 2);
}

void DecodePageHead(const uint8_t (&head)[PAGE_HEAD_SIZE], Page& page) {
  const uint8_t* w = head + PAGE_WINDOW_AT;
  page.next = U32(head);
  page.previous = U32(head + 4);
  page.height = w[0];
  page.width = w[1];
  page.rows = w[2];
  page.cols = w[3];
  page.cursor = w[4];
  page.border = w[5];
  page.border_class = w[6];
  page.save = w[7];
  page.direct = w[8];
  page.title_class = w[9];
}

}  // namespace

int SelectHelpFile(int16_t topic) {
  (void)topic;
  return g_file.handle >= 0 ? 0 : -1;
}

int OpenHelpFile(const std::string& name, uint16_t& topic_count, int16_t& handle) {
  handle = OpenOnPath(name, dos::OPEN_READ);
  if (handle < 0) return -2;
  auto fail = [&](int code) {
    if (dos::Close(handle) != 0) ReportCloseError(name);
    handle = -1;
    return code;
  };
  uint32_t base = 0;
  int r = CheckFileHeader(handle, platform::KIT_TYPE_HELP, 1, 0, base);
  if (r == -3) return fail(-1);
  if (r != 0) return fail(-3);
  int64_t reached = -1;
  uint8_t b[2];
  size_t got = 0;
  if (dos::Seek(handle, base, dos::SEEK_FROM_START, reached) != 0 || reached != base ||
      dos::Read(handle, b, 2, got) != 0 || got != 2)
    return fail(-1);
  topic_count = static_cast<uint16_t>(b[0] | b[1] << 8);
  g_file.base = base;
  return 0;
}

void ReportHelpFileError(int code) {
  const int16_t message = code == -1   ? platform::LIB_HELP_FILE_READ_ERROR
                          : code == -2 ? platform::LIB_HELP_FILE_MISSING
                                       : platform::LIB_HELP_FILE_WRONG_VERSION;
  ReportMessage(message, SEVERITY_WARNING, {g_file.name});
}

int OpenHelpFiles(const char* name) {
  CloseHelpFiles();
  help_internal::ClearHelpStack();
  platform::SetHotKey(platform::LK_HELP, ShowHelp);
  if (!name) return 0;
  constexpr size_t NAME_LIMIT = 65;
  g_file.name = std::string(name).substr(0, NAME_LIMIT);
  int r = OpenHelpFile(g_file.name, g_file.topics, g_file.handle);
  if (r != 0) {
    g_file.handle = -1;
    g_file.topics = 0;
    ReportHelpFileError(r);
    return -1;
  }
  return 0;
}

void CloseHelpFiles() {
  if (g_file.handle >= 0 && dos::Close(g_file.handle) != 0) ReportCloseError(g_file.name);
  g_file = HelpFile{};
}

namespace help_internal {

uint16_t HelpTopicCount() { return g_file.topics; }

bool ReadTopicOffset(int16_t topic, uint32_t& offset) {
  // The data starts with the topic count; the table, an offset a topic,
  // follows it.
  constexpr int64_t TOPIC_TABLE_START = 2, TOPIC_ENTRY_SIZE = 4;
  const int64_t entry = static_cast<int64_t>(g_file.base) + TOPIC_TABLE_START + TOPIC_ENTRY_SIZE * topic;
  uint8_t b[TOPIC_ENTRY_SIZE];
  if (!SeekHelp(entry) || !ReadHelp(b, sizeof b)) return false;
  offset = U32(b);
  return true;
}

bool ReadHelpPage(uint32_t offset, Page& page) {
  // Offsets count from the data base; the sum is kept wide, so an offset
  // near 4 GiB lies past the end instead of wrapping into the header.
  const int64_t position = static_cast<int64_t>(g_file.base) + offset;
  uint8_t head[PAGE_HEAD_SIZE];
  if (!ReadPageHead(position, head)) return false;
  DecodePageHead(head, page);
  size_t length = static_cast<size_t>(head[PAGE_LENGTH_AT] | head[PAGE_LENGTH_AT + 1] << 8);
  // The text must lie within the file.
  int64_t here = 0, file_length = 0;
  dos::Seek(g_file.handle, 0, dos::SEEK_FROM_CURRENT, here);
  dos::FileLength(g_file.handle, file_length);
  if (here + static_cast<int64_t>(length) > file_length) {
    ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(file_length - here), SEVERITY_ERROR,
                {g_file.name, static_cast<int>(length)});
    return false;
  }
  page.text.assign(length, '\0');
  return length == 0 || ReadHelp(page.text.data(), length);
}

}  // namespace help_internal
}  // namespace forms

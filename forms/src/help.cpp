#include "forms/help.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "forms/errors.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

namespace dos = platform::dos;
using platform::Key;
using platform::WindowHandle;

struct HelpFile {
  int16_t handle = -1;
  std::string name;
  uint16_t topics = 0;
  uint32_t base = 0;
};

HelpFile g_file;
std::array<int16_t, HELP_STACK_SIZE> g_stack{};
int g_count = 0;
int g_overflow = 0;

static_assert(platform::LIBRARY_KEY_TEXTS.size() == platform::LK_F10 + 1,
              "the keys list names logical keys 0..F10");
// The keys list as the program describes its keys.
std::array<platform::KeyTexts, platform::LIBRARY_KEY_TEXTS.size()> g_key_texts = platform::LIBRARY_KEY_TEXTS;
const auto& KEY_TEXTS = g_key_texts;

const char* Msg(int n) { return GetMessage(static_cast<int16_t>(n)); }

// A page head: next, previous, then the window description.
struct Page {
  uint32_t next = 0, previous = 0;
  uint8_t height = 0, width = 0, rows = 0, cols = 0;
  uint8_t cursor = 0, border = 0, border_class = 0, save = 0, direct = 0, title_class = 0;
  std::string text;
};

uint32_t U32(const uint8_t* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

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
  if (!ok) ReportError(platform::ERROR_CLASS_FILE_POSITION, ReportedPosition(reached), 2, {g_file.name});
  return ok;
}

bool ReadHelp(void* buf, size_t n) {
  size_t got = 0;
  if (dos::Read(g_file.handle, buf, n, got) != 0) got = 0;
  if (got == n) return true;
  ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(got), 2, {g_file.name, static_cast<int>(n)});
  return false;
}

void SaySeconds(int message) {
  WindowHandle box = platform::OpenMessageBoxText("", 0, 0, platform::GetPalette(), Msg(message));
  platform::Beep();
  platform::WaitSeconds(3);
  platform::CloseMessageBox(box);
}

// A window of the given size centred in the work area, text area two rows
// and two columns less, border style 1 or 2 in class 2.
WindowHandle OpenCentred(int height, int width, int border) {
  int top = 0, left = 0;
  int r = platform::PlaceWindow(0, 0, height, width, top, left);
  if (r != 0) {
    ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, r, 2, {height, width});
    return platform::NO_WINDOW;
  }
  platform::WindowSpec spec;
  spec.top = top;
  spec.left = left;
  spec.height = height;
  spec.width = width;
  spec.content_rows = height - 2;
  spec.content_cols = width - 2;
  spec.border_style = static_cast<uint8_t>(border);
  spec.border_class = 2;
  WindowHandle w = platform::OpenWindow(spec);
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, w, 2, {height, width});
    return platform::NO_WINDOW;
  }
  platform::SelectWindow(w);
  return w;
}

Key ReadHelpKey() { return platform::GetKey(); }

}  // namespace

int ReadHelpTopic(int16_t handle, const std::string& name, int64_t position, Page& page);

int SelectHelpFile(int16_t topic) {
  (void)topic;
  return g_file.handle >= 0 ? 0 : -1;
}

// A topic of the library's own help file, or beyond the file, is no topic.
static int16_t CheckTopic(int16_t topic) {
  if (topic == -1) return -1;
  if (topic < 0 || SelectHelpFile(topic) != 0) return -1;
  if ((topic & 0x7FFF) >= g_file.topics) {
    ReportMessage(platform::LIB_NO_SUCH_TOPIC, 3, {static_cast<int>(topic), static_cast<int>(g_file.topics)});
    return -1;
  }
  return topic;
}

int PushHelp(int16_t topic) {
  topic = CheckTopic(topic);
  if (g_count >= HELP_STACK_SIZE) {
    ++g_overflow;
    if (topic != -1) ReportMessage(platform::LIB_HELP_STACK_FULL, 3, {static_cast<int>(topic)});
    return 0;
  }
  g_stack[static_cast<size_t>(g_count++)] = topic;
  return 0;
}

int PopHelp() {
  if (g_overflow > 0) --g_overflow;
  else if (g_count > 0) --g_count;
  else ReportMessage(platform::LIB_HELP_STACK_EMPTY, 3, {});
  return 0;
}

int SetHelp(int16_t topic) {
  topic = CheckTopic(topic);
  if (g_count == 0) g_stack[static_cast<size_t>(g_count++)] = topic;
  else if (g_overflow == 0) g_stack[static_cast<size_t>(g_count - 1)] = topic;
  return 0;
}

int HelpStackCount() { return g_count; }
int16_t HelpStackTop() { return g_count > 0 ? g_stack[static_cast<size_t>(g_count - 1)] : int16_t{-1}; }
int HelpStackOverflow() { return g_overflow; }

int OpenHelpFile(const std::string& name, uint16_t& topic_count, int16_t& handle) {
  handle = OpenOnPath(name, dos::OPEN_READ);
  if (handle < 0) return -2;
  auto fail = [&](int code) {
    if (dos::Close(handle) != 0) ReportError(platform::ERROR_CLASS_FILE_CLOSE, -1, 3, {name});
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
  ReportMessage(message, 3, {g_file.name});
}

int OpenHelpFiles(const char* name) {
  CloseHelpFiles();
  g_count = 0;
  g_overflow = 0;
  platform::SetHotKey(platform::LK_HELP, ShowHelp);
  if (!name) return 0;
  g_file.name = std::string(name).substr(0, 65);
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
  if (g_file.handle >= 0 && dos::Close(g_file.handle) != 0)
    ReportError(platform::ERROR_CLASS_FILE_CLOSE, -1, 3, {g_file.name});
  g_file = HelpFile{};
}

int ReadHelpTopic(int16_t handle, const std::string& name, int64_t position, Page& page) {
  (void)handle;
  (void)name;
  uint8_t head[24];
  if (!SeekHelp(position) || !ReadHelp(head, 20) || !ReadHelp(head + 20, 2) ||
      !ReadHelp(head + 22, 2))
    return -1;
  page.next = U32(head);
  page.previous = U32(head + 4);
  page.height = head[10];
  page.width = head[11];
  page.rows = head[12];
  page.cols = head[13];
  page.cursor = head[14];
  page.border = head[15];
  page.border_class = head[16];
  page.save = head[17];
  page.direct = head[18];
  page.title_class = head[19];
  size_t length = static_cast<size_t>(head[22] | head[23] << 8);
  // The text must lie within the file.
  int64_t here = 0, file_length = 0;
  dos::Seek(g_file.handle, 0, dos::SEEK_FROM_CURRENT, here);
  dos::FileLength(g_file.handle, file_length);
  if (here + static_cast<int64_t>(length) > file_length) {
    ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(file_length - here), 2, {g_file.name, static_cast<int>(length)});
    return -1;
  }
  page.text.assign(length, '\0');
  if (length > 0 && !ReadHelp(page.text.data(), length)) return -1;
  return 0;
}

// A key inside a help window: true when it leaves the page (with the next
// position, 0 to end the help).
static bool PageKey(const Key& k, const Page& page, uint32_t first, uint32_t& next) {
  if (!k.logical) {
    ShowWrongKey(true);
    return false;
  }
  switch (k.code) {
    case platform::LK_ESC: next = 0; return true;
    case platform::LK_HELP: ShowKeysHelp(); return false;
    case platform::LK_FLIP: next = page.next ? page.next : first; return true;
    case platform::LK_PGUP:
      if (!page.previous) {
        SaySeconds(platform::LIB_FIRST_PAGE);
        return false;
      }
      next = page.previous;
      return true;
    case platform::LK_PGDN:
      if (!page.next) {
        SaySeconds(platform::LIB_LAST_PAGE);
        return false;
      }
      next = page.next;
      return true;
    default: ShowWrongKey(true); return false;
  }
}

void ShowHelpTopic(uint32_t first_offset) {
  uint32_t offset = first_offset;
  while (offset != 0) {
    Page page;
    // Offsets count from the data base; the sum is kept wide, so an offset
    // near 4 GiB lies past the end instead of wrapping into the header.
    int64_t position = static_cast<int64_t>(g_file.base) + offset;
    if (ReadHelpTopic(g_file.handle, g_file.name, position, page) != 0) return;
    // The window description comes from the file: it must fit the screen
    // and hold its text area.
    int top = 0, left = 0;
    int r = platform::PlaceWindow(0, 0, page.height, page.width, top, left);
    if (r != 0) {
      ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, r, 2, {page.height, page.width});
      return;
    }
    int b = page.border ? 2 : 0;
    if (page.border > 2 || page.rows + b > page.height || page.cols + b > page.width) {
      ReportError(platform::ERROR_CLASS_HELP_WINDOW, platform::WINDOW_ERR_SIZE, 2, {});
      return;
    }
    platform::WindowSpec spec;
    spec.top = top;
    spec.left = left;
    spec.height = page.height;
    spec.width = page.width;
    spec.content_rows = page.rows;
    spec.content_cols = page.cols;
    spec.cursor = page.cursor != 0;
    spec.border_style = page.border;
    spec.border_class = page.border_class;
    spec.save_under = page.save != 0;
    spec.direct = page.direct != 0;
    spec.title_class = page.title_class;
    WindowHandle w = platform::OpenWindow(spec);
    if (w < 0) {
      ReportError(platform::ERROR_CLASS_HELP_WINDOW, w, 2, {});
      return;
    }
    platform::SelectWindow(w);
    platform::FillArea(0, 0, page.rows, page.cols, ' ', 2);
    // The text starts one column in, so it keeps off the frame.
    if (!platform::WriteWrapped(0, 1, page.text, 2)) ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, 3, {});
    platform::ExplodeWindow(w, false, 2);
    platform::UpdateWindow(w);
    uint32_t next = 0;
    while (!PageKey(ReadHelpKey(), page, first_offset, next)) platform::SelectWindow(w);
    platform::CloseWindow(w);
    offset = next;
  }
}

void ShowNoHelp() {
  WindowHandle w = OpenCentred(7, 40, 1);
  if (w < 0) return;
  platform::FillArea(0, 0, 5, 38, ' ', 2);
  if (!platform::WriteWrapped(0, 1, Msg(platform::LIB_NO_HELP), 2)) ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, 3, {});
  platform::ExplodeWindow(w, false, 2);
  platform::UpdateWindow(w);
  for (;;) {
    Key k = ReadHelpKey();
    if (k.Is(platform::LK_ESC)) break;
    if (k.Is(platform::LK_HELP)) ShowKeysHelp();
    else if (k.Is(platform::LK_FLIP)) {
    } else if (k.Is(platform::LK_PGUP)) SaySeconds(platform::LIB_FIRST_PAGE);
    else if (k.Is(platform::LK_PGDN)) SaySeconds(platform::LIB_LAST_PAGE);
    else ShowWrongKey(true);
    platform::SelectWindow(w);
  }
  platform::CloseWindow(w);
}

void ShowKeysHelp() {
  int top = platform::WorkAreaFirstRow();
  int height = platform::SCREEN_ROWS - top;
  platform::WindowSpec spec;
  spec.top = top;
  spec.left = 0;
  spec.height = height;
  spec.width = platform::SCREEN_COLS;
  spec.content_rows = height - 2;
  spec.content_cols = 78;
  spec.border_style = 2;
  spec.border_class = 2;
  WindowHandle w = platform::OpenWindow(spec);
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, w, 2, {height, platform::SCREEN_COLS});
    return;
  }
  platform::SelectWindow(w);
  // Each page starts at a key; where a page ends is found by drawing it.
  std::vector<int> starts = {0};
  size_t page = 0;
  int last_shown = -1;
  auto draw = [&](size_t p) {
    platform::ShowWaitBox();
    platform::SelectWindow(w);
    platform::FillArea(0, 0, spec.content_rows, 78, ' ', 2);
    int row = 0, er = 0, ec = 0;
    platform::WriteWrapped(row, 0, Msg(platform::LIB_KEYS_HEADING), 2, er, ec);
    row = er + 2;
    int k = starts[p];
    for (; k < static_cast<int>(KEY_TEXTS.size()); ++k) {
      int end = row;
      bool ok = true;
      for (auto [col, text] : {std::pair<int, std::string>{0, Msg(KEY_TEXTS[k].function)},
                               std::pair<int, std::string>{20, platform::KeyName(k)},
                               std::pair<int, std::string>{40, Msg(KEY_TEXTS[k].description)}}) {
        ok = ok && platform::WriteWrapped(row, col, text, 2, er, ec);
        end = std::max(end, er);
      }
      if (!ok) {
        platform::FillArea(row, 0, spec.content_rows - row, 78, ' ', 2);
        break;
      }
      row = end + 1;
    }
    if (k == starts[p] && k < static_cast<int>(KEY_TEXTS.size())) ++k;  // never an empty page
    if (p + 1 >= starts.size() && k < static_cast<int>(KEY_TEXTS.size()) && starts.size() < 6)
      starts.push_back(k);
    last_shown = k - 1;
    platform::HideWaitBox();
    platform::ExplodeWindow(w, false, 2);
    platform::UpdateWindow(w);
  };
  draw(0);
  auto at_end = [&] { return last_shown >= static_cast<int>(KEY_TEXTS.size()) - 1 || page + 1 >= starts.size(); };
  for (;;) {
    Key k = ReadHelpKey();
    platform::SelectWindow(w);
    if (k.Is(platform::LK_ESC)) break;
    if (k.Is(platform::LK_HELP)) {
      SaySeconds(platform::LIB_KEYS_LIST_HELP);
    } else if (k.Is(platform::LK_FLIP)) {
      page = at_end() ? 0 : page + 1;
      draw(page);
    } else if (k.Is(platform::LK_PGUP)) {
      if (page == 0) SaySeconds(platform::LIB_FIRST_PAGE);
      else draw(--page);
    } else if (k.Is(platform::LK_PGDN)) {
      if (at_end()) SaySeconds(platform::LIB_LAST_PAGE);
      else draw(++page);
    } else {
      ShowWrongKey(false);
    }
  }
  platform::CloseWindow(w);
}

void ShowWrongKey(bool with_help_key_line) {
  int height = with_help_key_line ? 13 : 11;
  WindowHandle w = OpenCentred(height, 50, 1);
  if (w < 0) return;
  int rows = height - 2;
  platform::FillArea(0, 0, rows, 48, ' ', 2);
  int er = 0, ec = 0;
  bool ok = platform::WriteWrapped(0, 0, Msg(platform::LIB_WRONG_KEY), 2, er, ec);
  int row = er + 2;
  const auto& lines = platform::LIBRARY_HELP_KEY_LINES;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == platform::HELP_KEY_LINE_OF_HELP && !with_help_key_line) continue;
    const auto [first, second] = lines[i];
    if (!ok) break;
    int e1 = row, e2 = row;
    ok = platform::WriteWrapped(row, 2, Msg(first), 2, e1, ec) &&
         platform::WriteWrapped(row, 15, Msg(second), 2, e2, ec);
    row = std::max(e1, e2) + 1;
  }
  if (!ok) ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, 3, {});
  std::string prompt = Msg(platform::LIB_CONTINUE);
  platform::SelectWindow(w);
  platform::PutText(rows - 1, (48 - static_cast<int>(prompt.size())) / 2, prompt, 2);
  platform::ExplodeWindow(w, false, 2);
  platform::UpdateWindow(w);
  platform::Beep();
  platform::WaitContinueKey();
  platform::CloseWindow(w);
}

void ShowHelp() {
  bool user = platform::GetHotKeySet() == 1;
  if (user) platform::SelectNormalHotKeys();
  platform::HotKeys hot = platform::SaveHotKeys();
  platform::KeySet keys = platform::SaveEnabledKeys();
  platform::ClearHotKeys();
  platform::DisableAllKeys();
  for (int k : {platform::LK_PGUP, platform::LK_PGDN, platform::LK_HELP, platform::LK_FLIP, platform::LK_ESC,
                platform::LK_UP, platform::LK_DOWN, platform::LK_RIGHT, platform::LK_LEFT})
    platform::SetKeyEnabled(k, true);
  platform::SuspendWindow();
  platform::PushPalette(2);

  int16_t topic = HelpStackTop();
  if (g_count == 0 || topic == -1 || g_overflow != 0 || SelectHelpFile(topic) != 0) {
    ShowNoHelp();
  } else {
    uint8_t b[4];
    uint32_t offset = 0;
    if (SeekHelp(static_cast<int64_t>(g_file.base) + 2 + 4 * static_cast<int64_t>(topic)) &&
        ReadHelp(b, 4)) {
      offset = U32(b);
      if (offset == 0) ShowNoHelp();
      else ShowHelpTopic(offset);
    }
  }

  platform::PopPalette();
  platform::ResumeWindow();
  platform::RestoreHotKeys(hot);
  platform::RestoreEnabledKeys(keys);
  if (user) platform::SelectUserHotKeys();
}

void SetKeyTexts(int key, const platform::KeyTexts& texts) {
  if (key >= 0 && key < static_cast<int>(g_key_texts.size())) g_key_texts[static_cast<size_t>(key)] = texts;
}

const platform::KeyTexts& KeyTextsOf(int key) {
  return g_key_texts[static_cast<size_t>(std::clamp(key, 0, static_cast<int>(g_key_texts.size()) - 1))];
}

void ResetHelp() {
  CloseHelpFiles();
  g_key_texts = platform::LIBRARY_KEY_TEXTS;
  g_count = 0;
  g_overflow = 0;
}

}  // namespace forms

#include "platform/driver.h"

#include <array>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace platform {
namespace {

std::array<std::string, 2> g_banner = {"", ""};
int g_speed = 0;
bool g_driver_started = false;

// Clears ok when the data runs out but never sets it, so several reads can share one flag.
int16_t NextByte(const std::vector<uint8_t>& d, size_t& pos, bool& ok) {
  if (pos >= d.size()) {
    ok = false;
    return 0;
  }
  return d[pos++];
}

// Payload of the overlay: key count, then each name as a length byte and
// its characters; palette count, then four attribute bytes each; the
// background character.
bool ApplyOverlay(const std::vector<uint8_t>& d, size_t pos) {
  bool ok = true;
  int keys = NextByte(d, pos, ok);
  if (!ok || keys > LOGICAL_KEY_COUNT) return false;
  std::vector<std::string> names;
  for (int k = 0; k < keys; ++k) {
    int len = NextByte(d, pos, ok);
    // The name must lie wholly inside the data, or the iterators below would run past its end.
    if (!ok || pos + static_cast<size_t>(len) > d.size()) return false;
    names.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(pos),
                       d.begin() + static_cast<std::ptrdiff_t>(pos + static_cast<size_t>(len)));
    pos += static_cast<size_t>(len);
  }
  int palettes = NextByte(d, pos, ok);
  if (!ok || palettes > PALETTE_COUNT || pos + static_cast<size_t>(palettes) * CLASS_COUNT > d.size())
    return false;
  std::vector<PaletteEntry> entries(static_cast<size_t>(palettes));
  for (auto& e : entries)
    for (auto& a : e) a = d[pos++];
  int background = NextByte(d, pos, ok);
  if (!ok) return false;
  // Changes start only after the whole payload has been read, so a truncated overlay leaves names,
  // palettes and background untouched.
  for (int k = 0; k < keys; ++k) SetKeyName(k, names[static_cast<size_t>(k)]);
  for (int p = 0; p < palettes; ++p) SetPalette(p, entries[static_cast<size_t>(p)]);
  SetBackgroundChar(static_cast<uint8_t>(background));
  return true;
}

}  // namespace

// Returns 0 with base at the first payload byte, -1 for no valid header or another type, -2 for
// another version and -3 for no data. The header may start with free text up to a 0x1A byte. With
// that byte at offset 20, the type is at 24, the version at 25 and 26, and base becomes 27.
int ParseKitHeader(const uint8_t* bytes, size_t count, int type, int major, int minor,
                   uint32_t& base) {
  if (count == 0) return -3;
  size_t n = count < KIT_HEADER_LIMIT ? count : KIT_HEADER_LIMIT;
  size_t eof = 0;
  while (eof < n && bytes[eof] != 0x1A) ++eof;
  if (eof >= n || eof + 6 >= n) return -1;
  if (bytes[eof + 1] != 0x01 || bytes[eof + 2] != 0x23 || bytes[eof + 3] != 0xFA) return -1;
  if (bytes[eof + 4] != type) return -1;
  if (bytes[eof + 5] != major || bytes[eof + 6] != minor) return -2;
  base = static_cast<uint32_t>(eof + 7);
  return 0;
}

// A name with a leading backslash or a colon already fixes its place, so the path is not searched.
// When the search fails too, the caller gets the error of the first attempt.
int OpenAlongPath(std::string_view name, int mode, int16_t& handle) {
  int err = dos::Open(name, mode, handle);
  if (err == 0) return 0;
  if ((!name.empty() && name[0] == '\\') || name.find(':') != std::string_view::npos) return err;
  for (const std::string& dir : dos::HostPathElements()) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    if (dos::OpenHost(path, mode, handle) == 0) return 0;
  }
  return err;
}

// Returns 0 on success, -1 for a read error, an empty file or a bad payload, -2 when the file
// can't be opened and -3 for a wrong header. The text stays "$RUN" except on a version mismatch,
// where it becomes the version wanted.
int LoadDriverOverlay(std::string& text) {
  text = "$RUN";
  int16_t h = -1;
  if (OpenAlongPath(OVERLAY_NAME, dos::OPEN_READ, h) != 0) return -2;
  std::vector<uint8_t> data;
  uint8_t buf[4096];
  size_t got = 0;
  bool read_error = false;
  do {
    if (dos::Read(h, buf, sizeof buf, got) != 0) {
      read_error = true;
      break;
    }
    data.insert(data.end(), buf, buf + got);
  } while (got == sizeof buf && data.size() < (1u << 20));
  dos::Close(h);
  if (read_error) return -1;
  uint32_t base = 0;
  int r = ParseKitHeader(data.data(), data.size(), KIT_TYPE_OVERLAY, 1, 2, base);
  if (r == -2) {
    text = "1.2";
    return -3;
  }
  if (r != 0) return r == -3 ? -1 : -3;
  return ApplyOverlay(data, base) ? 0 : -1;
}

void InitKeyboard() {
  FlushKeys();
  EnableAllKeys();
}

void ExitKeyboard() { FlushKeys(); }

int StartDriver() {
  g_driver_started = true;
  return 0;
}

void StopDriver() { g_driver_started = false; }

int MachineSpeed() { return g_speed; }

// Longer lines are cut to 49 and 45 characters.
void SetBannerLines(std::string_view first, std::string_view second) {
  g_banner[0] = std::string(first.substr(0, 49));
  g_banner[1] = std::string(second.substr(0, 45));
}

const std::string& BannerLine(int n) { return g_banner[n == 0 ? 0 : 1]; }

void InitWindows(const std::string& title, const std::string& version) {
  ResetWindows();
  FillScreenArea(0, 0, SCREEN_ROWS, SCREEN_COLS, ' ', CLASS_VALUE);
  PutScreenText(0, 0, title, CLASS_LABEL);
  PutScreenText(0, static_cast<int>(title.size()) + 2, version, CLASS_LABEL);
  PutScreenText(1, 0, g_banner[0], CLASS_VALUE);
  PutScreenText(2, 0, g_banner[1], CLASS_VALUE);
  FlushScreen();
  // The window layer times itself against the clock while the start screen
  // is up.
  int64_t start = CurrentClock().MonotonicMs();
  WaitMilliseconds(1000);
  int64_t took = CurrentClock().MonotonicMs() - start;
  g_speed = took > 0 ? static_cast<int>(took) : 1;
  FillScreenArea(0, 0, SCREEN_ROWS, SCREEN_COLS, BackgroundChar(), CLASS_VALUE);
}

}  // namespace platform

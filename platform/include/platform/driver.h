// The screen library's driver: its overlay file (key names, palettes), the
// start and stop of keyboard and screen, and the start screen. Also the
// header that every data file of the library starts with, and the search
// for those files along PATH.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// --- Library data files ----------------------------------------------------
// Free text, 0x1A, signature 01 23 FA, type, major, minor; the data start
// right after. The header must lie within the first 410 bytes.
constexpr size_t KIT_HEADER_LIMIT = 410;
constexpr uint8_t KIT_TYPE_OVERLAY = 1;
constexpr uint8_t KIT_TYPE_MESSAGES = 2;
constexpr uint8_t KIT_TYPE_ERRORS = 3;
constexpr uint8_t KIT_TYPE_HELP = 4;

// 0 and the data base (offset just after the header); -1 no 0x1A, wrong
// signature or type, or the header runs past the bytes given; -2 right type,
// other version; -3 no bytes.
int ParseKitHeader(const uint8_t* bytes, size_t count, int type, int major, int minor,
                   uint32_t& base);

// Opens a library file: the name as given (current drive), then, unless it
// starts with a backslash or holds a ':', in each directory of the host's
// PATH. 0 and the DOS handle, or a DOS error.
int OpenAlongPath(std::string_view name, int mode, int16_t& handle);

// --- Driver overlay "$RUN.OVL" -------------------------------------------------
constexpr const char* OVERLAY_NAME = "$RUN.OVL";
// 0 loaded; -1 read error or damaged contents; -2 cannot be opened; -3 not
// an overlay of version 1.2. `text` gets a short word (at most 5
// characters) for the failure message.
int LoadDriverOverlay(std::string& text);

// --- Start and stop --------------------------------------------------------
void InitKeyboard();   // input emptied, all logical keys enabled
void ExitKeyboard();
int StartDriver();     // the speed value the window layer may use; 0: measure
void StopDriver();
int MachineSpeed();

// The library's two start-screen lines (at most 49 and 45 characters).
void SetBannerLines(std::string_view first, std::string_view second);
const std::string& BannerLine(int n);  // 0 or 1

// Empties the window table and shows the start screen: the title with the
// version two columns after it on row 0, the banner lines on rows 1 and 2;
// measures the machine speed over about a second, then fills the screen
// with the background character.
void InitWindows(const std::string& title, const std::string& version);

}  // namespace platform

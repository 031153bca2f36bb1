// The PC's character set (code page 437) and Unicode. Screen cells hold
// CP437 bytes; the terminal shows them as Unicode and types Unicode.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character a CP437 byte stands for; 0x00-0x1F and 0x7F are the PC's
// glyphs (☺ ☻ ♥ ... ⌂), not control codes. 0x00 gives U+0000.
char32_t CodePageToUnicode(uint8_t ch);

// What a screen cell shows: as CodePageToUnicode, except that 0x00 and
// 0xFF (the no-break space) show as a plain blank.
char32_t ScreenGlyph(uint8_t ch);

// The CP437 byte of a typed character: printable ASCII and 0x80-0xFF
// only, so a typed glyph never turns into a control code. Nothing when
// CP437 lacks the character.
std::optional<uint8_t> UnicodeToCodePage(char32_t cp);

// CP437 text as UTF-8 (each byte through CodePageToUnicode).
std::string CodePageToUtf8(std::string_view text);

}  // namespace platform

/*
 * Checks the conversion between single bytes of the PC character set and Unicode in both
 * directions. One test walks the whole printable range for a round trip, and the others pin fixed
 * pairs, the glyphs a screen cell shows, and characters that must be refused or folded when typed.
 * Screen and keyboard rules differ: control codes have glyphs, but these glyphs cannot be typed.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(CodePage, EveryPrintableByteComesBackFromItsCharacter) {
  std::set<char32_t> seen;
  for (int ch = 0x20; ch <= 0xFF; ++ch) {
    char32_t cp = CodePageToUnicode(static_cast<uint8_t>(ch));
    // insert reports false for a repeated character, so this proves that no two bytes share one.
    EXPECT_TRUE(seen.insert(cp).second) << "two bytes give U+" << std::hex << static_cast<uint32_t>(cp);
    if (ch == 0x7F) continue;  // ⌂ is not typed as the DEL code
    std::optional<uint8_t> back = UnicodeToCodePage(cp);
    ASSERT_TRUE(back.has_value()) << "byte " << std::hex << ch;
    EXPECT_EQ(*back, ch);
  }
}

struct KnownPoint {
  uint8_t ch;
  char32_t cp;
};

TEST(CodePage, KnownPoints) {
  const KnownPoint cases[] = {
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xBA, U'║'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'},
      {0xC4, U'─'}, {0xB3, U'│'}, {0xDA, U'┌'}, {0xD9, U'┘'}, {0xB0, U'░'}, {0xDB, U'█'},
      {0xDF, U'▀'}, {0xF8, U'°'}, {0x81, U'ü'}, {0xE1, U'ß'}, {0x82, U'é'}, {0x9E, U'₧'},
      {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, 0x00A0}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'},
      {0x0F, U'☼'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x7F, U'⌂'}, {0x41, U'A'}, {0x20, U' '},
  };
  for (const KnownPoint& c : cases) {
    EXPECT_EQ(CodePageToUnicode(c.ch), c.cp) << "byte " << std::hex << int{c.ch};
  }
}

TEST(CodePage, ScreenShowsNulAndNoBreakSpaceAsBlank) {
  EXPECT_EQ(ScreenGlyph(0x00), U' ');
  EXPECT_EQ(ScreenGlyph(0xFF), U' ');
  EXPECT_EQ(ScreenGlyph(0x01), U'☺');
  EXPECT_EQ(ScreenGlyph(0xC9), U'╔');
}

TEST(CodePage, TypedCharactersOutsideTheSetGiveNothing) {
  const char32_t cases[] = {
      0x00, 0x07, 0x1B, 0x7F, 0x80, 0x9F,  // control codes, also C1
      U'☺', U'♥', U'⌂',                     // glyphs of control codes are not typed
      U'€', U'ő', U'Ж', 0x1F600, 0x110000,
  };
  for (char32_t cp : cases) {
    EXPECT_FALSE(UnicodeToCodePage(cp).has_value()) << "U+" << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(CodePage, LookAlikesFromKeyboardsMapToThePcCharacter) {
  EXPECT_EQ(UnicodeToCodePage(U'β'), 0xE1);
  EXPECT_EQ(UnicodeToCodePage(U'μ'), 0xE6);
  EXPECT_EQ(UnicodeToCodePage(U'Ω'), 0xEA);
}

TEST(CodePage, TextToUtf8) {
  // The literal is split before the C because a hex escape takes in every hex digit that follows
  // it.
  EXPECT_EQ(CodePageToUtf8("\xC9\xCD\xBB 21\xF8" "C"), "╔═╗ 21°C");
  // The length is given because the text begins with NUL. The result is 4 bytes: one for NUL,
  // three for the smiley in UTF-8.
  EXPECT_EQ(CodePageToUtf8(std::string_view("\x00\x01", 2)), std::string("\0☺", 4));
  EXPECT_EQ(CodePageToUtf8(""), "");
}

}  // namespace
}  // namespace platform

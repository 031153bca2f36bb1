// Colour palettes: each maps the attribute classes to attribute bytes.
// Palettes are selected through a stack; windows keep the palette that was
// current when they were opened.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

// Attribute classes: what a cell is, which each palette gives its colour.
constexpr uint8_t CLASS_VALUE = 0;      // values and plain text
constexpr uint8_t CLASS_LABEL = 1;      // labels, titles and frames
constexpr uint8_t CLASS_HIGHLIGHT = 2;  // the current item, the text being edited, box texts
constexpr uint8_t CLASS_INACTIVE = 3;   // the frame of an inactive window
constexpr int CLASS_COUNT = CLASS_INACTIVE + 1;

// The palettes.
constexpr int PALETTE_PLAIN = 0;      // the status line, choice boxes
constexpr int PALETTE_FORMS = 1;      // forms and the main screen
constexpr int PALETTE_HELP = 2;
constexpr int PALETTE_ERROR = 3;      // the error window
constexpr int PALETTE_WARNING = 4;    // warnings and questions
constexpr int PALETTE_READ_ONLY = 5;  // a form that cannot be edited
constexpr int PALETTE_COUNT = PALETTE_READ_ONLY + 1;

using PaletteEntry = std::array<uint8_t, CLASS_COUNT>;

void PushPalette(int palette);
void PopPalette();
void SelectPalette(int palette);
int GetPalette();
// Attribute byte of a class in a palette (the current one when palette < 0).
uint8_t PaletteAttr(int cls, int palette = -1);
// Palette data (the driver overlay's); SetPalette replaces one palette.
void SetPalette(int palette, const PaletteEntry& entry);
const PaletteEntry& GetPaletteEntry(int palette);
// Back to the built-in palettes and an empty stack with PALETTE_PLAIN current.
void ResetPalettes();
// The character the screen is filled with behind all windows.
uint8_t BackgroundChar();
void SetBackgroundChar(uint8_t ch);

}  // namespace platform

// Colour palettes: each maps the attribute classes to attribute bytes.
// Palettes are selected through a stack; windows keep the palette that was
// current when they were opened.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

constexpr int PALETTE_COUNT = 6;
constexpr int CLASS_COUNT = 4;  // 0 values, 1 labels, 2 highlight, 3 inactive frame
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
// Back to the built-in palettes and an empty stack with palette 0 current.
void ResetPalettes();
// The character the screen is filled with behind all windows.
uint8_t BackgroundChar();
void SetBackgroundChar(uint8_t ch);

}  // namespace platform

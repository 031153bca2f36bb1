#include "platform/palette.h"

#include <vector>

namespace platform {
namespace {

// Built-in palettes (PC attribute bytes: background high nibble, foreground
// low nibble), classes: values, labels, highlight, inactive frame.
constexpr std::array<PaletteEntry, PALETTE_COUNT> BUILT_IN = {{
    {0x07, 0x0F, 0x70, 0x08},  // PALETTE_PLAIN
    {0x1F, 0x1B, 0x30, 0x17},  // PALETTE_FORMS
    {0x30, 0x3F, 0x30, 0x38},  // PALETTE_HELP
    {0x4F, 0x4E, 0x4F, 0x47},  // PALETTE_ERROR
    {0x70, 0x7F, 0x70, 0x78},  // PALETTE_WARNING
    {0x17, 0x13, 0x17, 0x18},  // PALETTE_READ_ONLY
}};

std::array<PaletteEntry, PALETTE_COUNT> g_palettes = BUILT_IN;
std::vector<int> g_stack;
int g_current = PALETTE_PLAIN;
uint8_t g_background = 0xB0;

int Clamp(int p) { return (p < 0 || p >= PALETTE_COUNT) ? PALETTE_PLAIN : p; }

}  // namespace

void PushPalette(int palette) {
  g_stack.push_back(g_current);
  g_current = Clamp(palette);
}
void PopPalette() {
  if (g_stack.empty()) return;
  g_current = g_stack.back();
  g_stack.pop_back();
}
void SelectPalette(int palette) { g_current = Clamp(palette); }
int GetPalette() { return g_current; }

uint8_t PaletteAttr(int cls, int palette) {
  const PaletteEntry& e = g_palettes[palette < 0 ? g_current : Clamp(palette)];
  return e[(cls < 0 || cls >= CLASS_COUNT) ? CLASS_VALUE : cls];
}

void SetPalette(int palette, const PaletteEntry& entry) { g_palettes[Clamp(palette)] = entry; }
const PaletteEntry& GetPaletteEntry(int palette) { return g_palettes[Clamp(palette)]; }

void ResetPalettes() {
  g_palettes = BUILT_IN;
  g_stack.clear();
  g_current = PALETTE_PLAIN;
  g_background = 0xB0;
}

uint8_t BackgroundChar() { return g_background; }
void SetBackgroundChar(uint8_t ch) { g_background = ch; }

}  // namespace platform

// The screen library's driver overlay ($RUN.OVL) from its source: the key
// names, the palettes and the background character.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

// Overlay: `key N "name"`, `palette P a0 a1 a2 a3`, `background 0xB0`.
struct OverlaySource {
  std::vector<std::string> key_names;
  std::vector<std::array<uint8_t, 4>> palettes;
  uint8_t background = 0xB0;
};
OverlaySource read_overlay(std::string_view source);
Bytes build_overlay(const OverlaySource& overlay, uint8_t major = 1, uint8_t minor = 2);

}  // namespace databuild

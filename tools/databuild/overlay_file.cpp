/*
 * Collects key names, palettes and a background character from lines that may come in any order,
 * then writes the names and palettes as counted lists behind a kit header, with the background
 * last.
 */
#include "overlay_file.h"

#include "source_lines.h"

namespace databuild {

OverlaySource read_overlay(std::string_view source) {
  OverlaySource o;
  for (const SourceLine& line : split_source_lines(source, false)) {
    size_t pos = 0;
    std::string w = read_word(line.text, pos);
    if (w == "key") {
      int64_t k = read_number(line, pos, "a key number");
      if (k < 0 || k >= 60) fail_at(line, "keys run from 0 to 59");
      // Grows to the highest key given, so gaps become empty names: `key 5` alone yields six
      // entries, five of them empty. A key given again replaces the earlier name.
      if (static_cast<size_t>(k) >= o.key_names.size()) o.key_names.resize(static_cast<size_t>(k) + 1);
      o.key_names[static_cast<size_t>(k)] = read_quoted(line, pos);
    } else if (w == "palette") {
      int64_t p = read_number(line, pos, "a palette number");
      if (p < 0 || p >= 6) fail_at(line, "palettes run from 0 to 5");
      if (static_cast<size_t>(p) >= o.palettes.size()) o.palettes.resize(static_cast<size_t>(p) + 1);
      for (auto& a : o.palettes[static_cast<size_t>(p)])
        a = static_cast<uint8_t>(read_number(line, pos, "an attribute"));
    } else if (w == "background") {
      o.background = static_cast<uint8_t>(read_number(line, pos, "a character"));
    } else {
      fail_at(line, "expected key, palette or background");
    }
  }
  return o;
}

Bytes build_overlay(const OverlaySource& o, uint8_t major, uint8_t minor) {
  Bytes b = build_kit_header(1, major, minor);
  // The count fits one byte because read_overlay keeps keys below 60.
  b.push_back(static_cast<uint8_t>(o.key_names.size()));
  for (const std::string& name : o.key_names) {
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
  }
  b.push_back(static_cast<uint8_t>(o.palettes.size()));
  // Palettes carry no length, being four bytes each; one the source skipped goes out as four
  // zeros.
  for (const auto& p : o.palettes) b.insert(b.end(), p.begin(), p.end());
  b.push_back(o.background);
  return b;
}

}  // namespace databuild

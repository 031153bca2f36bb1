/*
 * Gives the builders their byte-level tools: integer writers that extend the buffer as needed, the
 * common header, and whole-file reading and writing that throw SourceError on failure. A builder
 * can append a value by passing the buffer's current size as the position.
 */
#include "file_io.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "source_text.h"

namespace databuild {

void put_u16(Bytes& b, size_t at, uint16_t v) {
  // Grows but never shrinks the buffer; any gap before the value is filled with zeros.
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes build_kit_header(uint8_t type, uint8_t major, uint8_t minor, std::string_view free_text) {
  Bytes b(free_text.begin(), free_text.end());
  for (uint8_t v : {uint8_t{0x1A}, uint8_t{0x01}, uint8_t{0x23}, uint8_t{0xFA}, type, major, minor})
    b.push_back(v);
  return b;
}

std::string read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read " + path);
  std::ostringstream s;
  // An empty file sets a failure flag on s, but str() still returns an empty string, so it is not
  // an error.
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, so buffered bytes are flushed first.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw SourceError("cannot write " + tmp);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw SourceError("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw SourceError("cannot rename " + tmp);
}

}  // namespace databuild

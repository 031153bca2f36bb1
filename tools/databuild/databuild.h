// Builds the programs' data files from their text sources in data/: the
// built-in catalogues (as C++), the screen library's message, error and
// help files and its driver overlay, the signalling-plan pair and the
// hardware code pair. Tests
// use the same code to make fixtures, broken ones included.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

using Bytes = std::vector<uint8_t>;

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --- Text sources ----------------------------------------------------------
// Parses a quoted text with C escapes (\n \r \t \" \\ \xHH) starting at
// `pos` (at the opening quote); advances pos past the closing quote.
std::string ParseQuoted(std::string_view line, size_t& pos);
// One text as a C++ string literal.
std::string CppLiteral(std::string_view text);

// Catalogue source: `N NAME "text"`, and `N v3 "text"`, `N v4 "text"` for
// an edition's own text of message N; every number from 0 to the highest
// exactly once untagged or tagged for the edition.
std::vector<std::string> ReadCatalogue(std::string_view source, std::string_view edition);
// The names of the untagged lines by number; a name or number given twice,
// or a number missing, is an error.
std::vector<std::string> ReadCatalogueNames(std::string_view source);
// A C++ header of `constexpr int16_t MSG_<NAME> = N;` in namespace `ns`.
std::string CatalogueNamesHeader(const std::vector<std::string>& names, std::string_view ns);
// A C++ source defining `const char* const <symbol>[]` and `<symbol>_COUNT`.
std::string CatalogueCpp(const std::vector<std::string>& texts, std::string_view ns,
                         std::string_view symbol);

// Library messages: `0x8001 "text"`.
std::map<int, std::string> ReadLibraryMessages(std::string_view source);

// Error classes: `class 0x80NN "name"`, then `code C 0xMMMM`, and one
// `default 0xMMMM` (any code: that message) or `fallback` (any code: the
// generic message) to end the table.
struct ErrorEntry {
  int16_t code = 0;
  int16_t message = 0;
};
struct ErrorClass {
  std::string name;
  std::vector<ErrorEntry> entries;
};
std::map<int, ErrorClass> ReadErrorClasses(std::string_view source);

// Help: `count N`, `topic N`, `page`; page lines are joined with blanks,
// an empty line starts a paragraph.
struct HelpPage {
  std::string text;
};
struct HelpTopic {
  std::vector<HelpPage> pages;
};
struct HelpSource {
  int count = 0;
  std::map<int, HelpTopic> topics;
};
HelpSource ReadHelp(std::string_view source);

// Overlay: `key N "name"`, `palette P a0 a1 a2 a3`, `background 0xB0`.
struct OverlaySource {
  std::vector<std::string> key_names;
  std::vector<std::array<uint8_t, 4>> palettes;
  uint8_t background = 0xB0;
};
OverlaySource ReadOverlay(std::string_view source);

// Signalling plans: `plan CODE`, `page N`, entries `F byte V`, `F text "T"`,
// `F int V`, `F list V`, `F long V`, `end`.
struct PlanEntry {
  int field = 0;
  std::string kind;
  int64_t number = 0;
  std::string text;
};
struct PlanPage {
  int page = 0;
  std::vector<PlanEntry> entries;
};
struct Plan {
  uint32_t code = 0;
  std::vector<PlanPage> pages;
};
std::vector<Plan> ReadPlans(std::string_view source);

// Hardware codes: `SERIAL B0 B1 ... B10`, a serial (1 to 65535) and the
// eleven configuration-key bytes in hex. Every byte must be one the
// questionnaire can give, none a "Not Available" position; no key and no
// serial twice.
struct HardwareCodeEntry {
  std::array<uint8_t, 11> key{};
  uint16_t serial = 0;
};
std::vector<HardwareCodeEntry> ReadHardwareCodes(std::string_view source);

// --- Binary files ----------------------------------------------------------
// The common header: free text, 0x1A, 01 23 FA, type, major, minor.
Bytes KitHeader(uint8_t type, uint8_t major, uint8_t minor,
                std::string_view free_text = "WQ530 screen library data\r\n");
Bytes BuildMessageFile(const std::map<int, std::string>& messages, uint8_t major = 1,
                       uint8_t minor = 0);
Bytes BuildErrorFile(const std::map<int, ErrorClass>& classes);
// Page windows are sized to their text (the same wrapping as the screen).
Bytes BuildHelpFile(const HelpSource& help);
Bytes BuildOverlay(const OverlaySource& overlay, uint8_t major = 1, uint8_t minor = 2);
struct SignalFiles {
  Bytes index;
  Bytes data;
};
SignalFiles BuildSignalFiles(const std::vector<Plan>& plans);
// The sum the index stores: every data byte as a signed 8-bit value.
uint32_t SignalSum(const Bytes& data);

// "hware20.dta" (key, 00, serial high, low) sorted by key and
// "hware12.dta" (00, serial high, low, key) sorted by code, each followed
// by its trailer: ten 0xFF and the big-endian byte sum of the records.
// Equal keys keep their order, as stored records do; no check here, so
// fixtures can hold what a source may not.
struct HardwareFiles {
  Bytes codes;    // hware12.dta
  Bytes configs;  // hware20.dta
};
HardwareFiles BuildHardwareFiles(const std::vector<HardwareCodeEntry>& entries);
// The sum a trailer stores: every byte as an unsigned value.
uint32_t HardwareSum(const Bytes& records);
// The 14-byte trailer of a run of records.
Bytes HardwareTrailer(const Bytes& records);

// --- Helpers ---------------------------------------------------------------
std::string ReadTextFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
void PutU16(Bytes& b, size_t at, uint16_t v);  // little-endian
void PutU32(Bytes& b, size_t at, uint32_t v);  // little-endian

}  // namespace databuild

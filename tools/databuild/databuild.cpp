#include "databuild.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/window.h"

namespace databuild {
namespace {

// Lines of a source with their numbers, comments and blank lines kept out
// unless `keep_blank`.
struct Line {
  int number;
  std::string text;
};

std::vector<Line> SourceLines(std::string_view source, bool keep_blank) {
  std::vector<Line> lines;
  int n = 0;
  size_t start = 0;
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    bool blank = first == std::string::npos;
    bool comment = !blank && line[first] == '#';
    if (!comment && (!blank || keep_blank)) lines.push_back({n, line});
    if (end == source.size()) break;
    start = end + 1;
  }
  return lines;
}

[[noreturn]] void Fail(const Line& line, const std::string& why) {
  throw SourceError("line " + std::to_string(line.number) + ": " + why + ": " + line.text);
}

void SkipBlanks(std::string_view s, size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

std::string Word(std::string_view s, size_t& pos) {
  SkipBlanks(s, pos);
  size_t start = pos;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != '\t') ++pos;
  return std::string(s.substr(start, pos - start));
}

bool ParseNumber(const std::string& w, int64_t& out) {
  if (w.empty()) return false;
  try {
    size_t used = 0;
    out = std::stoll(w, &used, 0);
    return used == w.size();
  } catch (...) {
    return false;
  }
}

int64_t Number(const Line& line, size_t& pos, const char* what) {
  int64_t v = 0;
  if (!ParseNumber(Word(line.text, pos), v)) Fail(line, std::string("expected ") + what);
  return v;
}

std::string Quoted(const Line& line, size_t& pos) {
  SkipBlanks(line.text, pos);
  try {
    std::string t = ParseQuoted(line.text, pos);
    SkipBlanks(line.text, pos);
    if (pos < line.text.size() && line.text[pos] != '#') Fail(line, "text after the closing quote");
    return t;
  } catch (const SourceError& e) {
    Fail(line, e.what());
  }
}

void PutByte(Bytes& b, uint8_t v) { b.push_back(v); }

}  // namespace

std::string ParseQuoted(std::string_view s, size_t& pos) {
  if (pos >= s.size() || s[pos] != '"') throw SourceError("expected a quoted text");
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= s.size()) break;
    switch (s[pos]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        if (pos + 2 >= s.size()) throw SourceError("short \\x escape");
        int v = std::stoi(std::string(s.substr(pos + 1, 2)), nullptr, 16);
        out += static_cast<char>(v);
        pos += 2;
        break;
      }
      default: throw SourceError("unknown escape");
    }
  }
  throw SourceError("no closing quote");
}

std::string CppLiteral(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);  // octal: never runs into the next digit
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

namespace {

bool IsCatalogueName(std::string_view word) {
  // MSG_ goes before it, so a name may start with a digit.
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// One line of a catalogue source: number, then the name (an untagged line)
// or the edition tag, then the text.
struct CatalogueLine {
  int64_t number = 0;
  std::string tag;   // "v3", "v4" or empty
  std::string name;  // untagged lines only
  std::string text;
};

CatalogueLine ParseCatalogueLine(const Line& line) {
  CatalogueLine parsed;
  size_t pos = 0;
  parsed.number = Number(line, pos, "a message number");
  if (parsed.number < 0 || parsed.number > 0x7FFF) Fail(line, "number out of range");
  const std::string word = Word(line.text, pos);
  if (word == "v3" || word == "v4") parsed.tag = word;
  else if (IsCatalogueName(word)) parsed.name = word;
  else Fail(line, "expected the message's name (capitals, digits, _) or an edition tag");
  parsed.text = Quoted(line, pos);
  return parsed;
}

}  // namespace

std::vector<std::string> ReadCatalogue(std::string_view source, std::string_view edition) {
  std::map<int64_t, std::string> common, own;
  for (const Line& line : SourceLines(source, false)) {
    const CatalogueLine parsed = ParseCatalogueLine(line);
    if (!parsed.tag.empty() && parsed.tag != edition) continue;
    auto& target = parsed.tag.empty() ? common : own;
    if (!target.emplace(parsed.number, parsed.text).second) Fail(line, "number given twice");
  }
  for (auto& [n, t] : own) common[n] = t;
  std::vector<std::string> texts;
  for (auto& [n, t] : common) {
    if (n != static_cast<int64_t>(texts.size()))
      throw SourceError("message " + std::to_string(texts.size()) + " is missing");
    texts.push_back(t);
  }
  return texts;
}

std::vector<std::string> ReadCatalogueNames(std::string_view source) {
  std::map<int64_t, std::string> names;
  std::set<std::string> seen;
  for (const Line& line : SourceLines(source, false)) {
    const CatalogueLine parsed = ParseCatalogueLine(line);
    if (!parsed.tag.empty()) continue;
    if (!seen.insert(parsed.name).second) Fail(line, "name given twice: " + parsed.name);
    if (!names.emplace(parsed.number, parsed.name).second) Fail(line, "number given twice");
  }
  std::vector<std::string> out;
  for (auto& [n, name] : names) {
    if (n != static_cast<int64_t>(out.size()))
      throw SourceError("message " + std::to_string(out.size()) + " is missing");
    out.push_back(name);
  }
  return out;
}

std::string CatalogueNamesHeader(const std::vector<std::string>& names, std::string_view ns) {
  std::ostringstream out;
  out << "// Made by the data builder from the catalogue source; do not edit.\n"
      << "// The names of the catalogue's messages: MSG_ and the name the source gives.\n"
      << "#pragma once\n#include <cstdint>\n\nnamespace " << ns << " {\n\n";
  for (size_t i = 0; i < names.size(); ++i) out << "constexpr int16_t MSG_" << names[i] << " = " << i << ";\n";
  out << "\n}  // namespace " << ns << "\n";
  return out.str();
}

std::string CatalogueCpp(const std::vector<std::string>& texts, std::string_view ns,
                         std::string_view symbol) {
  std::ostringstream out;
  out << "// Made by the data builder from the catalogue source; do not edit.\n"
      << "#include <cstddef>\n\nnamespace " << ns << " {\n\n"
      << "extern const char* const " << symbol << "[];\n"
      << "extern const size_t " << symbol << "_COUNT;\n\n"
      << "const char* const " << symbol << "[] = {\n";
  for (size_t i = 0; i < texts.size(); ++i) out << "    /* " << i << " */ " << CppLiteral(texts[i]) << ",\n";
  out << "};\nconst size_t " << symbol << "_COUNT = " << texts.size() << ";\n\n}  // namespace " << ns
      << "\n";
  return out.str();
}

std::map<int, std::string> ReadLibraryMessages(std::string_view source) {
  std::map<int, std::string> out;
  for (const Line& line : SourceLines(source, false)) {
    size_t pos = 0;
    int64_t n = Number(line, pos, "a message number");
    if (n < 0x8000 || n > 0xFFF4) Fail(line, "library numbers run from 0x8000");
    std::string text = Quoted(line, pos);
    if (text.size() > 255) Fail(line, "text longer than 255 characters");
    if (!out.emplace(static_cast<int>(n), text).second) Fail(line, "number given twice");
  }
  return out;
}

std::map<int, ErrorClass> ReadErrorClasses(std::string_view source) {
  std::map<int, ErrorClass> out;
  ErrorClass* current = nullptr;
  bool ended = true;
  for (const Line& line : SourceLines(source, false)) {
    size_t pos = 0;
    std::string w = Word(line.text, pos);
    if (w == "class") {
      if (!ended) Fail(line, "the class before has no default or fallback");
      int64_t n = Number(line, pos, "a class number");
      if (n < 0x8000 || n > 0xFFFF) Fail(line, "classes run from 0x8000");
      std::string name = Quoted(line, pos);
      if (name.size() > 40) Fail(line, "class name longer than 40 characters");
      auto [it, fresh] = out.emplace(static_cast<int>(n), ErrorClass{name, {}});
      if (!fresh) Fail(line, "class given twice");
      current = &it->second;
      ended = false;
      continue;
    }
    if (!current || ended) Fail(line, "entry outside a class");
    if (w == "code") {
      int64_t code = Number(line, pos, "a code");
      int64_t msg = Number(line, pos, "a message number");
      current->entries.push_back({static_cast<int16_t>(code), static_cast<int16_t>(msg)});
    } else if (w == "default") {
      int64_t msg = Number(line, pos, "a message number");
      current->entries.push_back({static_cast<int16_t>(msg), -2});
      ended = true;
    } else if (w == "fallback") {
      current->entries.push_back({0, -1});
      ended = true;
    } else {
      Fail(line, "expected class, code, default or fallback");
    }
  }
  if (!ended) throw SourceError("the last class has no default or fallback");
  return out;
}

HelpSource ReadHelp(std::string_view source) {
  HelpSource help;
  HelpTopic* topic = nullptr;
  HelpPage* page = nullptr;
  bool paragraph = false;
  for (const Line& line : SourceLines(source, true)) {
    size_t pos = 0;
    std::string w = Word(line.text, pos);
    if (w == "count" && !page) {
      help.count = static_cast<int>(Number(line, pos, "a count"));
      continue;
    }
    // "topic N" alone on its line starts a topic; any other line is text.
    size_t after = pos;
    int64_t n = 0;
    if (w == "topic" && ParseNumber(Word(line.text, after), n) &&
        line.text.find_first_not_of(" \t", after) == std::string::npos) {
      if (n < 0 || n >= help.count) Fail(line, "topic number beyond the count");
      auto [it, fresh] = help.topics.emplace(static_cast<int>(n), HelpTopic{});
      if (!fresh) Fail(line, "topic given twice");
      topic = &it->second;
      topic->pages.emplace_back();
      page = &topic->pages.back();
      paragraph = false;
      continue;
    }
    if (w == "page" && line.text.find_first_not_of(" \t", pos) == std::string::npos) {
      if (!page) Fail(line, "page outside a topic");
      topic->pages.emplace_back();
      page = &topic->pages.back();
      paragraph = false;
      continue;
    }
    if (!page) {
      if (w.empty()) continue;
      Fail(line, "text outside a topic");
    }
    if (w.empty()) {
      paragraph = !page->text.empty();
      continue;
    }
    size_t first = line.text.find_first_not_of(' ');
    std::string text = line.text.substr(first);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!page->text.empty()) page->text += paragraph ? "\n" : " ";
    page->text += text;
    paragraph = false;
  }
  return help;
}

OverlaySource ReadOverlay(std::string_view source) {
  OverlaySource o;
  for (const Line& line : SourceLines(source, false)) {
    size_t pos = 0;
    std::string w = Word(line.text, pos);
    if (w == "key") {
      int64_t k = Number(line, pos, "a key number");
      if (k < 0 || k >= 60) Fail(line, "keys run from 0 to 59");
      if (static_cast<size_t>(k) >= o.key_names.size()) o.key_names.resize(static_cast<size_t>(k) + 1);
      o.key_names[static_cast<size_t>(k)] = Quoted(line, pos);
    } else if (w == "palette") {
      int64_t p = Number(line, pos, "a palette number");
      if (p < 0 || p >= 6) Fail(line, "palettes run from 0 to 5");
      if (static_cast<size_t>(p) >= o.palettes.size()) o.palettes.resize(static_cast<size_t>(p) + 1);
      for (auto& a : o.palettes[static_cast<size_t>(p)]) a = static_cast<uint8_t>(Number(line, pos, "an attribute"));
    } else if (w == "background") {
      o.background = static_cast<uint8_t>(Number(line, pos, "a character"));
    } else {
      Fail(line, "expected key, palette or background");
    }
  }
  return o;
}

std::vector<Plan> ReadPlans(std::string_view source) {
  std::vector<Plan> plans;
  bool open = false;
  for (const Line& line : SourceLines(source, false)) {
    size_t pos = 0;
    std::string w = Word(line.text, pos);
    if (w == "plan") {
      if (open) Fail(line, "plan inside a plan");
      plans.push_back({static_cast<uint32_t>(Number(line, pos, "an application code")), {}});
      open = true;
    } else if (w == "end") {
      if (!open) Fail(line, "end outside a plan");
      open = false;
    } else if (w == "page") {
      if (!open) Fail(line, "page outside a plan");
      plans.back().pages.push_back({static_cast<int>(Number(line, pos, "a page number")), {}});
    } else {
      if (!open || plans.back().pages.empty()) Fail(line, "entry outside a page");
      int64_t field = 0;
      if (!ParseNumber(w, field)) Fail(line, "expected a field index");
      PlanEntry e;
      e.field = static_cast<int>(field);
      e.kind = Word(line.text, pos);
      if (e.kind == "text") e.text = Quoted(line, pos);
      else if (e.kind == "byte" || e.kind == "int" || e.kind == "list" || e.kind == "long")
        e.number = Number(line, pos, "a value");
      else Fail(line, "expected byte, text, int, list or long");
      plans.back().pages.back().entries.push_back(e);
    }
  }
  if (open) throw SourceError("the last plan has no end");
  return plans;
}

void PutU16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes KitHeader(uint8_t type, uint8_t major, uint8_t minor, std::string_view free_text) {
  Bytes b(free_text.begin(), free_text.end());
  for (uint8_t v : {uint8_t{0x1A}, uint8_t{0x01}, uint8_t{0x23}, uint8_t{0xFA}, type, major, minor})
    b.push_back(v);
  return b;
}

Bytes BuildMessageFile(const std::map<int, std::string>& messages, uint8_t major, uint8_t minor) {
  Bytes b = KitHeader(2, major, minor);
  const size_t base = b.size();
  int highest = messages.empty() ? -1 : messages.rbegin()->first - 0x8000;
  Bytes data(static_cast<size_t>(highest + 1) * 4, 0);
  for (const auto& [n, text] : messages) {
    PutU32(data, static_cast<size_t>(n - 0x8000) * 4, static_cast<uint32_t>(data.size()));
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
  }
  data.push_back(0);  // every text has at least two readable bytes
  b.insert(b.end(), data.begin(), data.end());
  (void)base;
  return b;
}

Bytes BuildErrorFile(const std::map<int, ErrorClass>& classes) {
  Bytes b = KitHeader(3, 1, 0);
  int highest = classes.empty() ? -1 : classes.rbegin()->first - 0x8000;
  Bytes data(static_cast<size_t>(highest + 1) * 8, 0);
  for (const auto& [n, cls] : classes) {
    size_t slot = static_cast<size_t>(n - 0x8000) * 8;
    PutU32(data, slot, static_cast<uint32_t>(data.size()));
    data.insert(data.end(), cls.name.begin(), cls.name.end());
    data.push_back(0);
    if (cls.name.empty()) data.push_back(0);
    PutU32(data, slot + 4, static_cast<uint32_t>(data.size()));
    for (const ErrorEntry& e : cls.entries) {
      size_t at = data.size();
      PutU16(data, at, static_cast<uint16_t>(e.code));
      PutU16(data, at + 2, static_cast<uint16_t>(e.message));
    }
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes BuildHelpFile(const HelpSource& help) {
  constexpr int MAX_COLS = 60, MIN_COLS = 30, MAX_ROWS = 19;
  Bytes b = KitHeader(4, 1, 0);
  Bytes data;
  PutU16(data, 0, static_cast<uint16_t>(help.count));
  data.resize(2 + static_cast<size_t>(help.count) * 4, 0);
  for (const auto& [topic, t] : help.topics) {
    std::vector<size_t> starts;
    for (const HelpPage& page : t.pages) {
      platform::TextMeasure m = platform::MeasureWrappedText(page.text, MAX_COLS);
      if (m.lines > MAX_ROWS)
        throw SourceError("help topic " + std::to_string(topic) + ": a page of more than " +
                          std::to_string(MAX_ROWS) + " lines");
      int cols = std::max(m.widest, MIN_COLS);
      size_t at = data.size();
      starts.push_back(at);
      data.resize(at + 20, 0);
      data[at + 8] = 0;                                    // row (unused)
      data[at + 9] = 0;                                    // column (unused)
      data[at + 10] = static_cast<uint8_t>(m.lines + 2);   // height
      data[at + 11] = static_cast<uint8_t>(cols + 4);      // width
      data[at + 12] = static_cast<uint8_t>(m.lines);       // content rows
      data[at + 13] = static_cast<uint8_t>(cols + 2);      // content columns (a margin each side)
      data[at + 14] = 0;                                   // no cursor
      data[at + 15] = 2;                                   // border style
      data[at + 16] = 2;                                   // border class
      data[at + 17] = 1;                                   // save the screen under it
      data[at + 18] = 0;                                   // not direct
      data[at + 19] = 1;                                   // title class
      PutU16(data, at + 20, 0);                            // no title
      // The lines are broken here, so that the window shows them as measured
      // with a blank column on either side.
      std::string text;
      for (const std::string& line : platform::WrapTextLines(page.text, MAX_COLS)) {
        if (!text.empty()) text += '\n';
        text += line;
      }
      PutU16(data, at + 22, static_cast<uint16_t>(text.size()));
      data.insert(data.end(), text.begin(), text.end());
    }
    for (size_t i = 0; i < starts.size(); ++i) {
      PutU32(data, starts[i], i + 1 < starts.size() ? static_cast<uint32_t>(starts[i + 1]) : 0);
      PutU32(data, starts[i] + 4, i > 0 ? static_cast<uint32_t>(starts[i - 1]) : 0);
    }
    if (!starts.empty()) PutU32(data, 2 + static_cast<size_t>(topic) * 4, static_cast<uint32_t>(starts[0]));
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes BuildOverlay(const OverlaySource& o, uint8_t major, uint8_t minor) {
  Bytes b = KitHeader(1, major, minor);
  PutByte(b, static_cast<uint8_t>(o.key_names.size()));
  for (const std::string& name : o.key_names) {
    PutByte(b, static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
  }
  PutByte(b, static_cast<uint8_t>(o.palettes.size()));
  for (const auto& p : o.palettes) b.insert(b.end(), p.begin(), p.end());
  PutByte(b, o.background);
  return b;
}

uint32_t SignalSum(const Bytes& data) {
  uint32_t sum = 0;
  for (uint8_t v : data) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
  return sum;
}

SignalFiles BuildSignalFiles(const std::vector<Plan>& plans) {
  SignalFiles f;
  auto be16 = [](Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  };
  auto be32 = [&](Bytes& b, uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
  };
  for (const Plan& plan : plans) {
    be16(f.index, plan.code);
    be32(f.index, static_cast<uint32_t>(f.data.size()));
    for (const PlanPage& page : plan.pages) {
      f.data.push_back('P');
      f.data.push_back(static_cast<uint8_t>(page.page));
      for (const PlanEntry& e : page.entries) {
        f.data.push_back(static_cast<uint8_t>(e.field));
        uint32_t v = static_cast<uint32_t>(e.number);
        if (e.kind == "byte" || e.kind == "list") f.data.push_back(static_cast<uint8_t>(v));
        else if (e.kind == "int") be16(f.data, v & 0xFFFF);
        else if (e.kind == "long") be32(f.data, v);
        else {
          f.data.insert(f.data.end(), e.text.begin(), e.text.end());
          f.data.push_back(0);
        }
      }
    }
    f.data.push_back('X');
    f.data.push_back(0);
  }
  be16(f.index, 0);
  be32(f.index, SignalSum(f.data));
  return f;
}

namespace {

// The values each key byte may take, high nibble and low nibble apart
// where the byte holds two answers ("Not Available" positions left out).
struct KeyByteRule {
  const char* what;
  std::vector<uint8_t> high;  // empty: the byte is taken whole from `low`
  std::vector<uint8_t> low;
};
const std::array<KeyByteRule, 11>& KeyByteRules() {
  static const std::array<KeyByteRule, 11> rules = {{
      {"country", {}, {0, 1, 2, 3, 4, 5, 6}},
      {"channel spacing", {}, {1, 2, 3, 4}},
      {"frequency band", {}, {0x20, 0x30, 0x49, 0x50, 0x54, 0x60, 0x71, 0x74}},
      {"stability and RF power", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 6}},
      {"control head and version", {1}, {1, 2}},
      {"CTCSS and selcall", {0, 3, 4}, {0, 2}},
      {"installation kit and microphone", {0, 1}, {0, 1}},
      {"speaker and noise blanker", {0, 1}, {0, 1}},
      {"label and power switch", {0}, {0}},
      {"systems and mute", {0, 1}, {0, 1}},
      {"last byte", {}, {0}},
  }};
  return rules;
}

bool OneOf(const std::vector<uint8_t>& values, uint8_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

std::vector<HardwareCodeEntry> ReadHardwareCodes(std::string_view source) {
  std::vector<HardwareCodeEntry> entries;
  for (const Line& line : SourceLines(source, false)) {
    size_t pos = 0;
    int64_t serial = Number(line, pos, "a serial");
    if (serial < 1 || serial > 0xFFFF) Fail(line, "serial out of range 1 to 65535");
    HardwareCodeEntry e;
    e.serial = static_cast<uint16_t>(serial);
    for (size_t i = 0; i < e.key.size(); ++i) {
      std::string w = Word(line.text, pos);
      int64_t v = 0;
      if (w.size() != 2 || !ParseNumber("0x" + w, v)) Fail(line, "expected 11 key bytes in hex");
      const KeyByteRule& rule = KeyByteRules()[i];
      uint8_t b = static_cast<uint8_t>(v);
      bool ok = rule.high.empty() ? OneOf(rule.low, b) : OneOf(rule.high, b >> 4) && OneOf(rule.low, b & 0x0F);
      if (!ok) Fail(line, std::string("no such answer for the ") + rule.what);
      e.key[i] = b;
    }
    SkipBlanks(line.text, pos);
    if (pos < line.text.size() && line.text[pos] != '#') Fail(line, "text after the key");
    for (const HardwareCodeEntry& other : entries) {
      if (other.key == e.key) Fail(line, "this key has a serial already");
      if (other.serial == e.serial) Fail(line, "this serial has a key already");
    }
    entries.push_back(e);
  }
  return entries;
}

uint32_t HardwareSum(const Bytes& records) {
  uint32_t sum = 0;
  for (uint8_t v : records) sum += v;
  return sum;
}

Bytes HardwareTrailer(const Bytes& records) {
  Bytes t(10, 0xFF);
  uint32_t sum = HardwareSum(records);
  for (int shift = 24; shift >= 0; shift -= 8) t.push_back(static_cast<uint8_t>(sum >> shift));
  return t;
}

HardwareFiles BuildHardwareFiles(const std::vector<HardwareCodeEntry>& entries) {
  std::vector<HardwareCodeEntry> by_key = entries, by_code = entries;
  std::stable_sort(by_key.begin(), by_key.end(),
                   [](const HardwareCodeEntry& a, const HardwareCodeEntry& b) { return a.key < b.key; });
  std::stable_sort(by_code.begin(), by_code.end(),
                   [](const HardwareCodeEntry& a, const HardwareCodeEntry& b) { return a.serial < b.serial; });
  HardwareFiles f;
  auto code = [](Bytes& b, uint16_t serial) {
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(serial >> 8));
    b.push_back(static_cast<uint8_t>(serial));
  };
  for (const HardwareCodeEntry& e : by_key) {
    f.configs.insert(f.configs.end(), e.key.begin(), e.key.end());
    code(f.configs, e.serial);
  }
  for (const HardwareCodeEntry& e : by_code) {
    code(f.codes, e.serial);
    f.codes.insert(f.codes.end(), e.key.begin(), e.key.end());
  }
  for (Bytes* b : {&f.codes, &f.configs}) {
    Bytes t = HardwareTrailer(*b);
    b->insert(b->end(), t.begin(), t.end());
  }
  return f;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw SourceError("cannot write " + tmp);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw SourceError("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw SourceError("cannot rename " + tmp);
}

}  // namespace databuild

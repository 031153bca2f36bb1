/*
 * Turns help text into topics made of pages, then into a file where a topic table leads to the
 * first page and the pages of a topic are linked both ways. The reader joins source lines into
 * flowing paragraphs, and the builder wraps them again to the window's width and sizes the window
 * to fit. Offsets in the file count from the byte after the common header.
 */
#include "help_file.h"

#include <algorithm>

#include "platform/window.h"
#include "source_lines.h"

namespace databuild {

HelpSource read_help(std::string_view source) {
  HelpSource help;
  HelpTopic* topic = nullptr;
  HelpPage* page = nullptr;
  bool paragraph = false;
  for (const SourceLine& line : split_source_lines(source, true)) {
    size_t pos = 0;
    std::string w = read_word(line.text, pos);
    // Recognised until the first topic begins; after that a line starting with "count" is ordinary
    // text. It has to come before the topics, whose numbers are checked against it.
    if (w == "count" && !page) {
      help.count = static_cast<int>(read_number(line, pos, "a count"));
      continue;
    }
    // "topic N" alone on its line starts a topic; any other line is text.
    size_t after = pos;
    int64_t n = 0;
    // Looks ahead with a copy of pos and requires nothing after the number, so "topic 3 covers
    // printing" remains text.
    if (w == "topic" && parse_number(read_word(line.text, after), n) &&
        line.text.find_first_not_of(" \t", after) == std::string::npos) {
      if (n < 0 || n >= help.count) fail_at(line, "topic number beyond the count");
      auto [it, fresh] = help.topics.emplace(static_cast<int>(n), HelpTopic{});
      if (!fresh) fail_at(line, "topic given twice");
      topic = &it->second;
      // A topic always has a first page, so "page" is needed only from the second one on.
      topic->pages.emplace_back();
      page = &topic->pages.back();
      paragraph = false;
      continue;
    }
    if (w == "page" && line.text.find_first_not_of(" \t", pos) == std::string::npos) {
      if (!page) fail_at(line, "page outside a topic");
      topic->pages.emplace_back();
      // Taken again after every addition, because growing the vector can move the pages and leave
      // an old pointer dangling.
      page = &topic->pages.back();
      paragraph = false;
      continue;
    }
    if (!page) {
      if (w.empty()) continue;
      fail_at(line, "text outside a topic");
    }
    if (w.empty()) {
      // Only notes the break; it is written when more text follows. Blank lines at the start or
      // end of a page therefore add nothing, and several in a row count as one.
      paragraph = !page->text.empty();
      continue;
    }
    size_t first = line.text.find_first_not_of(' ');
    std::string text = line.text.substr(first);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Source lines "One", "two", a blank and "Three" become "One two", a newline, then "Three".
    if (!page->text.empty()) page->text += paragraph ? "\n" : " ";
    page->text += text;
    paragraph = false;
  }
  return help;
}

Bytes build_help_file(const HelpSource& help) {
  constexpr int MAX_COLS = 60, MIN_COLS = 30, MAX_ROWS = 19;
  Bytes b = build_kit_header(4, 1, 0);
  Bytes data;
  put_u16(data, 0, static_cast<uint16_t>(help.count));
  // The count is followed by one 4-byte offset per topic number, zero for a topic the source does
  // not give.
  data.resize(2 + static_cast<size_t>(help.count) * 4, 0);
  for (const auto& [topic, t] : help.topics) {
    std::vector<size_t> starts;
    for (const HelpPage& page : t.pages) {
      platform::TextMeasure m = platform::MeasureWrappedText(page.text, MAX_COLS);
      if (m.lines > MAX_ROWS)
        throw SourceError("help topic " + std::to_string(topic) + ": a page of more than " +
                          std::to_string(MAX_ROWS) + " lines");
      // Short pages still get 30 columns. With 5 lines and a widest of 42, the window is 7 high
      // and 46 wide, with 5 rows and 44 columns of content.
      int cols = std::max(m.widest, MIN_COLS);
      size_t at = data.size();
      starts.push_back(at);
      // The first 8 bytes are kept for the page links, which can be filled in only once all the
      // topic's pages are placed.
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
      put_u16(data, at + 20, 0);                           // no title
      // The lines are broken here, so that the window shows them as measured
      // with a blank column on either side.
      std::string text;
      for (const std::string& line : platform::WrapTextLines(page.text, MAX_COLS)) {
        if (!text.empty()) text += '\n';
        text += line;
      }
      // The length sits at 22 and the text follows directly at 24, with no terminator; the two
      // put_u16 calls extend the 20-byte record to that point.
      put_u16(data, at + 22, static_cast<uint16_t>(text.size()));
      data.insert(data.end(), text.begin(), text.end());
    }
    for (size_t i = 0; i < starts.size(); ++i) {
      // Next page, then previous page. For pages at 100, 200 and 300, the middle one stores 300
      // and 100. Zero can mean "none" because offset 0 holds the topic count, never a page.
      put_u32(data, starts[i], i + 1 < starts.size() ? static_cast<uint32_t>(starts[i + 1]) : 0);
      put_u32(data, starts[i] + 4, i > 0 ? static_cast<uint32_t>(starts[i - 1]) : 0);
    }
    if (!starts.empty()) put_u32(data, 2 + static_cast<size_t>(topic) * 4, static_cast<uint32_t>(starts[0]));
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace databuild

// The screen library's help file (WQ530HLP.HLP) from its source.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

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
HelpSource read_help(std::string_view source);
// Page windows are sized to their text (the same wrapping as the screen).
Bytes build_help_file(const HelpSource& help);

}  // namespace databuild

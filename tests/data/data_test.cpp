// The data the programs are built with: what the programs look up must be
// there, with the placeholders its callers fill.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "databuild.h"

namespace {

std::string Source(const std::string& rel) { return databuild::ReadTextFile(std::string(WQ_SOURCE_DIR) + "/" + rel); }

// The placeholders of a text, in order ("sd" for "%s ... %d").
std::string Placeholders(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    while (j < text.size() && std::string("-0123456789l").find(text[j]) != std::string::npos) ++j;
    if (j < text.size() && text[j] != '%') out += text[j];
    i = j;
  }
  return out;
}

TEST(Catalogues, RadioprogHas440TextsInBothEditionsDifferingOnlyInEditionData) {
  std::string src = Source("data/catalogue/radioprog.txt");
  auto v4 = databuild::ReadCatalogue(src, "v4");
  auto v3 = databuild::ReadCatalogue(src, "v3");
  ASSERT_EQ(v4.size(), 440u);
  ASSERT_EQ(v3.size(), 440u);
  std::set<size_t> differ;
  for (size_t i = 0; i < 440; ++i)
    if (v4[i] != v3[i]) differ.insert(i);
  EXPECT_EQ(differ, (std::set<size_t>{3, 321, 322, 323, 324, 325, 326, 327, 346, 350, 353, 356, 383, 438}));
  for (size_t i = 0; i < 440; ++i) {
    EXPECT_EQ(v3[i].find("Orthen"), std::string::npos) << i;
    EXPECT_EQ(v3[i].find("V4.00"), std::string::npos) << i;
    EXPECT_EQ(v4[i].find("Veldran"), std::string::npos) << i;
  }
  EXPECT_EQ(v4[3], "V4.00");
  EXPECT_EQ(v3[3], "V3.00");
  EXPECT_EQ(v4[5].size(), 80u);  // the function-key line fills the status row
  EXPECT_EQ(v4[103], "");
  // The start-screen lines fit the library's buffers.
  for (const auto* cat : {&v4, &v3}) {
    EXPECT_LE((*cat)[352].size(), 49u);
    EXPECT_LE((*cat)[353].size(), 45u);
    EXPECT_FALSE((*cat)[353].empty());
  }
}

TEST(Catalogues, HwselectHas141Texts) {
  EXPECT_EQ(databuild::ReadCatalogue(Source("data/catalogue/hwselect.txt"), "v4").size(), 141u);
}

TEST(Catalogues, ASourceWithAGapIsRefused) {
  EXPECT_THROW(databuild::ReadCatalogue("0 \"a\"\n2 \"c\"\n", "v4"), databuild::SourceError);
  EXPECT_THROW(databuild::ReadCatalogue("0 \"a\"\n0 \"b\"\n", "v4"), databuild::SourceError);
  EXPECT_THROW(databuild::ReadCatalogue("0 \"open\n", "v4"), databuild::SourceError);
  auto texts = databuild::ReadCatalogue("0 \"a\\n\\\"b\\\"\\x41\"\n1 v3 \"three\"\n1 v4 \"four\"\n", "v3");
  EXPECT_EQ(texts, (std::vector<std::string>{"a\n\"b\"A", "three"}));
}

struct Cited {
  int number;
  const char* placeholders;
};

TEST(LibraryMessages, EveryNumberTheProgramsAskForIsThereWithItsPlaceholders) {
  auto messages = databuild::ReadLibraryMessages(Source("data/library/messages.txt"));
  const Cited with_arguments[] = {
      {0x800A, "s"}, {0x800F, "s"}, {0x8010, "s"}, {0x8013, "s"}, {0x8058, "d"}, {0x805B, "s"},
      {0x805C, "s"}, {0x805D, "s"}, {0x806D, "s"}, {0x806E, "s"}, {0x80BB, "d"}, {0x80BD, "dd"},
      {0x810F, "sd"}, {0x8187, "d"}, {0x8192, "s"},
  };
  std::set<int> checked;
  for (const Cited& c : with_arguments) {
    ASSERT_TRUE(messages.count(c.number)) << std::hex << c.number;
    EXPECT_EQ(Placeholders(messages[c.number]), c.placeholders) << std::hex << c.number;
    checked.insert(c.number);
  }
  // The rest take no arguments.
  const int plain[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8006, 0x8007, 0x8008, 0x800D, 0x8011, 0x8012,
                       0x801B, 0x805E, 0x8061, 0x8062, 0x806F, 0x8070, 0x8071, 0x8072, 0x80B2, 0x80B3,
                       0x80BC, 0x8186, 0x8188, 0x8189, 0x818A, 0x8190, 0x8191, 0x8193, 0x8194, 0x8195,
                       0x8196, 0x81A3};
  for (int n : plain) {
    ASSERT_TRUE(messages.count(n)) << std::hex << n;
    EXPECT_EQ(Placeholders(messages[n]), "") << std::hex << n;
  }
  // The wrong-key window and the keys list of logical keys 0..33.
  for (int n = 0x8063; n <= 0x80B1; ++n) {
    if (n == 0x806C || n == 0x8082) continue;  // not used
    EXPECT_TRUE(messages.count(n)) << std::hex << n;
  }
  EXPECT_TRUE(messages.count(0x80B9));
  EXPECT_TRUE(messages.count(0x80BA));
}

TEST(ErrorFile, EveryClassIsDefinedAndEndsInACatchAll) {
  auto classes = databuild::ReadErrorClasses(Source("data/library/errors.txt"));
  auto messages = databuild::ReadLibraryMessages(Source("data/library/messages.txt"));
  for (int k = 0x8000; k <= 0x8023; ++k) {
    ASSERT_TRUE(classes.count(k)) << std::hex << k;
    const auto& entries = classes[k].entries;
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries.back().message == -1 || entries.back().message == -2) << std::hex << k;
    for (const auto& e : entries) {
      int m = e.message == -2 ? static_cast<uint16_t>(e.code) : e.message == -1 ? 0x8002 : static_cast<uint16_t>(e.message);
      EXPECT_TRUE(messages.count(m)) << std::hex << k << " gives " << m;
    }
  }
}

TEST(Help, TopicsOfTheScreensAreThere) {
  auto prog = databuild::ReadHelp(Source("data/help/radioprog.txt"));
  EXPECT_EQ(prog.count, 173);
  for (int t : {134, 135, 136, 137, 138, 139, 140, 141, 142, 144, 147, 148, 172})
    EXPECT_TRUE(prog.topics.count(t)) << t;
  auto sel = databuild::ReadHelp(Source("data/help/hwselect.txt"));
  EXPECT_EQ(sel.count, 25);
  for (int t : {15, 16, 17, 18, 19, 20, 22}) EXPECT_TRUE(sel.topics.count(t)) << t;
  // Every page fits a help window.
  EXPECT_NO_THROW(databuild::BuildHelpFile(prog));
  EXPECT_NO_THROW(databuild::BuildHelpFile(sel));
}

TEST(Overlay, NamesEveryKeyOfTheKeysList) {
  auto overlay = databuild::ReadOverlay(Source("data/library/overlay.txt"));
  ASSERT_GE(overlay.key_names.size(), 34u);
  for (int k = 0; k < 34; ++k) EXPECT_FALSE(overlay.key_names[static_cast<size_t>(k)].empty()) << k;
  EXPECT_EQ(overlay.palettes.size(), 6u);
}

TEST(SignalFiles, SumCountsBytesAsSigned) {
  EXPECT_EQ(databuild::SignalSum({0xFF}), 0xFFFFFFFFu);
  EXPECT_EQ(databuild::SignalSum({0x7F, 0x80}), static_cast<uint32_t>(127 - 128));
  auto files = databuild::BuildSignalFiles(databuild::ReadPlans(
      "plan 7\npage 5\n0 int 600\n1 text \"AB\"\nend\n"));
  EXPECT_EQ(files.data, (databuild::Bytes{'P', 5, 0, 0x02, 0x58, 1, 'A', 'B', 0, 'X', 0}));
  ASSERT_EQ(files.index.size(), 12u);
  EXPECT_EQ(files.index[1], 7);
}

}  // namespace

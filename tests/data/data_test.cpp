// The data the programs are built with: what the programs look up must be
// there, with the placeholders its callers fill.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/radioprog.h"
#include "databuild.h"
#include "platform/library_messages.h"

namespace {

using namespace radioprog_catalogue;

// The path is joined to WQ_SOURCE_DIR, a string literal the build has to supply, so rel starts at
// that root and has no leading slash.
std::string Source(const std::string& rel) { return databuild::read_text_file(std::string(WQ_SOURCE_DIR) + "/" + rel); }

// The placeholders of a text, in order ("sd" for "%s ... %d").
std::string Placeholders(const std::string& text) {
  std::string out;
  // Stopping one short of the end ignores a lone '%' as last character, and writing i + 1 on the
  // left keeps an empty text from wrapping size() below zero.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    // j skips flags, width and the 'l' of long, so "%-10ld" counts as plain 'd'. A precision point
    // is not skipped.
    size_t j = i + 1;
    while (j < text.size() && std::string("-0123456789l").find(text[j]) != std::string::npos) ++j;
    // "%%" prints a percent sign and takes no argument, so it adds nothing.
    if (j < text.size() && text[j] != '%') out += text[j];
    // Going on from j keeps the second '%' of "%%" from being taken as the start of a placeholder:
    // "%5d%% %s" gives "ds".
    i = j;
  }
  return out;
}

TEST(Catalogues, RadioprogHas440TextsInBothEditionsDifferingOnlyInEditionData) {
  std::string src = Source("data/catalogue/radioprog.txt");
  auto v4 = databuild::read_catalogue(src, "v4");
  auto v3 = databuild::read_catalogue(src, "v3");
  // Both sizes are asserted, not just expected, because the loops below index up to 439 without a
  // further check.
  ASSERT_EQ(v4.size(), 440u);
  ASSERT_EQ(v3.size(), 440u);
  std::set<size_t> differ;
  for (size_t i = 0; i < 440; ++i)
    if (v4[i] != v3[i]) differ.insert(i);
  // Comparing whole sets catches both mistakes: a text that differs without being listed here, and
  // a listed text that has become the same in both editions. A new edition-dependent text must be
  // added to this list.
  EXPECT_EQ(differ, (std::set<size_t>{MSG_VERSION, MSG_EXTERNAL_ALARM_DECODE, MSG_COVERT_MIC, MSG_EXTERNAL_ALARM_INPUT,
                                      MSG_ON_OFF_DISPLAY, MSG_64_CHANNELS, MSG_SEND_KEYS_REPEATER, MSG_NO_CRYSTAL,
                                      MSG_ALARM_REPEAT, MSG_VARIABLE_DIGITS, MSG_NOTICE, MSG_CRADLE, MSG_UNSUPPORTED,
                                      MSG_PROGRAM_INFO}));
  for (size_t i = 0; i < 440; ++i) {
    // Wording that belongs to one edition must not turn up in the other. The number printed on
    // failure is that of the text.
    EXPECT_EQ(v3[i].find("Orthen"), std::string::npos) << i;
    EXPECT_EQ(v3[i].find("V4.00"), std::string::npos) << i;
    EXPECT_EQ(v4[i].find("Veldran"), std::string::npos) << i;
  }
  EXPECT_EQ(v4[MSG_VERSION], "V4.00");
  EXPECT_EQ(v3[MSG_VERSION], "V3.00");
  EXPECT_EQ(v4[MSG_KEY_LINE].size(), 80u);  // the function-key line fills the status row
  EXPECT_EQ(v4[MSG_EMPTY], "");
  // The start-screen lines fit the library's buffers.
  for (const auto* cat : {&v4, &v3}) {
    // Both editions are measured, since the notice is one of the texts that differ between them.
    EXPECT_LE((*cat)[MSG_PROGRAMMER].size(), 49u);
    EXPECT_LE((*cat)[MSG_NOTICE].size(), 45u);
    EXPECT_FALSE((*cat)[MSG_NOTICE].empty());
  }
}

TEST(Catalogues, HwselectHas141Texts) {
  EXPECT_EQ(databuild::read_catalogue(Source("data/catalogue/hwselect.txt"), "v4").size(), 141u);
}

TEST(Catalogues, ASourceWithAGapIsRefused) {
  // Numbers must run on from 0: the first source jumps from 0 to 2, the next gives 0 twice, and
  // the last never closes its quote.
  EXPECT_THROW(databuild::read_catalogue("0 A \"a\"\n2 C \"c\"\n", "v4"), databuild::SourceError);
  EXPECT_THROW(databuild::read_catalogue("0 A \"a\"\n0 B \"b\"\n", "v4"), databuild::SourceError);
  EXPECT_THROW(databuild::read_catalogue("0 A \"open\n", "v4"), databuild::SourceError);
  // Read as v3, text 1 takes the line tagged v3 and leaves out the one tagged v4. Text 0 checks
  // the escapes: \n becomes a line break, \" a quote and \x41 the letter A.
  auto texts =
      databuild::read_catalogue("0 A \"a\\n\\\"b\\\"\\x41\"\n1 THREE \"three\"\n1 v3 \"three\"\n1 v4 \"four\"\n", "v3");
  EXPECT_EQ(texts, (std::vector<std::string>{"a\n\"b\"A", "three"}));
}

// Every untagged text has a name, each name names one text, and the
// header of names says MSG_ and the name for its number.
TEST(Catalogues, EveryTextHasANameOfItsOwn) {
  // The line tagged v3 carries no name and adds none to the list. A name may begin with a digit
  // because the MSG_ put before it still makes a valid identifier.
  const std::vector<std::string> names = databuild::read_catalogue_names("0 TITLE \"a\"\n0 v3 \"b\"\n1 64_CHANNELS \"c\"\n");
  EXPECT_EQ(names, (std::vector<std::string>{"TITLE", "64_CHANNELS"}));
  const std::string header = databuild::build_catalogue_names_header(names, "some_catalogue");
  EXPECT_NE(header.find("namespace some_catalogue {"), std::string::npos) << header;
  EXPECT_NE(header.find("constexpr int16_t MSG_TITLE = 0;"), std::string::npos) << header;
  EXPECT_NE(header.find("constexpr int16_t MSG_64_CHANNELS = 1;"), std::string::npos) << header;
  // Each source breaks one rule, and why is printed when that source is wrongly accepted.
  const struct {
    const char* why;
    const char* source;
  } refused[] = {
      {"a name given twice", "0 SAME \"a\"\n1 SAME \"b\"\n"},
      {"a text without a name", "0 \"a\"\n"},
      {"a name in small letters", "0 title \"a\"\n"},
      {"a number missing", "0 A \"a\"\n2 C \"c\"\n"},
  };
  for (const auto& c : refused) EXPECT_THROW(databuild::read_catalogue_names(c.source), databuild::SourceError) << c.why;
  // The programs' catalogues themselves.
  for (const char* source : {"data/catalogue/radioprog.txt", "data/catalogue/hwselect.txt"})
    EXPECT_NO_THROW(databuild::read_catalogue_names(Source(source))) << source;
}

// A library number as the data files key it.
int FileNumber(int16_t number) { return static_cast<uint16_t>(number); }

TEST(LibraryMessages, EveryNumberTheProgramsAskForIsThereWithItsPlaceholders) {
  auto messages = databuild::read_library_messages(Source("data/library/messages.txt"));
  std::set<int> named;
  for (const platform::LibraryMessage& m : platform::LIBRARY_MESSAGES) {
    // Numbers above 0x7FFF are negative as int16_t, while the data file keys them as positive:
    // 0x8001 has to be looked up as 32769, not -32767.
    const int n = FileNumber(m.number);
    EXPECT_TRUE(named.insert(n).second) << m.name << " names a number named before";
    // Presence is asserted first because messages[n] on a standard map would quietly add an empty
    // text for a missing number.
    ASSERT_TRUE(messages.count(n)) << m.name;
    EXPECT_EQ(Placeholders(messages[n]), m.placeholders) << m.name;
  }
  // The keys list of logical keys 0..33 and the wrong-key window take no
  // arguments.
  auto expect_plain = [&](const auto& table) {
    for (const platform::KeyTexts& line : table) {
      for (int16_t number : {line.function, line.description}) {
        const int n = FileNumber(number);
        // A fatal assertion returns from the lambda only, so the second table is still checked
        // when the first one fails.
        ASSERT_TRUE(messages.count(n)) << std::hex << n;
        EXPECT_EQ(Placeholders(messages[n]), "") << std::hex << n;
      }
    }
  };
  expect_plain(platform::LIBRARY_KEY_TEXTS);
  expect_plain(platform::LIBRARY_HELP_KEY_LINES);
}

TEST(ErrorFile, EveryClassIsDefinedAndEndsInACatchAll) {
  auto classes = databuild::read_error_classes(Source("data/library/errors.txt"));
  auto messages = databuild::read_library_messages(Source("data/library/messages.txt"));
  for (int k = platform::ERROR_CLASS_FIRST; k <= platform::ERROR_CLASS_LAST; ++k) {
    ASSERT_TRUE(classes.count(k)) << std::hex << k;
    const auto& entries = classes[k].entries;
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(entries.empty());
    // A last entry with one of these two special values gives a class an answer for codes that no
    // earlier entry names.
    EXPECT_TRUE(entries.back().message == -1 || entries.back().message == -2) << std::hex << k;
    for (const auto& e : entries) {
      // -2 means the error code is itself the message number, -1 means the general library error
      // text, and other values are message numbers. An entry with message -2 and code 5 therefore
      // needs message 5 to exist.
      int m = e.message == -2   ? static_cast<uint16_t>(e.code)
              : e.message == -1 ? FileNumber(platform::LIB_LIBRARY_ERROR)
                                : static_cast<uint16_t>(e.message);
      EXPECT_TRUE(messages.count(m)) << std::hex << k << " gives " << m;
    }
  }
}

TEST(ErrorFile, EveryClassTheProgramsReportGivesMessagesWithItsArguments) {
  auto classes = databuild::read_error_classes(Source("data/library/errors.txt"));
  auto messages = databuild::read_library_messages(Source("data/library/messages.txt"));
  for (const platform::LibraryErrorClass& c : platform::LIBRARY_ERROR_CLASSES) {
    ASSERT_TRUE(classes.count(c.number)) << c.name;
    for (const auto& e : classes[c.number].entries) {
      // -1 would lead to the general library error text, which these classes may not fall back on.
      ASSERT_NE(e.message, -1) << c.name << " has no message of its own";
      const int m = static_cast<uint16_t>(e.message == -2 ? e.code : e.message);  // -2: the default
      ASSERT_TRUE(messages.count(m)) << c.name << " gives " << std::hex << m;
      // Each entry of a class must take the same placeholders, because the table holds one list of
      // them for the whole class.
      EXPECT_EQ(Placeholders(messages[m]), c.placeholders) << c.name << " gives " << std::hex << m;
    }
  }
}

TEST(Help, TopicsOfTheScreensAreThere) {
  auto prog = databuild::read_help(Source("data/help/radioprog.txt"));
  EXPECT_EQ(prog.count, 173);
  for (int t : {134, 135, 136, 137, 138, 139, 140, 141, 142, 144, 147, 148, 172})
    EXPECT_TRUE(prog.topics.count(t)) << t;
  auto sel = databuild::read_help(Source("data/help/hwselect.txt"));
  EXPECT_EQ(sel.count, 25);
  for (int t : {15, 16, 17, 18, 19, 20, 22}) EXPECT_TRUE(sel.topics.count(t)) << t;
  // Every page fits a help window.
  EXPECT_NO_THROW(databuild::build_help_file(prog));
  EXPECT_NO_THROW(databuild::build_help_file(sel));
}

TEST(Overlay, NamesEveryKeyOfTheKeysList) {
  auto overlay = databuild::read_overlay(Source("data/library/overlay.txt"));
  // The loop below indexes 0 to 33, so a shorter list has to end the test here.
  ASSERT_GE(overlay.key_names.size(), 34u);
  for (int k = 0; k < 34; ++k) EXPECT_FALSE(overlay.key_names[static_cast<size_t>(k)].empty()) << k;
  EXPECT_EQ(overlay.palettes.size(), 6u);
}

TEST(SignalFiles, SumCountsBytesAsSigned) {
  // As a signed byte 0xFF is -1, which wraps to 0xFFFFFFFF in 32 bits; summed unsigned it would be
  // only 0xFF.
  EXPECT_EQ(databuild::sum_signal_data({0xFF}), 0xFFFFFFFFu);
  EXPECT_EQ(databuild::sum_signal_data({0x7F, 0x80}), static_cast<uint32_t>(127 - 128));
  auto files = databuild::build_signal_files(databuild::read_plans(
      "plan 7\npage 5\n0 int 600\n1 text \"AB\"\nend\n"));
  // The page opens with 'P' and its number 5. Item 0 is its number and 600 with the high byte
  // first (0x02 * 256 + 0x58), item 1 is its number and "AB" closed by a zero, and 'X', 0 ends the
  // data.
  EXPECT_EQ(files.data, (databuild::Bytes{'P', 5, 0, 0x02, 0x58, 1, 'A', 'B', 0, 'X', 0}));
  // The size is asserted before index[1] is read; that second byte holds the plan number 7.
  ASSERT_EQ(files.index.size(), 12u);
  EXPECT_EQ(files.index[1], 7);
}

}  // namespace

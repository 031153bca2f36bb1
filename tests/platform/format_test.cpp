/*
 * Checks FormatText by comparing its output with literal strings. A table of formats, arguments
 * and expected texts drives one parameterized test, so each row runs as a test of its own, and a
 * separate test covers the size limit given as third argument.
 */
#include "platform/format.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

using platform::FormatText;
using platform::MsgArg;

struct FormatCase {
  const char* format;
  std::vector<MsgArg> args;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the format when a row fails,
// instead of the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatText(c.format, std::span<const MsgArg>(c.args)), c.expected);
}

// Integers are 16 bits wide unless the format has an l: -1 prints as 65535 with %u but 4294967295
// with %lu, and 70000 through %hd leaves 70000 - 65536 = 4464.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(
        FormatCase{"ZLP S/N: %d", {4001}, "ZLP S/N: 4001"},
        FormatCase{"%02X%02X %02X%01X", {0x84, 0x70, 0x00, 0x03}, "8470 003"},
        FormatCase{"%02x%02x%01x", {0x88, 0x02, 0x1}, "88021"},
        FormatCase{"<%s> Help, <%s> Exit", {"F1", "Esc"}, "<F1> Help, <Esc> Exit"},
        FormatCase{"%5d|%-5d|%05d", {42, 42, -42}, "   42|42   |-0042"},
        FormatCase{"%ld", {2147483647L}, "2147483647"},
        FormatCase{"%u %x", {-1, -1}, "65535 ffff"},
        FormatCase{"%lu", {-1}, "4294967295"},
        FormatCase{"%hd", {70000}, "4464"},
        FormatCase{"%c%c", {'o', 'k'}, "ok"},
        FormatCase{"%.3s", {"abcdef"}, "abc"},
        FormatCase{"100%%", {}, "100%"},
        // Placeholders that do not match their arguments print nothing.
        FormatCase{"a%sb", {7}, "ab"},
        FormatCase{"a%db", {"text"}, "ab"},
        FormatCase{"%s and %s", {"one"}, "one and "},
        FormatCase{"%n%p%q", {1, 2}, "%n%p%q"},
        FormatCase{"trailing %", {}, "trailing %"}));

TEST(Format, ResultIsBounded) {
  std::string big(5000, 'x');
  // The full text would be 10000 characters, so a size of exactly 399 shows it is cut, not
  // refused.
  EXPECT_EQ(FormatText("%s%s", {big, big}, 399).size(), 399u);
  EXPECT_EQ(FormatText("%999999d", {1}, 100).size(), 100u);
}

}  // namespace

// The channel table as the program starts with it, and the CHANNEL TABLE
// form's rows and links.
#include <array>

#include "personality_fixture.h"

namespace testpers {
namespace {

using personality::CH_NUMBER;
using personality::CH_RX_VALID;
using personality::CH_VALID_SCAN;
using personality::channel_field_index;

TEST(ChannelTableTest, EveryRowStartsEmptyWithItsChannelNumber) {
  ASSERT_EQ(personality::channel_rows.size(), 65u);
  for (size_t k = 0; k < personality::channel_rows.size(); ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const personality::ChannelRow& row = personality::channel_rows[k];
    EXPECT_EQ(row.channel_number, static_cast<int16_t>(k));
    EXPECT_EQ(row.rx_frequency, "00000000");
    EXPECT_EQ(row.tx_frequency, "00000000");
    EXPECT_EQ(row.rx_ctcss, ' ');
    EXPECT_EQ(row.tx_ctcss, ' ');
    const std::array<uint8_t, 8> flags = {row.rx_valid, row.rx_lockout, row.tx_valid, row.tx_lockout,
                                          row.selcall,  row.community_repeater, row.power, row.valid_scan};
    for (uint8_t f : flags) EXPECT_EQ(f, 0);
  }
}

TEST(ChannelTableTest, OnlyRxValidIsEditableBeforeAnyRule) {
  const std::array<uint16_t, 13> expected = {0x0009, 0x0000, 0x0018, 0x0018, 0x0018, 0x0018, 0x0018,
                                             0x0018, 0x0018, 0x0018, 0x0018, 0x0018, 0x0018};
  ASSERT_EQ(personality::channel_field_states.size(), 65u);
  for (size_t k = 0; k < personality::channel_field_states.size(); ++k)
    EXPECT_EQ(personality::channel_field_states[k], expected) << "row " << k;
}

class ChannelFormTest : public PersonalityTest {
 protected:
  forms::FormRecord& form = Keep(personality::build_channel_table_form());
};

TEST_F(ChannelFormTest, VisibleRowsShowChannelsOneToSixWithTheInitialOptionWords) {
  ASSERT_EQ(form.fields.size(), 79u);
  for (int r = 0; r < 6; ++r) {
    forms::FieldRecord& number = form.fields[static_cast<size_t>(1 + 13 * r)];
    ASSERT_EQ(number.type, forms::FIELD_INT);
    ASSERT_TRUE(number.IntValue());
    EXPECT_EQ(*number.IntValue(), r + 1) << "visible row " << r;
    for (int m = 0; m < 13; ++m)
      EXPECT_EQ(form.fields[static_cast<size_t>(channel_field_index(r, m))].options,
                personality::INITIAL_CHANNEL_FIELD_STATES[static_cast<size_t>(m)])
          << "visible row " << r << " member " << m;
  }
}

// The sideways moves at the two ends of the table reach no field (the
// window scrolls there); every other link is the linker's.
TEST_F(ChannelFormTest, SidewaysMovesStopAtTheTableEnds) {
  EXPECT_EQ(form.fields[2].left, forms::LINK_NONE);
  EXPECT_EQ(form.fields[78].right, forms::LINK_NONE);

  std::vector<forms::FieldRecord> linked(form.fields.size());
  for (size_t i = 0; i < form.fields.size(); ++i) {
    const forms::FieldRecord& f = form.fields[i];
    linked[i].up = f.up, linked[i].down = f.down, linked[i].left = f.left, linked[i].right = f.right;
    linked[i].previous = f.previous, linked[i].next = f.next;
  }
  forms::LinkFormFields(form, forms::LinkOrder::INDEX, true);
  // Left of Rx valid in row 0 and right of Valid scan in row 5 the linker
  // itself finds a neighbour (wrapping), so the builder did take them away.
  EXPECT_NE(form.fields[2].left, forms::LINK_NONE);
  EXPECT_NE(form.fields[78].right, forms::LINK_NONE);
  for (size_t i = 0; i < form.fields.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    const forms::FieldRecord& f = form.fields[i];
    EXPECT_EQ(f.up, linked[i].up);
    EXPECT_EQ(f.down, linked[i].down);
    if (i != 2) {
      EXPECT_EQ(f.left, linked[i].left);
    }
    if (i != 78) {
      EXPECT_EQ(f.right, linked[i].right);
    }
    EXPECT_EQ(f.previous, linked[i].previous);
    EXPECT_EQ(f.next, linked[i].next);
  }
}

}  // namespace
}  // namespace testpers

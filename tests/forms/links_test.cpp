// Neighbour links computed from where the fields' value areas lie.
#include "form_fixture.h"

namespace {

using namespace forms;
using testforms::FormTest;

struct Place {
  uint8_t row, col, width;
  uint16_t options = 0;
};

class Links : public FormTest {
 protected:
  void Build(std::vector<Place> places) {
    MakeForm(static_cast<uint8_t>(places.size()));
    for (size_t i = 0; i < places.size(); ++i)
      DefineField(Field(static_cast<int>(i)), FIELD_TEXT, 0, places[i].options, -1, 0, 0, -1, places[i].row,
                  places[i].col, places[i].width, -1, -1);
  }
  // up, down, left, right, previous, next of field i.
  std::vector<int> L(int i) {
    FieldRecord& f = Field(i);
    return {f.up, f.down, f.left, f.right, f.previous, f.next};
  }
};

constexpr int N = LINK_NONE;

TEST_F(Links, TwoFieldsOnOneRowAreEachOthersLeftAndRight) {
  Build({{2, 10, 5}, {2, 20, 5}});
  LinkFormFields(*form, LinkOrder::INDEX, false);
  EXPECT_EQ(L(0), (std::vector<int>{N, N, N, 1, 1, 1}));
  EXPECT_EQ(L(1), (std::vector<int>{N, N, 0, N, 0, 0}));
}

TEST_F(Links, EqualDistancesGoToTheLowerIndex) {
  // Fields 0 (columns 5..12) and 1 (15..25) on row 1, field 2 on row 3 at 10..19.
  Build({{1, 5, 8}, {1, 15, 11}, {3, 10, 10}});
  LinkFormFields(*form, LinkOrder::INDEX, false);
  EXPECT_EQ(Field(2).up, 0);
  EXPECT_EQ(Field(0).down, 2);
  EXPECT_EQ(Field(1).down, 2);
}

TEST_F(Links, AFieldOverlappingNothingHasNoUpOrDown) {
  Build({{1, 0, 5}, {3, 40, 5}});
  LinkFormFields(*form, LinkOrder::INDEX, false);
  EXPECT_EQ(Field(0).down, N);
  EXPECT_EQ(Field(1).up, N);
}

TEST_F(Links, TwoRowsOfThreeInIndexOrderWithWrap) {
  Build({{1, 0, 5}, {1, 10, 5}, {1, 20, 5}, {3, 0, 5}, {3, 10, 5}, {3, 20, 5}});
  LinkFormFields(*form, LinkOrder::INDEX, true);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Field(i).next, (i + 1) % 6) << i;
    EXPECT_EQ(Field(i).previous, (i + 5) % 6) << i;
  }
  EXPECT_EQ(Field(2).right, 3);  // the end of row one goes on to the start of row two
  EXPECT_EQ(Field(3).left, 2);
  EXPECT_EQ(Field(5).right, 0);  // the last field goes round to the first
  EXPECT_EQ(Field(0).left, 5);
  EXPECT_EQ(Field(1).down, 4);
  EXPECT_EQ(Field(4).up, 1);
}

TEST_F(Links, ColumnsOrderRunsDownEachColumnThenOnToTheNext) {
  // Two columns of two: order 1 chains 0, 2 (down), then 1, 3.
  Build({{1, 0, 5}, {1, 20, 5}, {3, 0, 5}, {3, 20, 5}});
  form->first = 0;
  form->last = 3;
  LinkFormFields(*form, LinkOrder::COLUMNS, false);
  EXPECT_EQ(Field(0).next, 2);
  EXPECT_EQ(Field(2).next, 1);  // the column's end goes on to the next column
  EXPECT_EQ(Field(1).previous, 2);
  EXPECT_EQ(Field(1).next, 3);
  EXPECT_EQ(Field(3).next, 0);  // last to first
  EXPECT_EQ(Field(0).previous, 3);
}

TEST_F(Links, RowsOrderRunsAlongEachRowThenDown) {
  Build({{1, 0, 5}, {3, 0, 5}, {1, 20, 5}, {3, 20, 5}});
  form->last = 3;
  LinkFormFields(*form, LinkOrder::ROWS, false);
  EXPECT_EQ(Field(0).next, 2);
  EXPECT_EQ(Field(2).next, 1);
  EXPECT_EQ(Field(1).next, 3);
  EXPECT_EQ(Field(3).next, 0);
}

TEST_F(Links, OrderZeroResetsTheFirstField) {
  Build({{1, 0, 5}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5}});
  form->first = 3;
  LinkFormFields(*form, LinkOrder::INDEX, false);
  EXPECT_EQ(form->first, 0);
  EXPECT_EQ(form->last, 3);
}

TEST_F(Links, OneFieldLinksOnlyToItself) {
  Build({{1, 0, 5}});
  LinkFormFields(*form, LinkOrder::INDEX, true);
  EXPECT_EQ(L(0), (std::vector<int>{N, N, 0, 0, 0, 0}));
}

TEST_F(Links, UnlinkedFieldsAreLeftOutAndTheLinkedOnesStillGoRound) {
  // The first and last fields are unlinked: the chain runs round the others.
  Build({{1, 0, 5, FIELD_OPT_UNLINKED}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5, FIELD_OPT_UNLINKED}});
  LinkFormFields(*form, LinkOrder::INDEX, true);
  EXPECT_EQ(L(0), (std::vector<int>{N, N, N, N, N, N}));
  EXPECT_EQ(L(3), (std::vector<int>{N, N, N, N, N, N}));
  EXPECT_EQ(Field(1).next, 2);
  EXPECT_EQ(Field(2).next, 1);
  EXPECT_EQ(Field(1).previous, 2);
  EXPECT_EQ(Field(1).up, N);  // not the unlinked field above
  EXPECT_EQ(Field(1).left, 2);
  EXPECT_EQ(Field(2).right, 1);
  EXPECT_EQ(Field(1).right, 2);  // wrap: row end to the next row below
}

TEST_F(Links, WithoutTheWorkTableTheLinksStayAsTheyWere) {
  Build({{1, 0, 5}, {1, 10, 5}});
  platform::FailAllocationAfter(0);
  EXPECT_EQ(LinkFormFields(*form, LinkOrder::INDEX, true), 0);
  EXPECT_EQ(L(0), (std::vector<int>{N, N, N, N, N, N}));
}

}  // namespace

/*
 * An armed failure must return null for one allocation, then let later ones succeed.
 */
#include "platform/alloc.h"

#include <gtest/gtest.h>

namespace {

TEST(Alloc, ArmedFailureHitsExactlyTheChosenAllocation) {
  // The 1 is how many allocations succeed first, so b fails.
  platform::FailAllocationAfter(1);
  int* a = platform::NewObject<int>(1);
  int* b = platform::NewArray<int>(4);
  int* c = platform::NewObject<int>(3);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  delete a;
  delete c;
  platform::FailAllocationAfter(0);
  platform::ClearAllocationFailure();
  int* d = platform::NewObject<int>(4);
  EXPECT_NE(d, nullptr);
  delete d;
}

}  // namespace

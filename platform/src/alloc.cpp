/*
 * Counts down to one forced allocation failure: with 2 set, two checks pass, the third fails and
 * later ones pass.
 */
#include "platform/alloc.h"

namespace platform {
namespace {
int g_fail_after = -1;
}

void FailAllocationAfter(int after) { g_fail_after = after < 0 ? -1 : after; }
void ClearAllocationFailure() { g_fail_after = -1; }

bool AllocationAllowed() {
  if (g_fail_after < 0) return true;
  if (g_fail_after == 0) {
    g_fail_after = -1;
    return false;
  }
  --g_fail_after;
  return true;
}

}  // namespace platform

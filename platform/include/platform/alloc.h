// Allocation for code that has out-of-memory paths. Tests can make an
// allocation fail on purpose to reach those paths.
#pragma once
#include <memory>
#include <new>
#include <utility>

namespace platform {

// Makes the allocation `after` allocations from now fail (0: the next one).
void FailAllocationAfter(int after);
void ClearAllocationFailure();
// Counts one allocation; false when this one is to fail.
bool AllocationAllowed();

template <class T, class... Args>
T* NewObject(Args&&... args) {
  if (!AllocationAllowed()) return nullptr;
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

template <class T>
T* NewArray(size_t n) {
  if (!AllocationAllowed()) return nullptr;
  return new (std::nothrow) T[n]();
}

}  // namespace platform

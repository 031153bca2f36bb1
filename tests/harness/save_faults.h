// Saves that fail at a DOS file operation: a table's case, and the fault
// hook that makes it; and the operations a save ran, in order.
#pragma once
#include <memory>
#include <ostream>
#include <vector>

#include "platform/dos.h"

namespace harness {

// The n-th call at the point fails with the error (0: every call).
struct SaveFault {
  const char* name;
  platform::dos::FaultPoint point;
  int error;
  int nth = 0;
};
void PrintTo(const SaveFault& c, std::ostream* os);

// Installs the hook that makes the fault; SetFaultInjection(nullptr) ends it.
void InjectSaveFault(const SaveFault& c);

// Every host file operation from now on, in order, until
// SetOperationObserver(nullptr) or ResetDos.
std::shared_ptr<const std::vector<platform::dos::FileOperation>> RecordFileOperations();

}  // namespace harness

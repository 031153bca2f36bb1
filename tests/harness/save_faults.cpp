/*
 * Installs hooks in the DOS layer that fail a chosen file operation or record those that run.
 */
#include "save_faults.h"

#include <memory>

namespace harness {

void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

void InjectSaveFault(const SaveFault& c) {
  // Shared, so that copies of the hook keep one count. Calls at other points are not counted.
  auto calls = std::make_shared<int>(0);
  platform::dos::SetFaultInjection([c, calls](platform::dos::FaultPoint p) {
    return p == c.point && (c.nth == 0 || ++*calls == c.nth) ? c.error : 0;
  });
}

std::shared_ptr<const std::vector<platform::dos::FileOperation>> RecordFileOperations() {
  auto operations = std::make_shared<std::vector<platform::dos::FileOperation>>();
  platform::dos::SetOperationObserver(
      [operations](const platform::dos::FileOperation& operation) { operations->push_back(operation); });
  return operations;
}

}  // namespace harness

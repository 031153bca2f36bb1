#include "platform/printer_fake.h"

namespace platform {

struct FakePrinter::State {
  struct Fault {
    Op op;
    int countdown;
    PrinterStatus status;
  };
  std::vector<Fault> faults;
  std::function<void(std::string_view)> observer;
  std::vector<std::string> jobs;
  std::vector<int> deadlines;
  int opens = 0, writes = 0, closes = 0;
  bool port = true;

  // The status of this operation: a planned fault whose turn it is.
  PrinterStatus Take(Op op) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      // Only faults for the same operation count down. One planned for the second write goes from
      // 2 to 1 on the first, reaches 0 and fires on the second, and is then erased, so the third
      // succeeds.
      if (it->op != op || --it->countdown > 0) continue;
      const PrinterStatus status = it->status;
      faults.erase(it);
      return status;
    }
    return PrinterStatus::Ok;
  }
};

namespace {

class FakeDevice : public PrinterDevice {
 public:
  FakeDevice(std::shared_ptr<FakePrinter::State> state, size_t job)
      : state_(std::move(state)), job_(job), port_(state_->port) {}
  PrinterStatus Write(std::string_view bytes, int deadline_ms) override {
    ++state_->writes;
    state_->deadlines.push_back(deadline_ms);
    const PrinterStatus status = state_->Take(FakePrinter::Op::Write);
    if (status != PrinterStatus::Ok) return status;
    state_->jobs[job_].append(bytes);
    if (state_->observer) state_->observer(bytes);
    return PrinterStatus::Ok;
  }
  PrinterStatus Close() override {
    ++state_->closes;
    return state_->Take(FakePrinter::Op::Close);
  }
  bool IsPort() const override { return port_; }

 private:
  std::shared_ptr<FakePrinter::State> state_;
  size_t job_;
  bool port_;
};

}  // namespace

FakePrinter::FakePrinter() : state_(std::make_shared<State>()) {}

PrinterFactory FakePrinter::Factory() {
  return [state = state_]() -> std::unique_ptr<PrinterDevice> {
    ++state->opens;
    // A failed open is counted but adds no job, and its status is reduced to a null device.
    if (state->Take(Op::Open) != PrinterStatus::Ok) return nullptr;
    state->jobs.emplace_back();
    return std::make_unique<FakeDevice>(state, state->jobs.size() - 1);
  };
}

void FakePrinter::FailAt(Op op, int nth, PrinterStatus status) {
  state_->faults.push_back({op, nth < 1 ? 1 : nth, status});
}

void FakePrinter::ActAsSpooler() { state_->port = false; }

void FakePrinter::OnWrite(std::function<void(std::string_view)> observer) { state_->observer = std::move(observer); }

std::string FakePrinter::Printed() const {
  std::string all;
  for (const std::string& job : state_->jobs) all += job;
  return all;
}
std::vector<std::string> FakePrinter::Jobs() const { return state_->jobs; }
std::vector<int> FakePrinter::Deadlines() const { return state_->deadlines; }
int FakePrinter::Opens() const { return state_->opens; }
int FakePrinter::Writes() const { return state_->writes; }
int FakePrinter::Closes() const { return state_->closes; }

}  // namespace platform

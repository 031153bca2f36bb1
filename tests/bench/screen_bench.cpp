// How much a screen update costs: a window drawn and presented, and a
// present with nothing changed (what every key wait does).
#include <benchmark/benchmark.h>

#include "platform/screen.h"
#include "platform/window.h"
#include "screen_session.h"

namespace {

using namespace platform;

void BM_WindowDrawAndPresent(benchmark::State& state) {
  harness::ScreenSession session;
  WindowSpec spec;
  spec.top = 2;
  spec.left = 1;
  spec.height = 22;
  spec.width = 78;
  spec.content_rows = 18;
  spec.content_cols = 76;
  spec.border_style = 2;
  spec.title = "CHANNEL TABLE";
  for (auto _ : state) {
    WindowHandle w = OpenWindow(spec);
    SelectWindow(w);
    for (int r = 0; r < 18; ++r) PutText(r, 0, "001 Yes 146.12500 No  A  Yes 146.12500 No  A", r % 3);
    UpdateWindow(w);
    FlushScreen();
    CloseWindow(w);
    FlushScreen();
  }
}
BENCHMARK(BM_WindowDrawAndPresent);

void BM_PresentUnchanged(benchmark::State& state) {
  harness::ScreenSession session;
  FlushScreen();
  for (auto _ : state) FlushScreen();
  state.counters["changed"] = session.Display().LastChangedCells();
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace

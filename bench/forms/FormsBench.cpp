// Creating and showing Form1, from reading its layout to its first paint, against a window of
// the same sixteen Qt widgets built by hand, on the offscreen platform. The goal is at most
// 1.2 times the hand-built window. The two take turns, so that a busy machine slows both:
//   QT_QPA_PLATFORM=offscreen forms_bench --benchmark_min_time=0.5 --benchmark_repetitions=10
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

#include "bench/support/HandBuiltForm1.h"
#include "forms/TFont.h"
#include "ui/Unit1.h"

namespace {

// Notes the first paint of the window it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Shows window and returns once it is on the screen as the user first sees it: painted,
// active, and painted again with its first control's focus, whichever comes first.
void ShowAndPaint(QWidget& window) {
  PaintWatch watch;
  window.installEventFilter(&watch);
  window.show();
  while (!watch.painted || !window.isActiveWindow()) QCoreApplication::processEvents();
  // The children paint in the same pass as the window, and the focus repaints its control.
  QCoreApplication::processEvents();
  window.removeEventFilter(&watch);
}

// Times make() and the first paint of what it makes; the window is closed untimed.
template <class Make>
void CreateAndShow(benchmark::State& state, Make make) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto window = make();
    ShowAndPaint(*window);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    window.reset();
    QCoreApplication::processEvents();
  }
}

// The same window written out in code: no layout, no settings by name, no fitting.
std::unique_ptr<QWidget> HandBuiltWindow() {
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle("q5");
  window->setFont(forms::ToQFont(forms::FontSettings{}));
  bench::AddHandBuiltForm1Controls(window.get());
  window->move(297, 135);
  window->resize(692, 476);  // 696 x 480 with the offscreen platform's frame
  return window;
}

void HandBuiltCreateAndShow(benchmark::State& state) { CreateAndShow(state, HandBuiltWindow); }

void Form1CreateAndShow(benchmark::State& state) {
  CreateAndShow(state, [] { return std::make_unique<TForm1>(); });
}

template <class Make>
void CreateOnly(benchmark::State& state, Make make) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto window = make();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    window.reset();
    QCoreApplication::processEvents();
  }
}
void HandBuiltCreate(benchmark::State& state) { CreateOnly(state, HandBuiltWindow); }
void Form1Create(benchmark::State& state) {
  CreateOnly(state, [] { return std::make_unique<TForm1>(); });
}
BENCHMARK(HandBuiltCreate)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Form1Create)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HandBuiltCreateAndShow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Form1CreateAndShow)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The worst frames of every style: composing one frame at each progress value 1..99 (the
// fastest of a few tries at each), at 1920 x 1080 and 3840 x 2160. Each style's benchmark
// reports its slowest frame and the 99th percentile over the 99 values as counters, in
// milliseconds, both in elapsed time (worst_ms, p99_ms) and in the processor time of the
// thread (worst_cpu_ms, p99_cpu_ms), which a busy machine disturbs less. A memcpy of one frame
// timed beside every frame gives each style its own baseline (copy_ms, copy_cpu_ms), and
// BM_Memcpy times the copy on its own as the baseline of the whole run.
// bench/worst_frame_table.sh turns the output into a table of times and ratios.
//
// usage: fxworst [--benchmark_filter=BM_Worst/168/.*] [other Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "effects/EffectTable.h"
#include "effects/FrameComposer.h"
#include "NoisePicture.h"

namespace {

constexpr std::array<int, 2> kWidths = {1920, 3840};
constexpr int kTries = 3;

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time this thread has used, in milliseconds.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The slowest of the frame times and the second slowest, the 99th percentile of 99 frames.
std::pair<double, double> WorstTwo(std::vector<double> frames) {
  std::sort(frames.begin(), frames.end());
  return {frames.back(), frames[frames.size() - 2]};
}

// The fastest of kTries runs of f, in elapsed and in processor time.
struct Timing {
  double real = 1e300;
  double cpu = 1e300;
};

template <typename F>
Timing Fastest(F f) {
  Timing fastest;
  for (int i = 0; i < kTries; ++i) {
    const double startCpu = ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    fastest.real = std::min(fastest.real, Milliseconds(std::chrono::steady_clock::now() - start));
    fastest.cpu = std::min(fastest.cpu, ThreadMilliseconds() - startCpu);
  }
  return fastest;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Beside each frame, one memcpy of a frame is timed the same way; their median (copy_ms,
// copy_cpu_ms) is a baseline taken under the same load as the frames.
void BM_Worst(benchmark::State& state, int style, int width) {
  const int height = width * 9 / 16;
  const Bitmap oldPicture = NoisePicture(width, height, 1);
  const Bitmap newPicture = NoisePicture(width, height, 2);
  Bitmap screen(width, height);
  const std::size_t bytes = screen.Stride() * static_cast<std::size_t>(height);
  std::vector<double> frames;
  std::vector<double> cpuFrames;
  std::vector<double> copies;
  std::vector<double> cpuCopies;
  int worstProgress = 0;
  for (auto _ : state) {
    for (int progress = 1; progress <= 99; ++progress) {
      const Timing frame = Fastest([&] {
        RenderFrame(screen, oldPicture, newPicture, style, progress);
        benchmark::DoNotOptimize(screen.Bits());
      });
      const Timing copy = Fastest([&] {
        std::memcpy(screen.Bits(), oldPicture.Bits(), bytes);
        benchmark::DoNotOptimize(screen.Bits());
      });
      if (cpuFrames.empty() || frame.cpu > *std::max_element(cpuFrames.begin(), cpuFrames.end()))
        worstProgress = progress;
      frames.push_back(frame.real);
      cpuFrames.push_back(frame.cpu);
      copies.push_back(copy.real);
      cpuCopies.push_back(copy.cpu);
    }
  }
  std::tie(state.counters["worst_ms"], state.counters["p99_ms"]) = WorstTwo(frames);
  std::tie(state.counters["worst_cpu_ms"], state.counters["p99_cpu_ms"]) = WorstTwo(cpuFrames);
  state.counters["copy_ms"] = Median(copies);
  state.counters["copy_cpu_ms"] = Median(cpuCopies);
  state.counters["worst_progress"] = worstProgress;  // by processor time
  state.SetLabel(StyleName(style));
}

void BM_Memcpy(benchmark::State& state, int width) {
  const int height = width * 9 / 16;
  const Bitmap from = NoisePicture(width, height, 1);
  Bitmap to(width, height);
  const std::size_t bytes = to.Stride() * static_cast<std::size_t>(height);
  for (auto _ : state) {
    std::memcpy(to.Bits(), from.Bits(), bytes);
    benchmark::DoNotOptimize(to.Bits());
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int style = 1; style <= kLastStyle; ++style)
    for (const int width : kWidths)
      benchmark::RegisterBenchmark(
          ("BM_Worst/" + std::to_string(style) + "/" + std::to_string(width)).c_str(), BM_Worst,
          style, width)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  // The baseline comes last: the CSV output takes its columns from the first benchmark, so
  // that one must carry the counters.
  for (const int width : kWidths)
    benchmark::RegisterBenchmark(("BM_Memcpy/" + std::to_string(width)).c_str(), BM_Memcpy, width)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

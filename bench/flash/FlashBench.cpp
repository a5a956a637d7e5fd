// The Flash control's figures: the time from loading a movie to its first frame, for the first
// movie of a fresh control (its page and Ruffle start too) and for a later movie in the same
// page, alone and as items of a show window, and the memory of the whole process tree (this
// process and the web engine's helpers) while a movie plays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "host/ShowApplication.h"
#include "host/ShowSaver.h"
#include "players/web/FlashControl.h"
#include "players/web/FlashPlayer.h"
#include "players/web/FlashScheme.h"
#include "tests/host/ShowFixture.h"
#include "tests/web/TestMovies.h"

namespace {

void WriteMovieTo(const std::string& path, int frames) {
  const auto bytes = CountingMovie(frames, 24);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string WriteMovie(const QTemporaryDir& dir, const std::string& name, int frames) {
  const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
  WriteMovieTo(path, frames);
  return path;
}

// Loads and starts movie; returns the milliseconds to its first frame.
double StartMovie(TFlashControl& control, const std::string& movie) {
  control.SetMovie(movie);
  control.Play();
  while (control.MillisecondsToFirstFrame() < 0) QTest::qWait(1);
  return double(control.MillisecondsToFirstFrame());
}

// The kind of a web engine process from its command line: its --type (a utility's service, such
// as "network" or "audio"), "browser" for a process without one. A renderer forked from the
// zygote keeps the zygote's command line: the zygote is the one whose parent is no zygote.
std::string ProcessKind(pid_t pid, const std::string& parentKind) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  std::string kind = "browser";
  for (std::string arg; std::getline(file, arg, '\0');) {
    if (arg.rfind("--type=", 0) == 0 && kind == "browser") kind = arg.substr(7);
    if (arg.rfind("--utility-sub-type=", 0) == 0) {
      const std::string service = arg.substr(19);
      kind = service.substr(0, service.find('.'));
    }
  }
  return kind == "zygote" && parentKind == "zygote" ? "renderer" : kind;
}

// Each process of the tree below root (root included) with its parent.
std::map<pid_t, pid_t> ProcessTree(pid_t root) {
  std::map<pid_t, pid_t> tree{{root, 0}};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : QDir("/proc").entryList(QDir::Dirs)) {
      bool isPid = false;
      const pid_t pid = entry.toInt(&isPid);
      if (!isPid || tree.count(pid)) continue;
      std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state;
      pid_t parent = 0;
      rest >> state >> parent;
      if (tree.count(parent)) grew = tree.emplace(pid, parent).second || grew;
    }
  }
  return tree;
}

long PssKiB(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string key; rollup >> key;) {
    long value = 0;
    if (key == "Pss:" && rollup >> value) return value;
  }
  return 0;
}

// The proportional set size of this process and every process below it, in all and by process
// kind, with the number of processes; each counter's name starts with prefix.
void CountTreePss(benchmark::State& state, const std::string& prefix = "") {
  const std::map<pid_t, pid_t> tree = ProcessTree(getpid());
  std::map<pid_t, std::string> kinds;
  const std::function<std::string(pid_t)> kindOf = [&](pid_t pid) {
    if (!kinds.count(pid)) {
      const pid_t parent = tree.at(pid);
      kinds[pid] = ProcessKind(pid, tree.count(parent) ? kindOf(parent) : "");
    }
    return kinds[pid];
  };
  std::map<std::string, double> mib;
  double total = 0;
  for (const auto& [pid, parent] : tree) {
    const double size = double(PssKiB(pid)) / 1024.0;
    mib[kindOf(pid)] += size;
    total += size;
  }
  for (const auto& [kind, size] : mib) state.counters[prefix + "pss_" + kind + "_MiB"] = size;
  state.counters[prefix + "tree_pss_MiB"] = total;
  state.counters[prefix + "processes"] = double(tree.size());
}

// The counters show where the first movie's time goes: each start-up step's milliseconds from
// the control's construction (see TFlashControl::StartSteps).
void FirstMovieToFirstFrame(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string movie = WriteMovie(dir, "first.swf", 240);
  std::map<std::string, double> steps;
  for (auto _ : state) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto* control = new TFlashControl(&window);
    control->show();
    control->AlignToParent();
    state.SetIterationTime(StartMovie(*control, movie) / 1000.0);
    for (const auto& [step, ms] : control->StartSteps()) steps[step.toStdString()] += double(ms);
  }
  for (const auto& [step, ms] : steps)
    state.counters[step + "_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

// A later movie in the same page, loaded as it comes (range 0) or loaded ahead while the movie
// before plays (range 1), as a show does where it knows the next movie and the movie before
// plays long enough (ShowMoviesToFirstFrame has short ones). The memory is counted
// while the last movie plays, and with the next one loaded ahead ("ahead_" counters).
void LaterMovieToFirstFrame(benchmark::State& state) {
  const bool ahead = state.range(0) == 1;
  QTemporaryDir dir;
  const std::string first = WriteMovie(dir, "first.swf", 240);
  const std::string later = WriteMovie(dir, "later.swf", 240);
  QWidget window;
  window.resize(800, 600);
  window.show();
  auto* control = new TFlashControl(&window);
  control->show();
  control->AlignToParent();
  StartMovie(*control, first);
  for (auto _ : state) {
    if (ahead) control->PrepareMovie(later);
    QTest::qWait(1000);  // as in a show, the movie before plays for a while
    while (ahead && !control->MoviePrepared()) QTest::qWait(10);  // long enough to load ahead
    state.SetIterationTime(StartMovie(*control, later) / 1000.0);
  }
  QTest::qWait(2000);  // the movie plays on
  CountTreePss(state);
  if (!ahead) return;
  control->PrepareMovie(later);
  while (!control->MoviePrepared()) QTest::qWait(10);
  QTest::qWait(1000);
  CountTreePss(state, "ahead_");
}

// The floor under the Flash page's memory: the process tree with a page of the same profile
// and scheme that holds nothing.
void EmptyPageMemory(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    QWebEngineProfile profile;
    profile.installUrlSchemeHandler(kFlashScheme, new TFlashSchemeHandler(&profile));
    auto* page = new QWebEnginePage(&profile, &window);
    QWebEngineView view(&window);
    view.setPage(page);
    view.resize(window.size());
    view.show();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&loaded] { loaded = true; });
    view.setHtml("<!DOCTYPE html><html><body></body></html>", QUrl(kFlashPageUrl));
    while (!loaded) QTest::qWait(10);
    QTest::qWait(3000);
    CountTreePss(state);
    delete page;
  }
}

// The milliseconds from PlayFlash to the first frame of the movie now playing in window.
double ShownMovieToFirstFrame(const TfrmShowSaver& window) {
  while (window.FlashPlayer->FlashMovie->MillisecondsToFirstFrame() < 0) QTest::qWait(1);
  return double(window.FlashPlayer->FlashMovie->MillisecondsToFirstFrame());
}

// A show of two short Flash movies in a fresh show window: the manual time is the first movie's,
// the counter the second one's, which loads into the page the first one started.
void ShowMoviesToFirstFrame(benchmark::State& state) {
  ShowData showData;
  showData.showKind = ikFlash;
  showData.muteFlash = true;
  showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
  showData.items = {{ikFlash, "", "first.swf", ".swf"}, {ikFlash, "", "later.swf", ".swf"}};
  double later = 0;
  for (auto _ : state) {
    const TTestShow show(showData);
    WriteMovieTo(show.Folder() + "first.swf", 12);
    WriteMovieTo(show.Folder() + "later.swf", 6);
    TfrmShowSaver window(nullptr, TShowWindowOptions{show.PlayerPath(), 0});
    window.setGeometry(0, 0, 800, 600);
    window.show();
    state.SetIterationTime(ShownMovieToFirstFrame(window) / 1000.0);
    while (window.CurrentItem != 1) QTest::qWait(1);
    later += ShownMovieToFirstFrame(window);
  }
  state.counters["later_movie_ms"] = benchmark::Counter(later, benchmark::Counter::kAvgIterations);
}

BENCHMARK(FirstMovieToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaterMovieToFirstFrame)
    ->ArgName("ahead")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(EmptyPageMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ShowMoviesToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("SHOWSAVER_POWEROFF_COMMAND", "true");  // a show window never powers this machine off
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  TShowApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

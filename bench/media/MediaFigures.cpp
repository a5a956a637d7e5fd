// Measures figures of the video player with the player executable itself, on the display it
// runs on (X11 or Wayland):
//
//   media_figures gap <player> [transitions]          the time from the end of one video to the
//                                                     first frame of the next, over 20 or the
//                                                     given number of transitions (X11 only: it
//                                                     reads the screen); also how long
//                                                     each screen read takes, and the steps
//                                                     of the player's own log in between
//   media_figures cpu [options] <player> <video>      processor time while a video plays full
//                                                     screen
//   media_figures cpu [options] -- <command...>       the same for another player's command
//
// With --server, the display server's processor time in the same interval is given too: it
// draws what the players hand it. With --profile FILE, perf samples the player in the same
// interval into FILE: the video decoder's share of the samples tells the processor time per
// decoded frame apart from the frames a busy machine lets the player decode.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "showdata/ShowWriter.h"

namespace {

constexpr int kFrames = 25;  // one second at 25 frames per second
constexpr double kFrameMs = 40.0;
// A change of the screen is timed to within the time since the read before the one that saw it:
// the gaps whose both ends were seen that closely are also given apart (a starved reader's are
// not).
constexpr double kSharpMs = 2.0;

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A video of one colour whose last frame is blue, so that its end can be seen. Colours are
// limited-range Y, Cb, Cr.
void WriteMarkedY4m(const std::string& path, int y, int cb, int cr) {
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W320 H240 F25:1 Ip A1:1 C420jpeg\n";
  auto frame = [](int fy, int fcb, int fcr) {
    std::string f(320 * 240, static_cast<char>(fy));
    f.append(160 * 120, static_cast<char>(fcb));
    f.append(160 * 120, static_cast<char>(fcr));
    return f;
  };
  const std::string body = frame(y, cb, cr);
  for (int i = 0; i < kFrames - 1; ++i) out << "FRAME\n" << body;
  out << "FRAME\n" << frame(41, 240, 110);
}

// A player copy playing items in order, filling the screen, with no exit trigger but the
// screen-saver command.
QString MakeShow(const QTemporaryDir& dir, const QString& player,
                 const std::vector<std::string>& videos) {
  ShowData contents;
  contents.showKind = ikVideo;
  contents.fitMode = 1;
  contents.exitOnMouseMove = contents.exitOnClick = contents.exitOnKey = false;
  contents.absolutePaths = true;
  for (const auto& video : videos) {
    const auto slash = video.rfind('/');
    contents.items.push_back({ikVideo, video.substr(0, slash + 1), video.substr(slash + 1), ""});
  }
  const std::string show = dir.filePath("show.krv").toStdString();
  WriteBytes(show, EncodeShow(contents));
  const QString copy = dir.filePath("show.scr");
  QFile::copy(player, copy);
  std::ofstream(copy.toStdString(), std::ios::binary | std::ios::app) << [&] {
    const auto trailer = EncodeTrailer(show);
    return std::string(trailer.begin(), trailer.end());
  }();
  QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
  return copy;
}

char Classify(const QColor& c) {
  if (c.red() > 160 && c.green() < 90 && c.blue() < 90) return 'R';
  if (c.green() > 160 && c.red() < 90 && c.blue() < 90) return 'G';
  if (c.blue() > 160 && c.red() < 90 && c.green() < 90) return 'B';
  return '-';
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The player's own log of the way from one video to the next: for each step, the median time
// from the end of the video before, in ms.
void PrintSteps(const QString& logPath) {
  const std::vector<std::string> steps = {"video-frame", "video-shown", "item-done", "video-switch",
                                          "item-start"};
  std::vector<std::vector<double>> offsets(steps.size());
  std::ifstream log(logPath.toStdString());
  double endAt = -1;
  for (std::string line; std::getline(log, line);) {
    // 2026-12-11 14:03:07.512 [0] event ...
    int hours = 0, minutes = 0;
    double seconds = 0;
    char event[32] = {};
    if (std::sscanf(line.c_str(), "%*d-%*d-%*d %d:%d:%lf [%*d] %31s", &hours, &minutes, &seconds,
                    event) != 4)
      continue;
    const double at = ((hours * 60 + minutes) * 60 + seconds) * 1000;
    if (std::string_view(event) == "video-end") endAt = at;
    const auto step = std::find(steps.begin(), steps.end(), event);
    if (endAt >= 0 && step != steps.end()) offsets[step - steps.begin()].push_back(at - endAt);
  }
  std::printf("  the player's log, median ms after the end of a video:");
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!offsets[i].empty()) std::printf(" %s %.0f", steps[i].c_str(), Median(offsets[i]));
  std::printf("\n");
}

void MeasureGap(const QString& player, std::size_t transitions) {
  QTemporaryDir dir;
  const std::string red = dir.filePath("red.y4m").toStdString();
  const std::string green = dir.filePath("green.y4m").toStdString();
  WriteMarkedY4m(red, 81, 90, 240);
  WriteMarkedY4m(green, 145, 54, 34);
  QProcess process;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SHOWSAVER_LOG", dir.filePath("show.log"));
  process.setProcessEnvironment(environment);
  process.start(MakeShow(dir, player, {red, green}), {});
  process.waitForStarted();

  QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint centre = screen->geometry().center();
  QElapsedTimer clock;
  clock.start();
  char shown = '-';
  double lastFrameAt = -1;      // when the blue last frame of the video before came up
  bool lastFrameSharp = false;  // and it was seen within kSharpMs
  std::vector<double> gaps;
  std::vector<double> sharpGaps;  // those whose both ends were seen within kSharpMs
  int blanks = 0;                 // times something else than a frame came between two videos
  const auto timeoutMs = static_cast<qint64>(transitions) * 3000 + 10000;
  std::vector<double> reads;      // how long each screen read took
  std::vector<double> intervals;  // from one read to the next
  double readAt = -1;
  while (clock.elapsed() < timeoutMs && gaps.size() < transitions) {
    const double start = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QImage pixel = screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage();
    const char now = Classify(pixel.pixelColor(0, 0));
    const double t = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    reads.push_back(t - start);
    const double interval = readAt >= 0 ? t - readAt : 0;
    if (readAt >= 0) intervals.push_back(interval);
    readAt = t;
    if (now != shown) {
      if (now == 'B') {
        lastFrameAt = t;
        lastFrameSharp = interval <= kSharpMs;
      }
      if (now == '-' && shown == 'B') ++blanks;
      if ((now == 'R' || now == 'G') && lastFrameAt >= 0) {
        gaps.push_back(t - lastFrameAt - kFrameMs);
        if (lastFrameSharp && interval <= kSharpMs) sharpGaps.push_back(gaps.back());
        lastFrameAt = -1;
      }
      shown = now;
    }
    QThread::usleep(500);
  }
  process.terminate();
  process.waitForFinished(5000);

  std::printf("%s, end of a video to the first frame of the next, ms:",
              qPrintable(QFileInfo(player).fileName()));
  for (double gap : gaps) std::printf(" %.0f", gap);
  if (!gaps.empty())
    std::printf("; %zu transitions, median %.0f, worst %.0f", gaps.size(), Median(gaps),
                Worst(gaps));
  std::printf("; timed to %.0f ms: %zu, median %.0f, worst %.0f", kSharpMs, sharpGaps.size(),
              Median(sharpGaps), Worst(sharpGaps));
  std::printf("; blank screens between videos: %d\n", blanks);
  std::printf(
      "  screen reads: %zu, each %.2f ms median (worst %.2f), one every %.2f ms median "
      "(worst %.2f)\n",
      reads.size(), Median(reads), Worst(reads), Median(intervals), Worst(intervals));
  PrintSteps(dir.filePath("show.log"));
}

double CpuSeconds(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processor time of process, and of the display server when serverPid is not 0, over ten
// seconds once it has started up.
void MeasureCpu(const QString& label, QProcess& process, qint64 serverPid, const QString& profile) {
  QThread::sleep(3);  // past the start-up
  QProcess perf;
  if (!profile.isEmpty())
    perf.start("perf", {"record", "-q", "-o", profile, "-p", QString::number(process.processId()),
                        "--", "sleep", "10"});
  const double before = CpuSeconds(process.processId());
  const double serverBefore = serverPid ? CpuSeconds(serverPid) : 0;
  QElapsedTimer clock;
  clock.start();
  QThread::sleep(10);
  const double used = CpuSeconds(process.processId()) - before;
  const double serverUsed = serverPid ? CpuSeconds(serverPid) - serverBefore : 0;
  const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  const bool ran = process.state() == QProcess::Running;
  perf.waitForFinished(30000);
  process.terminate();
  process.waitForFinished(5000);
  std::printf("%s: %.0f %% of one core", qPrintable(label), 100.0 * used / seconds);
  if (serverPid) std::printf(", display server %.0f %%", 100.0 * serverUsed / seconds);
  std::printf(" (%.1f s in %.1f s)%s\n", used, seconds, ran ? "" : " [ended early]");
}

int Usage() {
  std::fprintf(stderr,
               "usage: media_figures gap <player> [transitions]\n"
               "       media_figures cpu [--server PID] [--profile FILE] <player> <video>\n"
               "       media_figures cpu [--server PID] [--profile FILE] -- <command...>\n");
  return 2;
}

int MeasureCpuOf(QStringList arguments) {
  qint64 serverPid = 0;
  QString profile;
  while (arguments.size() > 1 && (arguments[0] == "--server" || arguments[0] == "--profile")) {
    if (arguments[0] == "--server")
      serverPid = arguments[1].toLongLong();
    else
      profile = arguments[1];
    arguments = arguments.mid(2);
  }
  QTemporaryDir dir;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QString label;
  if (arguments.size() > 1 && arguments[0] == "--") {
    label = arguments.mid(1).join(' ');
    process.start(arguments[1], arguments.mid(2));
  } else if (arguments.size() == 2) {
    label = QFileInfo(arguments[0]).fileName() + " playing " + QFileInfo(arguments[1]).fileName();
    process.start(MakeShow(dir, arguments[0], {arguments[1].toStdString()}), {});
  } else {
    return Usage();
  }
  if (!process.waitForStarted()) {
    std::fprintf(stderr, "%s did not start\n", qPrintable(label));
    return 1;
  }
  MeasureCpu(label, process, serverPid, profile);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if ((arguments.size() == 2 || arguments.size() == 3) && arguments[0] == "gap") {
    const int transitions = arguments.size() == 3 ? arguments[2].toInt() : 20;
    if (transitions < 1) return Usage();
    MeasureGap(arguments[1], static_cast<std::size_t>(transitions));
    return 0;
  }
  if (!arguments.isEmpty() && arguments[0] == "cpu") return MeasureCpuOf(arguments.mid(1));
  return Usage();
}

// The window's figures, measured offscreen (QT_QPA_PLATFORM=offscreen):
//
//   tscsim_window_bench start NANOSECONDS
//     the program's start to its first paint; NANOSECONDS is the wall clock
//     (CLOCK_REALTIME) when the launcher started this process.
//   tscsim_window_bench run CLI
//     Run with the default parameters and interval 0.001 (200,001 points),
//     from the command to the end of FillProgress, five times (the first with
//     the listing in front, then the graph), each against CLI doing the same
//     run with its output to /dev/null; the first paint of the graph tab with
//     those points; the peak resident memory.
//   tscsim_window_bench fit
//     The analysis window's fit of three levels to 400 points, three times:
//     from the command to the result shown, against the same fit called
//     directly, and the longest the window's event loop paused meanwhile.
//
// The windows are built as the program builds them at start.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/analysis_window/analysis_window.h"
#include "app/app_icon.h"
#include "app/form1.h"
#include "app/form2.h"
#include "model/simulation.h"

namespace tscsim {
namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// Notes the first paint event that reaches a widget.
class TPaintWatch final : public QObject {
 public:
  explicit TPaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  bool painted_ = false;
};

// Lets the event loop work until the watched widget has been painted; the
// paint is complete when processEvents returns.
void ProcessUntilPainted(const TPaintWatch& watch) {
  const TClock::time_point start = TClock::now();
  while (!watch.Painted() && SecondsSince(start) < 10) QApplication::processEvents();
}

void ProcessPendingEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes
}

// The program's windows, as at start.
struct TWindows {
  TForm1 form1;
  TForm2 form2;
  TWindows() {
    Form1 = &form1;
    Form2 = &form2;
  }
  ~TWindows() {
    Form2 = nullptr;
    Form1 = nullptr;
  }
  TWindows(const TWindows&) = delete;
  TWindows& operator=(const TWindows&) = delete;
};

int MeasureStart(int argc, char** argv, long long launchedNanoseconds) {
  QApplication application(argc, argv);
  application.setWindowIcon(ApplicationIcon());
  TWindows windows;
  TPaintWatch watch(&windows.form1);
  windows.form1.show();
  ProcessUntilPainted(watch);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double seconds = (now.tv_sec * 1'000'000'000LL + now.tv_nsec - launchedNanoseconds) / 1e9;
  std::printf("program start to first paint: %.3f s (target <= 0.3 s)%s\n", seconds,
              watch.Painted() ? "" : " (no paint seen)");
  return 0;
}

// The wall time of the command-line front end doing the same run.
double TimeCli(const std::string& cli) {
  const std::string command = "'" + cli + "' --defaults --interval 0.001 >/dev/null 2>&1";
  const TClock::time_point start = TClock::now();
  if (std::system(command.c_str()) != 0) std::printf("(%s failed)\n", command.c_str());
  return SecondsSince(start);
}

// A run that outlasts the window's short wait goes on beside the event loop:
// the command ends when the run does. The loop sleeps until an event comes,
// as the program's own does, and leaves the processor to the run.
void RunToTheEnd(TForm1& form) {
  form.Button1Click();
  while (form.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Listed(const std::vector<double>& values) {
  std::string text;
  char one[32];
  for (const double value : values) {
    std::snprintf(one, sizeof one, "%s%.3f", text.empty() ? "" : " ", value);
    text += one;
  }
  return text;
}

int MeasureRun(int argc, char** argv, const std::string& cli) {
  QApplication application(argc, argv);
  application.setWindowIcon(ApplicationIcon());
  TWindows windows;
  TForm1& form = windows.form1;
  TPaintWatch formWatch(&form);
  form.show();
  ProcessUntilPainted(formWatch);

  form.N4Click();  // default parameters
  form.findChild<QLineEdit*>("Edit9")->setText("0.001");

  // The first run, then what it left for the event loop, then the graph tab.
  TClock::time_point start = TClock::now();
  RunToTheEnd(form);
  std::vector<double> windowSeconds{SecondsSince(start)};
  start = TClock::now();
  ProcessPendingEvents();
  const double afterRun = SecondsSince(start);
  const std::size_t listingBytes = form.Listing().Bytes().size();

  auto* pages = form.findChild<QTabWidget*>("PageControl1");
  auto* chart = form.findChild<QWidget*>("Chart1");
  TPaintWatch chartWatch(chart);
  start = TClock::now();
  pages->setCurrentWidget(form.findChild<QWidget*>("TabSheet2"));
  ProcessUntilPainted(chartWatch);
  const double graphPaint = SecondsSince(start);

  // Four more runs, with the graph tab showing, and as many of the command
  // line, one after the other so that both meet the same load.
  std::vector<double> cliSeconds{TimeCli(cli)};
  for (int i = 0; i < 4; ++i) {
    start = TClock::now();
    RunToTheEnd(form);
    windowSeconds.push_back(SecondsSince(start));
    ProcessPendingEvents();
    cliSeconds.push_back(TimeCli(cli));
  }
  const double window = *std::min_element(windowSeconds.begin(), windowSeconds.end());
  const double fastestCli = *std::min_element(cliSeconds.begin(), cliSeconds.end());

  std::printf("window run, defaults with interval 0.001 (listing %zu bytes):\n", listingBytes);
  std::printf("  command to the end of FillProgress [s]: %s\n", Listed(windowSeconds).c_str());
  std::printf("  tscsim-cli to /dev/null [s]: %s\n", Listed(cliSeconds).c_str());
  std::vector<double> ratios;
  for (std::size_t i = 0; i < windowSeconds.size(); ++i) {
    ratios.push_back(windowSeconds[i] / cliSeconds[i]);
  }
  std::printf(
      "  window / cli: fastest against fastest %.2f; run by run median %.2f, from %.2f to %.2f "
      "(target <= 1.3)\n",
      window / fastestCli, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()));
  std::printf("  then the event loop's pending work (queued replot, listing box) %.3f s\n",
              afterRun);
  std::printf(
      "  first paint of the graph tab with the 200,001 points: %.3f s (target <= 0.3 s)%s\n",
      graphPaint, chartWatch.Painted() ? "" : " (no paint seen)");
  std::printf("  peak resident memory: %.1f MB (target <= 200 MB)\n", PeakResidentMegabytes());
  return 0;
}

// Three first-order levels from 200 to 500 K at 2 K/min, 400 points, with
// Gaussian noise of 0.3 % of the top, written as the window reads a curve.
std::string WriteThreeLevels(const QString& folder) {
  std::vector<double> t(400);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 200 + 300.0 * i / (t.size() - 1);
  const std::vector<TTrapLevel> levels = {{.Energy = 0.6, .Frequency = 1e8, .Density = 1e13},
                                          {.Energy = 0.8, .Frequency = 1e9, .Density = 2e13},
                                          {.Energy = 1.0, .Frequency = 1e10, .Density = 1.5e13}};
  const std::vector<double> current =
      CurveCurrents(levels, LinearHeating(200, 2.0 / 60), t, TCurveUnits{.AreaMm2 = 1});
  const double top = *std::max_element(current.begin(), current.end());
  std::mt19937 random(9);
  std::normal_distribution<double> noise(0, 0.003 * top);
  const std::string path = (folder + QStringLiteral("/three.txt")).toStdString();
  std::ofstream file(path);
  file.precision(10);
  file << "T[K]\tI[A]\n";
  for (std::size_t i = 0; i < t.size(); ++i)
    file << t[i] << '\t' << current[i] + noise(random) << '\n';
  return path;
}

int MeasureFit(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir folder;
  TAnalysisWindow window;
  TPaintWatch watch(&window);
  window.show();
  ProcessUntilPainted(watch);
  window.OpenCurves({QString::fromStdString(WriteThreeLevels(folder.path()))}, TCurveSource{});
  window.findChild<QSpinBox*>(QStringLiteral("FitLevels"))->setValue(3);
  ProcessPendingEvents();
  for (int run = 0; run < 3; ++run) {
    // The longest time the window's thread did not turn its event loop.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    bool ended = false;
    const QMetaObject::Connection done =
        QObject::connect(&window, &TAnalysisWindow::FitEnded, [&] { ended = true; });
    sinceTick.start();
    timer.start();
    const TClock::time_point start = TClock::now();
    window.StartFit();
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double shown = SecondsSince(start);
    timer.stop();
    QObject::disconnect(done);
    // The same fit called directly: what the window adds is the difference.
    TFitSetup three;
    three.Levels = 3;
    const TClock::time_point direct = TClock::now();
    FitModel(window.Curves(), window.Model(), three);
    std::printf(
        "analysis window, 3 levels of 400 points: result shown after %.0f ms (the fit alone "
        "%.0f ms); the event loop's longest pause %lld ms\n",
        1e3 * shown, 1e3 * SecondsSince(direct), static_cast<long long>(longestGap));
  }
  return 0;
}

}  // namespace
}  // namespace tscsim

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "start" && argc > 2) return tscsim::MeasureStart(argc, argv, std::atoll(argv[2]));
  if (mode == "run" && argc > 2) return tscsim::MeasureRun(argc, argv, argv[2]);
  if (mode == "fit") return tscsim::MeasureFit(argc, argv);
  std::fprintf(stderr, "usage: %s start NANOSECONDS | run CLI | fit\n", argv[0]);
  return 64;
}

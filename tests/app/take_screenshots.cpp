// Writes pictures of the three tabs after a default run and of the history
// window as PNG files into the folder given (the build folder by default),
// for a person to look at: scripts/screenshots runs it offscreen.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "modal_answerer.h"
#include "window_fixture.h"

using namespace tscsim::test;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TSCSIM_SCREENSHOT_DIR);
  TWindows windows;
  TModalAnswerer answerer;
  windows.Choose("N4");
  windows.Click("Button1");
  auto* pages = windows.Find<QTabWidget>("PageControl1");
  int failed = answerer.Unexpected();
  const auto save = [&](QWidget& window, const QString& name) {
    const QString path = folder + '/' + name;
    if (window.grab().save(path)) {
      std::printf("%s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "%s: not written\n", qPrintable(path));
      ++failed;
    }
  };
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QTest::qWait(50);  // the queued repaint of the chart
    save(windows.Main(), QStringLiteral("tscsim_tab%1.png").arg(page + 1));
  }
  windows.Choose("N5");
  save(windows.History(), QStringLiteral("tscsim_history.png"));
  return failed == 0 ? 0 : 1;
}

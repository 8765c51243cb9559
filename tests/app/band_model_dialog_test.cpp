// The band model dialog: a file run off the window's thread and plotted over
// its heating, a bad file named by its line and key, the menu entry.
#include <qcustomplot.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/analysis_window/analysis_menu.h"
#include "app/analysis_window/band_model_dialog.h"

using namespace tscsim;

namespace {

const char* const Model = R"({
  "traps": [{"energy": 0.9, "frequency": 1e11, "concentration": 1e10, "filled": 0,
             "retrapping": 1e-8}],
  "centres": [{"concentration": 1e11, "filled": 0, "recombination": 1e-7}],
  "conduction": {"mobility": 10, "field": 1e4, "area": 2},
  "steps": [{"irradiate": {"temperature": 250, "time": 20, "rate": 1e8}},
            {"heat": {"from": 250, "to": 400, "rate": 2, "points": 75}}]
}
)";

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to the dialog.
QString WriteFile(const QTemporaryDir& folder, const char* name, const std::string& text) {
  const QString path = folder.filePath(QString::fromLatin1(name));
  std::ofstream(path.toStdString()) << text;
  return path;
}

}  // namespace

class BandModelDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void plotsTheHeatingOfARun() {
    QTemporaryDir folder;
    TBandModelDialog dialog;
    // The spy is connected before the file is opened, so the end of even a very short run is
    // recorded.
    QSignalSpy finished(&dialog, &TBandModelDialog::RunFinished);
    dialog.OpenFile(WriteFile(folder, "model.json", Model));
    QVERIFY(dialog.Running());
    // Waiting spins the event loop for up to 20 s and fails if no signal arrives in that time.
    QVERIFY(finished.wait(20000));
    QVERIFY(!dialog.Running());
    // The 75 points of the heating, not those of the irradiation.
    QCOMPARE(dialog.Plot()->graph(0)->dataCount(), 75);
    QCOMPARE(dialog.Plot()->graph(1)->dataCount(), 75);
    QVERIFY2(dialog.StatusText().contains(QStringLiteral("電流の最大")),
             qPrintable(dialog.StatusText()));
  }

  void namesTheLineAndKeyOfABadFile() {
    QTemporaryDir folder;
    std::string bad = Model;
    bad.replace(bad.find("\"energy\": 0.9"), 13, "\"energy\": -0.9");
    TBandModelDialog dialog;
    QSignalSpy finished(&dialog, &TBandModelDialog::RunFinished);
    dialog.OpenFile(WriteFile(folder, "bad.json", bad));
    QVERIFY(finished.wait(20000));
    // The sole trap is reported as traps[1], so the message counts from one.
    QVERIFY2(dialog.StatusText().endsWith(QStringLiteral("2 行目: traps[1].energy が範囲外です")),
             qPrintable(dialog.StatusText()));
    QCOMPARE(dialog.Plot()->graph(0)->dataCount(), 0);
  }

  void menuEntryShowsOneDialog() {
    QMainWindow window;
    AddAnalysisMenu(window);
    QAction* entry = window.menuBar()->findChild<QAction*>(QStringLiteral("BandModel1"));
    QVERIFY(entry != nullptr);
    entry->trigger();
    // The second trigger must reuse the first dialog, or the search below would find two.
    entry->trigger();
    const auto dialogs = window.findChildren<TBandModelDialog*>();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.front()->isVisible());
  }
};

QTEST_MAIN(BandModelDialogTest)
#include "band_model_dialog_test.moc"

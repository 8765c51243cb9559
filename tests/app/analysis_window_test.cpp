// The analysis window driven as a user would: curves written by the test from
// the model with seeded noise and known levels, opened, fitted, cancelled,
// edited, saved and reopened; broken analysis files that must leave the
// window as it was. Pictures of each step go into the build folder.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

#include "analysis/initial_rise.h"
#include "analysis/peak_shape.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_menu.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/analysis_window/curve_open_dialog.h"
#include "app/analysis_window/fit_runner.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_words.h"
#include "modal_answerer.h"
#include "model/heating.h"
#include "model/simulation.h"
#include "presentation/json_text.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

struct TTruth {
  std::vector<TTrapLevel> Levels;
  double HeatingRate = 2;   // K/min
  double Area = 1;          // mm2
  bool Hyperbolic = false;  // heated hyperbolically, at HeatingRate at the start
};

// The model's current at n temperatures from low to high, with Gaussian noise
// of noise times the largest current, seeded.
std::vector<TCurvePoint> SyntheticCurve(const TTruth& truth, double low, double high, int n,
                                        double noise, unsigned seed) {
  std::vector<double> t(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(i)] = low + (high - low) * i / (n - 1);
  const std::vector<double> current =
      CurveCurrents(truth.Levels,
                    truth.Hyperbolic ? HyperbolicHeating(low, truth.HeatingRate / 60)
                                     : LinearHeating(low, truth.HeatingRate / 60),
                    t, TCurveUnits{.AreaMm2 = truth.Area});
  const double peak = *std::max_element(current.begin(), current.end());
  std::mt19937 random(seed);
  std::normal_distribution<double> gauss(0, noise * peak);
  std::vector<TCurvePoint> points;
  for (std::size_t i = 0; i < t.size(); ++i) points.push_back({t[i], current[i] + gauss(random)});
  return points;
}

QString WriteCurve(const QString& name, const std::vector<TCurvePoint>& points,
                   const char* header = "T[K]\tI[A]") {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  std::string text = std::string(header) + "\n";
  char line[80];
  for (const TCurvePoint& p : points) {
    std::snprintf(line, sizeof line, "%.10g\t%.10g\n", p.Temperature, p.Current);
    text += line;
  }
  file.write(text.data(), static_cast<qint64>(text.size()));
  return name;
}

TTrapLevel FirstOrder(double energy, double frequency, double density) {
  return {.Energy = energy, .Frequency = frequency, .Density = density};
}

const TTruth OneLevel{{FirstOrder(0.8, 1e8, 1e13)}};
const TTruth TwoLevels{{FirstOrder(0.7, 1e8, 1e13), FirstOrder(1.0, 1e10, 2e13)}};
const TTruth ThreeLevels{
    {FirstOrder(0.6, 1e8, 1e13), FirstOrder(0.8, 1e9, 2e13), FirstOrder(1.0, 1e10, 1.5e13)}};

// What a message box looked like, then OK.
struct TBox {
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;
};

void AnswerBox(TModalAnswerer& answerer, TBox& seen) {
  answerer.Then([&seen](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    QVERIFY2(box != nullptr, "a message box was expected");
    seen = {box->text(), box->textFormat()};
    box->button(QMessageBox::Ok)->click();
  });
}

bool WaitForFit(TAnalysisWindow& window, int milliseconds = 120000) {
  QElapsedTimer clock;
  clock.start();
  while (window.FitRunning() && clock.elapsed() < milliseconds) QTest::qWait(5);
  return !window.FitRunning();
}

void Picture(QWidget& window, const char* step) {
  QTest::qWait(30);  // the queued replots
  const QString name = QStringLiteral(TSCSIM_SCREENSHOT_DIR "/analysis_%1.png").arg(step);
  if (!window.grab().save(name)) qWarning("cannot save %s", qPrintable(name));
}

template <class T>
T* Named(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

// An analysis file as the first version of the window wrote it: no heating,
// no background kind, no fit settings beyond the levels.
QByteArray FirstAnalysisFile() {
  return R"({"format": "tscsim-analysis", "version": 1, "curves": [
  {"path": "CURVE", "decimal_separator": ".", "celsius": false, "current_scale": 1,
   "temperature_column": 1, "current_column": 2}],
 "model": {"levels": [{"kinetics": "first", "energy_eV": 0.8, "frequency_Hz": 1e8,
   "density_cm2": 1e13, "shape": 0}], "heating_rate_K_per_min": 2, "electrode_area_mm2": 1,
   "start_temperature_K": null, "background_A": 0},
 "fit": {"levels": 1, "auto_levels": false, "curve": 0}, "result": null})";
}

void WriteText(const QString& name, const QByteArray& text) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  file.write(text);
}

// The chart's model curve, point by point.
std::vector<double> Totals(const TAnalysisWindow& window) {
  std::vector<double> totals;
  for (const QCPGraphData& point : *window.Chart()->TotalGraph()->data()) {
    totals.push_back(point.value);
  }
  return totals;
}

// Words of the command line's English in a text meant to be Japanese.
const QRegularExpression EnglishWords(QStringLiteral("\\b(the|level|curve|fit|try|residuals?)\\b"));

double TotalAt(const TAnalysisWindow& window, int index) {
  return window.Chart()->TotalGraph()->data()->at(index)->value;
}

}  // namespace

class AnalysisWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Path(const char* name) { return dir_.filePath(QLatin1String(name)); }

 private slots:
  // The main window gets one menu after its three; its items open the window.
  void menuOfTheMainWindow() {
    TWindows windows;
    QMenuBar* bar = windows.Main().menuBar();
    QCOMPARE(bar->actions().size(), 4);
    QMenu* menu = bar->actions()[3]->menu();
    QCOMPARE(menu->objectName() + ":" + menu->title(), QStringLiteral("Analysis1:解析"));
    QStringList items;
    for (QAction* action : menu->actions()) items << action->objectName() + ":" + action->text();
    QCOMPARE(items, (QStringList{"AnalysisWindow1:解析ウィンドウ", "OpenMeasured1:測定曲線を開く",
                                 "BandModel1:バンドモデル..."}));
    windows.Choose("AnalysisWindow1");
    auto* analysis = windows.Main().findChild<TAnalysisWindow*>();
    QVERIFY(analysis != nullptr && analysis->isVisible());
    windows.Choose("AnalysisWindow1");
    QCOMPARE(windows.Main().findChildren<TAnalysisWindow*>().size(), 1);
    Picture(*analysis, "1_empty");
  }

  // Work not saved is asked about before the program quits or the window
  // closes: cancel keeps everything open, "don't save" lets it go once, and
  // saved work closes without a question.
  void unsavedWorkIsAskedAboutBeforeItIsLost() {
    const QString curve =
        WriteCurve(Path("unsaved.txt"), SyntheticCurve(OneLevel, 250, 480, 200, 0.005, 3));
    TWindows windows;
    windows.Choose("AnalysisWindow1");
    auto* analysis = windows.Main().findChild<TAnalysisWindow*>();
    QVERIFY(!analysis->HasUnsavedWork());
    analysis->OpenCurves({curve}, TCurveSource{});
    QVERIFY(analysis->HasUnsavedWork());

    const auto answer = [](TModalAnswerer& answerer, QMessageBox::StandardButton button,
                           QString& text) {
      answerer.Then([button, &text](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY2(box != nullptr, "a question was expected");
        text = box->text();
        box->button(button)->click();
      });
    };
    {
      TModalAnswerer answerer;
      QString asked;
      answer(answerer, QMessageBox::Cancel, asked);
      QVERIFY(!windows.Main().close());
      QVERIFY(answerer.AllAnswered());
      QCOMPARE(asked, QStringLiteral("解析は保存されていません。保存しますか。"));
      QVERIFY(windows.Main().isVisible() && analysis->isVisible());
      QCOMPARE(analysis->Curves().size(), std::size_t{1});
      answer(answerer, QMessageBox::Cancel, asked);
      QVERIFY(!analysis->close());
      QVERIFY(analysis->isVisible());
      answer(answerer, QMessageBox::Discard, asked);
      QVERIFY(analysis->close());
      QCOMPARE(answerer.Unexpected(), 0);
    }
    {
      TModalAnswerer answerer;  // let go: neither the window nor the quit asks again
      QVERIFY(!analysis->HasUnsavedWork());
      const QString saved = Path("unsaved.tscsim");
      analysis->RemoveCurve(0);
      QVERIFY(analysis->HasUnsavedWork());
      analysis->SaveAnalysis(saved);
      QVERIFY(!analysis->HasUnsavedWork());
      QVERIFY(windows.Main().close());
      QCOMPARE(answerer.Boxes().size(), std::size_t{0});
      QCOMPARE(answerer.Unexpected(), 0);
    }
  }

  // Every control a screen reader can reach has a name.
  void everyControlHasAnAccessibleName() {
    TAnalysisWindow window;
    window.show();
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&window)) continue;
      if (widget->inherits("QScrollBar") || widget->inherits("QScrollArea") ||
          widget->inherits("QSplitterHandle") || widget->parentWidget()->inherits("QComboBox") ||
          widget->parentWidget()->inherits("QAbstractSpinBox") ||
          widget->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        continue;
      }
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
      if (a == nullptr || a->text(QAccessible::Name).isEmpty()) {
        unnamed << QString::fromLatin1(widget->metaObject()->className()) + " " +
                       widget->objectName();
      }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
  }

  // Open a curve, fit, see the result in the table, the residuals, the summary.
  void openAndFitTwoLevels() {
    const QString file =
        WriteCurve(Path("two.txt"), SyntheticCurve(TwoLevels, 250, 480, 400, 0.005, 11));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    QCOMPARE(window.Curves().size(), std::size_t{1});
    QCOMPARE(window.Curves()[0].size(), std::size_t{400});
    QCOMPARE(window.Chart()->MeasuredGraphCount(), 1);
    Picture(window, "2_curve_opened");

    Named<QSpinBox>(window, "FitLevels")->setValue(2);
    const std::vector<TLevelParameters> before = window.Model().Levels;
    Named<QPushButton>(window, "FitButton")->click();
    QVERIFY(window.FitRunning());
    QVERIFY(Named<QPushButton>(window, "CancelFitButton")->isEnabled());
    QCOMPARE(window.Model().Levels, before);  // untouched while the fit runs
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const TFitSummary& result = *window.Result();
    QCOMPARE(result.Levels.size(), std::size_t{2});
    for (std::size_t l = 0; l < 2; ++l) {
      const TLevelResult& r = result.Levels[l];
      const TTrapLevel& truth = TwoLevels.Levels[l];
      QVERIFY2(std::fabs(r.Value.Energy - truth.Energy) <= std::max(4 * r.Error.Energy, 0.002),
               qPrintable(QString::number(r.Value.Energy)));
      QVERIFY(std::fabs(std::log(r.Value.Density / truth.Density)) < 0.05);
    }
    QCOMPARE(window.LevelTable()->rowCount(), 2);
    QVERIFY(!window.LevelTable()->item(0, TAnalysisWindow::EnergyErrorColumn)->text().isEmpty());
    QVERIFY(window.ResultText().contains(QStringLiteral("χ²")));
    QVERIFY(window.ResultText().contains(QStringLiteral("FOM")));
    QCOMPARE(window.ResidualPlot()->graph(0)->dataCount(), 400);
    QCOMPARE(window.Chart()->LevelGraphCount(), 2);
    Picture(window, "3_fitted");

    // The tab-separated table pastes into a spreadsheet: a row per level.
    const QStringList rows = window.ResultTableText().split('\n', Qt::SkipEmptyParts);
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows[1].split('\t').size(), 12);
    // Values rounded to their errors: within a twentieth of the error, the error to 5 %.
    const double energy = result.Levels[0].Value.Energy, error = result.Levels[0].Error.Energy;
    QVERIFY(std::fabs(rows[1].split('\t')[2].toDouble() - energy) <= 0.05 * error);
    QVERIFY(std::fabs(rows[1].split('\t')[3].toDouble() - error) <= 0.05 * error);
  }

  // A background under the peak is fitted with it; the model then carries it,
  // so that its curve and the residuals include it.
  void fitWithABackground_data() {
    QTest::addColumn<int>("choice");  // in the fit's background box
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("offset");  // A at 280 K
    QTest::addColumn<double>("slope");   // A/K or 1/K
    QTest::newRow("constant") << 1 << "constant" << 2e-12 << 0.0;
    QTest::newRow("linear") << 2 << "linear" << 1e-12 << 2e-14;
    QTest::newRow("exponential") << 3 << "exponential" << 5e-13 << 0.02;
  }
  void fitWithABackground() {
    QFETCH(int, choice);
    QFETCH(QString, kind);
    QFETCH(double, offset);
    QFETCH(double, slope);
    const auto background = [&](double t) {
      return kind == QLatin1String("linear")        ? offset + slope * (t - 280)
             : kind == QLatin1String("exponential") ? offset * std::exp(slope * (t - 280))
                                                    : offset;
    };
    std::vector<TCurvePoint> points = SyntheticCurve(OneLevel, 280, 440, 300, 0.003, 21);
    for (TCurvePoint& p : points) p.Current += background(p.Temperature);
    const QString file = WriteCurve(Path("background.txt"), points);
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    Named<QComboBox>(window, "FitBackground")->setCurrentIndex(choice);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const TModelSetup& model = window.Model();
    QCOMPARE(QString::fromStdString(BackgroundName(model.BackgroundKind)), kind);
    QVERIFY2(std::fabs(model.Levels[0].Energy - 0.8) < 0.005,
             qPrintable(QString::number(model.Levels[0].Energy)));
    const double peak = 1.37e-11;  // A, of the level near 378 K
    for (const double t : {280.0, 360.0, 440.0}) {
      QVERIFY2(std::fabs(BackgroundAt(model, t) - background(t)) < 0.02 * peak,
               qPrintable(QStringLiteral("%1 K: %2").arg(t).arg(BackgroundAt(model, t))));
    }
    // The drawn model includes the background: the residuals are noise.
    const auto residuals = window.ResidualPlot()->graph(0)->data();
    double largest = 0;
    for (auto r = residuals->constBegin(); r != residuals->constEnd(); ++r) {
      largest = std::max(largest, std::fabs(r->value));
    }
    QVERIFY2(largest < 5 * 0.003 * peak, qPrintable(QString::number(largest)));
  }

  // Relative weights reach the fit: chi2 per degree of freedom is then the
  // square of the relative noise, not a current squared.
  void relativeWeights() {
    std::vector<TCurvePoint> points = SyntheticCurve(OneLevel, 300, 420, 200, 0, 1);
    std::mt19937 random(17);
    std::normal_distribution<double> gauss(0, 0.01);
    for (TCurvePoint& p : points) p.Current *= 1 + gauss(random);
    const QString file = WriteCurve(Path("relative.txt"), points);
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    Named<QComboBox>(window, "FitWeights")->setCurrentIndex(2);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const double reduced = window.Result()->ReducedChiSquare;
    QVERIFY2(reduced > 0.5e-4 && reduced < 2e-4, qPrintable(QString::number(reduced)));
    QVERIFY(!window.ResultText().contains(QStringLiteral("A²")));
  }

  // Unweighted, chi2 is the residuals' sum of squares in A2: per degree of
  // freedom, the variance of the noise put on the curve.
  void unweightedChiSquareInAmpereSquared() {
    std::vector<TCurvePoint> points = SyntheticCurve(OneLevel, 300, 420, 200, 0, 1);
    const double sigma = 1.37e-13;  // A, 1 % of the peak
    std::mt19937 random(23);
    std::normal_distribution<double> gauss(0, sigma);
    for (TCurvePoint& p : points) p.Current += gauss(random);
    TAnalysisWindow window;
    window.OpenCurves({WriteCurve(Path("absolute.txt"), points)}, TCurveSource{});
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const double reduced = window.Result()->ReducedChiSquare;
    QVERIFY2(reduced > 0.6 * sigma * sigma && reduced < 1.5 * sigma * sigma,
             qPrintable(QString::number(reduced)));
    QVERIFY(window.ResultText().contains(QStringLiteral(" A²")));
  }

  // Curves at several heating rates fitted at once share E and nu; each has
  // its own rate, and the model shows the chosen curve's.
  void seriesOfHeatingRates() {
    const double rates[] = {1, 2, 4};
    QStringList files;
    for (int c = 0; c < 3; ++c) {
      TTruth truth = OneLevel;
      truth.HeatingRate = rates[c];
      files << WriteCurve(Path(qPrintable(QStringLiteral("rate%1.txt").arg(c))),
                          SyntheticCurve(truth, 300, 430, 150, 0.005, 30 + c));
    }
    TAnalysisWindow window;
    window.show();
    window.OpenCurves(files, TCurveSource{});
    Named<QCheckBox>(window, "FitSeries")->setChecked(true);
    // A rate missing: said, no fit.
    Named<QLineEdit>(window, "SeriesRates")->setText(QStringLiteral("1, 2"));
    {
      TModalAnswerer answerer;
      TBox seen;
      AnswerBox(answerer, seen);
      window.StartFit();
      QTRY_VERIFY(answerer.AllAnswered());
      QVERIFY2(seen.Text.contains(QStringLiteral("3 個")), qPrintable(seen.Text));
    }
    Named<QLineEdit>(window, "SeriesRates")->setText(QStringLiteral("1, 2, 4"));
    Named<QComboBox>(window, "FitCurve")->setCurrentIndex(2);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const TFitSummary& result = *window.Result();
    QCOMPARE(result.Points, 450);
    QCOMPARE(result.Levels.size(), std::size_t{1});
    QVERIFY2(
        std::fabs(result.Levels[0].Value.Energy - 0.8) < 3 * result.Levels[0].Error.Energy + 1e-4,
        qPrintable(QString::number(result.Levels[0].Value.Energy)));
    QVERIFY(std::fabs(std::log(result.Levels[0].Value.Frequency / 1e8)) < 0.2);
    QCOMPARE(window.Model().HeatingRate, 4.0);
    QCOMPARE(Named<QLineEdit>(window, "HeatingRate")->text(), QStringLiteral("4"));
    // The correlation of the shared parameters and each curve's density.
    QCOMPARE(result.Correlation.size(), result.ParameterNames.size());
    QVERIFY(result.ParameterNames.size() >= 5);
    for (std::size_t a = 0; a < result.Correlation.size(); ++a) {
      QCOMPARE(result.Correlation[a].size(), result.Correlation.size());
      QVERIFY(std::fabs(result.Correlation[a][a] - 1) < 1e-12);
    }
    QVERIFY(window.ResultText().contains(QStringLiteral("相関行列")));
    QVERIFY(window.ResultText().contains(QStringLiteral("Tm = ")));
    QVERIFY(window.ResultText().contains(QStringLiteral("曲線 3: ")));
    QCOMPARE(result.Levels[0].Densities.size(), std::size_t{3});
    Picture(window, "8_series");

    // Choosing another curve anywhere shows its model: its density, its rate,
    // its residuals, in every panel.
    const std::vector<double> densities = result.Levels[0].Densities;
    window.findChild<QListWidget*>(QStringLiteral("CurveList"))->setCurrentRow(0);
    QCOMPARE(Named<QComboBox>(window, "FitCurve")->currentIndex(), 0);
    QCOMPARE(window.Model().HeatingRate, 1.0);
    QCOMPARE(window.Model().Levels[0].Density, densities[0]);
    QCPGraph* residuals = window.ResidualPlot()->graph(0);
    QCOMPARE(residuals->dataCount(), 150);
    double largest = 0;
    for (int i = 0; i < residuals->dataCount(); ++i) {
      largest = std::max(largest, std::fabs(residuals->data()->at(i)->value));
    }
    double top = 0;
    for (const TCurvePoint& p : window.Curves()[0]) top = std::max(top, p.Current);
    QVERIFY2(largest < 0.05 * top, qPrintable(QString::number(largest / top)));

    // Removing a curve of the series takes the series' result with it.
    window.RemoveCurve(1);
    QVERIFY(!window.Result().has_value());
    QVERIFY(window.LevelTable()->item(0, TAnalysisWindow::EnergyErrorColumn)->text().isEmpty());
  }

  // Every change of the curves, the model and the result can be undone and
  // redone, from the 編集 menu; typing in a field is one step.
  void undoAndRedo() {
    const QString file =
        WriteCurve(Path("undo.txt"), SyntheticCurve(OneLevel, 300, 460, 120, 0.01, 6));
    TAnalysisWindow window;
    QAction* undo = window.findChild<QAction*>(QStringLiteral("Undo"));
    QAction* redo = window.findChild<QAction*>(QStringLiteral("Redo"));
    QVERIFY(undo != nullptr && redo != nullptr);
    QVERIFY(!undo->isEnabled());
    const TModelSetup empty = window.Model();

    window.OpenCurves({file}, TCurveSource{});
    window.AddLevel();
    QCOMPARE(window.Model().Levels.size(), std::size_t{2});
    auto* area = Named<QLineEdit>(window, "ElectrodeArea");
    for (const char* text : {"2", "2.5"}) {  // two keystrokes, one step
      area->setText(QLatin1String(text));
      emit area->textEdited(area->text());
    }
    QCOMPARE(window.Model().ElectrodeArea, 2.5);
    window.RemoveLevel();
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const TModelSetup fitted = window.Model();

    undo->trigger();  // the fit
    QVERIFY(!window.Result().has_value());
    QCOMPARE(window.Model().Levels.size(), std::size_t{1});
    QVERIFY(window.LevelTable()->item(0, TAnalysisWindow::EnergyErrorColumn)->text().isEmpty());
    undo->trigger();  // the removed level
    QCOMPARE(window.Model().Levels.size(), std::size_t{2});
    QCOMPARE(window.LevelTable()->rowCount(), 2);
    undo->trigger();  // the typing, at once
    QCOMPARE(window.Model().ElectrodeArea, 1.0);
    QCOMPARE(area->text(), QStringLiteral("1"));
    undo->trigger();  // the added level
    undo->trigger();  // the opened curve
    QVERIFY(window.Curves().empty());
    QVERIFY(window.Model() == empty);
    QVERIFY(!undo->isEnabled());

    for (int step = 0; step < 5; ++step) redo->trigger();
    QCOMPARE(window.Curves().size(), std::size_t{1});
    QVERIFY(window.Result().has_value());
    QVERIFY(window.Model() == fitted);
    QCOMPARE(window.ResidualPlot()->graph(0)->dataCount(), 120);
  }

  // Twelve curves in twelve colours, named in the legend with the levels and the model.
  void legendAndColours() {
    std::set<QRgb> colours;
    for (int c = 0; c < 12; ++c) colours.insert(TAnalysisChart::CurveColour(c).rgb());
    QCOMPARE(colours.size(), std::size_t{12});
    QVERIFY(!colours.contains(QColor(Qt::red).rgb()));
    QVERIFY(TAnalysisChart::CurveMark(12) != TAnalysisChart::CurveMark(0));

    const QString file =
        WriteCurve(Path("legend.txt"), SyntheticCurve(TwoLevels, 250, 480, 100, 0.01, 3));
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    window.AddLevel();
    QCPLegend* legend = window.Chart()->legend;
    QVERIFY(legend->visible());
    QStringList names;
    for (int g = 0; g < window.Chart()->graphCount(); ++g) {
      QCPGraph* graph = window.Chart()->graph(g);
      if (legend->hasItemWithPlottable(graph)) names << graph->name();
    }
    QVERIFY2(names.contains(QStringLiteral("1: legend.txt (100 点)")), qPrintable(names.join('|')));
    QVERIFY2(names.contains(QStringLiteral("準位 2")), qPrintable(names.join('|')));
    QVERIFY2(names.contains(QStringLiteral("モデル")), qPrintable(names.join('|')));
    QCOMPARE(names.size(), 4);  // the curve, two levels, the model
  }

  // A fit changes the model, not how the user wrote its settings: the
  // numbers stay as typed and the rate keeps its unit.
  void typedSettingsStayAsTyped() {
    TTruth truth = OneLevel;
    truth.HeatingRate = 8.4 * 60;
    truth.Area = 19.6;
    const QString file =
        WriteCurve(Path("typed.txt"), SyntheticCurve(truth, 300, 480, 200, 0.01, 5));
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    auto* rate = Named<QLineEdit>(window, "HeatingRate");
    auto* area = Named<QLineEdit>(window, "ElectrodeArea");
    Named<QComboBox>(window, "HeatingUnit")->setCurrentIndex(1);  // K/s
    for (const auto& [field, text] : {std::pair{rate, "8.4"}, std::pair{area, "19.6"}}) {
      field->setText(QLatin1String(text));
      emit field->textEdited(field->text());
    }
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    QCOMPARE(rate->text(), QStringLiteral("8.4"));
    QCOMPARE(Named<QComboBox>(window, "HeatingUnit")->currentText(), QStringLiteral("K/s"));
    QCOMPARE(area->text(), QStringLiteral("19.6"));
    QVERIFY(std::fabs(window.Result()->Levels[0].Value.Energy - 0.8) < 0.02);
  }

  // Auto picks the number of levels by BIC.
  void autoFitFindsTheLevels() {
    const QString file =
        WriteCurve(Path("auto.txt"), SyntheticCurve(TwoLevels, 250, 480, 150, 0.003, 5));
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    Named<QCheckBox>(window, "AutoLevels")->setChecked(true);
    QSignalSpy progressed(window.findChild<TFitRunner*>(), &TFitRunner::Progressed);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    QCOMPARE(window.Result()->Levels.size(), std::size_t{2});
    // The bar showed how far the search had come, only ever forward, and is
    // at rest again.
    QVERIFY(!progressed.isEmpty());
    double shown = 0;
    for (const QList<QVariant>& signal : progressed) {
      const double fraction = signal.at(0).toDouble();
      QVERIFY(fraction > shown && fraction <= 1);
      shown = fraction;
    }
    // However soon the fit ended: as far as its advice, its last stage here.
    QVERIFY(shown >= FitProgressFraction({.Stage = EFitStage::Advice, .Done = 1, .Total = 1}));
    QCOMPARE(Named<QProgressBar>(window, "FitProgress")->maximum(), 1);
    QCOMPARE(Named<QProgressBar>(window, "FitProgress")->value(), 0);
    QVERIFY(window.Result()->Warnings.front().find("BIC") != std::string::npos);
  }

  // The open dialog previews the file and reads the chosen columns and units.
  void openThroughTheDialogWithOptions() {
    const auto points = SyntheticCurve(OneLevel, 280, 420, 100, 0, 1);
    QFile file(Path("celsius.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("index;T_C;I_pA\n");
    for (std::size_t i = 0; i < points.size(); ++i) {
      file.write(QStringLiteral("%1;%2;%3\n")
                     .arg(i)
                     .arg(points[i].Temperature - 273.15, 0, 'g', 12)
                     .arg(points[i].Current * 1e12, 0, 'g', 12)
                     .replace('.', ',')
                     .toUtf8());
    }
    file.close();
    TAnalysisWindow window;
    window.show();
    TModalAnswerer answerer;
    QString preview;
    answerer.Then([&preview](QWidget* widget) {
      auto* dialog = qobject_cast<TCurveOpenDialog*>(widget);
      QVERIFY(dialog != nullptr);
      preview = dialog->PreviewText();
      Named<QComboBox>(*dialog, "DecimalSeparator")->setCurrentIndex(1);
      Named<QComboBox>(*dialog, "TemperatureUnit")->setCurrentIndex(1);
      Named<QComboBox>(*dialog, "CurrentUnit")->setCurrentText(QStringLiteral("pA"));
      Named<QSpinBox>(*dialog, "TemperatureColumn")->setValue(2);
      Named<QSpinBox>(*dialog, "CurrentColumn")->setValue(3);
      dialog->accept();
    });
    window.OpenCurves({file.fileName()});
    QCOMPARE(answerer.Unexpected(), 0);
    QVERIFY(preview.startsWith(QStringLiteral("index;T_C;I_pA\n0;")));
    QCOMPARE(preview.count('\n'), TCurveOpenDialog::PreviewLineCount);
    QCOMPARE(window.Curves().size(), std::size_t{1});
    const auto& read = window.Curves()[0];
    QCOMPARE(read.size(), points.size());
    QVERIFY(std::fabs(read[10].Temperature - points[10].Temperature) < 1e-9);
    QVERIFY(std::fabs(read[50].Current / points[50].Current - 1) < 1e-10);
    QCOMPARE(window.Sources()[0].CurrentScale, 1e-12);
  }

  // A bad file gets the reader's message with its line; what was loaded stays.
  void badFileLosesNothing() {
    const QString good =
        WriteCurve(Path("good.txt"), SyntheticCurve(OneLevel, 280, 420, 50, 0.01, 2));
    QFile bad(Path("bad.txt"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("T I\n300 1e-12\n301 2e-12\n302 x\n");
    bad.close();
    TAnalysisWindow window;
    window.OpenCurves({good}, TCurveSource{});
    TModalAnswerer answerer;
    TBox seen;
    AnswerBox(answerer, seen);
    window.OpenCurves({bad.fileName(), QStringLiteral("/dev/zero"), good}, TCurveSource{});
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(seen.Format, Qt::PlainText);
    QVERIFY2(seen.Text.contains(QStringLiteral("4 行目: 「x」は数ではありません")),
             qPrintable(seen.Text));
    QVERIFY2(seen.Text.contains(QStringLiteral("通常のファイルではありません")),
             qPrintable(seen.Text));
    QCOMPARE(window.Curves().size(), std::size_t{2});  // the first and the good one again
  }

  // Cancel returns the window to rest at once with the model as it was; the
  // result that arrives later from the abandoned thread is thrown away.
  // The fit's thread sees the cancel flag and ends long before the fit
  // would: a Gaussian distribution with the number of levels chosen by BIC
  // takes minutes.
  void cancelAFit() {
    const QString file =
        WriteCurve(Path("long.txt"), SyntheticCurve(ThreeLevels, 200, 500, 1500, 0.01, 3));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    Named<QComboBox>(window, "Kinetics1")->setCurrentIndex(4);  // Gaussian
    Named<QCheckBox>(window, "AutoLevels")->setChecked(true);
    const TModelSetup before = window.Model();
    window.StartFit();
    QTest::qWait(300);  // well into the fit
    QVERIFY(window.FitRunning());
    QElapsedTimer clock;
    clock.start();
    Named<QPushButton>(window, "CancelFitButton")->click();
    const qint64 stopped = clock.elapsed();
    QVERIFY(!window.FitRunning());
    qInfo("cancel returned the window to rest in %lld ms", static_cast<long long>(stopped));
    QVERIFY(Named<QPushButton>(window, "FitButton")->isEnabled());
    // A generous bound: not a timing, a fit that does not stop takes minutes.
    QTRY_COMPARE_WITH_TIMEOUT(TFitRunner::ThreadsAlive(), 0, 3000);
    qInfo("the fit's thread ended %lld ms after the cancel",
          static_cast<long long>(clock.elapsed()));
    QTest::qWait(50);  // a late result would arrive through the event loop
    QVERIFY(window.Model() == before);
    QVERIFY(!window.Result().has_value());
    Picture(window, "4_cancelled");
  }

  // A window that goes while its fit runs takes the fit's thread with it:
  // the thread is told to stop and joined, never left running on its own.
  void closingTheWindowEndsItsFit() {
    const QString file =
        WriteCurve(Path("long.txt"), SyntheticCurve(ThreeLevels, 200, 500, 1500, 0.01, 3));
    {
      TAnalysisWindow window;
      window.show();
      window.OpenCurves({file}, TCurveSource{});
      Named<QComboBox>(window, "Kinetics1")->setCurrentIndex(4);  // Gaussian
      Named<QCheckBox>(window, "AutoLevels")->setChecked(true);
      window.StartFit();
      QTest::qWait(300);  // well into the fit
      QVERIFY(window.FitRunning());
      QCOMPARE(TFitRunner::ThreadsAlive(), 1);
    }
    QCOMPARE(TFitRunner::ThreadsAlive(), 0);
  }

  // Editing a level redraws the model's curve at once.
  void editALevel() {
    const QString file =
        WriteCurve(Path("edit.txt"), SyntheticCurve(OneLevel, 280, 420, 200, 0.01, 4));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    const double before = TotalAt(window, 500);
    QElapsedTimer clock;
    clock.start();
    window.LevelTable()->item(0, TAnalysisWindow::EnergyColumn)->setText(QStringLiteral("0.75"));
    const qint64 redraw = clock.nsecsElapsed();
    qInfo("editing E redrew the 1000-point model in %.2f ms", redraw / 1e6);
    QCOMPARE(window.Model().Levels[0].Energy, 0.75);
    QVERIFY(TotalAt(window, 500) != before);
    // A text that is no number changes nothing and says so.
    window.LevelTable()->item(0, TAnalysisWindow::EnergyColumn)->setText(QStringLiteral("abc"));
    QCOMPARE(window.Model().Levels[0].Energy, 0.75);
    QVERIFY(Named<QLabel>(window, "Status")->text().contains(QStringLiteral("数ではありません")));
    // A second level: its own thin line, the total above both.
    window.AddLevel();
    QCOMPARE(window.Chart()->LevelGraphCount(), 2);
    QVERIFY(window.Chart()->TotalGraph()->pen().widthF() >
            window.Chart()->graph(window.Chart()->graphCount() - 1)->pen().widthF());
    // Every kinetics is drawn; the shape column starts at a value it allows.
    Named<QComboBox>(window, "Kinetics1")->setCurrentIndex(2);
    QVERIFY(window.Model().Levels[0].Kinetics == TKinetics::General);
    QCOMPARE(window.Model().Levels[0].Shape, 1.5);
    QVERIFY(TotalAt(window, 500) > 0);
    // Log axis and crosshair.
    Named<QCheckBox>(window, "LogCurrent")->setChecked(true);
    QCOMPARE(window.Chart()->yAxis->scaleType(), QCPAxis::stLogarithmic);
    QVERIFY(window.Chart()->yAxis->range().lower > 0);
    QTest::mouseMove(window.Chart(), window.Chart()->rect().center());
    QTest::qWait(20);
    QVERIFY(Named<QLabel>(window, "CursorReadout")->text().contains(QStringLiteral(" K")));
    Picture(window, "5_edited_log_axis");
  }

  // The b-or-sigma column reaches the model as each kinetics reads it: at
  // their limits the kinetics meet (general b = 2 is second order, mixed
  // alpha = 0 first order, mixed alpha = 1 second order, a narrow Gaussian
  // first order, OTOR with R = 1 (filled, F = 1) second order).
  void everyKineticsIsSimulated_data() {
    QTest::addColumn<QString>("kinetics");
    QTest::addColumn<double>("shape");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("general b 2") << "general" << 2.0 << "second" << 1e-9;
    QTest::newRow("mixed 0") << "mixed" << 0.0 << "first" << 1e-9;
    QTest::newRow("mixed 1") << "mixed" << 1.0 << "second" << 1e-9;
    QTest::newRow("gaussian narrow") << "gaussian" << 1e-4 << "first" << 1e-3;
    QTest::newRow("otor R 1") << "otor" << 1.0 << "second" << 1e-9;
  }
  void everyKineticsIsSimulated() {
    QFETCH(QString, kinetics);
    QFETCH(double, shape);
    QFETCH(QString, limit);
    QFETCH(double, tolerance);
    const auto model = [](const QString& id, double b) {
      TModelSetup m;
      m.Levels = {{KineticsNamed(id.toStdString()).value_or(TKinetics::First), 0.8, 1e8, 1e13, b}};
      m.StartTemperature = 250;
      return m;
    };
    std::vector<double> t;
    for (double k = 300; k <= 420; k += 2) t.push_back(k);
    const TSimulation a = Simulate(model(kinetics, shape), t);
    const TSimulation b = Simulate(model(limit, 0), t);
    const double peak = *std::max_element(b.Total.begin(), b.Total.end());
    QVERIFY(peak > 1e-12);
    for (std::size_t i = 0; i < t.size(); ++i) {
      QVERIFY2(std::fabs(a.Total[i] - b.Total[i]) <= tolerance * peak,
               qPrintable(QStringLiteral("%1 K: %2 against %3")
                              .arg(t[i])
                              .arg(a.Total[i], 0, 'g', 12)
                              .arg(b.Total[i], 0, 'g', 12)));
    }
    // The peak found on the curve meets the first-order closed form.
    if (limit == QLatin1String("first")) {
      const auto found = AnalyticPeakTemperature(model(kinetics, shape).Levels[0], model("", 0));
      const auto exact = AnalyticPeakTemperature(model(limit, 0).Levels[0], model("", 0));
      QVERIFY(found && exact);
      QVERIFY2(std::fabs(*found - *exact) < 0.01, qPrintable(QString::number(*found - *exact)));
    }
    // Measured, not asserted: the window redraws 1000 points of this kinetics.
    std::vector<double> thousand;
    for (int i = 0; i < 1000; ++i) thousand.push_back(250 + 0.25 * i);
    QElapsedTimer clock;
    clock.start();
    Simulate(model(kinetics, shape), thousand);
    qInfo("%s: 1000 points in %.2f ms", qPrintable(kinetics), clock.nsecsElapsed() / 1e6);
    // A shape the kinetics does not allow is named, not drawn.
    if (kinetics == QLatin1String("general")) {
      QVERIFY_THROWS_EXCEPTION(EAnalysisModelError, Simulate(model(kinetics, 3.5), t));
    }
    if (kinetics == QLatin1String("otor")) {
      QVERIFY_THROWS_EXCEPTION(EAnalysisModelError, Simulate(model(kinetics, 0), t));
    }
  }

  // The analyses of a dragged range, against the known level.
  void analysesOfARange() {
    const QString file =
        WriteCurve(Path("range.txt"), SyntheticCurve(OneLevel, 250, 450, 801, 0, 6));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    window.Chart()->SetRangeSelecting(true);
    // A drag over the chart from 290 K to 320 K, the low tail of the peak.
    TAnalysisChart* chart = window.Chart();
    chart->replot();
    const int y = chart->height() / 2;
    const auto x = [&](double t) { return static_cast<int>(chart->xAxis->coordToPixel(t)); };
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(x(290), y));
    QTest::mouseMove(chart, QPoint(x(305), y));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(x(320), y));
    QVERIFY(chart->SelectedRange().has_value());
    QVERIFY(std::fabs(chart->SelectedRange()->first - 290) < 1);
    window.ShowInitialRise();
    QVERIFY2(window.AnalysesText().contains(QStringLiteral("初期立ち上がり")),
             qPrintable(window.AnalysesText()));
    // The whole peak for the shape; Chen's energies of a first-order peak near 0.8 eV.
    chart->SetSelectedRange(330, 420);
    window.ShowPeakShape();
    window.ShowAnalyticPeaks();
    const QString text = window.AnalysesText();
    QVERIFY2(text.contains(QStringLiteral("Eτ")) && text.contains(QStringLiteral("Tm =")),
             qPrintable(text));
    Picture(window, "6_analyses");

    // On a noisy curve with spikes, the range's analyses give their errors
    // and say what they left out, as the tab of classic analyses does.
    std::vector<TCurvePoint> spiky = SyntheticCurve(OneLevel, 250, 450, 801, 0.03, 6);
    const double top = std::max_element(spiky.begin(), spiky.end(), [](auto& a, auto& b) {
                         return a.Current < b.Current;
                       })->Current;
    for (const std::size_t i : {300u, 420u, 520u}) spiky[i].Current += 0.5 * top;
    TAnalysisWindow noisy;
    noisy.OpenCurves({WriteCurve(Path("spiky.txt"), spiky)}, TCurveSource{});
    noisy.Chart()->SetSelectedRange(330, 420);
    noisy.ShowPeakShape();
    const QString said = noisy.AnalysesText();
    QVERIFY2(said.contains(QStringLiteral("Eτ = ")) && said.contains(QStringLiteral(" ± ")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("注意: ")), qPrintable(said));

    // The range's slope gives back the energy of a pure Arrhenius curve, and
    // Chen's energies of the model's first-order peak lie near the level's.
    std::vector<TCurvePoint> arrhenius;
    const double k = 8.617333262e-5;  // eV/K
    for (double t = 250; t <= 300; t += 0.5)
      arrhenius.push_back({t, 1e3 * std::exp(-0.8 / (k * t))});
    const TInitialRise rise = InitialRise(arrhenius, {.Low = 260, .High = 290});
    QVERIFY2(std::fabs(rise.Energy - 0.8) < 1e-6,
             qPrintable(QString::number(rise.Energy, 'g', 17)));
    QCOMPARE(std::count(rise.Used.begin(), rise.Used.end(), true), 61);
    const std::vector<TPeakShape> shapes =
        PeakShapes(window.Curves()[0], SIConstants.BoltzmannEv());
    QCOMPARE(shapes.size(), std::size_t{1});
    QVERIFY(shapes[0].Energies.has_value());
    const TChenEnergies& chen = *shapes[0].Energies;
    for (const double e : {chen.Tau, chen.Delta, chen.Omega}) {
      QVERIFY2(std::fabs(e / 0.8 - 1) < 0.03, qPrintable(QString::number(e)));
    }
    qInfo("%s", qPrintable(text));
  }

  // The classic analyses on their own tab: Bucci-Fieschi gives E and nu of an
  // exact first-order curve (ln tau is then a line in 1/T), the initial rise
  // E a little low (the depletion begun below a tenth of the peak: under 2 %).
  void classicAnalyses() {
    const QString file =
        WriteCurve(Path("classic.txt"), SyntheticCurve(OneLevel, 250, 450, 801, 0, 6));
    TAnalysisWindow window;
    window.show();
    {
      TModalAnswerer answerer;  // no curve yet: said in a box
      TBox seen;
      AnswerBox(answerer, seen);
      window.RunClassicAnalysis();
      QVERIFY(answerer.AllAnswered());
      QVERIFY2(seen.Text.contains(QStringLiteral("測定曲線")), qPrintable(seen.Text));
    }
    window.OpenCurves({file}, TCurveSource{});
    TClassicAnalysesPanel* panel = window.ClassicAnalyses();
    panel->SetMethod(TClassicMethod::BucciFieschi);
    Named<QPushButton>(window, "ClassicAnalyseButton")->click();
    QVERIFY(panel->isVisible());
    const QString bucci = panel->ResultText();
    QVERIFY2(bucci.contains(QStringLiteral("E = 0.8 ±")) &&
                 bucci.contains(QStringLiteral("ν = 1/τ0 = 1e+08 ±")),
             qPrintable(bucci));
    QVERIFY(panel->Plot()->graph(1)->dataCount() > 50);  // the points of the line
    Picture(window, "9_bucci");
    panel->Plot()->savePng(QStringLiteral(TSCSIM_SCREENSHOT_DIR "/analysis_bucci_plot.png"), 640,
                           420);

    panel->SetMethod(TClassicMethod::InitialRise);
    window.RunClassicAnalysis();
    const QRegularExpressionMatch energy =
        QRegularExpression(QStringLiteral("E = ([0-9.]+) ±")).match(panel->ResultText());
    QVERIFY2(energy.hasMatch(), qPrintable(panel->ResultText()));
    const double e = energy.captured(1).toDouble();
    QVERIFY2(e < 0.8 && e > 0.8 * 0.98, qPrintable(panel->ResultText()));
  }

  // Everything saved, then reopened into a new window with the same result.
  void saveAndReopen() {
    const QString file =
        WriteCurve(Path("save.txt"), SyntheticCurve(OneLevel, 280, 420, 150, 0.01, 7));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    Named<QComboBox>(window, "FitBackground")->setCurrentIndex(2);  // linear
    Named<QComboBox>(window, "FitWeights")->setCurrentIndex(2);     // relative
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    QVERIFY(window.Model().BackgroundKind == EBackground::Linear);
    TModalAnswerer answerer;  // no box may appear
    window.SaveCsv(Path("out.csv"));
    window.SaveResultJson(Path("out.json"));
    window.SaveChart(Path("out.png"));
    window.SaveChart(Path("out.svg"));
    window.SaveChart(Path("paper.png"), QSize(1200, 900));  // for a paper: size chosen
    window.SaveAnalysis(Path("out.tscana"));
    QCOMPARE(answerer.Unexpected(), 0);

    QFile csv(Path("out.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 151);
    QVERIFY(lines[0].startsWith(QStringLiteral("T [K],I measured [A],I model [A],residual [A]")));
    const QStringList row = lines[75].split(',');
    QCOMPARE(row[1].toDouble() - row[2].toDouble(), row[3].toDouble());
    QVERIFY(QImage(Path("out.png")).width() > 100);
    QVERIFY(QFileInfo(Path("out.svg")).size() > 1000);
    // At the size asked for, the residuals drawn in its lowest fifth.
    const QImage paper(Path("paper.png"));
    QCOMPARE(paper.size(), QSize(1200, 900));
    int marks = 0;
    for (int y = 900 - 170; y < 900 - 40; ++y) {
      for (int x = 200; x < 1100; ++x) marks += QColor(paper.pixel(x, y)) == QColor(Qt::blue);
    }
    QVERIFY2(marks > 50, qPrintable(QString::number(marks)));
    // The files and settings, and the result as the command line writes it.
    QFile json(Path("out.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QByteArray jsonText = json.readAll();
    const TJsonValue written = ParseJson(jsonText.toStdString());
    QVERIFY(window.Result()->Fit.has_value());
    QCOMPARE(WriteJson(*written.Find("result")), WriteJson(FitRecordJson(*window.Result()->Fit)));
    QCOMPARE(written.Find("curves")->Items().at(0).Find("path")->StringValue(),
             window.Sources().at(0).Path);
    QCOMPARE(written.Find("fit")->Find("weights")->StringValue(), std::string("relative"));
    QVERIFY(jsonText.contains("\"chi2\"") && jsonText.contains("\"correlation\""));
    QVERIFY(jsonText.contains("\"kind\": \"linear\""));

    TAnalysisWindow reopened;
    reopened.show();
    reopened.OpenAnalysis(Path("out.tscana"));
    QCOMPARE(answerer.Unexpected(), 0);
    QVERIFY(reopened.Result() == window.Result());
    QVERIFY(reopened.Model() == window.Model());
    QVERIFY(reopened.Sources() == window.Sources());
    QCOMPARE(reopened.Curves().size(), std::size_t{1});
    QCOMPARE(reopened.ResultTableText(), window.ResultTableText());
    QCOMPARE(reopened.ResultText(), window.ResultText());
    QCOMPARE(Named<QComboBox>(reopened, "FitBackground")->currentIndex(), 2);
    QCOMPARE(Named<QComboBox>(reopened, "FitWeights")->currentIndex(), 2);
    QCOMPARE(Named<QLabel>(reopened, "BackgroundShape")->text(),
             Named<QLabel>(window, "BackgroundShape")->text());
    Picture(reopened, "7_reopened");
  }

  // Every kinetics the table offers is fitted with its shape: a general-order,
  // a Gaussian and an OTOR curve from the model with seeded noise give back E,
  // nu and b, sigma or R within the errors the table shows.
  void fitEveryKinetics_data() {
    QTest::addColumn<int>("choice");  // in the level's kinetics box
    QTest::addColumn<double>("shape");
    QTest::newRow("general b 1.6") << 2 << 1.6;
    QTest::newRow("gaussian sigma 0.04 eV") << 4 << 0.04;
    QTest::newRow("otor R 0.5") << 5 << 0.5;
  }
  void fitEveryKinetics() {
    QFETCH(int, choice);
    QFETCH(double, shape);
    const TKinetics id = KineticsChoices()[static_cast<std::size_t>(choice)].Kinetics;
    TTrapLevel level = FirstOrder(0.8, 1e8, 1e13);
    level.Kinetics = id;
    (id == TKinetics::General ? level.Order
     : id == TKinetics::Otor  ? level.Retrapping
                              : level.Sigma) = shape;
    const QString file =
        WriteCurve(Path("shaped.txt"), SyntheticCurve(TTruth{{level}}, 280, 460, 200, 0.003, 17));
    TAnalysisWindow window;
    window.show();
    window.OpenCurves({file}, TCurveSource{});
    Named<QComboBox>(window, "Kinetics1")->setCurrentIndex(choice);
    QVERIFY(window.Model().Levels[0].Kinetics == id);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const TLevelResult& r = window.Result()->Levels.at(0);
    QVERIFY(r.Value.Kinetics == id);
    const auto within = [](double value, double truth, double error) {
      return error > 0 && std::fabs(value - truth) <= 4 * error;
    };
    const QString seen = QStringLiteral("E %1 ± %2, ν %3 ± %4, shape %5 ± %6")
                             .arg(r.Value.Energy)
                             .arg(r.Error.Energy)
                             .arg(r.Value.Frequency)
                             .arg(r.Error.Frequency)
                             .arg(r.Value.Shape)
                             .arg(r.Error.Shape);
    QVERIFY2(within(r.Value.Energy, 0.8, r.Error.Energy), qPrintable(seen));
    QVERIFY2(
        within(std::log(r.Value.Frequency), std::log(1e8), r.Error.Frequency / r.Value.Frequency),
        qPrintable(seen));
    QVERIFY2(within(r.Value.Shape, shape, r.Error.Shape), qPrintable(seen));
    // The model and the table carry the fitted shape and its error.
    QCOMPARE(window.Model().Levels[0].Shape, r.Value.Shape);
    QTableWidget* table = window.LevelTable();
    // Shown to the error's second digit.
    QVERIFY(std::fabs(table->item(0, TAnalysisWindow::ShapeColumn)->text().toDouble() -
                      r.Value.Shape) <= 0.05 * r.Error.Shape);
    QVERIFY(std::fabs(table->item(0, TAnalysisWindow::ShapeErrorColumn)->text().toDouble() -
                      r.Error.Shape) <= 0.05 * r.Error.Shape);
    QVERIFY2(!window.ResultText().contains(EnglishWords), qPrintable(window.ResultText()));
  }

  // The readers' repairs reach the window in its language (every kind of
  // warning, note and fault in both languages: tests/presentation).
  void messagesInJapanese() {
    // What the reader repairs is said in the status line, the curve kept.
    {
      WriteText(Path("repaired.txt"), "T I\n300 1e-12\n300 3e-12\n301 4e-12\n302 5e-12\n");
      TAnalysisWindow window;
      window.OpenCurves({Path("repaired.txt")}, TCurveSource{});
      QCOMPARE(window.Curves().size(), std::size_t{1});
      QCOMPARE(window.Curves()[0].front().Current, 2e-12);
      const QString status = Named<QLabel>(window, "Status")->text();
      QVERIFY2(status.contains(
                   QStringLiteral("「repaired.txt」2, 3 行目: 同じ温度の電流を平均しました")),
               qPrintable(status));
    }
    // Two levels for a curve of one: the data cannot hold the second.
    const QString file =
        WriteCurve(Path("one.txt"), SyntheticCurve(OneLevel, 280, 440, 200, 0.01, 12));
    TAnalysisWindow window;
    window.OpenCurves({file}, TCurveSource{});
    Named<QSpinBox>(window, "FitLevels")->setValue(3);
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    QVERIFY(!window.Result()->Fit->Warnings.empty());
    QVERIFY2(window.ResultText().contains(QStringLiteral("警告: 準位")),
             qPrintable(window.ResultText()));
    QVERIFY2(!window.ResultText().contains(EnglishWords), qPrintable(window.ResultText()));
    QVERIFY(QString::fromStdString(WriteJson(FitRecordJson(*window.Result()->Fit)))
                .contains(EnglishWords));
    // Saved by a window that spoke English, the analysis opens here in Japanese:
    // the fit's warnings and parameters are worded from what the file keeps of them.
    window.SaveAnalysis(Path("english.tscana"));
    QFile analysis(Path("english.tscana"));
    QVERIFY(analysis.open(QIODevice::ReadOnly));
    TJsonValue saved = ParseJson(analysis.readAll().toStdString());
    analysis.close();
    TJsonValue result = *saved.Find("result");
    QVERIFY(result.Find("warnings")->Items().empty());  // the window's notes alone: none here
    TJsonValue names = TJsonValue::Array();
    for (const std::string& name :
         FitParameterWords(window.Result()->Fit->Parameters, ELanguage::English)) {
      names.Append(TJsonValue::String(name));
    }
    result.Set("parameter_names", std::move(names));
    saved.Set("result", std::move(result));
    WriteText(Path("english.tscana"), QByteArray::fromStdString(WriteJson(saved)));
    TAnalysisWindow reopened;
    reopened.OpenAnalysis(Path("english.tscana"));
    QCOMPARE(reopened.ResultText(), window.ResultText());
  }

  // Heating other than linear: a record of linear heating gives the linear
  // curve, hyperbolic heating another; a broken record is named by its line
  // in Japanese and changes nothing; the record goes into the analysis file
  // and is read again with it; the fit takes either heating.
  void heatingKinds() {
    TAnalysisWindow window;
    window.show();
    const std::vector<double> linear = Totals(window);  // 200 K to 500 K at 2 K/min
    // Times from 1 s: the record's reader takes times above 0 only.
    QByteArray record = "time [s]\ttemperature [K]\n";
    for (int t = 1; t <= 9001; t += 10) {
      record +=
          QByteArray::number(t) + '\t' + QByteArray::number(200 + (t - 1) / 30.0, 'g', 17) + '\n';
    }
    WriteText(Path("record.txt"), record);
    auto* kind = Named<QComboBox>(window, "HeatingKind");
    auto* path = Named<QLineEdit>(window, "HeatingRecord");
    const auto chooseRecord = [&](const QString& name) {
      path->setText(name);
      path->setModified(true);
      emit path->editingFinished();
    };
    kind->setCurrentIndex(2);
    QVERIFY(Named<QLabel>(window, "Status")->text().contains(QStringLiteral("昇温記録")));
    {
      TModalAnswerer answerer;  // no box may appear
      TBox seen;
      AnswerBox(answerer, seen);
      chooseRecord(Path("record.txt"));
      QVERIFY2(seen.Text.isEmpty(), qPrintable(seen.Text));
    }
    QVERIFY(window.Model().Heating.Kind == THeatingKind::Record);
    QCOMPARE(window.Model().Heating.RecordTimes.size(), std::size_t{901});
    const std::vector<double> recorded = Totals(window);
    const double peak = *std::max_element(linear.begin(), linear.end());
    QCOMPARE(recorded.size(), linear.size());
    for (std::size_t i = 0; i < linear.size(); ++i) {
      QVERIFY2(std::fabs(recorded[i] - linear[i]) <= 1e-9 * peak, qPrintable(QString::number(i)));
    }

    // Broken records: the line and the fault in Japanese; the record read before stays.
    const std::pair<QByteArray, QString> broken[] = {
        {"t T\n1 200\n10 201\n20 200.5\n30 202\n",
         QStringLiteral("4 行目: 温度が前の行より上がっていません")},
        {"t T\n1 200\n10 x\n", QStringLiteral("3 行目: 「x」は数ではありません")},
    };
    for (const auto& [text, message] : broken) {
      WriteText(Path("broken_record.txt"), text);
      TModalAnswerer answerer;
      TBox seen;
      AnswerBox(answerer, seen);
      chooseRecord(Path("broken_record.txt"));
      QVERIFY(answerer.AllAnswered());
      QVERIFY2(seen.Text.contains(message), qPrintable(seen.Text));
      QCOMPARE(window.Model().Heating.RecordTimes.size(), std::size_t{901});
      QCOMPARE(path->text(), Path("record.txt"));
      QVERIFY(Totals(window) == recorded);
    }

    // Saved with the analysis and read again from the record's file.
    window.SaveAnalysis(Path("heated.tscana"));
    TAnalysisWindow reopened;
    reopened.OpenAnalysis(Path("heated.tscana"));
    QVERIFY(reopened.Model() == window.Model());
    QCOMPARE(Named<QComboBox>(reopened, "HeatingKind")->currentIndex(), 2);

    // The fit takes the record: the curve's level within its errors.
    window.OpenCurves(
        {WriteCurve(Path("heated.txt"), SyntheticCurve(OneLevel, 280, 440, 100, 0.01, 5))},
        TCurveSource{});
    Picture(window, "10_heating_record");
    const auto fitted = [&window] {
      TModalAnswerer answerer;  // a box would be a failed fit
      TBox seen;
      AnswerBox(answerer, seen);
      window.StartFit();
      if (!WaitForFit(window) || !window.Result()) {
        QTest::qWait(100);
        qWarning("no result: %s", qPrintable(seen.Text));
        return TLevelResult{};
      }
      return window.Result()->Levels.at(0);
    };
    const TLevelResult byRecord = fitted();
    qInfo("record: E %.5f ± %.5f eV, nu %.4g Hz", byRecord.Value.Energy, byRecord.Error.Energy,
          byRecord.Value.Frequency);
    QVERIFY2(std::fabs(byRecord.Value.Energy - 0.8) <= 4 * byRecord.Error.Energy,
             qPrintable(QString::number(byRecord.Value.Energy)));
    QVERIFY(window.Model().Heating.Kind == THeatingKind::Record);

    // Hyperbolic heating from the same start at the same rate heats ever
    // faster: the peak comes later and higher.
    kind->setCurrentIndex(1);
    QVERIFY(window.Model().Heating.Kind == THeatingKind::Hyperbolic);
    TModelSetup model = window.Model();
    model.StartTemperature = 200;
    std::vector<double> t;
    for (double k = 200; k <= 500; k += 0.5) t.push_back(k);
    const TSimulation hyperbolic = Simulate(model, t);
    model.Heating.Kind = THeatingKind::Linear;
    const TSimulation straight = Simulate(model, t);
    const auto top = [&](const std::vector<double>& i) {
      return std::max_element(i.begin(), i.end()) - i.begin();
    };
    QVERIFY(top(hyperbolic.Total) > top(straight.Total));
    QVERIFY(*std::max_element(hyperbolic.Total.begin(), hyperbolic.Total.end()) >
            *std::max_element(straight.Total.begin(), straight.Total.end()));

    // A curve heated hyperbolically is fitted with that heating: E and nu
    // within their errors.
    TTruth truth = OneLevel;
    truth.Hyperbolic = true;
    window.RemoveCurve(0);
    window.OpenCurves(
        {WriteCurve(Path("hyperbolic.txt"), SyntheticCurve(truth, 280, 460, 200, 0.005, 9))},
        TCurveSource{});
    const TLevelResult byHyperbola = fitted();
    qInfo("hyperbolic: E %.5f ± %.5f eV, nu %.4g ± %.2g Hz", byHyperbola.Value.Energy,
          byHyperbola.Error.Energy, byHyperbola.Value.Frequency, byHyperbola.Error.Frequency);
    QVERIFY2(std::fabs(byHyperbola.Value.Energy - 0.8) <= 4 * byHyperbola.Error.Energy &&
                 std::fabs(std::log(byHyperbola.Value.Frequency / 1e8)) <=
                     4 * byHyperbola.Error.Frequency / byHyperbola.Value.Frequency,
             qPrintable(QStringLiteral("E %1 ± %2, ν %3 ± %4")
                            .arg(byHyperbola.Value.Energy)
                            .arg(byHyperbola.Error.Energy)
                            .arg(byHyperbola.Value.Frequency)
                            .arg(byHyperbola.Error.Frequency)));
  }

  // A file of the window's first version opens: linear heating, its level, its curve.
  void firstVersionAnalysisFileOpens() {
    const QString curve =
        WriteCurve(Path("first.txt"), SyntheticCurve(OneLevel, 280, 420, 60, 0.01, 8));
    WriteText(Path("first.tscana"), FirstAnalysisFile().replace("CURVE", curve.toUtf8()));
    TAnalysisWindow window;
    TModalAnswerer answerer;  // no box may appear
    window.OpenAnalysis(Path("first.tscana"));
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(window.Curves().size(), std::size_t{1});
    QVERIFY(window.Model().Heating.Kind == THeatingKind::Linear);
    QCOMPARE(window.Model().Levels.size(), std::size_t{1});
  }

  // An analysis keeps its data files relative to itself: its folder can move.
  // A data file that has gone is asked for; skipped, the model and the result
  // still open.
  void analysisFolderMovesAndAFileGoes() {
    QDir(dir_.path()).mkpath(QStringLiteral("run/data"));
    const QString curve =
        WriteCurve(Path("run/data/curve.txt"), SyntheticCurve(OneLevel, 300, 460, 120, 0.01, 4));
    {
      TAnalysisWindow window;
      window.OpenCurves({curve}, TCurveSource{});
      window.StartFit();
      QVERIFY(WaitForFit(window));
      window.SaveAnalysis(Path("run/fit.tscana"));
    }
    QVERIFY(QDir(dir_.path()).rename(QStringLiteral("run"), QStringLiteral("moved")));
    {
      TModalAnswerer answerer;
      TAnalysisWindow window;
      window.OpenAnalysis(Path("moved/fit.tscana"));
      QCOMPARE(answerer.Unexpected(), 0);
      QCOMPARE(window.Curves().size(), std::size_t{1});
      QCOMPARE(QFile::decodeName(window.Sources()[0].Path.c_str()),
               QFileInfo(Path("moved/data/curve.txt")).absoluteFilePath());
      QVERIFY(window.Result().has_value());
    }
    QVERIFY(QFile::remove(Path("moved/data/curve.txt")));
    TModalAnswerer answerer;
    QString asked;
    answerer.Then([&asked](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      QVERIFY(box != nullptr);
      asked = box->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text().startsWith(QStringLiteral("飛ばす"))) button->click();
      }
    });
    TAnalysisWindow window;
    window.OpenAnalysis(Path("moved/fit.tscana"));
    QVERIFY(answerer.AllAnswered());
    QVERIFY2(asked.contains(QStringLiteral("curve.txt")), qPrintable(asked));
    QVERIFY(window.Curves().empty());
    QVERIFY(window.Result().has_value());
    QCOMPARE(window.Model().Levels.size(), std::size_t{1});
    QVERIFY(std::fabs(window.Model().Levels[0].Energy - 0.8) < 0.02);
  }

  // Broken or hostile analysis files: a clear message, nothing on screen lost.
  void brokenAnalysisFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray good = FirstAnalysisFile();
    QTest::newRow("data file is a device")
        << QByteArray(good).replace("CURVE", "/dev/zero") << "通常のファイルではありません";
    QTest::newRow("wrong type") << QByteArray(good).replace("\"energy_eV\": 0.8",
                                                            "\"energy_eV\": \"0.8\"")
                                << "energy_eV の型が違います";
    QTest::newRow("huge number") << QByteArray(good).replace("1e8", "1e999") << "数が大きすぎます";
    QTest::newRow("out of range") << QByteArray(good).replace("\"levels\": 1", "\"levels\": 1e9")
                                  << "fit.levels が範囲外です";
    QTest::newRow("not json") << QByteArray("{\"format\": ") << "JSON として読めません";
    QTest::newRow("deep nesting") << QByteArray(100000, '[') << "入れ子が深すぎます";
    QTest::newRow("other file") << QByteArray("T I\n300 1e-12\n") << "JSON として読めません";
  }
  void brokenAnalysisFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString curve =
        WriteCurve(Path("kept.txt"), SyntheticCurve(OneLevel, 280, 420, 60, 0.01, 8));
    content.replace("CURVE", curve.toUtf8());
    QFile file(Path("broken.tscana"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TAnalysisWindow window;
    window.OpenCurves({curve}, TCurveSource{});
    window.AddLevel();
    const TModelSetup model = window.Model();
    TModalAnswerer answerer;
    TBox seen;
    AnswerBox(answerer, seen);
    window.OpenAnalysis(file.fileName());
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(seen.Format, Qt::PlainText);
    QVERIFY2(seen.Text.contains(message), qPrintable(seen.Text));
    QCOMPARE(window.Curves().size(), std::size_t{1});
    QVERIFY(window.Model() == model);
    QCOMPARE(window.LevelTable()->rowCount(), 2);
  }
  void analysisFileThatIsADevice() {
    TAnalysisWindow window;
    TModalAnswerer answerer;
    TBox seen;
    AnswerBox(answerer, seen);
    window.OpenAnalysis(QStringLiteral("/dev/zero"));
    QVERIFY2(seen.Text.contains(QStringLiteral("通常のファイルではありません")),
             qPrintable(seen.Text));
  }
};

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"

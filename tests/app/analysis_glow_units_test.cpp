// Glow curves in the analysis window: a TL curve in arbitrary units, with
// seeded noise and a known level, fitted in a.u. with no ampere left on the
// axes, the read-out, the result, the copied table, the CSV and the JSON;
// the units kept through the analysis file and through undo.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "modal_answerer.h"
#include "model/heating.h"
#include "model/simulation.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// A first-order glow peak: E 1.0 eV, s 1e10 Hz, a scale of 5e4 a.u. s (the
// peak's area over the heating rate), heated at 2 K/min.
constexpr double TrueEnergy = 1.0, TrueFrequency = 1e10, TrueScale = 5e4;
constexpr double Rate = 2;  // K/min

struct TGlowCurve {
  std::vector<double> T, I;
};

// The intensity with Gaussian noise of a twentieth of the top, seeded.
TGlowCurve NoisyGlowCurve(unsigned seed) {
  TGlowCurve curve;
  for (int i = 0; i < 200; ++i) curve.T.push_back(300 + 200.0 * i / 199);
  const TTrapLevel level{.Energy = TrueEnergy, .Frequency = TrueFrequency, .Density = TrueScale};
  curve.I = CurveCurrents({level}, LinearHeating(300, Rate / 60), curve.T,
                          TCurveUnits{.Arbitrary = true});
  const double top = *std::max_element(curve.I.begin(), curve.I.end());
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, top / 20);
  for (double& i : curve.I) i += noise(random);
  return curve;
}

QString WriteGlowCurve(const QString& name, const TGlowCurve& curve) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  std::string text = "T[K]\tI[counts]\n";
  char line[80];
  for (std::size_t i = 0; i < curve.T.size(); ++i) {
    std::snprintf(line, sizeof line, "%.10g\t%.10g\n", curve.T[i], curve.I[i]);
    text += line;
  }
  file.write(text.data(), static_cast<qint64>(text.size()));
  return name;
}

// The area under the data over the heating rate (trapezoids): what a level's
// scale in a.u. s is, found without the fit.
double AreaOverRate(const TGlowCurve& curve) {
  double area = 0;
  for (std::size_t i = 1; i < curve.T.size(); ++i) {
    area += 0.5 * (curve.I[i] + curve.I[i - 1]) * (curve.T[i] - curve.T[i - 1]);
  }
  return area / (Rate / 60);
}

template <class T>
T* Named(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

bool WaitForFit(TAnalysisWindow& window) {
  for (int waited = 0; window.FitRunning() && waited < 60000; waited += 5) QTest::qWait(5);
  return !window.FitRunning();
}

QString ReadAll(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Every place the window names the unit of the current, as one text.
QString UnitTexts(TAnalysisWindow& window) {
  emit window.Chart()->CursorMoved(400, 1234);
  QStringList texts{window.Chart()->yAxis->label(), window.ResidualPlot()->yAxis->label(),
                    Named<QLabel>(window, "CursorReadout")->text()};
  for (const int column : {TAnalysisWindow::DensityColumn, TAnalysisWindow::DensityErrorColumn}) {
    texts << window.LevelTable()->horizontalHeaderItem(column)->text();
  }
  return texts.join(QLatin1Char('\n'));
}

}  // namespace

class AnalysisGlowUnitsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Path(const char* name) { return dir_.filePath(QLatin1String(name)); }

 private slots:
  // Over several draws: the energy and the scale within a few of their
  // errors, the scale the data's own area over the heating rate; the model
  // drawn in a.u. over the data; nothing in amperes anywhere.
  void glowCurveFittedInArbitraryUnits() {
    for (const unsigned seed : {11u, 12u, 13u}) {
      const TGlowCurve curve = NoisyGlowCurve(seed);
      const QString file = WriteGlowCurve(Path("glow.txt"), curve);
      TAnalysisWindow window;
      TModalAnswerer answerer;  // no box may appear
      window.OpenCurves({file}, TCurveSource{});
      Named<QComboBox>(window, "CurrentUnits")->setCurrentIndex(1);
      QVERIFY(window.Model().ArbitraryUnits);
      window.StartFit();
      QVERIFY(WaitForFit(window));
      QCOMPARE(answerer.Unexpected(), 0);
      QVERIFY2(window.Result().has_value(), qPrintable(window.ResultText()));
      const TLevelResult& level = window.Result()->Levels.at(0);
      const QString said = QStringLiteral("seed %1: E %2 ± %3, scale %4 ± %5")
                               .arg(seed)
                               .arg(level.Value.Energy)
                               .arg(level.Error.Energy)
                               .arg(level.Value.Density)
                               .arg(level.Error.Density);
      QVERIFY2(std::fabs(level.Value.Energy - TrueEnergy) < 4 * level.Error.Energy + 0.01,
               qPrintable(said));
      QVERIFY2(
          std::fabs(level.Value.Density - TrueScale) < 4 * level.Error.Density + 0.02 * TrueScale,
          qPrintable(said));
      QVERIFY2(std::fabs(level.Value.Density / AreaOverRate(curve) - 1) < 0.03, qPrintable(said));
      // The model's line in the data's units: its top near the data's.
      double modelTop = 0;
      for (const QCPGraphData& p : *window.Chart()->TotalGraph()->data()) {
        modelTop = std::max(modelTop, p.value);
      }
      const double dataTop = *std::max_element(curve.I.begin(), curve.I.end());
      QVERIFY2(modelTop > 0.85 * dataTop && modelTop < 1.05 * dataTop,
               qPrintable(QStringLiteral("%1 against %2").arg(modelTop).arg(dataTop)));
      if (seed != 11u) continue;

      const QString units = UnitTexts(window);
      QVERIFY2(units.contains(QStringLiteral("a.u.")) && !units.contains(QStringLiteral("[ A ]")) &&
                   !units.endsWith(QStringLiteral(" A")) && !units.contains(QStringLiteral("cm")),
               qPrintable(units));
      const QString result = window.ResultText();
      QVERIFY2(
          result.contains(QStringLiteral("χ² = ")) && result.contains(QStringLiteral("a.u.²")) &&
              !result.contains(QStringLiteral("A²")) && !result.contains(QStringLiteral(" A\n")),
          qPrintable(result));
      const QString table = window.ResultTableText();
      QVERIFY2(table.contains(QStringLiteral("Im [a.u.]")) &&
                   table.contains(QStringLiteral("χ² [a.u.²]")) &&
                   !table.contains(QStringLiteral("[A")) && !table.contains(QStringLiteral("cm-2")),
               qPrintable(table));
      window.SaveCsv(Path("glow.csv"));
      const QString csvHeader = ReadAll(Path("glow.csv")).section(QLatin1Char('\n'), 0, 0);
      QCOMPARE(csvHeader, QStringLiteral("T [K],I measured [a.u.],I model [a.u.],residual [a.u.],"
                                         "background [a.u.],I level 1 [a.u.]"));
      window.SaveResultJson(Path("glow.json"));
      const QString json = ReadAll(Path("glow.json"));
      QVERIFY2(json.count(QStringLiteral("\"units\": \"arbitrary\"")) == 2 &&
                   json.contains(QStringLiteral("\"scale\"")) &&
                   !json.contains(QStringLiteral("\"density\"")),
               qPrintable(json));

      // Saved and opened again: the same units, model and result.
      window.SaveAnalysis(Path("glow.tscana"));
      TAnalysisWindow reopened;
      reopened.OpenAnalysis(Path("glow.tscana"));
      QCOMPARE(answerer.Unexpected(), 0);
      QVERIFY(reopened.Model().ArbitraryUnits);
      QVERIFY(reopened.Model() == window.Model());
      QVERIFY(reopened.Result() == window.Result());
      QCOMPARE(Named<QComboBox>(reopened, "CurrentUnits")->currentIndex(), 1);
      QCOMPARE(UnitTexts(reopened), units);
      QCOMPARE(reopened.ResultText(), result);
    }
  }

  // Choosing the units is a step of its own: undo brings amperes (and the
  // fit in them) back, redo arbitrary units without the fit, whose numbers
  // were in amperes.
  void unitsChangeThroughUndo() {
    const TGlowCurve curve = NoisyGlowCurve(21);
    TAnalysisWindow window;
    window.OpenCurves({WriteGlowCurve(Path("undo.txt"), curve)}, TCurveSource{});
    window.StartFit();
    QVERIFY(WaitForFit(window));
    QVERIFY(window.Result().has_value());
    const QString amperes = UnitTexts(window);
    QVERIFY2(amperes.contains(QStringLiteral("[ A ]")) && amperes.contains(QStringLiteral("cm⁻²")),
             qPrintable(amperes));
    auto* units = Named<QComboBox>(window, "CurrentUnits");
    units->setCurrentIndex(1);
    QVERIFY(window.Model().ArbitraryUnits);
    QVERIFY(!window.Result().has_value());
    QVERIFY(window.ResultText().isEmpty());
    const QString arbitrary = UnitTexts(window);
    QVERIFY(arbitrary.contains(QStringLiteral("a.u.")));
    window.UndoStack()->undo();
    QVERIFY(!window.Model().ArbitraryUnits);
    QVERIFY(window.Result().has_value());
    QCOMPARE(units->currentIndex(), 0);
    QCOMPARE(UnitTexts(window), amperes);
    window.UndoStack()->redo();
    QVERIFY(window.Model().ArbitraryUnits && !window.Result().has_value());
    QCOMPARE(units->currentIndex(), 1);
    QCOMPARE(UnitTexts(window), arbitrary);
  }
};

QTEST_MAIN(AnalysisGlowUnitsTest)
#include "analysis_glow_units_test.moc"

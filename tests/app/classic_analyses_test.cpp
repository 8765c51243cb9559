// The "古典的解析" tab of the analysis window driven as a user would: exact
// first-order curves from the model (known E, nu and charge) opened, each of
// the six methods run from the tab's button, its numbers read back from the
// tab's text and checked against the truth; the dragged range and the series'
// rates taken from the window; cases the data cannot answer said in Japanese.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "modal_answerer.h"
#include "model/constants.h"
#include "model/first_order.h"
#include "qcustomplot.h"
#include "tests/analysis/synthetic_curves.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// 0.8 eV, 1e8 Hz at 2 K/min (the window's default rate): the peak at 378 K.
const TSyntheticLevel Level{0.8, 1e8, 1.0 / 30, 1e-8};

double PeakOf(const TSyntheticLevel& level) {
  return static_cast<double>(
      FirstOrderPeakTemperature(Theta(level.Energy), level.Frequency, level.Rate));
}

QString WriteCurve(const QString& name, const std::vector<TCurvePoint>& points) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  std::string text = "T[K]\tI[A]\n";
  char line[80];
  for (const TCurvePoint& p : points) {
    std::snprintf(line, sizeof line, "%.17g\t%.17g\n", p.Temperature, p.Current);
    text += line;
  }
  file.write(text.data(), static_cast<qint64>(text.size()));
  return name;
}

template <class T>
T* Named(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

// The number after "label" in the text: "E = 0.8 ± ..." -> 0.8; NaN when absent.
double ValueAfter(const QString& text, const QString& label) {
  const QRegularExpressionMatch match =
      QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("([-+0-9.e]+)"))
          .match(text);
  return match.hasMatch() ? match.captured(1).toDouble() : NAN;
}

// The tab as it looks, into the build folder for a person to see.
void Picture(TAnalysisWindow& window, const char* method) {
  QTest::qWait(30);  // the queued replots
  const QString name = QStringLiteral(TSCSIM_SCREENSHOT_DIR "/classic_%1.png").arg(method);
  if (!window.ClassicAnalyses()->grab().save(name)) qWarning("cannot save %s", qPrintable(name));
}

// The next message box is answered with OK, its text kept in box.
void KeepBoxText(TModalAnswerer& answerer, QString& box) {
  answerer.Then([&box](QWidget* widget) {
    auto* message = qobject_cast<QMessageBox*>(widget);
    if (message == nullptr) qFatal("a message box was expected");
    box = message->text();
    message->button(QMessageBox::Ok)->click();
  });
}

// Types into a field of the window as a user does (the window listens to edits).
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClicks(field, text);
}

}  // namespace

class ClassicAnalysesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Path(const QString& name) { return dir_.filePath(name); }

  // A window with the curves opened and the method chosen.
  std::unique_ptr<TAnalysisWindow> Window(const std::vector<std::vector<TCurvePoint>>& curves,
                                          TClassicMethod method) {
    auto window = std::make_unique<TAnalysisWindow>();
    window->show();
    QStringList files;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      files << WriteCurve(Path(QStringLiteral("curve%1.txt").arg(c)), curves[c]);
    }
    if (!files.isEmpty()) window->OpenCurves(files, TCurveSource{});
    window->ClassicAnalyses()->SetMethod(method);
    return window;
  }

  // Runs the tab's analysis; the text it shows, or the box's text when one came.
  QString Run(TAnalysisWindow& window) {
    TModalAnswerer answerer;
    QString box;
    KeepBoxText(answerer, box);
    Named<QPushButton>(window, "ClassicAnalyseButton")->click();
    return box.isEmpty() ? window.ClassicAnalyses()->ResultText() : QStringLiteral("箱: ") + box;
  }

 private slots:
  // Bucci-Fieschi and the initial rise over the range dragged on the chart,
  // and over their automatic ranges when none is; the text says which.
  void draggedRangeOrAutomatic() {
    auto window = Window({FirstOrderCurve(Level, 250, 450, 0.25)}, TClassicMethod::BucciFieschi);
    QString text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("範囲: 自動（ピークの 5 % 以上の点）")),
             qPrintable(text));
    // ln tau is a line in 1/T for an exact curve: E and nu to 1e-6.
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("E = ")) / 0.8 - 1) < 1e-6,
             qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("ν = 1/τ0 = ")) / 1e8 - 1) < 1e-5,
             qPrintable(text));

    window->Chart()->SetSelectedRange(340, 370);
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("グラフでドラッグした 340–370 K")), qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("E = ")) / 0.8 - 1) < 1e-6,
             qPrintable(text));
    QCOMPARE(window->ClassicAnalyses()->Plot()->graph(1)->dataCount(), 121);  // 340..370 K
    Picture(*window, "bucci");

    // The initial rise over a range far below the peak is exact to the
    // depletion there (5e-4); the automatic tenth of the peak 1-3 % low.
    window->ClassicAnalyses()->SetMethod(TClassicMethod::InitialRise);
    window->Chart()->SetSelectedRange(270, 300);
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("グラフでドラッグした 270–300 K")), qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("E = ")) - 0.8) < 0.8 * 5e-4,
             qPrintable(text));
    const auto automatic =
        Window({FirstOrderCurve(Level, 250, 450, 0.25)}, TClassicMethod::InitialRise);
    text = Run(*automatic);
    QVERIFY2(text.contains(QStringLiteral("範囲: 自動（ピークより前でピークの 10 % 以下の点）")),
             qPrintable(text));
    const double e = ValueAfter(text, QStringLiteral("E = "));
    QVERIFY2(e < 0.8 && e > 0.97 * 0.8, qPrintable(text));
    Picture(*automatic, "initial_rise");
    // A dragged range with too few points: said, not a crash.
    window->Chart()->SetSelectedRange(270, 270.3);
    text = Run(*window);
    QVERIFY2(text.startsWith(QStringLiteral("箱: 初期立ち上がり法で解析できません")),
             qPrintable(text));
    // The range cleared with its button: automatic again.
    window->findChild<QPushButton*>(QStringLiteral("ClearRangeButton"))->click();
    QVERIFY(!window->Chart()->SelectedRange());
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("範囲: 自動")), qPrintable(text));
  }

  // Chen's energies within their 3 %, nu from each by the peak condition
  // within what that energy's miss implies, Tm, T1 and T2 marked.
  // What the analysis noticed is said in Japanese under its numbers: a dark
  // current left under a noisy curve.
  void notesInJapanese() {
    std::vector<TCurvePoint> curve = FirstOrderCurve(Level, 250, 450, 0.5);
    std::mt19937_64 rng(2);
    std::normal_distribution<double> noise(0, 2e-13);
    for (TCurvePoint& p : curve) p.Current += 3e-13 + noise(rng);
    auto window = Window({curve}, TClassicMethod::BucciFieschi);
    const QString text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("注意: 曲線は")) &&
                 text.contains(QStringLiteral("ベースラインの上にあり、差し引かれていません")),
             qPrintable(text));
    // Subtracted, the warning goes and the energy is the curve's.
    Named<QComboBox>(*window, "ClassicBaseline")->setCurrentIndex(1);
    const QString subtracted = Run(*window);
    QVERIFY2(!subtracted.contains(QStringLiteral("ベースラインの上")), qPrintable(subtracted));
    const double e = ValueAfter(subtracted, QStringLiteral("E = "));
    const double error = ValueAfter(subtracted.mid(subtracted.indexOf(QStringLiteral("E = "))),
                                    QStringLiteral("± "));
    QVERIFY2(std::fabs(e - 0.8) < 3 * error, qPrintable(subtracted));
  }

  void peakShape() {
    auto window = Window({FirstOrderCurve(Level, 250, 450, 0.25)}, TClassicMethod::PeakShape);
    const QString text = Run(*window);
    const double tm = ValueAfter(text, QStringLiteral("Tm = "));
    QVERIFY2(std::fabs(tm - PeakOf(Level)) < 1e-3, qPrintable(text));
    const double eOmega = ValueAfter(text, QStringLiteral("Eω = "));
    const double nuOmega = ValueAfter(text, QStringLiteral("νω = "));
    QVERIFY2(std::fabs(eOmega / 0.8 - 1) < 0.03, qPrintable(text));
    const double slope = 1 / 0.8 + static_cast<double>(Theta(1) / tm);
    QVERIFY2(std::fabs(std::log(nuOmega / 1e8)) <= std::fabs(eOmega - 0.8) * slope + 2e-3,
             qPrintable(text));
    QCOMPARE(window->ClassicAnalyses()->Plot()->graph(4)->dataCount(), 3);  // Tm, T1, T2
    QCOMPARE(window->ClassicAnalyses()->Plot()->itemCount(), 2 + 3);        // guides, labels
    Picture(*window, "peak_shape");
  }

  // Curves at 1, 2 and 4 K/min with the rates of the series fit: E and nu to
  // 1e-4 of the truth from the located peaks; one curve or one rate said.
  void heatingRateMethod() {
    std::vector<std::vector<TCurvePoint>> curves;
    for (const double factor : {0.5, 1.0, 2.0}) {
      TSyntheticLevel level = Level;
      level.Rate *= factor;
      const double tm = PeakOf(level);
      curves.push_back(FirstOrderCurve(level, 0.7 * tm, 1.06 * tm, 0.25));
    }
    auto window = Window(curves, TClassicMethod::HeatingRate);
    QLineEdit* rates = Named<QLineEdit>(*window, "SeriesRates");
    QString text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("「曲線ごとの昇温速度」欄")) &&
                 text.contains(QStringLiteral("3 個")),
             qPrintable(text));
    rates->setText(QStringLiteral("2, 2, 2"));
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("すべて同じ")), qPrintable(text));
    rates->setText(QStringLiteral("1, 2, 4"));
    text = Run(*window);
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("E = ")) / 0.8 - 1) < 1e-4,
             qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("ν = ")) / 1e8 - 1) < 1e-2,
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("曲線 3: β = 4 K/min")), qPrintable(text));
    QCOMPARE(window->ClassicAnalyses()->Plot()->graph(1)->dataCount(), 3);
    Picture(*window, "heating_rate");

    auto single = Window({curves[0]}, TClassicMethod::HeatingRate);
    Named<QLineEdit>(*single, "SeriesRates")->setText(QStringLiteral("1"));
    text = Run(*single);
    QVERIFY2(text.contains(QStringLiteral("2 本以上")), qPrintable(text));
  }

  // Partial curves of relaxations on a compensation line through 350 K and
  // 2 s, each polarised at its own Tp: each window's E and the compensation
  // point by Bucci-Fieschi to 1e-6.
  void thermalSampling() {
    const double tc = 350, tauc = 2;
    std::vector<std::vector<TCurvePoint>> curves;
    const double energies[] = {0.7, 0.85, 1.0};
    for (const double energy : energies) {
      const double tau0 = tauc * std::exp(-static_cast<double>(Theta(energy)) / tc);
      TSyntheticLevel level{energy, 1 / tau0, Level.Rate, 1e-9};
      const double tm = PeakOf(level);
      curves.push_back(FirstOrderCurve(level, tm - 30, tm + 30, 0.1));
    }
    auto window = Window(curves, TClassicMethod::ThermalSampling);
    QVERIFY(
        Named<QComboBox>(*window, "ClassicWindowMethod")->isVisibleTo(window->ClassicAnalyses()));
    const QString text = Run(*window);
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("窓 2: E = ")) / 0.85 - 1) < 1e-6,
             qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("Tc = ")) / tc - 1) < 1e-6,
             qPrintable(text));
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("τc = ")) / tauc - 1) < 1e-5,
             qPrintable(text));
    QCOMPARE(window->ClassicAnalyses()->Plot()->graph(2)->dataCount(), 2);  // the line
    Picture(*window, "thermal_sampling");

    auto one = Window({curves[0]}, TClassicMethod::ThermalSampling);
    const QString refused = Run(*one);
    QVERIFY2(refused.contains(QStringLiteral("部分曲線")), qPrintable(refused));
  }

  // The charge of a curve run to its end is the charge the level held; with
  // the window's area, the voltage and the thickness the polarisation and
  // delta-epsilon = Q d / (S eps0 U).
  void releasedCharge() {
    auto window = Window({FirstOrderCurve(Level, 250, 460, 0.25)}, TClassicMethod::Charge);
    Type(Named<QLineEdit>(*window, "ElectrodeArea"), QStringLiteral("100"));
    Type(Named<QLineEdit>(*window, "ClassicVoltage"), QStringLiteral("500"));
    QString text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("分極電圧と試料の厚さの両方")), qPrintable(text));
    Type(Named<QLineEdit>(*window, "ClassicThickness"), QStringLiteral("50"));
    text = Run(*window);
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("Q = ")) / Level.Charge - 1) < 1e-6,
             qPrintable(text));
    const double area = 100e-6, field = 500 / 50e-6, epsilon0 = 8.8541878128e-12;
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("Δε = P/(ε0 Ep) = ")) /
                           (Level.Charge / area / (epsilon0 * field)) -
                       1) < 1e-6,
             qPrintable(text));
    QVERIFY(window->ClassicAnalyses()->Plot()->graph(3)->brush().style() != Qt::NoBrush);
    Picture(*window, "charge");
    Type(Named<QLineEdit>(*window, "ClassicThickness"), QStringLiteral("abc"));
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("「abc」は数ではありません")), qPrintable(text));
  }

  // A glow curve in arbitrary units: its integral is a light sum in a.u. s,
  // never a charge in coulombs or a density from the electrode area.
  void glowCurveGivesALightSum() {
    auto window = Window({FirstOrderCurve(Level, 250, 460, 0.25)}, TClassicMethod::Charge);
    auto* units = Named<QComboBox>(*window, "CurrentUnits");
    units->setCurrentIndex(units->findData(QStringLiteral("arbitrary")));
    QString text = Run(*window);
    QVERIFY2(std::fabs(ValueAfter(text, QStringLiteral("Q = ")) / Level.Charge - 1) < 1e-6,
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" a.u. s")) && !text.contains(QStringLiteral(" C")) &&
                 !text.contains(QStringLiteral("C/m²")),
             qPrintable(text));
    QCOMPARE(window->ClassicAnalyses()->Plot()->yAxis->label(), QStringLiteral("I [ a.u. ]"));
    Type(Named<QLineEdit>(*window, "ClassicVoltage"), QStringLiteral("500"));
    Type(Named<QLineEdit>(*window, "ClassicThickness"), QStringLiteral("50"));
    text = Run(*window);
    QVERIFY2(text.contains(QStringLiteral("任意単位の曲線からは Δε")), qPrintable(text));
  }

  // Without a curve every method says so in a box, and the window goes on;
  // every control of the tab, with each method's options, has a name.
  // An analysis that does not end at once goes on beside the window (here
  // every one, the wait set to nothing): the window answers meanwhile, the
  // values that come are those shown at once, 中止 stops it and leaves the
  // window at rest, and a method that cannot give values still says why in
  // the box.
  void analysisBesideTheWindow() {
    auto window = Window({FirstOrderCurve(Level, 250, 450, 0.25)}, TClassicMethod::BucciFieschi);
    const QString atOnce = Run(*window);
    TClassicAnalysesPanel* panel = window->ClassicAnalyses();
    panel->SetShownAtOnce(std::chrono::milliseconds{0});
    QPushButton* cancel = Named<QPushButton>(*window, "ClassicCancelButton");
    QVERIFY(!cancel->isEnabled());

    Named<QPushButton>(*window, "ClassicAnalyseButton")->click();
    QVERIFY(panel->Running());
    QVERIFY(cancel->isEnabled());
    QVERIFY(panel->ResultText().contains(QStringLiteral("解析中")));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->Running(), 30000);
    QCOMPARE(panel->ResultText(), atOnce);
    QVERIFY(!cancel->isEnabled());

    Named<QPushButton>(*window, "ClassicAnalyseButton")->click();
    cancel->click();
    QVERIFY(!panel->Running());
    QCOMPARE(panel->ResultText(), QStringLiteral("解析を中止しました。"));
    QTest::qWait(50);  // nothing arrives later from the stopped analysis
    QCOMPARE(panel->ResultText(), QStringLiteral("解析を中止しました。"));

    panel->SetMethod(TClassicMethod::HeatingRate);
    Named<QLineEdit>(*window, "SeriesRates")->setText(QStringLiteral("1"));
    TModalAnswerer answerer;
    QString box;
    KeepBoxText(answerer, box);
    Named<QPushButton>(*window, "ClassicAnalyseButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!box.isEmpty(), 30000);
    QVERIFY2(box.contains(QStringLiteral("2 本以上")), qPrintable(box));
    QVERIFY(!panel->Running());
  }

  void noCurveAndAccessibleNames() {
    for (int m = 0; m < 6; ++m) {
      auto window = Window({}, static_cast<TClassicMethod>(m));
      const QString text = Run(*window);
      QVERIFY2(text.contains(QStringLiteral("測定曲線がありません")), qPrintable(text));
      QStringList unnamed;
      for (QWidget* widget : window->ClassicAnalyses()->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus ||
            !widget->isVisibleTo(window->ClassicAnalyses()) ||
            widget->parentWidget()->inherits("QComboBox")) {
          continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        if (a == nullptr || a->text(QAccessible::Name).isEmpty()) unnamed << widget->objectName();
      }
      QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }
  }
};

QTEST_MAIN(ClassicAnalysesTest)
#include "classic_analyses_test.moc"

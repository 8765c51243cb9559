/*
 * Attaches help to a window whose widgets already exist: tooltips on the inputs and a menu entry
 * that opens a manual. The tooltips come from a static table whose entries are matched to widgets
 * by object name. The menu action leads to ShowAnalysisManual, which builds a new dialog at each
 * call and fills it with HTML from the program's resources. The Japanese texts serve as
 * translation keys in one context and are looked up only when they are put on show.
 */
#include "app/analysis_window/analysis_help.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// The manuals are among the program's resources.
static void LoadHelpResources() {
  // The macro declares a function of the global namespace, so it cannot be used inside a
  // namespace; that is why this helper stands before tscsim opens.
  Q_INIT_RESOURCE(app);
}

namespace tscsim {

namespace {

// The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the Japanese source text.
QString Tr(const char* text) {
  return QCoreApplication::translate("tscsim::AnalysisHelp", text);
}

// Control is the object name given to the widget with setObjectName, and Text is the untranslated
// source string.
struct TToolTip {
  const char* Control;
  const char* Text;
};

// What each input is and its unit.
const TToolTip ToolTips[] = {
    {"CurveList",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                       "開いた測定曲線（温度 [K] と電流 [A]）。選んだものを「外す」で外します")},
    {"LogCurrent", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "電流 [A] の軸を対数目盛にします")},
    {"HeatingRate",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "モデルの昇温速度。単位は右の欄で K/min か K/s")},
    {"HeatingUnit", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "昇温速度の単位: K/min または K/s")},
    {"HeatingKind",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                       "温度の上がり方: 線形、双曲線、または昇温記録ファイルのとおり")},
    {"HeatingRecord",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                       "昇温記録ファイル: 時間 [s] と温度 [K]（または °C）の 2 列")},
    {"HeatingRecordCelsius",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                       "昇温記録の温度が °C のときに入れます（なければ K）")},
    {"ChooseHeatingRecord",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "昇温記録ファイルを選びます")},
    {"CurrentUnits",
     QT_TRANSLATE_NOOP(
         "tscsim::AnalysisHelp",
         "熱刺激電流 [A] か、グロー曲線の任意単位 [a.u.] か。任意単位では準位ごとに"
         "スケール [a.u.·s]（ピークの面積 ÷ 昇温速度）を合わせ、電極面積は使いません")},
    {"ElectrodeArea", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "電極の面積 [mm²]")},
    {"StartTemperature",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "昇温を始める温度 [K]。空欄ならデータの最初の温度")},
    {"Background", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "一定の背景電流 [A]")},
    {"LevelTable",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                       "トラップ準位: 反応次数、活性化エネルギー E [eV]、周波数因子 ν [Hz]、"
                       "面密度 Nt [cm⁻²]、形の値 b / α / σ。Ctrl+Tab で欄を移ります")},
    {"FitLevels", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "フィットする準位の数（1 から）")},
    {"AutoLevels",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "準位の数を BIC が最も小さくなるように選びます")},
    {"FitCurve", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "フィットする測定曲線")},
    {"FitBackground",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "フィットで合わせる背景電流 [A] の形")},
    {"FitWeights", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                                     "残差の重み: なし、ポアソン（電流に比例する分散）、相対")},
    {"FitSeries", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                                    "昇温速度の違う曲線を E と ν を共有して同時にフィットします")},
    {"SeriesRates", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp",
                                      "曲線ごとの昇温速度 [K/min]、曲線の順にコンマで区切って")},
    {"ClassicMethod", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "古典的解析の方法")},
    {"ClassicBaseline",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "解析の前に電流 [A] から差し引くベースライン")},
    {"ClassicWindowMethod",
     QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "部分曲線ごとに使う解析の方法")},
    {"ClassicVoltage", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "分極電圧 [V]")},
    {"ClassicThickness", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "試料の厚さ [µm]")},
    {"RangeLow", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "解析する範囲の低い方の温度 [K]")},
    {"RangeHigh", QT_TRANSLATE_NOOP("tscsim::AnalysisHelp", "解析する範囲の高い方の温度 [K]")},
};

}  // namespace

// Searches the whole widget tree, so it has to run after the widgets are built and named. An entry
// without a matching widget is skipped without a message, so renaming a control also means
// renaming it in the table.
void AddAnalysisToolTips(QWidget& window) {
  for (const TToolTip& tip : ToolTips) {
    if (auto* control = window.findChild<QWidget*>(QLatin1String(tip.Control))) {
      control->setToolTip(Tr(tip.Text));
    }
  }
}

void AddAnalysisHelp(QMainWindow& window) {
  QMenu* help =
      window.menuBar()->addMenu(QCoreApplication::translate("tscsim::AnalysisHelp", "ヘルプ(&H)"));
  QAction* manual =
      help->addAction(QCoreApplication::translate("tscsim::AnalysisHelp", "使い方(&M)"));
  manual->setObjectName(QStringLiteral("AnalysisManual"));
  manual->setShortcut(QKeySequence::HelpContents);
  // The shortcut works while this window is the active one, not in the program's other windows.
  manual->setShortcutContext(Qt::WindowShortcut);
  // The window is also the connection's context object: the connection ends when the window is
  // destroyed, so the captured reference is not used afterwards.
  QObject::connect(manual, &QAction::triggered, &window,
                   [&window] { ShowAnalysisManual(&window); });
}

void ShowAnalysisManual(QWidget* owner) {
  auto* dialog = new QDialog(owner);
  dialog->setObjectName(QStringLiteral("AnalysisManualDialog"));
  // A new dialog is made per call and shown without blocking. Closing deletes it; otherwise closed
  // dialogs would stay with the owner until the owner itself goes.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(
      QCoreApplication::translate("tscsim::AnalysisHelp", "解析ウィンドウの使い方"));
  auto* text = new QTextBrowser;
  text->setObjectName(QStringLiteral("AnalysisManualText"));
  text->setAccessibleName(dialog->windowTitle());
  // The manual's file is named in the translation: each language has its own.
  LoadHelpResources();
  QFile file(QCoreApplication::translate("tscsim::AnalysisHelp", ":/help/analysis_window_ja.html"));
  // When the resource cannot be opened the dialog still appears, with an empty text.
  if (file.open(QIODevice::ReadOnly)) text->setHtml(QString::fromUtf8(file.readAll()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button has the reject role, so it arrives here as rejected and closes the dialog,
  // which also deletes it.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(text);
  layout->addWidget(buttons);
  dialog->resize(640, 560);
  dialog->show();
}

}  // namespace tscsim

#include "app/analysis_window/analysis_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "analysis/initial_rise.h"
#include "analysis/measured_curve.h"
#include "analysis/peak_shape.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_help.h"
#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/analysis_window/curve_open_dialog.h"
#include "app/analysis_window/curve_reading.h"
#include "app/analysis_window/fit_runner.h"
#include "app/analysis_window/range_analyses_panel.h"
#include "app/analysis_window/range_fields.h"
#include "app/analysis_window/residual_plot.h"
#include "app/analysis_window/result_panel.h"
#include "app/analysis_window/sentence_end.h"
#include "app/analysis_window/table_keys.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_widgets.h"
#include "app/analysis_window/window_words.h"
#include "app/error_display.h"
#include "app/tab_bar_accessible.h"
#include "core/parse_real.h"
#include "model/constants.h"
#include "presentation/value_with_error.h"

namespace tscsim {

namespace {

constexpr int SimulationPoints = 1000;
constexpr double DefaultLowTemperature = DefaultModelStart,
                 DefaultHighTemperature = 500;  // K, no data

// The number in a field; an empty field is empty.
std::optional<double> FieldNumber(const QLineEdit* field, const QString& what) {
  const QString text = field->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  try {
    return ParseReal(text.toStdString(), '.');
  } catch (const Exception&) {
    throw EAnalysisModelError(
        TAnalysisWindow::tr("%1 「%2」は数ではありません").arg(what, text).toStdString());
  }
}

// Translated where shown.
const char* const ColumnTitles[] = {
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "反応次数"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "E [eV]"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "ν [Hz]"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "Nt [cm⁻²]"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "b / α / σ"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "誤差 E"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "誤差 ν"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "誤差 Nt"),
    QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "誤差 b / α / σ"),
};
// A glow curve's level has a scale, the area of its peak over the heating rate.
const char* const ScaleTitle = QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "スケール [a.u.·s]");
const char* const ScaleErrorTitle = QT_TRANSLATE_NOOP("tscsim::TAnalysisWindow", "誤差 スケール");

}  // namespace

void ShowPlainErrorBox(QWidget* owner, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ErrorBoxTitle(), EndedSentences(message), QMessageBox::Ok,
                  owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

TAnalysisWindow::TAnalysisWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("AnalysisWindow"));
  setWindowTitle(tr("解析"));
  setAcceptDrops(true);
  InstallTabBarAccessible();
  model_.Levels = {{TKinetics::First, 0.8, 1e8, 1e13, 0}};

  chart_ = new TAnalysisChart;
  chart_->setObjectName(QStringLiteral("AnalysisChart"));
  chart_->setAccessibleName(tr("グラフ"));
  chart_->setMinimumSize(520, 340);
  residuals_ = new TResidualPlot;
  cursor_ = new QLabel(tr("T = —  I = —"));
  cursor_->setObjectName(QStringLiteral("CursorReadout"));
  cursor_->setAccessibleName(tr("カーソルの位置"));
  cursor_->setAccessibleDescription(cursor_->text());
  cursor_->setTextFormat(Qt::PlainText);
  logCurrent_ = new QCheckBox(tr("電流軸を対数に(&L)"));
  logCurrent_->setObjectName(QStringLiteral("LogCurrent"));
  logCurrent_->setAccessibleName(tr("電流軸を対数に"));

  auto* chartSide = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartSide);
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(chart_);
  splitter->addWidget(residuals_);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  chartLayout->addWidget(splitter, 1);
  auto* chartBar = new QHBoxLayout;
  chartBar->addWidget(logCurrent_);
  rangeFields_ = new TRangeFields;
  chartBar->addWidget(rangeFields_);
  chartBar->addStretch();
  chartBar->addWidget(cursor_);
  chartLayout->addLayout(chartBar);
  // The analyses of a dragged range beside the chart they are dragged on.
  chartLayout->addWidget(BuildAnalysesBox());

  // The right panel fits a 1280 x 1024 screen without scrolling; a smaller
  // one scrolls it.
  auto* panel = new QWidget;
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->addWidget(BuildDataBox());
  panelLayout->addWidget(BuildModelBox());
  panelLayout->addWidget(BuildFitBox(), 1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ControlPanel"));
  scroll->setWidget(panel);
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(560);

  // The curves and the model on one tab, the classic analyses' plots on another.
  classic_ = new TClassicAnalysesPanel;
  connect(classic_, &TClassicAnalysesPanel::AnalyseRequested, this,
          [this] { RunClassicAnalysis(); });
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("ChartTabs"));
  tabs_->setAccessibleName(tr("グラフ"));
  tabs_->tabBar()->setAccessibleName(tr("グラフの切り替え"));
  tabs_->addTab(chartSide, tr("曲線とモデル"));
  tabs_->addTab(classic_, tr("古典的解析"));

  auto* main = new QSplitter(Qt::Horizontal);
  main->addWidget(tabs_);
  main->addWidget(scroll);
  main->setStretchFactor(0, 3);
  main->setStretchFactor(1, 2);
  setCentralWidget(main);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("Status"));
  status_->setAccessibleName(tr("状態"));
  status_->setTextFormat(Qt::PlainText);
  statusBar()->addWidget(status_, 1);

  runner_ = new TFitRunner(this);
  connect(runner_, &TFitRunner::Finished, this, &TAnalysisWindow::FitFinished);
  connect(runner_, &TFitRunner::Failed, this, &TAnalysisWindow::FitFailed);
  elapsedTimer_.setInterval(100);
  connect(&elapsedTimer_, &QTimer::timeout, this, [this] {
    elapsed_->setText(tr("フィット中… %1 s").arg(fitClock_.elapsed() / 1000.0, 0, 'f', 1));
  });
  connect(chart_, &TAnalysisChart::CursorMoved, this, [this](double t, double i) {
    cursor_->setText(QStringLiteral("T = %1 K  I = %2 %3").arg(Shown(t), Shown(i), CurrentUnit()));
    // A screen reader reads the label's name, which stays "カーソルの位置".
    cursor_->setAccessibleDescription(cursor_->text());
  });
  connect(logCurrent_, &QCheckBox::toggled, this,
          [this](bool on) { Guarded([&] { chart_->SetLogCurrent(on); }); });

  BuildMenus();
  AddAnalysisHelp(*this);
  AddAnalysisToolTips(*this);
  ShowHeating();
  FillLevelTable(model_.Levels, std::nullopt);
  Redraw();
  MarkSaved();
  ForgetHistory();
  // On a screen of 1024 lines the right panel's full height, below the
  // frame's title; on a smaller one less, the panel then scrolling.
  resize(1280, screen()->availableGeometry().height() >= 1000 ? 960 : 820);
}

TAnalysisWindow::~TAnalysisWindow() = default;

void TAnalysisWindow::BuildMenus() {
  const auto item = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
  item(file, tr("測定曲線を開く(&O)..."), "OpenCurves", [this] { ChooseAndOpenCurves(); });
  item(file, tr("解析ファイルを開く(&A)..."), "OpenAnalysis", [this] {
    if (!MaySetAside()) return;
    const QString name =
        QFileDialog::getOpenFileName(this, tr("解析ファイルを開く"), {}, AnalysisFileFilter());
    if (!name.isEmpty()) OpenAnalysis(name);
  });
  item(file, tr("解析ファイルを保存(&S)..."), "SaveAnalysis", [this] {
    const QString name =
        QFileDialog::getSaveFileName(this, tr("解析ファイルを保存"), {}, AnalysisFileFilter());
    if (!name.isEmpty()) SaveAnalysis(name);
  });
  file->addSeparator();
  item(file, tr("データ・モデル・残差を CSV で保存(&C)..."), "SaveCsv", [this] {
    const QString name =
        QFileDialog::getSaveFileName(this, tr("CSV で保存"), {}, QStringLiteral("CSV (*.csv)"));
    if (!name.isEmpty()) SaveCsv(name);
  });
  item(file, tr("結果を JSON で保存(&J)..."), "SaveJson", [this] {
    const QString name = QFileDialog::getSaveFileName(this, tr("結果を JSON で保存"), {},
                                                      QStringLiteral("JSON (*.json)"));
    if (!name.isEmpty()) SaveResultJson(name);
  });
  item(file, tr("グラフを画像で保存(&G)..."), "SaveChart", [this] {
    const QString name = QFileDialog::getSaveFileName(this, tr("グラフを画像で保存"), {},
                                                      QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    if (name.isEmpty()) return;
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, tr("画像の大きさ"), tr("幅 × 高さ [ピクセル]（残差を含む）:"), QLineEdit::Normal,
        QStringLiteral("%1 × %2").arg(chart_->width()).arg(chart_->height() + residuals_->height()),
        &ok);
    if (!ok) return;
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    SaveChart(name, parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(0, 0));
  });
  file->addSeparator();
  item(file, tr("閉じる(&X)"), "CloseWindow", [this] { close(); });
  QMenu* edit = menuBar()->addMenu(tr("編集(&E)"));
  undo_ = new QUndoStack(this);
  undo_->setUndoLimit(200);
  QAction* undo = undo_->createUndoAction(this, tr("元に戻す(&U)"));
  undo->setObjectName(QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_->createRedoAction(this, tr("やり直し(&R)"));
  redo->setObjectName(QStringLiteral("Redo"));
  redo->setShortcut(QKeySequence::Redo);
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  item(edit, tr("結果表をコピー(&C)"), "CopyResult", [this] { CopyResultTable(); });
}

QWidget* TAnalysisWindow::BuildDataBox() {
  auto* box = new QGroupBox(tr("測定曲線"));
  auto* layout = new QVBoxLayout(box);
  curveList_ = new QListWidget;
  curveList_->setObjectName(QStringLiteral("CurveList"));
  curveList_->setAccessibleName(tr("測定曲線の一覧"));
  curveList_->setMaximumHeight(80);
  connect(curveList_, &QListWidget::currentRowChanged, this, [this](int row) { ChooseCurve(row); });
  layout->addWidget(BuddyLabel(tr("読み込んだ曲線(&C):"), curveList_));
  // The buttons beside the list: the right panel has height to spare for none.
  auto* listAndButtons = new QHBoxLayout;
  listAndButtons->addWidget(curveList_, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* open = Button(tr("開く(&O)..."), "OpenCurvesButton");
  QPushButton* remove = Button(tr("外す(&D)"), "RemoveCurveButton");
  connect(open, &QPushButton::clicked, this, [this] { ChooseAndOpenCurves(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveCurve(curveList_->currentRow()); });
  buttons->addWidget(open);
  buttons->addWidget(remove);
  buttons->addStretch();
  listAndButtons->addLayout(buttons);
  layout->addLayout(listAndButtons);
  return box;
}

QWidget* TAnalysisWindow::BuildModelBox() {
  auto* box = new QGroupBox(tr("モデル"));
  auto* layout = new QVBoxLayout(box);
  auto* form = new QFormLayout;
  heatingRate_ = new QLineEdit(Typed(model_.HeatingRate));
  heatingRate_->setObjectName(QStringLiteral("HeatingRate"));
  heatingUnit_ = new QComboBox;
  heatingUnit_->setObjectName(QStringLiteral("HeatingUnit"));
  heatingUnit_->addItems({QStringLiteral("K/min"), QStringLiteral("K/s")});
  heatingUnit_->setAccessibleName(tr("昇温速度の単位"));
  auto* heating = new QHBoxLayout;
  heating->addWidget(heatingRate_);
  heating->addWidget(BuddyLabel(tr("単位(&U):"), heatingUnit_));
  heating->addWidget(heatingUnit_);
  form->addRow(BuddyLabel(tr("昇温速度(&H):"), heatingRate_), heating);
  heatingKind_ = new QComboBox;
  heatingKind_->setObjectName(QStringLiteral("HeatingKind"));
  heatingKind_->addItem(tr("線形（一定の昇温速度）"), static_cast<int>(THeatingKind::Linear));
  heatingKind_->addItem(tr("双曲線（1/T が時間に比例して下がる、速度は開始温度で）"),
                        static_cast<int>(THeatingKind::Hyperbolic));
  heatingKind_->addItem(tr("昇温記録ファイル"), static_cast<int>(THeatingKind::Record));
  form->addRow(BuddyLabel(tr("昇温の仕方(&T):"), heatingKind_), heatingKind_);
  heatingRecord_ = new QLineEdit;
  heatingRecord_->setObjectName(QStringLiteral("HeatingRecord"));
  heatingRecord_->setPlaceholderText(tr("時間 [s] と温度の 2 列"));
  recordCelsius_ = new QCheckBox(tr("°C"));
  recordCelsius_->setObjectName(QStringLiteral("HeatingRecordCelsius"));
  recordCelsius_->setAccessibleName(tr("昇温記録の温度は °C"));
  chooseRecord_ = Button(tr("選ぶ..."), "ChooseHeatingRecord");
  chooseRecord_->setAccessibleName(tr("昇温記録を選ぶ"));
  auto* record = new QHBoxLayout;
  record->addWidget(heatingRecord_, 1);
  record->addWidget(recordCelsius_);
  record->addWidget(chooseRecord_);
  form->addRow(BuddyLabel(tr("昇温記録(&E):"), heatingRecord_), record);
  connect(heatingKind_, &QComboBox::currentIndexChanged, this, [this] { HeatingEdited(); });
  connect(heatingRecord_, &QLineEdit::editingFinished, this, [this] {
    if (heatingRecord_->isModified()) HeatingEdited();
    heatingRecord_->setModified(false);
  });
  connect(recordCelsius_, &QCheckBox::toggled, this, [this] { HeatingEdited(); });
  connect(chooseRecord_, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, tr("昇温記録を開く"));
    if (name.isEmpty()) return;
    heatingRecord_->setText(name);
    HeatingEdited();
  });
  units_ = new QComboBox;
  units_->setObjectName(QStringLiteral("CurrentUnits"));
  units_->addItem(tr("A（熱刺激電流）"), QStringLiteral("SI"));
  units_->addItem(tr("任意単位 a.u.（グロー曲線）"), QStringLiteral("arbitrary"));
  connect(units_, &QComboBox::currentIndexChanged, this, [this] { UnitsChosen(); });
  area_ = new QLineEdit(Typed(model_.ElectrodeArea));
  area_->setObjectName(QStringLiteral("ElectrodeArea"));
  // The area only counts in amperes: one row for both.
  auto* unitsAndArea = new QHBoxLayout;
  unitsAndArea->addWidget(units_);
  unitsAndArea->addWidget(BuddyLabel(tr("電極面積 [mm²](&M):"), area_));
  unitsAndArea->addWidget(area_, 1);
  form->addRow(BuddyLabel(tr("縦軸の単位(&Y):"), units_), unitsAndArea);
  startTemperature_ = new QLineEdit;
  startTemperature_->setObjectName(QStringLiteral("StartTemperature"));
  startTemperature_->setPlaceholderText(tr("空欄: データの最初の温度"));
  form->addRow(BuddyLabel(tr("昇温開始温度 [K](&K):"), startTemperature_), startTemperature_);
  background_ = new QLineEdit(QStringLiteral("0"));
  background_->setObjectName(QStringLiteral("Background"));
  backgroundShape_ = new QLabel;
  backgroundShape_->setObjectName(QStringLiteral("BackgroundShape"));
  backgroundShape_->setAccessibleName(tr("背景電流の形"));
  backgroundShape_->setTextFormat(Qt::PlainText);
  auto* background = new QHBoxLayout;
  background->addWidget(background_);
  background->addWidget(backgroundShape_, 1);
  backgroundLabel_ = BuddyLabel(tr("背景電流 [A](&B):"), background_);
  form->addRow(backgroundLabel_, background);
  layout->addLayout(form);
  for (QLineEdit* field : {heatingRate_, area_, startTemperature_, background_}) {
    connect(field, &QLineEdit::textEdited, this, [this] { SettingsEdited(); });
  }
  connect(heatingUnit_, &QComboBox::currentIndexChanged, this, [this] { SettingsEdited(); });

  table_ = new QTableWidget(0, ColumnCount);
  table_->setObjectName(QStringLiteral("LevelTable"));
  table_->setAccessibleName(tr("準位の表"));
  QStringList titles;
  for (int column = 0; column < ColumnCount; ++column) titles << ColumnTitle(column);
  table_->setHorizontalHeaderLabels(titles);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Room for five levels below the titles, and the scroll bar of the wide columns.
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           5 * table_->verticalHeader()->defaultSectionSize() +
                           table_->horizontalScrollBar()->sizeHint().height() +
                           2 * table_->frameWidth());
  LetTabLeaveTable(*table_);
  connect(table_, &QTableWidget::cellChanged, this,
          [this](int row, int column) { LevelCellChanged(row, column); });
  layout->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = Button(tr("準位を追加"), "AddLevelButton");
  QPushButton* remove = Button(tr("準位を削除"), "RemoveLevelButton");
  connect(add, &QPushButton::clicked, this, [this] { AddLevel(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveLevel(); });
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addLayout(buttons);
  return box;
}

QWidget* TAnalysisWindow::BuildFitBox() {
  auto* box = new QGroupBox(tr("フィット"));
  auto* layout = new QVBoxLayout(box);
  auto* form = new QFormLayout;
  fitLevels_ = new QSpinBox;
  fitLevels_->setObjectName(QStringLiteral("FitLevels"));
  fitLevels_->setRange(1, AnalysisMaxLevels);
  autoLevels_ = new QCheckBox(tr("自動（BIC 最小）"));
  autoLevels_->setObjectName(QStringLiteral("AutoLevels"));
  autoLevels_->setAccessibleName(tr("準位の数を自動で選ぶ"));
  connect(autoLevels_, &QCheckBox::toggled, fitLevels_, &QSpinBox::setDisabled);
  auto* levels = new QHBoxLayout;
  levels->addWidget(fitLevels_);
  levels->addWidget(autoLevels_);
  form->addRow(BuddyLabel(tr("準位の数(&N):"), fitLevels_), levels);
  fitCurve_ = new QComboBox;
  fitCurve_->setObjectName(QStringLiteral("FitCurve"));
  connect(fitCurve_, &QComboBox::currentIndexChanged, this,
          [this](int index) { ChooseCurve(index); });
  form->addRow(BuddyLabel(tr("フィットする曲線(&V):"), fitCurve_), fitCurve_);
  const auto choices = [](const char* name,
                          std::initializer_list<std::pair<const char*, int>> items) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (const auto& [label, kind] : items) box->addItem(tr(label), kind);
    return box;
  };
  fitBackground_ = choices("FitBackground",
                           {{QT_TR_NOOP("なし（モデルの背景電流のまま）"), int(EBackground::None)},
                            {QT_TR_NOOP("定数"), int(EBackground::Constant)},
                            {QT_TR_NOOP("線形"), int(EBackground::Linear)},
                            {QT_TR_NOOP("指数"), int(EBackground::Exponential)},
                            {QT_TR_NOOP("自動（BIC 最小）"), int(EBackground::Auto)}});
  fitWeights_ = choices("FitWeights", {{QT_TR_NOOP("なし"), int(EWeights::None)},
                                       {QT_TR_NOOP("ポアソン"), int(EWeights::Poisson)},
                                       {QT_TR_NOOP("相対"), int(EWeights::Relative)}});
  auto* backgroundAndWeights = new QHBoxLayout;
  backgroundAndWeights->addWidget(fitBackground_, 1);
  backgroundAndWeights->addWidget(BuddyLabel(tr("重み(&W):"), fitWeights_));
  backgroundAndWeights->addWidget(fitWeights_);
  form->addRow(BuddyLabel(tr("背景(&G):"), fitBackground_), backgroundAndWeights);
  fitSeries_ = new QCheckBox(tr("全ての曲線を同時に（E と ν を共有）"));
  fitSeries_->setObjectName(QStringLiteral("FitSeries"));
  fitSeries_->setAccessibleName(tr("全ての曲線を同時にフィット"));
  form->addRow(fitSeries_);
  seriesRates_ = new QLineEdit;
  seriesRates_->setObjectName(QStringLiteral("SeriesRates"));
  seriesRates_->setPlaceholderText(tr("曲線の順に、例: 1, 2, 4"));
  seriesRates_->setEnabled(false);
  connect(fitSeries_, &QCheckBox::toggled, seriesRates_, &QLineEdit::setEnabled);
  form->addRow(BuddyLabel(tr("曲線ごとの昇温速度 [K/min](&P):"), seriesRates_), seriesRates_);
  layout->addLayout(form);
  auto* run = new QHBoxLayout;
  fitButton_ = Button(tr("フィット(&R)"), "FitButton");
  cancelButton_ = Button(tr("中止"), "CancelFitButton");
  cancelButton_->setEnabled(false);
  connect(fitButton_, &QPushButton::clicked, this, [this] { StartFit(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelFit(); });
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("FitProgress"));
  progress_->setAccessibleName(tr("フィットの進行"));
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  elapsed_ = new QLabel;
  elapsed_->setObjectName(QStringLiteral("FitElapsed"));
  elapsed_->setAccessibleName(tr("フィットの経過時間"));
  run->addWidget(fitButton_);
  run->addWidget(cancelButton_);
  run->addWidget(progress_, 1);
  run->addWidget(elapsed_);
  layout->addLayout(run);
  resultText_ = new TResultPanel;
  layout->addWidget(resultText_, 1);
  return box;
}

QWidget* TAnalysisWindow::BuildAnalysesBox() {
  analyses_ = new TRangeAnalysesPanel;
  const auto clearRange = [this] {
    chart_->ClearSelectedRange();
    ShowStatus(tr("範囲なし"), /*sentence=*/false);
  };
  connect(analyses_, &TRangeAnalysesPanel::RangeSelectingToggled, chart_,
          &TAnalysisChart::SetRangeSelecting);
  connect(analyses_, &TRangeAnalysesPanel::ClearRangeClicked, this, [this, clearRange] {
    rangeFields_->Clear();
    clearRange();
  });
  connect(analyses_, &TRangeAnalysesPanel::InitialRiseClicked, this, [this] { ShowInitialRise(); });
  connect(analyses_, &TRangeAnalysesPanel::PeakShapeClicked, this, [this] { ShowPeakShape(); });
  connect(analyses_, &TRangeAnalysesPanel::AnalyticPeaksClicked, this,
          [this] { ShowAnalyticPeaks(); });
  connect(rangeFields_, &TRangeFields::RangeTyped, chart_, &TAnalysisChart::SetSelectedRange);
  connect(rangeFields_, &TRangeFields::RangeCleared, this, clearRange);
  connect(chart_, &TAnalysisChart::RangeSelected, this, [this](double low, double high) {
    rangeFields_->ShowRange(low, high);
    ShowStatus(tr("範囲 %1 K – %2 K").arg(Shown(low), Shown(high)), /*sentence=*/false);
  });
  return analyses_;
}

// ---- The level table ----

void TAnalysisWindow::FillLevelTable(const std::vector<TLevelParameters>& levels,
                                     const std::optional<TFitSummary>& result) {
  filling_ = true;
  table_->setRowCount(static_cast<int>(levels.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const TLevelResult* fitted = nullptr;
    if (result && row < static_cast<int>(result->Levels.size())) fitted = &result->Levels[row];
    SetLevelRow(row, levels[row], fitted);
  }
  filling_ = false;
}

void TAnalysisWindow::SetLevelRow(int row, const TLevelParameters& level,
                                  const TLevelResult* result) {
  // A row keeps its kinetics box: one replaced while its own signal runs
  // would be deleted under it.
  auto* kinetics = qobject_cast<QComboBox*>(table_->cellWidget(row, KineticsColumn));
  if (kinetics == nullptr) {
    kinetics = new QComboBox;
    for (const TKineticsEntry& choice : KineticsChoices()) {
      kinetics->addItem(
          QCoreApplication::translate("tscsim::AnalysisSimulation", choice.Label.c_str()),
          static_cast<int>(choice.Kinetics));
    }
    const QString name = tr("準位 %1 の反応次数").arg(row + 1);
    kinetics->setAccessibleName(name);
    kinetics->setAccessibleDescription(name);
    // On Linux a combo box is named by the label that points to it (its own
    // name is its value): this one has no room for a label on show.
    auto* label = new QLabel(name, table_->viewport());
    label->setBuddy(kinetics);
    label->hide();
    connect(kinetics, &QObject::destroyed, label, &QObject::deleteLater);
    kinetics->setObjectName(QStringLiteral("Kinetics%1").arg(row + 1));
    connect(kinetics, &QComboBox::currentIndexChanged, this,
            [this, row](int index) { KineticsChosen(row, index); });
    table_->setCellWidget(row, KineticsColumn, kinetics);
  }
  kinetics->setCurrentIndex(kinetics->findData(static_cast<int>(level.Kinetics)));
  // The cell under the box carries the box's name for a screen reader.
  auto* kineticsCell = new QTableWidgetItem;
  kineticsCell->setFlags(kineticsCell->flags() & ~Qt::ItemIsEditable);
  kineticsCell->setData(Qt::AccessibleTextRole, kinetics->accessibleName());
  table_->setItem(row, KineticsColumn, kineticsCell);
  const auto cell = [&](int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::AccessibleTextRole,
                  tr("準位 %1 の %2").arg(row + 1).arg(ColumnTitle(column)));
    table_->setItem(row, column, item);
  };
  // A fitted value shows the digits its error leaves it; the model keeps them all.
  const auto pair = [&](int column, int errorColumn, double value, double error, bool used) {
    const TValueWithError shown = ShownWithError(value, error, result != nullptr);
    cell(column, used ? QString::fromStdString(shown.Value) : QString(), used);
    cell(errorColumn, used ? QString::fromStdString(shown.Error) : QString(), false);
  };
  const TLevelParameters noError;
  const TLevelParameters& error = result ? result->Error : noError;
  pair(EnergyColumn, EnergyErrorColumn, level.Energy, error.Energy, true);
  pair(FrequencyColumn, FrequencyErrorColumn, level.Frequency, error.Frequency, true);
  pair(DensityColumn, DensityErrorColumn, level.Density, error.Density, true);
  pair(ShapeColumn, ShapeErrorColumn, level.Shape, error.Shape, HasShape(level.Kinetics));
  if (result && result->Undetermined) {
    for (int column = EnergyColumn; column < ColumnCount; ++column) {
      table_->item(row, column)->setBackground(QColor(255, 225, 200));
    }
  }
}

void TAnalysisWindow::LevelCellChanged(int row, int column) {
  if (filling_) return;
  Guarded([&] {
    if (row < 0 || row >= static_cast<int>(model_.Levels.size())) return;
    TLevelParameters& level = model_.Levels[static_cast<std::size_t>(row)];
    double* target = column == EnergyColumn      ? &level.Energy
                     : column == FrequencyColumn ? &level.Frequency
                     : column == DensityColumn   ? &level.Density
                     : column == ShapeColumn     ? &level.Shape
                                                 : nullptr;
    if (target == nullptr) return;
    const QString text = table_->item(row, column)->text().trimmed();
    double value = 0;
    try {
      value = ParseReal(text.toStdString(), '.');
    } catch (const Exception&) {
      ShowStatus(
          tr("準位 %1 の %2「%3」は数ではありません").arg(row + 1).arg(ColumnTitle(column), text));
      return;
    }
    if (!(value > 0) && column != ShapeColumn) {
      ShowStatus(
          tr("準位 %1 の %2 は正の数でなければなりません").arg(row + 1).arg(ColumnTitle(column)));
      return;
    }
    *target = value;
    Redraw();
  });
}

void TAnalysisWindow::KineticsChosen(int row, int index) {
  if (filling_) return;
  Guarded([&] {
    const auto& choices = KineticsChoices();
    if (index < 0 || index >= static_cast<int>(choices.size()) ||
        row >= static_cast<int>(model_.Levels.size())) {
      return;
    }
    const TKineticsEntry& choice = choices[static_cast<std::size_t>(index)];
    TLevelParameters& level = model_.Levels[static_cast<std::size_t>(row)];
    if (level.Kinetics == choice.Kinetics) return;
    level.Kinetics = choice.Kinetics;
    level.Shape = choice.DefaultShape;
    // The row is refilled after the combo box's own signal has ended.
    QTimer::singleShot(0, this, [this, row] {
      if (row >= static_cast<int>(model_.Levels.size())) return;
      filling_ = true;
      SetLevelRow(row, model_.Levels[static_cast<std::size_t>(row)], nullptr);
      filling_ = false;
    });
    Redraw();
  });
}

void TAnalysisWindow::SettingsEdited() {
  if (filling_) return;
  try {
    TModelSetup model = model_;
    const double rate = FieldNumber(heatingRate_, tr("昇温速度")).value_or(0);
    model.HeatingRate = heatingUnit_->currentIndex() == 1 ? rate * 60 : rate;
    model.ElectrodeArea = FieldNumber(area_, tr("電極面積")).value_or(0);
    model.StartTemperature = FieldNumber(startTemperature_, tr("昇温開始温度"));
    model.Background = FieldNumber(background_, tr("背景電流")).value_or(0);
    if (!(model.HeatingRate > 0) || !(model.ElectrodeArea > 0)) {
      throw EAnalysisModelError(tr("昇温速度と電極面積は正の数でなければなりません").toStdString());
    }
    model_ = model;
    Redraw();
    RecordChange(/*typing=*/true);
  } catch (const Exception& error) {
    ShowStatus(QString::fromUtf8(error.what()));  // while typing: no box
  }
}

// The heating's fields as the model has it; only those of its kind usable.
void TAnalysisWindow::ShowHeating() {
  filling_ = true;
  const THeatingSetup& heating = model_.Heating;
  heatingKind_->setCurrentIndex(
      std::max(0, heatingKind_->findData(static_cast<int>(heating.Kind))));
  heatingRecord_->setText(QFile::decodeName(heating.RecordPath.c_str()));
  recordCelsius_->setChecked(heating.RecordCelsius);
  EnableHeatingFields();
  filling_ = false;
}

// The fields of the heating chosen in the box usable, the others not.
void TAnalysisWindow::EnableHeatingFields() {
  const bool record = heatingKind_->currentData().toInt() == static_cast<int>(THeatingKind::Record);
  for (QWidget* field :
       std::initializer_list<QWidget*>{heatingRecord_, recordCelsius_, chooseRecord_}) {
    field->setEnabled(record);
  }
  heatingRate_->setEnabled(!record);
  heatingUnit_->setEnabled(!record);
}

// A record is read when chosen; one that cannot be read leaves the model's
// heating as it was.
void TAnalysisWindow::HeatingEdited() {
  if (filling_) return;
  Guarded([&] {
    THeatingSetup heating;
    heating.Kind = static_cast<THeatingKind>(heatingKind_->currentData().toInt());
    const QString path = heatingRecord_->text().trimmed();
    if (!path.isEmpty()) heating.RecordPath = LocalName(QFileInfo(path).absoluteFilePath());
    heating.RecordCelsius = recordCelsius_->isChecked();
    if (heating.Kind == THeatingKind::Record && heating.RecordPath.empty()) {
      EnableHeatingFields();
      ShowStatus(tr("昇温記録のファイルを選んでください"));
      return;
    }
    try {
      model_.Heating = WithRecordRead(heating);
    } catch (const Exception&) {
      ShowHeating();
      throw;
    }
    ShowHeating();
    Redraw();
  });
}

void TAnalysisWindow::AddLevel() {
  Guarded([&] {
    if (static_cast<int>(model_.Levels.size()) >= AnalysisMaxLevels) {
      throw EAnalysisModelError(tr("準位は %1 個までです").arg(AnalysisMaxLevels).toStdString());
    }
    TLevelParameters level = model_.Levels.empty()
                                 ? TLevelParameters{TKinetics::First, 0.8, 1e8, 1e13, 0}
                                 : model_.Levels.back();
    level.Energy += 0.1;
    model_.Levels.push_back(level);
    FillLevelTable(model_.Levels, std::nullopt);
    Redraw();
  });
}

void TAnalysisWindow::RemoveLevel() {
  Guarded([&] {
    const int row = table_->currentRow() >= 0 ? table_->currentRow()
                                              : static_cast<int>(model_.Levels.size()) - 1;
    if (row < 0 || row >= static_cast<int>(model_.Levels.size())) return;
    model_.Levels.erase(model_.Levels.begin() + row);
    FillLevelTable(model_.Levels, std::nullopt);
    Redraw();
  });
}

// ---- Curves ----

void TAnalysisWindow::ChooseAndOpenCurves() {
  Guarded([&] {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("測定曲線を開く"), {},
        tr("測定曲線 (*.txt *.dat *.csv *.tsv);;すべてのファイル (*)"));
    if (!files.isEmpty()) OpenCurves(files);
  });
}

void TAnalysisWindow::OpenCurves(const QStringList& files, std::optional<TCurveSource> options) {
  Guarded([&] {
    if (files.isEmpty()) return;
    if (!options) {
      // Every file starts from the plain options: a comma or °C chosen for one
      // instrument's file would misread the next one's without a word.
      TCurveOpenDialog dialog(files, TCurveSource{}, this);
      if (dialog.exec() != QDialog::Accepted) return;
      options = dialog.Options();
    }
    QStringList failures, repairs;
    for (const QString& file : files) {
      if (static_cast<int>(curves_.size()) >= AnalysisMaxCurves) {
        failures << tr("測定曲線は %1 本までです").arg(AnalysisMaxCurves);
        break;
      }
      TCurveSource source = *options;
      source.Path = LocalName(QFileInfo(file).absoluteFilePath());
      try {
        TMeasuredCurve curve = ReadCurveFile(source);
        if (curve.Points.empty())
          throw EDataError(tr("測定曲線「%1」に点がありません")
                               .arg(QString::fromStdString(source.Path))
                               .toStdString());
        for (const TDataRepair& repair : curve.Repairs) {
          repairs << tr("「%1」%2")
                         .arg(QFileInfo(file).fileName(), QString::fromStdString(DataRepairWords(
                                                              repair, WindowWordsLanguage())));
        }
        curves_.push_back(std::move(curve.Points));
        sources_.push_back(source);
      } catch (const Exception& error) {
        failures << QString::fromUtf8(error.what());
      }
    }
    ShowCurves();
    Redraw();
    // What the reader repaired stays in view without stopping the work.
    if (!repairs.isEmpty()) ShowStatus(repairs.join(tr("、")));
    if (!failures.isEmpty()) throw EDataError(failures.join(QLatin1Char('\n')).toStdString());
  });
}

void TAnalysisWindow::RemoveCurve(int index) {
  Guarded([&] {
    if (index < 0 || index >= static_cast<int>(curves_.size())) return;
    // A result of the removed curve (or of a series it was part of) goes with it.
    TAnalysisDocument document = Snapshot();
    document.RemoveCurve(index);
    sources_ = document.Sources();
    curves_ = document.Curves();
    const bool resultGone = result_ && !document.Result();
    result_ = document.Result();
    if (resultGone) {
      FillLevelTable(model_.Levels, result_);
      ShowResultSummary();
    }
    ShowCurves();
    Redraw();
  });
}

void TAnalysisWindow::ShowCurves() {
  const int chosen = fitCurve_->currentIndex();
  const QSignalBlocker quietList(curveList_), quietChoice(fitCurve_);
  curveList_->clear();
  fitCurve_->clear();
  for (std::size_t c = 0; c < curves_.size(); ++c) {
    const QString name = tr("%1: %2 (%3 点)")
                             .arg(c + 1)
                             .arg(QFileInfo(QFile::decodeName(sources_[c].Path.c_str())).fileName())
                             .arg(curves_[c].size());
    auto* item = new QListWidgetItem(name);
    item->setForeground(TAnalysisChart::CurveColour(static_cast<int>(c)));
    curveList_->addItem(item);
    fitCurve_->addItem(name);
  }
  const int shown = std::min(std::max(chosen, 0), fitCurve_->count() - 1);
  fitCurve_->setCurrentIndex(shown);
  curveList_->setCurrentRow(shown);
  QStringList names;
  for (int c = 0; c < curveList_->count(); ++c) names << curveList_->item(c)->text();
  chart_->SetMeasuredCurves(curves_, names);
}

// One chosen curve for every panel: the list, the fit's box, the model's
// start, the residuals, a series' densities and the classic tab.
void TAnalysisWindow::ChooseCurve(int index) {
  if (index < 0 || index >= static_cast<int>(curves_.size())) return;
  Guarded([&] {
    const QSignalBlocker quietList(curveList_), quietChoice(fitCurve_);
    curveList_->setCurrentRow(index);
    fitCurve_->setCurrentIndex(index);
    if (result_ && result_->Series) ShowSeriesCurve(static_cast<std::size_t>(index));
    shown_ = Snapshot();  // choosing a curve is no step to undo
    Redraw();
    if (!classic_->ResultText().isEmpty()) {
      try {
        classic_->Analyse(curves_, ClassicSettings());
      } catch (const Exception& error) {
        ShowStatus(QString::fromUtf8(error.what()));
      }
    }
  });
}

// A series' model of one of its curves: that curve's densities, rate and background.
void TAnalysisWindow::ShowSeriesCurve(std::size_t c) {
  for (std::size_t l = 0; l < model_.Levels.size() && l < result_->Levels.size(); ++l) {
    TLevelResult& level = result_->Levels[l];
    if (c >= level.Densities.size() || c >= level.DensityErrors.size()) return;
    model_.Levels[l].Density = level.Value.Density = level.Densities[c];
    level.Error.Density = level.DensityErrors[c];
  }
  const TFitSetup request = CurrentFitRequest();
  if (c < request.SeriesRates.size()) model_.HeatingRate = request.SeriesRates[c];
  const std::size_t terms = BackgroundTerms(result_->BackgroundKind);
  if (terms > 0 && (c + 1) * terms <= result_->BackgroundValues.size()) {
    model_.Background = result_->BackgroundValues[c * terms];
    if (terms == 2) {
      model_.BackgroundSlope = result_->BackgroundValues[c * terms + 1];
      model_.BackgroundReference = curves_[c].front().Temperature;
    }
  }
  result_->Curve = static_cast<int>(c);
  ShowModelSettings();
  FillLevelTable(model_.Levels, result_);
  ShowResultSummary();
}

// ---- The model's curve and the residuals ----

std::vector<double> TAnalysisWindow::SimulationTemperatures() const {
  double low = DefaultLowTemperature, high = DefaultHighTemperature;
  if (!curves_.empty()) {
    low = INFINITY;
    high = -INFINITY;
    for (const auto& curve : curves_) {
      low = std::min(low, curve.front().Temperature);
      high = std::max(high, curve.back().Temperature);
    }
  }
  if (model_.StartTemperature && *model_.StartTemperature < high) {
    low = std::max(low, *model_.StartTemperature);
  }
  std::vector<double> t(SimulationPoints);
  for (int i = 0; i < SimulationPoints; ++i) t[i] = low + (high - low) * i / (SimulationPoints - 1);
  return t;
}

TModelSetup TAnalysisWindow::ModelOfChosenCurve() const {
  TModelSetup model = model_;
  // Without a start of its own the model's integral starts where the chosen curve starts.
  const int c = fitCurve_->currentIndex();
  if (!model.StartTemperature && c >= 0 && c < static_cast<int>(curves_.size())) {
    model.StartTemperature = curves_[static_cast<std::size_t>(c)].front().Temperature;
  }
  return model;
}

void TAnalysisWindow::Redraw() {
  const std::vector<double> t = SimulationTemperatures();
  const TModelSetup model = ModelOfChosenCurve();
  try {
    const TSimulation simulation = Simulate(model, t);
    chart_->SetModelCurves(QVector<double>(t.begin(), t.end()), simulation.LevelCurrents,
                           QVector<double>(simulation.Total.begin(), simulation.Total.end()));
    ShowStatus({});
  } catch (const Exception& error) {
    chart_->ClearModelCurves();
    ShowStatus(QString::fromUtf8(error.what()));
  }
  ShowResidualsAndSummary();
}

void TAnalysisWindow::ShowResidualsAndSummary() {
  const int c = fitCurve_->currentIndex();
  if (c < 0 || c >= static_cast<int>(curves_.size())) {
    residuals_->ShowResiduals({}, {});
    return;
  }
  const auto& curve = curves_[static_cast<std::size_t>(c)];
  std::vector<double> temperatures;
  for (const TCurvePoint& p : curve) temperatures.push_back(p.Temperature);
  try {
    residuals_->ShowResiduals(curve, Simulate(ModelOfChosenCurve(), temperatures).Total);
  } catch (const Exception&) {
    // The status line already says why the model has no curve.
    residuals_->ShowResiduals({}, {});
  }
}

// ---- The fit ----

bool TAnalysisWindow::FitRunning() const {
  return runner_->Running();
}

void TAnalysisWindow::StartFit() {
  Guarded([&] {
    if (runner_->Running()) return;
    const int c = fitCurve_->currentIndex();
    if (c < 0 || c >= static_cast<int>(curves_.size())) {
      throw EAnalysisModelError(
          tr("フィットする測定曲線がありません。先に測定曲線を開いてください").toStdString());
    }
    runner_->Start(curves_, model_, CurrentFitRequest());
    SetFitBusy(true);
  });
}

TFitSetup TAnalysisWindow::CurrentFitRequest() const {
  TFitSetup request;
  request.Levels = fitLevels_->value();
  request.AutoLevels = autoLevels_->isChecked();
  request.Curve = std::max(0, fitCurve_->currentIndex());
  request.Background = static_cast<EBackground>(fitBackground_->currentData().toInt());
  request.Weights = static_cast<EWeights>(fitWeights_->currentData().toInt());
  request.Series = fitSeries_->isChecked();
  // "1, 2, 4" or "1 2 4": the rates of the curves in their order.
  for (const QString& text : seriesRates_->text().split(
           QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
    try {
      request.SeriesRates.push_back(ParseReal(text.toStdString(), '.'));
    } catch (const Exception&) {
      throw EAnalysisModelError(
          tr("曲線ごとの昇温速度「%1」は数ではありません").arg(text).toStdString());
    }
  }
  return request;
}

void TAnalysisWindow::ShowFitRequest(const TFitSetup& request) {
  fitLevels_->setValue(request.Levels);
  autoLevels_->setChecked(request.AutoLevels);
  fitBackground_->setCurrentIndex(
      std::max(0, fitBackground_->findData(static_cast<int>(request.Background))));
  fitWeights_->setCurrentIndex(
      std::max(0, fitWeights_->findData(static_cast<int>(request.Weights))));
  fitSeries_->setChecked(request.Series);
  QStringList rates;
  for (const double rate : request.SeriesRates) rates << Typed(rate);
  seriesRates_->setText(rates.join(QStringLiteral(", ")));
}

// The model's settings in their fields, as after a fit or an opened file.
void TAnalysisWindow::ShowModelSettings() {
  // A field keeps the user's text, and the rate its unit, while they say the
  // model's value: "19.6" stays "19.6", 8.4 K/s stays 8.4 K/s.
  filling_ = true;
  const auto show = [](QLineEdit* field, std::optional<double> value) {
    std::optional<double> typed;
    try {
      typed = FieldNumber(field, "");
    } catch (const Exception&) {
    }
    if (typed != value) field->setText(value ? Typed(*value) : QString());
  };
  const bool perSecond = heatingUnit_->currentIndex() == 1;
  std::optional<double> typedRate;
  try {
    typedRate = FieldNumber(heatingRate_, "");
  } catch (const Exception&) {
  }
  if (!typedRate || (perSecond ? *typedRate * 60 : *typedRate) != model_.HeatingRate) {
    heatingRate_->setText(Typed(perSecond ? model_.HeatingRate / 60 : model_.HeatingRate));
  }
  show(area_, model_.ElectrodeArea);
  show(startTemperature_, model_.StartTemperature);
  show(background_, model_.Background);
  filling_ = false;
  ShowHeating();
  const QString from = tr("（T₀ = %1 K）").arg(Shown(model_.BackgroundReference));
  backgroundShape_->setText(
      model_.BackgroundKind == EBackground::Linear
          ? tr("+ %1 %2/K · (T − T₀)").arg(Shown(model_.BackgroundSlope), CurrentUnit()) + from
      : model_.BackgroundKind == EBackground::Exponential
          ? tr("· exp(%1 /K · (T − T₀))").arg(Shown(model_.BackgroundSlope)) + from
          : QString());
  ShowUnits();
}

void TAnalysisWindow::UnitsChosen() {
  if (filling_) return;
  Guarded([&] {
    const bool arbitrary = units_->currentData().toString() == QLatin1String("arbitrary");
    if (arbitrary == model_.ArbitraryUnits) return;
    model_.ArbitraryUnits = arbitrary;
    // The fit's values and errors were in the other units.
    result_.reset();
    FillLevelTable(model_.Levels, result_);
    ShowResultSummary();
    ShowModelSettings();
    Redraw();
  });
}

QString TAnalysisWindow::CurrentUnit() const {
  return tscsim::CurrentUnit(model_.ArbitraryUnits);
}

QString TAnalysisWindow::ColumnTitle(int column) const {
  if (model_.ArbitraryUnits && column == DensityColumn) return tr(ScaleTitle);
  if (model_.ArbitraryUnits && column == DensityErrorColumn) return tr(ScaleErrorTitle);
  return tr(ColumnTitles[column]);
}

void TAnalysisWindow::ShowUnits() {
  const bool arbitrary = model_.ArbitraryUnits;
  {
    const QSignalBlocker quiet(units_);
    units_->setCurrentIndex(arbitrary ? 1 : 0);
  }
  // A glow curve has no electrode: its scale takes the place of q Nt S.
  area_->setEnabled(!arbitrary);
  backgroundLabel_->setText(arbitrary ? tr("背景 [a.u.](&B):") : tr("背景電流 [A](&B):"));
  for (const int column : {DensityColumn, DensityErrorColumn}) {
    table_->horizontalHeaderItem(column)->setText(ColumnTitle(column));
  }
  chart_->SetArbitraryUnits(arbitrary);
  residuals_->SetArbitraryUnits(arbitrary);
}

void TAnalysisWindow::CancelFit() {
  Guarded([&] {
    if (!runner_->Running()) return;
    runner_->Cancel();
    SetFitBusy(false);
    ShowStatus(tr("フィットを中止しました。モデルは元のままです"));
    emit FitEnded();
  });
}

void TAnalysisWindow::SetFitBusy(bool busy) {
  fitButton_->setEnabled(!busy);
  cancelButton_->setEnabled(busy);
  progress_->setRange(0, busy ? 0 : 1);  // 0..0: the busy indication
  progress_->setValue(0);
  if (busy) {
    fitClock_.start();
    elapsedTimer_.start();
    elapsed_->setText(tr("フィット中…"));
  } else {
    elapsedTimer_.stop();
    elapsed_->clear();
  }
}

void TAnalysisWindow::FitFinished(const TFitOutcome& outcome) {
  Guarded([&] {
    SetFitBusy(false);
    // A fit that ran out of the numbers keeps the model as it was: no level
    // of infinities or NaN replaces one the user can still use.
    TAnalysisDocument document = Snapshot();
    document.ApplyFit(outcome.Model, outcome.Summary);
    model_ = document.Model();
    result_ = document.Result();
    ShowModelSettings();
    FillLevelTable(model_.Levels, result_);
    ShowResultSummary();
    Redraw();
    ShowStatus(tr("フィットが終わりました（%1 s）").arg(fitClock_.elapsed() / 1000.0, 0, 'f', 2));
  });
  emit FitEnded();
}

void TAnalysisWindow::FitFailed(const QString& message) {
  SetFitBusy(false);
  emit FitEnded();
  Guarded([&] { throw EAnalysisModelError(message.toStdString()); });
}

void TAnalysisWindow::ShowResultSummary() {
  resultText_->ShowResult(result_, model_.ArbitraryUnits);
}

QCustomPlot* TAnalysisWindow::ResidualPlot() const {
  return residuals_;
}

QString TAnalysisWindow::ResultText() const {
  return resultText_->toPlainText();
}

// ---- Analyses ----

void TAnalysisWindow::ShowInitialRise() {
  Guarded([&] {
    const auto range = chart_->SelectedRange();
    const int c = fitCurve_->currentIndex();
    if (!range || c < 0) {
      throw EAnalysisModelError(
          tr("先に測定曲線を開き、グラフ上で温度範囲をドラッグしてください").toStdString());
    }
    const TInitialRise rise = InitialRise(curves_[static_cast<std::size_t>(c)],
                                          {.Low = range->first, .High = range->second});
    const auto used = std::count(rise.Used.begin(), rise.Used.end(), true);
    analyses_->AddLine(
        tr("初期立ち上がり %1–%2 K: E = %3 ± %4 eV（%5 点）")
            .arg(Shown(rise.Low), Shown(rise.High), Shown(rise.Energy), Shown(rise.EnergyError))
            .arg(used));
  });
}

void TAnalysisWindow::ShowPeakShape() {
  Guarded([&] {
    const auto range = chart_->SelectedRange();
    const int c = fitCurve_->currentIndex();
    if (!range || c < 0) {
      throw EAnalysisModelError(
          tr("先に測定曲線を開き、ピークを含む温度範囲をドラッグしてください").toStdString());
    }
    // The highest peak whose top lies in the range.
    std::optional<TPeakShape> shape;
    for (const TPeakShape& peak :
         PeakShapes(curves_[static_cast<std::size_t>(c)], SIConstants.BoltzmannEv())) {
      const double tm = peak.Peak.PeakTemperature;
      if (tm >= range->first && tm <= range->second &&
          (!shape || peak.Peak.PeakCurrent > shape->Peak.PeakCurrent)) {
        shape = peak;
      }
    }
    if (!shape) throw EAnalysisModelError(tr("範囲の中にピークがありません").toStdString());
    if (!shape->Energies || !shape->Low || !shape->High) {
      throw EAnalysisModelError(tr("ピークの両側で電流が半分まで下がっていません").toStdString());
    }
    analyses_->AddLine(tr("ピーク形状 Tm = %1 K, T1 = %2 K, T2 = %3 K: Eτ = %4 eV, Eδ = %5 eV, "
                          "Eω = %6 eV")
                           .arg(Shown(shape->Peak.PeakTemperature), Shown(*shape->Low),
                                Shown(*shape->High), Shown(shape->Energies->Tau),
                                Shown(shape->Energies->Delta), Shown(shape->Energies->Omega)));
  });
}

void TAnalysisWindow::ShowAnalyticPeaks() {
  Guarded([&] {
    if (model_.Levels.empty())
      throw EAnalysisModelError(tr("モデルに準位がありません").toStdString());
    const TModelSetup model = ModelOfChosenCurve();
    for (std::size_t l = 0; l < model.Levels.size(); ++l) {
      const auto tm = AnalyticPeakTemperature(model.Levels[l], model);
      analyses_->AddLine(tm ? tr("準位 %1 の解析的ピーク温度 Tm = %2 K").arg(l + 1).arg(Shown(*tm))
                            : EndedSentences(tr("準位 %1 にはピークがありません").arg(l + 1)));
    }
  });
}

void TAnalysisWindow::RunClassicAnalysis() {
  Guarded([&] {
    tabs_->setCurrentWidget(classic_);
    classic_->Analyse(curves_, ClassicSettings());
  });
}

// The chosen curve, the model's rate and area, the dragged range, and for
// the heating-rate method the rates of the series fit.
TClassicSettings TAnalysisWindow::ClassicSettings() const {
  TClassicSettings settings;
  settings.Chosen = static_cast<std::size_t>(std::max(0, fitCurve_->currentIndex()));
  settings.HeatingRate = model_.HeatingRate;
  settings.AreaMm2 = model_.ElectrodeArea;
  settings.ArbitraryUnits = model_.ArbitraryUnits;
  settings.Range = chart_->SelectedRange();
  if (classic_->Method() == TClassicMethod::HeatingRate) {
    settings.SeriesRates = CurrentFitRequest().SeriesRates;
  }
  return settings;
}

QString TAnalysisWindow::AnalysesText() const {
  return analyses_->Text();
}

void TAnalysisWindow::ShowStatus(const QString& text, bool sentence) {
  const QString shown = sentence ? EndedSentences(text) : text;
  status_->setText(shown);
  status_->setAccessibleDescription(shown);
}

// ---- Drag and drop ----

void TAnalysisWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TAnalysisWindow::dropEvent(QDropEvent* event) {
  QStringList curves;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString file = url.toLocalFile();
    if (file.endsWith(QStringLiteral(".tscana"), Qt::CaseInsensitive)) {
      OpenAnalysis(file);
    } else {
      curves << file;
    }
  }
  event->acceptProposedAction();
  if (!curves.isEmpty()) OpenCurves(curves);
}

}  // namespace tscsim

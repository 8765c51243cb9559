/*
 * Runs one classic analysis at a time and shows its plot and its text. Analyse reads the panel's
 * choices, starts a worker thread on copies of the data and waits a moment. A result that comes in
 * that time is shown at once; otherwise the job stays in job_ and the timer's Poll fetches it. A
 * set job_ therefore means an analysis is going on beside the window, and both Cancel and Poll
 * join the worker and empty job_ before they change the text. The worker hands its outcome over
 * through the shared TJob and touches no widget.
 */
#include "app/analysis_window/classic_analyses_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "analysis/curve_smoothing.h"
#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/window_widgets.h"
#include "qcustomplot.h"

namespace tscsim {

namespace {

// The plot's graphs, in the order they are added.
enum TGraph { AllPoints, UsedPoints, FittedLine, MeasuredCurve, PeakMarks };

// The field comes without a parent; the layout it is added to gives it one, and with it an owner.
QLineEdit* NumberField(const char* name, const QString& accessible, const QString& example) {
  auto* field = new QLineEdit;
  field->setObjectName(QLatin1String(name));
  field->setAccessibleName(accessible);
  field->setPlaceholderText(example);
  field->setMaximumWidth(110);
  return field;
}

QVector<double> Xs(const std::vector<TPlotPoint>& points) {
  QVector<double> x;
  for (const TPlotPoint& p : points) x.append(p.X);
  return x;
}

QVector<double> Ys(const std::vector<TPlotPoint>& points) {
  QVector<double> y;
  for (const TPlotPoint& p : points) y.append(p.Y);
  return y;
}

}  // namespace

// ShowMethodOptions comes last because it needs the method box and both option rows to exist.
TClassicAnalysesPanel::TClassicAnalysesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ClassicAnalyses"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  method_ = new QComboBox;
  method_->setObjectName(QStringLiteral("ClassicMethod"));
  method_->setAccessibleName(tr("解析の方法"));
  // In the order of TClassicMethod.
  method_->addItems({tr("Bucci–Fieschi（ln τ – 1/T）"), tr("初期立ち上がり（ln I – 1/T）"),
                     tr("ピーク形状（Chen: Tm, T1, T2）"),
                     tr("昇温速度法（ln(Tm²/β) – 1/Tm、全ての曲線）"),
                     tr("熱サンプリング（ln τ0 – E、全ての曲線）"), tr("放出電荷・分極・Δε")});
  // Connected after the items are added: the first item put into an empty box changes its index,
  // and ShowMethodOptions would then run while the option rows are still null.
  connect(method_, &QComboBox::currentIndexChanged, this, [this] { ShowMethodOptions(); });
  auto* run = new QPushButton(tr("解析する"));
  run->setObjectName(QStringLiteral("ClassicAnalyseButton"));
  run->setAccessibleName(tr("解析する"));
  connect(run, &QPushButton::clicked, this, [this] { emit AnalyseRequested(); });
  cancel_ = new QPushButton(tr("中止"));
  cancel_->setObjectName(QStringLiteral("ClassicCancelButton"));
  cancel_->setAccessibleName(tr("解析を中止"));
  cancel_->setEnabled(false);
  connect(cancel_, &QPushButton::clicked, this, &TClassicAnalysesPanel::Cancel);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc stops the analysis only while the focus is in this panel or one of its children, so it
  // keeps its meaning elsewhere in the window.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &TClassicAnalysesPanel::Cancel);
  // A finished job is noticed about 20 ms late at worst, as long as the window's event loop is
  // free.
  poll_.setInterval(20);
  connect(&poll_, &QTimer::timeout, this, &TClassicAnalysesPanel::Poll);
  // In the order of EBaseline (a measured baseline is the command line's).
  baseline_ = new QComboBox;
  baseline_->setObjectName(QStringLiteral("ClassicBaseline"));
  baseline_->setAccessibleName(tr("差し引くベースライン"));
  baseline_->addItems(
      {tr("なし"), tr("定数（低温側の平坦部の平均）"), tr("直線（両側の平坦部を通る）")});
  bar->addWidget(BuddyLabel(tr("方法(&Y):"), method_));
  bar->addWidget(method_, 1);
  layout->addLayout(bar);
  // The baseline and the button on a row of their own: beside the long
  // method names they made the window wider than a 1280 pixel screen.
  auto* baselineBar = new QHBoxLayout;
  baselineBar->addWidget(BuddyLabel(tr("ベースライン(&Q):"), baseline_));
  baselineBar->addWidget(baseline_);
  baselineBar->addStretch();
  baselineBar->addWidget(run);
  baselineBar->addWidget(cancel_);
  layout->addLayout(baselineBar);

  // The options of the methods that have some, shown with their method.
  samplingOptions_ = new QWidget;
  auto* sampling = new QHBoxLayout(samplingOptions_);
  sampling->setContentsMargins(0, 0, 0, 0);
  windows_ = new QComboBox;
  windows_->setObjectName(QStringLiteral("ClassicWindowMethod"));
  windows_->setAccessibleName(tr("部分曲線ごとの解析の方法"));
  windows_->addItems({tr("Bucci–Fieschi"), tr("初期立ち上がり")});
  sampling->addWidget(BuddyLabel(tr("部分曲線ごとの方法(&W):"), windows_));
  sampling->addWidget(windows_);
  sampling->addStretch();
  layout->addWidget(samplingOptions_);

  chargeOptions_ = new QWidget;
  auto* charge = new QHBoxLayout(chargeOptions_);
  charge->setContentsMargins(0, 0, 0, 0);
  voltage_ = NumberField("ClassicVoltage", tr("分極電圧 [V]"), tr("例: 500"));
  thickness_ = NumberField("ClassicThickness", tr("試料の厚さ [µm]"), tr("例: 50"));
  charge->addWidget(BuddyLabel(tr("分極電圧 [V](&V):"), voltage_));
  charge->addWidget(voltage_);
  charge->addWidget(BuddyLabel(tr("厚さ [µm](&H):"), thickness_));
  charge->addWidget(thickness_);
  charge->addWidget(new QLabel(tr("（面積は「電極面積」欄、Δε には両方）")));
  charge->addStretch();
  layout->addWidget(chargeOptions_);

  plot_ = new QCustomPlot;
  plot_->setObjectName(QStringLiteral("ClassicPlot"));
  plot_->setAccessibleName(tr("解析のグラフ"));
  plot_->setMinimumSize(420, 300);
  plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  // A graph with a scatter style shows markers only, one without shows a line only. The calls
  // below must keep the order of TGraph, which Show relies on too.
  const auto graph = [this](const QString& name, const QPen& pen, QCPScatterStyle scatter) {
    QCPGraph* g = plot_->addGraph();
    g->setName(name);
    g->setPen(pen);
    g->setScatterStyle(scatter);
    g->setLineStyle(scatter.isNone() ? QCPGraph::lsLine : QCPGraph::lsNone);
    return g;
  };
  const QCPScatterStyle none;
  graph(tr("全ての点"), QPen(),
        QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(150, 150, 150), 5));
  graph(tr("直線に使った点"), QPen(),
        QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(30, 80, 200), 6));
  graph(tr("直線"), QPen(QColor(200, 30, 30), 2), none);
  graph(tr("測定曲線"), QPen(QColor(20, 20, 20), 1.5), none);
  graph(QStringLiteral("Tm, T1, T2"), QPen(),
        QCPScatterStyle(QCPScatterStyle::ssTriangle, QColor(0, 140, 60), 9));
  plot_->legend->setVisible(true);
  // Inset 0 of the axis rectangle is the legend; Show moves it again for each result.
  plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  layout->addWidget(plot_, 1);

  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("ClassicResult"));
  text_->setAccessibleName(tr("解析の値"));
  text_->setReadOnly(true);
  text_->setMaximumHeight(150);
  layout->addWidget(text_);
  ShowMethodOptions();
}

void TClassicAnalysesPanel::SetMethod(TClassicMethod method) {
  method_->setCurrentIndex(static_cast<int>(method));
}

TClassicMethod TClassicAnalysesPanel::Method() const {
  return static_cast<TClassicMethod>(method_->currentIndex());
}

QString TClassicAnalysesPanel::ResultText() const {
  return text_->toPlainText();
}

void TClassicAnalysesPanel::ShowMethodOptions() {
  samplingOptions_->setVisible(Method() == TClassicMethod::ThermalSampling);
  chargeOptions_->setVisible(Method() == TClassicMethod::Charge);
}

// The graphs stay, since they are made once in the constructor, and only lose their data. Guides
// and labels are items that Show adds anew each time, so they are removed altogether.
void TClassicAnalysesPanel::Clear() {
  for (int g = 0; g < plot_->graphCount(); ++g) plot_->graph(g)->data()->clear();
  plot_->clearItems();
  text_->clear();
  plot_->replot();
}

// What the analysis's thread shares with the panel.
struct TClassicAnalysesPanel::TJob {
  // Atomic because the analysis reads it through settings.Baseline.Cancel without taking the
  // mutex; the fields below are written under the mutex.
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  // When done is set, a result is in view and an error in failure; both empty means the analysis
  // was cancelled.
  std::optional<TClassicView> view;
  std::exception_ptr failure;
};

TClassicAnalysesPanel::~TClassicAnalysesPanel() {
  if (job_) job_->cancel = true;  // worker_ joins as it goes
}

void TClassicAnalysesPanel::Analyse(const std::vector<std::vector<TCurvePoint>>& curves,
                                    TClassicSettings settings) {
  // Cancel leaves a message of its own in the text, so Clear has to follow it. Clearing before the
  // run also means that a failure thrown further down leaves no old plot behind.
  Cancel();
  Clear();
  settings.Method = Method();
  settings.Windows =
      windows_->currentIndex() == 0 ? TWindowMethod::BucciFieschi : TWindowMethod::InitialRise;
  settings.Baseline.Kind = static_cast<EBaseline>(baseline_->currentIndex());
  // The two fields are read for this method only, so what stands in them while they are hidden
  // does not disturb the others.
  if (settings.Method == TClassicMethod::Charge) {
    settings.VoltageV = FieldNumber(voltage_, tr("分極電圧"));
    settings.ThicknessUm = FieldNumber(thickness_, tr("試料の厚さ"));
  }
  auto job = std::make_shared<TJob>();
  // Set before the thread copies settings. The pointer stays valid because the thread holds its
  // own share of the job.
  settings.Baseline.Cancel = &job->cancel;
  // Curves and settings are captured by value, so the caller may change or drop its own while the
  // analysis runs.
  worker_ = std::jthread([job, curves, settings] {
    std::optional<TClassicView> view;
    std::exception_ptr failure;
    try {
      // Nothing may be thrown out of the thread's function, which would end the program; a failure
      // is carried over as an exception_ptr instead.
      view = ClassicView(curves, settings);
    } catch (const EAnalysisCancelled&) {
      // Stopped: nothing to show.
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(job->mutex);
    job->view = std::move(view);
    job->failure = failure;
    job->done = true;
    job->ended.notify_all();
  });
  {
    std::unique_lock lock(job->mutex);
    // With a wait of 0 the job goes on beside the window even if it has already ended, and Poll
    // then shows it.
    const bool ended = shownAtOnce_.count() > 0 &&
                       job->ended.wait_for(lock, shownAtOnce_, [&] { return job->done; });
    if (!ended) {
      // Moving the pointer leaves the job itself in place, so the lock still refers to a living
      // mutex and can be released on the next line.
      job_ = std::move(job);
      lock.unlock();
      SetRunning(true);
      return;
    }
  }
  worker_.join();
  // job_ was not set on this path, so Running() is already false when the caller gets the
  // exception.
  if (job->failure) std::rethrow_exception(job->failure);
  if (job->view) Show(*job->view);
}

// Blocks the window until the worker has seen the flag. A result that arrived after the last poll
// is dropped with the job. Without a job nothing happens, not even to the text.
void TClassicAnalysesPanel::Cancel() {
  if (!job_) return;
  job_->cancel = true;
  worker_.join();  // the analyses look at the flag point by point
  job_.reset();
  SetRunning(false);
  text_->setPlainText(tr("解析を中止しました。"));
}

void TClassicAnalysesPanel::Poll() {
  if (!job_) return;
  {
    // The lock has a block of its own because job below would be destroyed before it, and the
    // mutex with it.
    const std::lock_guard lock(job_->mutex);
    if (!job_->done) return;
  }
  worker_.join();
  // job_ is emptied before Show or Failed, so a slot of Failed finds Running() false and may start
  // the next analysis.
  const std::shared_ptr<TJob> job = std::move(job_);
  SetRunning(false);
  text_->clear();
  if (job->view) {
    Show(*job->view);
  } else if (job->failure) {
    try {
      std::rethrow_exception(job->failure);
    } catch (const std::exception& error) {
      emit Failed(QString::fromUtf8(error.what()));
    }
  }
}

void TClassicAnalysesPanel::SetRunning(bool running) {
  cancel_->setEnabled(running);
  if (running) {
    text_->setPlainText(tr("解析中…（「中止」または Esc で止めます）"));
    poll_.start();
  } else {
    poll_.stop();
  }
}

// Adds its guides and labels to those already there, so Clear must have run since the last result.
void TClassicAnalysesPanel::Show(const TClassicView& view) {
  // In the order of TGraph, since the loop pairs the two by index.
  const std::vector<TPlotPoint>* data[] = {&view.Points, &view.Used, &view.Line, &view.Curve,
                                           &view.Marks};
  for (int g = 0; g < plot_->graphCount(); ++g) {
    QCPGraph* graph = plot_->graph(g);
    graph->setData(Xs(*data[g]), Ys(*data[g]));
    // Only what the method shows is in the legend.
    if (data[g]->empty()) {
      graph->removeFromLegend();
    } else {
      graph->addToLegend();
    }
  }
  // Set either way, or the fill of a charge analysis would stay under the curve of the next
  // method.
  plot_->graph(MeasuredCurve)
      ->setBrush(view.FillCurve ? QBrush(QColor(30, 80, 200, 60)) : QBrush(Qt::NoBrush));
  for (const auto& [from, to] : view.Guides) {
    // The plot takes ownership of the item on construction and deletes it in clearItems.
    auto* guide = new QCPItemLine(plot_);
    guide->setPen(QPen(QColor(0, 140, 60), 1, Qt::DashLine));
    guide->start->setCoords(from.X, from.Y);
    guide->end->setCoords(to.X, to.Y);
  }
  for (const auto& [point, text] : view.Labels) {
    auto* label = new QCPItemText(plot_);
    label->position->setCoords(point.X, point.Y);
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setText(text);
  }
  plot_->xAxis->setLabel(view.XLabel);
  plot_->yAxis->setLabel(view.YLabel);
  // The legend in the upper corner the line leaves free.
  const bool rising = view.Line.size() == 2 &&
                      (view.Line[1].Y - view.Line[0].Y) * (view.Line[1].X - view.Line[0].X) > 0;
  plot_->axisRect()->insetLayout()->setInsetAlignment(
      0, Qt::AlignTop | (rising ? Qt::AlignLeft : Qt::AlignRight));
  // Fits the graphs only, not the text items, hence the widening that must come after it: a range
  // of 300 to 400 becomes 290 to 410.
  plot_->rescaleAxes();
  // Room for the labels beside the points.
  plot_->xAxis->scaleRange(1.2);
  plot_->yAxis->scaleRange(1.2);
  plot_->replot();
  text_->setPlainText(view.Lines.join(QLatin1Char('\n')));
}

}  // namespace tscsim

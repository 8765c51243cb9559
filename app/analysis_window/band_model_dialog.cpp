/*
 * Runs a band model file on a worker thread and plots its heating steps, current and light against
 * temperature. OpenFile starts the thread, which reads the file, computes the points and touches
 * no widget; it then posts one call back to the dialog's thread, either ShowRun or ShowFault,
 * followed by Done. Because running_, the plot and the status line are used on the dialog's thread
 * alone, no lock is needed. The posted call needs a running event loop, and until it arrives the
 * dialog refuses another file.
 */
#include "app/analysis_window/band_model_dialog.h"

#include <qcustomplot.h>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "analysis/data_file.h"
#include "app/analysis_window/window_texts.h"
#include "model/model_input.h"
#include "presentation/band_model_file.h"

namespace tscsim {

namespace {

// Gives the end of a sentence, not a whole one: the worker puts the faulty key in front, so a
// missing key "Steps" reads "Steps がありません".
QString FaultText(const EBandModelFileError& fault) {
  switch (fault.Fault) {
    case EBandFileFault::NotJson:
      return TBandModelDialog::tr("JSON として読めません");
    case EBandFileFault::Missing:
      return TBandModelDialog::tr("がありません");
    case EBandFileFault::UnknownKey:
      return TBandModelDialog::tr("は不明なキーまたは値です");
    case EBandFileFault::WrongType:
      return TBandModelDialog::tr("の型が違います");
    case EBandFileFault::OutOfRange:
      return TBandModelDialog::tr("が範囲外です");
    case EBandFileFault::TooMany:
      return TBandModelDialog::tr("が大きすぎます");
    case EBandFileFault::OverFilled:
      return TBandModelDialog::tr("が濃度を超えています");
    case EBandFileFault::NotNeutral:
      return TBandModelDialog::tr("の占有数がトラップの占有数と釣り合いません");
    case EBandFileFault::WrongWay:
      return TBandModelDialog::tr("の温度の向きが逆です");
    case EBandFileFault::UnknownStep:
      return TBandModelDialog::tr("は不明なステップです");
  }
  // Reached by a value outside the cases above; the message then ends after the key.
  return {};
}

// The largest value of a column over the plotted points, and its temperature.
struct TPeak {
  double Value = 0, Temperature = 0;
};

}  // namespace

TBandModelDialog::TBandModelDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TBandModelDialog::tr("バンドモデル"));
  setObjectName(QStringLiteral("BandModelDialog"));
  plot_ = new QCustomPlot(this);
  plot_->setObjectName(QStringLiteral("BandModelPlot"));
  plot_->setMinimumSize(560, 360);
  plot_->addGraph(plot_->xAxis, plot_->yAxis);
  // The intensity has its own right-hand axis because its unit and size differ from the current's;
  // on one axis the smaller curve would lie flat. ShowRun and ShowFault address the graphs by the
  // order added here: 0 is the current, 1 the intensity.
  plot_->addGraph(plot_->xAxis, plot_->yAxis2);
  plot_->graph(0)->setName(TBandModelDialog::tr("電流 [A]"));
  plot_->graph(0)->setPen(QPen(Qt::red));
  plot_->graph(1)->setName(TBandModelDialog::tr("TL 強度 [cm⁻³ s⁻¹]"));
  plot_->graph(1)->setPen(QPen(Qt::blue));
  plot_->xAxis->setLabel(TBandModelDialog::tr("温度 [K]"));
  plot_->yAxis->setLabel(TBandModelDialog::tr("伝導電流 [A]"));
  plot_->yAxis2->setLabel(TBandModelDialog::tr("TL 強度 [cm⁻³ s⁻¹]"));
  plot_->yAxis2->setVisible(true);
  plot_->legend->setVisible(true);
  status_ =
      new QLabel(TBandModelDialog::tr("バンドモデルのファイル (JSON) を開いてください"), this);
  status_->setObjectName(QStringLiteral("BandModelStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  open_ = new QPushButton(TBandModelDialog::tr("ファイルを開く(&O)..."), this);
  open_->setObjectName(QStringLiteral("BandModelOpen"));
  auto* close = new QPushButton(TBandModelDialog::tr("閉じる"), this);
  connect(open_, &QPushButton::clicked, this, &TBandModelDialog::ChooseFile);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  // The stretch of 1 gives the plot the spare height when the dialog grows.
  layout->addWidget(plot_, 1);
  layout->addWidget(status_);
  layout->addLayout(buttons);
}

TBandModelDialog::~TBandModelDialog() {
  // Destroying a joinable std::thread ends the program, and the worker still posts to this object,
  // so the run is waited for here. A call posted but not yet delivered is dropped with the
  // QObject.
  if (worker_.joinable()) worker_.join();
}

QString TBandModelDialog::StatusText() const {
  return status_->text();
}

void TBandModelDialog::ChooseFile() {
  const QString path = QFileDialog::getOpenFileName(
      this, TBandModelDialog::tr("バンドモデルを開く"), {},
      TBandModelDialog::tr("バンドモデル (*.json);;すべてのファイル (*)"));
  // The path is empty when the user cancels; the plot and status then stay as they are.
  if (!path.isEmpty()) OpenFile(path);
}

void TBandModelDialog::OpenFile(const QString& path) {
  // This check comes before the join below, which would otherwise block the window until the run
  // ended.
  if (running_) return;
  // Assigning to a std::thread that is still joinable ends the program, so an earlier one must be
  // joined first.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  open_->setEnabled(false);
  status_->setText(TBandModelDialog::tr("計算中: ") + path);
  worker_ = std::thread([this, path] {
    // Everything the window shows is made on its own thread, from copies.
    const auto post = [this](auto show) {
      // A queued call runs later in the event loop of the dialog's thread, where widgets may be
      // changed. A direct call would run ShowRun on the worker.
      QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    };
    try {
      const TBandModel model = ReadBandModelFile(LocalName(path));
      const std::vector<TBandPoint> points = RunBandModel(model);
      post([this, path, model, points] {
        ShowRun(path, model, points);
        Done();
      });
    } catch (const EDataFileError&) {
      post([this, path] {
        ShowFault(TBandModelDialog::tr("ファイル %1 を読めません").arg(path));
        Done();
      });
    } catch (const EBandModelFileError& fault) {
      const QString where = QString::fromStdString(fault.Key);
      const QString text = TBandModelDialog::tr("バンドモデルのファイル %1 の %2 行目: %3%4")
                               .arg(path)
                               .arg(fault.Line)
                               .arg(where.isEmpty() ? QString() : where + QStringLiteral(" "))
                               .arg(FaultText(fault));
      post([this, text] {
        ShowFault(text);
        Done();
      });
    } catch (const std::exception& fault) {
      const QString text = TBandModelDialog::tr("バンドモデルの計算に失敗しました: ") +
                           QString::fromUtf8(fault.what());
      post([this, text] {
        ShowFault(text);
        Done();
      });
    }
  });
}

void TBandModelDialog::ShowRun(const QString& path, const TBandModel& model,
                               const std::vector<TBandPoint>& points) {
  QVector<double> temperatures, currents, intensities;
  TPeak current, light;
  for (const TBandPoint& p : points) {
    // The step number is checked before it is used as an index. Points of other kinds of step are
    // left out, so both the curves and the peaks describe heating alone.
    if (p.Step >= model.Steps.size() || model.Steps[p.Step].Kind != TBandStepKind::Heat) continue;
    temperatures.push_back(p.Temperature);
    currents.push_back(p.Current);
    intensities.push_back(p.Luminescence);
    // The strict comparison keeps the first temperature at which the largest value occurs.
    if (p.Current > current.Value) current = {p.Current, p.Temperature};
    if (p.Luminescence > light.Value) light = {p.Luminescence, p.Temperature};
  }
  plot_->graph(0)->setData(temperatures, currents, true);
  plot_->graph(1)->setData(temperatures, intensities, true);
  plot_->rescaleAxes();
  plot_->replot();
  // Tested after plotting, so that a model without heating steps also replaces the curves of the
  // run before. The peaks would have no meaning here.
  if (temperatures.isEmpty()) {
    status_->setText(path + TBandModelDialog::tr(": 加熱のステップがありません"));
    return;
  }
  status_->setText(
      TBandModelDialog::tr("%1: 加熱中の電流の最大 %2 A (%3 K)、TL 強度の最大 %4 cm⁻³ s⁻¹ (%5 K)")
          .arg(path, Shown(current.Value), Shown(current.Temperature), Shown(light.Value),
               Shown(light.Temperature)));
}

void TBandModelDialog::ShowFault(const QString& text) {
  // The old curves go, so that the fault text does not stand below the plot of another file; the
  // axes keep their ranges.
  plot_->graph(0)->data()->clear();
  plot_->graph(1)->data()->clear();
  plot_->replot();
  status_->setText(text);
}

void TBandModelDialog::Done() {
  // The worker has posted its last call by now, so this join waits at most for the thread to
  // return.
  if (worker_.joinable()) worker_.join();
  running_ = false;
  open_->setEnabled(true);
  // Emitted last: with running_ already false, a receiver may call OpenFile again straight from
  // its slot.
  emit RunFinished();
}

}  // namespace tscsim

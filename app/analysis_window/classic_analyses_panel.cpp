#include "app/analysis_window/classic_analyses_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/bucci_fieschi.h"
#include "analysis/initial_rise.h"
#include "app/analysis_window/window_texts.h"
#include "model/constants.h"
#include "qcustomplot.h"

namespace tscsim {

namespace {

// The plot's x axis: 1000/T, in 1/kK, for readable ticks.
constexpr double PerKilokelvin = 1000;

QString ValueWithError(double value, double error, const char* unit) {
  return QStringLiteral("%1 ± %2 %3").arg(Shown(value), Shown(error), QLatin1String(unit));
}

}  // namespace

TClassicAnalysesPanel::TClassicAnalysesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ClassicAnalyses"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  method_ = new QComboBox;
  method_->setObjectName(QStringLiteral("ClassicMethod"));
  method_->setAccessibleName(QStringLiteral("解析の方法"));
  method_->addItems({QStringLiteral("Bucci–Fieschi（ln τ – 1/T）"),
                     QStringLiteral("初期立ち上がり（ln I – 1/T）")});
  auto* label = new QLabel(QStringLiteral("方法(&Y):"));
  label->setBuddy(method_);
  auto* run = new QPushButton(QStringLiteral("解析する"));
  run->setObjectName(QStringLiteral("ClassicAnalyseButton"));
  run->setAccessibleName(QStringLiteral("解析する"));
  connect(run, &QPushButton::clicked, this, [this] { emit AnalyseRequested(); });
  bar->addWidget(label);
  bar->addWidget(method_, 1);
  bar->addWidget(run);
  layout->addLayout(bar);

  plot_ = new QCustomPlot;
  plot_->setObjectName(QStringLiteral("ClassicPlot"));
  plot_->setAccessibleName(QStringLiteral("解析のグラフ"));
  plot_->setMinimumSize(420, 300);
  plot_->xAxis->setLabel(QStringLiteral("1000 / T [ 1/K ]"));
  plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  const auto graph = [this](QCPScatterStyle::ScatterShape shape, const QColor& colour) {
    QCPGraph* g = plot_->addGraph();
    g->setLineStyle(QCPGraph::lsNone);
    g->setScatterStyle(QCPScatterStyle(shape, colour, 5));
    return g;
  };
  graph(QCPScatterStyle::ssCircle, QColor(150, 150, 150))->setName(QStringLiteral("全ての点"));
  graph(QCPScatterStyle::ssDisc, QColor(30, 80, 200))->setName(QStringLiteral("直線に使った点"));
  QCPGraph* line = plot_->addGraph();
  line->setPen(QPen(QColor(200, 30, 30), 2));
  line->setName(QStringLiteral("直線"));
  plot_->legend->setVisible(true);
  plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  layout->addWidget(plot_, 1);

  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("ClassicResult"));
  text_->setAccessibleName(QStringLiteral("解析の値"));
  text_->setReadOnly(true);
  text_->setMaximumHeight(120);
  layout->addWidget(text_);
}

void TClassicAnalysesPanel::SetMethod(TMethod method) {
  method_->setCurrentIndex(method);
}

QString TClassicAnalysesPanel::ResultText() const {
  return text_->toPlainText();
}

void TClassicAnalysesPanel::Clear() {
  for (int g = 0; g < plot_->graphCount(); ++g) plot_->graph(g)->data()->clear();
  text_->clear();
  plot_->replot();
}

void TClassicAnalysesPanel::ShowPlot(const std::vector<double>& x, const std::vector<double>& y,
                                     const std::vector<bool>& used, double intercept, double slope,
                                     const QString& yLabel) {
  QVector<double> ax, ay, ux, uy;
  double low = INFINITY, high = -INFINITY;
  for (std::size_t i = 0; i < x.size(); ++i) {
    ax.append(PerKilokelvin * x[i]);
    ay.append(y[i]);
    if (used[i]) {
      ux.append(PerKilokelvin * x[i]);
      uy.append(y[i]);
      low = std::min(low, x[i]);
      high = std::max(high, x[i]);
    }
  }
  plot_->graph(0)->setData(ax, ay);
  plot_->graph(1)->setData(ux, uy);
  plot_->graph(2)->setData({PerKilokelvin * low, PerKilokelvin * high},
                           {intercept + slope * low, intercept + slope * high});
  plot_->yAxis->setLabel(yLabel);
  plot_->rescaleAxes();
  plot_->replot();
}

void TClassicAnalysesPanel::Analyse(const std::vector<TCurvePoint>& curve, double heatingRate) {
  Clear();
  QStringList lines;
  std::vector<double> x, y;
  std::vector<bool> used;
  if (method_->currentIndex() == BucciFieschiMethod) {
    TBucciSettings settings;
    settings.HeatingRate = static_cast<double>(KelvinPerSecond(heatingRate));
    const TBucciFieschi bucci = BucciFieschi(curve, settings);
    for (const TRelaxationPoint& p : bucci.RelaxationTimes) {
      x.push_back(1 / p.Temperature);
      y.push_back(std::log(p.Time));
      used.push_back(p.Used);
    }
    ShowPlot(x, y, used, bucci.Line.Intercept, bucci.Line.Slope, QStringLiteral("ln( τ / s )"));
    lines << QStringLiteral("Bucci–Fieschi %1–%2 K（%3 点）")
                 .arg(Shown(bucci.Low), Shown(bucci.High))
                 .arg(bucci.Line.Points);
    lines << QStringLiteral("E = ") + ValueWithError(bucci.Energy, bucci.EnergyError, "eV");
    lines << QStringLiteral("τ0 = ") + ValueWithError(bucci.Tau0, bucci.Tau0Error, "s");
    lines << QStringLiteral("ν = 1/τ0 = ") +
                 ValueWithError(bucci.Frequency, bucci.FrequencyError, "Hz");
    for (const std::string& w : bucci.Warnings) {
      lines << QStringLiteral("警告: ") + QString::fromStdString(w);
    }
  } else {
    const TInitialRise rise = InitialRise(curve);
    for (std::size_t i = 0; i < rise.Plot.size(); ++i) {
      x.push_back(rise.Plot[i].X);
      y.push_back(rise.Plot[i].Y);
      used.push_back(rise.Used[i]);
    }
    ShowPlot(x, y, used, rise.Line.Intercept, rise.Line.Slope, QStringLiteral("ln( I / A )"));
    lines << QStringLiteral("初期立ち上がり %1–%2 K（%3 点）")
                 .arg(Shown(rise.Low), Shown(rise.High))
                 .arg(rise.Line.Points);
    lines << QStringLiteral("E = ") + ValueWithError(rise.Energy, rise.EnergyError, "eV");
  }
  text_->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace tscsim

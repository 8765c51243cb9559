/*
 * Builds the fit form and turns its fields into a TFitSetup and back. An edit goes through Edited,
 * which reads the whole form with TypedRequest and emits RequestEdited; ShowRequest goes the other
 * way and raises filling_ so that filling the fields reports nothing. The choice of curve has its
 * own signal and is not part of the request made here. SetBusy and ShowProgress set the buttons,
 * the bar and the clock for a fit that runs elsewhere.
 */
#include "app/analysis_window/fit_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_widgets.h"
#include "core/parse_real.h"

namespace tscsim {

TFitPanel::TFitPanel(QWidget* parent) : QGroupBox(tr("フィット"), parent) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  levels_ = new QSpinBox;
  levels_->setObjectName(QStringLiteral("FitLevels"));
  levels_->setRange(1, AnalysisMaxLevels);
  autoLevels_ = new QCheckBox(tr("自動（BIC 最小）"));
  autoLevels_->setObjectName(QStringLiteral("AutoLevels"));
  autoLevels_->setAccessibleName(tr("準位の数を自動で選ぶ"));
  // The number is greyed out while the choice is automatic but keeps its value, which TypedRequest
  // still reads.
  connect(autoLevels_, &QCheckBox::toggled, levels_, &QSpinBox::setDisabled);
  auto* levels = new QHBoxLayout;
  levels->addWidget(levels_);
  levels->addWidget(autoLevels_);
  form->addRow(BuddyLabel(tr("準位の数(&N):"), levels_), levels);
  curve_ = new QComboBox;
  curve_->setObjectName(QStringLiteral("FitCurve"));
  connect(curve_, &QComboBox::currentIndexChanged, this, &TFitPanel::CurveChosen);
  form->addRow(BuddyLabel(tr("フィットする曲線(&V):"), curve_), curve_);
  // Each item carries its enum value as data, so TypedRequest does not depend on the order of the
  // items. QT_TR_NOOP only marks a label for translation; tr() looks it up here.
  const auto choices = [](const char* name,
                          std::initializer_list<std::pair<const char*, int>> items) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (const auto& [label, kind] : items) box->addItem(tr(label), kind);
    return box;
  };
  background_ = choices("FitBackground",
                        {{QT_TR_NOOP("なし（モデルの背景電流のまま）"), int(EBackground::None)},
                         {QT_TR_NOOP("定数"), int(EBackground::Constant)},
                         {QT_TR_NOOP("線形"), int(EBackground::Linear)},
                         {QT_TR_NOOP("指数"), int(EBackground::Exponential)},
                         {QT_TR_NOOP("自動（BIC 最小）"), int(EBackground::Auto)}});
  weights_ = choices("FitWeights", {{QT_TR_NOOP("なし"), int(EWeights::None)},
                                    {QT_TR_NOOP("ポアソン"), int(EWeights::Poisson)},
                                    {QT_TR_NOOP("相対"), int(EWeights::Relative)}});
  auto* backgroundAndWeights = new QHBoxLayout;
  backgroundAndWeights->addWidget(background_, 1);
  backgroundAndWeights->addWidget(BuddyLabel(tr("重み(&W):"), weights_));
  backgroundAndWeights->addWidget(weights_);
  form->addRow(BuddyLabel(tr("背景(&G):"), background_), backgroundAndWeights);
  series_ = new QCheckBox(tr("全ての曲線を同時に（E と ν を共有）"));
  series_->setObjectName(QStringLiteral("FitSeries"));
  series_->setAccessibleName(tr("全ての曲線を同時にフィット"));
  form->addRow(series_);
  seriesRates_ = new QLineEdit;
  seriesRates_->setObjectName(QStringLiteral("SeriesRates"));
  seriesRates_->setPlaceholderText(tr("曲線の順に、例: 1, 2, 4"));
  // toggled fires only on a change, so the state that goes with the unticked box is set by hand.
  seriesRates_->setEnabled(false);
  connect(series_, &QCheckBox::toggled, seriesRates_, &QLineEdit::setEnabled);
  form->addRow(BuddyLabel(tr("曲線ごとの昇温速度 [K/min](&P):"), seriesRates_), seriesRates_);
  layout->addLayout(form);
  // Connected after the fields are set up, so that setRange() and the first addItem(), which
  // change a value or an index, do not call Edited.
  connect(levels_, &QSpinBox::valueChanged, this, [this] { Edited(false); });
  connect(autoLevels_, &QCheckBox::toggled, this, [this] { Edited(false); });
  connect(background_, &QComboBox::currentIndexChanged, this, [this] { Edited(false); });
  connect(weights_, &QComboBox::currentIndexChanged, this, [this] { Edited(false); });
  connect(series_, &QCheckBox::toggled, this, [this] { Edited(false); });
  connect(seriesRates_, &QLineEdit::textChanged, this, [this] { Edited(true); });

  auto* run = new QHBoxLayout;
  fitButton_ = Button(tr("フィット(&R)"), "FitButton");
  cancelButton_ = Button(tr("中止"), "CancelFitButton");
  cancelButton_->setEnabled(false);
  connect(fitButton_, &QPushButton::clicked, this, &TFitPanel::FitClicked);
  connect(cancelButton_, &QPushButton::clicked, this, &TFitPanel::CancelClicked);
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
  elapsedTimer_.setInterval(100);
  connect(&elapsedTimer_, &QTimer::timeout, this,
          [this] { elapsed_->setText(tr("フィット中… %1 s").arg(ElapsedSeconds(), 0, 'f', 1)); });
}

void TFitPanel::AddResultView(QWidget* view) {
  // Relies on the constructor having installed a QVBoxLayout. The form and the button row have
  // stretch 0, so a view with stretch 1 takes the spare height.
  static_cast<QVBoxLayout*>(layout())->addWidget(view, 1);
}

// While the rates cannot be read, an edit of another field is held back too, because the request
// is built whole. The first edit after they are numbers again reports the current state of the
// form.
void TFitPanel::Edited(bool typing) {
  if (filling_) return;
  try {
    emit RequestEdited(TypedRequest(), typing);
  } catch (const Exception&) {
    // Rates half typed: the request stays as last reported until they are numbers.
  }
}

// Commas, semicolons and spaces separate the rates and empty pieces are dropped, so "1, 2," gives
// {1, 2}. A comma is no decimal sign: "1,5" gives the two rates 1 and 5. The text is read whether
// or not the series box is ticked.
TFitSetup TFitPanel::TypedRequest() const {
  TFitSetup request;
  request.Levels = levels_->value();
  request.AutoLevels = autoLevels_->isChecked();
  request.Background = static_cast<EBackground>(background_->currentData().toInt());
  request.Weights = static_cast<EWeights>(weights_->currentData().toInt());
  request.Series = series_->isChecked();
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

void TFitPanel::ShowRequest(const TFitSetup& request) {
  // The fields' signals are not blocked, since ticking a box must still switch levels_ or
  // seriesRates_ on or off. The flag stops Edited instead, which would emit requests that mix new
  // fields with old ones.
  filling_ = true;
  levels_->setValue(request.Levels);
  autoLevels_->setChecked(request.AutoLevels);
  // findData() gives -1 for a value the box does not list; max() then picks the first item.
  background_->setCurrentIndex(
      std::max(0, background_->findData(static_cast<int>(request.Background))));
  weights_->setCurrentIndex(std::max(0, weights_->findData(static_cast<int>(request.Weights))));
  series_->setChecked(request.Series);
  QStringList rates;
  for (const double rate : request.SeriesRates) rates << Typed(rate);
  seriesRates_->setText(rates.join(QStringLiteral(", ")));
  filling_ = false;
}

void TFitPanel::ShowCurves(const QStringList& names, int chosen) {
  // Refilling the box moves its index, which would emit CurveChosen without a choice by the user.
  const QSignalBlocker quiet(curve_);
  curve_->clear();
  curve_->addItems(names);
  curve_->setCurrentIndex(chosen);
}

void TFitPanel::ShowChosen(int curve) {
  const QSignalBlocker quiet(curve_);
  curve_->setCurrentIndex(curve);
}

// The bar counts in thousandths once the fit tells how far it has come;
// till then it shows only that it is busy.
constexpr int ProgressSteps = 1000;

void TFitPanel::ShowProgress(double fraction) {
  // Ends the busy indication that SetBusy began with the range 0..0. A fraction of 0.25 then puts
  // the bar at 250 of 1000.
  progress_->setRange(0, ProgressSteps);
  progress_->setValue(static_cast<int>(fraction * ProgressSteps));
}

void TFitPanel::SetBusy(bool busy) {
  fitButton_->setEnabled(!busy);
  cancelButton_->setEnabled(busy);
  progress_->setRange(0, busy ? 0 : 1);  // 0..0: the busy indication
  progress_->setValue(0);
  if (busy) {
    // ElapsedSeconds counts from here and goes on counting after SetBusy(false), which stops only
    // the timer that refreshes the label.
    clock_.start();
    elapsedTimer_.start();
    elapsed_->setText(tr("フィット中…"));
  } else {
    elapsedTimer_.stop();
    elapsed_->clear();
  }
}

}  // namespace tscsim

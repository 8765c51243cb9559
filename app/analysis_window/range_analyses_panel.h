// The analysis window's box of the analyses of a dragged range, below the
// chart: the buttons that select and clear the range and run the initial
// rise, the peak shape and the analytic peaks, beside the lines they gave.
#pragma once

#include <QGroupBox>

class QPlainTextEdit;

namespace tscsim {

class TRangeAnalysesPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRangeAnalysesPanel(QWidget* parent = nullptr);

  void AddLine(const QString& line);
  QString Text() const;

 signals:
  void RangeSelectingToggled(bool on);
  void ClearRangeClicked();
  void InitialRiseClicked();
  void PeakShapeClicked();
  void AnalyticPeaksClicked();

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace tscsim

// The analysis range typed as two temperatures: "範囲(&A): [low] – [high] K",
// beside the chart. The fields show a dragged range; a pair typed in them
// (in either order, on Enter or on leaving a field) becomes the range, and
// two empty fields take it away.
#pragma once

#include <QWidget>

class QLineEdit;

namespace tscsim {

class TRangeFields : public QWidget {
  Q_OBJECT
 public:
  explicit TRangeFields(QWidget* parent = nullptr);

  void ShowRange(double low, double high);
  void Clear();
  QLineEdit* Low() const { return low_; }
  QLineEdit* High() const { return high_; }

 signals:
  void RangeTyped(double low, double high);
  void RangeCleared();

 private:
  void Typed();

  QLineEdit* low_ = nullptr;
  QLineEdit* high_ = nullptr;
};

}  // namespace tscsim

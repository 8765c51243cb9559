// The analysis window's box of measured curves: the list of the curves read,
// in their chart colours, with the buttons that open more and take the
// chosen one away. It shows the document's curves and reports the user's
// choice and clicks.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QListWidget;

namespace tscsim {

class TAnalysisDocument;

// Each curve as the list and the chart name it: "1: a.txt (120 点)".
QStringList CurveNames(const TAnalysisDocument& document);

class TCurvesPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit TCurvesPanel(QWidget* parent = nullptr);

  void ShowCurves(const QStringList& names, int chosen);
  void ShowChosen(int curve);

 signals:
  void CurveChosen(int curve);
  void OpenClicked();
  void RemoveClicked(int curve);  // the chosen one, -1 without one

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace tscsim

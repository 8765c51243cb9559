// The band model dialog of the analysis window: opens a band model's file,
// runs it on a thread of its own (the window stays alive), and plots the
// conduction current and the TL intensity of its heating steps against the
// temperature. A bad file or a failed run is shown in the dialog, in words.
#pragma once

#include <QDialog>
#include <QString>
#include <thread>
#include <vector>

#include "model/band_run.h"

class QCustomPlot;
class QLabel;
class QPushButton;

namespace tscsim {

class TBandModelDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TBandModelDialog(QWidget* parent = nullptr);
  // Waits for a run still going (a band model takes milliseconds to seconds).
  ~TBandModelDialog() override;

  // Reads and runs the model of the file; the plot or the fault follows when
  // the run has ended (RunFinished). A second call while one runs is ignored.
  void OpenFile(const QString& path);
  bool Running() const { return running_; }
  // What the dialog shows below the plot: the file and its peaks, or the fault.
  QString StatusText() const;
  QCustomPlot* Plot() const { return plot_; }

 signals:
  void RunFinished();

 private:
  void ChooseFile();
  void ShowRun(const QString& path, const TBandModel& model, const std::vector<TBandPoint>& points);
  void ShowFault(const QString& text);
  void Done();

  QCustomPlot* plot_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* open_ = nullptr;
  std::thread worker_;
  bool running_ = false;
};

}  // namespace tscsim

// The analysis window's fit: started on the document's curves, model and
// request, cancelled, and its outcome applied to the document.
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/fit_panel.h"
#include "app/analysis_window/fit_runner.h"

namespace tscsim {

bool TAnalysisWindow::FitRunning() const {
  return runner_->Running();
}

TFitSetup TAnalysisWindow::FitRequest() const {
  fitPanel_->CheckRates();
  TFitSetup request = document_.Request();
  request.Curve = std::max(0, document_.Chosen());
  return request;
}

void TAnalysisWindow::StartFit() {
  Guarded([&] {
    if (runner_->Running()) return;
    if (document_.Chosen() < 0) {
      throw EAnalysisModelError(
          tr("フィットする測定曲線がありません。先に測定曲線を開いてください").toStdString());
    }
    runner_->Start(document_.Curves(), document_.Model(), FitRequest());
    fitPanel_->SetBusy(true);
  });
}

void TAnalysisWindow::CancelFit() {
  Guarded([&] {
    if (!runner_->Running()) return;
    runner_->Cancel();
    fitPanel_->SetBusy(false);
    ShowStatus(tr("フィットを中止しました。モデルは元のままです"));
    emit FitEnded();
  });
}

void TAnalysisWindow::FitFinished(const TFitOutcome& outcome) {
  Guarded([&] {
    fitPanel_->SetBusy(false);
    // A fit that ran out of the numbers keeps the model as it was: no level
    // of infinities or NaN replaces one the user can still use.
    document_.ApplyFit(outcome.Model, outcome.Summary);
    ShowModel();
    ShowResult();
    Redraw();
    ShowStatus(tr("フィットが終わりました（%1 s）").arg(fitPanel_->ElapsedSeconds(), 0, 'f', 2));
  });
  emit FitEnded();
}

void TAnalysisWindow::FitFailed(const QString& message) {
  fitPanel_->SetBusy(false);
  emit FitEnded();
  Guarded([&] { throw EAnalysisModelError(message.toStdString()); });
}

}  // namespace tscsim

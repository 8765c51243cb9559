// Undo and redo of what the window holds, as an analysis document: the curves,
// the model (its table and settings), the fit's request and result. After
// every command the window compares its document with the one it last
// recorded; a difference becomes one step
// on the undo stack, holding the states before and after. Curves are shared
// between steps until they change, so a long history of model edits costs no
// copies of the data.
#include <QComboBox>
#include <QSignalBlocker>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

#include "app/analysis_window/analysis_window.h"

namespace tscsim {

namespace {

// Steps of typing in the model's settings merge into one while they follow
// each other.
constexpr int TypingStep = 1;

class TStateStep : public QUndoCommand {
 public:
  TStateStep(TAnalysisWindow* window, TAnalysisWindow::TState before, TAnalysisWindow::TState after,
             int id)
      : window_(window), before_(std::move(before)), after_(std::move(after)), id_(id) {
    setText(TAnalysisWindow::tr("編集"));
  }

  // The window holds the new state already when the step is pushed.
  void redo() override {
    if (applied_) window_->Restore(after_);
    applied_ = true;
  }
  void undo() override { window_->Restore(before_); }
  int id() const override { return id_; }
  bool mergeWith(const QUndoCommand* other) override {
    if (other->id() != id_ || id_ < 0) return false;
    after_ = static_cast<const TStateStep*>(other)->after_;
    return true;
  }

 private:
  TAnalysisWindow* window_;
  TAnalysisWindow::TState before_, after_;
  int id_;
  bool applied_ = false;
};

bool SameCurves(const std::vector<std::vector<TCurvePoint>>& a,
                const std::vector<std::vector<TCurvePoint>>& b) {
  const auto samePoints = [](const std::vector<TCurvePoint>& x, const std::vector<TCurvePoint>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const TCurvePoint& p, const TCurvePoint& q) {
                        return p.Temperature == q.Temperature && p.Current == q.Current;
                      });
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePoints);
}

}  // namespace

TAnalysisWindow::TState TAnalysisWindow::Snapshot() const {
  TFitSetup request = shown_.Request();
  try {
    request = CurrentFitRequest();
  } catch (const Exception&) {
  }
  request.Curve = std::max(0, fitCurve_->currentIndex());
  TState state = shown_;  // shares its curves while they stay the same
  if (state.Sources() != sources_ || !SameCurves(state.Curves(), curves_)) {
    TAnalysisFile file;
    file.Curves = sources_;
    state = TAnalysisDocument::Opened(std::move(file), curves_);
  }
  state.SetModel(model_);
  state.SetRequest(request);
  state.SetResult(result_);
  state.ChooseCurve(fitCurve_->currentIndex());
  return state;
}

void TAnalysisWindow::RecordChange(bool typing) {
  if (restoring_ || undo_ == nullptr) return;
  TState now = Snapshot();
  if (now == shown_) return;
  TState before = std::move(shown_);
  shown_ = now;
  undo_->push(new TStateStep(this, std::move(before), std::move(now), typing ? TypingStep : -1));
}

void TAnalysisWindow::ForgetHistory() {
  undo_->clear();
  shown_ = Snapshot();
}

void TAnalysisWindow::Restore(const TState& state) {
  restoring_ = true;
  sources_ = state.Sources();
  curves_ = state.Curves();
  model_ = state.Model();
  result_ = state.Result();
  ShowFitRequest(state.Request());
  ShowModelSettings();
  ShowCurves();
  if (state.Chosen() >= 0 && state.Chosen() < fitCurve_->count()) {
    const QSignalBlocker quiet(fitCurve_);
    fitCurve_->setCurrentIndex(state.Chosen());
  }
  FillLevelTable(model_.Levels, result_);
  ShowResultSummary();
  Redraw();
  shown_ = state;
  restoring_ = false;
}

}  // namespace tscsim

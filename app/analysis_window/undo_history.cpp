// Undo and redo of what the window holds, as an analysis document: the curves,
// the model (its table and settings), the fit's request and result. After
// every command the window compares its document with the one it last
// recorded; a difference becomes one step on the undo stack, holding the
// states before and after. Curves are shared between steps until they
// change, so a long history of model edits costs no copies of the data.
#include <QUndoCommand>
#include <QUndoStack>

#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/fit_panel.h"

namespace tscsim {

namespace {

// Steps of typing in the model's settings or a series' rates merge into one
// while they follow each other.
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

}  // namespace

void TAnalysisWindow::RecordChange(bool typing) {
  if (restoring_ || undo_ == nullptr) return;
  if (document_ == shown_) return;
  TState before = std::move(shown_);
  shown_ = document_;
  undo_->push(new TStateStep(this, std::move(before), document_, typing ? TypingStep : -1));
}

void TAnalysisWindow::ForgetHistory() {
  undo_->clear();
  shown_ = document_;
}

void TAnalysisWindow::Restore(const TState& state) {
  restoring_ = true;
  document_ = state;
  ShowDocument();
  shown_ = state;
  restoring_ = false;
}

void TAnalysisWindow::ShowDocument() {
  fitPanel_->ShowRequest(document_.Request());
  ShowCurves();
  ShowModel();
  ShowResult();
  Redraw();
}

}  // namespace tscsim

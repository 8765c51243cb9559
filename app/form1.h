// The main window: three tabs (calculation, graph, settings), the main menu,
// the two file dialogs, and every command of the program. It is the view of a
// run: the listing, the curve, the peak fields and the progress bars.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "app/listing_lines.h"
#include "app/locale_separators.h"
#include "app/run_batch.h"
#include "app/run_room.h"
#include "core/run_parameters.h"
#include "core/run_view.h"
#include "presentation/listing_buffer.h"

class QLineEdit;

namespace tscsim {
class TBackgroundRun;
class TListingFileDialog;
}  // namespace tscsim

namespace Ui {
class TForm1;
}

namespace tscsim {

class TForm1 : public QMainWindow, public TBatchedRunView {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The run's view. During a run the listing and the peak fields are only
  // gathered; they reach their controls in one piece when the run ends or a
  // box is about to appear, since nothing is painted before then.
  void ClearListing() override;
  void AddListingLine(const std::string& line) override;
  void ClearCurve() override;
  void AddCurvePoint(const TCurvePoint& point) override;
  void ShowPeak(const TCurvePeak& peak) override;
  void ResetProgress() override;
  void FillProgress() override;
  void ShowError(const std::string& message) override;
  void AddRunBatch(TRunBatch batch) override;

  // The listing box's content as the bytes a Save writes.
  const TListingBuffer& Listing() const { return listing_; }
  // The nine field texts a run reads, Edit1 to Edit9.
  TInputTexts InputTexts() const;
  // The separators in force, from the regional settings.
  const TNumberSeparators& Separators() const { return separators_; }
  // True while a long run goes on beside the event loop.
  bool Running() const { return run_ != nullptr; }

  // The file name of the last confirmed save or open dialog.
  QString FileName;
  TListingFileDialog* SaveDialog1 = nullptr;
  TListingFileDialog* OpenDialog1 = nullptr;

 public slots:
  // Every command runs inside one guard that shows an escaped error in the
  // error box; the window then goes on.
  void Button1Click();  // Run
  void Button3Click();  // Clear
  void Button4Click();  // empties the integration step
  void About1Click();   // version box
  void N3Click();       // Clear
  void N4Click();       // default parameters
  void Button2Click();  // Save
  void Save1Click();    // Save
  void Exit1Click();    // closes the window, which ends the program
  void N2Click();       // Run
  void Open1Click();    // Open
  void Button5Click();  // empties the temperature interval
  void N5Click();       // history window

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  template <class Command>
  void Guarded(Command&& command);
  // The same for a command that would meddle with a run: refused with a
  // message while a long run goes on.
  template <class Command>
  void GuardedWhenIdle(Command&& command);

  // Edit1 to Edit9, the fields a run reads and Default parameters writes.
  std::array<QLineEdit*, 9> InputFields() const;
  void Run();
  // Ends a long run once its thread has ended: cancelled or failed, the bars
  // go back to 0 and a failure is shown like any other.
  void FinishBackgroundRun();
  void Clear();
  void Save();
  void Open();
  void ReadSeparators();
  void ReportMathError(const std::string& message);
  // Hands the gathered listing and peak to their controls.
  void ShowGatheredOutput();
  void ShowGatheredPeak();
  void ShowListing();
  void ShowProgressAt(double temperature);

  std::unique_ptr<Ui::TForm1> ui_;
  TListingBuffer listing_;
  bool listingChanged_ = false;
  // The listing as the box shows it, built as lines come so that showing a
  // long run's listing costs no decoding; while shownInStep_ it is
  // listing_.ShownText() split into lines.
  TListingLines shown_{listing_.ShownText()};
  bool shownInStep_ = true;
  // The room the last run's output takes, claimed as the listing and the
  // curve are cleared.
  TRunRoom room_;
  TCurvePeak peak_;
  bool peakChanged_ = false;
  TNumberSeparators separators_;
  bool placed_ = false;
  // During a long run: its start and end temperature, for the bars.
  std::optional<std::pair<double, double>> progressSpan_;
  std::unique_ptr<TBackgroundRun> run_;
};

// The one main window (nullptr before it is created).
extern TForm1* Form1;

}  // namespace tscsim

/*
 * Puts every command of the main window behind a guard and acts as the view that a calculation
 * writes to. Run takes the field texts, starts the calculation in a TBackgroundRun and waits
 * briefly; a run that lasts longer goes on beside the event loop and ends in FinishBackgroundRun.
 * The output comes back through the view methods, which draw the curve at once but only gather the
 * listing and the peak, and ShowGatheredOutput later moves these to their controls. The member
 * run_ ties it together: while it is set, commands that would disturb the run are refused, and
 * ShowListing copies the gathered lines instead of giving them away.
 */
#include "app/form1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "app/analysis_window/analysis_menu.h"
#include "app/analysis_window/analysis_window.h"
#include "app/app_icon.h"
#include "app/background_run.h"
#include "app/enter_clicks_button.h"
#include "app/error_display.h"
#include "app/form2.h"
#include "app/language_menu.h"
#include "app/listing_file_dialog.h"
#include "app/listing_view.h"
#include "app/menu_keys.h"
#include "app/message_box.h"
#include "app/run_room.h"
#include "app/tab_bar_accessible.h"
#include "app/version_box.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/errors.h"
#include "core/run_calculation.h"
#include "presentation/listing.h"
#include "presentation/listing_file.h"
#include "presentation/number_format.h"
#include "ui_form1.h"

namespace tscsim {

TForm1* Form1 = nullptr;

namespace {

// Left, top, width and height. The constructor places the window by it, and showEvent passes it on
// again.
const QRect DesignedFrame(344, 169, 689, 495);

// A run that ends within this time is carried out as if the window's own
// thread computed it: nothing is painted and input waits until it is over.
constexpr std::chrono::milliseconds QuickRunLimit(200);

// The parameters the texts give, or none.
std::optional<TRunParameters> ReadableParameters(const TInputTexts& texts, char decimal) {
  try {
    // ReadParameters throws on texts it cannot read. Here that only means there is nothing to size
    // or scale by; the run gets the same texts and deals with them itself.
    return ReadParameters(texts, decimal);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// The start and end temperature the texts give, or none.
std::optional<std::pair<double, double>> TemperatureSpan(const TInputTexts& texts, char decimal) {
  const std::optional<TRunParameters> params = ReadableParameters(texts, decimal);
  if (!params) return std::nullopt;
  return std::make_pair(params->StartTemperature, params->EndTemperature);
}

// A peak field shows its text from the first character, like a typed one.
void ShowPeakText(QLineEdit& field, double value, char decimalSeparator) {
  field.setText(QString::fromStdString(FormatReal(value, decimalSeparator)));
  field.setCursorPosition(0);
}

std::string LocalFileName(const QString& name) {
  // The file functions take names in the platform's 8-bit encoding, which encodeName produces.
  return QFile::encodeName(name).toStdString();
}

}  // namespace

// The order matters: setupUi creates the controls, the analysis and language items must exist
// before findChild looks them up for the menu keys, and the font must be set before the labels are
// measured.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()) {
  ui_->setupUi(this);
  AddAnalysisMenu(*this);
  AddLanguageItems(*ui_->Show1, this);
  InstallTabBarAccessible();
  // Found by object name, so it needs AddAnalysisMenu to have run; the pointer is used below
  // without a check.
  auto* analysis = findChild<QMenu*>(QStringLiteral("Analysis1"));
  LetKeyboardOpenMenus(*menuBar(),
                       {{ui_->File1->menuAction(), Qt::Key_F},
                        {ui_->Open1, Qt::Key_O},
                        {ui_->Save1, Qt::Key_S},
                        {ui_->N4, Qt::Key_D},
                        {ui_->Exit1, Qt::Key_X},
                        {ui_->Show1->menuAction(), Qt::Key_V},
                        {ui_->About1, Qt::Key_A},
                        {ui_->N5, Qt::Key_H},
                        {findChild<QAction*>(QStringLiteral("LanguageJapanese1")), Qt::Key_J},
                        {findChild<QAction*>(QStringLiteral("LanguageEnglish1")), Qt::Key_E},
                        {ui_->N1->menuAction(), Qt::Key_R},
                        {ui_->N2, Qt::Key_R},
                        {ui_->N3, Qt::Key_C},
                        {analysis->menuAction(), Qt::Key_A},
                        {findChild<QAction*>(QStringLiteral("AnalysisWindow1")), Qt::Key_W},
                        {findChild<QAction*>(QStringLiteral("OpenMeasured1")), Qt::Key_M}});
  setFont(WindowFont());
  setWindowIcon(ApplicationIcon());
  PlaceWindow(*this, DesignedFrame);
  LetEnterClickButtons(*this);
  // The fields take text of any length.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    // A QLineEdit otherwise cuts its text at its limit, 32767 characters by default.
    field->setMaxLength(std::numeric_limits<int>::max());
  }
  // Labels size themselves to their text in whatever face is installed.
  for (QLabel* label : findChildren<QLabel*>()) {
    // The larger of each dimension wins, so no label shrinks: a label of 70 x 12 with a hint of 76
    // x 10 becomes 76 x 12.
    label->resize(label->size().expandedTo(label->sizeHint()));
  }

  // The dialogs are created after the two loops above, whose recursive search would otherwise take
  // in the dialogs' own fields and labels. As children of the window they are deleted with it.
  SaveDialog1 = new TListingFileDialog(this, QFileDialog::AcceptSave);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  OpenDialog1 = new TListingFileDialog(this, QFileDialog::AcceptOpen);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));

  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui_->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(ui_->Open1, &QAction::triggered, this, &TForm1::Open1Click);
  connect(ui_->Save1, &QAction::triggered, this, &TForm1::Save1Click);
  connect(ui_->N4, &QAction::triggered, this, &TForm1::N4Click);
  connect(ui_->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect(ui_->About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(ui_->N5, &QAction::triggered, this, &TForm1::N5Click);
  connect(ui_->N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(ui_->N3, &QAction::triggered, this, &TForm1::N3Click);

  // Must come before the start texts are rewritten, since they use separators_.Decimal.
  ReadSeparators();
  // The start texts are written with the separator the next run reads.
  for (QLineEdit* field : {ui_->Edit8, ui_->Edit9}) {
    field->setText(WithDecimalSeparator(field->text().toStdString(), separators_.Decimal));
  }
  // No run exists yet, so this hands shown_ to the box and leaves shownInStep_ false until the
  // next ClearListing.
  ShowListing();
  ui_->PageControl1->setFocus();

  // Esc stops a long run.
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(stop, &QShortcut::activated, this, [this] {
    // Without a run Esc does nothing. Cancel leaves run_ set; FinishBackgroundRun releases it when
    // Finished arrives.
    if (run_) run_->Cancel();
  });
}

TForm1::~TForm1() {
  // The run goes first, while the controls and buffers it writes to still exist.
  run_.reset();
}

// The order is a contract: InputTexts copies field i to text i, and N4Click writes default i to
// field i.
std::array<QLineEdit*, 9> TForm1::InputFields() const {
  return {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5,
          ui_->Edit6, ui_->Edit7, ui_->Edit8, ui_->Edit9};
}

TInputTexts TForm1::InputTexts() const {
  const auto fields = InputFields();
  TInputTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = fields[i]->text().toStdString();
  return texts;
}

// ---- The view of a run ----

void TForm1::ClearListing() {
  // Both buffers are empty together afterwards, so shownInStep_ may be true again whatever Open or
  // ShowListing left behind. Run sets room_ beforehand; Clear reserves the room of the last run
  // again.
  listing_.Clear();
  shown_.Clear();
  listing_.Reserve(room_.ListingBytes);
  shown_.Reserve(room_.ListingBytes, room_.ListingLines);
  shownInStep_ = true;
  listingChanged_ = true;
}

void TForm1::AddListingLine(const std::string& line) {
  // A single line takes the same path as a batch, so the zero-byte rule and the change flag are
  // kept in one place.
  TRunBatch batch;
  batch.AddLine(line);
  AddRunBatch(std::move(batch));
}

void TForm1::AddRunBatch(TRunBatch batch) {
  const std::string& bytes = batch.Listing.Bytes();
  if (!bytes.empty()) {
    listing_.AppendBytes(bytes);
    listingChanged_ = true;
    // The box shows the listing up to its first zero byte.
    if (bytes.find('\0') != std::string::npos) shownInStep_ = false;
    // The batch that holds the zero byte is already left out. From then on shown_ falls behind,
    // and ShowListing decodes listing_ instead.
    if (shownInStep_) shown_.Append(batch.ShownText());
  }
  if (!batch.Points.empty()) {
    ui_->Chart1->AddCurvePoints(batch.Points);
    // The last point is the furthest the run has come, so one update of the bars serves the whole
    // batch.
    ShowProgressAt(batch.Points.back().Temperature);
  }
  if (batch.Peak) ShowPeak(*batch.Peak);
}

void TForm1::ClearCurve() {
  ui_->Chart1->ClearCurve();
  ui_->Chart1->ReservePoints(room_.Points);
}

void TForm1::AddCurvePoint(const TCurvePoint& point) {
  ui_->Chart1->AddCurvePoint(point.Temperature, point.Current);
  ShowProgressAt(point.Temperature);
}

// Moves both bars to the share of the temperature span covered, cut to a whole percent: from 100
// to 300, a point at 150 gives 0.25 and so 25, and one at 299 gives 99. Points outside the span
// are clamped to 0 or 100, and a span that does not rise counts as done. Without progressSpan_, as
// in a quick run, the bars stay put.
void TForm1::ShowProgressAt(double temperature) {
  if (!progressSpan_) return;
  const auto [from, to] = *progressSpan_;
  const double done = to > from ? (temperature - from) / (to - from) : 1;
  const int position = static_cast<int>(std::clamp(done, 0.0, 1.0) * 100);
  ui_->ProgressBar1->setValue(position);
  ui_->ProgressBar2->setValue(position);
}

void TForm1::ShowPeak(const TCurvePeak& peak) {
  // Only the latest peak is kept; one that was not yet shown is replaced.
  peak_ = peak;
  peakChanged_ = true;
}

void TForm1::ResetProgress() {
  ui_->ProgressBar1->setValue(0);
  ui_->ProgressBar2->setValue(0);
}

// Fills the first bar step by step to 100 before the second one starts. The range set here matches
// the percentages of ShowProgressAt.
void TForm1::FillProgress() {
  for (QProgressBar* bar : {ui_->ProgressBar1, ui_->ProgressBar2}) {
    bar->setMinimum(0);
    bar->setMaximum(100);
    for (int position = bar->minimum(); position <= bar->maximum(); ++position) {
      bar->setValue(position);
    }
  }
}

void TForm1::ShowError(const std::string& message) {
  // Puts the output gathered so far in the controls, so that it can be seen behind the box.
  ShowGatheredOutput();
  ShowMessageBox(this, QMessageBox::NoIcon, tr("エラー"), QString::fromStdString(message));
}

void TForm1::ReportMathError(const std::string& message) {
  ShowGatheredOutput();
  // This report holds up every window of the program, not only this one.
  ShowMessageBox(nullptr, QMessageBox::Critical, ProgramFileName(), QString::fromStdString(message),
                 Qt::ApplicationModal);
}

// Each part has its own change flag, so a second call with nothing new does no work.
void TForm1::ShowGatheredOutput() {
  if (listingChanged_) ShowListing();
  ShowGatheredPeak();
}

void TForm1::ShowGatheredPeak() {
  if (!peakChanged_) return;
  peakChanged_ = false;
  ShowPeakText(*ui_->Edit10, peak_.PeakTemperature, separators_.Decimal);
  ShowPeakText(*ui_->Edit11, peak_.PeakCurrent, separators_.Decimal);
}

// Brings the box up to date in one of three ways: a copy of shown_ while a run may still add
// lines, shown_ itself when no run is left, or a fresh decoding of listing_ when shown_ no longer
// matches it.
void TForm1::ShowListing() {
  listingChanged_ = false;
  if (shownInStep_ && run_) {
    // Shown while a long run goes on: the run's later lines still go on.
    ui_->Memo1->setListingLines(shown_);
  } else if (shownInStep_) {
    // Handed over whole; the box's last text gives its storage for the next.
    shown_ = ui_->Memo1->replaceListingLines(std::move(shown_));
    shown_.Clear();
    // shown_ is now empty while listing_ is not. Were the flag left true, a later batch would be
    // added to the empty lines and the box would lose everything before it.
    shownInStep_ = false;
  } else {
    ui_->Memo1->setListingText(listing_.ShownText());
  }
}

// ---- Commands ----

template <class Command>
void TForm1::Guarded(Command&& command) {
  try {
    command();
  } catch (const std::exception& error) {  // the program's own Exception among them
    // Done before the box opens; the call after the catch then finds the flags cleared and does
    // nothing.
    ShowGatheredOutput();
    ShowErrorBox(this, error.what());
  }
  ShowGatheredOutput();
}

template <class Command>
void TForm1::GuardedWhenIdle(Command&& command) {
  // Exit1Click, About1Click and N5Click use Guarded directly and so work during a long run.
  if (run_) {
    ShowMessageBox(
        this, QMessageBox::Information, ErrorBoxTitle(),
        QCoreApplication::translate(
            "tscsim::TForm1", "計算中です。終わるまでお待ちください（Esc キーで中止できます）。"));
    return;
  }
  Guarded(std::forward<Command>(command));
}

void TForm1::Button1Click() {
  GuardedWhenIdle([this] { Run(); });
}
void TForm1::N2Click() {
  GuardedWhenIdle([this] { Run(); });
}
void TForm1::Button2Click() {
  GuardedWhenIdle([this] { Save(); });
}
void TForm1::Save1Click() {
  GuardedWhenIdle([this] { Save(); });
}
void TForm1::Open1Click() {
  GuardedWhenIdle([this] { Open(); });
}
void TForm1::Button3Click() {
  GuardedWhenIdle([this] { Clear(); });
}
void TForm1::N3Click() {
  GuardedWhenIdle([this] { Clear(); });
}
void TForm1::Button4Click() {
  GuardedWhenIdle([this] { ui_->Edit8->clear(); });
}
void TForm1::Button5Click() {
  GuardedWhenIdle([this] { ui_->Edit9->clear(); });
}

void TForm1::N4Click() {
  GuardedWhenIdle([this] {
    const auto fields = InputFields();
    for (std::size_t i = 0; i < DefaultInputTexts.size(); ++i) {
      // The defaults are written with the separator in force, the same one Run passes on for
      // reading them.
      fields[i]->setText(WithDecimalSeparator(DefaultInputTexts[i], separators_.Decimal));
    }
  });
}

void TForm1::Exit1Click() {
  // Allowed during a run, because closeEvent stops the run itself.
  Guarded([this] { close(); });
}

void TForm1::About1Click() {
  Guarded([this] { ShowVersionBox(this); });
}

void TForm1::N5Click() {
  Guarded([] {
    if (Form2 == nullptr) return;
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
  });
}

void TForm1::Run() {
  // Texts and separator are copied into the run, so editing a field or changing the locale later
  // does not affect it.
  const TInputTexts texts = InputTexts();
  const char decimal = separators_.Decimal;
  // Claimed when the run clears the listing and the curve, its first step.
  const std::optional<TRunParameters> params = ReadableParameters(texts, decimal);
  // Set before the run starts, because ClearListing and ClearCurve reserve from it. Unreadable
  // texts give the default room, and the run is started all the same.
  room_ = params ? RoomForRun(*params) : TRunRoom{};
  run_ = std::make_unique<TBackgroundRun>(
      *this,
      [this, texts, decimal](TRunView& view, TBackgroundRun& run) {
        const TListingTexts listingTexts(decimal);
        const TRunEnvironment environment{
            .DecimalSeparator = decimal,
            .Listing = listingTexts,
            .ReportMathError = [this, &run](const std::string& message) {
              // The box must be opened on the window's own thread, since Qt widgets may be used
              // only there; the calculation waits until the call is over.
              run.CallAndWait([this, message] { ReportMathError(message); });
            }};
        RunCalculation(view, texts, environment);
      },
      this);
  if (run_->WaitFor(QuickRunLimit)) {
    const std::exception_ptr failure = run_->Failure();
    // Released before the rethrow, so that Guarded finds no run and ShowListing hands the lines
    // over whole. The exception_ptr keeps the error alive beyond the run.
    run_.reset();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  // A long run: the window goes on, the bars show how far the run has come.
  progressSpan_ = TemperatureSpan(texts, decimal);
  // The peak fields follow it; the listing, which may grow to megabytes and
  // would jump back to its top each time, is shown when the run ends.
  connect(run_.get(), &TBackgroundRun::Progressed, this, &TForm1::ShowGatheredPeak);
  connect(run_.get(), &TBackgroundRun::Finished, this, &TForm1::FinishBackgroundRun);
  // Comes after the connections, so that no signal of the continuing run is missed.
  run_->ContinueInBackground();
}

void TForm1::FinishBackgroundRun() {
  // closeEvent may already have dropped the run.
  if (!run_) return;
  progressSpan_.reset();
  const bool cancelled = run_->Cancelled();
  const std::exception_ptr failure = run_->Failure();
  // Deleted once its own signal has returned.
  run_.release()->deleteLater();
  // After a success the bars stay where the run left them.
  if (cancelled || failure) ResetProgress();
  // run_ is null by now, so the listing is handed over whole and commands are accepted again.
  // Without a failure the command does nothing, but Guarded still shows the gathered output.
  Guarded([failure] {
    if (failure) std::rethrow_exception(failure);
  });
}

void TForm1::Clear() {
  // Edit8 and Edit9 keep their texts; Button4Click and Button5Click empty those.
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit6,
                           ui_->Edit7, ui_->Edit10, ui_->Edit11}) {
    field->clear();
  }
  // Otherwise a peak still waiting to be shown would refill Edit10 and Edit11 when Guarded ends.
  peakChanged_ = false;
  ClearListing();
  ClearCurve();
  ResetProgress();
}

void TForm1::Save() {
  if (!SaveDialog1->Execute()) return;
  FileName = SaveDialog1->FileName();
  // Writes the listing's bytes, not the box's text, so what follows a zero byte is saved too.
  // FileName keeps the chosen name even if writing throws.
  SaveListingFile(LocalFileName(FileName), listing_.Bytes());
}

void TForm1::Open() {
  if (!OpenDialog1->Execute()) return;
  FileName = OpenDialog1->FileName();
  // Loaded into a local first: if this throws, the listing and the box keep their content. The
  // curve and the peak fields are not touched by opening a file.
  std::string bytes = LoadListingFile(LocalFileName(FileName), TListingBuffer::Capacity);
  if (bytes == listing_.Bytes()) return;
  listing_.SetBytes(std::move(bytes));
  // shown_ does not hold the loaded text, so ShowListing must decode it from listing_.
  shownInStep_ = false;
  ShowListing();
}

// ---- Regional settings and placement ----

void TForm1::ReadSeparators() {
  // Called at construction and at each locale change. A run already going keeps the separator it
  // was started with.
  separators_ = ReadNumberSeparators(QLocale::system());
  ui_->Chart1->SetNumberSeparators(separators_.Decimal, separators_.Thousands);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The program ends with this window: the analysis window's unsaved work is
  // asked about first, and a cancel there keeps both open.
  auto* analysis = findChild<TAnalysisWindow*>(QString(), Qt::FindDirectChildrenOnly);
  // Asked before the run is touched, so a refused close leaves a long run going. The pointer is
  // null when there is no analysis window.
  if (analysis != nullptr && !analysis->MaySetAside()) {
    event->ignore();
    return;
  }
  // A long run stops at its next point; what it computed stays on show.
  if (run_) {
    run_->Cancel();
    run_.reset();
  }
  QMainWindow::closeEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadSeparators();
  QMainWindow::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // placed_ lives in the window, so it outlasts a hide and tells a later show from the first.
  PlaceOnFirstShow(*this, DesignedFrame, placed_);
}

}  // namespace tscsim

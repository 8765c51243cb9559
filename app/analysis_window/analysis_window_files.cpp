// The analysis window's outputs and its analysis file: the result table as
// text, CSV, JSON, pictures of the chart, and saving and reopening the whole
// analysis.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>

#include "analysis/measured_curve.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/curve_reading.h"
#include "app/analysis_window/fit_panel.h"
#include "app/analysis_window/fit_runner.h"
#include "app/analysis_window/residual_plot.h"
#include "app/analysis_window/result_panel.h"
#include "app/analysis_window/window_texts.h"
#include "presentation/value_with_error.h"

namespace tscsim {

// Used by both the open and the save dialog, so the two offer the same file type.
QString TAnalysisWindow::AnalysisFileFilter() const {
  return tr("解析ファイル (*.tscana);;すべてのファイル (*)");
}

// QSaveFile writes to a temporary file and puts it in place of the target only on commit, so a
// failed write leaves an earlier file of that name intact. Failure is reported by throwing, so
// callers belong inside Guarded.
void TAnalysisWindow::WriteFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // The order matters: commit is reached only after the byte count matches. A short write, or -1
  // on error, skips it, and the temporary file is dropped when file goes out of scope.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw EDataError(tr("ファイル「%1」に書けません").arg(fileName).toStdString());
  }
}

QString TAnalysisWindow::ResultTableText() const {
  return ResultTable(document_.Model(), document_.Result());
}

void TAnalysisWindow::CopyResultTable() {
  Guarded([&] {
    QApplication::clipboard()->setText(ResultTableText());
    ShowStatus(tr("結果表をコピーしました"));
  });
}

// Writes one row for each point of the chosen curve. The model is evaluated at the curve's own
// temperatures, so measured and modelled values share a row without interpolation. The text is
// complete before the file is touched, so an error in the simulation writes nothing.
void TAnalysisWindow::SaveCsv(const QString& fileName) {
  Guarded([&] {
    const int c = document_.Chosen();
    if (c < 0) throw EAnalysisModelError(tr("保存する測定曲線がありません").toStdString());
    const TCurvePoints& curve = document_.Curves()[static_cast<std::size_t>(c)];
    std::vector<double> temperatures;
    for (const TCurvePoint& p : curve) temperatures.push_back(p.Temperature);
    // The same model and temperatures as in ShowResiduals, which keeps the residual column in step
    // with the plot.
    const TModelSetup model = document_.ModelOfChosenCurve();
    const TSimulation simulation = Simulate(model, temperatures);
    const std::string unit = model.ArbitraryUnits ? " [a.u.]" : " [A]";
    std::string text =
        "T [K],I measured" + unit + ",I model" + unit + ",residual" + unit + ",background" + unit;
    // Header and rows both loop over LevelCurrents, which keeps their column counts equal: two
    // levels make 5 + 2 = 7 columns.
    for (std::size_t l = 0; l < simulation.LevelCurrents.size(); ++l) {
      text += ",I level " + std::to_string(l + 1) + unit;
    }
    text += "\n";
    for (std::size_t i = 0; i < curve.size(); ++i) {
      // The residual is measured minus model, so it is positive where the measurement lies above:
      // 3e-12 against 2e-12 gives 1e-12.
      text += Exact(curve[i].Temperature) + "," + Exact(curve[i].Current) + "," +
              Exact(simulation.Total[i]) + "," + Exact(curve[i].Current - simulation.Total[i]) +
              "," + Exact(BackgroundAt(model, curve[i].Temperature));
      for (const auto& level : simulation.LevelCurrents) text += "," + Exact(level[i]);
      text += "\n";
    }
    WriteFile(fileName, QByteArray::fromStdString(text));
  });
}

void TAnalysisWindow::SaveResultJson(const QString& fileName) {
  Guarded([&] {
    // A result may exist without a Fit in it, so both are tested. CurrentAnalysis() can still
    // throw for the rates, and does so before the file is written.
    if (!document_.Result() || !document_.Result()->Fit) {
      throw EAnalysisModelError(tr("保存するフィットの結果がありません").toStdString());
    }
    WriteFile(fileName, QByteArray::fromStdString(WriteResultJson(CurrentAnalysis())));
  });
}

// The chart with its legend above the residuals, at the size asked for (the
// chart's own on screen when none is), for a paper: PNG or SVG by the name.
void TAnalysisWindow::SaveChart(const QString& fileName, QSize size) {
  Guarded([&] {
    // A default QSize is -1 × -1 and counts as invalid, which selects the size on screen. 0 × 0 is
    // valid to Qt, so it is not replaced here and fails the range test below.
    if (!size.isValid()) size = QSize(chart_->width(), chart_->height() + residuals_->height());
    if (size.width() < 100 || size.height() < 100 || size.width() > 20000 ||
        size.height() > 20000) {
      throw EAnalysisModelError(tr("画像の大きさは 100 から 20000 ピクセルまでです").toStdString());
    }
    // Integer division rounds down and the chart takes the rest, so the two heights add up
    // exactly: 1003 pixels give 200 for the residuals and 803 for the chart.
    const int residualHeight = size.height() / 5;
    const int chartHeight = size.height() - residualHeight;
    // Shared by both formats, so they have the same layout. The chart is drawn first at the
    // origin, then the origin moves down by the chart's height for the residuals.
    const auto paint = [&](QCPPainter& painter) {
      chart_->toPainter(&painter, size.width(), chartHeight);
      painter.translate(0, chartHeight);
      residuals_->toPainter(&painter, size.width(), residualHeight);
    };
    bool saved = false;
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
      QSvgGenerator generator;
      generator.setFileName(fileName);
      generator.setSize(size);
      // A view box equal to the size makes one drawing unit one pixel, so the layout worked out
      // above holds in the SVG too.
      generator.setViewBox(QRect(QPoint(0, 0), size));
      generator.setTitle(QStringLiteral("tscsim"));
      QCPPainter painter;
      if (painter.begin(&generator)) {
        paint(painter);
        saved = painter.end();
      }
      // The painter's success does not show that bytes reached the disk, so the file's size is
      // checked as well, after end() has finished the drawing.
      saved = saved && QFileInfo(fileName).size() > 0;
    } else {
      QImage image(size, QImage::Format_ARGB32);
      // A new QImage has uninitialised pixels; without the fill, areas the plots leave unpainted
      // would show garbage.
      image.fill(Qt::white);
      QCPPainter painter;
      if (painter.begin(&image)) {
        paint(painter);
        // Painting has to end before the image is saved. The format is given explicitly, so a name
        // with any ending other than .svg gets PNG data.
        painter.end();
        saved = image.save(fileName, "PNG");
      }
    }
    // Both branches meet here: a painter that could not begin leaves saved false, as does an image
    // too large to allocate.
    if (!saved) throw EDataError(tr("グラフを「%1」に保存できません").arg(fileName).toStdString());
  });
}

// Checks the rates first, because the snapshot would otherwise be taken while the fit panel holds
// text that is no number.
TAnalysisFile TAnalysisWindow::CurrentAnalysis() const {
  fitPanel_->CheckRates();
  return document_.File();
}

void TAnalysisWindow::SaveAnalysis(const QString& fileName) {
  Guarded([&] {
    const std::string folder = LocalName(QFileInfo(fileName).absolutePath());
    WriteFile(fileName, QByteArray::fromStdString(WriteAnalysisFile(CurrentAnalysis(), folder)));
    // Reached only when the write succeeded; after a failed save the work still counts as unsaved,
    // and MaySetAside goes on asking about it.
    MarkSaved();
  });
}

namespace {

// Tests existence only, and an empty path counts as not there. Whether the file can be read shows
// later, in ReadCurveFile.
bool FileThere(const std::string& path) {
  return !path.empty() && QFileInfo::exists(QFile::decodeName(path.c_str()));
}

}  // namespace

// A data file of an analysis that is not where it was: asks where it went.
TAnalysisWindow::TMissingFile TAnalysisWindow::LocateMissingFile(std::string& path) {
  const QString name = QFile::decodeName(path.c_str());
  QMessageBox box(QMessageBox::Question, tr("測定曲線が見つかりません"),
                  tr("測定曲線「%1」が見つかりません。どこにあるか選びますか。"
                     "飛ばすと、モデルと結果はその曲線なしで開きます。")
                      .arg(name),
                  QMessageBox::NoButton, this);
  // Plain text keeps a file name with < or & in it from being read as markup.
  box.setTextFormat(Qt::PlainText);
  QPushButton* find = box.addButton(tr("探す(&F)..."), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(tr("飛ばす(&S)"), QMessageBox::DestructiveRole);
  box.addButton(tr("中止"), QMessageBox::RejectRole);
  box.setDefaultButton(find);
  box.exec();
  if (box.clickedButton() == skip) return TMissingFile::Skipped;
  // Anything but the two buttons compared here cancels, including closing the box. Dismissing the
  // file dialog below does so too, and path changes only when Found is returned.
  if (box.clickedButton() != find) return TMissingFile::Cancelled;
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("「%1」を探す").arg(QFileInfo(name).fileName()), QFileInfo(name).absolutePath());
  if (chosen.isEmpty()) return TMissingFile::Cancelled;
  path = LocalName(QFileInfo(chosen).absoluteFilePath());
  return TMissingFile::Found;
}

void TAnalysisWindow::OpenAnalysis(const QString& fileName) {
  Guarded([&] {
    // A finished fit is applied to whatever document the window holds, so opening another one
    // meanwhile would put the outcome on the wrong curves.
    if (runner_->Running())
      throw EAnalysisModelError(tr("フィットの間は解析ファイルを開けません").toStdString());
    // Everything is read and checked before anything on screen changes.
    const std::string path = LocalName(fileName);
    TAnalysisFile file = ReadAnalysisFile(ReadTextFile(path, AnalysisFileMaxBytes),
                                          LocalName(QFileInfo(fileName).absolutePath()));
    // The fit's curve must be an index into the list: with two curves 1 passes and 2 is refused.
    // Without curves there is nothing to compare it with, so the test is skipped.
    if (!file.Curves.empty() && file.Fit.Curve >= static_cast<int>(file.Curves.size())) {
      throw EAnalysisFileError(
          tr("解析ファイルの fit.curve が測定曲線の数を超えています").toStdString());
    }
    // A data file found beside the analysis, or where it was saved, or where
    // the user says; one the user skips leaves the model and result as saved.
    std::vector<TCurveSource> sources;
    std::vector<TCurvePoints> curves;
    // Follows the fit's curve as skipped curves ahead of it close the gap. The loop compares c
    // with the index in the file, not with this shrinking one, because c counts the file's
    // positions: with fit.curve 2, skipping curves 0 and 1 gives 0.
    int fitted = file.Fit.Curve;
    for (std::size_t c = 0; c < file.Curves.size(); ++c) {
      TCurveSource source = file.Curves[c];
      if (!FileThere(source.Path) && FileThere(source.FallbackPath)) {
        source.Path = source.FallbackPath;
      }
      if (!FileThere(source.Path)) {
        const TMissingFile answer = LocateMissingFile(source.Path);
        // Leaves the whole command. Up to here only local variables have changed, so the window
        // keeps its analysis.
        if (answer == TMissingFile::Cancelled) return;
        if (answer == TMissingFile::Skipped) {
          if (static_cast<int>(c) < file.Fit.Curve) --fitted;
          continue;
        }
      }
      // The path is settled now, so the entry goes on with one path and no second place to look.
      source.FallbackPath.clear();
      curves.push_back(ReadCurveFile(source).Points);
      // An empty curve must not get into the document: SimulationTemperatures reads the first and
      // last point of each one.
      if (curves.back().empty()) {
        throw EDataError(tr("測定曲線「%1」に点がありません")
                             .arg(QString::fromStdString(source.Path))
                             .toStdString());
      }
      // Sources and points grow together, so one index names the same curve in both lists.
      sources.push_back(source);
    }
    file.Curves = std::move(sources);
    file.Fit.Curve = fitted;
    THeatingSetup& heating = file.Model.Heating;
    if (!FileThere(heating.RecordPath) && FileThere(heating.RecordFallbackPath)) {
      heating.RecordPath = heating.RecordFallbackPath;
    }
    heating.RecordFallbackPath.clear();
    // Reading the heating record can throw, so it comes before Restore. A missing record is not
    // asked about as curves are.
    file.Model.Heating = WithRecordRead(file.Model.Heating);
    // The first step that changes the window. MarkSaved has to follow it, since it takes what is
    // on the window as saved, and ForgetHistory keeps undo from going back into the analysis that
    // was open before.
    Restore(TAnalysisDocument::Opened(std::move(file), std::move(curves)));
    MarkSaved();
    ForgetHistory();
    ShowStatus(tr("解析ファイルを開きました"));
  });
}

}  // namespace tscsim

// The analysis window's measured curves: opened, removed and chosen, and
// shown in the list, the fit's box and the chart.
#include <QFileDialog>
#include <QFileInfo>

#include "analysis/measured_curve.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/classic_analyses_panel.h"
#include "app/analysis_window/curve_open_dialog.h"
#include "app/analysis_window/curve_reading.h"
#include "app/analysis_window/curves_panel.h"
#include "app/analysis_window/fit_panel.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_words.h"

namespace tscsim {

void TAnalysisWindow::ChooseAndOpenCurves() {
  Guarded([&] {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("測定曲線を開く"), {},
        tr("測定曲線 (*.txt *.dat *.csv *.tsv);;すべてのファイル (*)"));
    if (!files.isEmpty()) OpenCurves(files);
  });
}

void TAnalysisWindow::OpenCurves(const QStringList& files, std::optional<TCurveSource> options) {
  Guarded([&] {
    if (files.isEmpty()) return;
    if (!options) {
      // Every file starts from the plain options: a comma or °C chosen for one
      // instrument's file would misread the next one's without a word.
      TCurveOpenDialog dialog(files, TCurveSource{}, this);
      if (dialog.exec() != QDialog::Accepted) return;
      options = dialog.Options();
    }
    QStringList failures, repairs;
    for (const QString& file : files) {
      if (static_cast<int>(document_.Sources().size()) >= AnalysisMaxCurves) {
        failures << tr("測定曲線は %1 本までです").arg(AnalysisMaxCurves);
        break;
      }
      TCurveSource source = *options;
      source.Path = LocalName(QFileInfo(file).absoluteFilePath());
      try {
        TMeasuredCurve curve = ReadCurveFile(source);
        if (curve.Points.empty())
          throw EDataError(tr("測定曲線「%1」に点がありません")
                               .arg(QString::fromStdString(source.Path))
                               .toStdString());
        for (const TDataRepair& repair : curve.Repairs) {
          repairs << tr("「%1」%2")
                         .arg(QFileInfo(file).fileName(), QString::fromStdString(DataRepairWords(
                                                              repair, WindowWordsLanguage())));
        }
        document_.AddCurve(source, std::move(curve.Points));
      } catch (const Exception& error) {
        failures << QString::fromUtf8(error.what());
      }
    }
    ShowCurves();
    Redraw();
    // What the reader repaired stays in view without stopping the work.
    if (!repairs.isEmpty()) ShowStatus(repairs.join(tr("、")));
    if (!failures.isEmpty()) throw EDataError(failures.join(QLatin1Char('\n')).toStdString());
  });
}

void TAnalysisWindow::RemoveCurve(int index) {
  Guarded([&] {
    if (index < 0 || index >= static_cast<int>(document_.Sources().size())) return;
    // A result of the removed curve (or of a series it was part of) goes with it.
    const bool hadResult = document_.Result().has_value();
    document_.RemoveCurve(index);
    if (hadResult && !document_.Result()) {
      modelPanel_->ShowLevels(document_.Model().Levels, std::nullopt);
      ShowResult();
    }
    ShowCurves();
    Redraw();
  });
}

void TAnalysisWindow::ShowCurves() {
  const QStringList names = CurveNames(document_);
  curvesPanel_->ShowCurves(names, document_.Chosen());
  fitPanel_->ShowCurves(names, document_.Chosen());
  chart_->SetMeasuredCurves(document_.Curves(), names);
}

// One chosen curve for every panel: the list, the fit's box, the model's
// start, the residuals, a series' densities and the classic tab.
void TAnalysisWindow::ChooseCurve(int index) {
  if (index < 0 || index >= static_cast<int>(document_.Sources().size())) return;
  Guarded([&] {
    document_.ChooseCurve(index);
    curvesPanel_->ShowChosen(index);
    fitPanel_->ShowChosen(index);
    if (document_.Result() && document_.Result()->Series) {
      document_.ShowSeriesCurve(index);
      ShowModel();
      ShowResult();
    }
    shown_ = document_;  // choosing a curve is no step to undo
    Redraw();
    if (!classic_->ResultText().isEmpty()) {
      try {
        classic_->Analyse(document_.Curves(), ClassicSettings());
      } catch (const Exception& error) {
        ShowStatus(QString::fromUtf8(error.what()));
      }
    }
  });
}

}  // namespace tscsim

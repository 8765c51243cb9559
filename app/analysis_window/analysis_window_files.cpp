// The analysis window's outputs and its analysis file: the result table as
// text, CSV, JSON, pictures of the chart, and saving and reopening the whole
// analysis.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QSpinBox>
#include <QSvgGenerator>

#include "analysis/measured_curve.h"
#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/curve_reading.h"
#include "app/analysis_window/fit_runner.h"
#include "app/analysis_window/window_texts.h"

namespace tscsim {

QString TAnalysisWindow::AnalysisFileFilter() const {
  return tr("解析ファイル (*.tscana);;すべてのファイル (*)");
}

void TAnalysisWindow::WriteFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw EDataError("ファイル「" + LocalName(fileName) + "」に書けません");
  }
}

QString TAnalysisWindow::ResultTableText() const {
  QStringList lines;
  lines << QStringLiteral(
      "準位\t反応次数\tE [eV]\t誤差 E [eV]\tν [Hz]\t誤差 ν [Hz]\tNt [cm-2]\t"
      "誤差 Nt [cm-2]\tb / α / σ [eV]\t誤差 b / α / σ");
  for (std::size_t l = 0; l < model_.Levels.size(); ++l) {
    const TLevelParameters& v = model_.Levels[l];
    const TLevelResult* r = result_ && l < result_->Levels.size() ? &result_->Levels[l] : nullptr;
    const auto error = [&](double e) { return r ? QString::fromStdString(Exact(e)) : QString(); };
    const bool shaped = HasShape(v.Kinetics);
    lines << QStringList{QString::number(l + 1),
                         QString::fromStdString(v.Kinetics),
                         QString::fromStdString(Exact(v.Energy)),
                         error(r ? r->Error.Energy : 0),
                         QString::fromStdString(Exact(v.Frequency)),
                         error(r ? r->Error.Frequency : 0),
                         QString::fromStdString(Exact(v.Density)),
                         error(r ? r->Error.Density : 0),
                         shaped ? QString::fromStdString(Exact(v.Shape)) : QString(),
                         shaped ? error(r ? r->Error.Shape : 0) : QString()}
                 .join(QLatin1Char('\t'));
  }
  if (result_) {
    const QString unit = result_->Weighted ? QString() : QStringLiteral(" [A²]");
    lines << QStringLiteral("χ²") + unit + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result_->ChiSquare));
    lines << QStringLiteral("χ²/ν") + unit + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result_->ReducedChiSquare));
    lines << QStringLiteral("FOM [%]\t") + QString::fromStdString(Exact(result_->FigureOfMerit));
    lines << QStringLiteral("AIC\t") + QString::fromStdString(Exact(result_->Aic));
    lines << QStringLiteral("BIC\t") + QString::fromStdString(Exact(result_->Bic));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TAnalysisWindow::CopyResultTable() {
  Guarded([&] {
    QApplication::clipboard()->setText(ResultTableText());
    ShowStatus(tr("結果表をコピーしました"));
  });
}

void TAnalysisWindow::SaveCsv(const QString& fileName) {
  Guarded([&] {
    const int c = fitCurve_->currentIndex();
    if (c < 0 || c >= static_cast<int>(curves_.size())) {
      throw EAnalysisModelError("保存する測定曲線がありません");
    }
    const auto& curve = curves_[static_cast<std::size_t>(c)];
    std::vector<double> temperatures;
    for (const TCurvePoint& p : curve) temperatures.push_back(p.Temperature);
    const TSimulation simulation = Simulate(ModelOfChosenCurve(), temperatures);
    std::string text = "T [K],I measured [A],I model [A],residual [A]";
    for (std::size_t l = 0; l < simulation.LevelCurrents.size(); ++l) {
      text += ",I level " + std::to_string(l + 1) + " [A]";
    }
    text += "\n";
    for (std::size_t i = 0; i < curve.size(); ++i) {
      text += Exact(curve[i].Temperature) + "," + Exact(curve[i].Current) + "," +
              Exact(simulation.Total[i]) + "," + Exact(curve[i].Current - simulation.Total[i]);
      for (const auto& level : simulation.LevelCurrents) text += "," + Exact(level[i]);
      text += "\n";
    }
    WriteFile(fileName, QByteArray::fromStdString(text));
  });
}

void TAnalysisWindow::SaveResultJson(const QString& fileName) {
  Guarded([&] {
    if (!result_ || result_->CommandLineJson.empty()) {
      throw EAnalysisModelError("保存するフィットの結果がありません");
    }
    WriteFile(fileName, QByteArray::fromStdString(result_->CommandLineJson));
  });
}

void TAnalysisWindow::SaveChart(const QString& fileName) {
  Guarded([&] {
    const QSize size(chart_->width(), chart_->height());
    bool saved = false;
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
      QSvgGenerator generator;
      generator.setFileName(fileName);
      generator.setSize(size);
      generator.setViewBox(QRect(QPoint(0, 0), size));
      generator.setTitle(QStringLiteral("tscsim"));
      QCPPainter painter;
      if (painter.begin(&generator)) {
        chart_->toPainter(&painter, size.width(), size.height());
        saved = painter.end();
      }
      saved = saved && QFileInfo(fileName).size() > 0;
    } else {
      saved = chart_->savePng(fileName, size.width(), size.height());
    }
    if (!saved) throw EDataError("グラフを「" + LocalName(fileName) + "」に保存できません");
  });
}

TAnalysisFile TAnalysisWindow::CurrentAnalysis() const {
  TAnalysisFile file;
  file.Curves = sources_;
  file.Model = model_;
  file.Fit = CurrentFitRequest();
  file.Result = result_;
  return file;
}

void TAnalysisWindow::SaveAnalysis(const QString& fileName) {
  Guarded([&] {
    WriteFile(fileName, QByteArray::fromStdString(WriteAnalysisFile(CurrentAnalysis())));
    MarkSaved();
  });
}

void TAnalysisWindow::OpenAnalysis(const QString& fileName) {
  Guarded([&] {
    if (runner_->Running()) throw EAnalysisModelError("フィットの間は解析ファイルを開けません");
    // Everything is read and checked before anything on screen changes.
    const std::string path = LocalName(fileName);
    TAnalysisFile file = ReadAnalysisFile(ReadTextFile(path, AnalysisFileMaxBytes));
    std::vector<std::vector<TCurvePoint>> curves;
    for (const TCurveSource& source : file.Curves) {
      curves.push_back(ReadCurveFile(source).Points);
      if (curves.back().empty()) {
        throw EDataError("測定曲線「" + source.Path + "」に点がありません");
      }
    }
    file.Model.Heating = WithRecordRead(file.Model.Heating);
    if (!file.Curves.empty() && file.Fit.Curve >= static_cast<int>(file.Curves.size())) {
      throw EAnalysisFileError("解析ファイルの fit.curve が測定曲線の数を超えています");
    }
    sources_ = std::move(file.Curves);
    curves_ = std::move(curves);
    model_ = file.Model;
    result_ = file.Result;
    ShowModelSettings();
    ShowFitRequest(file.Fit);
    ShowCurves();
    fitCurve_->setCurrentIndex(curves_.empty() ? -1 : file.Fit.Curve);
    FillLevelTable(model_.Levels, result_);
    ShowResultSummary();
    Redraw();
    MarkSaved();
    ShowStatus(tr("解析ファイルを開きました"));
  });
}

}  // namespace tscsim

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
#include "app/analysis_window/window_texts.h"
#include "presentation/value_with_error.h"

namespace tscsim {

QString TAnalysisWindow::AnalysisFileFilter() const {
  return tr("解析ファイル (*.tscana);;すべてのファイル (*)");
}

void TAnalysisWindow::WriteFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw EDataError(tr("ファイル「%1」に書けません").arg(fileName).toStdString());
  }
}

QString TAnalysisWindow::ResultTableText() const {
  QStringList lines;
  // A glow curve's levels have scales in a.u. s, its currents are intensities in a.u.
  const TModelSetup& model = document_.Model();
  const std::optional<TFitSummary>& result = document_.Result();
  const bool arbitrary = model.ArbitraryUnits;
  const QString density = arbitrary ? tr("スケール [a.u. s]") : QStringLiteral("Nt [cm-2]");
  const QString unit = tscsim::CurrentUnit(arbitrary);
  lines << tr("準位\t反応次数\tE [eV]\t誤差 E [eV]\tν [Hz]\t誤差 ν [Hz]\t%1\t"
              "誤差 %1\tb / α / σ [eV]\t誤差 b / α / σ\tTm [K]\tIm [%2]")
               .arg(density, unit);
  // Values rounded to their errors, as the table shows them; the files keep every digit.
  for (std::size_t l = 0; l < model.Levels.size(); ++l) {
    const TLevelParameters& v = model.Levels[l];
    const TLevelResult* r = result && l < result->Levels.size() ? &result->Levels[l] : nullptr;
    QStringList row{QString::number(l + 1), QString::fromStdString(KineticsName(v.Kinetics))};
    const auto pair = [&](double value, double error, bool used) {
      const TValueWithError shown = ShownWithError(value, error, r != nullptr);
      row << (used ? QString::fromStdString(shown.Value) : QString())
          << (used ? QString::fromStdString(shown.Error) : QString());
    };
    const TLevelParameters noError;
    const TLevelParameters& e = r ? r->Error : noError;
    pair(v.Energy, e.Energy, true);
    pair(v.Frequency, e.Frequency, true);
    pair(v.Density, e.Density, true);
    pair(v.Shape, e.Shape, HasShape(v.Kinetics));
    const bool peak = r && r->PeakTemperature > 0;
    row << (peak ? Shown(r->PeakTemperature) : QString())
        << (peak ? Shown(r->PeakCurrent) : QString());
    lines << row.join(QLatin1Char('\t'));
  }
  // A series: each curve's density of each level.
  if (result && result->Series) {
    for (std::size_t l = 0; l < result->Levels.size(); ++l) {
      const TLevelResult& level = result->Levels[l];
      for (std::size_t c = 0; c < level.Densities.size() && c < level.DensityErrors.size(); ++c) {
        const TValueWithError shown = RoundedToError(level.Densities[c], level.DensityErrors[c]);
        lines << tr("準位 %1 曲線 %2\t%3\t%4\t%5")
                     .arg(l + 1)
                     .arg(c + 1)
                     .arg(density, QString::fromStdString(shown.Value),
                          QString::fromStdString(shown.Error));
      }
    }
  }
  // The fitted background, a row per term and curve: value and error.
  if (result && result->BackgroundKind != EBackground::None) {
    const std::size_t terms = BackgroundTerms(result->BackgroundKind);
    const QString units[] = {QStringLiteral("[%1]").arg(unit),
                             result->BackgroundKind == EBackground::Linear
                                 ? tr("傾き [%1/K]").arg(unit)
                                 : tr("率 [1/K]")};
    for (std::size_t i = 0;
         i < result->BackgroundValues.size() && i < result->BackgroundErrors.size(); ++i) {
      const TValueWithError shown =
          RoundedToError(result->BackgroundValues[i], result->BackgroundErrors[i]);
      lines << tr("背景 %1 曲線 %2\t%3\t%4\t%5")
                   .arg(QString::fromStdString(BackgroundName(result->BackgroundKind)))
                   .arg(i / terms + 1)
                   .arg(units[i % terms], QString::fromStdString(shown.Value),
                        QString::fromStdString(shown.Error));
    }
  }
  if (result) {
    // Not arg(): the "²" after %1 would read as a digit of the marker.
    const QString squared = result->Weighted ? QString() : " [" + unit + QStringLiteral("²]");
    lines << QStringLiteral("χ²") + squared + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result->ChiSquare));
    lines << QStringLiteral("χ²/ν") + squared + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result->ReducedChiSquare));
    lines << QStringLiteral("FOM [%]\t") + QString::fromStdString(Exact(result->FigureOfMerit));
    lines << QStringLiteral("AIC\t") + QString::fromStdString(Exact(result->Aic));
    lines << QStringLiteral("BIC\t") + QString::fromStdString(Exact(result->Bic));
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
    const int c = document_.Chosen();
    if (c < 0) throw EAnalysisModelError(tr("保存する測定曲線がありません").toStdString());
    const TCurvePoints& curve = document_.Curves()[static_cast<std::size_t>(c)];
    std::vector<double> temperatures;
    for (const TCurvePoint& p : curve) temperatures.push_back(p.Temperature);
    const TModelSetup model = document_.ModelOfChosenCurve();
    const TSimulation simulation = Simulate(model, temperatures);
    const std::string unit = model.ArbitraryUnits ? " [a.u.]" : " [A]";
    std::string text =
        "T [K],I measured" + unit + ",I model" + unit + ",residual" + unit + ",background" + unit;
    for (std::size_t l = 0; l < simulation.LevelCurrents.size(); ++l) {
      text += ",I level " + std::to_string(l + 1) + unit;
    }
    text += "\n";
    for (std::size_t i = 0; i < curve.size(); ++i) {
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
    if (!size.isValid()) size = QSize(chart_->width(), chart_->height() + residuals_->height());
    if (size.width() < 100 || size.height() < 100 || size.width() > 20000 ||
        size.height() > 20000) {
      throw EAnalysisModelError(tr("画像の大きさは 100 から 20000 ピクセルまでです").toStdString());
    }
    const int residualHeight = size.height() / 5;
    const int chartHeight = size.height() - residualHeight;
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
      generator.setViewBox(QRect(QPoint(0, 0), size));
      generator.setTitle(QStringLiteral("tscsim"));
      QCPPainter painter;
      if (painter.begin(&generator)) {
        paint(painter);
        saved = painter.end();
      }
      saved = saved && QFileInfo(fileName).size() > 0;
    } else {
      QImage image(size, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QCPPainter painter;
      if (painter.begin(&image)) {
        paint(painter);
        painter.end();
        saved = image.save(fileName, "PNG");
      }
    }
    if (!saved) throw EDataError(tr("グラフを「%1」に保存できません").arg(fileName).toStdString());
  });
}

TAnalysisFile TAnalysisWindow::CurrentAnalysis() const {
  fitPanel_->CheckRates();
  return document_.File();
}

void TAnalysisWindow::SaveAnalysis(const QString& fileName) {
  Guarded([&] {
    const std::string folder = LocalName(QFileInfo(fileName).absolutePath());
    WriteFile(fileName, QByteArray::fromStdString(WriteAnalysisFile(CurrentAnalysis(), folder)));
    MarkSaved();
  });
}

namespace {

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
  box.setTextFormat(Qt::PlainText);
  QPushButton* find = box.addButton(tr("探す(&F)..."), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(tr("飛ばす(&S)"), QMessageBox::DestructiveRole);
  box.addButton(tr("中止"), QMessageBox::RejectRole);
  box.setDefaultButton(find);
  box.exec();
  if (box.clickedButton() == skip) return TMissingFile::Skipped;
  if (box.clickedButton() != find) return TMissingFile::Cancelled;
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("「%1」を探す").arg(QFileInfo(name).fileName()), QFileInfo(name).absolutePath());
  if (chosen.isEmpty()) return TMissingFile::Cancelled;
  path = LocalName(QFileInfo(chosen).absoluteFilePath());
  return TMissingFile::Found;
}

void TAnalysisWindow::OpenAnalysis(const QString& fileName) {
  Guarded([&] {
    if (runner_->Running())
      throw EAnalysisModelError(tr("フィットの間は解析ファイルを開けません").toStdString());
    // Everything is read and checked before anything on screen changes.
    const std::string path = LocalName(fileName);
    TAnalysisFile file = ReadAnalysisFile(ReadTextFile(path, AnalysisFileMaxBytes),
                                          LocalName(QFileInfo(fileName).absolutePath()));
    if (!file.Curves.empty() && file.Fit.Curve >= static_cast<int>(file.Curves.size())) {
      throw EAnalysisFileError(
          tr("解析ファイルの fit.curve が測定曲線の数を超えています").toStdString());
    }
    // A data file found beside the analysis, or where it was saved, or where
    // the user says; one the user skips leaves the model and result as saved.
    std::vector<TCurveSource> sources;
    std::vector<TCurvePoints> curves;
    int fitted = file.Fit.Curve;
    for (std::size_t c = 0; c < file.Curves.size(); ++c) {
      TCurveSource source = file.Curves[c];
      if (!FileThere(source.Path) && FileThere(source.FallbackPath)) {
        source.Path = source.FallbackPath;
      }
      if (!FileThere(source.Path)) {
        const TMissingFile answer = LocateMissingFile(source.Path);
        if (answer == TMissingFile::Cancelled) return;
        if (answer == TMissingFile::Skipped) {
          if (static_cast<int>(c) < file.Fit.Curve) --fitted;
          continue;
        }
      }
      source.FallbackPath.clear();
      curves.push_back(ReadCurveFile(source).Points);
      if (curves.back().empty()) {
        throw EDataError(tr("測定曲線「%1」に点がありません")
                             .arg(QString::fromStdString(source.Path))
                             .toStdString());
      }
      sources.push_back(source);
    }
    file.Curves = std::move(sources);
    file.Fit.Curve = fitted;
    THeatingSetup& heating = file.Model.Heating;
    if (!FileThere(heating.RecordPath) && FileThere(heating.RecordFallbackPath)) {
      heating.RecordPath = heating.RecordFallbackPath;
    }
    heating.RecordFallbackPath.clear();
    file.Model.Heating = WithRecordRead(file.Model.Heating);
    Restore(TAnalysisDocument::Opened(std::move(file), std::move(curves)));
    MarkSaved();
    ForgetHistory();
    ShowStatus(tr("解析ファイルを開きました"));
  });
}

}  // namespace tscsim

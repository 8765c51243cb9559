/*
 * Turns a fit summary into text in two forms: lines for the read-only panel, and a tab-separated
 * table made from the model together with the result. ShowResult writes the figures of merit, the
 * levels' peaks, the background through BackgroundLines, the warnings and the correlation matrix,
 * in that order. ResultTable shares no state with the panel and takes just its translations from
 * it. In both, a missing value drops its line or leaves its cell empty, and indices counted from 0
 * are shown from 1.
 */
#include "app/analysis_window/result_panel.h"

#include <QTextDocument>
#include <string>
#include <utility>
#include <vector>

#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/sentence_end.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_words.h"
#include "presentation/fit_record.h"

namespace tscsim {

TResultPanel::TResultPanel(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("ResultText"));
  setReadOnly(true);
  setAccessibleName(tr("フィットの結果"));
  // The summary and several warnings in view; the rest of the panel's height too.
  setMinimumHeight(9 * fontMetrics().lineSpacing() + 2 * frameWidth() +
                   2 * static_cast<int>(document()->documentMargin()));
}

// Replaces the whole text at each call; without a result the panel is emptied. The units come from
// the caller, not from the result.
void TResultPanel::ShowResult(const std::optional<TFitSummary>& result, bool arbitrary) {
  if (!result) {
    clear();
    return;
  }
  const TFitSummary& r = *result;
  const QString unit = CurrentUnit(arbitrary);
  QStringList lines;
  // The three texts must keep the same four markers, since one chain of arg fills whichever is
  // chosen. A weighted χ² has no unit; an unweighted one has the square of the current's.
  lines << (r.Weighted  ? tr("χ² = %1   χ²/ν = %2   FOM = %3 %   点 %4")
            : arbitrary ? tr("χ² = %1 a.u.²   χ²/ν = %2 a.u.²   FOM = %3 %   点 %4")
                        : tr("χ² = %1 A²   χ²/ν = %2 A²   FOM = %3 %   点 %4"))
               .arg(Shown(r.ChiSquare), Shown(r.ReducedChiSquare), Shown(r.FigureOfMerit))
               .arg(r.Points);
  lines << QStringLiteral("AIC = %1   BIC = %2").arg(Shown(r.Aic), Shown(r.Bic));
  lines << (r.Series ? tr("全ての曲線の同時フィット（表示は曲線 %1）") : tr("曲線 %1 のフィット"))
               .arg(r.Curve + 1);
  const auto withError = [](double value, double error) {
    return QString::fromStdString(ValueAndError(value, error));
  };
  for (std::size_t l = 0; l < r.Levels.size(); ++l) {
    const TLevelResult& level = r.Levels[l];
    // A temperature of 0 or below stands for no peak, and the level then gets no line of its own.
    if (level.PeakTemperature > 0) {
      lines << tr("準位 %1: Tm = %2 K   Im = %3 %4")
                   .arg(l + 1)
                   .arg(Shown(level.PeakTemperature), Shown(level.PeakCurrent), unit);
    }
    // In a series each curve has its own density for the level, listed with its error. The loop
    // ends at the shorter of the two lists.
    if (r.Series && level.Densities.size() > 1) {
      QStringList densities;
      for (std::size_t c = 0; c < level.Densities.size() && c < level.DensityErrors.size(); ++c) {
        densities << tr("曲線 %1: %2")
                         .arg(c + 1)
                         .arg(withError(level.Densities[c], level.DensityErrors[c]));
      }
      lines << (arbitrary ? tr("準位 %1 のスケール [a.u.·s]  ") : tr("準位 %1 の Nt [cm⁻²]  "))
                       .arg(l + 1) +
                   densities.join(tr("、"));
    }
  }
  for (const QString& line : BackgroundLines(r, arbitrary)) lines << line;
  // The window's own notes, then the fit's warnings worded from their kinds in the window's
  // language (an older file kept them among the notes, as words).
  std::vector<std::string> warnings = r.Warnings;
  if (r.Fit) {
    for (std::string& w :
         FitWarningWords(r.Fit->Warnings, WindowWordsLanguage(), EAdvice::Window)) {
      warnings.push_back(std::move(w));
    }
  }
  for (const std::string& warning : warnings) {
    lines << tr("警告: ") + EndedSentences(QString::fromStdString(warning));
  }
  // The names must cover the rows of the matrix: at() below throws if there are fewer.
  if (!r.Correlation.empty()) {
    // Worded from the fit's ids in the window's language where the result keeps them.
    const std::vector<std::string> names =
        r.Fit ? FitRecordWords(*r.Fit, WindowWordsLanguage(), EAdvice::Window).Parameters
              : r.ParameterNames;
    lines << tr("相関行列:");
    for (std::size_t a = 0; a < r.Correlation.size(); ++a) {
      QStringList row;
      for (const double c : r.Correlation[a]) row << QString::number(c, 'f', 3);
      // Numbers are padded to 2 places and names to 28, left-aligned, so that the rows line up in
      // a fixed-width font. The columns carry no titles; they are read by the row numbers.
      lines << QStringLiteral("  %1 %2: %3")
                   .arg(a + 1, 2)
                   .arg(QString::fromStdString(names.at(a)), -28)
                   .arg(row.join(QLatin1Char(' ')));
    }
  }
  setPlainText(lines.join(QLatin1Char('\n')));
}

// The fitted background of each curve with its errors: "背景（線形）曲線 1: 3.0e-14 ± 1.0e-15 A、
// 傾き 1.0e-16 ± 2.0e-18 A/K（T₀ = 250 K）".
QStringList BackgroundLines(const TFitSummary& result, bool arbitraryUnits) {
  QStringList lines;
  // The number of fitted values per curve. Without any there is nothing to list, and the divisions
  // into curves below need it above 0.
  const std::size_t terms = BackgroundTerms(result.BackgroundKind);
  if (terms == 0) return lines;
  const bool linear = result.BackgroundKind == EBackground::Linear;
  const QString kind = result.BackgroundKind == EBackground::Constant ? TResultPanel::tr("定数")
                       : linear                                       ? TResultPanel::tr("線形")
                                                                      : TResultPanel::tr("指数");
  const QString unit = CurrentUnit(arbitraryUnits);
  // The linear text is filled in two steps: here its first marker is replaced by a literal "%1"
  // and the second by the unit, which leaves "傾き %1 A/K" for each curve's value further down. The
  // exponential text has just the one marker.
  const QString second = linear ? TResultPanel::tr("傾き %1 %2/K").arg(QStringLiteral("%1"), unit)
                                : TResultPanel::tr("率 %1 /K");
  // Values lie curve after curve, so with 2 terms curve 2 (c = 1) starts at index 2. The condition
  // asks for all terms of a curve in both lists: 5 values with 2 terms give two curves, and the
  // odd one is left out.
  for (std::size_t c = 0; (c + 1) * terms <= result.BackgroundValues.size() &&
                          (c + 1) * terms <= result.BackgroundErrors.size();
       ++c) {
    const std::size_t at = c * terms;
    QString line =
        TResultPanel::tr("背景（%1）").arg(kind) +
        (result.Series ? TResultPanel::tr("曲線 %1: ").arg(c + 1) : QStringLiteral(": ")) +
        QString::fromStdString(
            ValueAndError(result.BackgroundValues[at], result.BackgroundErrors[at])) +
        QLatin1Char(' ') + unit;
    if (terms == 2) {
      line += TResultPanel::tr("、") +
              second.arg(QString::fromStdString(
                  ValueAndError(result.BackgroundValues[at + 1], result.BackgroundErrors[at + 1])));
    }
    lines << line;
  }
  return lines;
}

// Builds a table with a title row of twelve columns and a row per level of the model, fitted or
// not. Shorter rows of other shapes follow when there is a result: densities of a series, the
// background, and the figures of merit.
QString ResultTable(const TModelSetup& model, const std::optional<TFitSummary>& result) {
  QStringList lines;
  // A glow curve's levels have scales in a.u. s, its currents are intensities in a.u.
  const bool arbitrary = model.ArbitraryUnits;
  const QString density =
      arbitrary ? TResultPanel::tr("スケール [a.u. s]") : QStringLiteral("Nt [cm-2]");
  const QString unit = CurrentUnit(arbitrary);
  lines << TResultPanel::tr(
               "準位\t反応次数\tE [eV]\t誤差 E [eV]\tν [Hz]\t誤差 ν [Hz]\t%1\t"
               "誤差 %1\tb / α / σ [eV]\t誤差 b / α / σ\tTm [K]\tIm [%2]")
               .arg(density, unit);
  // Values rounded to their errors, as the table shows them; the files keep every digit.
  for (std::size_t l = 0; l < model.Levels.size(); ++l) {
    const TLevelParameters& v = model.Levels[l];
    // Null for a level that the result does not reach; its row then shows the model's values as
    // not fitted.
    const TLevelResult* r = result && l < result->Levels.size() ? &result->Levels[l] : nullptr;
    QStringList row{QString::number(l + 1), QString::fromStdString(KineticsName(v.Kinetics))};
    // Adds two cells in any case, empty ones for an unused shape, so that the cells after them
    // stay under their titles.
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
    // Likewise two cells with or without a peak, to keep twelve in the row.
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
        lines << TResultPanel::tr("準位 %1 曲線 %2\t%3\t%4\t%5")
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
    // Indexed by the term's place within its curve: first the background itself, then its slope or
    // rate.
    const QString units[] = {QStringLiteral("[%1]").arg(unit),
                             result->BackgroundKind == EBackground::Linear
                                 ? TResultPanel::tr("傾き [%1/K]").arg(unit)
                                 : TResultPanel::tr("率 [1/K]")};
    // Goes value by value through the same curve-after-curve order as BackgroundLines. With 2
    // terms, i = 3 is curve 3 / 2 + 1 = 2 and term 3 % 2 = 1, its slope or rate. The test for None
    // above keeps these divisions from a kind without terms.
    for (std::size_t i = 0;
         i < result->BackgroundValues.size() && i < result->BackgroundErrors.size(); ++i) {
      const TValueWithError shown =
          RoundedToError(result->BackgroundValues[i], result->BackgroundErrors[i]);
      lines << TResultPanel::tr("背景 %1 曲線 %2\t%3\t%4\t%5")
                   .arg(QString::fromStdString(BackgroundName(result->BackgroundKind)))
                   .arg(i / terms + 1)
                   .arg(units[i % terms], QString::fromStdString(shown.Value),
                        QString::fromStdString(shown.Error));
    }
  }
  if (result) {
    // Not arg(): the "²" after %1 would read as a digit of the marker.
    const QString squared = result->Weighted ? QString() : " [" + unit + QStringLiteral("²]");
    // The figures of merit go through Exact here, whereas the panel gives them through Shown.
    lines << QStringLiteral("χ²") + squared + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result->ChiSquare));
    lines << QStringLiteral("χ²/ν") + squared + QLatin1Char('\t') +
                 QString::fromStdString(Exact(result->ReducedChiSquare));
    lines << QStringLiteral("FOM [%]\t") + QString::fromStdString(Exact(result->FigureOfMerit));
    lines << QStringLiteral("AIC\t") + QString::fromStdString(Exact(result->Aic));
    lines << QStringLiteral("BIC\t") + QString::fromStdString(Exact(result->Bic));
  }
  // The last line ends with a newline too, so that text added after the table starts on a line of
  // its own.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace tscsim

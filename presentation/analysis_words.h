// The analysis layer's kinds in words: the fit's warnings and faults, the
// classic analyses' notes, a data file's faults and repairs, in English or
// Japanese. Each front end picks the language and how advice names the
// settings it gives: the command line's options, Python's keywords, or the
// window's own controls.
#pragma once

#include <string>
#include <vector>

#include "analysis/classic_notes.h"
#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "analysis/peak_shape.h"

namespace tscsim {

enum class ELanguage { English, Japanese };

// How advice names a setting: "try --kinetics general" (CommandLine),
// "try kinetics='general'" (Python), "try Kinetics: general order" (Window).
// The Japanese is the window's alone and always names its controls.
enum class EAdvice { CommandLine, Python, Window };

// {ParameterAtBound, level 2, Energy, 2 eV}
//   -> "level 2: the energy ended at its bound (2 eV)"
//   -> "準位 2: エネルギーが範囲の端（2 eV）で止まりました"
std::string FitWarningWords(const TFitWarning& warning, ELanguage language, EAdvice advice);
std::vector<std::string> FitWarningWords(const std::vector<TFitWarning>& warnings,
                                         ELanguage language, EAdvice advice);

// {BaselineLeft, 3e-13 A, 3 %, 280 K}
//   -> "the curve lies on a baseline of 3e-13 A, 3 % of the peak, near 280 K that was not ..."
//   -> "曲線は 280 K 付近で 3e-13 A（ピークの 3 %）のベースラインの上にあり、..."
std::string ClassicNoteWords(const TClassicNote& note, ELanguage language);
std::vector<std::string> ClassicNoteWords(const std::vector<TClassicNote>& notes,
                                          ELanguage language);

// {Averaged, lines 5, 6} -> "lines 5, 6: repeated temperatures, their currents averaged"
//                        -> "5, 6 行目: 同じ温度の電流を平均しました".
std::string DataRepairWords(const TDataRepair& repair, ELanguage language);
std::vector<std::string> DataRepairWords(const std::vector<TDataRepair>& repairs,
                                         ELanguage language);

// "line 3: "x" is not a number" -> "3 行目: 「x」は数ではありません". English,
// and a fault without a kind of its own, keep the reader's words; the English
// adds the setting that would read the file:
//   "line 2: expected 2 columns (...), found 3; the file writes decimal commas:
//   --decimal-separator ,".
std::string DataErrorWords(const EDataError& error, ELanguage language,
                           EAdvice advice = EAdvice::Window);

// {TooFewPoints, 3, 19, 12} -> "3 準位のフィットには 19 点以上が要りますが、データは 12 点です".
// English, and a fault without a kind of its own, keep the fit's words.
std::string FitErrorWords(const EFitError& error, ELanguage language);

// Why a peak gives no energies, or empty where it gives them.
std::string PeakShapeGapWords(EPeakShapeGap gap, ELanguage language);

// A parameter of the fit: {2, LnDensity, 3} -> "level 2 ln density 3",
// "準位 2 ln 密度 3"; {none, BackgroundSlope, none} -> "background slope",
// "背景 傾き". The English is the command line's and Python's name of it.
std::string FitParameterWords(const TFitParameterId& id, ELanguage language);
std::vector<std::string> FitParameterWords(const std::vector<TFitParameterId>& ids,
                                           ELanguage language);
// The kind alone: LnScale -> "ln scale", "ln スケール".
std::string FitParameterKindWords(EFitParameterKind kind, ELanguage language);

}  // namespace tscsim

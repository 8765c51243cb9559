// The analysis layer's messages in the window's Japanese: a data file's fault
// and the fit's warnings come as kinds with their values (the command line
// words them in English), and are worded here.
#pragma once

#include <string>

#include "analysis/classic_notes.h"
#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "analysis/peak_shape.h"

namespace tscsim {

// "line 3: "x" is not a number" -> "3 行目: 「x」は数ではありません". A fault
// without a kind of its own keeps the reader's words.
std::string DataErrorText(const EDataError& error);

// {TooFewPoints, 3, 19, 12} -> "3 準位のフィットには 19 点以上が要りますが、データは 12 点です".
// A fault without a kind of its own keeps the fit's words.
std::string FitErrorText(const EFitError& error);

// {Averaged, lines 5, 6} -> "5, 6 行目: 同じ温度の電流を平均しました".
std::string DataRepairText(const TDataRepair& repair);

// {ParameterAtBound, level 2, Energy, 2 eV} -> "準位 2: エネルギーが範囲の端（2 eV）で止まりました"
std::string FitWarningJapanese(const TFitWarning& warning);

// {BaselineLeft, 3e-13 A, 3 %, 280 K} -> "曲線は 280 K 付近で 3e-13 A（ピークの 3 %）の
// ベースラインの上にあり、差し引かれていません。差し引くまで結果は偏ります"
std::string ClassicNoteJapanese(const TClassicNote& note);

// Why a peak gives no energies, or empty where it gives them.
std::string PeakShapeGapJapanese(EPeakShapeGap gap);

// A name of the fit's parameters, "level 2 ln density 3" -> "準位 2 ln 密度 3",
// "background slope" -> "背景 傾き"; a name it does not know stays as it is.
std::string ParameterNameJapanese(const std::string& name);

}  // namespace tscsim

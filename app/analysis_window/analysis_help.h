// Help in the analysis window: a tooltip on every input saying what it is and
// in which unit, and a short manual (F1, or ヘルプ > 使い方) in a dialog.
#pragma once

class QMainWindow;
class QWidget;

namespace tscsim {

// Gives the window's inputs, found by their object names, their tooltips.
void AddAnalysisToolTips(QWidget& window);
// Adds the help menu with the manual on F1.
void AddAnalysisHelp(QMainWindow& window);
// Shows the manual in the interface's language.
void ShowAnalysisManual(QWidget* owner);

}  // namespace tscsim

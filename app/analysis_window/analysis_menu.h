// The main window's menu "解析": the analysis window, and opening a measured
// curve straight into it. The window is made on first use, as a window of its
// own owned by the main window.
#pragma once

class QMainWindow;

namespace tscsim {

class TAnalysisWindow;

// Appends the menu after the main window's menus.
void AddAnalysisMenu(QMainWindow& window);

// The main window's analysis window, made when there is none yet.
TAnalysisWindow& AnalysisWindowOf(QMainWindow& window);

}  // namespace tscsim

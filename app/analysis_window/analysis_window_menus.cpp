// The analysis window's menus: its files, and undo, redo and the result
// table to copy.
#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QUndoStack>

#include "app/analysis_window/analysis_chart.h"
#include "app/analysis_window/analysis_window.h"
#include "app/analysis_window/residual_plot.h"

namespace tscsim {

// Also creates the undo stack, so undo_ is null until this has run. The dialogs are asked here and
// the commands take plain file names, which lets them be called without a dialog; errors are left
// to the commands' own guard.
void TAnalysisWindow::BuildMenus() {
  // Adds one action and connects it with the window as context, so the connection ends with the
  // window. The object name stays the same in all languages, unlike the text.
  const auto item = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
  item(file, tr("測定曲線を開く(&O)..."), "OpenCurves", [this] { ChooseAndOpenCurves(); });
  item(file, tr("解析ファイルを開く(&A)..."), "OpenAnalysis", [this] {
    // Unsaved work is settled before a file is chosen; cancelling that question ends the action
    // with nothing changed.
    if (!MaySetAside()) return;
    const QString name =
        QFileDialog::getOpenFileName(this, tr("解析ファイルを開く"), {}, AnalysisFileFilter());
    // An empty name means the dialog was dismissed, here and in the save actions below.
    if (!name.isEmpty()) OpenAnalysis(name);
  });
  item(file, tr("解析ファイルを保存(&S)..."), "SaveAnalysis", [this] {
    const QString name =
        QFileDialog::getSaveFileName(this, tr("解析ファイルを保存"), {}, AnalysisFileFilter());
    if (!name.isEmpty()) SaveAnalysis(name);
  });
  file->addSeparator();
  item(file, tr("データ・モデル・残差を CSV で保存(&C)..."), "SaveCsv", [this] {
    const QString name =
        QFileDialog::getSaveFileName(this, tr("CSV で保存"), {}, QStringLiteral("CSV (*.csv)"));
    if (!name.isEmpty()) SaveCsv(name);
  });
  item(file, tr("結果を JSON で保存(&J)..."), "SaveJson", [this] {
    const QString name = QFileDialog::getSaveFileName(this, tr("結果を JSON で保存"), {},
                                                      QStringLiteral("JSON (*.json)"));
    if (!name.isEmpty()) SaveResultJson(name);
  });
  item(file, tr("グラフを画像で保存(&G)..."), "SaveChart", [this] {
    const QString name = QFileDialog::getSaveFileName(this, tr("グラフを画像で保存"), {},
                                                      QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    if (name.isEmpty()) return;
    bool ok = false;
    // The box starts with the size on screen, so accepting it unchanged gives the picture as
    // displayed.
    const QString text = QInputDialog::getText(
        this, tr("画像の大きさ"), tr("幅 × 高さ [ピクセル]（残差を含む）:"), QLineEdit::Normal,
        QStringLiteral("%1 × %2").arg(chart_->width()).arg(chart_->height() + residuals_->height()),
        &ok);
    if (!ok) return;
    // Whatever is not a digit separates, so "800 × 600" and "800x600" both give 800 and 600.
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    // Anything but two numbers becomes 0 × 0, which SaveChart refuses with its message about the
    // size instead of quietly using the size on screen. A number too large for int reads as 0 and
    // is refused likewise.
    SaveChart(name, parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(0, 0));
  });
  file->addSeparator();
  item(file, tr("閉じる(&X)"), "CloseWindow", [this] { close(); });
  QMenu* edit = menuBar()->addMenu(tr("編集(&E)"));
  undo_ = new QUndoStack(this);
  // Qt accepts a limit only while the stack is empty, so it is set right after creation. Beyond
  // 200 steps the oldest are dropped.
  undo_->setUndoLimit(200);
  // Actions made by the stack enable and disable themselves as steps come and go, so no code here
  // has to keep them up to date.
  QAction* undo = undo_->createUndoAction(this, tr("元に戻す(&U)"));
  undo->setObjectName(QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_->createRedoAction(this, tr("やり直し(&R)"));
  redo->setObjectName(QStringLiteral("Redo"));
  redo->setShortcut(QKeySequence::Redo);
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  item(edit, tr("結果表をコピー(&C)"), "CopyResult", [this] { CopyResultTable(); });
}

}  // namespace tscsim

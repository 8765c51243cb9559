// The save and open dialogs of the listing: the platform's file dialog set up
// once, each remembering the path and the filter of its last confirmed use.
#pragma once

#include <QFileDialog>
#include <QString>

namespace tscsim {

class TListingFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // "テキストファイル(*.txt)" and "全てのファイル(*.*)", or their translation
  // when English is in use.
  static QStringList NameFilters();

  TListingFileDialog(QWidget* owner, AcceptMode mode);

  // Shows the dialog, modal, with the last confirmed path and filter (an
  // empty name and "全てのファイル(*.*)" before the first confirmation). True
  // when the user confirmed a file; FileName() is then its full path.
  bool Execute();
  const QString& FileName() const { return fileName_; }

 private:
  void ListEveryNameForAllFiles();
  void CloseNamePopups();

  // As they were when the dialog was built, in the interface's language.
  QStringList nameFilters_;
  QString fileName_;
  QString filter_;
};

}  // namespace tscsim

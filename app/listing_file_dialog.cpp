#include "app/listing_file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>

namespace tscsim {

QStringList TListingFileDialog::NameFilters() {
  return {tr("テキストファイル(*.txt)"), tr("全てのファイル(*.*)")};
}

TListingFileDialog::TListingFileDialog(QWidget* owner, AcceptMode mode)
    : QFileDialog(owner), nameFilters_(NameFilters()), filter_(nameFilters_.at(1)) {
  // Qt's own dialog on every platform, so the dialog behaves the same
  // everywhere and can be driven by the tests.
  setOption(DontUseNativeDialog);
  setAcceptMode(mode);
  // A name that does not exist is accepted here; opening or creating the file
  // then reports what went wrong.
  setFileMode(AnyFile);
  setOption(DontConfirmOverwrite);
  setNameFilters(nameFilters_);
  setDefaultSuffix(QStringLiteral("txt"));
  setSizeGripEnabled(true);
  // Room for every column and the places on the left, uncut.
  resize(760, 440);
  if (auto* places = findChild<QSplitter*>(QStringLiteral("splitter")))
    places->setSizes({150, 610});
  if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details->header()->setStretchLastSection(false);
  }
  connect(this, &QFileDialog::filterSelected, this, &TListingFileDialog::ListEveryNameForAllFiles);
  connect(this, &QDialog::finished, this, &TListingFileDialog::CloseNamePopups);
}

void TListingFileDialog::CloseNamePopups() {
  // The name completer's popup is a window of its own; confirmed by Enter
  // while it shows, it would stay over the main window after the dialog.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (QCompleter* completer = field->completer()) completer->popup()->hide();
  }
  for (QCompleter* completer : findChildren<QCompleter*>()) completer->popup()->hide();
}

void TListingFileDialog::ListEveryNameForAllFiles() {
  // "*.*" stands for every file, also one without an extension, which Qt's
  // pattern would leave out.
  if (selectedNameFilter() != nameFilters_.at(1)) return;
  if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters({QStringLiteral("*")});
}

bool TListingFileDialog::Execute() {
  selectNameFilter(filter_);
  selectFile(fileName_);
  ListEveryNameForAllFiles();
  if (exec() != Accepted) return false;
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return false;
  fileName_ = files.first();
  filter_ = selectedNameFilter();
  return true;
}

}  // namespace tscsim

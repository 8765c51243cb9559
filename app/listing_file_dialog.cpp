#include "app/listing_file_dialog.h"

namespace tscsim {

const QStringList TListingFileDialog::NameFilters = {QStringLiteral("テキストファイル(*.txt)"),
                                                     QStringLiteral("全てのファイル(*.*)")};

TListingFileDialog::TListingFileDialog(QWidget* owner, AcceptMode mode)
    : QFileDialog(owner), filter_(NameFilters.at(1)) {
  // Qt's own dialog on every platform, so the dialog behaves the same
  // everywhere and can be driven by the tests.
  setOption(DontUseNativeDialog);
  setAcceptMode(mode);
  // A name that does not exist is accepted here; opening or creating the file
  // then reports what went wrong.
  setFileMode(AnyFile);
  setOption(DontConfirmOverwrite);
  setNameFilters(NameFilters);
  setDefaultSuffix(QStringLiteral("txt"));
  setSizeGripEnabled(true);
}

bool TListingFileDialog::Execute() {
  selectNameFilter(filter_);
  selectFile(fileName_);
  if (exec() != Accepted) return false;
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return false;
  fileName_ = files.first();
  filter_ = selectedNameFilter();
  return true;
}

}  // namespace tscsim

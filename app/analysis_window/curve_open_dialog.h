// The options with which measured curves are read, shown beside a preview of
// the first lines of the first file so that the columns can be checked before
// the file is read.
#pragma once

#include <QDialog>
#include <QStringList>

#include "presentation/analysis_file.h"

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace tscsim {

class TCurveOpenDialog : public QDialog {
  Q_OBJECT
 public:
  TCurveOpenDialog(const QStringList& files, const TCurveSource& options, QWidget* parent);

  // The options for each chosen file.
  TCurveSource Options() const;
  QString PreviewText() const;

  static constexpr int PreviewLineCount = 20;

 private:
  QPlainTextEdit* preview_ = nullptr;
  QComboBox* decimal_ = nullptr;
  QComboBox* temperatureUnit_ = nullptr;
  QComboBox* currentUnit_ = nullptr;
  QSpinBox* temperatureColumn_ = nullptr;
  QSpinBox* currentColumn_ = nullptr;
};

}  // namespace tscsim

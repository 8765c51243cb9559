// The analysis window's view of the fit's result: the goodness of the fit,
// each level's peak, a series' densities, the fitted background, the
// warnings and the correlations of the parameters, as lines of text.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <optional>

#include "presentation/analysis_file.h"

namespace tscsim {

class TResultPanel : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TResultPanel(QWidget* parent = nullptr);

  // Empty without a result; currents in A, or in a.u. for arbitrary units.
  void ShowResult(const std::optional<TFitSummary>& result, bool arbitraryUnits);
};

// The fitted background of each curve with its errors, a line per curve, in
// A, or in a.u. for a fit in arbitrary units.
QStringList BackgroundLines(const TFitSummary& result, bool arbitraryUnits = false);

}  // namespace tscsim

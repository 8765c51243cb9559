// The analysis window's view of the fit's result: the goodness of the fit,
// each level's peak, a series' densities, the fitted background, the
// warnings and the correlations of the parameters, as lines of text; and the
// table of the result as it is copied.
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

// The levels of the model with the result's errors, a series' densities,
// the fitted background and the goodness of the fit, tab-separated as the
// window copies them: values rounded to their errors, the fit's sums exact.
QString ResultTable(const TModelSetup& model, const std::optional<TFitSummary>& result);

}  // namespace tscsim

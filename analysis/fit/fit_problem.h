// The fit as the solver sees it, shared by the files of the fit: the curves
// prepared for it, the kinetics of each level, the layout and bounds of the
// parameters, a solution and a trial of one number of levels.
//
// Per level: energy (eV), peak temperature at the first curve's rate (K), per
// curve ln of the density (cm-2) or of the scale (a.u. s), then the extra
// parameters its kinetics fits (b, alpha or sigma). Position, width
// and height of a peak depend on them nearly independently, which keeps the
// problem well conditioned; energy and frequency alone are tightly coupled.
// The frequency follows from the first-order peak condition, a mere change of
// variables for any kinetics. Then per curve the background's parameters.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/level_kinetics.h"
#include "model/constants.h"
#include "model/heating.h"

namespace tscsim::fit {

inline constexpr long double BoltzmannEv = SIConstants.BoltzmannEv();
// Solver steps of a start; of a start in a search of the count, where a level
// too many crawls along a valley the data do not determine.
inline constexpr int FullSteps = 100;
inline constexpr int SearchSteps = 20;

inline bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

struct TBounds {
  double Low = 0, High = 0;
  bool Open = false;   // unbounded: the solver's value is the parameter
  bool Fixed = false;  // held at Low (= High): the solver leaves it out
};

std::size_t BackgroundParameterCount(EBackground background);

struct TCurveData {
  std::vector<double> T, Y, Weight;  // weight: the sigma each residual is divided by
  // Of means of points: how many points each mean stands for (empty: one).
  std::vector<double> PerMean;
  std::size_t Measured = 0;  // points of the curve as measured, before any binning
  THeating Heating;
  long double Beta = 0;           // K/s, the rate the peak temperatures are taken at
  long double Start = 0;          // K
  long double LogChargeUnit = 0;  // ln Q per unit of density
  double Top = 0, First = 0, Span = 0;
};

struct TProblem {
  std::vector<TCurveData> Curves;
  // One kinetics for every level, or one per level.
  std::vector<std::shared_ptr<const TLevelKinetics>> Models;
  std::size_t Levels = 0;
  EBackground Background = EBackground::None;
  std::vector<TBounds> Bounds;
  std::size_t Points = 0;
  // Of means of points: the points they stand for, whose BIC penalty the
  // means' trials take (0: Points).
  std::size_t MeasuredPoints = 0;
  int Threads = 2;  // starts solved at once
  // Solver steps of a start: fewer while a search of the count compares
  // counts, whose choice is then solved to the end.
  int MaxSteps = FullSteps;
  const std::atomic<bool>* Cancel = nullptr;  // the settings' flag
  // The settings' constraints of the first levels (fewer or none where a
  // trial fits another count than asked for).
  std::vector<TLevelConstraints> Constraints;

  const TLevelKinetics& Model(std::size_t level) const {
    return *Models[Models.size() == 1 ? 0 : level];
  }
  // The first of the level's extra parameters, after its amounts.
  std::size_t ExtraIndex() const { return 2 + Curves.size(); }
  std::size_t LevelSize(std::size_t level) const {
    return ExtraIndex() + Model(level).Extras().size();
  }
  std::size_t LevelOffset(std::size_t level) const {
    std::size_t offset = 0;
    for (std::size_t l = 0; l < level; ++l) offset += LevelSize(l);
    return offset;
  }
  std::size_t BackgroundOffset() const { return LevelOffset(Levels); }
  bool CostlyDerivatives() const {
    return std::any_of(Models.begin(), Models.end(),
                       [](const auto& model) { return model->CostlyDerivatives(); });
  }
  std::size_t Parameters() const {
    return BackgroundOffset() + Curves.size() * BackgroundParameterCount(Background);
  }
  // The parameters the solver adjusts: all but the fixed ones (once bounded).
  std::size_t FreeParameters() const {
    return Parameters() -
           static_cast<std::size_t>(std::count_if(Bounds.begin(), Bounds.end(),
                                                  [](const TBounds& b) { return b.Fixed; }));
  }
};

// What the solver ended at from one start: its values z (unbounded).
struct TSolution {
  std::vector<double> Z;
  std::vector<double> Jacobian;  // n x p at the solution, row-major
  double Cost = std::numeric_limits<double>::infinity();
  bool Converged = false;  // by GSL's tests of step and gradient
  // The Wald-Wolfowitz z of the residuals' signs where the model is above
  // 5 % of the data's top (the model alone: see LookAtResiduals): near 0 for
  // noise, far below for a model that misses a shape (long runs of one sign).
  double RunsZ = -std::numeric_limits<double>::infinity();
};

// One number of levels (and background) fitted, with its BIC.
struct TTrial {
  TProblem Problem;
  TSolution Solution;
  double Bic = std::numeric_limits<double>::infinity();
  // Of a count asked for alone: the BIC of one level less.
  double FewerBic = std::numeric_limits<double>::infinity();
};

}  // namespace tscsim::fit

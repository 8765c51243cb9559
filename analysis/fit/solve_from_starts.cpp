/*
 * Solves a fit from a list of starts and keeps the solution of lowest cost, stopping early once
 * the costs agree. Solutions are compared in list order even when two are solved side by side, so
 * which thread ends first has no influence. A cancel seen between solves returns an empty
 * solution.
 */
#include "analysis/fit/solve_from_starts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <future>

#include "analysis/fit/fit_parameters.h"
#include "analysis/fit/gsl_solver.h"

namespace tscsim::fit {

namespace {

// Starts [from, from + 2) of starts, side by side when the problem has two
// threads.
std::vector<TSolution> SolvePair(const TProblem& problem,
                                 const std::vector<std::vector<double>>& starts, std::size_t from) {
  const std::size_t to = std::min(starts.size(), from + 2);
  std::vector<TSolution> solutions;
  std::future<TSolution> beside;
  if (problem.Threads > 1 && to - from > 1) {
    // The lambda refers to the caller's problem and starts. That holds because the future is
    // waited for before this function is left, by get or by its destructor if the other solve
    // throws.
    beside = std::async(std::launch::async, [&] { return Solve(problem, starts[from + 1]); });
  }
  solutions.push_back(Solve(problem, starts[from]));
  if (beside.valid()) {
    solutions.push_back(beside.get());
  } else if (to - from > 1) {
    solutions.push_back(Solve(problem, starts[from + 1]));
  }
  return solutions;
}

// No solver value at a bound.
bool OffBounds(const TSolution& solution) {
  return std::none_of(solution.Z.begin(), solution.Z.end(),
                      [](double z) { return std::fabs(z) > BoundHit; });
}

}  // namespace

bool Clear(const TSolution& solution) {
  return solution.Converged && solution.RunsZ > -2 && OffBounds(solution);
}

TSolution SolveFromStarts(const TProblem& problem, const std::vector<std::vector<double>>& starts,
                          bool everyStart) {
  const bool single = problem.Levels <= 1;
  // The counts are unsigned: the minimum makes 5 points with 7 free parameters give 0 instead of
  // wrapping to a huge number.
  const double dof =
      static_cast<double>(problem.Points - std::min(problem.Points, problem.FreeParameters()));
  TSolution best;
  std::vector<double> costs;
  const auto take = [&](TSolution solution) {
    costs.push_back(solution.Cost);
    // The first solution is taken whatever its cost; on equal cost the earlier start stays.
    if (solution.Cost < best.Cost || best.Z.empty()) best = std::move(solution);
  };
  std::size_t from = 0;
  if (single) {
    take(Solve(problem, starts[0]));
    if (Cancelled(problem.Cancel)) return {};
    if (Clear(best)) return best;
    if (starts.size() > 1) take(Solve(problem, starts[1]));
    // Both leading starts are used up; with only one start given, this also ends the loop below.
    from = 2;
  }
  for (;; from += 2) {
    if (Cancelled(problem.Cancel)) return {};
    const auto atBest = std::count_if(costs.begin(), costs.end(), [&](double c) {
      // With a best cost of 200 and 100 degrees of freedom, costs within 0.02 of it count as the
      // same minimum.
      return std::fabs(c - best.Cost) <= 0.01 * best.Cost / dof;
    });
    // Of one level all starts agree; of more, two reached the best (others
    // stopped in minima above it).
    const bool agree = costs.size() >= 2 && std::isfinite(best.Cost) &&
                       (single ? atBest == static_cast<std::ptrdiff_t>(costs.size()) : atBest >= 2);
    // A best solution at a bound is never settled, so further starts are tried while there are
    // any.
    const bool settled = agree && OffBounds(best) && (single || !everyStart);
    if (settled || from >= starts.size()) break;
    for (TSolution& solution : SolvePair(problem, starts, from)) take(std::move(solution));
  }
  return best;
}

}  // namespace tscsim::fit

/*
 * Runs a band model through its steps with CVODE and records current, luminescence and release
 * rate at each output point. RunBandModel checks the model, loads the start state and tolerances
 * into TCvode, then for each step points the shared TStepContext at it, restarts the integrator
 * and advances from one output time to the next. CVODE calls back into Derivative and Jacobian,
 * which find the rates and the current step through that context. Every recorded state must pass
 * the neutrality check, and failures leave as exceptions.
 */
#include "model/band_run.h"

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "model/band_rates.h"
#include "model/band_steps.h"

namespace tscsim {

namespace {

// What the callbacks need: the rates and the step whose temperature they follow.
struct TStepContext {
  TBandRates* Rates = nullptr;
  const TBandStep* Step = nullptr;
  std::string LastError;
};

// The temperature follows t within the step, and CVODE may ask for the derivative and the Jacobian
// at different times, so both callbacks set the conditions anew.
void SetConditions(TStepContext& context, double t) {
  context.Rates->SetConditions(StepTemperature(*context.Step, t), StepPairRate(*context.Step));
}

// t counts from the start of the step, not of the sequence. Returning 0 tells CVODE that the
// evaluation succeeded.
int Derivative(sunrealtype t, N_Vector y, N_Vector dydt, void* data) {
  auto& context = *static_cast<TStepContext*>(data);
  SetConditions(context, t);
  context.Rates->Derivative(N_VGetArrayPointer(y), N_VGetArrayPointer(dydt));
  return 0;
}

int Jacobian(sunrealtype t, N_Vector y, N_Vector, SUNMatrix jacobian, void* data, N_Vector,
             N_Vector, N_Vector) {
  auto& context = *static_cast<TStepContext*>(data);
  SetConditions(context, t);
  // The rates write only the elements that can differ from zero, so the rest must be cleared
  // first.
  SUNMatZero(jacobian);
  context.Rates->Jacobian(N_VGetArrayPointer(y), [&](std::size_t r, std::size_t c, double v) {
    SM_ELEMENT_D(jacobian, static_cast<sunindextype>(r), static_cast<sunindextype>(c)) = v;
  });
  return 0;
}

// CVODE's own report of a failure, kept for the message instead of printed.
void KeepError(int, const char*, const char* function, char* message, void* data) {
  static_cast<TStepContext*>(data)->LastError = std::string(function) + ": " + message;
}

// The SUNDIALS objects of one run, freed in reverse order of their making.
class TCvode {
 public:
  explicit TCvode(std::size_t size) {
    if (SUNContext_Create(nullptr, &context_) != 0) throw EBandSolverError("SUNDIALS: no context");
    const auto n = static_cast<sunindextype>(size);
    y_ = N_VNew_Serial(n, context_);
    tolerances_ = N_VNew_Serial(n, context_);
    matrix_ = SUNDenseMatrix(n, n, context_);
    // The linear solver is built from the vector and the matrix, so it is made only if both exist;
    // the joint test below reports whichever is missing.
    if (y_ != nullptr && matrix_ != nullptr) solver_ = SUNLinSol_Dense(y_, matrix_, context_);
    memory_ = CVodeCreate(CV_BDF, context_);
    if (y_ == nullptr || tolerances_ == nullptr || matrix_ == nullptr || solver_ == nullptr ||
        memory_ == nullptr) {
      // A constructor that throws does not get its destructor run, so what was made so far is
      // freed here.
      Free();
      throw EBandSolverError("SUNDIALS: out of memory");
    }
  }
  ~TCvode() { Free(); }
  TCvode(const TCvode&) = delete;
  TCvode& operator=(const TCvode&) = delete;

  double* State() { return N_VGetArrayPointer(y_); }
  double* AbsoluteTolerances() { return N_VGetArrayPointer(tolerances_); }

  // The state and the absolute tolerances must be filled in before this call, which hands both to
  // CVODE. The Jacobian can be set only once a linear solver is attached, and the user data must
  // be in place before the first Advance, when the callbacks first use it.
  void Start(TStepContext& context, double relative) {
    Require(CVodeInit(memory_, Derivative, 0.0, y_), context, "CVodeInit");
    Require(CVodeSetErrHandlerFn(memory_, KeepError, &context), context, "CVodeSetErrHandlerFn");
    Require(CVodeSVtolerances(memory_, relative, tolerances_), context, "CVodeSVtolerances");
    Require(CVodeSetLinearSolver(memory_, solver_, matrix_), context, "CVodeSetLinearSolver");
    Require(CVodeSetJacFn(memory_, Jacobian), context, "CVodeSetJacFn");
    Require(CVodeSetUserData(memory_, &context), context, "CVodeSetUserData");
    // The limit counts CVODE's internal steps within one Advance, not over the whole run.
    Require(CVodeSetMaxNumSteps(memory_, 1000000), context, "CVodeSetMaxNumSteps");
  }

  // From the state held, at the step's time 0, up to its end.
  void Restart(TStepContext& context, double duration) {
    // Drops the integrator's history, which would otherwise carry the old step's behaviour across
    // a jump in temperature or pair rate. The state vector itself is kept as the new start.
    Require(CVodeReInit(memory_, 0.0, y_), context, "CVodeReInit");
    // In normal mode CVODE steps past an output time and interpolates back; the stop time keeps it
    // from evaluating the rates beyond the end of the step.
    Require(CVodeSetStopTime(memory_, duration), context, "CVodeSetStopTime");
  }

  // Integrates to time t of the step; returns CVODE's flag.
  int Advance(double t) {
    sunrealtype reached = 0;
    return CVode(memory_, t, y_, &reached, CV_NORMAL);
  }

 private:
  static void Require(int flag, const TStepContext& context, const char* call) {
    if (flag < 0) {
      throw EBandSolverError(std::string("SUNDIALS ") + call + " failed: " + context.LastError);
    }
  }
  // The null tests let this run on a half-built object. The context goes last because the other
  // objects were created in it.
  void Free() {
    if (memory_ != nullptr) CVodeFree(&memory_);
    if (solver_ != nullptr) SUNLinSolFree(solver_);
    if (matrix_ != nullptr) SUNMatDestroy(matrix_);
    if (tolerances_ != nullptr) N_VDestroy(tolerances_);
    if (y_ != nullptr) N_VDestroy(y_);
    if (context_ != nullptr) SUNContext_Free(&context_);
  }

  SUNContext context_ = nullptr;
  N_Vector y_ = nullptr;
  N_Vector tolerances_ = nullptr;
  SUNMatrix matrix_ = nullptr;
  SUNLinearSolver solver_ = nullptr;
  void* memory_ = nullptr;
};

std::vector<double> StartState(const TBandModel& model) {
  std::vector<double> y{0.0};
  for (const TBandTrap& t : model.Traps) y.push_back(t.Filled);
  for (const TBandCentre& c : model.Centres) y.push_back(c.Filled);
  for (const TDeepTrap& d : model.DeepTraps) y.push_back(d.Filled);
  return y;
}

// The entries follow the order of the state vector. With the default fractions and concentrations
// of 1e12 and 1e10, the levels get 1e-2 and 1e-4 and n_c gets 1e-18.
std::vector<double> AbsoluteTolerances(const TBandModel& model, const TBandTolerances& tolerances) {
  double largest = 0;
  std::vector<double> atol{0.0};
  const auto add = [&](double concentration) {
    atol.push_back(tolerances.OccupationFraction * concentration);
    largest = std::max(largest, concentration);
  };
  for (const TBandTrap& t : model.Traps) add(t.Concentration);
  for (const TBandCentre& c : model.Centres) add(c.Concentration);
  for (const TDeepTrap& d : model.DeepTraps) add(d.Concentration);
  // The first entry was only a placeholder until the largest concentration was known.
  atol[0] = tolerances.FreeFraction * largest;
  return atol;
}

// Holds the largest charge seen and checks each state against it.
class TNeutralityCheck {
 public:
  TNeutralityCheck(const TBandModel& model, double tolerance)
      : traps_(model.Traps.size()), centres_(model.Centres.size()), tolerance_(tolerance) {}

  void operator()(const std::vector<double>& y, double time) {
    long double electrons = 0, holes = 0;
    for (std::size_t k = 0; k < y.size(); ++k) {
      // With 2 traps, 1 centre and 1 deep trap, index 3 is the centre; 0 (n_c), 1, 2 and 4 count
      // as electrons.
      const bool centre = k > traps_ && k <= traps_ + centres_;
      (centre ? holes : electrons) += y[k];
    }
    // Measuring against the largest charge so far keeps the check from tightening as the traps
    // empty. After a charge of 1e12 and with the default tolerance, a deviation of up to 1 cm-3
    // passes even when little charge is left.
    charge_ = std::max({charge_, holes, electrons});
    const long double deviation = std::fabs(holes - electrons);
    if (deviation > tolerance_ * charge_) {
      throw EChargeNotConserved(time, static_cast<double>(deviation / charge_));
    }
  }

 private:
  std::size_t traps_, centres_;
  long double tolerance_;
  long double charge_ = 0;
};

// A number in a message: 12.5, 3.2e-11.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

EChargeNotConserved::EChargeNotConserved(double time, double deviation)
    : EBandSolverError("charge neutrality broken at t = " + Shown(time) +
                       " s: relative deviation " + Shown(deviation)),
      Time(time),
      Deviation(deviation) {}

// The field is already in V/m, so only the other three are converted to SI. For n_c = 1e6 cm-3, 1
// cm2/(V s), 100 V/m and 1 mm2 the current is about 1.6e-15 A.
double ConductionCurrent(const TConduction& conduction, double freeElectrons,
                         const TPhysicalConstants& constants) {
  constexpr long double PerCubicMetre = 1e6L;  // cm-3 -> m-3
  const long double mobility = conduction.Mobility * SquareMetresPerSquareCentimetre;
  const long double area = conduction.AreaMm2 * SquareMetresPerSquareMillimetre;
  return static_cast<double>(constants.ElementaryCharge * freeElectrons * PerCubicMetre * mobility *
                             conduction.Field * area);
}

std::vector<TBandPoint> RunBandModel(const TBandModel& model, const TBandTolerances& tolerances,
                                     const TPhysicalConstants& constants) {
  CheckBandModel(model);
  TBandRates rates(model, constants);
  TCvode cvode(rates.Size());
  // Step starts at the first step because the initial point is recorded before the loop sets it.
  TStepContext context{&rates, &model.Steps.front(), {}};
  const std::vector<double> start = StartState(model);
  std::copy(start.begin(), start.end(), cvode.State());
  const std::vector<double> atol = AbsoluteTolerances(model, tolerances);
  std::copy(atol.begin(), atol.end(), cvode.AbsoluteTolerances());
  cvode.Start(context, tolerances.Relative);
  TNeutralityCheck checkNeutrality(model, tolerances.Neutrality);

  std::vector<TBandPoint> points;
  // t is the time within the step that context.Step points to, so the step must be set before this
  // is called.
  const auto record = [&](double stepStart, double t, std::size_t step) {
    TBandPoint point;
    point.Time = stepStart + t;
    point.Temperature = StepTemperature(*context.Step, t);
    point.Step = step;
    point.State.assign(cvode.State(), cvode.State() + rates.Size());
    checkNeutrality(point.State, point.Time);
    // The integrator leaves the rates at the last time it evaluated, which need not be t; without
    // this the release rate would belong to another temperature.
    SetConditions(context, t);
    point.Current = ConductionCurrent(model.Conduction, point.State[0], constants);
    point.Luminescence = rates.RecombinationRate(point.State.data());
    point.ReleaseRate = rates.ReleaseRate(point.State.data());
    points.push_back(std::move(point));
  };
  record(0, 0, 0);
  double stepStart = 0;
  for (std::size_t s = 0; s < model.Steps.size(); ++s) {
    context.Step = &model.Steps[s];
    const double duration = StepDuration(*context.Step);
    cvode.Restart(context, duration);
    for (const double t : StepOutputTimes(*context.Step)) {
      const int flag = cvode.Advance(t);
      // CVODE reports reaching the stop time with a positive flag, so only negative ones are
      // failures.
      if (flag < 0) {
        throw EBandSolverError("the band model's integration failed in step " +
                               std::to_string(s + 1) + " at t = " + Shown(stepStart + t) +
                               " s: " + context.LastError);
      }
      record(stepStart, t, s);
    }
    // Turns step times into sequence times: after a step of 60 s, t = 25 in the next is recorded
    // as 85 s.
    stepStart += duration;
  }
  return points;
}

}  // namespace tscsim

// The kinetics of one trap level emptying while the sample is heated. With
// n0 = Nt the trapped density at the start, u = n/n0 the fraction still
// trapped, f = exp(-E/kT) and G(T) the time integral of f along the heating
// (model/heating.h), the current is I = Q (-du/dt) with Q = q Nt S:
//
//   First order     du/dt = -s f u                     I = Q s f exp(-s G)
//   General order   du/dt = -s f u^b,  1 < b <= 3      I = Q s f [1 + (b-1) s G]^(-b/(b-1))
//     (s = s' n0^(b-1), the effective pre-exponential factor s'' in Hz; b = 2 is second order.)
//   Mixed order     dn/dt = -s' f n (n + m),           I = Q s f (1-a)^2 e / (1 - a e)^2
//     with m the density of thermally disconnected deep traps, a = n0 / (n0 + m) the mixing
//     parameter (0 first order, 1 second order), s = s' (n0 + m) the initial rate per trapped
//     carrier, e = exp(-(1-a) s G). R. Chen, N. Kristianpoller, Z. Davidson, R. Visocekas,
//     "Mixed first and second order kinetics in thermally stimulated processes",
//     J. Luminescence 23 (1981) 293-303; in this form also G. Kitis, J. M. Gomez-Ros,
//     Nucl. Instrum. Methods A 440 (2000) 224-231.
//   OTOR            -dn/dt = s f n^2 / (n + R (N - n)), one trap and one recombination centre,
//     R the retrapping ratio, N the trap concentration, n0 = Nt = F N with F the filling:
//     I = Q s f u^2 / ((1 - R) u + R/F), u through the Lambert W function
//     (model/otor_kinetics.h). R = 1 is second order with s'' = s F; R -> 0 with F = 1 first.
//   Gaussian        first-order levels whose energies spread as a normal distribution of mean E
//     and width sigma, all with the frequency s: I = integral of N(E'; E, sigma) I1(E') dE'
//     (model/energy_distribution.h).
//   Exponential     first-order levels whose energies spread above a threshold E as
//     exp(-(E' - E)/sigma)/sigma, all with the frequency s: I = integral over E' >= E of
//     that density times I1(E') dE' (model/exponential_distribution.h).
//
// Everything is computed in logarithms, so that neither the Boltzmann factor
// nor the depletion leave the range, and the forms join without cancellation:
// ln[1 + (b-1) x] / (b-1) as x log1p(y)/y with y = (b-1) x, and for mixed
// order (1 - e^-c)/c through expm1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/constants.h"

namespace tscsim {

enum class TKinetics { First, Second, General, Mixed, Gaussian, Otor, Exponential };

// The kinetics' names in files, options and keywords: First -> "first",
// "gaussian" -> Gaussian; nullopt for a name that is none of them.
std::string KineticsName(TKinetics kinetics);
std::optional<TKinetics> KineticsNamed(std::string_view name);
// "first, second, general, mixed, gaussian, otor or exponential", for messages.
std::string KineticsNameList();

struct TTrapLevel {
  TKinetics Kinetics = TKinetics::First;
  double Energy =
      0;  // eV; the mean for a Gaussian distribution, the threshold for an exponential one
  double Frequency = 0;   // Hz: s (also OTOR's), s'' for general order, s'(n0 + m) mixed
  double Density = 0;     // cm-2 trapped at the start (in arbitrary units: the amount)
  double Order = 1;       // b, general order only
  double Mixing = 0;      // a in [0, 1], mixed order only
  double Sigma = 0;       // eV, the width of a Gaussian or exponential distribution
  double Retrapping = 0;  // R > 0, OTOR only
  double Filling = 1;     // F = Nt / N in (0, 1], OTOR only
};

// Throws EModelInput naming the fault: an energy, frequency or density that is
// not positive and finite, b outside (1, 3], a outside [0, 1], sigma not above 0,
// R not above 0, F outside (0, 1].
void CheckTrapLevel(const TTrapLevel& level);

// The order b that the level's kinetics use: 1, 2, or Order.
double KineticOrder(const TTrapLevel& level);

// ln u, the fraction still trapped, for the discrete kinetics (not the distributions)
// from logDepletion = ln(s G): -s G for first order, -ln[1 + (b-1) s G]/(b-1)
// for general order, the Lambert W form for OTOR. A fit's derivatives build on it: d ln u / d ln(s
// G) is -s G u^(b-1) for general order and -s G (1 - a + a u) for mixed order.
long double LogTrappedFraction(const TTrapLevel& level, long double logDepletion);

// ln(-du/dt / (s f)) from ln u for the discrete kinetics: b ln u, or for
// mixed order ln u + ln(1 - a + a u), for OTOR 2 ln u - ln((1 - R) u + R/F).
long double LogReleaseFactor(const TTrapLevel& level, long double logFraction);

// ln(-du/dt) in ln(1/s) for the discrete kinetics (not the distributions): theta = E/k
// (K), logFrequency = ln s, logTimeIntegral = ln G(T) (-inf at the start).
// Like the other per-point functions of the model it leaves the floating-point
// environment to its caller (a TFloatEnvironmentGuard around the whole curve,
// as in model/simulation.h): taking it at every point would cost more than the
// point.
long double LogReleaseRate(const TTrapLevel& level, long double theta, long double logFrequency,
                           long double t, long double logTimeIntegral);

}  // namespace tscsim

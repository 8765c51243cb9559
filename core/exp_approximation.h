// The fast path of ExpExtended: e^x to about 84 bits, as an unevaluated sum
// of two extended values, and the test whether that is close enough to round
// it correctly to 64 bits.
//
// e^x = 2^k * 2^(j/1024) * e^r, with x = (1024k + j) * ln2/1024 + r and
// |r| <= ln2/2048. The reduction is exact up to far below 2^-100, 2^(j/1024)
// comes from a two-part table, and e^r from a degree 6 polynomial whose
// leading terms are carried in two parts. Products and sums that must not
// lose bits use the error-free transformations of Dekker and Knuth, which
// need x87 precision control at 64 bits and rounding to nearest.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/exp_table.h"

namespace tscsim::exp_detail {

// e^x = 2^Exponent * (Head + Tail + error), |error| <= ExpApproximationErrorBound,
// Head = Head + Tail rounded to nearest, Head in [0.9996, 2.0008].
struct TExpApproximation {
  int Exponent;
  long double Head;
  long double Tail;
};

// The error sources, absolute on Head + Tail: the truncated series (r^7/7!,
// below 2^-92), the rounding of the polynomial's tail (below 2^-87), of the
// low part of e^r and of the three small products (below 2^-86 each); the
// reduction and the table are good to far below 2^-100. Together they stay
// under 2^-84; the bound leaves a margin of 16.
inline constexpr long double ExpApproximationErrorBound = 0x1p-80L;

// The high half (32 bits) of a 64-bit significand, Veltkamp's split.
inline long double HighHalf(long double a) {
  const long double c = a * 0x1.00000001p32L;  // 2^32 + 1
  return c - (c - a);
}

// 2^k as a double for |k| <= 1022.
inline long double PowerOfTwo(int k) {
  const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// For ExpUnderflowArgument < x < ExpOverflowArgument, with x87 rounding to
// nearest and 64-bit precision control.
inline TExpApproximation ApproximateExp(double x) {
  const long double xl = x;

  // The index n = round(x * 1024/ln2): adding 1.5 * 2^63 leaves n in the
  // low bits of the significand.
  constexpr long double Shifter = 0x1.8p63L;
  const long double shifted = xl * InverseLn2Fraction + Shifter;
  std::uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  const auto n = static_cast<std::int64_t>(significand - 0xC000000000000000u);
  const long double nl = shifted - Shifter;

  // r = x - n * ln2/1024 = rh + rl. x - n*High is exact (both are multiples
  // of 2^-64 when n != 0 and the difference is below 2^-11); n*Middle is exact
  // and its subtraction is made exact by Knuth's two-sum.
  const long double a = xl - nl * Ln2FractionHigh;
  const long double b = nl * Ln2FractionMiddle;
  const long double rh = a - b;
  const long double bVirtual = rh - a;
  const long double twoSumError = (a - (rh - bVirtual)) - (b + bVirtual);
  const long double rl = twoSumError - nl * Ln2FractionLow;

  // e^r = 1 + rh + (rl + rl*rh + p(rh)) = eh + el, with p(rh) = rh^2/2 + ... + rh^6/720.
  constexpr long double C3 = 1.0L / 6, C4 = 1.0L / 24, C5 = 1.0L / 120, C6 = 1.0L / 720;
  const long double p = rh * rh * (0.5L + rh * (C3 + rh * (C4 + rh * (C5 + rh * C6))));
  const long double eh = 1.0L + rh;
  const long double el = ((1.0L - eh) + rh) + (p + (rl + rl * rh));

  // 2^(j/1024) * e^r: the product of the heads exactly (Dekker), the cross
  // terms rounded.
  const TExpTableEntry& t = ExpTable[n & (ExpTableSize - 1)];
  const long double ph = t.Head * eh;
  const long double tHigh = HighHalf(t.Head), tLow = t.Head - tHigh;
  const long double eHigh = HighHalf(eh), eLow = eh - eHigh;
  const long double pl = ((tHigh * eHigh - ph) + tHigh * eLow + tLow * eHigh) + tLow * eLow;
  const long double rest = pl + (t.Head * el + t.Tail * eh);

  // Fast two-sum: |ph| > |rest|.
  const long double head = ph + rest;
  const long double tail = (ph - head) + rest;
  return {static_cast<int>(n >> ExpTableBits), head, tail};
}

// Whether every value within the error bound of Head + Tail rounds to Head:
// Tail must stay that far inside half the gap to the neighbour on its side
// (below a power of two the gap is half as wide as above it).
inline bool RoundsToHead(const TExpApproximation& e) {
  const long double gap = e.Tail > 0 ? (e.Head >= 2   ? 0x1p-62L
                                        : e.Head >= 1 ? 0x1p-63L
                                                      : 0x1p-64L)
                                     : (e.Head > 2   ? 0x1p-62L
                                        : e.Head > 1 ? 0x1p-63L
                                                     : 0x1p-64L);
  return std::fabs(e.Tail) < gap * 0.5L - ExpApproximationErrorBound;
}

// 2^Exponent * Head, exact; Exponent lies in [-1022, 1024].
inline long double ScaledHead(const TExpApproximation& e) {
  const int half = e.Exponent / 2;
  return e.Head * PowerOfTwo(half) * PowerOfTwo(e.Exponent - half);
}

}  // namespace tscsim::exp_detail

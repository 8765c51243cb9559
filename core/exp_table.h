// The constants of the fast exponential, generated at build time from MPFR
// values (exp_table_generator.cpp).
#pragma once

namespace tscsim::exp_detail {

inline constexpr int ExpTableBits = 10;
inline constexpr int ExpTableSize = 1 << ExpTableBits;

// 2^(j/1024) = Head + Tail, both rounded to nearest extended: together about
// 128 significant bits.
struct TExpTableEntry {
  long double Head;
  long double Tail;
};
extern const TExpTableEntry ExpTable[ExpTableSize];

// 1024/ln2, rounded to extended.
extern const long double InverseLn2Fraction;
// ln2/1024 = High + Middle + Low (to far below 2^-190): High and Middle have
// 42 significant bits, so that their products with an index of up to 22 bits
// are exact.
extern const long double Ln2FractionHigh;
extern const long double Ln2FractionMiddle;
extern const long double Ln2FractionLow;

}  // namespace tscsim::exp_detail

/*
 * Holds two constant tables describing options, one for fits and one for the classic methods, and
 * a lookup by name that works on either. A caller picks a table through its accessor and hands it
 * to FindOption. The same name may stand in both tables with a different kind or range, so an
 * entry found in one says nothing about the other.
 */
#include "presentation/option_table.h"

#include <algorithm>

namespace tscsim {

namespace {

using enum EOptionKind;

// Each row gives the name, the kind, the unit (empty if none), the accepted values as text, and a
// help line. Names carry no dashes, since FlagSpelling adds them. The kind alone does not tell
// everything accepted: levels is Whole, yet its text also admits the word auto. Choices differs
// from Choice in taking several words, as kinetics does with one per level.
constexpr TOptionEntry kFitOptions[] = {
    {"rate", Numbers, "K/min", "above 0", "heating rate, one per data file"},
    {"rate-unit", Choice, "", "K/min|K/s", "unit of the heating rates"},
    {"area", Number, "mm2", "above 0", "electrode area"},
    {"units", Choice, "", "si|arbitrary", "SI currents, or arbitrary (no area)"},
    {"start", Number, "K", "", "temperature the heating started from"},
    {"levels", Whole, "", "1 to 10, or auto", "number of levels; auto chooses by BIC"},
    {"kinetics", Choices, "", "first|second|general|mixed|gaussian|otor|exponential",
     "kinetics of every level, or one per level"},
    {"starts", Starts, "eV:K:1", "energy above 0, peak within (0, 5000] K, share within (0, 1]",
     "where each level's search starts"},
    {"order", Number, "", "(1, 3]", "order b of general kinetics"},
    {"mixing", Number, "", "[0, 1]", "share alpha of mixed kinetics"},
    {"retrapping", Number, "", "above 0", "retrapping ratio of OTOR kinetics"},
    {"filling", Number, "", "(0, 1]", "initial filling of OTOR kinetics"},
    {"background", Choice, "", "none|constant|linear|exponential|auto", "background fitted"},
    {"weights", Choice, "", "none|poisson|relative", "weights of the points"},
    {"sigma-column", Whole, "", "1 to 1000", "column of the currents' standard deviations"},
    {"columns", Columns, "", "T,I from 1 to 1000", "columns of temperature and current"},
    {"temperature-unit", Choice, "", "K|C", "unit of the data's temperatures"},
    {"current-scale", Number, "A", "above 0", "factor taking the file's currents to A"},
    {"decimal-separator", Character, "", "one byte", "decimal separator of the data files"},
    {"heating", Text, "", "linear|hyperbolic|FILE", "heating program, or a record of it"},
    {"json", Text, "", "FILE|-", "the result as JSON (a single fit)"},
    {"csv", Text, "", "FILE", "the curves as CSV (a single fit)"},
    {"png", Text, "", "FILE", "a picture of the fit (a single fit)"},
    {"svg", Text, "", "FILE", "a picture of the fit (a single fit)"},
};

// Here background is Text, not Choice as in the fit table, because a file name may stand in place
// of the listed words. Help texts that begin with a method's name tell where the option applies or
// how its meaning changes: fraction is an upper bound for initial-rise and a lower one for bucci.
constexpr TOptionEntry kClassicOptions[] = {
    {"rate", Numbers, "K/min", "above 0", "heating rate; heating-rate takes one per curve"},
    {"rate-unit", Choice, "", "K/min|K/s", "unit of the heating rates"},
    {"heating", Text, "", "linear|hyperbolic|FILE", "bucci and charge: the heating program"},
    {"background", Text, "", "none|constant|linear|FILE", "baseline subtracted first"},
    {"from", Number, "K", "", "lowest temperature fitted"},
    {"to", Number, "K", "", "highest temperature fitted"},
    {"fraction", Number, "", "", "initial-rise: below it of the peak; bucci: above it"},
    {"area", Number, "mm2", "", "charge: electrode area"},
    {"field", Number, "V/m", "", "charge: polarising field"},
    {"voltage", Number, "V", "", "charge: polarising voltage"},
    {"thickness", Number, "m", "above 0", "charge: sample thickness"},
    {"json", Text, "", "FILE|-", "the result as JSON"},
    {"csv", Text, "", "FILE", "bucci: T, tau, used"},
    {"by", Choice, "", "bucci|initial-rise", "thermal-sampling: how each window is analysed"},
    {"temperature-unit", Choice, "", "K|C", "unit of the data's temperatures"},
    {"current-scale", Number, "A", "above 0", "factor taking the file's currents to A"},
    {"decimal-separator", Character, "", "one byte", "decimal separator of the data files"},
};

}  // namespace

// The span refers to a constant array of static lifetime, so it and pointers to its entries stay
// valid throughout the program.
std::span<const TOptionEntry> FitOptionTable() {
  return kFitOptions;
}

std::span<const TOptionEntry> ClassicOptionTable() {
  return kClassicOptions;
}

// Names must match whole and in the same case: "rate" does not find "rate-unit".
const TOptionEntry* FindOption(std::span<const TOptionEntry> table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const TOptionEntry& entry) { return entry.Name == name; });
  // The pointer leads into the caller's table and is not to be freed; an unknown name gives
  // nullptr, to be checked before use.
  return found == table.end() ? nullptr : &*found;
}

}  // namespace tscsim

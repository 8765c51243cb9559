/*
 * Turns an analysis into JSON text and back. Writing builds a tree of JSON values from small
 * builders, one per kind of part, and prints it at the end. Reading parses the text and takes each
 * part through checkers that test presence, type and range; a failed check throws
 * EAnalysisFileError with the member's place in the file, so a caller gets a whole analysis or
 * none. The member names and kind words are the contract between the two halves, so a change to
 * one needs the same change in the other. Members that older files lack are looked up first and
 * otherwise keep their defaults.
 */
#include "presentation/analysis_file.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>

#include "model/kinetics.h"
#include "presentation/fit_kind_names.h"
#include "presentation/json_text.h"

namespace tscsim {

namespace {

// Written at the head of a file and compared on reading; with another word here, files already
// saved would be refused.
constexpr const char* FormatName = "tscsim-analysis";
// The reader accepts exactly this number, so raising it shuts out every file saved before. That is
// why added members are treated as optional instead.
constexpr int FormatVersion = 1;

using TKind = TJsonValue::TKind;

// ---- Names of the kinds in the file ----

const char* HeatingKindName(THeatingKind kind) {
  // The words must match those ReadAnalysisFile accepts for the heating's kind. Linear leaves the
  // switch, so the function ends in a return for whatever value comes in.
  switch (kind) {
    case THeatingKind::Hyperbolic:
      return "hyperbolic";
    case THeatingKind::Record:
      return "record";
    case THeatingKind::Linear:
      break;
  }
  return "linear";
}

const char* WeightsName(EWeights weights) {
  switch (weights) {
    case EWeights::Poisson:
      return "poisson";
    case EWeights::Relative:
      return "relative";
    case EWeights::Sigma:
      return "sigma";
    case EWeights::None:
      break;
  }
  return "none";
}

// ---- Paths ----

// path as written in a file saved in folder: relative to it where both are
// absolute and it can be, else as it is.
std::string RelativePath(const std::string& path, const std::string& folder) {
  // Works on the text of the paths alone and does not touch the disk. Saved in /data/out, the
  // curve /data/run/a.csv becomes ../run/a.csv.
  const std::filesystem::path p(path), base(folder);
  if (folder.empty() || !p.is_absolute() || !base.is_absolute()) return path;
  const std::filesystem::path relative = p.lexically_normal().lexically_relative(base);
  // The result is empty where no relative path exists, as between two drives on Windows; the
  // absolute path is then kept.
  return relative.empty() ? path : relative.string();
}

// path read from a file in folder: absolute as it is, relative from folder.
std::string PathFrom(const std::string& path, const std::string& folder) {
  // The inverse of RelativePath: ../run/a.csv read from /data/out gives /data/run/a.csv, the dots
  // resolved by lexically_normal. Without a folder there is nothing to resolve against and the
  // path stays as written.
  const std::filesystem::path p(path);
  if (folder.empty() || p.is_absolute()) return path;
  return (std::filesystem::path(folder) / p).lexically_normal().string();
}

// ---- Writing ----

TJsonValue Num(double v) {
  // Integers go through here as well; a double holds every int exactly, so IntegerIn gets the same
  // number back.
  return TJsonValue::Number(v);
}
TJsonValue Str(const std::string& s) {
  return TJsonValue::String(s);
}

TJsonValue NumberArray(const std::vector<double>& values) {
  TJsonValue array = TJsonValue::Array();
  for (const double v : values) array.Append(Num(v));
  return array;
}

// Serves a model's level, a fitted value and its error alike. An error carries its kinetics too,
// because ReadLevel asks for that member in all three cases.
TJsonValue LevelJson(const TLevelParameters& level) {
  TJsonValue o = TJsonValue::Object();
  o.Set("kinetics", Str(KineticsName(level.Kinetics)));
  o.Set("energy_eV", Num(level.Energy));
  o.Set("frequency_Hz", Num(level.Frequency));
  o.Set("density_cm2", Num(level.Density));
  o.Set("shape", Num(level.Shape));
  return o;
}

// ---- The fit's kinds: a member only where it differs from its default ----

TJsonValue ParameterIdJson(const TFitParameterId& id) {
  // Level and curve are written only when the parameter belongs to one. The reader takes both as
  // counted from 1, unlike the curve index of the request and the result, which starts at 0.
  TJsonValue o = TJsonValue::Object();
  if (id.Level) o.Set("level", Num(*id.Level));
  o.Set("parameter", Str(KindName(FitParameterKindNames, id.Parameter)));
  if (id.Curve) o.Set("curve", Num(*id.Curve));
  return o;
}

TJsonValue WarningJson(const TFitWarning& w) {
  // A default warning to compare with, so the defaults are not repeated here. ReadWarning starts
  // from the same default object, and a member left out comes back unchanged.
  const TFitWarning none;
  TJsonValue o = TJsonValue::Object();
  o.Set("kind", Str(KindName(FitWarningNames, w.Kind)));
  if (w.Index != none.Index) o.Set("index", Num(w.Index));
  if (w.Other != none.Other) o.Set("other", Num(w.Other));
  if (w.Extra != none.Extra) o.Set("extra", Str(KindName(ExtraParameterNames, w.Extra)));
  if (w.Parameter != none.Parameter) {
    o.Set("parameter", Str(KindName(BoundParameterNames, w.Parameter)));
  }
  if (w.High) o.Set("high", TJsonValue::Bool(true));
  // Not finite: null, read back as not a number; -0 is written as it is worded.
  const auto given = [](double v) { return !(v == 0) || std::signbit(v); };
  if (given(w.Value)) o.Set("value", Num(w.Value));
  if (given(w.Frequency)) o.Set("frequency", Num(w.Frequency));
  if (w.Points != none.Points) o.Set("points", Num(static_cast<double>(w.Points)));
  if (w.Means != none.Means) o.Set("means", Num(static_cast<double>(w.Means)));
  if (w.PerMean != none.PerMean) o.Set("per_mean", Num(static_cast<double>(w.PerMean)));
  return o;
}

// The record as the command line writes it, but with the parameters' ids and
// the warnings' kinds in place of their words (the older words of a file of
// an earlier version stay words).
TJsonValue FitRecordFileJson(const TFitRecord& record) {
  // Starts from the command line's object and sets only the two members whose form differs, so the
  // statistics and levels have one writer.
  TJsonValue o = FitRecordJson(record);
  // Older names present mean the record was read from an older file and has no ids to write; the
  // words set by FitRecordJson then stay. ReadIdsOrWords refuses a mixture, so nothing is lost by
  // looking at one list.
  if (record.OlderParameterNames.empty()) {
    TJsonValue parameters = TJsonValue::Array();
    for (const TFitParameterId& id : record.Parameters) parameters.Append(ParameterIdJson(id));
    o.Set("parameters", std::move(parameters));
  }
  if (record.OlderWarnings.empty()) {
    TJsonValue warnings = TJsonValue::Array();
    for (const TFitWarning& w : record.Warnings) warnings.Append(WarningJson(w));
    o.Set("warnings", std::move(warnings));
  }
  return o;
}

// The member names here are those ReadSummary asks for. All members are written even where the
// reader would accept their absence, so that a file saved again has the full set.
TJsonValue SummaryJson(const TFitSummary& s) {
  TJsonValue o = TJsonValue::Object();
  TJsonValue levels = TJsonValue::Array();
  for (const TLevelResult& level : s.Levels) {
    TJsonValue l = TJsonValue::Object();
    l.Set("value", LevelJson(level.Value));
    l.Set("error", LevelJson(level.Error));
    l.Set("undetermined", TJsonValue::Bool(level.Undetermined));
    l.Set("peak_temperature_K", Num(level.PeakTemperature));
    l.Set("peak_current", Num(level.PeakCurrent));
    l.Set("densities", NumberArray(level.Densities));
    l.Set("density_errors", NumberArray(level.DensityErrors));
    levels.Append(std::move(l));
  }
  o.Set("levels", std::move(levels));
  o.Set("curve", Num(s.Curve));
  o.Set("series", TJsonValue::Bool(s.Series));
  o.Set("background_kind", Str(BackgroundName(s.BackgroundKind)));
  o.Set("background_values", NumberArray(s.BackgroundValues));
  o.Set("background_errors", NumberArray(s.BackgroundErrors));
  o.Set("points", Num(s.Points));
  o.Set("chi_square", Num(s.ChiSquare));
  o.Set("reduced_chi_square", Num(s.ReducedChiSquare));
  o.Set("weighted", TJsonValue::Bool(s.Weighted));
  o.Set("fom_percent", Num(s.FigureOfMerit));
  o.Set("aic", Num(s.Aic));
  o.Set("bic", Num(s.Bic));
  TJsonValue warnings = TJsonValue::Array();
  for (const std::string& w : s.Warnings) warnings.Append(Str(w));
  o.Set("warnings", std::move(warnings));
  TJsonValue names = TJsonValue::Array();
  for (const std::string& n : s.ParameterNames) names.Append(Str(n));
  o.Set("parameter_names", std::move(names));
  TJsonValue correlation = TJsonValue::Array();
  // One inner array per row. ReadSummary expects as many rows, and as many numbers in each, as
  // there are parameter names.
  for (const std::vector<double>& row : s.Correlation) {
    TJsonValue r = TJsonValue::Array();
    for (const double v : row) r.Append(Num(v));
    correlation.Append(std::move(r));
  }
  o.Set("correlation", std::move(correlation));
  // A summary without a record gets null, which ReadSummary treats like an absent member.
  o.Set("fit", s.Fit ? FitRecordFileJson(*s.Fit) : TJsonValue());
  return o;
}

// ---- Reading: every member checked for its type and range ----

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  // Declared noreturn because callers rely on it: OneOf ends in this call without returning a
  // value, and others use an optional or a pointer right after the check that calls it.
  throw EAnalysisFileError("解析ファイルの " + where + " " + what);
}

// The base of the reading functions. The result is a reference into the object, so the parsed tree
// must outlive its use. A null member is present but of another kind and is refused here, so
// members that may be null are tested with IsNull before they get this far.
const TJsonValue& Member(const TJsonValue& object, const std::string& where,
                         const std::string& name, TKind kind) {
  const TJsonValue* value = object.Find(name);
  if (value == nullptr) Refuse(where + "." + name, "がありません");
  if (value->Kind() != kind) Refuse(where + "." + name, "の型が違います");
  return *value;
}

double NumberIn(const TJsonValue& object, const std::string& where, const std::string& name,
                double low, double high) {
  const double v = Member(object, where, name, TKind::Number).NumberValue();
  // Both limits are allowed. The condition is written as a negated "inside" so that NaN, for which
  // every comparison is false, is refused as well.
  if (!(v >= low && v <= high)) Refuse(where + "." + name, "が範囲外です");
  return v;
}

int IntegerIn(const TJsonValue& object, const std::string& where, const std::string& name, int low,
              int high) {
  // The range is tested first, with limits that are ints themselves, so the cast at the end cannot
  // overflow. A value of 3.0 is accepted as 3, while 2.5 is refused.
  const double v = NumberIn(object, where, name, low, high);
  if (v != std::floor(v)) Refuse(where + "." + name, "が整数ではありません");
  return static_cast<int>(v);
}

// The limit counts bytes, not characters, and a text of exactly that length still passes.
std::string TextIn(const TJsonValue& object, const std::string& where, const std::string& name,
                   std::size_t maxLength) {
  const std::string& s = Member(object, where, name, TKind::String).StringValue();
  if (s.size() > maxLength) Refuse(where + "." + name, "が長すぎます");
  return s;
}

// Maps a word to its value by going through the choices in order; the comparison is exact,
// including upper and lower case. The type often has to be named at the call, since a braced list
// does not always let the compiler deduce it.
template <class T>
T OneOf(const TJsonValue& object, const std::string& where, const std::string& name,
        std::initializer_list<std::pair<const char*, T>> choices) {
  const std::string s = TextIn(object, where, name, 32);
  for (const auto& [text, value] : choices) {
    if (s == text) return value;
  }
  Refuse(where + "." + name, "が不明です");
}

EBackground BackgroundIn(const TJsonValue& object, const std::string& where,
                         const std::string& name, bool withNone, bool withAuto) {
  // Recognises all five words first and then rules out those that make no sense in the place at
  // hand. A request may say none or auto, a finished fit may say none but not auto, and the
  // background kind in the model may be neither.
  const EBackground kind = OneOf<EBackground>(object, where, name,
                                              {{"none", EBackground::None},
                                               {"constant", EBackground::Constant},
                                               {"linear", EBackground::Linear},
                                               {"exponential", EBackground::Exponential},
                                               {"auto", EBackground::Auto}});
  if ((kind == EBackground::None && !withNone) || (kind == EBackground::Auto && !withAuto)) {
    Refuse(where + "." + name, "が不明です");
  }
  return kind;
}

// Only a JSON true or false passes; a 0 or 1 is a number and is refused by Member.
bool FlagIn(const TJsonValue& object, const std::string& where, const std::string& name) {
  return Member(object, where, name, TKind::Bool).BoolValue();
}

// The bound for numbers without a narrower range of their own. It lies more than eight powers of
// ten below the largest double, about 1.8e308.
constexpr double Huge = 1e300;
// Room for a kinetics with extra parameters per level, two background terms per curve.
constexpr std::size_t MaxFitParameters = 8 * AnalysisMaxLevels + 2 * AnalysisMaxCurves;

// Reads what LevelJson wrote. The kinetics comes first because the limit of the shape depends on
// it.
TLevelParameters ReadLevel(const TJsonValue& o, const std::string& where, bool isError) {
  TLevelParameters level;
  const std::optional<TKinetics> kinetics = KineticsNamed(TextIn(o, where, "kinetics", 32));
  if (!kinetics) Refuse(where + ".kinetics", "が不明な反応次数です");
  level.Kinetics = *kinetics;
  // A value must lie where the model can compute it; an error only be finite.
  const double low = isError ? 0 : 1e-300;
  // An energy of 0.8 passes either way, but 35 passes only as an error: a poorly determined fit
  // can have an error far larger than any usable value. An error may also be 0, a value may not.
  level.Energy = NumberIn(o, where, "energy_eV", isError ? 0 : 1e-3, isError ? Huge : 20);
  level.Frequency = NumberIn(o, where, "frequency_Hz", low, Huge);
  level.Density = NumberIn(o, where, "density_cm2", low, Huge);
  // The retrapping ratio R of OTOR, fitted up to 1e4; b, alpha, sigma far below 100.
  const double mostShape = level.Kinetics == TKinetics::Otor ? 1e4 : 100;
  // A shape of 500 is accepted for Otor and refused for the other kinetics; 0 is allowed for all.
  level.Shape = NumberIn(o, where, "shape", 0, isError ? Huge : mostShape);
  return level;
}

// Reads an array by handing each item to read together with its place, such as result.levels[2],
// counted from 0. The type of the returned vector follows from what read returns. An exception
// from read ends the whole array, so no shortened list comes back.
template <class Read>
auto ReadArray(const TJsonValue& object, const std::string& where, const std::string& name,
               std::size_t maxCount, Read read) {
  const TJsonValue& array = Member(object, where, name, TKind::Array);
  // Tested before the first item is read, so an oversized array costs no further work.
  if (array.Items().size() > maxCount) Refuse(where + "." + name, "の要素が多すぎます");
  // The call inside decltype is not executed; it only yields the element type.
  std::vector<decltype(read(array, std::string()))> out;
  for (std::size_t i = 0; i < array.Items().size(); ++i) {
    const std::string at = where + "." + name + "[" + std::to_string(i) + "]";
    out.push_back(read(array.Items()[i], at));
  }
  return out;
}

// An array of finite numbers from low up.
std::vector<double> NumbersIn(const TJsonValue& object, const std::string& where,
                              const std::string& name, std::size_t maxCount, double low) {
  return ReadArray(
      object, where, name, maxCount, [low](const TJsonValue& v, const std::string& at) {
        // The kind is tested first, so NumberValue is asked only of a number. The range is again
        // written so that NaN fails.
        if (v.Kind() != TKind::Number || !(v.NumberValue() >= low && v.NumberValue() <= Huge)) {
          Refuse(at, "が範囲外です");
        }
        return v.NumberValue();
      });
}

// Returns its argument so that the check can stand inside a call. Array items need it, since
// ReadArray passes them on whatever their kind.
const TJsonValue& AsObject(const TJsonValue& v, const std::string& where) {
  if (v.Kind() != TKind::Object) Refuse(where, "の型が違います");
  return v;
}

// A file's path: not empty, no NUL; whether it can be read is the window's to find out.
std::string ReadPath(const TJsonValue& object, const std::string& where, const std::string& name) {
  std::string path = TextIn(object, where, name, 4096);
  // A std::string can hold a NUL in its middle, but a system call that takes a C string would stop
  // there and open another name than the one shown.
  if (path.empty() || path.find('\0') != std::string::npos)
    Refuse(where + "." + name, "が不正です");
  return path;
}

TCurveSource ReadCurve(const TJsonValue& v, const std::string& where) {
  const TJsonValue& o = AsObject(v, where);
  TCurveSource c;
  c.Path = ReadPath(o, where, "path");
  // Optional because WriteAnalysisFile adds it only when it knows the folder. It is kept apart
  // from Path, as a second place to look.
  if (o.Find("absolute_path") != nullptr) c.FallbackPath = ReadPath(o, where, "absolute_path");
  const std::string decimal = TextIn(o, where, "decimal_separator", 1);
  // The limit of one byte above still lets an empty text through; this comparison excludes it, so
  // decimal[0] below is one of the two separators.
  if (decimal != "." && decimal != ",") Refuse(where + ".decimal_separator", "が不正です");
  c.DecimalSeparator = decimal[0];
  c.Celsius = FlagIn(o, where, "celsius");
  c.CurrentScale = NumberIn(o, where, "current_scale", 1e-300, Huge);
  // Columns are counted from 1, so 0 is refused.
  c.TemperatureColumn = IntegerIn(o, where, "temperature_column", 1, 1000);
  c.CurrentColumn = IntegerIn(o, where, "current_column", 1, 1000);
  return c;
}

// ---- The fit as the command line writes it ----

// A statistic of the fit: any number, or null for one that was not finite.
double StatisticIn(const TJsonValue& object, const std::string& where, const std::string& name) {
  // Only a null becomes NaN. An absent member goes on to NumberIn and is refused there, so a
  // forgotten statistic is not mistaken for one that was not finite.
  const TJsonValue* value = object.Find(name);
  if (value != nullptr && value->IsNull()) return std::numeric_limits<double>::quiet_NaN();
  return NumberIn(object, where, name, -Huge, Huge);
}

std::vector<double> StatisticsIn(const TJsonValue& object, const std::string& where,
                                 const std::string& name, std::size_t maxCount) {
  return ReadArray(object, where, name, maxCount, [](const TJsonValue& v, const std::string& at) {
    // A null keeps its position as NaN instead of being skipped, so the entries after it still
    // belong to the right curve or parameter.
    if (v.IsNull()) return std::numeric_limits<double>::quiet_NaN();
    if (v.Kind() != TKind::Number) Refuse(at, "の型が違います");
    return v.NumberValue();
  });
}

TRecordedValue ValueIn(const TJsonValue& object, const std::string& where,
                       const std::string& name) {
  const std::string at = where + "." + name;
  const TJsonValue& o = AsObject(Member(object, where, name, TKind::Object), at);
  // The braces fill the fields in order, so the value must stay before the error, as in
  // TRecordedValue.
  return {StatisticIn(o, at, "value"), StatisticIn(o, at, "error")};
}

// The flag si selects member names, not a conversion: a record in SI units has density and
// densities, one in arbitrary units has scale and scales, and both go into the same fields.
TRecordedLevel ReadRecordedLevel(const TJsonValue& v, const std::string& at, bool si) {
  const TJsonValue& o = AsObject(v, at);
  TRecordedLevel l;
  const std::optional<TKinetics> kinetics = KineticsNamed(TextIn(o, at, "kinetics", 32));
  if (!kinetics) Refuse(at + ".kinetics", "が不明な反応次数です");
  l.Kinetics = *kinetics;
  l.Energy = ValueIn(o, at, "energy");
  l.Frequency = ValueIn(o, at, "frequency");
  l.Density = ValueIn(o, at, si ? "density" : "scale");
  // Each kinetics has its own extra parameters, and those it has are required. Otor takes
  // retrapping and filling, Mixed takes mixing, the others take an order, and the two distributed
  // ones add sigma. Fields that do not apply keep their defaults.
  if (l.Kinetics == TKinetics::Otor) {
    l.Retrapping = ValueIn(o, at, "retrapping");
    l.Filling = ValueIn(o, at, "filling");
  } else if (l.Kinetics == TKinetics::Mixed) {
    l.Mixing = ValueIn(o, at, "mixing");
  } else {
    l.Order = ValueIn(o, at, "order");
    if (l.Kinetics == TKinetics::Gaussian || l.Kinetics == TKinetics::Exponential) {
      l.Sigma = ValueIn(o, at, "sigma");
    }
  }
  l.Densities = StatisticsIn(o, at, si ? "densities" : "scales", AnalysisMaxCurves);
  l.PeakTemperature = StatisticIn(o, at, "peak_temperature");
  l.MaximumCurrent = StatisticIn(o, at, "maximum_current");
  l.Undetermined = FlagIn(o, at, "undetermined");
  return l;
}

EBackground FittedBackgroundIn(const TJsonValue& object, const std::string& where,
                               const std::string& name) {
  // None is a possible outcome of a fit; auto is a wish put to the fit and cannot be its outcome.
  return BackgroundIn(object, where, name, true, false);
}

// A kind named in the table, where the member is there; else the default.
template <class T, std::size_t N>
void KindIn(const TJsonValue& object, const std::string& where, const std::string& name,
            const TKindName<T> (&table)[N], T& kind) {
  // Absence is silent here, so a caller that needs the member must look for it first, as
  // ReadParameterId and ReadWarning do.
  if (object.Find(name) == nullptr) return;
  const std::optional<T> named = KindNamed(table, TextIn(object, where, name, 64));
  if (!named) Refuse(where + "." + name, "が不明です");
  kind = *named;
}

TFitParameterId ReadParameterId(const TJsonValue& v, const std::string& at) {
  const TJsonValue& o = AsObject(v, at);
  TFitParameterId id;
  if (o.Find("level") != nullptr) id.Level = IntegerIn(o, at, "level", 1, AnalysisMaxLevels);
  // Without this check KindIn would leave the default kind in place, and the id would name a
  // parameter the file never mentioned.
  if (o.Find("parameter") == nullptr) Refuse(at + ".parameter", "がありません");
  KindIn(o, at, "parameter", FitParameterKindNames, id.Parameter);
  if (o.Find("curve") != nullptr) id.Curve = IntegerIn(o, at, "curve", 1, AnalysisMaxCurves);
  return id;
}

// The counterpart of WarningJson: only the kind is required, and each other member that is absent
// keeps the default it was left out for.
TFitWarning ReadWarning(const TJsonValue& v, const std::string& at) {
  const TJsonValue& o = AsObject(v, at);
  TFitWarning w;
  if (o.Find("kind") == nullptr) Refuse(at + ".kind", "がありません");
  KindIn(o, at, "kind", FitWarningNames, w.Kind);
  // Takes the target as auto because the fields differ in type; the value is read as an int from 0
  // up and then converted to the type of the field.
  const auto integer = [&](const char* name, auto& value) {
    if (o.Find(name) == nullptr) return;
    constexpr int most = 1 << 30;  // levels, curves and points counted, far below
    value = static_cast<std::remove_reference_t<decltype(value)>>(IntegerIn(o, at, name, 0, most));
  };
  integer("index", w.Index);
  integer("other", w.Other);
  KindIn(o, at, "extra", ExtraParameterNames, w.Extra);
  KindIn(o, at, "parameter", BoundParameterNames, w.Parameter);
  if (o.Find("high") != nullptr) w.High = FlagIn(o, at, "high");
  if (o.Find("value") != nullptr) w.Value = StatisticIn(o, at, "value");
  if (o.Find("frequency") != nullptr) w.Frequency = StatisticIn(o, at, "frequency");
  integer("points", w.Points);
  integer("means", w.Means);
  integer("per_mean", w.PerMean);
  return w;
}

// An array of typed values (objects, read by read) or, from a file of an
// earlier version, of words; not both.
template <class T, class Read>
void ReadIdsOrWords(const TJsonValue& object, const std::string& where, const std::string& name,
                    std::size_t maxCount, Read read, std::vector<T>& typed,
                    std::vector<std::string>& words) {
  const TJsonValue& array = Member(object, where, name, TKind::Array);
  if (array.Items().size() > maxCount) Refuse(where + "." + name, "の要素が多すぎます");
  for (std::size_t i = 0; i < array.Items().size(); ++i) {
    const std::string at = where + "." + name + "[" + std::to_string(i) + "]";
    const TJsonValue& item = array.Items()[i];
    // The kind of each item decides the list it joins. Anything that is not a string goes to read,
    // which refuses what is not an object.
    if (item.Kind() == TKind::String) {
      if (item.StringValue().size() > 1000) Refuse(at, "が長すぎます");
      words.push_back(item.StringValue());
    } else {
      typed.push_back(read(item, at));
    }
  }
  // Two separate lists do not record how their items alternated, so a mixture would lose the order
  // that ties parameters to the rows of the correlation.
  if (!typed.empty() && !words.empty()) Refuse(where + "." + name, "に文字列と値が混ざっています");
}

// The order of two steps matters: the units are read before the levels, whose member names depend
// on them, and the parameters before the correlation, whose rows are measured against their
// number.
TFitRecord ReadFitRecord(const TJsonValue& o, const std::string& where) {
  TFitRecord r;
  r.Units =
      OneOf<EUnits>(o, where, "units", {{"SI", EUnits::SI}, {"arbitrary", EUnits::Arbitrary}});
  const bool si = r.Units == EUnits::SI;
  r.Levels = ReadArray(
      o, where, "levels", AnalysisMaxLevels,
      [si](const TJsonValue& v, const std::string& at) { return ReadRecordedLevel(v, at, si); });
  const std::string b = where + ".background";
  const TJsonValue& background = AsObject(Member(o, where, "background", TKind::Object), b);
  r.Background = FittedBackgroundIn(background, b, "kind");
  // Up to two terms for each curve, in one flat list.
  r.BackgroundParameters = StatisticsIn(background, b, "parameters", 2 * AnalysisMaxCurves);
  r.BackgroundErrors = StatisticsIn(background, b, "errors", 2 * AnalysisMaxCurves);
  r.FigureOfMerit = StatisticIn(o, where, "fom");
  r.CurveFiguresOfMerit = StatisticsIn(o, where, "curves_fom", AnalysisMaxCurves);
  r.ChiSquare = StatisticIn(o, where, "chi2");
  r.Dof = IntegerIn(o, where, "dof", 0, 1 << 30);
  r.ReducedChiSquare = StatisticIn(o, where, "reduced_chi2");
  r.Aic = StatisticIn(o, where, "aic");
  r.Bic = StatisticIn(o, where, "bic");
  r.ConditionNumber = StatisticIn(o, where, "condition_number");
  r.Models = ReadArray(o, where, "models", 4 * AnalysisMaxLevels + 4,
                       [](const TJsonValue& v, const std::string& at) {
                         const TJsonValue& m = AsObject(v, at);
                         TModelTried tried;
                         tried.Levels = IntegerIn(m, at, "levels", 1, AnalysisMaxLevels);
                         tried.Background = FittedBackgroundIn(m, at, "background");
                         tried.Bic = StatisticIn(m, at, "bic");
                         tried.FigureOfMerit = StatisticIn(m, at, "fom");
                         tried.Determined = FlagIn(m, at, "determined");
                         return tried;
                       });
  // Ids and kinds, or the words of a file of an earlier version.
  ReadIdsOrWords(o, where, "parameters", MaxFitParameters, ReadParameterId, r.Parameters,
                 r.OlderParameterNames);
  // At most one of the two lists has entries, so the sum is the number of parameters in either
  // form. With 5 parameters each row of the correlation must hold 5 entries.
  const std::size_t parameters = r.Parameters.size() + r.OlderParameterNames.size();
  r.Correlation = ReadArray(o, where, "correlation", MaxFitParameters,
                            [parameters](const TJsonValue& v, const std::string& at) {
                              if (v.Kind() != TKind::Array) Refuse(at, "の型が違います");
                              std::vector<double> row;
                              for (const TJsonValue& c : v.Items()) {
                                // Unlike the correlation of the summary, the one in the record may
                                // have entries that were not finite; they are stored as null and
                                // come back as NaN.
                                if (c.IsNull()) {
                                  row.push_back(std::numeric_limits<double>::quiet_NaN());
                                  continue;
                                }
                                if (c.Kind() != TKind::Number) Refuse(at, "の型が違います");
                                row.push_back(c.NumberValue());
                              }
                              if (row.size() != parameters) Refuse(at, "の長さが違います");
                              return row;
                            });
  ReadIdsOrWords(o, where, "warnings", 100, ReadWarning, r.Warnings, r.OlderWarnings);
  return r;
}

// Stricter than ReadFitRecord: the numbers of the summary must be finite, and a null among them is
// refused. TAnalysisDocument::ApplyFit tests for this before it takes a result.
TFitSummary ReadSummary(const TJsonValue& o, const std::string& where) {
  TFitSummary s;
  s.Levels = ReadArray(
      o, where, "levels", AnalysisMaxLevels, [](const TJsonValue& v, const std::string& at) {
        const TJsonValue& l = AsObject(v, at);
        TLevelResult r;
        r.Value =
            ReadLevel(AsObject(Member(l, at, "value", TKind::Object), at), at + ".value", false);
        r.Error =
            ReadLevel(AsObject(Member(l, at, "error", TKind::Object), at), at + ".error", true);
        r.Undetermined = FlagIn(l, at, "undetermined");
        // Members of later versions of the program: absent in older files.
        if (l.Find("peak_temperature_K") != nullptr) {
          // One member stands for its group: where the peak temperature is present, the peak
          // current, densities and their errors are required too.
          r.PeakTemperature = NumberIn(l, at, "peak_temperature_K", 0, 1e5);
          r.PeakCurrent = NumberIn(l, at, "peak_current", -Huge, Huge);
          r.Densities = NumbersIn(l, at, "densities", AnalysisMaxCurves, 0);
          r.DensityErrors = NumbersIn(l, at, "density_errors", AnalysisMaxCurves, 0);
        }
        return r;
      });
  // The curve likewise stands for the series flag and the background members; a file without it
  // leaves all of them at their defaults.
  if (o.Find("curve") != nullptr) {
    s.Curve = IntegerIn(o, where, "curve", 0, AnalysisMaxCurves - 1);
    s.Series = FlagIn(o, where, "series");
    s.BackgroundKind = BackgroundIn(o, where, "background_kind", true, false);
    s.BackgroundValues = NumbersIn(o, where, "background_values", 2 * AnalysisMaxCurves, -Huge);
    s.BackgroundErrors = NumbersIn(o, where, "background_errors", 2 * AnalysisMaxCurves, 0);
    // An error belongs to the value at the same index, so unequal lengths would leave some without
    // a partner.
    if (s.BackgroundErrors.size() != s.BackgroundValues.size()) {
      Refuse(where + ".background_errors", "の長さが違います");
    }
  }
  s.Points = IntegerIn(o, where, "points", 0, 1 << 30);
  s.ChiSquare = NumberIn(o, where, "chi_square", 0, Huge);
  s.ReducedChiSquare = NumberIn(o, where, "reduced_chi_square", 0, Huge);
  s.FigureOfMerit = NumberIn(o, where, "fom_percent", 0, Huge);
  s.Aic = NumberIn(o, where, "aic", -Huge, Huge);
  s.Bic = NumberIn(o, where, "bic", -Huge, Huge);
  // Shared by the warnings and the parameter names; the kind is tested before the text is asked
  // for.
  const auto text = [](const TJsonValue& v, const std::string& at) {
    if (v.Kind() != TKind::String || v.StringValue().size() > 1000) Refuse(at, "が不正です");
    return v.StringValue();
  };
  s.Warnings = ReadArray(o, where, "warnings", 100, text);
  // Members of later versions of the program: absent in older files.
  if (o.Find("weighted") != nullptr) s.Weighted = FlagIn(o, where, "weighted");
  if (o.Find("parameter_names") != nullptr) {
    s.ParameterNames = ReadArray(o, where, "parameter_names", MaxFitParameters, text);
    // Needs the names read just before, as the lambda measures each row against them. Here the row
    // length is checked, and after the loop the number of rows: 5 names require 5 rows of 5.
    s.Correlation =
        ReadArray(o, where, "correlation", MaxFitParameters,
                  [&s](const TJsonValue& v, const std::string& at) {
                    if (v.Kind() != TKind::Array) Refuse(at, "の型が違います");
                    std::vector<double> row;
                    for (const TJsonValue& r : v.Items()) {
                      // A correlation coefficient lies between -1 and 1; the negated form refuses
                      // NaN too.
                      if (r.Kind() != TKind::Number || !(std::fabs(r.NumberValue()) <= 1)) {
                        Refuse(at, "が範囲外です");
                      }
                      row.push_back(r.NumberValue());
                    }
                    if (row.size() != s.ParameterNames.size()) Refuse(at, "の長さが違います");
                    return row;
                  });
    if (s.Correlation.size() != s.ParameterNames.size()) {
      Refuse(where + ".correlation", "の長さが違います");
    }
  }
  const TJsonValue* fit = o.Find("fit");
  // The typed record takes precedence. A null or absent one leads to the older text form, and with
  // neither the summary simply has no record.
  if (fit != nullptr && !fit->IsNull()) {
    s.Fit = ReadFitRecord(AsObject(*fit, where + ".fit"), where + ".fit");
  } else if (o.Find("command_line_json") != nullptr) {
    // Older versions kept the command line's JSON as a text.
    const std::string at = where + ".command_line_json";
    const std::string text = TextIn(o, where, "command_line_json", AnalysisFileMaxBytes);
    if (!text.empty()) {
      TJsonValue json;
      // Translates the parser's exception, so that callers see the one error type of this reader,
      // with the name of the member that holds the text.
      try {
        json = ParseJson(text);
      } catch (const EJsonError&) {
        Refuse(at, "が JSON として読めません");
      }
      // The parsed text goes through the same checks as a record stored as an object, with its own
      // name in the messages.
      s.Fit = ReadFitRecord(AsObject(json, at), at);
    }
  }
  return s;
}

}  // namespace

// The folder is where the file will be saved and serves only to shorten paths; nothing is written
// to disk here, the text is returned.
std::string WriteAnalysisFile(const TAnalysisFile& file, const std::string& folder) {
  TJsonValue root = TJsonValue::Object();
  root.Set("format", Str(FormatName));
  root.Set("version", Num(FormatVersion));
  TJsonValue curves = TJsonValue::Array();
  for (const TCurveSource& c : file.Curves) {
    TJsonValue o = TJsonValue::Object();
    o.Set("path", Str(RelativePath(c.Path, folder)));
    // With a relative path, the file and its data can move together; the path as it was also lets
    // a file that moved alone find its data. Without a folder the path above is already unchanged
    // and a second copy would add nothing.
    if (!folder.empty()) o.Set("absolute_path", Str(c.Path));
    o.Set("decimal_separator", Str(std::string(1, c.DecimalSeparator)));
    o.Set("celsius", TJsonValue::Bool(c.Celsius));
    o.Set("current_scale", Num(c.CurrentScale));
    o.Set("temperature_column", Num(c.TemperatureColumn));
    o.Set("current_column", Num(c.CurrentColumn));
    curves.Append(std::move(o));
  }
  root.Set("curves", std::move(curves));

  TJsonValue model = TJsonValue::Object();
  TJsonValue levels = TJsonValue::Array();
  for (const TLevelParameters& level : file.Model.Levels) levels.Append(LevelJson(level));
  model.Set("levels", std::move(levels));
  model.Set("heating_rate_K_per_min", Num(file.Model.HeatingRate));
  TJsonValue heating = TJsonValue::Object();
  heating.Set("kind", Str(HeatingKindName(file.Model.Heating.Kind)));
  // The record's members exist only for this kind of heating, and the reader asks for them under
  // the same condition.
  if (file.Model.Heating.Kind == THeatingKind::Record) {
    heating.Set("record_path", Str(RelativePath(file.Model.Heating.RecordPath, folder)));
    if (!folder.empty()) heating.Set("record_absolute_path", Str(file.Model.Heating.RecordPath));
    heating.Set("record_celsius", TJsonValue::Bool(file.Model.Heating.RecordCelsius));
  }
  model.Set("heating", std::move(heating));
  model.Set("electrode_area_mm2", Num(file.Model.ElectrodeArea));
  // Null means that the model has no start temperature of its own, which differs from any number
  // the reader would accept.
  model.Set("start_temperature_K",
            file.Model.StartTemperature ? Num(*file.Model.StartTemperature) : TJsonValue());
  model.Set("background_A", Num(file.Model.Background));
  model.Set("background_kind", Str(BackgroundName(file.Model.BackgroundKind)));
  model.Set("background_slope", Num(file.Model.BackgroundSlope));
  model.Set("background_reference_K", Num(file.Model.BackgroundReference));
  // Left out for amperes, because the reader takes an absent unit as amperes.
  if (file.Model.ArbitraryUnits) model.Set("units", Str("arbitrary"));
  root.Set("model", std::move(model));

  TJsonValue fit = TJsonValue::Object();
  // These are the settings of the next fit, kept apart from the result, which may come from a fit
  // with other settings.
  fit.Set("levels", Num(file.Fit.Levels));
  fit.Set("auto_levels", TJsonValue::Bool(file.Fit.AutoLevels));
  fit.Set("curve", Num(file.Fit.Curve));
  fit.Set("background", Str(BackgroundName(file.Fit.Background)));
  fit.Set("weights", Str(WeightsName(file.Fit.Weights)));
  fit.Set("series", TJsonValue::Bool(file.Fit.Series));
  TJsonValue rates = TJsonValue::Array();
  for (const double r : file.Fit.SeriesRates) rates.Append(Num(r));
  fit.Set("series_rates_K_per_min", std::move(rates));
  root.Set("fit", std::move(fit));
  // The member is always there, and null without a fit; the reader treats null and absence alike.
  root.Set("result", file.Result ? SummaryJson(*file.Result) : TJsonValue());
  return WriteJson(root);
}

std::string WriteResultJson(const TAnalysisFile& file) {
  // Drops the result from a copy before writing, since only the settings are wanted from the file
  // form and the result is added below in another form.
  TAnalysisFile settings = file;
  settings.Result.reset();
  // Goes through text and back so that the settings are laid out by the same code as in an
  // analysis file.
  const TJsonValue analysis = ParseJson(WriteAnalysisFile(settings));
  TJsonValue root = TJsonValue::Object();
  root.Set("format", Str("tscsim-fit-result"));
  // WriteAnalysisFile sets these three members in every case, so Find does not return null here.
  for (const char* name : {"curves", "model", "fit"}) root.Set(name, *analysis.Find(name));
  // Uses the command line's form, with parameters and warnings in words, instead of the ids that
  // FitRecordFileJson would put in.
  root.Set("result",
           file.Result && file.Result->Fit ? FitRecordJson(*file.Result->Fit) : TJsonValue());
  return WriteJson(root);
}

TAnalysisFile ReadAnalysisFile(const std::string& text, const std::string& folder) {
  // Tested before parsing, so an oversized text does not get built into a tree first.
  if (text.size() > AnalysisFileMaxBytes) Refuse("全体", "が大きすぎます");
  TJsonValue root;
  try {
    root = ParseJson(text);
  } catch (const EJsonError& error) {
    throw EAnalysisFileError(std::string("解析ファイルが JSON として読めません: ") + error.what());
  }
  AsObject(root, "全体");
  // The format is tested before the version, so that some other JSON file is reported as the wrong
  // format and not as an unreadable version.
  if (TextIn(root, "全体", "format", 64) != FormatName) Refuse("format", "が違います");
  if (IntegerIn(root, "全体", "version", 0, 1000) != FormatVersion) {
    Refuse("version", "はこのプログラムが読めない版です");
  }
  TAnalysisFile file;
  file.Curves = ReadArray(root, "全体", "curves", AnalysisMaxCurves, ReadCurve);
  // Only Path is resolved against the folder the file was read from; FallbackPath stays as it was
  // stored.
  for (TCurveSource& curve : file.Curves) curve.Path = PathFrom(curve.Path, folder);

  const std::string m = "model";
  const TJsonValue& model = Member(root, "全体", m, TKind::Object);
  file.Model.Levels = ReadArray(model, m, "levels", AnalysisMaxLevels,
                                [](const TJsonValue& v, const std::string& at) {
                                  return ReadLevel(AsObject(v, at), at, false);
                                });
  file.Model.HeatingRate = NumberIn(model, m, "heating_rate_K_per_min", 1e-6, 1e6);
  // Absent in older files: linear heating.
  if (model.Find("heating") != nullptr) {
    const std::string h = m + ".heating";
    const TJsonValue& heating = AsObject(*model.Find("heating"), h);
    file.Model.Heating.Kind = OneOf<THeatingKind>(heating, h, "kind",
                                                  {{"linear", THeatingKind::Linear},
                                                   {"hyperbolic", THeatingKind::Hyperbolic},
                                                   {"record", THeatingKind::Record}});
    if (file.Model.Heating.Kind == THeatingKind::Record) {
      // Resolved like the path of a curve, with the absolute one kept beside it unresolved.
      file.Model.Heating.RecordPath = PathFrom(ReadPath(heating, h, "record_path"), folder);
      if (heating.Find("record_absolute_path") != nullptr) {
        file.Model.Heating.RecordFallbackPath = ReadPath(heating, h, "record_absolute_path");
      }
      file.Model.Heating.RecordCelsius = FlagIn(heating, h, "record_celsius");
    }
  }
  file.Model.ElectrodeArea = NumberIn(model, m, "electrode_area_mm2", 1e-12, 1e12);
  const TJsonValue* start = model.Find("start_temperature_K");
  // Null and absent both leave the model without a start temperature; TAnalysisDocument then uses
  // the first temperature of the chosen curve.
  if (start != nullptr && !start->IsNull()) {
    file.Model.StartTemperature = NumberIn(model, m, "start_temperature_K", 1e-3, 1e5);
  }
  // Absent in older files: amperes.
  if (model.Find("units") != nullptr) {
    // Must come before the background, whose limits depend on the units: 500 passes as a level of
    // counts but is refused as amperes, where the limit is 1.
    file.Model.ArbitraryUnits =
        OneOf<bool>(model, m, "units", {{"SI", false}, {"arbitrary", true}});
  }
  // A glow curve's background is as large as its counts.
  const double mostBackground = file.Model.ArbitraryUnits ? Huge : 1;
  file.Model.Background = NumberIn(model, m, "background_A", -mostBackground, mostBackground);
  // Its presence also makes the slope and the reference temperature required.
  if (model.Find("background_kind") != nullptr) {
    file.Model.BackgroundKind = BackgroundIn(model, m, "background_kind", false, false);
    const double mostSlope = file.Model.ArbitraryUnits ? Huge : 1e3;
    file.Model.BackgroundSlope = NumberIn(model, m, "background_slope", -mostSlope, mostSlope);
    file.Model.BackgroundReference = NumberIn(model, m, "background_reference_K", 0, 1e5);
  }

  const std::string f = "fit";
  const TJsonValue& fit = Member(root, "全体", f, TKind::Object);
  file.Fit.Levels = IntegerIn(fit, f, "levels", 1, AnalysisMaxLevels);
  file.Fit.AutoLevels = FlagIn(fit, f, "auto_levels");
  // Checked only against the largest number of curves, not against the curves in this file;
  // TAnalysisDocument::Opened brings it into range.
  file.Fit.Curve = IntegerIn(fit, f, "curve", 0, AnalysisMaxCurves - 1);
  // The background stands for the later group of settings: with it the weights, the series flag
  // and the rates are required, without it they keep their defaults.
  if (fit.Find("background") != nullptr) {
    file.Fit.Background = BackgroundIn(fit, f, "background", true, true);
    file.Fit.Weights = OneOf<EWeights>(fit, f, "weights",
                                       {{"none", EWeights::None},
                                        {"poisson", EWeights::Poisson},
                                        {"relative", EWeights::Relative}});
    file.Fit.Series = FlagIn(fit, f, "series");
    file.Fit.SeriesRates = ReadArray(
        fit, f, "series_rates_K_per_min", AnalysisMaxCurves,
        [](const TJsonValue& v, const std::string& at) {
          // The same range as the model's heating rate, because ShowSeriesCurve copies one of
          // these into the model. Zero and negative rates are refused.
          if (v.Kind() != TKind::Number || !(v.NumberValue() >= 1e-6 && v.NumberValue() <= 1e6)) {
            Refuse(at, "が範囲外です");
          }
          return v.NumberValue();
        });
  }

  const TJsonValue* result = root.Find("result");
  if (result != nullptr && !result->IsNull()) {
    file.Result = ReadSummary(AsObject(*result, "result"), "result");
  }
  return file;
}

}  // namespace tscsim

/*
 * Turns the JSON text of a band model into a TBandModel and stops at the first fault with an
 * exception that carries the fault's kind, line and key path. ReadBandModelText parses the text,
 * then reads traps, centres and deep traps, checks that their charges balance, and goes on to
 * conduction and steps. Objects pass through TObjectReader, which refuses unknown keys and hands
 * out values already checked for kind and range. The model is returned only after the whole
 * document has passed.
 */
#include "presentation/band_model_file.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "analysis/data_file.h"
#include "model/model_input.h"
#include "presentation/json_text.h"

namespace tscsim {

namespace {

using TKind = TJsonValue::TKind;

constexpr std::size_t MaxRecordRows = 100000;

// The ranges a value may take: wide enough for any sample, narrow enough that
// the rate equations' products stay far inside double.
struct TRange {
  double Low;
  // The upper limit is always included, the lower one only when this is set: {0, false, 20}
  // refuses 0 and accepts 20.
  bool LowIncluded;
  double High;
};
constexpr TRange Energy{0, false, 20};                // eV
constexpr TRange Frequency{0, false, 1e20};           // Hz
constexpr TRange Concentration{0, false, 1e30};       // cm-3
// Zero is allowed, so a level may start empty. The tighter limit, the level's own concentration,
// is checked by FilledWithin.
constexpr TRange Filled{0, true, 1e30};               // cm-3
constexpr TRange Coefficient{0, true, 1e3};           // cm3/s
constexpr TRange Temperature{0, false, 1e5};          // K
constexpr TRange Duration{0, false, 1e12};            // s
constexpr TRange PairRate{0, true, 1e40};             // cm-3 s-1
constexpr TRange HeatingRate{0, false, 1e6};          // K/s
constexpr TRange Mobility{0, true, 1e8};              // cm2/(V s)
constexpr TRange Field{0, true, 1e12};                // V/m
constexpr TRange Area{0, false, 1e12};                // mm2
constexpr TRange RecordTime{-1e12, true, 1e12};       // s
constexpr TRange Points{1, true, BandMaxStepPoints};  // a whole number

// Never returns, so callers may use a pointer or a value right after the test that guards it. The
// line is raised to at least 1 in case the value reports none.
[[noreturn]] void Refuse(EBandFileFault fault, const TJsonValue& at, const std::string& key,
                         const std::string& what) {
  throw EBandModelFileError(fault, std::max(at.Line(), 1), key, what);
}

std::string KindName(TKind kind) {
  switch (kind) {
    case TKind::Number:
      return "a number";
    case TKind::Object:
      return "an object {...}";
    case TKind::Array:
      return "a list [...]";
    default:
      return "another value";
  }
}

// Runs before the members, items or number of a value are used, so that code below can rely on the
// kind.
void RequireKind(const TJsonValue& value, const std::string& key, TKind kind) {
  if (value.Kind() != kind)
    Refuse(EBandFileFault::WrongType, value, key, "must be " + KindName(kind));
}

// An object whose keys are all among `known`.
class TObjectReader {
 public:
  TObjectReader(const TJsonValue& object, std::string key, std::initializer_list<const char*> known)
      : object_(object), key_(std::move(key)) {
    RequireKind(object, key_, TKind::Object);
    // Unknown keys are refused before any value is looked up, so a misspelt "filed" is reported
    // under its own name and not as a missing "filled".
    for (const auto& [name, value] : object.Members()) {
      bool found = false;
      for (const char* k : known) found = found || name == k;
      if (!found) Refuse(EBandFileFault::UnknownKey, value, Key(name), "is not a key of " + key_);
    }
  }

  // Builds the path shown in messages: "energy" inside "traps[2]" becomes "traps[2].energy", while
  // at the top level, where the key is empty, the name stands alone.
  std::string Key(const std::string& name) const { return key_.empty() ? name : key_ + "." + name; }
  const std::string& Where() const { return key_; }
  const TJsonValue& Object() const { return object_; }
  bool Has(const char* name) const { return object_.Find(name) != nullptr; }

  const TJsonValue& Value(const char* name, TKind kind) const {
    const TJsonValue* value = object_.Find(name);
    if (value == nullptr) Refuse(EBandFileFault::Missing, object_, Key(name), "is missing");
    RequireKind(*value, Key(name), kind);
    return *value;
  }

  double Number(const char* name, const TRange& range) const {
    const TJsonValue& value = Value(name, TKind::Number);
    const double v = value.NumberValue();
    // Both forms of the test are false for a NaN, so it is refused here as well.
    const bool aboveLow = range.LowIncluded ? v >= range.Low : v > range.Low;
    if (!aboveLow) {
      Refuse(EBandFileFault::OutOfRange, value, Key(name),
             v < 0            ? "must not be negative"
             : range.Low == 0 ? "must be above 0"
                              : "must be at least " + JsonNumberText(range.Low));
    }
    if (v > range.High) {
      Refuse(EBandFileFault::OutOfRange, value, Key(name),
             "must not exceed " + JsonNumberText(range.High));
    }
    return v;
  }

  int WholeNumber(const char* name, const TRange& range) const {
    // The range is checked before the cast, so the result fits an int as long as the range's upper
    // limit does. 20.0 passes as 20, and 2.5 is refused.
    const double v = Number(name, range);
    if (v != std::floor(v)) {
      Refuse(EBandFileFault::OutOfRange, *object_.Find(name), Key(name), "must be a whole number");
    }
    return static_cast<int>(v);
  }

 private:
  // Borrowed, not copied: the JSON value must outlive the reader. In ReadBandModelText the parsed
  // document lives until the model is complete.
  const TJsonValue& object_;
  std::string key_;
};

// Messages count from 1, so index 0 of "traps" reads "traps[1]".
std::string Indexed(const std::string& key, std::size_t i) {
  return key + "[" + std::to_string(i + 1) + "]";
}

// The items of the list `name`, at most maxCount of them (and at least one
// when required).
const std::vector<TJsonValue>& List(const TObjectReader& reader, const char* name,
                                    std::size_t maxCount, bool required) {
  // Value refuses an absent key whatever `required` says; that flag only concerns an empty list.
  // An optional list therefore has to be tested with Has first, as deep_traps is. The reference
  // returned points into the document.
  const TJsonValue& list = reader.Value(name, TKind::Array);
  if (list.Items().size() > maxCount) {
    Refuse(EBandFileFault::TooMany, list, reader.Key(name),
           "has more than " + std::to_string(maxCount) + " entries");
  }
  if (required && list.Items().empty()) {
    Refuse(EBandFileFault::Missing, list, reader.Key(name), "needs at least one entry");
  }
  return list.Items();
}

// Call it only after "filled" has been read through Number, which throws when the key is absent;
// the lookup here relies on that. A level filled exactly to its concentration passes.
void FilledWithin(const TObjectReader& reader, double filled, double concentration) {
  if (filled > concentration) {
    Refuse(EBandFileFault::OverFilled, *reader.Object().Find("filled"), reader.Key("filled"),
           "exceeds the concentration " + JsonNumberText(concentration));
  }
}

TBandTrap ReadTrap(const TJsonValue& value, const std::string& key) {
  const TObjectReader r(value, key,
                        {"energy", "frequency", "concentration", "filled", "retrapping"});
  TBandTrap t;
  t.Energy = r.Number("energy", Energy);
  t.Frequency = r.Number("frequency", Frequency);
  t.Concentration = r.Number("concentration", Concentration);
  t.Filled = r.Number("filled", Filled);
  t.Retrapping = r.Number("retrapping", Coefficient);
  FilledWithin(r, t.Filled, t.Concentration);
  return t;
}

TBandCentre ReadCentre(const TJsonValue& value, const std::string& key) {
  const TObjectReader r(value, key, {"concentration", "filled", "recombination"});
  TBandCentre c;
  c.Concentration = r.Number("concentration", Concentration);
  c.Filled = r.Number("filled", Filled);
  c.Recombination = r.Number("recombination", Coefficient);
  FilledWithin(r, c.Filled, c.Concentration);
  return c;
}

TDeepTrap ReadDeepTrap(const TJsonValue& value, const std::string& key) {
  const TObjectReader r(value, key, {"concentration", "filled", "capture"});
  TDeepTrap d;
  d.Concentration = r.Number("concentration", Concentration);
  d.Filled = r.Number("filled", Filled);
  d.Capture = r.Number("capture", Coefficient);
  FilledWithin(r, d.Filled, d.Concentration);
  return d;
}

TConduction ReadConduction(const TJsonValue& value, const std::string& key) {
  const TObjectReader r(value, key, {"mobility", "field", "area"});
  // The values fill TConduction by position, so reordering its members would swap them without a
  // compile error.
  return {r.Number("mobility", Mobility), r.Number("field", Field), r.Number("area", Area)};
}

int PointsOr(const TObjectReader& r, int fallback) {
  return r.Has("points") ? r.WholeNumber("points", Points) : fallback;
}

// One point per kelvin, at least one.
int PointsPerKelvin(double from, double to) {
  // The clamp comes before the cast and also caps a wide span at BandMaxStepPoints. 300 K to 450.4
  // K gives 150 points, and 300 K to 300.2 K rounds to 0 and is raised to 1. The absolute
  // difference makes it serve cooling too.
  return static_cast<int>(
      std::clamp(std::round(std::fabs(to - from)), 1.0, static_cast<double>(BandMaxStepPoints)));
}

THeating ReadRecord(const TObjectReader& r) {
  const TJsonValue& list = r.Value("record", TKind::Array);
  if (list.Items().size() > MaxRecordRows) {
    Refuse(EBandFileFault::TooMany, list, r.Key("record"),
           "has more than " + std::to_string(MaxRecordRows) + " rows");
  }
  if (list.Items().size() < 2) {
    Refuse(EBandFileFault::Missing, list, r.Key("record"), "needs at least two rows");
  }
  std::vector<double> times, temperatures;
  for (std::size_t i = 0; i < list.Items().size(); ++i) {
    const TJsonValue& row = list.Items()[i];
    const std::string key = Indexed(r.Key("record"), i);
    RequireKind(row, key, TKind::Array);
    if (row.Items().size() != 2) {
      Refuse(EBandFileFault::WrongType, row, key, "must be [time, temperature]");
    }
    for (const TJsonValue& cell : row.Items()) RequireKind(cell, key, TKind::Number);
    // The row's two cells are wrapped in an object so that Number can apply its range checks and
    // name the cell, as in "steps[1].heat.record[3].temperature".
    TJsonValue pair = TJsonValue::Object();
    pair.Set("time", row.Items()[0]);
    pair.Set("temperature", row.Items()[1]);
    const TObjectReader cells(pair, key, {"time", "temperature"});
    times.push_back(cells.Number("time", RecordTime));
    temperatures.push_back(cells.Number("temperature", Temperature));
    // The current row has already been appended, so index i is this row. Equal values are refused
    // too, which keeps both columns strictly rising; ReadHeat relies on this when it takes the
    // first and last temperatures as the record's ends.
    if (i > 0 && !(times[i] > times[i - 1])) {
      Refuse(EBandFileFault::WrongWay, row, key, "the time must rise from row to row");
    }
    if (i > 0 && !(temperatures[i] > temperatures[i - 1])) {
      Refuse(EBandFileFault::WrongWay, row, key, "the temperature must rise from row to row");
    }
  }
  return RecordedHeating(std::move(times), std::move(temperatures));
}

TBandStep ReadHeat(const TJsonValue& value, const std::string& key, bool cooling) {
  TBandStep step;
  step.Kind = cooling ? TBandStepKind::Cool : TBandStepKind::Heat;
  // The kind is tested before Find because the body may be no object at all; the reader below then
  // refuses it. Under "cool" a record is an unknown key.
  const bool record = !cooling && value.Kind() == TKind::Object && value.Find("record") != nullptr;
  // The accepted keys depend on the form: a record supplies its own start and course, so "from",
  // "rate" and "heating" are refused beside it, and a cooling takes no "heating".
  const TObjectReader r =
      record    ? TObjectReader(value, key, {"record", "to", "points"})
      : cooling ? TObjectReader(value, key, {"from", "to", "rate", "points"})
                : TObjectReader(value, key, {"from", "to", "rate", "heating", "points"});
  double from = 0;
  if (record) {
    step.Heating = ReadRecord(r);
    from = step.Heating.Temperatures.front();
    // "to" may end the heating before the record does. Without it the end equals the last
    // temperature, so the test below fails and its lookup of "to" is not reached.
    step.EndTemperature =
        r.Has("to") ? r.Number("to", Temperature) : step.Heating.Temperatures.back();
    if (step.EndTemperature > step.Heating.Temperatures.back()) {
      Refuse(EBandFileFault::OutOfRange, *r.Object().Find("to"), r.Key("to"),
             "lies above the record's last temperature");
    }
  } else {
    from = r.Number("from", Temperature);
    step.EndTemperature = r.Number("to", Temperature);
    const double rate = r.Number("rate", HeatingRate);
    bool hyperbolic = false;
    if (r.Has("heating")) {
      const TJsonValue& form = r.Value("heating", TKind::String);
      hyperbolic = form.StringValue() == "hyperbolic";
      if (!hyperbolic && form.StringValue() != "linear") {
        Refuse(EBandFileFault::UnknownKey, form, r.Key("heating"), "is linear or hyperbolic");
      }
    }
    // The rate is positive for cooling as well; the direction lies in the step's kind. A cooling
    // always arrives here with hyperbolic false.
    step.Heating = hyperbolic ? HyperbolicHeating(from, rate) : LinearHeating(from, rate);
  }
  // An end equal to the start is refused in both directions: cooling from 300 K must end below 300
  // K, heating from 300 K above it.
  const bool wrongWay = cooling ? !(step.EndTemperature < from) : !(step.EndTemperature > from);
  if (wrongWay) {
    const TJsonValue& to = r.Has("to") ? *r.Object().Find("to") : value;
    Refuse(EBandFileFault::WrongWay, to, r.Key("to"),
           cooling ? "must lie below the start of the cooling"
                   : "must lie above the start of the heating");
  }
  step.Points = PointsOr(r, PointsPerKelvin(from, step.EndTemperature));
  return step;
}

TBandStep ReadStep(const TJsonValue& value, const std::string& key) {
  RequireKind(value, key, TKind::Object);
  // The single key names the step and its value holds the settings, as in {"pause": {...}}.
  // Requiring exactly one member also ensures that front() exists.
  if (value.Members().size() != 1) {
    Refuse(EBandFileFault::UnknownStep, value, key,
           "must hold one of irradiate, pause, heat or cool");
  }
  const auto& [name, body] = value.Members().front();
  const std::string at = key + "." + name;
  if (name == "heat" || name == "cool") return ReadHeat(body, at, name == "cool");
  if (name != "irradiate" && name != "pause") {
    // The name comes from the file, so at most 40 bytes of it go into the message.
    Refuse(EBandFileFault::UnknownStep, value, key,
           "\"" + name.substr(0, 40) + "\" is none of irradiate, pause, heat or cool");
  }
  const bool irradiate = name == "irradiate";
  const TObjectReader r = irradiate
                              ? TObjectReader(body, at, {"temperature", "time", "rate", "points"})
                              : TObjectReader(body, at, {"temperature", "time", "points"});
  TBandStep step;
  step.Kind = irradiate ? TBandStepKind::Irradiate : TBandStepKind::Pause;
  step.Temperature = r.Number("temperature", Temperature);
  step.Time = r.Number("time", Duration);
  if (irradiate) step.PairRate = r.Number("rate", PairRate);
  step.Points = PointsOr(r, 10);
  return step;
}

// Must run after traps, centres and deep traps are read, since all three enter the sums and
// "centres" is looked up without a test.
void CheckNeutral(const TBandModel& model, const TObjectReader& file) {
  long double electrons = 0, holes = 0;
  for (const TBandTrap& t : model.Traps) electrons += t.Filled;
  for (const TDeepTrap& d : model.DeepTraps) electrons += d.Filled;
  for (const TBandCentre& c : model.Centres) holes += c.Filled;
  // The tolerance is relative and absorbs rounding in the sums. With 1e15 on the larger side a
  // difference up to about 1000 passes, while 1e10 is refused. Two empty sides compare 0 > 0 and
  // pass.
  if (std::fabs(holes - electrons) > 1e-12L * std::max(holes, electrons)) {
    Refuse(EBandFileFault::NotNeutral, *file.Object().Find("centres"), "centres",
           "the filled centres (" + JsonNumberText(static_cast<double>(holes)) +
               " cm-3) must balance the filled traps and deep traps (" +
               JsonNumberText(static_cast<double>(electrons)) + " cm-3)");
  }
}

}  // namespace

TBandModel ReadBandModelText(const std::string& text) {
  // Checked before parsing, so an oversized text costs no parse even when it did not come through
  // ReadBandModelFile.
  if (text.size() > BandModelMaxBytes) {
    throw EBandModelFileError(
        EBandFileFault::TooMany, 1, "",
        "the file is larger than " + std::to_string(BandModelMaxBytes >> 20) + " MiB");
  }
  TJsonValue document;
  try {
    document = ParseJson(text);
  } catch (const EJsonError& fault) {
    throw EBandModelFileError(EBandFileFault::NotJson, fault.Line, "",
                              "not valid JSON (column " + std::to_string(fault.Column) + ")");
  }
  const TObjectReader file(document, "", {"traps", "centres", "deep_traps", "conduction", "steps"});
  TBandModel model;
  const std::vector<TJsonValue>& traps = List(file, "traps", BandMaxLevels, true);
  for (std::size_t i = 0; i < traps.size(); ++i) {
    model.Traps.push_back(ReadTrap(traps[i], Indexed("traps", i)));
  }
  const std::vector<TJsonValue>& centres = List(file, "centres", BandMaxLevels, true);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    model.Centres.push_back(ReadCentre(centres[i], Indexed("centres", i)));
  }
  // An absent list and an empty one both mean no deep traps, unlike traps, centres and steps,
  // which need at least one entry.
  if (file.Has("deep_traps")) {
    const std::vector<TJsonValue>& deep = List(file, "deep_traps", BandMaxLevels, false);
    for (std::size_t i = 0; i < deep.size(); ++i) {
      model.DeepTraps.push_back(ReadDeepTrap(deep[i], Indexed("deep_traps", i)));
    }
  }
  CheckNeutral(model, file);
  model.Conduction = ReadConduction(file.Value("conduction", TKind::Object), "conduction");
  const std::vector<TJsonValue>& steps = List(file, "steps", BandMaxSteps, true);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    model.Steps.push_back(ReadStep(steps[i], Indexed("steps", i)));
  }
  return model;
}

TBandModel ReadBandModelFile(const std::string& path) {
  // The size limit is passed to the file read as well, and the text check applies the same one
  // again.
  return ReadBandModelText(ReadDataFileText(path, BandModelMaxBytes));
}

}  // namespace tscsim

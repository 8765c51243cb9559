/*
 * Runs a band model read from a file and delivers its points as CSV, with a short summary of the
 * two largest values. Reading and integrating share one try block, whose handlers sort the
 * failures into exit statuses. The summary and all messages go to err, so that out holds nothing
 * but the CSV and can be piped.
 */
#include "cli/band_model_command.h"

#include <ostream>
#include <vector>

#include "analysis/data_file.h"
#include "cli/cli.h"
#include "cli/fit_command.h"
#include "model/band_run.h"
#include "model/model_input.h"
#include "presentation/band_model_csv.h"
#include "presentation/band_model_file.h"
#include "presentation/listing_file.h"
#include "presentation/number_format.h"

namespace tscsim {

namespace {

constexpr const char* Prefix = "tscsim-cli simulate: ";

// The point where a value is largest.
template <class Value>
const TBandPoint& Peak(const std::vector<TBandPoint>& points, Value value) {
  // Needs at least one point. The comparison is strict, so among equal values the earliest point
  // wins: for 1, 3, 3 it is the second.
  const TBandPoint* peak = &points.front();
  for (const TBandPoint& p : points) {
    if (value(p) > value(*peak)) peak = &p;
  }
  return *peak;
}

}  // namespace

int RunBandModelSimulation(const std::string& file, const std::optional<std::string>& csvFile,
                           std::ostream& out, std::ostream& err) {
  TBandModel model;
  std::vector<TBandPoint> points;
  try {
    model = ReadBandModelFile(file);
    points = RunBandModel(model);
  } catch (const EDataFileError& unread) {
    // The specific handlers must stay ahead of the one for Exception, which would otherwise take
    // their faults and report a failed computation. A file that is too large counts as bad data,
    // not as unreadable.
    err << Prefix << unread.what() << '\n';
    return unread.Fault == EFileFault::TooLarge ? ExitDataError : ExitNoInput;
  } catch (const EBandModelFileError& fault) {
    err << Prefix << file << ": " << fault.what() << '\n';
    return ExitDataError;
  } catch (const EModelInput& fault) {
    err << Prefix << file << ": " << fault.what() << '\n';
    return ExitDataError;
  } catch (const Exception& fault) {
    err << Prefix << fault.what() << '\n';
    return ExitFailed;
  }

  // Uses '.' whatever the locale.
  const auto number = [](double value) { return FormatReal(value, '.'); };
  const TBandPoint& current = Peak(points, [](const TBandPoint& p) { return p.Current; });
  const TBandPoint& light = Peak(points, [](const TBandPoint& p) { return p.Luminescence; });
  err << "largest current: " << number(current.Current) << " A at " << number(current.Temperature)
      << " K, t = " << number(current.Time) << " s\n";
  err << "largest TL intensity: " << number(light.Luminescence) << " cm-3 s-1 at "
      << number(light.Temperature) << " K, t = " << number(light.Time) << " s\n";
  const std::string csv = FormatBandModelCsv(model, points);
  try {
    if (csvFile) {
      SaveListingFile(*csvFile, csv);
    } else {
      out << csv;
    }
  } catch (const Exception& failure) {
    err << failure.what() << '\n';
    return ExitOutputFailed;
  }
  return ExitCompleted;
}

}  // namespace tscsim

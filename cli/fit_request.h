// The fit's options and data files read for fit-batch exactly as tscsim-cli
// fit reads them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/measured_curve.h"
#include "presentation/fit_options.h"

namespace tscsim {

// What the fit's options ask for (read as every front end reads them), and
// the data files named.
struct TFitRequest : TFitOptions {
  std::vector<std::string> Data;
};

// The fit's options (the words after "fit") read as the fit reads them, for
// fit-batch; the output options of a single fit and --help are refused. Throws TUsageError. The
// number of rates is left to the caller.
//   {"a.txt", "--rate", "2", "--area", "1"} -> Data {"a.txt"}, Rates {2}, ...
TFitRequest ReadFitRequest(const std::vector<std::string>& arguments, char localeSeparator);

// A data file that is not read: its exit status, the message said.
struct TUnread {
  int Status = 0;
};

// The text of a data file, refused unread (TUnread, with the reason written
// to err after the path) when it cannot be read or is larger than a curve may be.
std::string ReadFitDataFile(const std::string& path, std::ostream& err);

// Curve c of the request as the fit takes it: its points, sigmas and the
// heating --heating names (a record read by the one reader, in the data's
// temperature unit, its mean rate the curve's rate). Throws TUnread or
// EDataError "FILE: line N: ..." for the record.
TFitData FitDataOf(TMeasuredCurve curve, const TFitRequest& request, std::size_t c,
                   std::ostream& err);

// The curve of a data file read by the one policy of every command (the file
// as ReadFitDataFile takes it, its text as ReadMeasuredCurve does), with each
// of the reader's notes after the file's name: "a.txt: lines 3, 4: ...".
// Throws TUnread or EDataError.
TMeasuredCurve ReadCurveFile(const std::string& path, const TReadOptions& options,
                             std::ostream& err);

// The line of fit-batch for one file, fitted alone as request says (its data
// files aside, with its first rate, and on one thread: the batch runs its fits
// in parallel): {"file": F, "result": {...}, "data_warnings": [...]} when
// fitted, else {"file": F, "error": "...", "status": 65}. fitted tells which.
std::string FitFileLine(const std::string& path, const TFitRequest& request, bool& fitted);

}  // namespace tscsim

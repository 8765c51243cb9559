// Measured curves as the analysis window reads them: the program's reader of
// measured curves with the columns, the unit of temperature and the scale of
// current chosen in the open dialog.
#pragma once

#include <string>
#include <vector>

#include "analysis/measured_curve.h"
#include "core/curve.h"
#include "presentation/analysis_file.h"

namespace tscsim {

inline constexpr std::size_t MeasuredFileMaxBytes = 64 << 20;

// The text read with the source's options, with what the reader repaired;
// messages name the line as the reader does. Throws EDataError.
//   "T I x\n300 1e-12 7\n" with columns 1 and 2  -> {300 K, 1e-12 A}
//   "27;2" with °C, scale 1e-12                    -> {300.15 K, 2e-12 A}
TMeasuredCurve ReadCurveText(const std::string& text, const TCurveSource& source);

// The file's bytes: only a regular file of at most MeasuredFileMaxBytes (a
// device or a pipe is refused before it is opened for reading). Throws
// EDataError with a Japanese message that names the file.
std::string ReadTextFile(const std::string& path, std::size_t maxBytes);

// The first lines of a file for the preview, at most maxLines of at most
// 200 characters each. Throws EDataError like ReadTextFile.
std::vector<std::string> PreviewLines(const std::string& path, int maxLines);

// ReadTextFile + ReadCurveText, the message prefixed with the file's name.
TMeasuredCurve ReadCurveFile(const TCurveSource& source);

// The heating with a record's rows read from its file (time [s], temperature
// [K or °C]); linear and hyperbolic heating as they are. Throws EDataError
// naming the file and the line.
THeatingSetup WithRecordRead(THeatingSetup heating);

}  // namespace tscsim

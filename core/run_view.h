// Everything a run shows leaves it through this interface; the main window is
// its implementation in the program, the command-line front end and the tests
// have their own.
#pragma once

#include <string>

#include "core/curve.h"

namespace tscsim {

class TRunView {
 public:
  virtual ~TRunView() = default;
  virtual void ClearListing() = 0;
  virtual void AddListingLine(const std::string& line) = 0;  // UTF-8, no line break
  virtual void ClearCurve() = 0;
  virtual void AddCurvePoint(const TCurvePoint& point) = 0;
  virtual void ShowPeak(const TCurvePeak& peak) = 0;
  virtual void ResetProgress() = 0;
  virtual void FillProgress() = 0;
  virtual void ShowError(const std::string& message) = 0;  // a modal box titled "エラー"
};

}  // namespace tscsim

// A run view for tests and fuzz targets: records everything a run shows, in
// order, and reads it back in the forms the checks need.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/run_view.h"

namespace tscsim {

class TRecordingView final : public TRunView {
 public:
  enum class TKind { ClearListing, Line, ClearCurve, Point, Peak, ResetProgress, Fill, Error };
  struct TEvent {
    TKind kind;
    std::string text;  // the line or the message
    TCurvePoint point;
    TCurvePeak peak;
  };
  std::vector<TEvent> events;

  void ClearListing() override { events.push_back({TKind::ClearListing, {}, {}, {}}); }
  void AddListingLine(const std::string& line) override {
    events.push_back({TKind::Line, line, {}, {}});
  }
  void ClearCurve() override { events.push_back({TKind::ClearCurve, {}, {}, {}}); }
  void AddCurvePoint(const TCurvePoint& point) override {
    events.push_back({TKind::Point, {}, point, {}});
  }
  void ShowPeak(const TCurvePeak& peak) override { events.push_back({TKind::Peak, {}, {}, peak}); }
  void ResetProgress() override { events.push_back({TKind::ResetProgress, {}, {}, {}}); }
  void FillProgress() override { events.push_back({TKind::Fill, {}, {}, {}}); }
  void ShowError(const std::string& message) override {
    events.push_back({TKind::Error, message, {}, {}});
  }

  // The calls by name: {"ClearListing", "AddListingLine", ..., "ShowError <message>"}.
  std::vector<std::string> Calls() const {
    static const char* const names[] = {"ClearListing",  "AddListingLine", "ClearCurve",
                                        "AddCurvePoint", "ShowPeak",       "ResetProgress",
                                        "FillProgress",  "ShowError"};
    std::vector<std::string> calls;
    for (const TEvent& e : events) {
      calls.push_back(names[static_cast<int>(e.kind)]);
      if (e.kind == TKind::Error) calls.back() += " " + e.text;
    }
    return calls;
  }

  // The listing lines and curve points shown since they were last cleared.
  std::vector<std::string> Listing() const {
    std::vector<std::string> lines;
    for (const TEvent& e : events) {
      if (e.kind == TKind::ClearListing) lines.clear();
      if (e.kind == TKind::Line) lines.push_back(e.text);
    }
    return lines;
  }
  std::vector<TCurvePoint> Curve() const {
    std::vector<TCurvePoint> points;
    for (const TEvent& e : events) {
      if (e.kind == TKind::ClearCurve) points.clear();
      if (e.kind == TKind::Point) points.push_back(e.point);
    }
    return points;
  }

  // The progress bars' fill: -1 never set, 0 reset, 100 full.
  int Progress() const {
    int progress = -1;
    for (const TEvent& e : events) {
      if (e.kind == TKind::ResetProgress) progress = 0;
      if (e.kind == TKind::Fill) progress = 100;
    }
    return progress;
  }

  // Every event as text, doubles in hexadecimal, so that equal records mean
  // equal bits: "point 0x1.9p+7 0x1.2p-37".
  std::vector<std::string> Record() const {
    std::vector<std::string> record;
    for (const TEvent& e : events) {
      std::string text = Calls()[&e - events.data()];
      if (e.kind == TKind::Line) text += " " + e.text;
      if (e.kind == TKind::Point)
        text += " " + Hex(e.point.Temperature) + " " + Hex(e.point.Current);
      if (e.kind == TKind::Peak) {
        text += " " + Hex(e.peak.PeakTemperature) + " " + Hex(e.peak.PeakCurrent);
      }
      record.push_back(text);
    }
    return record;
  }

 private:
  static std::string Hex(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
  }
};

}  // namespace tscsim

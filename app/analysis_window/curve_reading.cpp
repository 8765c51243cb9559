#include "app/analysis_window/curve_reading.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "analysis/simulation_input.h"
#include "app/analysis_window/window_messages.h"

namespace tscsim {

TMeasuredCurve ReadCurveText(const std::string& text, const TCurveSource& source) {
  TReadOptions options;
  options.DecimalSeparator = source.DecimalSeparator;
  options.TemperatureUnit = source.Celsius ? ETemperatureUnit::Celsius : ETemperatureUnit::Kelvin;
  options.CurrentScale = source.CurrentScale;
  options.TemperatureColumn = source.TemperatureColumn;
  options.CurrentColumn = source.CurrentColumn;
  // Other columns than the first two are chosen from files that have more.
  options.ExactColumns = source.TemperatureColumn == 1 && source.CurrentColumn == 2;
  return ReadMeasuredCurve(text, options);
}

std::string ReadTextFile(const std::string& path, std::size_t maxBytes) {
  // The one reader of every front end; its faults in the window's words.
  try {
    return ReadDataFileText(path, maxBytes);
  } catch (const EDataFileError& unread) {
    switch (unread.Fault) {
      case EFileFault::Unopened:
        throw EDataError(std::filesystem::exists(path) ? "ファイル「" + path + "」を開けません"
                                                       : "ファイル「" + path + "」がありません");
      case EFileFault::NotRegular:
        throw EDataError("「" + path + "」は通常のファイルではありません");
      case EFileFault::TooLarge:
        throw EDataError("ファイル「" + path + "」は大きすぎます（" +
                         std::to_string(maxBytes >> 20) + " MB まで）");
      case EFileFault::Unreadable:
        break;
    }
    throw EDataError("ファイル「" + path + "」を読めません");
  }
}

std::vector<std::string> PreviewLines(const std::string& path, int maxLines) {
  const std::string text = ReadTextFile(path, MeasuredFileMaxBytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && static_cast<int>(lines.size()) < maxLines) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, std::min<std::size_t>(end - start, 200));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

TMeasuredCurve ReadCurveFile(const TCurveSource& source) {
  const std::string text = ReadTextFile(source.Path, MeasuredFileMaxBytes);
  try {
    return ReadCurveText(text, source);
  } catch (const EDataError& error) {
    throw EDataError("測定曲線「" + source.Path + "」を読めません: " + DataErrorText(error));
  }
}

THeatingSetup WithRecordRead(THeatingSetup heating) {
  heating.RecordTimes.clear();
  heating.RecordTemperatures.clear();
  if (heating.Kind != THeatingKind::Record) return heating;
  const std::string text = ReadTextFile(heating.RecordPath, MeasuredFileMaxBytes);
  try {
    THeating record = ReadHeatingRecord(text, heating.RecordCelsius);
    heating.RecordTimes = std::move(record.Times);
    heating.RecordTemperatures = std::move(record.Temperatures);
  } catch (const EDataError& error) {
    throw EDataError("昇温記録「" + heating.RecordPath + "」を読めません: " + DataErrorText(error));
  }
  return heating;
}

}  // namespace tscsim

/*
 * Reads measured curves, previews and heating records from disk and words their failures for the
 * window. File access goes through ReadTextFile, which turns each file fault into an EDataError in
 * the interface's language; the text then goes to the analysis readers. Faults in the contents are
 * caught separately and rethrown with the file's path in front. Nothing is kept between calls.
 */
#include "app/analysis_window/curve_reading.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "analysis/data_file.h"
#include "analysis/measured_curve.h"
#include "analysis/simulation_input.h"
#include "app/analysis_window/window_words.h"

namespace tscsim {

namespace {

// The window's words, in Japanese or as the translation in use says.
QString Tr(const char* text) {
  // The context must be the same string as in the QT_TRANSLATE_NOOP marks below; otherwise the
  // lookup finds nothing and returns the source text.
  return QCoreApplication::translate("tscsim::CurveReading", text);
}

}  // namespace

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
  const QString name = QString::fromStdString(path);
  try {
    return ReadDataFileText(path, maxBytes);
  } catch (const EDataFileError& unread) {
    switch (unread.Fault) {
      case EFileFault::Unopened:
        // Whether the file exists is asked only after opening has failed, to choose between the
        // two messages.
        throw EDataError(
            (std::filesystem::exists(path)
                 ? Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "ファイル「%1」を開けません"))
                 : Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "ファイル「%1」がありません")))
                .arg(name)
                .toStdString());
      case EFileFault::NotRegular:
        throw EDataError(
            Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "「%1」は通常のファイルではありません"))
                .arg(name)
                .toStdString());
      case EFileFault::TooLarge:
        // The shift by 20 turns bytes into MB: 67108864 >> 20 is 64.
        throw EDataError(Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading",
                                              "ファイル「%1」は大きすぎます（%2 MB まで）"))
                             .arg(name)
                             .arg(maxBytes >> 20)
                             .toStdString());
      // The one case that does not throw here; it falls to the general message after the switch.
      case EFileFault::Unreadable:
        break;
    }
    throw EDataError(Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "ファイル「%1」を読めません"))
                         .arg(name)
                         .toStdString());
  }
}

// Loads the whole file under the same size limit as the real reading, so a file too large to read
// fails in the preview too.
std::vector<std::string> PreviewLines(const std::string& path, int maxLines) {
  const std::string text = ReadTextFile(path, MeasuredFileMaxBytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && static_cast<int>(lines.size()) < maxLines) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline ends with the text. A final newline adds no empty line:
    // "a\nb\n" gives two lines.
    if (end == std::string::npos) end = text.size();
    // Only the first 200 bytes are kept, but start moves on from the line's real end, so the rest
    // of a long line is skipped and does not appear as a line of its own.
    std::string line = text.substr(start, std::min<std::size_t>(end - start, 200));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

TMeasuredCurve ReadCurveFile(const TCurveSource& source) {
  // Outside the try on purpose: these messages already name the file, and catching them would name
  // it twice.
  const std::string text = ReadTextFile(source.Path, MeasuredFileMaxBytes);
  try {
    return ReadCurveText(text, source);
  } catch (const EDataError& error) {
    // Both values go into one arg() call, so a "%2" inside the path is not taken for the place of
    // the second.
    throw EDataError(Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "測定曲線「%1」を読めません: %2"))
                         .arg(QString::fromStdString(source.Path),
                              QString::fromStdString(DataErrorWords(error, WindowWordsLanguage())))
                         .toStdString());
  }
}

THeatingSetup WithRecordRead(THeatingSetup heating) {
  // Rows from an earlier reading are dropped first, so linear and hyperbolic heating come back
  // with none and a record holds only what its file has now.
  heating.RecordTimes.clear();
  heating.RecordTemperatures.clear();
  if (heating.Kind != THeatingKind::Record) return heating;
  const std::string text = ReadTextFile(heating.RecordPath, MeasuredFileMaxBytes);
  try {
    THeating record = ReadHeatingRecord(text, heating.RecordCelsius);
    heating.RecordTimes = std::move(record.Times);
    heating.RecordTemperatures = std::move(record.Temperatures);
  } catch (const EDataError& error) {
    throw EDataError(Tr(QT_TRANSLATE_NOOP("tscsim::CurveReading", "昇温記録「%1」を読めません: %2"))
                         .arg(QString::fromStdString(heating.RecordPath),
                              QString::fromStdString(DataErrorWords(error, WindowWordsLanguage())))
                         .toStdString());
  }
  return heating;
}

}  // namespace tscsim

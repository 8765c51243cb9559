/*
 * Turns the words after "fit" into a request, with faults in the options thrown as TUsageError.
 * Both entry points split the words first and read the options second; they differ in what happens
 * to outputs and help. A single fit takes the output options for itself and checks the number of
 * rates, while the batch reader hands outputs on to be refused and leaves the rates unchecked.
 */
#include "cli/fit_command_line.h"

#include <utility>

#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "presentation/fit_options.h"
#include "presentation/option_error.h"

namespace tscsim {

namespace {

// The options that take a value, outputs included, since a batch must recognise those to refuse
// them.
constexpr std::string_view kValueOptions[] = {"rate",
                                              "area",
                                              "start",
                                              "levels",
                                              "csv",
                                              "json",
                                              "decimal-separator",
                                              "background",
                                              "weights",
                                              "sigma-column",
                                              "kinetics",
                                              "units",
                                              "rate-unit",
                                              "temperature-unit",
                                              "current-scale",
                                              "columns",
                                              "order",
                                              "mixing",
                                              "retrapping",
                                              "filling",
                                              "heating",
                                              "png",
                                              "svg"};

// ReadFitCommandLine takes these from the line itself, so for a single fit ReadRequest leaves them
// out of the option texts.
bool IsOutput(const std::string& name) {
  return name == "json" || name == "csv" || name == "png" || name == "svg";
}

// The words of a fit taken apart; a fit (not its help) needs a data file.
TCommandLine ReadFitWords(const std::vector<std::string>& arguments) {
  TCommandLine line = ReadCommandLine(arguments, kValueOptions);
  if (!line.Help && line.Words.empty()) throw TUsageError("fit needs a data file");
  return line;
}

// The options read as every front end reads them, their faults said with the
// command line's flags. withOutputs: the outputs of a single fit are passed
// on, to be refused.
TFitRequest ReadRequest(const TCommandLine& line, bool withOutputs, char localeSeparator) {
  TOptionTexts texts;
  for (const auto& [name, value] : line.Values) {
    if (withOutputs || !IsOutput(name)) texts.emplace_back(name, value);
  }
  TFitRequest request;
  try {
    // Assigns only the TFitOptions part of the request; Data comes from the plain words below.
    static_cast<TFitOptions&>(request) = ReadFitOptions(texts, localeSeparator);
  } catch (const EOptionError& fault) {
    throw TUsageError(OptionMessage(fault, FlagSpelling));
  }
  request.Data = line.Words;
  return request;
}

}  // namespace

TFitRequest ReadFitRequest(const std::vector<std::string>& arguments, char localeSeparator) {
  const TCommandLine line = ReadFitWords(arguments);
  // The caller gets only a request back, which has no way to say that help was asked for.
  if (line.Help) throw TUsageError("--help is not an option of a fit here");
  return ReadRequest(line, true, localeSeparator);
}

TFitCommandLine ReadFitCommandLine(const std::vector<std::string>& arguments,
                                   char localeSeparator) {
  const TCommandLine line = ReadFitWords(arguments);
  TFitCommandLine command;
  if (line.Help) {
    // Returns before the request is read, so --help works without a data file or a rate.
    command.Help = true;
    return command;
  }
  command.Pictures = PictureRequests(line);
  command.Request = ReadRequest(line, false, localeSeparator);
  command.Separator = command.Request.Read.DecimalSeparator;
  const std::size_t files = command.Request.Data.size();
  // A record takes the place of --rate and describes one run, so the count of rates is checked
  // only for the other kinds of heating. Two files with --rate 2 give "2 file(s), 1 rate(s)".
  if (IsHeatingRecord(command.Request.Heating)) {
    if (files != 1) {
      throw TUsageError("a heating record is of one run: fit one data file with it");
    }
  } else if (command.Request.Rates.size() != files) {
    throw TUsageError("--rate needs one heating rate per data file: " + std::to_string(files) +
                      " file(s), " + std::to_string(command.Request.Rates.size()) + " rate(s)");
  }
  command.Json = line.Last("json");
  command.Csv = line.Last("csv");
  return command;
}

}  // namespace tscsim

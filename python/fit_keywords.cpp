/*
 * Turns a fit's keywords into its settings and a measured curve into the data the fit takes.
 * Keyword names are respelled as option names and go through the shared option reader; the
 * settings that come back then decide, curve by curve, the heating rate and any heating other than
 * linear.
 */
#include "python/fit_keywords.h"

#include <algorithm>

#include "analysis/data_file.h"
#include "analysis/simulation_input.h"
#include "model/constants.h"
#include "model/heating.h"

namespace tscsim::python {

TOptionTexts OptionTextsOf(const TKeywordTexts& keywords) {
  TOptionTexts texts;
  for (auto [name, text] : keywords) {
    std::replace(name.begin(), name.end(), '_', '-');
    texts.emplace_back(std::move(name), std::move(text));
  }
  return texts;
}

TFitKeywords ReadFitKeywords(const TKeywordTexts& keywords) {
  return ReadFitOptions(OptionTextsOf(keywords), '.');
}

TFitData FitDataOf(TMeasuredCurve curve, const TFitKeywords& keywords, std::size_t c) {
  TFitData data{std::move(curve.Points), std::move(curve.Sigmas),
                c < keywords.Rates.size() ? keywords.Rates[c] : 0};
  // An empty curve leaves here whatever the heating, since the hyperbolic default start below
  // needs a first point.
  if (keywords.Heating == "linear" || data.Points.empty()) return data;
  if (keywords.Heating == "hyperbolic") {
    const double start =
        keywords.Settings.StartTemperature.value_or(data.Points.front().Temperature);
    data.Heating = HyperbolicHeating(start, static_cast<double>(KelvinPerSecond(data.HeatingRate)));
    return data;
  }
  const std::string text = ReadDataFileText(keywords.Heating, MaxDataBytes);
  try {
    data.Heating =
        ReadHeatingRecord(text, keywords.Read.TemperatureUnit == ETemperatureUnit::Celsius);
  } catch (const EDataError& bad) {
    throw EDataError(keywords.Heating + ": " + bad.what());
  }
  const THeating& record = *data.Heating;
  // The record's mean rate in K/min replaces the rate from the keywords: 300 K at 0 s and 360 K at
  // 1800 s give 60 * 60 / 1800 = 2.
  data.HeatingRate = 60 * (record.Temperatures.back() - record.Temperatures.front()) /
                     (record.Times.back() - record.Times.front());
  return data;
}

}  // namespace tscsim::python

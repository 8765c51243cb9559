// The analysis window's model box: the heating (rate and unit, its kind, a
// record file), the units of the current, the electrode area, the start
// temperature, the background, and the table of trap levels with its buttons.
// It shows the model it is given and reports what the user types as values:
// numbers parsed, a kinetics chosen, a heating set up; a text that is no
// number is reported as a fault to show, and the model is left as it was.
#pragma once

#include <QGroupBox>
#include <optional>

#include "presentation/analysis_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tscsim {

// The columns of the level table.
enum TLevelColumn {
  KineticsColumn,
  EnergyColumn,
  FrequencyColumn,
  DensityColumn,
  ShapeColumn,
  EnergyErrorColumn,
  FrequencyErrorColumn,
  DensityErrorColumn,
  ShapeErrorColumn,
  ColumnCount
};

// The settings typed in the model's fields, the rate in K/min.
struct TModelFields {
  double HeatingRate = 0;
  double ElectrodeArea = 0;
  std::optional<double> StartTemperature;
  double Background = 0;
};

class TModelPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit TModelPanel(const TModelSetup& model, QWidget* parent = nullptr);

  // The whole model: its settings, units and levels.
  void Show(const TModelSetup& model, const std::optional<TFitSummary>& result);
  // The settings in their fields; a field keeps the user's text, and the rate
  // its unit, while they say the model's value.
  void ShowSettings(const TModelSetup& model);
  // The heating's fields as the model has it; only those of its kind usable.
  void ShowHeating(const THeatingSetup& heating);
  // The table's rows; a fitted value shows the digits its error leaves it.
  void ShowLevels(const std::vector<TLevelParameters>& levels,
                  const std::optional<TFitSummary>& result);
  void ShowLevelRow(int row, const TLevelParameters& level);
  // The units on the box, its labels and the table's titles.
  void ShowUnits(bool arbitrary);

  QTableWidget* LevelTable() const { return table_; }
  int CurrentLevelRow() const;  // -1 without one

 signals:
  void SettingsTyped(const TModelFields& fields);
  void HeatingChosen(const THeatingSetup& heating);  // its record not read yet
  void UnitsChosen(bool arbitrary);
  void LevelValueTyped(int row, TLevelColumn column, double value);
  void KineticsChosen(int row, TKinetics kinetics);
  void AddLevelClicked();
  void RemoveLevelClicked();
  // A typed text the model cannot take, said on the status line.
  void Fault(const QString& message);

 private:
  QLayout* BuildSettings(const TModelSetup& model);
  QWidget* BuildTable();
  void SetLevelRow(int row, const TLevelParameters& level, const TLevelResult* result);
  void CellChanged(int row, int column);
  void SettingsEdited();
  void HeatingEdited();
  void EnableHeatingFields();
  QString ColumnTitle(int column) const;

  bool filling_ = false;
  bool arbitrary_ = false;  // the units shown
  QLineEdit* heatingRate_ = nullptr;
  QComboBox* heatingUnit_ = nullptr;
  QComboBox* heatingKind_ = nullptr;
  QLineEdit* heatingRecord_ = nullptr;
  QCheckBox* recordCelsius_ = nullptr;
  QPushButton* chooseRecord_ = nullptr;
  QComboBox* units_ = nullptr;
  QLineEdit* area_ = nullptr;
  QLabel* backgroundLabel_ = nullptr;
  QLineEdit* startTemperature_ = nullptr;
  QLineEdit* background_ = nullptr;
  QLabel* backgroundShape_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace tscsim

/*
 * Builds the form and level table, writes a model into them and turns edits back into signals; no
 * copy of the model is kept. Show runs ShowSettings (which goes on to ShowHeating and ShowUnits)
 * and then ShowLevels, which fills rows through SetLevelRow. In the other direction
 * SettingsEdited, HeatingEdited and CellChanged read the widgets and emit parsed values or a
 * Fault. The two directions share filling_: it is up while code writes to widgets, and the edit
 * handlers return at once when they see it. It is a plain flag, not a count, so a method that
 * clears it ends the guard for its caller too.
 */
#include "app/analysis_window/model_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "app/analysis_window/analysis_engine.h"
#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/table_keys.h"
#include "app/analysis_window/window_texts.h"
#include "app/analysis_window/window_widgets.h"
#include "core/parse_real.h"

namespace tscsim {

namespace {

// Translated where shown.
const char* const ColumnTitles[] = {
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "反応次数"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "E [eV]"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "ν [Hz]"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "Nt [cm⁻²]"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "b / α / σ"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "誤差 E"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "誤差 ν"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "誤差 Nt"),
    QT_TRANSLATE_NOOP("tscsim::TModelPanel", "誤差 b / α / σ"),
};
// A glow curve's level has a scale, the area of its peak over the heating rate.
const char* const ScaleTitle = QT_TRANSLATE_NOOP("tscsim::TModelPanel", "スケール [a.u.·s]");
const char* const ScaleErrorTitle = QT_TRANSLATE_NOOP("tscsim::TModelPanel", "誤差 スケール");

}  // namespace

// Both Build methods must run here, since the Show methods use the widget pointers without testing
// them. Widgets and layouts end up owned by the panel through Qt's parents, so the members need no
// deleting.
TModelPanel::TModelPanel(const TModelSetup& model, QWidget* parent)
    : QGroupBox(tr("モデル"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildSettings(model));
  layout->addWidget(BuildTable());
  auto* buttons = new QHBoxLayout;
  QPushButton* add = Button(tr("準位を追加"), "AddLevelButton");
  QPushButton* remove = Button(tr("準位を削除"), "RemoveLevelButton");
  // Signal to signal: the panel adds and removes no row by itself. The table changes when the
  // owner answers with ShowLevels.
  connect(add, &QPushButton::clicked, this, &TModelPanel::AddLevelClicked);
  connect(remove, &QPushButton::clicked, this, &TModelPanel::RemoveLevelClicked);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addLayout(buttons);
}

// Takes only the heating rate and the electrode area from the model. The other fields start empty
// or at a default until ShowSettings fills them.
QLayout* TModelPanel::BuildSettings(const TModelSetup& model) {
  auto* form = new QFormLayout;
  heatingRate_ = new QLineEdit(Typed(model.HeatingRate));
  heatingRate_->setObjectName(QStringLiteral("HeatingRate"));
  heatingUnit_ = new QComboBox;
  heatingUnit_->setObjectName(QStringLiteral("HeatingUnit"));
  // The order counts: ShowSettings and SettingsEdited take index 1 as K/s. Index 0 is current at
  // first, which fits the rate in K/min put in the field above.
  heatingUnit_->addItems({QStringLiteral("K/min"), QStringLiteral("K/s")});
  heatingUnit_->setAccessibleName(tr("昇温速度の単位"));
  auto* heating = new QHBoxLayout;
  heating->addWidget(heatingRate_);
  heating->addWidget(BuddyLabel(tr("単位(&U):"), heatingUnit_));
  heating->addWidget(heatingUnit_);
  form->addRow(BuddyLabel(tr("昇温速度(&H):"), heatingRate_), heating);
  heatingKind_ = new QComboBox;
  heatingKind_->setObjectName(QStringLiteral("HeatingKind"));
  heatingKind_->addItem(tr("線形（一定の昇温速度）"), static_cast<int>(THeatingKind::Linear));
  heatingKind_->addItem(tr("双曲線（1/T が時間に比例して下がる、速度は開始温度で）"),
                        static_cast<int>(THeatingKind::Hyperbolic));
  heatingKind_->addItem(tr("昇温記録ファイル"), static_cast<int>(THeatingKind::Record));
  form->addRow(BuddyLabel(tr("昇温の仕方(&T):"), heatingKind_), heatingKind_);
  heatingRecord_ = new QLineEdit;
  heatingRecord_->setObjectName(QStringLiteral("HeatingRecord"));
  heatingRecord_->setPlaceholderText(tr("時間 [s] と温度の 2 列"));
  recordCelsius_ = new QCheckBox(tr("°C"));
  recordCelsius_->setObjectName(QStringLiteral("HeatingRecordCelsius"));
  recordCelsius_->setAccessibleName(tr("昇温記録の温度は °C"));
  chooseRecord_ = Button(tr("選ぶ..."), "ChooseHeatingRecord");
  chooseRecord_->setAccessibleName(tr("昇温記録を選ぶ"));
  auto* record = new QHBoxLayout;
  record->addWidget(heatingRecord_, 1);
  record->addWidget(recordCelsius_);
  record->addWidget(chooseRecord_);
  form->addRow(BuddyLabel(tr("昇温記録(&E):"), heatingRecord_), record);
  // Connected after the items are in: the first addItem moves the current index from -1 to 0,
  // which would run HeatingEdited before the record's widgets exist.
  connect(heatingKind_, &QComboBox::currentIndexChanged, this, [this] { HeatingEdited(); });
  // editingFinished also comes when the field is merely left. isModified is true only after
  // typing, so passing through reports nothing, and clearing it afterwards keeps Enter followed by
  // leaving the field from reporting the same path twice.
  connect(heatingRecord_, &QLineEdit::editingFinished, this, [this] {
    if (heatingRecord_->isModified()) HeatingEdited();
    heatingRecord_->setModified(false);
  });
  connect(recordCelsius_, &QCheckBox::toggled, this, [this] { HeatingEdited(); });
  connect(chooseRecord_, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, tr("昇温記録を開く"));
    if (name.isEmpty()) return;
    // setText emits no editingFinished and clears the modified mark, so the choice is reported by
    // hand here and not again when the field is left.
    heatingRecord_->setText(name);
    HeatingEdited();
  });
  units_ = new QComboBox;
  units_->setObjectName(QStringLiteral("CurrentUnits"));
  units_->addItem(tr("A（熱刺激電流）"), QStringLiteral("SI"));
  units_->addItem(tr("任意単位 a.u.（グロー曲線）"), QStringLiteral("arbitrary"));
  // The choice is recognised by its data, but ShowUnits selects by index, so amperes must stay the
  // first item and arbitrary units the second.
  connect(units_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) emit UnitsChosen(units_->currentData().toString() == QLatin1String("arbitrary"));
  });
  area_ = new QLineEdit(Typed(model.ElectrodeArea));
  area_->setObjectName(QStringLiteral("ElectrodeArea"));
  // The area only counts in amperes: one row for both.
  auto* unitsAndArea = new QHBoxLayout;
  unitsAndArea->addWidget(units_);
  unitsAndArea->addWidget(BuddyLabel(tr("電極面積 [mm²](&M):"), area_));
  unitsAndArea->addWidget(area_, 1);
  form->addRow(BuddyLabel(tr("縦軸の単位(&Y):"), units_), unitsAndArea);
  startTemperature_ = new QLineEdit;
  startTemperature_->setObjectName(QStringLiteral("StartTemperature"));
  startTemperature_->setPlaceholderText(tr("空欄: データの最初の温度"));
  form->addRow(BuddyLabel(tr("昇温開始温度 [K](&K):"), startTemperature_), startTemperature_);
  background_ = new QLineEdit(QStringLiteral("0"));
  background_->setObjectName(QStringLiteral("Background"));
  backgroundShape_ = new QLabel;
  backgroundShape_->setObjectName(QStringLiteral("BackgroundShape"));
  backgroundShape_->setAccessibleName(tr("背景電流の形"));
  backgroundShape_->setTextFormat(Qt::PlainText);
  auto* background = new QHBoxLayout;
  background->addWidget(background_);
  background->addWidget(backgroundShape_, 1);
  backgroundLabel_ = BuddyLabel(tr("背景電流 [A](&B):"), background_);
  form->addRow(backgroundLabel_, background);
  // textEdited comes from typing and not from setText, so filling these fields by code reports
  // nothing. It comes at each keystroke: a number half typed may raise a Fault until it can be
  // read.
  for (QLineEdit* field : {heatingRate_, area_, startTemperature_, background_}) {
    connect(field, &QLineEdit::textEdited, this, [this] { SettingsEdited(); });
  }
  // A new unit keeps the number and changes the rate: 19.6 switched from K/min to K/s is reported
  // as 19.6 * 60 = 1176 K/min.
  connect(heatingUnit_, &QComboBox::currentIndexChanged, this, [this] { SettingsEdited(); });
  return form;
}

QWidget* TModelPanel::BuildTable() {
  table_ = new QTableWidget(0, ColumnCount);
  table_->setObjectName(QStringLiteral("LevelTable"));
  table_->setAccessibleName(tr("準位の表"));
  QStringList titles;
  for (int column = 0; column < ColumnCount; ++column) titles << ColumnTitle(column);
  // This also creates the header items that ShowUnits later rewords; without them
  // horizontalHeaderItem would return null there.
  table_->setHorizontalHeaderLabels(titles);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Room for five levels below the titles, and the scroll bar of the wide columns.
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           5 * table_->verticalHeader()->defaultSectionSize() +
                           table_->horizontalScrollBar()->sizeHint().height() +
                           2 * table_->frameWidth());
  LetTabLeaveTable(*table_);
  // cellChanged is emitted for items set by code as well as for the user's edits; CellChanged
  // tells them apart by filling_.
  connect(table_, &QTableWidget::cellChanged, this,
          [this](int row, int column) { CellChanged(row, column); });
  return table_;
}

int TModelPanel::CurrentLevelRow() const {
  return table_->currentRow();
}

// ---- What the panel shows ----

void TModelPanel::Show(const TModelSetup& model, const std::optional<TFitSummary>& result) {
  // Settings before levels: ShowSettings sets arbitrary_ through ShowUnits, and SetLevelRow builds
  // the cells' accessible names from ColumnTitle, which reads it.
  ShowSettings(model);
  ShowLevels(model.Levels, result);
}

void TModelPanel::ShowSettings(const TModelSetup& model) {
  // A field keeps the user's text, and the rate its unit, while they say the
  // model's value: "19.6" stays "19.6", 8.4 K/s stays 8.4 K/s.
  filling_ = true;
  // Compares numbers, not texts. A text that cannot be read counts as no number, so it is replaced
  // when the model has a value; an empty start temperature matches a model without one and stays
  // empty.
  const auto show = [](QLineEdit* field, std::optional<double> value) {
    std::optional<double> typed;
    try {
      typed = FieldNumber(field, "");
    } catch (const Exception&) {
    }
    if (typed != value) field->setText(value ? Typed(*value) : QString());
  };
  const bool perSecond = heatingUnit_->currentIndex() == 1;
  std::optional<double> typedRate;
  try {
    typedRate = FieldNumber(heatingRate_, "");
  } catch (const Exception&) {
  }
  // The typed rate is converted with the same product as in SettingsEdited, so the exact
  // comparison holds for a value the model took from there: 8.4 K/s gives 8.4 * 60 on both sides.
  // Comparing with the model's rate divided by 60 could miss by a rounding.
  if (!typedRate || (perSecond ? *typedRate * 60 : *typedRate) != model.HeatingRate) {
    heatingRate_->setText(Typed(perSecond ? model.HeatingRate / 60 : model.HeatingRate));
  }
  show(area_, model.ElectrodeArea);
  show(startTemperature_, model.StartTemperature);
  show(background_, model.Background);
  // Lowered before ShowHeating, which raises and lowers the flag itself.
  filling_ = false;
  ShowHeating(model.Heating);
  // The editable field holds the background at T₀, and the label beside it completes the formula:
  // a linear term is added to it, an exponential one multiplies it. For the other kinds the label
  // is empty.
  const QString from = tr("（T₀ = %1 K）").arg(Shown(model.BackgroundReference));
  backgroundShape_->setText(
      model.BackgroundKind == EBackground::Linear
          ? tr("+ %1 %2/K · (T − T₀)")
                    .arg(Shown(model.BackgroundSlope), CurrentUnit(model.ArbitraryUnits)) +
                from
      : model.BackgroundKind == EBackground::Exponential
          ? tr("· exp(%1 /K · (T − T₀))").arg(Shown(model.BackgroundSlope)) + from
          : QString());
  ShowUnits(model.ArbitraryUnits);
}

void TModelPanel::ShowHeating(const THeatingSetup& heating) {
  // Setting the box and the check mark emits their change signals. Unguarded, HeatingEdited would
  // report a mixture of the new kind and the old path.
  filling_ = true;
  // findData gives -1 for a kind not in the box; the first entry, linear, is shown then.
  heatingKind_->setCurrentIndex(
      std::max(0, heatingKind_->findData(static_cast<int>(heating.Kind))));
  heatingRecord_->setText(QFile::decodeName(heating.RecordPath.c_str()));
  recordCelsius_->setChecked(heating.RecordCelsius);
  // After setCurrentIndex, since the enabling goes by the box's current entry.
  EnableHeatingFields();
  filling_ = false;
}

// The fields of the heating chosen in the box usable, the others not.
void TModelPanel::EnableHeatingFields() {
  // Read from the box and not from a model: HeatingEdited calls this while the model still has its
  // former heating.
  const bool record = heatingKind_->currentData().toInt() == static_cast<int>(THeatingKind::Record);
  for (QWidget* field :
       std::initializer_list<QWidget*>{heatingRecord_, recordCelsius_, chooseRecord_}) {
    field->setEnabled(record);
  }
  heatingRate_->setEnabled(!record);
  heatingUnit_->setEnabled(!record);
}

// Keeps the units for ColumnTitle and rewords what depends on them. The accessible names of cells
// already in the table change only when their rows are filled again.
void TModelPanel::ShowUnits(bool arbitrary) {
  arbitrary_ = arbitrary;
  {
    // Blocks the box's signals for this one change, so that showing the units is not reported as
    // UnitsChosen, and leaves filling_ as the caller had it.
    const QSignalBlocker quiet(units_);
    units_->setCurrentIndex(arbitrary ? 1 : 0);
  }
  // A glow curve has no electrode: its scale takes the place of q Nt S.
  area_->setEnabled(!arbitrary);
  backgroundLabel_->setText(arbitrary ? tr("背景 [a.u.](&B):") : tr("背景電流 [A](&B):"));
  for (const int column : {DensityColumn, DensityErrorColumn}) {
    table_->horizontalHeaderItem(column)->setText(ColumnTitle(column));
  }
}

// The title array follows the order of TLevelColumn, so a column added to one must be added to the
// other at the same place. Translating here, not in the array, uses the translator installed at
// the time of the call.
QString TModelPanel::ColumnTitle(int column) const {
  if (arbitrary_ && column == DensityColumn) return tr(ScaleTitle);
  if (arbitrary_ && column == DensityErrorColumn) return tr(ScaleErrorTitle);
  return tr(ColumnTitles[column]);
}

void TModelPanel::ShowLevels(const std::vector<TLevelParameters>& levels,
                             const std::optional<TFitSummary>& result) {
  filling_ = true;
  // Rows come and go at the end of the table. The kinetics boxes rely on it: each keeps the row
  // number it was made with in its name and its signal, which a row inserted or removed in the
  // middle would make wrong.
  table_->setRowCount(static_cast<int>(levels.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const TLevelResult* fitted = nullptr;
    // A result may have fewer levels than the model; the rows beyond it are shown as not fitted.
    if (result && row < static_cast<int>(result->Levels.size())) fitted = &result->Levels[row];
    SetLevelRow(row, levels[row], fitted);
  }
  filling_ = false;
}

// Shows one level without a fit result, so a former error and the colour of an undetermined level
// go. A row past the end is ignored.
void TModelPanel::ShowLevelRow(int row, const TLevelParameters& level) {
  if (row >= table_->rowCount()) return;
  filling_ = true;
  SetLevelRow(row, level, nullptr);
  filling_ = false;
}

// The caller must have raised filling_: the box and the items set here emit the signals of an
// edit. Apart from the box, every cell gets a new item, and setItem deletes the one it replaces.
void TModelPanel::SetLevelRow(int row, const TLevelParameters& level, const TLevelResult* result) {
  // A row keeps its kinetics box: one replaced while its own signal runs
  // would be deleted under it.
  auto* kinetics = qobject_cast<QComboBox*>(table_->cellWidget(row, KineticsColumn));
  if (kinetics == nullptr) {
    kinetics = new QComboBox;
    // Items are added in the order of KineticsChoices, because the handler below uses the item's
    // index to look the choice up there.
    for (const TKineticsEntry& choice : KineticsChoices()) {
      kinetics->addItem(
          QCoreApplication::translate("tscsim::AnalysisSimulation", choice.Label.c_str()),
          static_cast<int>(choice.Kinetics));
    }
    const QString name = tr("準位 %1 の反応次数").arg(row + 1);
    kinetics->setAccessibleName(name);
    kinetics->setAccessibleDescription(name);
    // On Linux a combo box is named by the label that points to it (its own
    // name is its value): this one has no room for a label on show.
    auto* label = new QLabel(name, table_->viewport());
    label->setBuddy(kinetics);
    label->hide();
    // The hidden label belongs to the viewport, not to the box, and would outlive it when the row
    // is removed.
    connect(kinetics, &QObject::destroyed, label, &QObject::deleteLater);
    kinetics->setObjectName(QStringLiteral("Kinetics%1").arg(row + 1));
    connect(kinetics, &QComboBox::currentIndexChanged, this, [this, row](int index) {
      const auto& choices = KineticsChoices();
      if (filling_ || index < 0 || index >= static_cast<int>(choices.size())) return;
      emit KineticsChosen(row, choices[static_cast<std::size_t>(index)].Kinetics);
    });
    table_->setCellWidget(row, KineticsColumn, kinetics);
  }
  kinetics->setCurrentIndex(kinetics->findData(static_cast<int>(level.Kinetics)));
  // The cell under the box carries the box's name for a screen reader.
  auto* kineticsCell = new QTableWidgetItem;
  kineticsCell->setFlags(kineticsCell->flags() & ~Qt::ItemIsEditable);
  kineticsCell->setData(Qt::AccessibleTextRole, kinetics->accessibleName());
  table_->setItem(row, KineticsColumn, kineticsCell);
  const auto cell = [&](int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::AccessibleTextRole,
                  tr("準位 %1 の %2").arg(row + 1).arg(ColumnTitle(column)));
    table_->setItem(row, column, item);
  };
  // A fitted value shows the digits its error leaves it; the model keeps them all.
  const auto pair = [&](int column, int errorColumn, double value, double error, bool used) {
    const TValueWithError shown = ShownWithError(value, error, result != nullptr);
    cell(column, used ? QString::fromStdString(shown.Value) : QString(), used);
    cell(errorColumn, used ? QString::fromStdString(shown.Error) : QString(), false);
  };
  const TLevelParameters noError;
  const TLevelParameters& error = result ? result->Error : noError;
  pair(EnergyColumn, EnergyErrorColumn, level.Energy, error.Energy, true);
  pair(FrequencyColumn, FrequencyErrorColumn, level.Frequency, error.Frequency, true);
  pair(DensityColumn, DensityErrorColumn, level.Density, error.Density, true);
  pair(ShapeColumn, ShapeErrorColumn, level.Shape, error.Shape, HasShape(level.Kinetics));
  // Marks a level the fit could not determine. The calls to item() rely on the pairs above having
  // filled each column from EnergyColumn on.
  if (result && result->Undetermined) {
    for (int column = EnergyColumn; column < ColumnCount; ++column) {
      table_->item(row, column)->setBackground(QColor(255, 225, 200));
    }
  }
}

// ---- What the user types ----

void TModelPanel::CellChanged(int row, int column) {
  if (filling_) return;
  if (column != EnergyColumn && column != FrequencyColumn && column != DensityColumn &&
      column != ShapeColumn) {
    return;
  }
  const QString text = table_->item(row, column)->text().trimmed();
  double value = 0;
  try {
    // The decimal sign is a point, whatever the locale. On a failure the cell keeps the typed
    // text; the old value returns when the row is shown again.
    value = ParseReal(text.toStdString(), '.');
  } catch (const Exception&) {
    // Title and typed text go into one arg call, so that a "%1" typed by the user is not taken for
    // a marker.
    emit Fault(
        tr("準位 %1 の %2「%3」は数ではありません").arg(row + 1).arg(ColumnTitle(column), text));
    return;
  }
  // Written as a negation so that NaN is refused too. The shape column is exempt: zero and
  // negative values pass on from here.
  if (!(value > 0) && column != ShapeColumn) {
    emit Fault(
        tr("準位 %1 の %2 は正の数でなければなりません").arg(row + 1).arg(ColumnTitle(column)));
    return;
  }
  // The listener may fill the row again during this signal and so delete the edited item; nothing
  // here touches the item afterwards.
  emit LevelValueTyped(row, static_cast<TLevelColumn>(column), value);
}

// The fields are reported together: one that cannot be read holds back the others as well, and a
// Fault is emitted in place of SettingsTyped.
void TModelPanel::SettingsEdited() {
  if (filling_) return;
  try {
    TModelFields fields;
    const double rate = FieldNumber(heatingRate_, tr("昇温速度")).value_or(0);
    // The rate leaves in K/min: 8.4 with K/s chosen becomes 8.4 * 60 = 504.
    fields.HeatingRate = heatingUnit_->currentIndex() == 1 ? rate * 60 : rate;
    fields.ElectrodeArea = FieldNumber(area_, tr("電極面積")).value_or(0);
    fields.StartTemperature = FieldNumber(startTemperature_, tr("昇温開始温度"));
    fields.Background = FieldNumber(background_, tr("背景電流")).value_or(0);
    // A missing number became 0 above and fails here, as NaN does. Disabled fields are checked
    // too, so the area must be positive even in arbitrary units, and the rate even with a record.
    if (!(fields.HeatingRate > 0) || !(fields.ElectrodeArea > 0)) {
      throw EAnalysisModelError(tr("昇温速度と電極面積は正の数でなければなりません").toStdString());
    }
    emit SettingsTyped(fields);
  } catch (const Exception& error) {
    emit Fault(QString::fromUtf8(error.what()));
  }
}

// A heating of a record without its file is not reported: the fields of a
// record become usable, and the user is asked for the file.
void TModelPanel::HeatingEdited() {
  if (filling_) return;
  THeatingSetup heating;
  heating.Kind = static_cast<THeatingKind>(heatingKind_->currentData().toInt());
  const QString path = heatingRecord_->text().trimmed();
  // Made absolute, so that the path does not depend on the current directory later. An empty text
  // leaves RecordPath empty, which the test below looks for.
  if (!path.isEmpty()) heating.RecordPath = LocalName(QFileInfo(path).absoluteFilePath());
  heating.RecordCelsius = recordCelsius_->isChecked();
  if (heating.Kind == THeatingKind::Record && heating.RecordPath.empty()) {
    EnableHeatingFields();
    emit Fault(tr("昇温記録のファイルを選んでください"));
    return;
  }
  // The path and the °C mark go along with the other kinds too, so the file is not lost when the
  // kind changes. Which fields are usable changes when the owner calls ShowHeating.
  emit HeatingChosen(heating);
}

}  // namespace tscsim

/*
 * Joins two line edits into one range that is reported by signals. Pressing Enter in a field or
 * leaving it runs Typed, which reads both fields together and emits RangeCleared, RangeTyped or
 * nothing; ShowRange and Clear write the fields from outside and emit nothing.
 */
#include "app/analysis_window/range_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

#include "app/analysis_window/buddy_label.h"
#include "app/analysis_window/window_texts.h"
#include "core/errors.h"
#include "core/parse_real.h"

namespace tscsim {

namespace {

// Empty, unparsable, infinite and NaN text all give nullopt, so Typed has one kind of failure to
// test for.
std::optional<double> Temperature(const QLineEdit& field) {
  const QString text = field.text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  try {
    const double value = ParseReal(text.toStdString(), '.');
    if (std::isfinite(value)) return value;
  } catch (const Exception&) {
  }
  return std::nullopt;
}

}  // namespace

TRangeFields::TRangeFields(QWidget* parent) : QWidget(parent) {
  low_ = new QLineEdit;
  low_->setObjectName(QStringLiteral("RangeLow"));
  high_ = new QLineEdit;
  high_->setObjectName(QStringLiteral("RangeHigh"));
  for (QLineEdit* field : {low_, high_}) {
    field->setMaximumWidth(70);
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
      // Qt sends editingFinished on mere loss of focus too, and setText resets the modified flag.
      // Without this test, tabbing through a field would send ShowRange's rounded text back as a
      // new range.
      if (field->isModified()) Typed();
      // Enter has reported the text by now; leaving the field afterwards must not report it again.
      field->setModified(false);
    });
  }
  low_->setAccessibleName(tr("範囲の下限 [K]"));
  high_->setAccessibleName(tr("範囲の上限 [K]"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuddyLabel(tr("範囲(&A):"), low_));
  layout->addWidget(low_);
  layout->addWidget(new QLabel(QStringLiteral("–")));
  layout->addWidget(high_);
  layout->addWidget(new QLabel(QStringLiteral("K")));
}

void TRangeFields::ShowRange(double low, double high) {
  low_->setText(Shown(low));
  high_->setText(Shown(high));
}

void TRangeFields::Clear() {
  low_->clear();
  high_->clear();
}

void TRangeFields::Typed() {
  if (low_->text().trimmed().isEmpty() && high_->text().trimmed().isEmpty()) {
    emit RangeCleared();
    return;
  }
  const std::optional<double> low = Temperature(*low_), high = Temperature(*high_);
  // Until both ends are numbers apart there is no range to take.
  if (low && high && *low != *high) emit RangeTyped(*low, *high);
}

}  // namespace tscsim

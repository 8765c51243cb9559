/*
 * Treats each line by itself: trailing white space goes first, then a line that is empty or ends
 * in a closing mark is skipped, and the others get a stop chosen by HasJapanese.
 */
#include "app/analysis_window/sentence_end.h"

#include <QStringList>

namespace tscsim {

namespace {

// The line must not be empty, since back() needs a character; EndedSentences tests that first.
bool EndsFinished(const QString& line) {
  static const QString finished = QStringLiteral("。．.!?！？:：");
  return finished.contains(line.back());
}

// Kana, kanji and the full-width forms all lie at U+3000 and above.
bool HasJapanese(const QString& line) {
  for (const QChar c : line) {
    if (c.unicode() >= 0x3000) return true;
  }
  return false;
}

}  // namespace

QString EndedSentences(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    if (line.isEmpty() || EndsFinished(line)) continue;
    line += HasJapanese(line) ? QStringLiteral("。") : QStringLiteral(".");
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tscsim

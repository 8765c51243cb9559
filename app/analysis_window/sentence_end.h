// The full stop of the analysis window's sentences: 「。」 after Japanese,
// "." after English (the window's texts in another language), nothing where
// a line ends in a stop, a question, an exclamation or a colon already.
#pragma once

#include <QString>

namespace tscsim {

// Every line of text as a finished sentence:
//   "フィットが終わりました（0.52 s）" -> "フィットが終わりました（0.52 s）。"
//   "2 行目: 数ではありません\n3 行目: 空です" -> "2 行目: 数ではありません。\n3 行目: 空です。"
//   "The fit ended" -> "The fit ended."      "保存しますか。" and "" stay as they are.
QString EndedSentences(const QString& text);

}  // namespace tscsim

// The language the window words the analyses' warnings, notes and faults in:
// the one its texts speak.
#pragma once

#include "app/language.h"
#include "presentation/analysis_words.h"

namespace tscsim {

inline ELanguage WindowWordsLanguage() {
  return LanguageInUse() == TLanguage::English ? ELanguage::English : ELanguage::Japanese;
}

}  // namespace tscsim

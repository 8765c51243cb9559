// What a fit tells while it runs, in the manner of an iteration callback:
// each number of levels it has fitted, then the alternatives its advice
// tries, then each replica refitted for the errors. A front end shows it as
// progress; stopping stays with the settings' cancel flag, which the fit
// looks at far more often.
#pragma once

namespace tscsim {

enum class EFitStage {
  Levels,    // counts of levels fitted, over every background tried
  Advice,    // fits another kinetics, count or background to word the warnings
  Replicas,  // replicas of the data refitted where levels trade
};

struct TFitProgress {
  EFitStage Stage = EFitStage::Levels;
  // Steps of this stage done, of at most Total (a search of the count may end
  // before its last step: its stage then ends with Done equal to Total).
  int Done = 0, Total = 0;
  int Levels = 0;  // the count of levels last fitted, in the stage Levels
};

class TFitObserver {
 public:
  virtual ~TFitObserver() = default;
  // Called between the fit's steps, never from two threads at once, though
  // not always from the thread that called the fit; it should return at once.
  virtual void Progressed(const TFitProgress& progress) = 0;
};

}  // namespace tscsim

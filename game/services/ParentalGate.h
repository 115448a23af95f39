#pragma once

// The grown-ups' check in front of every way out of the game (a store page, a mail) and the
// parents' corner: the written instruction "hold the three dots for 3 seconds". A child who
// cannot read yet taps; a tap, or a hold let go early, never opens it. Counts real time, so a
// paused game cannot open it and a slow frame cannot skip it.
class HoldGate {
 public:
  static constexpr double kHoldSeconds = 3.0;

  // Called every frame with whether the dots are held now and the real time; true from the frame
  // the hold has lasted kHoldSeconds (once passed it stays passed until Reset).
  bool Update(bool held, double realNow) {
    if (passed_) return true;
    if (!held) {
      holding_ = false;
      return false;
    }
    if (!holding_) {
      holding_ = true;
      since_ = realNow;
    }
    passed_ = realNow - since_ >= kHoldSeconds;
    return passed_;
  }
  // How far the hold has come, 0 to 1 (for the ring that fills).
  double Progress(double realNow) const {
    if (passed_) return 1.0;
    if (!holding_) return 0.0;
    const double p = (realNow - since_) / kHoldSeconds;
    return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
  }
  bool Passed() const { return passed_; }
  void Reset() {
    holding_ = false;
    passed_ = false;
  }

 private:
  bool holding_ = false;
  bool passed_ = false;
  double since_ = 0.0;
};

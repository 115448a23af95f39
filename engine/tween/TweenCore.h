#pragma once

// Private to engine/tween: the state behind Tween and Sequence handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;

namespace tween_detail {

// A sequence time before everything in it.
inline constexpr double kBefore = -1e300;
// Times this close count as equal: float frame times summed up must still land on boundaries.
inline constexpr double kEpsilon = 1e-5;

// What a single tween changes. Start values are read by Capture when the tween starts; Apply
// sets the values for a share of the change (0 start, 1 end, beyond for overshooting eases).
// Both return false once the target is gone.
class Tweener {
 public:
  virtual ~Tweener() = default;
  virtual bool Capture() = 0;
  virtual bool Apply(float share) = 0;
};

struct Entry {
  double start = 0.0;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: a callback entry
  std::function<void()> callback;
  double shown = -1.0;  // the child's time as last set, -1 before it was reached
};

struct Core {
  std::uint32_t generation = 0;
  bool alive = true;
  bool isSequence = false;
  bool nested = false;
  std::uint32_t parentSlot = 0;
  std::uint32_t parentGeneration = 0;

  std::string id;
  Handle<Node> target;
  bool hasTarget = false;
  float duration = 0.0f;  // single tweens: one loop
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  std::function<void()> onComplete;

  double elapsed = 0.0;   // top-level clock
  double position = 0.0;  // the time it was last set to
  bool started = false;   // start values read
  std::unique_ptr<Tweener> tweener;

  std::vector<Entry> entries;
  double end = 0.0;        // where Append puts the next tween (intervals included)
  double joinPoint = 0.0;  // start of the last tween added
  double shown = kBefore;  // sequence time as last rendered
  long long loop = 0;      // loop last rendered
};

}  // namespace tween_detail
}  // namespace engine

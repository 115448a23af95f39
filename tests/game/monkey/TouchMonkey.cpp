/*
 * Plays one random touch gesture at a time on the game's scripted fingers and logs what it queued.
 * BeforeFrame is the way in: it refreshes the pointers, screen size and room bounds that the other
 * methods read, then picks a gesture, which aims, queues its steps through script_ and calls Note.
 * Every random choice is drawn from state_ through Uniform, so adding, dropping or moving a single
 * draw changes all that a seed plays afterwards. Where a gesture finds no target and hands over to
 * another, the chain ends in Pan or TapEmpty, which need none. Aiming uses the room as it stands
 * when the gesture is queued, not as it will be when the later steps play.
 */
#include "tests/game/monkey/TouchMonkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/InterfaceDump.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "tests/game/monkey/RoomInvariants.h"

namespace monkey {
namespace {

using engine::InputSpace;

// Bounds the gesture log that a failure prints: Note drops the oldest line once there are more
// than this many.
constexpr std::size_t kRecentKept = 24;

// Every call is made on free fingers, so a refusal is a fault of the monkey itself.
void Must(const engine::Status& status) { EXPECT_TRUE(status.ok()) << status.error(); }

// Four significant digits, not four decimals: 12.3456 prints as 12.35, so a logged point is close
// to the one played but not exact.
std::string At(glm::vec2 p) {
  std::ostringstream s;
  s.precision(4);
  s << '(' << p.x << ", " << p.y << ')';
  return s.str();
}

std::string Name(const ObjectBase& object) { return object.node().Name(); }

}  // namespace

// The seed fills only the low 32 bits of the XOR, so different seeds give different starting
// states, and seed 0 starts from the constant itself.
TouchMonkey::TouchMonkey(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}

// --- random numbers (splitmix64) ---

float TouchMonkey::Uniform(float lo, float hi) {
  // The state only steps by a fixed odd constant; the shifts and multiplications below scramble a
  // copy of it, so the state itself stays a plain counter.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits are kept because a float holds any 24-bit integer exactly; the largest,
  // 16777215, divided by 16777216 stays just under 1.
  const float unit = static_cast<float>(z >> 40) / 16777216.0f;  // 24 bits: [0, 1)
  return lo + (hi - lo) * unit;
}

// Truncation turns a draw into an index: for n = 4, a draw of 2.7 gives 2. The min caps the result
// at n - 1 whatever the float rounding does. n must be at least 1, since 0 would give -1, so
// callers that index a list test it for empty first.
int TouchMonkey::Below(int n) { return std::min(n - 1, static_cast<int>(Uniform(0.0f, static_cast<float>(n)))); }

// The comparison is strict, so p = 0 never succeeds and p = 1 always does. It costs one draw
// either way, unless a condition before it in an && or ?: skips the call.
bool TouchMonkey::Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

// --- aiming ---

bool TouchMonkey::Visible(glm::vec2 p) const {
  // Without a camera there is no view to test against, so everything counts as visible and aiming
  // still works.
  if (camera_ == nullptr) return true;
  const engine::Camera::WorldRect view = camera_->VisibleWorldRect();
  return p.x > view.min.x + 0.05f && p.x < view.max.x - 0.05f && p.y > view.min.y + 0.05f && p.y < view.max.y - 0.05f;
}

// The pick is an index into the candidates in scene order, so the same room and the same draw give
// the same object. With no candidates it returns null without spending a draw.
const ObjectBase* TouchMonkey::AnyObject(bool movable, bool inView) {
  // Fingers land on the screen: what is off it is reached by panning first.
  std::vector<const ObjectBase*> candidates;
  for (const ObjectBase* object : RoomInvariants::LiveObjects(game_->GetEngine())) {
    if (!object->node().ActiveInHierarchy()) continue;
    if (movable && (object->isStaticObject || object->dragAndDrop == nullptr)) continue;
    // Tests a point 0.2 above the object's origin, not its whole shape, so an object partly in
    // view may still be left out.
    if (inView && !Visible(glm::vec2(object->node().Position()) + glm::vec2(0.0f, 0.2f))) continue;
    candidates.push_back(object);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))];
}

// Picks a random point on the object's collider, or just around and above its origin when it has
// no box.
glm::vec2 TouchMonkey::OnObject(const ObjectBase& object) {
  const engine::Node& node = object.node();
  const glm::vec2 at(node.Position());
  const engine::BoxCollider2D* box = node.GetComponent<engine::BoxCollider2D>();
  if (box == nullptr) return at + glm::vec2(Uniform(-0.2f, 0.2f), Uniform(0.0f, 0.5f));
  const glm::vec2 scale(node.LossyScale());
  // The scale's sign is dropped here because a mirrored object would otherwise give a negative
  // half and swap the bounds of the draw; the offset below keeps the sign, so it flips with the
  // object. The factor 0.45 instead of 0.5 keeps the point off the rim: a box 2 wide is hit within
  // 0.9 of its middle.
  const glm::vec2 half = box->Size() * glm::abs(scale) * 0.45f;
  return at + box->Offset() * scale + glm::vec2(Uniform(-half.x, half.x), Uniform(-half.y, half.y));
}

glm::vec2 TouchMonkey::InView() {
  if (camera_ == nullptr) return {Uniform(roomMinX_, roomMaxX_), Uniform(-5.0f, 5.0f)};
  const engine::Camera::WorldRect view = camera_->VisibleWorldRect();
  // The margin of 0.1 is wider than the 0.05 in Visible, so a point drawn here also passes that
  // test.
  return {Uniform(view.min.x + 0.1f, view.max.x - 0.1f), Uniform(view.min.y + 0.1f, view.max.y - 0.1f)};
}

// Spans the whole width between the room's edges, so the point may well be out of view.
glm::vec2 TouchMonkey::InRoom() { return {Uniform(roomMinX_, roomMaxX_), Uniform(-5.0f, 5.0f)}; }

glm::vec2 TouchMonkey::PastRoomEdge() {
  // With edges at -10 and 45, x lands between -18 and -10.3 or between 45.3 and 53.
  const float x = Chance(0.5f) ? roomMinX_ - Uniform(0.3f, 8.0f) : roomMaxX_ + Uniform(0.3f, 8.0f);
  return {x, Uniform(-7.0f, 7.0f)};
}

glm::vec2 TouchMonkey::OffScreenPixels() {
  // Somewhere in a band half a screen wide around the screen, outside it on at least one axis.
  glm::vec2 p(Uniform(-0.5f, 1.5f) * screen_.x, Uniform(-0.5f, 1.5f) * screen_.y);
  // The first draw may fall on the screen, so one axis is always replaced by a value at least one
  // pixel outside. On a screen 1280 wide, case 0 gives x from -640 to -1 and case 1 from 1281 to
  // 1920.
  switch (Below(4)) {
    case 0:
      p.x = -Uniform(1.0f, 0.5f * screen_.x);
      break;
    case 1:
      p.x = screen_.x + Uniform(1.0f, 0.5f * screen_.x);
      break;
    case 2:
      p.y = -Uniform(1.0f, 0.5f * screen_.y);
      break;
    default:
      p.y = screen_.y + Uniform(1.0f, 0.5f * screen_.y);
      break;
  }
  return p;
}

glm::vec2 TouchMonkey::DropTarget() {
  // One draw decides among all the targets: 40% a host, 15% another object, 35% a point in view
  // and 10% anywhere in the room. A branch that finds nothing falls through to the next, so a pick
  // of 0.3 with no host tries an object and then takes a point in view.
  const float pick = Uniform(0.0f, 1.0f);
  if (pick < 0.4f) {
    // Onto furniture or into a container, just above where things rest on it; now and then one
    // out of view, which the camera scrolls to while the finger holds the object at the edge.
    const bool inView = Chance(0.75f);
    std::vector<const ObjectBase*> hosts;
    for (const ObjectBase* object : RoomInvariants::LiveObjects(game_->GetEngine())) {
      // The dragAndDrop test is needed for the host chosen below, whose trnTop is read through it
      // without another check.
      if (!object->isHaveChildren || object->dragAndDrop == nullptr || !object->node().ActiveInHierarchy()) continue;
      if (inView && !Visible(glm::vec2(object->node().Position()))) continue;
      hosts.push_back(object);
    }
    if (!hosts.empty()) {
      const ObjectBase& host = *hosts[static_cast<std::size_t>(Below(static_cast<int>(hosts.size())))];
      const engine::Node* top = host.dragAndDrop->trnTop;
      const glm::vec2 base(top != nullptr ? top->Position() : host.node().Position());
      return base + glm::vec2(Uniform(-0.4f, 0.4f), Uniform(0.0f, 0.8f));
    }
  }
  if (pick < 0.55f) {
    // Onto another object: a character's hands, a pile.
    if (const ObjectBase* other = AnyObject(true, true)) {
      return OnObject(*other) + glm::vec2(0.0f, Uniform(0.0f, 0.6f));
    }
  }
  if (pick < 0.9f) return InView();
  return InRoom();
}

// --- the gestures ---

void TouchMonkey::Note(std::int64_t frame, const std::string& kind, const std::string& what) {
  // Gestures call this once their steps are queued, and one that hands over leaves the logging to
  // the other, so the counts tell what was really played rather than what was first picked.
  ++counts_[kind];
  recent_.push_back("frame " + std::to_string(frame) + ": " + kind + " " + what);
  if (recent_.size() > kRecentKept) recent_.pop_front();
}

void TouchMonkey::TapObject(std::int64_t frame) {
  const ObjectBase* object = AnyObject(false, true);
  if (object == nullptr) return TapEmpty(frame);
  const glm::vec2 at = OnObject(*object);
  // Some presses are held past the tap limit.
  const float held = Uniform(0.0f, 0.3f);
  Must(script_->Tap(at, held));
  Note(frame, "tap", Name(*object) + " at " + At(at) + " held " + std::to_string(held) + " s");
}

void TouchMonkey::TapEmpty(std::int64_t frame) {
  // Any point in view will do; nothing looks for an object there, so the tap may also land on one.
  const glm::vec2 at = InView();
  Must(script_->Tap(at, Uniform(0.02f, 0.15f)));
  Note(frame, "tap-empty", "at " + At(at));
}

void TouchMonkey::DragObject(std::int64_t frame) {
  const ObjectBase* object = AnyObject(true, true);
  if (object == nullptr) return Pan(frame);
  const glm::vec2 from = OnObject(*object);
  std::string path = Name(*object) + " from " + At(from);
  Must(script_->Press(0, from));
  Must(script_->Hold(0, Uniform(0.0f, 0.3f)));
  // One to three legs, so the object is often carried past one target and let go over another. All
  // the targets are drawn now, before the finger has gone down.
  const int legs = 1 + Below(3);
  for (int i = 0; i < legs; ++i) {
    const glm::vec2 to = DropTarget();
    Must(script_->MoveTo(0, to, Uniform(0.05f, 1.0f)));
    path += " to " + At(to);
  }
  if (Chance(0.5f)) Must(script_->Hold(0, Uniform(0.0f, 0.5f)));
  Must(script_->Release(0));
  Note(frame, "drag", path);
}

void TouchMonkey::TakeStairs(std::int64_t frame) {
  const ObjectBase* stairs = nullptr;
  for (const ObjectBase* object : RoomInvariants::LiveObjects(game_->GetEngine())) {
    // With several stairs the last active one in scene order wins.
    if (object->objectID == ObjectID::ID::StairObject && object->node().ActiveInHierarchy()) stairs = object;
  }
  if (stairs == nullptr || camera_ == nullptr) return DragObject(frame);
  const glm::vec2 stairsAt(stairs->node().Position());
  if (!Visible(stairsAt + glm::vec2(0.0f, 1.0f))) {
    // Pan toward the stairs first: the finger moves the other way.
    const float pixelsPerUnit = screen_.y / 10.0f;
    // The finger travels move times pixelsPerUnit, centred on the screen, taking the view as 10
    // units high. On a 1280 by 720 screen that is 72 pixels a unit: stairs 5 units to the right
    // send the finger from x 820 to 460. The clamp to 10 units keeps both ends on such a screen,
    // at 1000 and 280.
    const float move = std::clamp(stairsAt.x - camera_->node().Position().x, -10.0f, 10.0f);
    const glm::vec2 from(screen_.x / 2.0f + move * pixelsPerUnit / 2.0f, screen_.y * 0.9f);
    const glm::vec2 to(screen_.x / 2.0f - move * pixelsPerUnit / 2.0f, screen_.y * 0.9f);
    Must(script_->Drag(from, to, 0.5, 0.05, engine::InputSpace::Screen));
    Note(frame, "pan", "toward the stairs");
    // Only the pan is queued this time; a later call that finds the stairs in view goes on to
    // carry a character.
    return;
  }
  const ObjectBase* character = nullptr;
  for (const ObjectBase* object : RoomInvariants::LiveObjects(game_->GetEngine())) {
    // Each active character costs the draws of OnObject, even if it turns out not to be visible,
    // and the last visible one is taken. The press point below is drawn afresh.
    if (object->IsCharacter() && object->node().ActiveInHierarchy() && Visible(OnObject(*object))) character = object;
  }
  if (character == nullptr) return DragObject(frame);
  const glm::vec2 from = OnObject(*character);
  const engine::Node* top = stairs->dragAndDrop != nullptr ? stairs->dragAndDrop->trnTop : nullptr;
  const glm::vec2 to = glm::vec2(top != nullptr ? top->Position() : stairs->node().Position()) +
                       glm::vec2(Uniform(-0.3f, 0.3f), Uniform(0.2f, 0.8f));
  Must(script_->Drag(from, to, Uniform(0.3f, 1.0f), Uniform(0.0f, 0.2f)));
  Note(frame, "stairs", Name(*character) + " from " + At(from) + " to " + At(to));
}

void TouchMonkey::Flick(std::int64_t frame) {
  const ObjectBase* object = AnyObject(true, true);
  if (object == nullptr) return TapEmpty(frame);
  const glm::vec2 from = OnObject(*object);
  const float angle = Uniform(0.0f, 6.2831853f);
  const glm::vec2 to = from + Uniform(0.3f, 6.0f) * glm::vec2(std::cos(angle), std::sin(angle));
  // Times are whole multiples of the game's fixed step, so the move takes one to three frames. At
  // 60 frames a second, 6 units in one frame is a speed of 360 units a second.
  const int frames = 1 + Below(3);
  Must(script_->Press(0, from));
  Must(script_->MoveTo(0, to, frameSeconds_ * static_cast<float>(frames)));
  if (Chance(0.5f)) Must(script_->Hold(0, frameSeconds_ * static_cast<float>(Below(3))));
  Must(script_->Release(0));
  Note(frame, "flick",
       Name(*object) + " from " + At(from) + " to " + At(to) + " in " + std::to_string(frames) + " frames");
}

void TouchMonkey::TwoFingers(std::int64_t frame) {
  const ObjectBase* first = AnyObject(true, true);
  // Nothing keeps this from being the same object as the first, so both fingers may press one
  // thing.
  const ObjectBase* second = AnyObject(true, true);
  if (first == nullptr || second == nullptr) return TapEmpty(frame);
  const glm::vec2 a = OnObject(*first);
  const glm::vec2 b = Chance(0.6f) ? OnObject(*second) : InView();
  const float dragSeconds = Uniform(0.1f, 1.2f);
  switch (Below(3)) {
    case 0: {
      // A second finger lands while the first carries something, and lifts again at any time.
      Must(script_->Drag(a, DropTarget(), dragSeconds, Uniform(0.0f, 0.2f)));
      // A hold queued before the press works as a delay. With a drag of 0.5 s the second finger
      // lands 0 to 0.7 s in, so it can also come down after the drag itself has ended.
      Must(script_->Hold(1, Uniform(0.0f, dragSeconds + 0.2f)));
      Must(script_->Press(1, b));
      if (Chance(0.5f)) Must(script_->MoveTo(1, InView(), Uniform(0.05f, 0.8f)));
      Must(script_->Hold(1, Uniform(0.0f, 0.8f)));
      Must(script_->Release(1));
      Note(frame, "two-fingers", "carry " + Name(*first) + " from " + At(a) + ", second finger at " + At(b));
      break;
    }
    case 1: {
      // Both fingers at once, lifted in either order.
      Must(script_->Press(0, a));
      Must(script_->Press(1, b));
      Must(script_->MoveTo(0, DropTarget(), dragSeconds));
      Must(script_->MoveTo(1, DropTarget(), Uniform(0.1f, 1.2f)));
      // Each finger has its own move and hold times, and these, not the order of the calls here,
      // decide which one lifts first.
      Must(script_->Hold(0, Uniform(0.0f, 0.3f)));
      Must(script_->Release(0));
      Must(script_->Hold(1, Uniform(0.0f, 0.3f)));
      Must(script_->Release(1));
      Note(frame, "two-fingers", "together on " + Name(*first) + " at " + At(a) + " and " + At(b));
      break;
    }
    default: {
      // The second finger is down first; the first then presses and drags.
      Must(script_->Press(1, b));
      // The two delays are drawn apart, so the fingers may overlap or not: a hold of 0.8 s against
      // a wait of 0.2 s overlaps, while 0.1 s against 0.4 s leaves the second finger lifted before
      // the first lands.
      Must(script_->Hold(1, Uniform(0.0f, 1.0f)));
      Must(script_->Release(1));
      Must(script_->Hold(0, Uniform(0.0f, 0.5f)));
      Must(script_->Drag(a, DropTarget(), dragSeconds, Uniform(0.0f, 0.2f)));
      Note(frame, "two-fingers", "second finger first at " + At(b) + ", then " + Name(*first) + " from " + At(a));
      break;
    }
  }
}

void TouchMonkey::OffScreen(std::int64_t frame) {
  const ObjectBase* object = AnyObject(true, true);
  if (object == nullptr) return Pan(frame);
  const glm::vec2 from = OnObject(*object);
  Must(script_->Press(0, from));
  Must(script_->Hold(0, Uniform(0.0f, 0.2f)));
  std::string path = Name(*object) + " from " + At(from);
  if (Chance(0.5f)) {
    const glm::vec2 pixels = OffScreenPixels();
    Must(script_->MoveTo(0, pixels, Uniform(0.05f, 1.0f), InputSpace::Screen));
    path += " to pixels " + At(pixels);
  } else {
    const glm::vec2 past = PastRoomEdge();
    Must(script_->MoveTo(0, past, Uniform(0.2f, 2.0f)));
    path += " past the room's edge to " + At(past);
  }
  if (Chance(0.4f)) Must(script_->Hold(0, Uniform(0.0f, 1.5f)));
  // Let go outside in 45% of cases, cancelled in 25%, and brought back into view in 30%. Each
  // branch has to end in Release or Cancel, or finger 0 would not be free for the next gesture.
  const float end = Uniform(0.0f, 1.0f);
  if (end < 0.45f) {
    Must(script_->Release(0));
    path += ", let go there";
  } else if (end < 0.7f) {
    // Systems take a touch away when it slides off the glass.
    Must(script_->Cancel(0));
    path += ", taken away";
  } else {
    const glm::vec2 back = InView();
    Must(script_->MoveTo(0, back, Uniform(0.05f, 0.8f)));
    Must(script_->Release(0));
    path += ", back to " + At(back);
  }
  Note(frame, "off-screen", path);
}

void TouchMonkey::LongPress(std::int64_t frame) {
  // Objects that cannot be moved count too. Without an object, by chance or because none is in
  // view, the press goes to a random point in view.
  const ObjectBase* object = Chance(0.7f) ? AnyObject(false, true) : nullptr;
  const glm::vec2 at = object != nullptr ? OnObject(*object) : InView();
  const float held = Uniform(0.8f, 4.0f);
  Must(script_->Press(0, at));
  // The hold is split in two so that the small move can come in the middle; when it does, the
  // press lasts 0.2 s longer than the time logged.
  Must(script_->Hold(0, held * 0.5f));
  // A finger never stays quite still; this stays under the drag threshold.
  if (Chance(0.5f)) Must(script_->MoveTo(0, at + glm::vec2(Uniform(-0.1f, 0.1f), Uniform(-0.1f, 0.1f)), 0.2));
  Must(script_->Hold(0, held * 0.5f));
  Must(script_->Release(0));
  Note(frame, "long-press",
       (object != nullptr ? Name(*object) : std::string("nothing")) + " at " + At(at) + " for " + std::to_string(held) +
           " s");
}

void TouchMonkey::Pan(std::int64_t frame) {
  // Half the pans go looking for something in another part of the room.
  float by = Uniform(-12.0f, 12.0f);
  // Looks through the whole room, not just the view. The distance is camera minus object because
  // the view moves against the finger: with the camera at 5 and the object at 20, -15 is clamped
  // to -14 and the finger goes left.
  const ObjectBase* sought = Chance(0.5f) ? AnyObject(false, false) : nullptr;
  if (sought != nullptr && camera_ != nullptr) {
    by = std::clamp(camera_->node().Position().x - sought->node().Position().x, -14.0f, 14.0f);
  }
  const glm::vec2 from = InView();
  const glm::vec2 to = from + glm::vec2(by, Uniform(-1.0f, 1.0f));
  Must(script_->Drag(from, to, Uniform(0.1f, 1.0f), Uniform(0.0f, 0.1f)));
  Note(frame, "pan", "from " + At(from) + " to " + At(to) + (sought != nullptr ? " towards " + Name(*sought) : ""));
}

void TouchMonkey::Canceled(std::int64_t frame) {
  const ObjectBase* object = AnyObject(true, true);
  const glm::vec2 at = object != nullptr ? OnObject(*object) : InView();
  Must(script_->Press(0, at));
  Must(script_->Hold(0, Uniform(0.0f, 0.4f)));
  if (Chance(0.6f)) Must(script_->MoveTo(0, DropTarget(), Uniform(0.05f, 0.6f)));
  // Ends with Cancel where a drag would end with Release, after a move in 60% of cases, so both a
  // resting press and a carried object get interrupted.
  Must(script_->Cancel(0));
  Note(frame, "canceled", (object != nullptr ? Name(*object) : std::string("nothing")) + " at " + At(at));
}

void TouchMonkey::QuickTaps(std::int64_t frame) {
  const ObjectBase* object = AnyObject(false, true);
  if (object == nullptr) return TapEmpty(frame);
  const glm::vec2 at = OnObject(*object);
  const int taps = 2 + Below(3);
  for (int i = 0; i < taps; ++i) {
    Must(script_->Tap(at, Uniform(0.0f, 0.1f)));
    // The hold after each tap is the gap before the next, from none at all up to 0.15 s.
    Must(script_->Hold(0, Uniform(0.0f, 0.15f)));
  }
  Note(frame, "quick-taps", std::to_string(taps) + " on " + Name(*object) + " at " + At(at));
}

// Returning false queues nothing, and BeforeFrame then goes on to pick another gesture in the same
// frame.
bool TouchMonkey::TapRing(std::int64_t frame) {
  const EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(game_->GetEngine());
  if (view == nullptr || view->emoTabs == nullptr || !view->emoTabs->IsShown() || view->emoGroupUI == nullptr ||
      !view->emoGroupUI->ActiveInHierarchy()) {
    return false;
  }
  std::vector<engine::Button*> buttons;
  for (engine::Button* b : view->emoTabs->node().GetComponentsInChildren<engine::Button>()) {
    // Buttons without a RectTransform are left out because the aim point below comes from its
    // screen rectangle.
    if (b != nullptr && b->node().GetComponent<engine::RectTransform>() != nullptr) buttons.push_back(b);
  }
  if (buttons.empty()) return false;
  engine::Button& button = *buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
  const engine::UiRect rect = button.node().GetComponent<engine::RectTransform>()->ScreenRect();
  const glm::vec2 at = rect.Center();
  Must(script_->Tap(at, Uniform(0.02f, 0.15f), engine::InputSpace::Screen));
  Note(frame, "tap-ring", button.node().Name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " px");
  return true;
}

void TouchMonkey::Contacts(std::int64_t frame) {
  // The contact list: opened when closed; when open, a friend or neighbour tapped (calling them in
  // or sending them away), now and then closed again.
  const std::vector<InterfaceEntry> ui = ListInterface(game_->GetEngine());
  std::vector<const InterfaceEntry*> contacts;
  const InterfaceEntry* close = nullptr;
  const InterfaceEntry* open = nullptr;
  for (const InterfaceEntry& e : ui) {
    if (!e.visible || !e.interactable) continue;
    // rfind with position 0 is a prefix test: names that begin with Contact count as entries,
    // except Contacts itself, and ButtonContacts does not match because it begins with Button.
    if (e.name.rfind("Contact", 0) == 0 && e.name != "Contacts") contacts.push_back(&e);
    if (e.path.find("Contacts/Box/ButtonClose") != std::string::npos) close = &e;
    if (e.name == "ButtonContacts") open = &e;
  }
  const InterfaceEntry* target = nullptr;
  // Entries found here mean the list is open: 85% of the time one is tapped, otherwise the close
  // button. The open button is the choice when there are no entries, or when closing was drawn but
  // no close button was found.
  if (!contacts.empty() && !Chance(0.15f)) {
    target = contacts[static_cast<std::size_t>(Below(static_cast<int>(contacts.size())))];
  } else if (close != nullptr && !contacts.empty()) {
    target = close;
  } else {
    target = open;
  }
  // This must come before the comparison with open below, since two null pointers would compare
  // equal. Returning here leaves contactsNext_ as it was, so a turn already promised to the list
  // is still due.
  if (target == nullptr) return TapEmpty(frame);
  // Once the list is open, the next gesture picks from it before anything else closes it.
  contactsNext_ = target == open;
  const glm::vec2 at = target->min + target->size * 0.5f;
  Must(script_->Tap(at, Uniform(0.03f, 0.12f), engine::InputSpace::Screen));
  Note(frame, "contacts", target->name + " at " + At(at) + " px");
}

void TouchMonkey::BeforeFrame(Game& game, std::int64_t frame) {
  game_ = &game;
  script_ = game.Script();
  if (script_ == nullptr || script_->IsBusy()) return;
  // Counts down only while the script is idle, so the pause starts after the last gesture has
  // ended. It is 0 in 35% of cases, otherwise below 20 frames, or now and then below 120.
  if (pause_ > 0) {
    --pause_;
    return;
  }
  engine::Engine& eng = game.GetEngine();
  const GameManager* store = GameManager::OpenIn(eng);
  // No room is open, so nothing is queued; the next frame tries again.
  if (store == nullptr) return;
  camera_ = store->RoomCamera();
  frameSeconds_ = game.Options().fixedDelta;
  screen_ = eng.Module<engine::Cameras>().ScreenSize();
  const CheckObjectDrag* touches = store->checkObjectDrag.Get();
  // The scene is searched only when the store holds no reference. If that fails too, the room
  // bounds keep their last values, at first those set in the header.
  if (touches == nullptr) touches = store->node().GetScene()->FindComponent<CheckObjectDrag>();
  if (touches != nullptr) {
    roomMinX_ = touches->minPosX;
    roomMaxX_ = touches->maxPosX;
  }

  // The order of the tests matters: with stairs switched off Chance is never reached, so no draw
  // is spent and a seed plays the same gestures as it would without this block.
  if (!contactsNext_ && takesStairs_ && Chance(0.15f)) {
    TakeStairs(frame);
    pause_ = Below(20);
    return;
  }
  // An open ring is tapped often, as a child would; an open contact list goes first.
  if (!contactsNext_ && Chance(0.4f) && TapRing(frame)) {
    pause_ = Below(20);
    return;
  }
  // The value 100 lies past every threshold and leads straight to Contacts without a draw.
  // Otherwise the thresholds are running totals, so a gesture's share is the gap to the one
  // before: 46 to 58 gives Flick 12%. Changing one threshold also changes the share of its
  // neighbour.
  const float pick = contactsNext_ ? 100.0f : Uniform(0.0f, 100.0f);
  if (pick < 16.0f) {
    TapObject(frame);
  } else if (pick < 22.0f) {
    TapEmpty(frame);
  } else if (pick < 46.0f) {
    DragObject(frame);
  } else if (pick < 58.0f) {
    Flick(frame);
  } else if (pick < 68.0f) {
    TwoFingers(frame);
  } else if (pick < 80.0f) {
    OffScreen(frame);
  } else if (pick < 86.0f) {
    LongPress(frame);
  } else if (pick < 91.0f) {
    Pan(frame);
  } else if (pick < 95.0f) {
    Canceled(frame);
  } else if (pick < 96.5f) {
    QuickTaps(frame);
  } else {
    Contacts(frame);
  }
  // Often the next gesture comes while things still fall or hop; sometimes the room rests.
  pause_ = Chance(0.35f) ? 0 : Below(Chance(0.1f) ? 120 : 20);
}

}  // namespace monkey

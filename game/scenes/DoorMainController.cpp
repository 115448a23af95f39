/*
 * Sends the player, and sometimes a character, through a door to another floor. A tap followed
 * across frames by Update and a character handed over through the floor-door link pass the same
 * checks, set isClicked and meet in Leave, which announces the scene change and starts the delayed
 * load. A successful departure leaves isClicked set, so the door cannot be taken twice; a failed
 * character transfer clears it. ClickBack takes a shorter path to the same LoadAfter.
 */
#include "game/scenes/DoorMainController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/BlockRaycastUI.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/world/ObjectBase.h"
#include "game/world/PhysicsLayers.h"
#include "game/world/RoomTransfer.h"

namespace {
// A press that moves further than this before it lifts is a drag, not a tap.
constexpr float kTapSlop = 0.2f;
}  // namespace

// Each door stores the same function here and it captures nothing, so it does not matter which
// door wrote it last: the door to act on arrives as an argument.
void DoorMainController::Awake() {
  // Every door answers for its own collider; the link only finds the door under the ray.
  FloorDoorLinks::Of(GetEngine()).transitionStair = [](engine::Node& door, ObjectBase& character) {
    DoorMainController* controller = door.GetComponent<DoorMainController>();
    return controller != nullptr && controller->TransitionStair(character);
  };
}

// The scene-load flag is shared by all doors, so once one door has raised it in Leave, the others
// are refused as well.
bool DoorMainController::IsFree() const {
  if (const engine::Node* panel = objUI.Get(); panel != nullptr && panel->ActiveInHierarchy()) return false;
  if (isClicked || BlockRaycastUI::IsBlockRaycast(GetEngine())) return false;
  return !scene_flow::IsLoadScene(GetEngine());
}

bool DoorMainController::IsOverDoor(glm::vec2 world) const {
  // Layer 13 becomes bit 13 (8192), so the query sees floor-door colliders and nothing else.
  const std::uint32_t doorMask = 1u << PhysicsLayers::kFloorDoor;
  auto& physics = GetEngine().Module<engine::Physics2D>();
  // Every overlap is checked, not just the first, so another door's collider at the same point
  // cannot hide this one.
  for (const engine::Collider2D* collider : physics.OverlapPointAll(world, doorMask)) {
    if (collider->GetNode() == &node()) return true;
  }
  return false;
}

void DoorMainController::Update() {
  const engine::Input* input = GetEngine().FindModule<engine::Input>();
  if (input == nullptr) return;
  if (input->WasPressedThisFrame(0)) {
    // Dropping the old press first means a press that starts elsewhere cannot be completed as a
    // tap by its release.
    pressedAt_.reset();
    const glm::vec2 world(PrimaryPointerWorld(*input));
    // A press on something that can be picked up in front of the door is meant for that thing.
    const std::uint32_t objectMask = 1u << PhysicsLayers::kObject;
    const bool onObject = !GetEngine().Module<engine::Physics2D>().OverlapPointAll(world, objectMask).empty();
    if (!IsPressOverInterface(GetEngine()) && !onObject && IsOverDoor(world)) pressedAt_ = world;
    return;
  }
  if (pressedAt_ && input->WasReleasedThisFrame(0)) {
    const glm::vec2 world(PrimaryPointerWorld(*input));
    // Only the two end points count, in world units: from (1, 1) to (1.1, 1) is 0.1 and a tap, to
    // (1.3, 1) is 0.3 and a drag even if it ends on the door.
    const bool tap = glm::distance(world, *pressedAt_) <= kTapSlop && IsOverDoor(world);
    pressedAt_.reset();
    if (tap) OnTap();
  }
}

void DoorMainController::OnTap() {
  // IsFree repeats this test, but it has to come before the internet check too, or a tap under an
  // open panel would bring up the notice.
  if (const engine::Node* panel = objUI.Get(); panel != nullptr && panel->ActiveInHierarchy()) return;
  TransitionGate* gate = TransitionGate::OpenIn(GetEngine());
  if (gate != nullptr && !gate->HasInternet()) {
    // Returning before isClicked is set leaves the door usable once the connection is back.
    gate->ShowNoInternet(true);
    return;
  }
  if (!IsFree() || !Accepts(sceneName)) return;
  isClicked = true;
  Leave();
}

bool DoorMainController::TransitionStair(ObjectBase& character) {
  if (!IsFree() || !character.IsCharacter() || !Accepts(sceneName)) return false;
  isClicked = true;
  // The character may be gone by the next frame, so a handle travels instead of the reference;
  // isClicked already holds the door meanwhile.
  Routines().Start(SendNextFrame(engine::Handle<ObjectBase>(&character)));
  return true;
}

engine::Routine DoorMainController::SendNextFrame(engine::Handle<ObjectBase> character) {
  co_await engine::NextFrame();
  ObjectBase* traveller = character.Get();
  if (traveller == nullptr || !room_transfer::SendCharacter(*traveller)) {
    // Nobody went: the door is free again and the character stays where it was let go of.
    isClicked = false;
    co_return;
  }
  Leave();
}

void DoorMainController::Leave() {
  engine::Engine& eng = GetEngine();
  scene_flow::SetIsLoadScene(eng, true);
  // BeginSceneChange clears the previous "loaded" report and names the target before the overlay
  // goes up. It runs even when timeWait is 0 and no overlay is shown.
  if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) {
    loading->BeginSceneChange(sceneName);
    if (timeWait > 0.0f) loading->ShowOverlay();
  }
  if (engine::PlainStore* plain = scene_keys::PlainOf(eng))
    plain->SetString(std::string(scene_keys::kSceneStay), sceneName);
  Routines().Start(LoadAfter(timeWait));
  if (!log.empty()) EventTrackingLog(log);
}

void DoorMainController::ClickBack() {
  if (!Accepts(sceneName)) return;
  engine::Engine& eng = GetEngine();
  if (engine::PlainStore* plain = scene_keys::PlainOf(eng)) plain->SetInt(std::string(scene_keys::kNoLoading), 1);
  InstanceLoading* loading = InstanceLoading::OpenIn(eng);
  if (loading != nullptr && timeWait > 0.0f) loading->ShowOverlay();
  Routines().Start(LoadAfter(timeWait));
  // Has to follow ShowOverlay, which sets isStillLoading on an overlay that is already up; in the
  // other order that overlay would go on waiting.
  if (loading != nullptr) loading->LoadDone();
  if (!log.empty()) EventTrackingLog(log);
}

engine::Routine DoorMainController::LoadAfter(float seconds) {
  if (seconds > 0.0f) co_await engine::WaitSeconds(seconds);
  LoadThisScene();
}

// The floor loader plays the click and sets the music as the door says.
void DoorMainController::LoadThisScene() { LoadAnotherFloor(sceneName); }

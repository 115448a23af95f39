/*
 * Turns a press on a node's collider into its authored actions and code listeners. Update calls
 * Invoke on the frame of the press, if the interface has not claimed it and the point lies on this
 * node. Run picks the operation by the action's name; an action it cannot carry out is skipped and
 * the rest still run.
 */
#include "game/interaction/TriggerEvent.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/BlockRaycastUI.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/ObjectBase.h"

namespace {

void Run(const TriggerEventAction& action) {
  engine::Node* target = action.target.Get();
  if (target == nullptr || target->IsMarkedForDestroy()) return;
  const std::string& call = action.call;
  if (call == "Activate") return target->SetActive(true);
  if (call == "Deactivate") return target->SetActive(false);
  if (call == "ToggleActive") return target->SetActive(!target->ActiveSelf());
  // The node calls are handled above, so they also work on a node without an ObjectBase.
  ObjectBase* object = target->GetComponent<ObjectBase>();
  if (object == nullptr) {
    engine::LogLine() << "INTERACTION: '" << target->Path() << "' has no world object for '" << call << "'";
    return;
  }
  if (call == "OnState") return object->OnState(false);
  if (call == "OffState") return object->OffState(false);
  if (call == "PlayAnimObject") return object->PlayAnimObject(false);
  if (call == "StopAnimObject") return object->StopAnimObject();
  if (call == "StartEffect") return object->StartEffect();
  if (call == "StopEffect") return object->StopEffect();
  engine::LogLine() << "INTERACTION: unknown trigger action '" << call << "' on '" << target->Path() << "'";
}

}  // namespace

void TriggerEvent::Invoke() {
  for (const TriggerEventAction& action : events) Run(action);
  // A listener must not add another to this trigger here, since push_back may move the storage
  // being walked.
  for (const auto& listener : listeners_) listener();
}

void TriggerEvent::Update() {
  engine::Engine& eng = node().GetScene()->GetEngine();
  const engine::Input* input = eng.FindModule<engine::Input>();
  if (input == nullptr || !input->WasPressedThisFrame(0)) return;
  const engine::Engine& engine = node().GetScene()->GetEngine();
  if (BlockRaycastUI::IsBlockRaycast(engine) || IsPressOverInterface(engine)) return;
  const glm::vec2 pointer(PrimaryPointerWorld(*input));
  // Every collider found under the point is looked at, so one lying over this node does not hide
  // it.
  for (const engine::Collider2D* collider : eng.Module<engine::Physics2D>().OverlapPointAll(pointer)) {
    if (collider->GetNode() == &node()) {
      Invoke();
      // Leaving at the first match makes a node with several shapes fire once per press.
      return;
    }
  }
}

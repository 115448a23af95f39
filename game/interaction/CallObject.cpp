/*
 * Three entry points start the same CallOut routine and differ only in the position they hand it:
 * none, the pointer's, or this node's plus the offset. CallOut waits for the template,
 * instantiates it in this node's scene and then places it. Only the third entry point uses the
 * isWaiting gate.
 */
#include "game/interaction/CallObject.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/interaction/PrimaryPointer.h"

void CallObject::CallOutObjectWithoutAds() { Routines().Start(CallOut(objectCall, std::nullopt)); }

void CallObject::CallOutObjectWithoutAdsOnHand() {
  const engine::Input& input = node().GetScene()->GetEngine().Module<engine::Input>();
  // The point is taken at the press, so a finger that moves during the load does not shift the
  // instance.
  Routines().Start(CallOut(objectCall, PrimaryPointerWorld(input)));
}

void CallObject::CallOutObjectWithoutAdsOnThis() {
  if (isWaiting) return;
  // The wait runs from the press, not from the finished load: with waitTime 2, a press after 1.5
  // seconds is ignored.
  if (waitTime > 0.0f) {
    isWaiting = true;
    Routines().Start(Wait(waitTime));
  }
  Routines().Start(CallOut(objectCall, node().Position() + offset));
}

engine::Routine CallObject::Wait(float seconds) {
  co_await engine::WaitSeconds(seconds);
  DoneWaiting();
}

engine::Routine CallObject::CallOut(engine::AssetRef key, std::optional<glm::vec3> at) {
  if (key.Empty()) co_return;
  engine::Engine& eng = node().GetScene()->GetEngine();
  engine::AssetHandle<engine::TemplateData> load = eng.Assets().LoadAsync<engine::TemplateData>(key.key);
  if (!load.IsDone()) co_await engine::Await(load);
  if (!load.Ok()) {
    engine::LogLine() << "INTERACTION: nothing to call out (" << load.Error() << ")";
    eng.Assets().Release(load);
    co_return;
  }
  auto made = eng.Scenes().GetInstantiator().Instantiate(*load.Get(), *node().GetScene(), nullptr);
  // Released only after Instantiate has read the template.
  eng.Assets().Release(load);
  if (!made) {
    engine::LogLine() << "INTERACTION: " << made.error();
    co_return;
  }
  if (at) {
    (*made)->SetPosition(*at);
    (*made)->SetEulerAngles(glm::vec3(0.0f));
  }
}

/*
 * Takes a character out of the open room. SendCharacter makes its checks first, hands the GUIDs
 * gathered by TravellersOf to the room store, and only when the store accepts them names the
 * arriving character and destroys its node.
 */
#include "game/world/RoomTransfer.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"

namespace room_transfer {

namespace {

void CollectTree(const engine::Node& node, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    const engine::Node* child = node.GetChild(i);
    // The skip covers the whole subtree: what hangs under a child already marked for destruction
    // does not travel either.
    if (child == nullptr || child->IsMarkedForDestroy()) continue;
    if (const ObjectBase* object = child->GetComponent<ObjectBase>();
        object != nullptr && !object->GuidObject().empty()) {
      out.push_back(object->GuidObject());
    }
    CollectTree(*child, out);
  }
}

}  // namespace

std::vector<std::string> TravellersOf(const ObjectBase& character) {
  std::vector<std::string> out{character.GuidObject()};
  CollectTree(character.node(), out);
  return out;
}

bool SendCharacter(ObjectBase& character) {
  if (!character.IsCharacter() || character.node().IsMarkedForDestroy()) {
    engine::LogLine() << "WORLD: '" << character.node().Path() << "' is no character; nothing leaves the room";
    return false;
  }
  engine::Scene* scene = character.node().GetScene();
  GameManager* store = scene == nullptr ? nullptr : GameManager::OpenIn(scene->GetEngine());
  SDKManager* sdk = scene == nullptr ? nullptr : SDKManager::OpenIn(scene->GetEngine());
  if (store == nullptr || sdk == nullptr) {
    engine::LogLine() << "WORLD: no room to leave for '" << character.node().Path() << "'";
    return false;
  }
  // A refusal returns before either write below, so the character stays as it was.
  if (!store->AddDataCharacterOnScene(TravellersOf(character))) return false;
  sdk->guidCharacterTransition = character.GuidObject();
  // This comes last because the steps above still read the character's GUID and tree.
  engine::Destroy(&character.node());
  return true;
}

}  // namespace room_transfer

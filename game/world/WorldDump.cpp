/*
 * Turns live world state into JSON: one function reads the open room's store, one walks the nodes
 * of the loaded scenes, and one asks the store whether loading has finished. Both writers append
 * keys to the caller's writer without opening or closing the enclosing object, so their members
 * can sit side by side in one object.
 */
#include "game/world/WorldDump.h"

#include "engine/core/Json.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"

void WriteRoomDump(engine::Engine& engine, engine::JsonWriter& w) {
  const GameManager* store = GameManager::OpenIn(engine);
  w.Key("room");
  // Both keys are written even with no room open, so a reader finds the same members either way.
  w.String(store != nullptr ? store->saveDataKey : std::string());
  w.Key("records");
  if (store != nullptr) {
    store->dictObjectData.Write(w);
  } else {
    w.StartObject();
    w.EndObject();
  }
}

void WriteObjectsDump(engine::Engine& engine, engine::JsonWriter& w) {
  w.Key("objects");
  w.StartArray();
  for (const auto& scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      // Inactive nodes are included, so a hidden object is still listed, and its "active" member
      // tells it apart.
      for (const ObjectBase* object : root->GetComponentsInChildren<ObjectBase>(/*includeInactive=*/true)) {
        const engine::Node& node = object->node();
        const glm::vec3 world = node.Position();
        w.StartObject();
        w.Key("guid");
        w.String(object->GuidObject());
        w.Key("kind");
        w.String(ObjectID::NameOrNumber(object->objectID));
        w.Key("id");
        w.Int(static_cast<std::int32_t>(object->objectID));
        w.Key("name");
        w.String(node.Name());
        w.Key("x");
        w.Float(world.x);
        w.Key("y");
        w.Float(world.y);
        w.Key("z");
        w.Float(world.z);
        w.Key("localX");
        w.Float(node.LocalPosition().x);
        w.Key("localY");
        w.Float(node.LocalPosition().y);
        w.Key("parent");
        w.String(object->ParentGuidFromNodes());
        w.Key("order");
        // An object without a sorting group is written as 0, which reads the same as a group whose
        // order is 0.
        w.Int(object->sortingGroup != nullptr ? object->sortingGroup->SortingOrder() : 0);
        w.Key("active");
        w.Bool(node.ActiveInHierarchy());
        w.Key("static");
        w.Bool(object->isStaticObject);
        w.EndObject();
      }
    }
  }
  w.EndArray();
}

bool IsOpenRoomLoaded(engine::Engine& engine) {
  const GameManager* store = GameManager::OpenIn(engine);
  // With no room open the answer is false, not an error; the null test must come first because the
  // second half dereferences the store.
  return store != nullptr && store->IsLoadedAllObject();
}

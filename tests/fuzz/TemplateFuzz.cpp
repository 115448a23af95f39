// Templates and scenes: any file must build or be refused with clear errors, never crash.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/EngineComponents.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* eng = [] {
    engine::Log::SetEnabled(false);
    auto* e = new engine::Engine();  // lives for the whole run, like the game's
    engine::RegisterEngineComponents(e->Scenes().Registry());
    RegisterGameComponents(e->Scenes().Registry());
    return e;
  }();
  auto doc = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!doc || !(*doc)->IsObject()) return 0;
  engine::TemplateData t;
  t.key = "Fuzz";
  t.file = "templates/Fuzz.json";
  // A template file's root, or a scene file's nodes, as the loader would hand them on.
  if (const engine::JsonValue* root = engine::JsonMember(**doc, "root"); root != nullptr && root->IsObject()) {
    t.doc = std::make_shared<engine::JsonDocument>();
    t.doc->CopyFrom(*root, t.doc->GetAllocator());
    engine::MergeNode(*t.doc, *root, t.doc->GetAllocator());
  } else {
    t.doc = *doc;
  }
  (void)eng->Scenes().GetInstantiator().Check(t);
  return 0;
}

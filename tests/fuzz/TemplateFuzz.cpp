// Templates and scenes: any file must build or be refused with clear errors, and what builds must
// wake and run a frame, never crash.

#include <cstdint>
#include <cstdlib>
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
    // The game's content, so that what the components load when they wake loads as in the game.
    e->SetAssetRoot(PLUMVALE_FUZZ_ASSET_DIR);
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
  const engine::Instantiator& instantiator = eng->Scenes().GetInstantiator();
  if (!instantiator.Check(t).empty()) return 0;
  // What passes the check is built, woken and run for a frame, as a room would be: the components'
  // wake-up and first-frame code sees the hostile fields too.
  engine::Scene& scene = eng->CreateScene("Fuzz");
  eng->SetActiveScene(&scene);
  const bool isScene = engine::JsonMember(*t.doc, "nodes") != nullptr;
  const bool built = isScene ? static_cast<bool>(instantiator.BuildScene(t, scene))
                             : static_cast<bool>(instantiator.Instantiate(t, scene));
  if (!built) std::abort();  // it passed the check, so it must build
  eng->Frame();
  // Nothing carries over to the next input, what moved itself out of the scene included.
  eng->UnloadScene(scene);
  if (engine::Scene* persistent = eng->FindScene("DontDestroyOnLoad")) eng->UnloadScene(*persistent);
  return 0;
}

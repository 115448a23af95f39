#include "game/scenes/WorldReset.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/world/GameManager.h"
#include "game/world/SDKManager.h"

namespace world_reset {

namespace {

constexpr int kRoomCount = 4;

std::optional<std::string> ReadSeed(engine::Engine& engine, const std::string& key) {
  auto handle = engine.Assets().LoadNow<engine::TextAsset>(key);
  std::optional<std::string> text;
  if (handle.Ok()) text = handle.Get()->text;
  engine.Assets().Release(handle);
  return text;
}

void ForgetPlacement(engine::PlainStore& plain, int id) {
  const std::string key = engine::Concat("Character", id);
  if (!plain.HasKey(key)) return;
  plain.DeleteKey(key);
  plain.DeleteKey(engine::Concat("CharacterGUID", id));
}

}  // namespace

engine::Status ResetWorld(engine::Engine& engine, int neighbourCount) {
  engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen()) return engine::Error{"WORLD: the world cannot be reset: no preferences"};
  engine::PlainStore& plain = prefs->Plain();
  engine::SecureStore& secure = prefs->Secure();

  // An open room holds the old records in memory: from now on it writes nothing, or its next
  // autosave or its closing would put them back over the seed.
  GameManager* live = GameManager::OpenIn(engine);
  if (live != nullptr) {
    live->isOptionTestData = true;
    live->SetIsChangeData(false);
  }
  // A character on its way between two rooms would land in a reseeded room with its old records.
  if (SDKManager* sdk = SDKManager::OpenIn(engine)) {
    sdk->dictObjectChangeScene = RecordDictionary{};
    sdk->guidCharacterTransition.clear();
    sdk->SetTransferPending(false);
  }

  const int lastNeighbour = kFirstNeighbourId + std::max(kNeighbourIdsAtLeast, neighbourCount - 1);
  for (int id = kFirstNeighbourId; id <= lastNeighbour; ++id) {
    if (plain.HasKey(engine::Concat("SavedSkin_Character_", id, "_Slot_0"))) {
      for (int slot = 0; slot < kSkinSlots; ++slot) {
        plain.SetString(engine::Concat("SavedSkin_Character_", id, "_Slot_", slot), "");
      }
    }
    ForgetPlacement(plain, id);
  }
  for (int id = 0; id < kRosterIds; ++id) ForgetPlacement(plain, id);
  plain.DeleteKey(scene_keys::kSceneStay);
  plain.DeleteKey("PackFree");
  plain.DeleteKey("PackPremium");

  for (int i = 1; i <= kRoomCount; ++i) {
    secure.DeleteKey(engine::Concat("GameRoom", i));
    secure.DeleteKey(engine::Concat("CameraRoom", i));
  }
  for (int i = 1; i <= kRoomCount; ++i) {
    const std::string room = engine::Concat("GameRoom", i);
    // A room without a stored value opens from its seed anyway; the seed is stored so that the
    // world reads as on its first run.
    if (std::optional<std::string> seed = ReadSeed(engine, engine::Concat("Data/", room))) {
      secure.SetString(room, *seed);
    } else {
      engine::LogLine() << "WORLD: no seed Data/" << room << "; the room opens from its seed later";
    }
  }
  const engine::Status securedSaved = secure.Save();
  const engine::Status plainSaved = plain.Save();
  engine::LogLine() << "WORLD: the world was reset";

  // The open room shows its new records at once.
  if (live != nullptr) {
    if (engine::Scene* active = engine.ActiveScene(); active != nullptr && scene_keys::IsRoom(active->Name())) {
      engine.Scenes().LoadScene(active->Name());
    }
  }
  if (!securedSaved) return securedSaved;
  return plainSaved;
}

bool OpenResetDialog(engine::Engine& engine) {
  TransitionGate* gate = TransitionGate::OpenIn(engine);
  if (gate == nullptr) return false;
  gate->SetSpawnObject(engine::AssetRef{std::string(kResetDialog)});
  gate->ShowInterstitial(InterstitialType::ResetWorld);
  return true;
}

}  // namespace world_reset

void ResetWorldCanvas::Start() {
  if (engine::Button* confirm = buttonConfirm.Get()) confirm_ = confirm->AddClickListener([this] { Confirm(); });
  if (engine::Button* cancel = buttonCancel.Get()) cancel_ = cancel->AddClickListener([this] { Close(); });
}

void ResetWorldCanvas::Update() {
  // The panel destroys itself at the end of its pop-out; the dim and the canvas go with it.
  if (isClosing && !popInOut.IsValid()) engine::Destroy(&node());
}

void ResetWorldCanvas::Confirm() {
  if (isClosing) return;
  engine::Engine& eng = node().GetScene()->GetEngine();
  if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) loading->CallEventTracking(world_reset::kEventReset);
  DeleteKey();
  Close();
}

void ResetWorldCanvas::Close() {
  if (isClosing) return;
  isClosing = true;
  engine::Engine& eng = node().GetScene()->GetEngine();
  if (InstanceBgm* bgm = InstanceBgm::OpenIn(eng)) bgm->PlayClickSFX();
  if (UIPopInOut* pop = popInOut.Get()) {
    pop->GoOut();
  } else {
    engine::Destroy(&node());
  }
}

void ResetWorldCanvas::ResetDataObject() { DeleteKey(); }

void ResetWorldCanvas::DeleteKey() {
  if (engine::Status reset = world_reset::ResetWorld(node().GetScene()->GetEngine()); !reset) {
    engine::LogLine() << reset.error();
  }
}

/*
 * Builds the contact list of a room and moves characters in and out of that room. A tap on a
 * contact goes through CallOutCharacter to the open SceneSocialControl, which either sends the
 * live character away or calls it in, from another room's records or as a new figure. Whether
 * someone is here is read from the live characters of the scene, while the placement and guid keys
 * in the plain store tell where an absent one was last put. The isCreatingCharacter flag on
 * GameManager lets one call-in run at a time. Room records go to the store before the keys that
 * point at them.
 */
#include "game/creator/SceneSocialControl.h"

#include <algorithm>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterObject.h"
#include "game/creator/CreatorWidgets.h"
#include "game/creator/RoomCast.h"
#include "game/creator/RosterKeys.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"

namespace {

// Gives null for a component outside a scene as well as for a Preferences module that is absent or
// not open, so callers have a single pointer to test before they touch a key.
engine::Preferences* PrefsOf(const engine::Component& c) {
  if (c.GetNode() == nullptr || c.node().GetScene() == nullptr) return nullptr;
  auto* prefs = c.node().GetScene()->GetEngine().FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? prefs : nullptr;
}

float RandomBetween(float a, float b) { return engine::Random::Range(a, b); }

}  // namespace

// --- a contact ---

void ContactButton::SetUpCharacter(std::int32_t characterId) {
  id = characterId;
  if (CharacterBase* figure = character.Get()) {
    // The figure gets the cast's neighbour looks before DressFigure runs, so a neighbour's id has
    // its entry to look up. Without an open cast the figure is dressed with whatever list it
    // already holds.
    if (SceneSocialControl* cast = SceneSocialControl::OpenIn(node().GetScene()->GetEngine())) {
      figure->npcList = cast->npcList;
    }
    DressFigure(*figure, id);
  }
  // Runs even when there is no figure, so an entry whose template failed to load still shows the
  // right mark.
  CheckFilterAlready();
}

// With no cast open the mark is hidden, since nobody can be said to be here.
void ContactButton::CheckFilterAlready() {
  SceneSocialControl* cast = SceneSocialControl::OpenIn(node().GetScene()->GetEngine());
  if (engine::Node* mark = filter_Already.Get()) mark->SetActive(cast != nullptr && cast->IsHere(id));
}

// One tap toggles: a character that stands here is sent away, any other is called in. The choice
// is made from the live scene at the moment of the tap, not from the mark on the entry.
void ContactButton::CallOutCharacter() {
  SceneSocialControl* cast = SceneSocialControl::OpenIn(node().GetScene()->GetEngine());
  if (cast == nullptr) return;
  if (cast->IsHere(id)) {
    cast->RemoveCharacterOnScene(id);
  } else {
    TakeCharacterOut();
  }
  // The mark is read afresh instead of being flipped. A call-in that ends as NotReady or Busy
  // returns before AfterCastChange, and this line then leaves the mark telling the truth.
  CheckFilterAlready();
}

void ContactButton::TakeCharacterOut() {
  SceneSocialControl* cast = SceneSocialControl::OpenIn(node().GetScene()->GetEngine());
  // The CallIn result is dropped here, so a refused call-in shows only as a mark that stays off.
  if (cast != nullptr) cast->AddCharacterOnScene(id);
}

// --- the contact list ---

void ContactControl_View::OnEnable() { UpdateContact(); }

void ContactControl_View::UpdateContact() {
  // Both halves append to entries through MakeEntry, so the list is emptied once, ahead of them.
  // Clearing it inside the second half would lose the player's own contacts from AfterCastChange.
  entries.clear();
  UpdateMyContact();
  UpdateNeighborContact();
}

// Builds the entry from the outside in: panel, clipped face, figure, mark, click. SetUpCharacter
// has to come last, because it dresses the figure and sets the mark through the two handles filled
// in on the way.
ContactButton* ContactControl_View::MakeEntry(engine::Node& parent, std::int32_t characterId) {
  using namespace creator_ui;
  engine::Node* entry = parent.CreateChild("Contact" + std::to_string(characterId));
  engine::RectTransform::Ensure(*entry).SetPivot({0.5f, 0.5f});
  AddPanel(*entry, kCream);
  engine::Node* face = AddFullScreen(*entry, "Face", {8.0f, 8.0f});
  face->AddComponent<engine::RectMask>();
  auto* button = entry->AddComponent<ContactButton>();
  if (engine::Scene* scene = node().GetScene()) {
    auto made = scene->GetEngine().Scenes().InstantiateNow(kFigureTemplate, *scene, face);
    // A figure that cannot be made leaves the character handle empty. The entry is still built and
    // can still be tapped.
    if (made.ok()) {
      // The head and shoulders fill the entry; the rest is cut off.
      engine::RectTransform& rect = engine::RectTransform::Ensure(**made);
      rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
      rect.SetPivot({0.5f, 0.0f});
      // Scaled by 0.62, the height of 330 becomes about 205 units. The figure hangs 100 below the
      // bottom edge, so roughly the upper 105 stay inside the face.
      rect.SetSizeDelta({200.0f, 330.0f});
      rect.SetAnchoredPosition({0.0f, -100.0f});
      (*made)->SetLocalScale(glm::vec3(0.62f));
      button->character = engine::Handle<CharacterBase>((*made)->GetComponent<CharacterBase>());
    }
  }
  engine::Node* mark = AddElement(*entry, "Here", {1.0f, 0.0f}, {-30.0f, 30.0f}, {60.0f, 60.0f});
  AddImage(*mark, "IconHome", kWhite)->SetRaycastTarget(false);
  button->filter_Already = engine::Handle<engine::Node>(mark);
  // The click holds a handle, not the pointer, since the next UpdateContact destroys this entry.
  // The sound is copied now, so a clickSound assigned later reaches only entries made after it.
  engine::Handle<ContactButton> handle(button);
  auto sound = clickSound;
  AddClick(*entry, [handle, sound] {
    if (sound) sound();
    if (ContactButton* b = handle.Get()) b->CallOutCharacter();
  });
  button->SetUpCharacter(characterId);
  entries.emplace_back(button);
  return button;
}

void ContactControl_View::UpdateMyContact() {
  using namespace creator_ui;
  engine::Node* list = myContactContent.Get();
  engine::Preferences* prefs = PrefsOf(*this);
  if (list == nullptr) return;
  // The loop walks the live child list, so it relies on Destroy leaving that list alone until
  // later. Hiding each child first keeps it out of sight for that time.
  for (const auto& child : list->Children()) {
    child->SetActive(false);
    engine::Destroy(child.get());
  }
  // Without open preferences no contact of the player's can be found, but the add entry below is
  // still made.
  if (prefs != nullptr) {
    // The upper bound is included, and ids that were never created are simply passed over, so gaps
    // in the numbering do no harm.
    for (std::int32_t id = 0; id <= roster_keys::kLastCreatedId; ++id) {
      if (roster_keys::IsCreated(prefs->Plain(), id)) MakeEntry(*list, id);
    }
  }
  // Created after the contacts, so it stands last in the list. It is not put in entries, because
  // it carries no ContactButton to refresh.
  engine::Node* add = list->CreateChild("Add");
  engine::RectTransform::Ensure(*add).SetPivot({0.5f, 0.5f});
  AddImage(*add, "ButtonRoundGreen", kWhite);
  AddImage(*AddElement(*add, "Icon", {0.5f, 0.5f}, {0.0f, 4.0f}, {70.0f, 70.0f}), "IconPlus", kWhite)
      ->SetRaycastTarget(false);
  // Copied at build time: openCreator must be set before UpdateContact runs, or this entry does
  // nothing but play its sound.
  auto open = openCreator;
  auto sound = clickSound;
  AddClick(*add, [open, sound] {
    if (sound) sound();
    if (open) open();
  });
}

void ContactControl_View::UpdateNeighborContact() {
  engine::Node* list = randomContactContent.Get();
  if (list == nullptr) return;
  for (const auto& child : list->Children()) {
    child->SetActive(false);
    engine::Destroy(child.get());
  }
  // The old entries are gone by this point, so without a cast the neighbours' part stays empty.
  // The same happens while npcList has not been filled; the next UpdateContact picks the
  // neighbours up.
  SceneSocialControl* cast = SceneSocialControl::OpenIn(node().GetScene()->GetEngine());
  if (cast == nullptr) return;
  for (std::size_t k = 0; k < cast->npcList.size(); ++k) {
    // A hidden neighbour still uses up its number. With entry 1 of three hidden, the contacts get
    // kFirstNeighbour + 0 and kFirstNeighbour + 2, so each id keeps matching its place in npcList.
    if (cast->npcList[k].isHideFromSocial) continue;
    MakeEntry(*list, CharacterBase::kFirstNeighbour + static_cast<std::int32_t>(k));
  }
}

// --- the cast ---

SceneSocialControl* SceneSocialControl::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SceneSocialControl>::OpenIn(engine);
}

void SceneSocialControl::Awake() {
  // A second instance fails the claim and removes itself, so the first stays the one OpenIn
  // returns.
  if (!engine::SceneSingleton<SceneSocialControl>::Claim(*this)) engine::Destroy(this);
}

void SceneSocialControl::OnDestroy() {
  // The check matters for a refused duplicate: its own OnDestroy would otherwise release the claim
  // of the instance that is still in use.
  if (engine::SceneSingleton<SceneSocialControl>::IsHeldBy(*this)) {
    engine::SceneSingleton<SceneSocialControl>::Release(*this);
  }
}

void SceneSocialControl::Start() {
  // A list that was filled beforehand is kept, and the template is not loaded at all.
  if (!npcList.empty()) return;
  // The neighbours' looks are authored on the character template: read there, without making a
  // character (one made here would join the room).
  engine::Engine& eng = node().GetScene()->GetEngine();
  GameManager* store = GameManager::OpenIn(eng);
  if (store == nullptr || store->refCharacter.Empty()) return;
  auto data = eng.Assets().LoadNow<engine::TemplateData>(store->refCharacter.key);
  // A template that cannot be loaded leaves npcList empty: the room works, only without neighbours
  // in the contact list.
  if (!data.Ok()) return;
  const engine::JsonDocument* doc = data.Get()->doc.get();
  if (doc != nullptr && doc->IsObject()) {
    const auto components = doc->FindMember("components");
    if (components != doc->MemberEnd() && components->value.IsArray()) {
      // Each member is tested for presence and type before it is read, so an oddly shaped
      // component is skipped. The loop does not stop at a match: if several CharacterBase
      // components carry a list, the last one that reads well is kept.
      for (const engine::JsonValue& component : components->value.GetArray()) {
        const auto type = component.FindMember("type");
        const auto fields = component.FindMember("fields");
        if (type == component.MemberEnd() || !type->value.IsString() || fields == component.MemberEnd()) continue;
        if (std::string_view(type->value.GetString()) != "CharacterBase" || !fields->value.IsObject()) continue;
        const auto looks = fields->value.FindMember("npcList");
        if (looks == fields->value.MemberEnd()) continue;
        engine::FieldContext ctx;
        ctx.where = store->refCharacter.key + ": npcList";
        // Read into a local first, so a list that fails halfway never replaces npcList.
        std::vector<NPCCostumeData> read;
        if (engine::FieldCodec<std::vector<NPCCostumeData>>::Read(looks->value, read, ctx)) npcList = std::move(read);
      }
    }
  }
  // Must stay below the loop, since doc points into this data. The looks themselves live on in
  // npcList.
  eng.Assets().Release(data);
}

void SceneSocialControl::Register(std::int32_t characterID) {
  // Keeps each id in the list once, however often a character registers. IsHere does not consult
  // this list.
  if (std::find(listMyCharInHere.begin(), listMyCharInHere.end(), characterID) == listMyCharInHere.end()) {
    listMyCharInHere.push_back(characterID);
  }
}

CharacterObject* SceneSocialControl::LiveCharacter(std::int32_t characterID) const {
  // Every character of the scene, however it came: restored, called in or carried over.
  for (const auto& root : node().GetScene()->Roots()) {
    for (CharacterObject* character : root->GetComponentsInChildren<CharacterObject>(true)) {
      // A character being destroyed can still hang in the tree. Skipping it makes IsHere false
      // right after SendAway, so the mark goes off at once and the same id can be called in again.
      if (character->IsMarkedForDestroy() || character->node().IsMarkedForDestroy()) continue;
      if (character->IdCharacter() == characterID) return character;
    }
  }
  return nullptr;
}

bool SceneSocialControl::IsHere(std::int32_t characterID) const {
  // The live characters decide: a list kept on the side could say "here" for one that is gone.
  return LiveCharacter(characterID) != nullptr;
}

SceneSocialControl::CallIn SceneSocialControl::AddCharacterOnScene(std::int32_t characterID) {
  engine::Engine& eng = node().GetScene()->GetEngine();
  GameManager* store = GameManager::OpenIn(eng);
  engine::Preferences* prefs = PrefsOf(*this);
  // A call-in needs the whole room and the character template: before that, a spawn would find
  // neither its records' neighbours nor the figure to make.
  if (store == nullptr || prefs == nullptr || !store->IsLoadedAllObject() || !store->asyncCharacter.Ok()) {
    return CallIn::NotReady;
  }
  // The flag sits on the GameManager, so a call-in started elsewhere through that flag blocks this
  // one too. All the refusals come before the flag is set and leave it as it was.
  if (store->isCreatingCharacter) return CallIn::Busy;
  if (IsHere(characterID)) return CallIn::AlreadyHere;
  store->isCreatingCharacter = true;
  const std::string placementKey = roster_keys::PlacementKey(characterID);
  CallIn result = CallIn::Failed;
  // With a placement key the character may stand in another room and is fetched with its records.
  // Without one it is made new.
  if (prefs->Plain().HasKey(placementKey)) {
    const std::string room = prefs->Plain().GetString(placementKey, "");
    const std::string guid = prefs->Plain().GetString(roster_keys::GuidKey(characterID), "");
    // A key naming this room while nobody of that id stands here is stale: the character is
    // nowhere (it was checked above that it is not here).
    if (room != store->saveDataKey && !room.empty()) result = CallFromRoom(characterID, room, guid);
    // CallFromRoom gives Failed only before it has changed anything, so making the character new
    // is still open. For example, if the key names another room but that room holds no record
    // under the guid, the character comes in new and both keys are rewritten.
    if (result == CallIn::Failed) result = CallFromNowhere(characterID);
  } else {
    result = CallFromNowhere(characterID);
  }
  // Started is left out on purpose: CallFromNowhere has cleared the flag itself by then, and
  // CallFromRoom does not touch it after CheckCharacterCalled has taken over the records.
  if (result != CallIn::Started) store->isCreatingCharacter = false;
  AfterCastChange();
  return result;
}

SceneSocialControl::CallIn SceneSocialControl::CallFromRoom(std::int32_t characterID, const std::string& room,
                                                            const std::string& guid) {
  // Moves the character's records out of the other room's dictionary and into this one. Up to the
  // role check nothing is written, and the parsed records are a local copy, so each early return
  // leaves both rooms untouched.
  engine::Engine& eng = node().GetScene()->GetEngine();
  GameManager* store = GameManager::OpenIn(eng);
  engine::Preferences* prefs = PrefsOf(*this);
  engine::LogLine() << "Key Load:" << room;
  engine::SecureStore& secure = prefs->Secure();
  const std::optional<std::string> stored = secure.GetString(room);
  if (!stored) return CallIn::Failed;
  auto records = RecordDictionary::FromJson(*stored, room);
  if (!records) {
    // The other room cannot be read: it is left as it is, and the character comes in new.
    engine::LogLine() << "CAST: " << room << " cannot be read; character " << characterID << " comes in new";
    return CallIn::Failed;
  }
  const ObjectData* record = records->Find(guid);
  // The guid must lead to a record in the character role. Any other object under it is not moved.
  if (record == nullptr || record->indexHandCharacter != ObjectData::kRoleCharacter) return CallIn::Failed;
  RecordDictionary moved = room_cast::TakeOut(*records, guid);
  // It stands free near the middle of the view.
  if (ObjectData* arriving = moved.Find(guid)) {
    if (engine::Camera* camera = store->RoomCamera()) {
      // Horizontally the middle of the view, give or take 3: a centre at x = 10 puts it between 7
      // and 13. Without a room camera the position from the old room is kept.
      const glm::vec3 at = camera->ViewportToWorldPoint({0.5f, 1.0f / 3.0f, 0.0f});
      arriving->localPosX = at.x + RandomBetween(-3.0f, 3.0f);
      arriving->localPosY = at.y;
    }
  }
  store->CheckCharacterCalled(moved);  // its records are in this room's records from here on
  // Both rooms in one commit: a kill on either side of it leaves the character in one of them.
  store->SetIsChangeData(true);
  // The arrivals have to be in dictObjectData by now, or this string would be written without them
  // while the next one already lacks them.
  secure.SetString(store->saveDataKey, store->dictObjectData.ToJson());
  secure.SetString(room, records->ToJson());
  (void)secure.Save();
  // Only the placement changes. The guid key stays valid, because the record moved under the same
  // guid.
  prefs->Plain().SetString(roster_keys::PlacementKey(characterID), store->saveDataKey);
  (void)prefs->Plain().Save();
  Register(characterID);
  return CallIn::Started;
}

SceneSocialControl::CallIn SceneSocialControl::CallFromNowhere(std::int32_t characterID) {
  engine::Engine& eng = node().GetScene()->GetEngine();
  GameManager* store = GameManager::OpenIn(eng);
  engine::Preferences* prefs = PrefsOf(*this);
  glm::vec3 at{0.0f};
  if (engine::Camera* camera = store->RoomCamera()) at = camera->ViewportToWorldPoint({0.5f, 1.0f / 3.0f, 0.0f});
  at.x += RandomBetween(-3.0f, 3.0f);
  // Depth is set flat to zero instead of taking over what the camera's conversion returned.
  at.z = 0.0f;
  ObjectBase* made = store->CreateNewCharacter(ObjectID::ID::Player_Obj, "", at, false, characterID);
  if (made == nullptr) return CallIn::Failed;
  // The saved look is put on right after creation, before SaveData below.
  if (auto* character = dynamic_cast<CharacterObject*>(made)) {
    if (CharacterBase* base = character->Base()) base->LoadCharacterFrom(characterID);
  }
  if (made->dragAndDrop != nullptr) made->dragAndDrop->FreeDrop();
  // The keys say "here" only once something is here, and the room is committed with it.
  store->SaveData();
  prefs->Plain().SetString(roster_keys::PlacementKey(characterID), store->saveDataKey);
  // Overwrites any older guid for this character, so a stale key cannot lead back to a record of
  // an earlier stay.
  prefs->Plain().SetString(roster_keys::GuidKey(characterID), made->GuidObject());
  (void)prefs->Plain().Save();
  Register(characterID);
  // AddCharacterOnScene leaves the flag alone on Started, so it has to be cleared here or the next
  // call-in would get Busy.
  store->isCreatingCharacter = false;
  return CallIn::Started;
}

bool SceneSocialControl::RemoveCharacterOnScene(std::int32_t idNeedRemove) {
  CharacterObject* character = LiveCharacter(idNeedRemove);
  std::erase(listMyCharInHere, idNeedRemove);
  // Nobody of that id stands here, so the keys are kept: they may name another room where the
  // character is.
  if (character == nullptr) return false;
  engine::Preferences* prefs = PrefsOf(*this);
  if (prefs != nullptr) {
    // With both keys gone the next call-in takes the CallFromNowhere path, which loads the saved
    // look again.
    prefs->Plain().DeleteKey(roster_keys::GuidKey(idNeedRemove));
    prefs->Plain().DeleteKey(roster_keys::PlacementKey(idNeedRemove));
    (void)prefs->Plain().Save();
  }
  SendAway(*character);
  AfterCastChange();
  return true;
}

void SceneSocialControl::SendAway(CharacterObject& character) {
  GameManager* store = GameManager::OpenIn(node().GetScene()->GetEngine());
  if (store == nullptr) return;
  // Taken first, because the records are sorted out by guid further down. What the character wears
  // and holds is released before its records go, the records go before the node, and the save
  // comes last.
  const std::string guid = character.GuidObject();
  // The head: a hat goes for good (the look keeps it), anything else drops into the room.
  if (ObjectBase* head = character.Holder(ObjectData::kRoleHead)) {
    if (ObjectBase* worn = head->GetItemInside()) {
      if (worn->objectID == ObjectID::ID::Hat) {
        // Record and node go together, so the save at the end does not bring the hat back as a
        // loose item.
        store->dictObjectData.Remove(worn->GuidObject());
        engine::Destroy(&worn->node());
      } else {
        head->DropItemInside(true);
      }
    }
  }
  // The hands let go: what they held flies off to the side and up.
  for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
    ObjectBase* hand = character.Holder(role);
    // An empty hand is passed over, and so is one whose drop hands nothing back.
    if (hand == nullptr || hand->GetItemInside() == nullptr) continue;
    ObjectBase* held = hand->DropItemInside(false);
    if (held == nullptr) continue;
    held->StopDrag();
    if (held->dragAndDrop != nullptr) {
      // The push goes between 0.5 to one side and 1.5 to the other, with a fixed 3.0 upwards, so
      // two items thrown together seldom follow the same path.
      held->dragAndDrop->AddForceForObject(0.3f, glm::vec3(RandomBetween(-0.5f, 1.5f), 3.0f, 0.0f));
    }
  }
  // The character and its holders leave the records; nothing may point at them afterwards.
  std::vector<std::string> gone{guid};
  // The guids are collected before anything is removed, so the dictionary does not change under
  // this walk.
  for (const RecordDictionary::Entry& entry : store->dictObjectData) {
    if (entry.record.guidParent == guid) gone.push_back(entry.guid);
  }
  for (const std::string& g : gone) {
    // The character's own children are all in gone already, so only the holders need a look.
    // Example: holder B under character A, item C under B. A and B are removed, C loses its parent
    // and stays in the room.
    if (g != guid) {
      for (const RecordDictionary::Entry& entry : store->dictObjectData) {
        if (entry.record.guidParent != g) continue;
        // Anything still under a holder (the hand items thrown above re-parent when they land).
        if (ObjectData* left = store->dictObjectData.Find(entry.guid)) left->guidParent.clear();
      }
    }
    store->dictObjectData.Remove(g);
    // The live object table is cleared along with the records, so no lookup by guid finds an
    // object about to be destroyed.
    store->dictAllObject.erase(g);
  }
  store->SetIsChangeData(true);
  engine::Destroy(&character.node());
  store->SaveData();
}

void SceneSocialControl::AfterCastChange() {
  // The view may be closed and single entries may be gone already, so both are tested. The marks
  // are only refreshed, the list is not rebuilt.
  if (ContactControl_View* view = contactView.Get()) {
    for (const auto& entry : view->entries) {
      if (ContactButton* b = entry.Get()) b->CheckFilterAlready();
    }
  }
}

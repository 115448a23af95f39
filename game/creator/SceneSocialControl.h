#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/characters/CharacterBase.h"
#include "game/world/RecordDictionary.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

class CharacterObject;
class ContactControl_View;

// One contact: a character's face, and the mark while it is in this room.
class ContactButton : public engine::Component {
 public:
  void SetUpCharacter(std::int32_t characterId);
  void CheckFilterAlready();
  void CallOutCharacter();
  void TakeCharacterOut();

  engine::Handle<CharacterBase> character;
  engine::Handle<engine::Node> filter_Already;  // given: filter_Already
  std::int32_t id = -1;
};

// The contact list of a room: the player's characters, then the neighbours.
class ContactControl_View : public engine::Component {
 public:
  static constexpr const char* kFigureTemplate = "characters/CharacterFigureUI";

  void UpdateContact();
  void UpdateMyContact();
  void UpdateNeighborContact();

  engine::Handle<engine::Node> myContactContent;
  engine::Handle<engine::Node> randomContactContent;
  std::function<void()> openCreator;  // the trailing add entry
  std::function<void()> clickSound;
  std::vector<engine::Handle<ContactButton>> entries;

 protected:
  void OnEnable() override;

 private:
  ContactButton* MakeEntry(engine::Node& parent, std::int32_t characterId);
};

// The cast of one room: who stands here, calling characters in and sending them away.
class SceneSocialControl : public engine::Component {
 public:
  static SceneSocialControl* OpenIn(const engine::Engine& engine);  // given: instance

  engine::Handle<ContactControl_View> contactView;
  std::vector<std::int32_t> listMyCharInHere;
  // The neighbours' looks (id 100 + k wears entry k): the character template's.
  std::vector<NPCCostumeData> npcList;

  // Why a call-in did nothing.
  enum class CallIn { Started, NotReady, AlreadyHere, Busy, Failed };
  CallIn AddCharacterOnScene(std::int32_t characterID);
  bool RemoveCharacterOnScene(std::int32_t idNeedRemove);
  bool IsHere(std::int32_t characterID) const;
  // A character that starts in this room lists itself.
  void Register(std::int32_t characterID);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  CallIn CallFromNowhere(std::int32_t characterID);
  CallIn CallFromRoom(std::int32_t characterID, const std::string& room, const std::string& guid);
  void SendAway(CharacterObject& character);
  void AfterCastChange();
  CharacterObject* LiveCharacter(std::int32_t characterID) const;
};

#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/Skin.h"
#include "game/characters/SkinType.h"

namespace engine {
class Button;
class CanvasGroup;
class Engine;
class GridLayout;
class Node;
class ScrollView;
class UiImage;
}  // namespace engine

class MultiCharacterSelection;
class SkinCustom_View;

// One item button of the creator's grid.
class ButtonSkinEquip : public engine::Component {
 public:
  virtual ~ButtonSkinEquip() = default;
  virtual void SetUpButton(const std::string& skinName, const std::string& icon, bool isColorable,
                           const std::string& condition);
  virtual void EquipSkin();
  void UnEquip();
  // Shows the gift mark while the item is locked.
  void UpdateButtonStatus();
  bool IsUnlocked() const;

  std::string thisSkin;      // the item's skin name; for tones and sizes the index in decimal
  std::string thisCondtion;  // given: thisCondtion; "" or "Ads"
  engine::Handle<engine::UiImage> thisBtn;
  engine::Handle<engine::UiImage> thisIcon;
  engine::Handle<engine::Node> painterIcon;  // the paint mark: a colourable item
  engine::Handle<engine::Node> adsIcon;      // the gift mark: a locked item
  engine::Handle<engine::Node> unEquipButton;
  engine::Handle<SkinCustom_View> view;

 protected:
  std::int32_t Index() const;
};

// A skin-tone button: tints its icon with the tone.
class ButtonBodyColor : public ButtonSkinEquip {
 public:
  void SetUpButton(const std::string& skinName, const std::string& icon, bool isColorable,
                   const std::string& condition) override;
  void EquipSkin() override;
};

// A body-size button.
class ButtonChangeBodySize : public ButtonSkinEquip {
 public:
  void SetUpButton(const std::string& skinName, const std::string& icon, bool isColorable,
                   const std::string& condition) override;
  void EquipSkin() override;
};

// A type tab: shows its kind and puts the pointer on itself.
class ButtonTypeSelect : public engine::Component {
 public:
  engine::Handle<engine::Button> myBtn;
  SkinType skinTypeChoose = SkinType::Eye;
  engine::Handle<SkinCustom_View> view;

 protected:
  void Start() override;
};

struct ContentSizeSet {
  glm::vec2 cellSize{140.0f, 140.0f};
  glm::vec2 spacing{16.0f, 16.0f};
  std::int32_t constraintCount = 4;
  std::vector<SkinType> types;
};

// The grid's layout per kind: the first set naming the kind wins; no set leaves the grid as it is.
class ContentSizeControl : public engine::Component {
 public:
  void SetSizeContent(SkinType skinType);
  void SetSize(std::size_t index);

  engine::Handle<engine::GridLayout> grid;
  std::vector<ContentSizeSet> contentSizeSets;
};

// Scrolls the item grid so that a button shows.
class ScrollViewUIBase : public engine::Component {
 public:
  void SnapToVertical(engine::Handle<engine::Node> target, float time);
  // The snap itself: the target's centre goes `offsetScroll` below the window's top.
  void SnapNow();

  engine::Handle<engine::ScrollView> scrollRect;
  engine::Handle<engine::Node> contentPanel;
  float offsetScroll = 90.0f;
  engine::Handle<engine::Node> target;

 private:
  static engine::Routine Snap(engine::Handle<ScrollViewUIBase> self, float time);
};

// The creator's screen: type tabs, item grid, colour panel, random and back.
class SkinCustom_View : public engine::Component {
 public:
  static SkinCustom_View* OpenIn(const engine::Engine& engine);  // given: instance

  // --- made by the scene ---
  engine::Handle<engine::Node> parentContent;  // the grid's node
  engine::Handle<engine::Node> panelColor;     // holds the swatches
  engine::Handle<engine::Node> colorFrame;     // the colour panel, shown or hidden as a whole
  engine::Handle<engine::Node> hairBar;
  engine::Handle<engine::Node> shirtBar;
  engine::Handle<engine::Button> buttonFrontHair;
  engine::Handle<engine::Button> buttonBackHair;
  engine::Handle<engine::Button> buttonShirt;
  engine::Handle<engine::Button> buttonShirtCollar;
  engine::Handle<engine::Node> typePointer;
  engine::Handle<engine::Node> typeBtnContent;  // tab k is its k-th child
  engine::Handle<CharacterBase> characterDefault;
  engine::Handle<engine::Node> previewParent;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<MultiCharacterSelection> multiCharacterSelection;
  engine::Handle<ContentSizeControl> contentSizeControl;
  engine::Handle<ScrollViewUIBase> scrollViewBase;
  std::vector<std::string> listSkinIconBodySize;  // one picture per body size
  std::vector<std::string> specialColor;          // pictures of the special hair colours
  std::vector<SkinType> skinTypeCanUnEquip{SkinType::Hat,      SkinType::ItemBack, SkinType::Jacket,
                                           SkinType::Jumpsuit, SkinType::Collar,   SkinType::Cheek};
  std::string spriteButtonCurrent = "Tab-Selected";
  std::string spriteButtonNormal = "Tab";
  engine::Color currentColor{1.0f, 0.788f, 0.290f, 1.0f};
  float delayPerPopIn = 0.04f;
  std::function<void()> clickSound;             // the run's click, set by the scene
  std::function<void()> leave;                  // back through the gate; BackAfterAds when unset
  std::function<void(std::string_view)> track;  // analytics, "[ver]" filled in by the receiver

  // --- run-time state ---
  SkinType currentType = SkinType::Eye;
  bool showingSizes = false;
  std::vector<engine::Handle<ButtonSkinEquip>> buttonSkinEquipsList;
  std::vector<engine::Handle<engine::Node>> specialColorButton;

  void Open();
  void ShowAllItemOfType(SkinType type);
  void ShowUIChooseBodySize();
  void SetHairType(std::int32_t indexHairType);
  void SetShirtType(std::int32_t indexShirtType);
  void SetUpColor();
  void CheckSpecialColor();
  void SetPointer(engine::Node& tab);
  void CheckCurrentEquipButtonHighlight(bool isSnap);
  void BodySizeHighLightCheck();
  void StartPopInTypeButton();
  void Back();
  void BackAfterAds();
  void SetRandomSet();
  bool IsCanUnequip() const;
  // The preview greets a change: a wave for an item, a cheer for a whole new look.
  void PreviewReact(bool big);
  void PlayClick() const;
  // Saves the preview's look under its id and commits it.
  void CommitLook() const;
  bool IsRebuilding() const { return transCor.IsRunning(); }

  CharacterBase* Preview() const { return characterDefault.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class GridKind { Items, Tones, Sizes };
  static engine::Routine Rebuild(engine::Handle<SkinCustom_View> self, GridKind kind,
                                 std::vector<std::shared_ptr<const Skin>> entries);
  ButtonSkinEquip* MakeButton(GridKind kind);
  void ShowColorFrame(bool show) const;
  std::vector<std::shared_ptr<const Skin>> EntriesOf(SkinType type) const;

  engine::RoutineHandle transCor;
};

/*
 * Starts the whole game on the gallery scene and checks that the figures on show differ in looks
 * and movement, and that a look saved in a slot outlives the game. GalleryGame owns the running
 * game, steps it until the gallery reports its figures dressed, and hands out the gallery and its
 * figures. Both tests turn a figure's look into text with LookLine, so that looks can be compared.
 * What one game leaves for the next passes through the data folder they share.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/Game.h"
#include "game/characters/CharacterGallery.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "tests/support/TestSupport.h"

namespace {

// A look as one line: the skins worn and their colours.
std::string LookLine(const SkeletonSkinHandle& look) {
  std::string line;
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    line += look.skinSlots[k] + "=" + std::to_string(look.skinColor[k]) + ";";
  }
  return line;
}

// The game on a data folder, opened on the gallery with the skeleton and atlases the build made,
// its figures dressed.
class GalleryGame {
 public:
  explicit GalleryGame(const testsupport::TempDir& data) {
    GameOptions options;
    options.assetDir = testsupport::SourceAssets();
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = data.Path();
    options.secureKeyHex = std::string(64, 'e');
    options.firstScene = "CharacterGallery";
    auto made = Game::Create(options);
    if (!made) {
      ADD_FAILURE() << made.error();
      return;
    }
    game_ = std::move(*made);
    if (auto started = game_->Start(); !started) ADD_FAILURE() << started.error();
    // Dressing gets at most 120 frames, so a gallery that never finishes ends this loop and not
    // the whole test run. The component is looked up again after each frame, since the first
    // active scene may not hold it yet.
    for (int frame = 0; frame < 120 && (gallery_ == nullptr || !gallery_->IsDressed()); ++frame) {
      game_->Frame();
      gallery_ = game_->GetEngine().ActiveScene()->FindComponent<CharacterGallery>();
    }
  }
  // Null covers a failed start, a missing gallery and one still undressed, so one check is enough
  // before a test looks at the figures.
  CharacterGallery* Gallery() const { return gallery_ != nullptr && gallery_->IsDressed() ? gallery_ : nullptr; }
  SkeletonSkinHandle* Figure(std::size_t i) const {
    engine::Node* node = gallery_ == nullptr ? nullptr : gallery_->node().GetChild(i);
    return node == nullptr ? nullptr : node->GetComponent<SkeletonSkinHandle>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) game_->Frame();
  }

 private:
  std::unique_ptr<Game> game_;
  CharacterGallery* gallery_ = nullptr;
};

TEST(CharacterGallery, ShowsTwelveDifferentCharactersEachMoving) {
  testsupport::TempDir data;
  GalleryGame game(data);
  const CharacterGallery* gallery = game.Gallery();
  ASSERT_NE(gallery, nullptr) << "the figures never got their looks";

  std::set<std::string> looks;
  std::set<std::string> animations;
  int figures = 0;
  for (const auto& child : gallery->node().Children()) {
    auto* look = child->GetComponent<SkeletonSkinHandle>();
    auto* animation = child->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(animation, nullptr);
    ++figures;
    EXPECT_EQ(look->skinSlots[static_cast<std::size_t>(SkinType::Skin)], "Body/Body") << "everyone has a body";
    looks.insert(LookLine(*look));
    const auto playing = animation->State().GetCurrent(0);
    // A figure with nothing on track 0 adds the empty name. Eleven moving figures and one still
    // one would also make twelve entries, which is why the empty name is ruled out separately
    // below.
    animations.insert(playing == nullptr ? std::string() : playing->AnimationName());
  }
  EXPECT_EQ(figures, 12);
  EXPECT_EQ(looks.size(), 12u) << "every character looks different";
  EXPECT_EQ(animations.size(), 12u) << "and each moves differently";
  EXPECT_EQ(animations.count(""), 0u);
}

TEST(CharacterGallery, ASavedLookIsThereAfterTheGameIsClosedAndOpened) {
  testsupport::TempDir data;
  std::string saved;
  {
    GalleryGame first(data);
    SkeletonSkinHandle* look = first.Figure(0);
    ASSERT_NE(look, nullptr);
    // A look the gallery's own seed does not give its first figure.
    for (int i = 0; i < 3; ++i) look->SetRandomSkin();
    look->SetCharacterSize(2);
    first.Frames(60);
    look->SaveCurrentSkin(3);
    // LookLine leaves the size out, so it is added here: the slot must bring back both.
    saved = LookLine(*look) + std::to_string(look->currentSize);
  }  // the game closes as a player closes it
  // The first game is destroyed by now, so the two never use the data folder at the same time.
  GalleryGame second(data);
  SkeletonSkinHandle* look = second.Figure(0);
  ASSERT_NE(look, nullptr);
  ASSERT_NE(LookLine(*look) + std::to_string(look->currentSize), saved)
      << "the test needs a look the seed does not make";
  look->LoadSlotSkin(3);
  EXPECT_EQ(LookLine(*look) + std::to_string(look->currentSize), saved);
}

}  // namespace

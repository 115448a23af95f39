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

TEST(CharacterGallery, ShowsTwelveDifferentCharactersEachMoving) {
  testsupport::TempDir data;
  GameOptions options;
  options.assetDir = testsupport::SourceAssets();
  options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
  options.dataDir = data.Path();
  options.secureKeyHex = std::string(64, 'e');
  options.firstScene = "CharacterGallery";
  auto game = Game::Create(options);
  ASSERT_TRUE(game.ok()) << game.error();
  ASSERT_TRUE((*game)->Start().ok());
  const CharacterGallery* gallery = nullptr;
  for (int frame = 0; frame < 120 && (gallery == nullptr || !gallery->IsDressed()); ++frame) {
    (*game)->Frame();
    gallery = (*game)->GetEngine().ActiveScene()->FindComponent<CharacterGallery>();
  }
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(gallery->IsDressed()) << "the figures never got their looks";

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
    animations.insert(playing == nullptr ? std::string() : playing->AnimationName());
  }
  EXPECT_EQ(figures, 12);
  EXPECT_EQ(looks.size(), 12u) << "every character looks different";
  EXPECT_EQ(animations.size(), 12u) << "and each moves differently";
  EXPECT_EQ(animations.count(""), 0u);
}

}  // namespace

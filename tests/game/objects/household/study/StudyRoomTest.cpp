// The shipped study as it opens: the computer's three parts know each other, and the game pad the
// neighbour holds lights up while she plays with it.

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/objects/household/study/Computer.h"
#include "game/objects/families/GamingHandle.h"
#include "game/objects/household/study/StudyThings.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs on the shipped room rather than on hand-made nodes, so it checks the links as the content
// holds them: first between the computer's parts, then between the pad, the character holding it
// and the emote that uses it.
TEST(StudyRoom, TheComputerOnTheDeskIsWiredAndTheNeighboursGamePadLightsWhileSheGames) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  game.Eng().Scenes().LoadScene("GameRoom2");
  game.Run(0.5);
  engine::Scene* room = game.Eng().ActiveScene();
  ASSERT_NE(room, nullptr);

  auto* tower = room->FindComponent<ComputerCase>();
  auto* speakers = room->FindComponent<StudySpeaker>();
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(speakers, nullptr);
  ASSERT_NE(tower->baseScreen, nullptr);
  EXPECT_EQ(tower->baseSpeaker, speakers);
  EXPECT_EQ(speakers->objectCase, tower);
  // The same call is made twice on the speakers with the same argument. Here the computer is off
  // and they stay off; after the tower's own call they come on, so the difference can only come
  // from the tower.
  speakers->OnState(false);
  EXPECT_FALSE(speakers->IsOn()) << "the computer is off as the study first opens";
  tower->OnState(false);
  speakers->OnState(false);
  EXPECT_TRUE(tower->baseScreen->IsOn());
  EXPECT_TRUE(speakers->IsOn());

  auto* pad = room->FindComponent<GamingHandle>();
  ASSERT_NE(pad, nullptr);
  CharacterObject* neighbour = nullptr;
  // Climbs from the pad's parent towards the root and stops at the first node that carries a
  // character. If the pad hangs on no character the loop ends at the root with null, which the
  // check below reports.
  for (engine::Node* up = pad->node().Parent(); up != nullptr && neighbour == nullptr; up = up->Parent()) {
    neighbour = up->GetComponent<CharacterObject>();
  }
  ASSERT_NE(neighbour, nullptr) << "the pad starts in the neighbour's hand";
  EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(game.Eng());
  ASSERT_NE(view, nullptr);
  EmoRef play = view->GetEmo(ObjectID::ID::StudyGamingHandle, "gaming_play");
  ASSERT_NE(play, nullptr);
  auto* lit = pad->spriteUsingRender;
  ASSERT_NE(lit, nullptr);
  EXPECT_FALSE(lit->IsActiveAndEnabled());
  // The pad goes in as the object of the emote, and its lit look is expected only after some
  // frames have run.
  PlayEmoteOn(*neighbour->AnimationControl(), *play, pad);
  game.Run(0.2);
  EXPECT_TRUE(pad->IsInUse());
  EXPECT_TRUE(lit->IsActiveAndEnabled());
  EXPECT_FALSE(pad->spriteRender->IsActiveAndEnabled());
  // Ending the emote must undo both halves of the change: the pad is no longer in use and the
  // plain sprite shows again.
  neighbour->AnimationControl()->CallIdle();
  game.Run(0.1);
  EXPECT_FALSE(pad->IsInUse()) << "the hands at rest put the pad down dark";
  EXPECT_TRUE(pad->spriteRender->IsActiveAndEnabled());
}

}  // namespace

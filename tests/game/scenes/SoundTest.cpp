/*
 * Plays whole scenes through FlowGame on a silent audio backend and checks sound by what that
 * backend recorded: its events, music key, mute state and live voices. The tests act by tapping
 * named buttons or by calling InstanceBgm and SoundManager directly, then run some time where the
 * result needs frames to show. Settings are kept under the TempDir path, so a second FlowGame on
 * the same path stands for a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/SoundSwitch.h"
#include "game/world/WorldLinks.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

using Kind = engine::SilentAudioBackend::Event::Kind;

// Dereferences the backend pointer unchecked, so the game's audio module must be running on the
// silent backend.
engine::SilentAudioBackend& Silent(FlowGame& game) { return *game.Eng().Module<engine::Audio>().Silent(); }

// Searches the whole event list, whichever scene caused an event. Kind and key must both match, so
// stopping a sound does not count as playing it.
int CountEvents(FlowGame& game, Kind kind, const std::string& key) {
  int count = 0;
  for (const auto& e : Silent(game).Events()) {
    if (e.kind == kind && e.key == key) ++count;
  }
  return count;
}

TEST(Sound, TheSwitchSilencesMusicAndEffectsAndIsRemembered) {
  testsupport::TempDir data;
  {
    // The inner block ends this game before the second one opens the same directory; the TempDir
    // outlives both.
    FlowGame game(data.Path());
    game.Run(0.2);
    EXPECT_EQ(Silent(game).MusicKey(), "audio/music-title");
    EXPECT_FALSE(Silent(game).IsMuted());
    ASSERT_TRUE(game.Tap("ButtonSound"));
    // The fallback is 1, so a setting that was not written would read as on and fail here.
    EXPECT_EQ(game.Play().Plain().GetInt("Sound", 1), 0);
    EXPECT_TRUE(Silent(game).IsMuted());
    // An effect played now is not heard.
    ASSERT_NE(SoundManager::OpenIn(game.Eng()), nullptr);
    // Muting does not refuse a sound: the call still returns true and the backend records a Play
    // event, marked muted and at volume 0.
    EXPECT_TRUE(SoundManager::OpenIn(game.Eng())->PlaySoundFX(engine::AssetRef{"audio/pop"}));
    const auto& last = Silent(game).Events().back();
    EXPECT_EQ(last.kind, Kind::Play);
    EXPECT_TRUE(last.muted);
    EXPECT_EQ(last.volume, 0.0f);
  }
  FlowGame again(data.Path());
  again.Run(0.2);
  EXPECT_TRUE(Silent(again).IsMuted()) << "still off after a restart";
  // A room switches the listener back on once it is whole; the switch keeps it off.
  ASSERT_TRUE(again.Tap("ButtonPlay"));
  again.Run(0.2);
  ASSERT_TRUE(again.Tap("BuildingHouse"));
  ASSERT_TRUE(again.RunUntil([&] { return again.Play().IsRoomLoaded() && !again.OverlayUp(); }, 20.0));
  again.Run(0.2);
  EXPECT_TRUE(Silent(again).IsMuted());
  InstanceBgm::SetSoundOn(again.Eng(), true);
  EXPECT_FALSE(Silent(again).IsMuted());
}

// The parents' corner flips "Sound" too; the title's icon must not go on showing the old state.
TEST(Sound, TheTitleIconFollowsTheSettingWhoeverChangesIt) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  game.Run(0.2);
  SoundSwitch* sw = game.Eng().ActiveScene()->FindComponent<SoundSwitch>();
  ASSERT_NE(sw, nullptr);
  ASSERT_NE(sw->icon.Get(), nullptr);
  // With equal sprites the checks below would pass for an icon that does not change at all.
  ASSERT_NE(sw->spriteOn, sw->spriteOff);
  EXPECT_EQ(sw->icon.Get()->SpriteKey(), sw->spriteOn);
  InstanceBgm::SetSoundOn(game.Eng(), false);
  game.Run(0.1);
  EXPECT_EQ(sw->icon.Get()->SpriteKey(), sw->spriteOff);
  InstanceBgm::SetSoundOn(game.Eng(), true);
  game.Run(0.1);
  EXPECT_EQ(sw->icon.Get()->SpriteKey(), sw->spriteOn);
}

TEST(Sound, TheMusicPlaysOnAcrossScenesUntilTheTrackChanges) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  game.Run(0.2);
  ASSERT_TRUE(game.Tap("ButtonPlay"));
  game.Run(0.2);
  ASSERT_EQ(game.Scene(), "SelectMap");
  // Starting the same track again on the map would add a second Music event and make this 2.
  EXPECT_EQ(CountEvents(game, Kind::Music, "audio/music-title"), 1) << "the title's music goes on over the map";
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1"; }, 2.0));
  game.Run(0.1);
  EXPECT_EQ(Silent(game).MusicKey(), "audio/music-rooms");
}

TEST(Sound, TwoQuickClicksGiveOneRestartedClick) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  InstanceBgm* bgm = InstanceBgm::OpenIn(game.Eng());
  ASSERT_NE(bgm, nullptr);
  bgm->PlayClickSFX();
  game.Eng().Frame();
  bgm->PlayClickSFX();
  int playing = 0;
  int voice = 0;
  // There is no break, so the last match wins and voice ends up as the second click's.
  for (const auto& e : Silent(game).Events()) {
    if (e.kind == Kind::Play && e.key == "audio/ui-click") voice = e.voice;
  }
  for (const auto& e : Silent(game).Events()) {
    // VoiceVolume gives a value only for a voice still sounding. Of the two recorded clicks the
    // first has none, so playing ends at 1.
    if (e.kind == Kind::Play && e.key == "audio/ui-click" && Silent(game).VoiceVolume(e.voice)) ++playing;
  }
  EXPECT_EQ(CountEvents(game, Kind::Play, "audio/ui-click"), 2);
  EXPECT_EQ(playing, 1) << "the first click was stopped by the second";
  EXPECT_TRUE(Silent(game).VoiceVolume(voice).has_value());
}

TEST(Sound, AFullPoolDropsTheNewSoundAndKeepsThePlayingOnes) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  SoundManager* sound = SoundManager::OpenIn(game.Eng());
  ASSERT_NE(sound, nullptr);
  const std::size_t pool = sound->listFxSound.size();
  // With an empty pool the filling loop would start nothing, and the refusal after it would say
  // nothing about busy players.
  ASSERT_GE(pool, 2u);
  // No frame runs between these calls, so the earlier sounds are still playing when the extra one
  // is asked for.
  for (std::size_t i = 0; i < pool; ++i) EXPECT_TRUE(sound->PlaySoundFX(engine::AssetRef{"audio/water-running"}));
  EXPECT_FALSE(sound->PlaySoundFX(engine::AssetRef{"audio/pop"})) << "every player is busy";
  EXPECT_EQ(CountEvents(game, Kind::Stop, "audio/water-running"), 0) << "nothing playing was cut";
  EXPECT_EQ(CountEvents(game, Kind::Play, "audio/pop"), 0);
}

TEST(Sound, ThePoolOutlivesTheSceneItCameWithAndFollowsTheNewCamera) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "GameRoom1");
  SoundManager* sound = SoundManager::OpenIn(game.Eng());
  ASSERT_NE(sound, nullptr);
  engine::Handle<SoundManager> handle(sound);
  ASSERT_TRUE(game.Play().Load("SelectMap"));
  game.Run(0.1);
  ASSERT_TRUE(game.Play().Load("GameRoom1"));
  game.Run(0.1);
  // Two nulls would compare equal too, so the null check that follows is what shows the pool
  // survived both loads.
  ASSERT_EQ(handle.Get(), SoundManager::OpenIn(game.Eng()));
  ASSERT_NE(handle.Get(), nullptr);
  const engine::Node* camera = game.Eng().ActiveScene()->Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(handle->node().Position().x, camera->Position().x);
  // The room's pick-up sound reaches the pool.
  WorldLinks::Of(game.Eng()).playPickSound();
  EXPECT_EQ(Silent(game).Events().back().key, "audio/pick-up");
}

}  // namespace

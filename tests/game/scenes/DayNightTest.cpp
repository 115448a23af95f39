/*
 * Checks the day and night switch of the map and what the rooms make of it. The first tests build
 * a small map by hand and step it frame by frame, so the fade's dial angle and alphas can be
 * compared with worked numbers. The later ones run the shipped game, where the map's button writes
 * "Weather_DayNight" to the plain store and a room reads it as it opens. A test that wants a
 * certain state must therefore store it before loading the room.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/scenes/DayNight.h"
#include "game/scenes/map/MapDayNight.h"
#include "game/scenes/map/MapRoads.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// A map's day and night with one shade, one light, the dial, the button and a night-only node.
struct MapFixture {
  // Everything is wired before the first frame, because the map's day and night takes its start
  // state from these fields when it starts. Tests therefore run a frame before they look at
  // anything.
  MapFixture() {
    engine::Node* root = fx.scene->CreateNode("Map");
    roads = root->CreateChild("Roads")->AddComponent<MapChoosing_RoadList>();
    shade = root->CreateChild("Shade")->AddComponent<engine::SpriteRenderer>();
    light = root->CreateChild("Light")->AddComponent<engine::SpriteRenderer>();
    fountain = root->CreateChild("Fountain")->AddComponent<engine::SpriteRenderer>();
    dial = root->CreateChild("Dial");
    button = root->CreateChild("Button")->AddComponent<engine::Button>();
    onlyAtNight = root->CreateChild("Fireflies");
    dayNight = root->AddComponent<MapDayNight>();
    dayNight->mapRoadList = engine::Handle<MapChoosing_RoadList>(roads);
    dayNight->nightRender = {engine::Handle<engine::SpriteRenderer>(shade)};
    dayNight->nightLightRender = {engine::Handle<engine::SpriteRenderer>(light)};
    dayNight->fountain = engine::Handle<engine::SpriteRenderer>(fountain);
    dayNight->colorNight = {0.1f, 0.1f, 0.3f, 0.6f};  // 2 s of fade at 0.3 a second
    dayNight->dayNightCircle = engine::Handle<engine::Node>(dial);
    dayNight->buttonChange = engine::Handle<engine::Button>(button);
    dayNight->nightGroup = {engine::Handle<engine::Node>(onlyAtNight)};
  }
  // Steps the engine by whole frames of 1/60 s, so a count of 60 is one second of fade.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) fx.engine.Frame();
  }
  // Signed degrees about z. During the fade to night it runs downwards from 0, yet the finished
  // night reads +180, which is the same position of the dial as -180.
  float Dial() const { return dial->LocalEulerAngles().z; }
  testsupport::EngineFixture fx;
  MapChoosing_RoadList* roads = nullptr;
  engine::SpriteRenderer* shade = nullptr;
  engine::SpriteRenderer* light = nullptr;
  engine::SpriteRenderer* fountain = nullptr;
  engine::Node* dial = nullptr;
  engine::Button* button = nullptr;
  engine::Node* onlyAtNight = nullptr;
  MapDayNight* dayNight = nullptr;
};

// Runs a whole fade to night and back, with checks on the way. The shade's alpha is the measure t,
// and the rest follows from t / 0.6, the share of the fade that is done.
TEST(MapDayNight, TheFadeTurnsTheDialHalfATurnAtThePartsRate) {
  MapFixture m;
  m.Frames(1);  // starts by day: nothing stored
  EXPECT_FALSE(m.dayNight->IsNight());
  EXPECT_EQ(m.Dial(), 0.0f);
  EXPECT_FALSE(m.onlyAtNight->ActiveSelf());

  m.dayNight->ToDay();  // the button asks for the other state: night
  EXPECT_TRUE(m.roads->isNight);
  EXPECT_FALSE(m.button->IsInteractable()) << "no second change while fading";
  EXPECT_TRUE(m.onlyAtNight->ActiveSelf());
  struct Step {
    int frames;  // from the start of the fade, 1/60 s each: t grows by 0.005 a frame
    float dial, shadeAlpha, lightAlpha;
  };
  // After 30 frames t is 30 x 0.005 = 0.15, a quarter of 0.6, so the lights are at 0.25 and the
  // dial at a quarter of -180, which is -45. The other rows are the half and three quarters.
  const Step toNight[] = {{30, -45.0f, 0.15f, 0.25f}, {60, -90.0f, 0.3f, 0.5f}, {90, -135.0f, 0.45f, 0.75f}};
  int done = 0;
  for (const Step& s : toNight) {
    // The rows count from the start of the fade, so only the difference to the row before is run.
    m.Frames(s.frames - done);
    done = s.frames;
    EXPECT_NEAR(m.Dial(), s.dial, 0.05f) << "after " << s.frames << " frames";
    EXPECT_NEAR(m.shade->GetColor().a, s.shadeAlpha, 1e-3f);
    EXPECT_NEAR(m.light->GetColor().a, s.lightAlpha, 2e-3f);
    EXPECT_NEAR(m.fountain->GetColor().a, s.lightAlpha, 2e-3f);
  }
  // This press comes at frame 90, three quarters through. The state has already been night since
  // the fade began, and it must not flip back.
  m.dayNight->ToDay();
  EXPECT_TRUE(m.roads->isNight) << "a press during the fade does nothing";
  // 90 frames are done, so 32 more are run: 30 to fill the 2 s and 2 to let the end be handled.
  m.Frames(120 + 2 - done);  // A / 0.3 = 2 s, then the end
  // Compared exactly, not nearly, because the end of the fade sets the final values and leaves no
  // rounding from the steps.
  EXPECT_EQ(m.Dial(), 180.0f);
  EXPECT_EQ(m.shade->GetColor().a, 0.6f);
  EXPECT_EQ(m.light->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(m.button->IsInteractable());

  // Back to day: the dial turns on the same way, from 180 down to 0.
  m.dayNight->ToDay();
  EXPECT_FALSE(m.roads->isNight);
  m.Frames(60);
  // Halfway back the dial has gone from 180 to 90. It keeps its direction of turning instead of
  // going back the way it came.
  EXPECT_NEAR(m.Dial(), 90.0f, 0.05f);
  EXPECT_TRUE(m.onlyAtNight->ActiveSelf()) << "the night-only nodes go at the end of the fade";
  // 60 + 62 = 122 frames, the same length as the way to night.
  m.Frames(62);
  EXPECT_EQ(m.Dial(), 0.0f);
  EXPECT_EQ(m.shade->GetColor().a, 0.0f);
  EXPECT_EQ(m.light->GetColor().a, 0.0f);
  EXPECT_FALSE(m.onlyAtNight->ActiveSelf());
  EXPECT_TRUE(m.button->IsInteractable());
}

// The quick change has no fade: all values are checked straight after the call, with no frame
// between.
TEST(MapDayNight, TheQuickChangeShowsTheNightOnlyNodesAndTheCarsFollow) {
  MapFixture m;
  m.Frames(1);
  engine::Node* roadsNode = &m.roads->node();
  Car_InChoosingMap* car = Car_InChoosingMap::Build(*roadsNode, CarTemplate{});
  // The car has to be on the road list, since that is how the change of day and night reaches it.
  m.roads->carList.emplace_back(car);
  m.dayNight->QuickChangeDayNight(true);
  EXPECT_EQ(m.Dial(), 180.0f);
  EXPECT_EQ(m.shade->GetColor().a, 0.6f);
  EXPECT_TRUE(m.onlyAtNight->ActiveSelf()) << "a map opened at night shows its night-only nodes";
  EXPECT_TRUE(car->spriteRendererNight->ActiveSelf());
  m.dayNight->QuickChangeDayNight(false);
  EXPECT_FALSE(m.onlyAtNight->ActiveSelf());
  EXPECT_FALSE(car->spriteRendererNight->ActiveSelf());
  EXPECT_EQ(m.light->GetColor().a, 0.0f);
}

// Out of season the decorations are removed from the scene, not just hidden. In season they join
// in the map's change.
TEST(MapDayNight, FestiveDecorationsExistOnlyInTheSeasonAndTheirLanternsGlowAtNight) {
  for (bool season : {false, true}) {
    SCOPED_TRACE(season ? "festival on" : "festival off");
    MapFixture m;
    engine::Node* decorations = m.fx.scene->CreateNode("Festive");
    auto* festive = decorations->AddComponent<EventMapControl>();
    engine::Node* banner = m.fx.scene->CreateNode("Banner");
    festive->eventObject = {engine::Handle<engine::Node>(banner)};
    auto* lanterns = decorations->CreateChild("Lanterns")->AddComponent<engine::ParticleEmitter>();
    lanterns->SetRatePerSecond(4.0f);
    // With this off, any emission seen later comes from the change to night and not from the
    // emitter starting by itself.
    lanterns->SetPlayOnAwake(false);
    festive->particleLatern = engine::Handle<engine::ParticleEmitter>(lanterns);
    auto* lanternLight = decorations->CreateChild("Glow")->AddComponent<engine::SpriteRenderer>();
    festive->nightLightRender = {engine::Handle<engine::SpriteRenderer>(lanternLight)};
    m.dayNight->tetHolidayMap = engine::Handle<EventMapControl>(festive);
    m.dayNight->tetHoliday = season;
    // Handles are taken before any frame runs, since out of season the nodes are destroyed and a
    // plain pointer could not tell.
    engine::Handle<engine::Node> bannerHandle(banner);
    engine::Handle<engine::Node> decorationsHandle(decorations);
    m.Frames(2);
    EXPECT_EQ(bannerHandle.IsValid(), season);
    EXPECT_EQ(decorationsHandle.IsValid(), season);
    // Out of season the lanterns and their light went with the decorations, so the pointers below
    // must not be used.
    if (!season) continue;
    EXPECT_FALSE(lanterns->IsEmitting()) << "by day";
    m.dayNight->QuickChangeDayNight(true);
    EXPECT_TRUE(lanterns->IsEmitting());
    EXPECT_EQ(lanternLight->GetColor().a, 1.0f) << "the decorations' lights join the map's";
    m.dayNight->QuickChangeDayNight(false);
    EXPECT_FALSE(lanterns->IsEmitting());
    EXPECT_EQ(lanternLight->GetColor().a, 0.0f);
  }
}

// --- the shipped game: the map stores the choice and the rooms read it ---

TEST(DayNight, AFreshInstallIsDayAndTheMapsButtonSwitchesEveryRoom) {
  // The game starts on the map itself with an empty data folder, which makes it a first start.
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  game.Run(0.1);
  // The fallback given to each read differs from the value expected: -1 here, then 0 for night and
  // 1 for day. A key that was never written thus fails the check instead of passing by its
  // default.
  EXPECT_EQ(game.Play().Plain().GetInt("Weather_DayNight", -1), 0) << "the map stores its start state: day";
  ASSERT_TRUE(game.Tap("ButtonDayNight"));
  EXPECT_EQ(game.Play().Plain().GetInt("Weather_DayNight", 0), 1);
  // Tap finds only elements that can be pressed, so false here means that the button was locked,
  // and the stored choice must be unchanged.
  EXPECT_FALSE(game.Tap("ButtonDayNight")) << "the button cannot be pressed while it fades";
  EXPECT_EQ(game.Play().Plain().GetInt("Weather_DayNight", 0), 1);
  // The refused tap runs no frames, so this run has to cover what is left of the fade.
  game.Run(2.0);
  ASSERT_TRUE(game.Tap("ButtonDayNight"));
  EXPECT_EQ(game.Play().Plain().GetInt("Weather_DayNight", 1), 0) << "after the fade it switches back";
}

// Opens a room under four stored settings and checks that its nodes, light and sound all agree on
// one state.
TEST(DayNight, ARoomOpenedAtNightShowsItsNightSetDimmedLightAndNightAmbience) {
  struct Case {
    int stored;  // "Weather_DayNight"; -1 for none
    int sound;   // "Sound"
    bool night;
  };
  // The first row stores no choice at all and must give day. The third turns the sound off at
  // night, to show that the clip is still chosen by the time of day.
  const Case cases[] = {{-1, 1, false}, {1, 1, true}, {1, 0, true}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", sound " << c.sound);
    testsupport::TempDir data;
    FlowGame game(data.Path());
    // For -1 nothing is written, so the room meets a missing key and not an odd value.
    if (c.stored >= 0) game.Play().Plain().SetInt("Weather_DayNight", c.stored);
    game.Play().Plain().SetInt("Sound", c.sound);
    game.Eng().Scenes().LoadScene("GameRoom1");
    game.Run(0.2);
    engine::Scene* room = game.Eng().ActiveScene();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Find("Night/BedroomWindow")->ActiveSelf(), c.night);
    EXPECT_EQ(room->Find("Night/GardenStars")->ActiveSelf(), c.night);
    EXPECT_TRUE(room->Find("LivingRoom/Lamp")->ActiveSelf()) << "the floor lamp is a switch of its own, day and night";
    const auto* light = room->Find("GlobalLight")->GetComponent<engine::GlobalLight2D>();
    EXPECT_FLOAT_EQ(light->Intensity(), c.night ? 0.4f : 1.0f);
    EXPECT_FLOAT_EQ(light->GetColor().a, c.night ? 0.4f : 1.0f);
    const auto* ambience = room->Find("Ambience")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(ambience->Clip().key, c.night ? "audio/ambience-night" : "audio/ambience-day");
    EXPECT_TRUE(ambience->Loop());
    // Sound off is volume 0 on a source that still holds its clip and loops, so the setting is
    // used directly as the volume.
    EXPECT_EQ(ambience->Volume(), static_cast<float>(c.sound));
  }
}

}  // namespace

// The upstairs study follows the day or night chosen on the map, as the ground floor does.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Opens the study once by day and once by night, each time with a game and data folder of its own,
// so the second pass inherits nothing from the first.
TEST(StudyNight, TheStudyOpenedAtNightShowsItsNightWindowDimmedLightAndNightAmbience) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    testsupport::TempDir data;
    FlowGame game(data.Path());
    // The choice has to be in the plain store before the room loads, because the room takes its
    // look from it as it opens. The game itself starts in another scene, so nothing of the study
    // exists yet.
    game.Play().Plain().SetInt("Weather_DayNight", night ? 1 : 0);
    game.Eng().Scenes().LoadScene("GameRoom2");
    game.Run(0.2);
    engine::Scene* room = game.Eng().ActiveScene();
    ASSERT_NE(room, nullptr);
    // This check must stop the test, since the next line reads through the same lookup.
    ASSERT_NE(room->Find("Night/StudyWindow"), nullptr);
    EXPECT_EQ(room->Find("Night/StudyWindow")->ActiveSelf(), night);
    const auto* light = room->Find("GlobalLight")->GetComponent<engine::GlobalLight2D>();
    EXPECT_FLOAT_EQ(light->Intensity(), night ? 0.4f : 1.0f);
    const auto* ambience = room->Find("Ambience")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(ambience->Clip().key, night ? "audio/ambience-night" : "audio/ambience-day");
  }
}

}  // namespace

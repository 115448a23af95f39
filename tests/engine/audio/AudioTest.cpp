/*
 * Drives audio sources and music through an engine whose silent backend plays nothing but records
 * what it is asked to do as a list of events. Tests call the sources or the audio module, run
 * frames where time has to pass, and then compare the recorded kinds, keys, volumes and mute
 * flags. Since the list grows through a whole test, expected counts include the events of earlier
 * steps. Clip lengths come from two silent WAV files, half a second and two seconds long, written
 * before the engine is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Audio;
using engine::AudioSource;
using Kind = engine::SilentAudioBackend::Event::Kind;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "audio");
    testsupport::WriteSilentWav(dir.Path() / "audio" / "pop.wav", 0.5);
    testsupport::WriteSilentWav(dir.Path() / "audio" / "water.wav", 2.0);
    f = std::make_unique<testsupport::EngineFixture>(dir.Path());
  }
  Audio& audio() { return f->engine.Module<Audio>(); }
  // The list belongs to the backend and grows with further audio calls, so fetch it again after
  // acting, and copy out values that must outlast the next event.
  const std::vector<engine::SilentAudioBackend::Event>& events() { return audio().Silent()->Events(); }

  testsupport::TempDir dir;
  // Held by pointer because the engine is built only after SetUp has filled the folder. Declared
  // after dir, it is destroyed first, so the engine is gone before its folder is.
  std::unique_ptr<testsupport::EngineFixture> f;
};

TEST_F(AudioTest, ANewClipOnOneSourceReplacesThePlayingOne) {
  auto* source = f->scene->CreateNode("Tap")->AddComponent<AudioSource>();
  source->SetClip({"audio/water"});
  source->SetLoop(true);
  source->Play();
  f->engine.RunFrames(3);
  EXPECT_TRUE(source->IsPlaying());
  source->SetClip({"audio/pop"});
  source->SetLoop(false);
  // One source has one voice: this Play is expected to add two events, a Stop for the looping
  // water and a Play for pop, which with the first Play makes three.
  source->Play();
  ASSERT_EQ(events().size(), 3u);
  EXPECT_EQ(events()[0].kind, Kind::Play);
  EXPECT_EQ(events()[0].key, "audio/water");
  EXPECT_TRUE(events()[0].loop);
  EXPECT_EQ(events()[1].kind, Kind::Stop) << "the old clip stops before the new one starts";
  EXPECT_EQ(events()[1].key, "audio/water");
  EXPECT_EQ(events()[2].kind, Kind::Play);
  EXPECT_EQ(events()[2].key, "audio/pop");
  // Half a second at 60 frames per second: still playing after 29 frames, done after 31.
  f->engine.RunFrames(29);
  EXPECT_TRUE(source->IsPlaying());
  f->engine.RunFrames(2);
  EXPECT_FALSE(source->IsPlaying());
}

// Both clips loop, so neither can end by itself and a Stop must come from disabling the node or
// destroying it. The count is taken after a frame, so the test does not demand that the stops are
// recorded within the calls themselves. Exactly two also means that no source is stopped twice.
TEST_F(AudioTest, SourcesStopWhenDisabledOrDestroyed) {
  auto* a = f->scene->CreateNode("A")->AddComponent<AudioSource>();
  auto* b = f->scene->CreateNode("B")->AddComponent<AudioSource>();
  a->SetClip({"audio/water"});
  a->SetLoop(true);
  b->SetClip({"audio/water"});
  b->SetLoop(true);
  a->Play();
  b->Play();
  a->node().SetActive(false);
  engine::Destroy(b->GetNode());
  f->engine.Frame();
  int stops = 0;
  for (const auto& e : events()) stops += e.kind == Kind::Stop ? 1 : 0;
  EXPECT_EQ(stops, 2);
}

TEST_F(AudioTest, TheListenerSwitchSilencesEverything) {
  auto* source = f->scene->CreateNode("A")->AddComponent<AudioSource>();
  source->SetClip({"audio/pop"});
  // Switching the listener off mutes and does not block: the Play and the Music that follow still
  // reach the backend, flagged as muted.
  audio().SetListenerEnabled(false);
  source->Play();
  audio().PlayMusic("audio/water");
  audio().SetListenerEnabled(true);
  // No frame has run, so the half-second clip from the first Play is still going; this adds a Stop
  // and then an unmuted Play. The music gets no new event when sound returns, yet its key is still
  // set.
  source->Play();
  struct Expected {
    Kind kind;
    bool muted;
  };
  const Expected expected[] = {{Kind::Mute, true},  {Kind::Play, true},  {Kind::Music, true},
                               {Kind::Mute, false}, {Kind::Stop, false}, {Kind::Play, false}};
  ASSERT_EQ(events().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events()[i].kind, expected[i].kind);
    EXPECT_EQ(events()[i].muted, expected[i].muted);
  }
  EXPECT_EQ(audio().Silent()->MusicKey(), "audio/water");
}

TEST_F(AudioTest, AVolumeChangeOnAPlayingClipIsRecorded) {
  auto* source = f->scene->CreateNode("Tap")->AddComponent<AudioSource>();
  source->SetClip({"audio/water"});
  source->SetLoop(true);
  source->SetVolume(0.8f);
  source->Play();
  f->engine.RunFrames(3);
  ASSERT_EQ(events().size(), 1u);
  // Copied out as a number, because the volume changes below must be traced to this same voice
  // after more events have been added.
  const int voice = events()[0].voice;
  EXPECT_FLOAT_EQ(events()[0].volume, 0.8f);

  struct Case {
    const char* name;
    float set;
    float heard;
  };
  // Volumes are clamped to the range 0 to 1 before they reach the backend: 1.5 is heard as 1.0 and
  // -1.0 as 0.0. The three changes on top of the first Play give the four events checked after the
  // loop.
  const Case cases[] = {{"quieter", 0.3f, 0.3f}, {"too loud is full volume", 1.5f, 1.0f}, {"silent", -1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->SetVolume(c.set);
    const auto& e = events().back();
    EXPECT_EQ(e.kind, Kind::Volume);
    EXPECT_EQ(e.key, "audio/water");
    EXPECT_EQ(e.voice, voice) << "the clip already playing, not a new one";
    EXPECT_FLOAT_EQ(e.volume, c.heard);
    EXPECT_EQ(audio().Silent()->VoiceVolume(voice), c.heard);
  }
  EXPECT_TRUE(source->IsPlaying()) << "a volume change does not restart the clip";
  EXPECT_EQ(events().size(), 4u);

  // Stopped, there is no voice to change: the next play takes the source's volume.
  source->Stop();
  // Counted after Stop, so that an event from stopping is not mistaken for one from the volume
  // change.
  const std::size_t before = events().size();
  source->SetVolume(0.6f);
  EXPECT_EQ(events().size(), before);
  EXPECT_EQ(audio().Silent()->VoiceVolume(voice), std::nullopt);
  source->Play();
  EXPECT_EQ(events().back().kind, Kind::Play);
  EXPECT_FLOAT_EQ(events().back().volume, 0.6f);

  // No music has been started in this test; the change is recorded all the same.
  audio().SetMusicVolume(0.5f);
  EXPECT_EQ(events().back().kind, Kind::MusicVolume);
  EXPECT_FLOAT_EQ(events().back().volume, 0.5f);
}

// Playing a missing clip twice gives one log line, since the whole log is compared and not just
// searched. No event reaches the backend and the source does not count as playing.
TEST_F(AudioTest, AMissingClipIsLoggedOnceAndSilent) {
  engine::LogCapture log;
  auto* source = f->scene->CreateNode("A")->AddComponent<AudioSource>();
  source->SetClip({"audio/nothing"});
  source->Play();
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"AUDIO: no clip for key 'audio/nothing'"});
}

// The setter clamps as well, 1.5 becoming 1.0. A volume set before any music plays is kept and
// goes out with the Music event.
TEST_F(AudioTest, MusicHasItsOwnVolume) {
  audio().SetMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio().MusicVolume(), 1.0f);
  audio().SetMusicVolume(0.25f);
  audio().PlayMusic("audio/water");
  EXPECT_FLOAT_EQ(events().back().volume, 0.25f);
  EXPECT_FLOAT_EQ(audio().Silent()->MusicVolume(), 0.25f);
}

}  // namespace

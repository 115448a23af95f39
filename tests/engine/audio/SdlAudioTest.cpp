/*
 * Drives the SDL mixer backend directly with a WAV built in memory: it starts two voices, stops
 * each one, and feeds in a clip that cannot be decoded. Play returns a voice number that the other
 * calls take, with 0 meaning that nothing was started.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/platform/sdl/SdlAudio.h"

namespace {

// Under SDL's dummy audio driver the mixer runs without a sound card.
TEST(SdlAudioBackend, PlaysStopsAndReplacesVoicesOnTheMixer) {
  // Must be set before the backend opens. The last argument, 0, keeps a driver already chosen in
  // the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto backend = engine::SdlAudioBackend::Open();
  // A machine where the mixer cannot open skips the test instead of failing it.
  if (!backend) GTEST_SKIP() << backend.error();
  // A tenth of a second of silence as a WAV file in memory.
  engine::AudioClip clip;
  clip.key = "audio/silence";
  clip.extension = ".wav";
  const std::uint32_t rate = 8000;
  const std::uint32_t samples = 800;
  // WAV numbers are stored low byte first, whatever the host's order: 8000 is 0x1F40 and becomes
  // 40 1F 00 00.
  auto put32 = [&clip](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) clip.bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&clip](std::uint16_t v) {
    clip.bytes.push_back(static_cast<std::uint8_t>(v));
    clip.bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  for (char c : std::string("RIFF")) clip.bytes.push_back(static_cast<std::uint8_t>(c));
  put32(36 + samples);
  for (char c : std::string("WAVEfmt ")) clip.bytes.push_back(static_cast<std::uint8_t>(c));
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate);
  put16(1);
  put16(8);
  for (char c : std::string("data")) clip.bytes.push_back(static_cast<std::uint8_t>(c));
  put32(samples);
  clip.bytes.insert(clip.bytes.end(), samples, 128);

  // Looping keeps this voice alive past the clip's 0.1 s, so the checks on it do not depend on
  // timing.
  const int looping = (*backend)->Play(clip, /*loop=*/true, 0.5f);
  ASSERT_NE(looping, 0);
  EXPECT_TRUE((*backend)->IsPlaying(looping));
  const int other = (*backend)->Play(clip, false, 1.0f);
  // The first voice is still playing, so the second needs a number of its own, or stopping one
  // would stop the other.
  EXPECT_NE(other, looping);
  (*backend)->Stop(looping);
  EXPECT_FALSE((*backend)->IsPlaying(looping));
  (*backend)->SetMuted(true);
  (*backend)->Stop(other);
  EXPECT_FALSE((*backend)->IsPlaying(other));

  engine::AudioClip broken{"audio/broken", ".ogg", {1, 2, 3}, 0.0};
  EXPECT_EQ((*backend)->Play(broken, false, 1.0f), 0) << "an undecodable clip plays nothing";
}

}  // namespace

/*
 * Checks voice handling on SDL's dummy audio driver, then repeats the calls with a driver name
 * that cannot be opened. The fixture writes a long valid WAV and a broken one into a folder named
 * after the running test, and the tests name sounds relative to that folder without the .wav
 * ending. Failures show in two places: the -1 that Play returns and the text gathered in the log.
 */
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace cr {
namespace {

// A mono 16-bit WAV of `samples` samples of a quiet square wave.
void WriteWav(const std::filesystem::path& file, std::uint32_t samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so the header
    // comes out right on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16((i / 50) % 2 ? 2000 : static_cast<std::uint16_t>(-2000));
}

class SdlAudioTest : public ::testing::Test {
protected:
    std::filesystem::path art = std::filesystem::path(CASEROLL_BINARY_DIR) / "test-art" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Log log;
    void SetUp() override {
        // Thirty seconds of sound, so a voice that does not loop is still running when IsPlaying
        // is asked.
        WriteWav(art / "sounds" / "long.wav", 22050 * 30);
        std::filesystem::create_directories(art / "sounds");
        std::ofstream(art / "sounds" / "broken.wav") << "not a sound";
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, PlaysStopsAndForgetsVoicesOnAMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
    SdlAudio audio(art, log);
    ASSERT_TRUE(audio.open());
    int voice = audio.Play("sounds/long", 0.5f, false);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio.IsPlaying(voice));
    int loop = audio.Play("sounds/long", 1, true);
    EXPECT_NE(loop, voice);
    audio.SetVolume(loop, 0.2f);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(voice);  // again: harmless
    audio.Stop(12345);  // never handed out
    audio.SetVolume(-7, 1);

    EXPECT_EQ(audio.Play("sounds/none", 1, false), -1);
    EXPECT_EQ(audio.Play("sounds/broken", 1, false), -1);
    EXPECT_EQ(audio.Play("../../etc/passwd", 1, false), -1) << "only the art folder";
    EXPECT_TRUE(log.Contains("sound \"sounds/none\" is not in the art folder"));
    EXPECT_TRUE(log.Contains("broken.wav could not be read"));
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceEveryCallIsSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio(art, log);
    EXPECT_FALSE(audio.open());
    int voice = audio.Play("sounds/long", 1, true);
    EXPECT_EQ(voice, -1);
    EXPECT_FALSE(audio.IsPlaying(voice));
    // The -1 from the refused Play goes back in as a voice, so a caller need not check it first.
    audio.SetVolume(voice, 0.5f);
    audio.Stop(voice);
    EXPECT_TRUE(log.Contains("no sound"));
}

}  // namespace
}  // namespace cr

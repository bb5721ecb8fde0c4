// The synthesised sounds: silent edges for the one-shots, a seamless loop for the music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "MediaFiles.h"
#include "Sounds.h"
#include "WavWriter.h"

namespace artgen {
namespace {

float rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(Sounds, OneShotsStartAndEndInSilenceWithoutClipping) {
    const struct {
        const char* name;
        std::vector<float> samples;
        float maxSeconds;
    } sounds[] = {
        {"click", clickSound(), 0.1f},      {"tick", stripTickSound(), 0.1f},
        {"wheel", wheelTickSound(), 0.15f}, {"close1", closeSound(false), 2.0f},
        {"close2", closeSound(true), 2.0f},
    };
    for (const auto& s : sounds) {
        ASSERT_FALSE(s.samples.empty()) << s.name;
        EXPECT_LE(static_cast<float>(s.samples.size()), s.maxSeconds * kSampleRate) << s.name;
        EXPECT_LT(std::fabs(s.samples.front()), 0.01f) << s.name;
        EXPECT_LT(std::fabs(s.samples.back()), 0.01f) << s.name;
        float peak = 0;
        for (const float v : s.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << s.name << " is too quiet";
        EXPECT_LE(peak, 0.95f) << s.name;
    }
    // The rare closing sound is the longer, brighter one: it has to be told apart.
    EXPECT_GT(closeSound(true).size(), closeSound(false).size());
}

TEST(Sounds, MusicLoopsWithoutASeam) {
    const std::vector<float> music = musicLoop();
    const size_t second = kSampleRate;
    ASSERT_GE(music.size(), 4 * second);
    ASSERT_LE(music.size(), 16 * second);
    // Playing the end straight into the start jumps no further than the music itself does.
    EXPECT_LE(std::fabs(music.front() - music.back()), largestStep(music) * 0.5f);
    // No gap of silence at either end, and no drift of level across the loop point.
    const float head = rms(music, 0, second / 4);
    const float tail = rms(music, music.size() - second / 4, second / 4);
    EXPECT_GT(head, 0.03f);
    EXPECT_GT(tail, 0.03f);
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0f);
    double mean = 0;
    for (const float v : music) mean += static_cast<double>(v);
    EXPECT_LT(std::fabs(mean / static_cast<double>(music.size())), 0.005);
}

TEST(Sounds, WrittenFilesAreValidPcm) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("caseroll-artgen-" + std::to_string(::getpid()) + ".wav");
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f};
    std::string error;
    ASSERT_TRUE(writeWav(path, samples, error));
    const test::Sound sound = test::readWav(path, error);
    std::filesystem::remove(path);
    ASSERT_EQ(error, "");
    EXPECT_EQ(sound.rate, kSampleRate);
    EXPECT_EQ(sound.channels, 1);
    ASSERT_EQ(sound.samples.size(), samples.size());
    EXPECT_NEAR(sound.samples[1], 0.5f, 1e-3f);
    EXPECT_NEAR(sound.samples[3], 1.0f, 1e-3f);  // clipped, not wrapped round
    EXPECT_NEAR(sound.samples[4], -1.0f, 1e-3f);
}

}  // namespace
}  // namespace artgen

/*
 * Checks the gain SoundMix gives a clip: the source's own volume times the volume of the clip's
 * category, with values above full capped. A recording device takes the place of a real one, so
 * tests can read back what each voice was given. The fixture files two clips under Win and Music;
 * clips it does not list count as Interface. The tests go from the bare calculation to AudioSource
 * components, whose playing voices must follow later changes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SoundMix.h"
#include "platform/widgets/AudioSource.h"

namespace cr {
namespace {

// Remembers the gain of every voice it was asked for; voices play until stopped.
class RecordingAudio final : public AudioDevice {
public:
    // A voice is in this map just while it plays: Play adds it and Stop erases it, so IsPlaying
    // needs no other state.
    std::map<int, float> gains;
    std::map<int, std::string> clips;

    // Voice numbers start at 1 and are not reused, so after a replay last() names the new voice,
    // not the stopped one.
    int Play(const std::string& clip, float volume, bool) override {
        gains[++last_] = volume;
        clips[last_] = clip;
        return last_;
    }
    void Stop(int voice) override { gains.erase(voice); }
    void SetVolume(int voice, float volume) override {
        // Writing through [] would create an entry for a stopped voice and make it count as
        // playing, hence the check.
        if (gains.count(voice)) gains[voice] = volume;
    }
    bool IsPlaying(int voice) const override { return gains.count(voice) > 0; }
    int last() const { return last_; }

private:
    int last_ = 0;
};

class SoundMixTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    // Borrowed: services owns the device once SetAudio has it, so this is valid only while
    // services keeps it.
    RecordingAudio* device = nullptr;
    SoundMix& mix() { return services->soundMix(); }

    void SetUp() override {
        auto recording = std::make_unique<RecordingAudio>();
        // Taken before the move, which leaves recording empty.
        device = recording.get();
        services->SetAudio(std::move(recording));
        mix().SetCategory("sounds/close1", SoundCategory::Win);
        mix().SetCategory("sounds/music", SoundCategory::Music);
    }
};

TEST_F(SoundMixTest, EachClipGetsItsSourceVolumeTimesItsCategoryVolume) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float interface, win, music;  // the player's three volumes
        float source;                 // the source's own volume
        // Expected gains of sounds/tick, close1, music and wheel. In the fifth row the source is
        // 0.5, giving 0.5 * 0.5 = 0.25, 0.8 * 0.5 = 0.4, 0.6 * 0.5 = 0.3 and again 0.25.
        float tick, close, music_, unlisted;
    } cases[] = {
        {1, 1, 1, 1, 1, 1, 1, 1},
        {0.5f, 1, 1, 1, 0.5f, 1, 1, 0.5f},
        {1, 0.25f, 1, 1, 1, 0.25f, 1, 1},
        {1, 1, 0, 1, 1, 1, 0, 1},
        {0.5f, 0.8f, 0.6f, 0.5f, 0.25f, 0.4f, 0.3f, 0.25f},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {1.7f, -1, kNan, 1, 1, 0, 0, 1},  // clamped; not a number mutes
        {1, 1, 1, 3, 1, 1, 1, 1},         // a source above full plays at full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.interface << " " << c.win << " " << c.music << " source " << c.source);
        // All three are set in each row, because the mix keeps the values of the row before.
        mix().SetCategoryVolume(SoundCategory::Interface, c.interface);
        mix().SetCategoryVolume(SoundCategory::Win, c.win);
        mix().SetCategoryVolume(SoundCategory::Music, c.music);
        EXPECT_FLOAT_EQ(mix().Gain("sounds/tick", c.source), c.tick);
        EXPECT_FLOAT_EQ(mix().Gain("sounds/close1", c.source), c.close);
        EXPECT_FLOAT_EQ(mix().Gain("sounds/music", c.source), c.music_);
        EXPECT_FLOAT_EQ(mix().Gain("sounds/wheel", c.source), c.unlisted) << "interface sound";
        // Earlier voices are still playing, so the newest one is looked up to see that the device
        // gets the mixed gain, not the raw source volume.
        mix().Play("sounds/close1", c.source, false);
        EXPECT_FLOAT_EQ(device->gains[device->last()], c.close) << "what the device is given";
    }
}

// The case strip's one source plays its ticks and its closing sound: each follows its own control.
TEST_F(SoundMixTest, OneSourceMixesEachClipByItsOwnCategory) {
    Scene scene(*services);
    auto& lenta = scene.root().AddChild("Lenta").AddComponent<AudioSource>();
    lenta.SetVolume(0.5f);
    mix().SetCategoryVolume(SoundCategory::Interface, 0.2f);
    mix().SetCategoryVolume(SoundCategory::Win, 1);
    // 0.5 * 0.2 = 0.1 for the tick, then 0.5 * 1 = 0.5 for the closing sound: the category must be
    // looked up per clip, not kept per source.
    lenta.PlayOneShot("sounds/tick");
    EXPECT_FLOAT_EQ(device->gains[device->last()], 0.1f);
    lenta.PlayOneShot("sounds/close1");
    EXPECT_FLOAT_EQ(device->gains[device->last()], 0.5f);
}

TEST_F(SoundMixTest, AChangeReachesThePlayingVoicesOfThatCategoryOnly) {
    Scene scene(*services);
    auto& music = scene.root().AddChild("Music").AddComponent<AudioSource>("sounds/music", true);
    auto& click = scene.root().AddChild("Click").AddComponent<AudioSource>("sounds/click");
    music.SetVolume(0.5f);
    music.Play();
    // Kept now, because last() moves on when click plays.
    const int musicVoice = device->last();
    click.Play();
    const int clickVoice = device->last();

    mix().SetCategoryVolume(SoundCategory::Music, 0.4f);
    EXPECT_FLOAT_EQ(device->gains[musicVoice], 0.2f) << "the music already playing follows";
    EXPECT_FLOAT_EQ(device->gains[clickVoice], 1);
    // 1 * 0.4 = 0.4: the new source volume meets the category volume set earlier, not the mixed
    // gain of 0.2.
    music.SetVolume(1);
    EXPECT_FLOAT_EQ(device->gains[musicVoice], 0.4f) << "its own volume still counts";

    music.Stop();
    mix().SetCategoryVolume(SoundCategory::Music, 1);
    EXPECT_FALSE(device->gains.count(musicVoice)) << "a stopped voice is left alone";
    // The category change made while the music was stopped must count for its new voice: 1 * 1 =
    // 1.
    music.Play();
    EXPECT_FLOAT_EQ(device->gains[device->last()], 1);
}

}  // namespace
}  // namespace cr

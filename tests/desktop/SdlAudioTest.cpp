// The SDL_mixer device on SDL's silent "dummy" output, and the fall-back to the
// headless mixer when no output exists at all. Neither needs sound hardware.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Assets.h"
#include "platform/sdl/SdlAudio.h"
#include "support/TempDir.h"

namespace garden {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps its own copy of the name, because the destructor needs it again.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be valid after the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty means the variable was not set, which differs from being set to an empty string; the
    // destructor then removes it.
    std::optional<std::string> old_;
};

// WAV numbers are stored low byte first: 22050 is 0x5622 and is written as 0x22, 0x56.
void Put16(std::ofstream& out, uint16_t v) { out.put(char(v & 0xff)).put(char(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) { Put16(out, uint16_t(v & 0xffff)), Put16(out, uint16_t(v >> 16)); }

// A mono 16-bit PCM WAV of silence.
std::filesystem::path WriteWav(const std::filesystem::path& file, float seconds) {
    // Two seconds give 44100 samples, which is 88200 bytes of data.
    const uint32_t rate = 22050, samples = uint32_t(seconds * float(rate));
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes plus the data, 88236 for
    // two seconds.
    Put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, 22050 samples and 44100 bytes a second,
    // 2 bytes and 16 bits a sample.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) Put16(out, 0);
    // The stream closes as the function returns, so the file is complete before the caller opens
    // it.
    return file;
}

TEST(SdlAudioFallback, NoAudioOutputGivesTheHeadlessMixer) {
    // Set before the device is made, because SDL reads the driver name when audio starts.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-output");
    auto device = MakeAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<HeadlessMixer*>(device.get()), nullptr);
    // It works as a device: channels open and report their state.
    const int c = device->OpenChannel();
    EXPECT_NE(c, 0);
    EXPECT_FALSE(device->IsPlaying(c));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = SdlAudio::Open();
        // Without an output the test is skipped rather than failed, and its body does not run.
        if (!audio) GTEST_SKIP() << "SDL's dummy audio output is not available: " << SDL_GetError();
        clip.id = "tone";
        // Two seconds are long enough for the clip to be still playing when a test checks right
        // after Play.
        clip.file = WriteWav(dir / "tone.wav", 2.0f);
        clip.length = 2.0f;
    }

    // Members are built in this order and destroyed in reverse: the driver is chosen before SetUp
    // opens the mixer, and the mixer closes before the WAV's folder and the old setting are dealt
    // with.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    testing::TempDir dir;
    std::unique_ptr<SdlAudio> audio;
    AudioClip clip;
};

TEST_F(SdlAudioTest, MakeAudioDeviceOpensTheMixerWhenThereIsAnOutput) {
    audio.reset();  // one mixer at a time
    auto device = MakeAudioDevice();
    EXPECT_NE(dynamic_cast<SdlAudio*>(device.get()), nullptr);
}

TEST_F(SdlAudioTest, PlayAndStop) {
    const int c = audio->OpenChannel();
    EXPECT_NE(c, 0);
    EXPECT_FALSE(audio->IsPlaying(c));
    audio->Play(c, clip, 1, false, false);
    EXPECT_TRUE(audio->IsPlaying(c));
    audio->Stop(c);
    EXPECT_FALSE(audio->IsPlaying(c));
}

TEST_F(SdlAudioTest, VolumeAndMute) {
    const int c = audio->OpenChannel();
    // The argument after the volume is the mute flag: false here gives half of 128, which is 64,
    // while true in the last Play gives 0.
    audio->Play(c, clip, 0.5f, false, true);
    EXPECT_EQ(audio->MixerVolume(c), 64);
    audio->SetVolume(c, 0.5f, true);
    EXPECT_EQ(audio->MixerVolume(c), 0);
    EXPECT_TRUE(audio->IsPlaying(c)) << "muted sound keeps playing";
    audio->SetVolume(c, 3.0f, false);
    EXPECT_EQ(audio->MixerVolume(c), 128) << "volume is clamped to 1";
    audio->Play(c, clip, 1, true, false);
    EXPECT_EQ(audio->MixerVolume(c), 0) << "started muted";
    EXPECT_TRUE(audio->IsPlaying(c));
}

TEST_F(SdlAudioTest, ChannelsAreIndependentAndGrowOnDemand) {
    std::vector<int> channels;
    // SDL_mixer starts with 8 channels by default, so twenty force the device to add more.
    for (int i = 0; i < 20; ++i) channels.push_back(audio->OpenChannel());
    for (size_t i = 0; i < channels.size(); ++i)
        for (size_t j = i + 1; j < channels.size(); ++j) ASSERT_NE(channels[i], channels[j]);
    for (int c : channels) audio->Play(c, clip, 1, false, false);
    audio->Stop(channels[3]);
    // Only index 3 was stopped, so the other nineteen must still be playing.
    for (size_t i = 0; i < channels.size(); ++i) EXPECT_EQ(audio->IsPlaying(channels[i]), i != 3) << i;
}

TEST_F(SdlAudioTest, AClosedChannelStopsAndIsNoLongerKnown) {
    const int c = audio->OpenChannel();
    audio->Play(c, clip, 1, false, true);
    audio->CloseChannel(c);
    EXPECT_FALSE(audio->IsPlaying(c));
    // -1 marks a channel the device does not know, as distinct from 0 for a muted one.
    EXPECT_EQ(audio->MixerVolume(c), -1);
    audio->Play(c, clip, 1, false, false);  // ignored, not a crash
    const int again = audio->OpenChannel();
    EXPECT_FALSE(audio->IsPlaying(again)) << "a reused channel starts silent";
}

TEST_F(SdlAudioTest, AMissingFileDoesNotPlay) {
    AudioClip missing;
    missing.id = "missing";
    // Nothing was written at this path, so loading fails; the same channel must still play a good
    // clip afterwards.
    missing.file = dir / "missing.wav";
    const int c = audio->OpenChannel();
    audio->Play(c, missing, 1, false, false);
    EXPECT_FALSE(audio->IsPlaying(c));
    audio->Play(c, clip, 1, false, false);
    EXPECT_TRUE(audio->IsPlaying(c));
}

}  // namespace
}  // namespace garden

// Sound: the switches and their store keys, the play rule, the sound button
// with its mute round trip, the settings pictures and the music fade-out.
#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "core/SoundManager.h"
#include "core/SoundSettings.h"
#include "platform/Host.h"
#include "platform/Store.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

// The tests work the sound manager directly or through the sound panel of the home scene, and read
// the result from the switches, the store, the mute flags and the list of sounds played. The sound
// switch decides whether PlaySound is heard and the music switch governs the music shortcuts,
// while the sound button also mutes the sources themselves. Both switches are static and are set
// from the store when the manager starts. Tests that need stored values or a file on disk
// therefore build their own world and fill it before entering a scene.
class SoundTest : public ::testing::Test {
protected:
    // Looked up on each call and not kept, so a test gets the manager that exists at that moment.
    SoundManager& sound() {
        SoundManager* m = SoundManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // A picture that is missing reads as off, the same as one that is disabled.
    bool ImageOn(const std::string& name) {
        Image* image = world_.game().Get<Image>("Canvas/SoundPanel/" + name);
        return image && image->enabled();
    }
    // The names come back in the order of this list, whatever order the sources were muted in, so
    // expected lists must follow it.
    std::vector<std::string> Muted() {
        std::vector<std::string> muted;
        for (const char* name : {"ButtonClick", "GameplayMusic", "PopUp", "Alert"})
            if (world_.Source(name)->mute) muted.push_back(name);
        return muted;
    }

    CoreWorld world_;
};

TEST_F(SoundTest, FreshStoreHasSoundAndMusicOnAndTheScreenAwake) {
    world_.Enter("Home");
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(world_.Source("GameplayMusic")->isPlaying());
    EXPECT_TRUE(ImageOn("SoundOn"));
    EXPECT_FALSE(ImageOn("SoundOff"));
    EXPECT_TRUE(dynamic_cast<RecordingHost&>(world_.engine().host()).screenNeverSleeps);
    EXPECT_FALSE(world_.store().HasKey("SoundOn")) << "nothing written at the start";
}

TEST_F(SoundTest, PlaySoundPlaysOnlyWhileSoundIsOnAndAlwaysLogs) {
    world_.game().Step(2);
    world_.game().TakeLog();
    sound().PlaySound(sound().buttonClick);
    EXPECT_EQ(world_.game().TakeSounds(), std::vector<std::string>{"ButtonClick"});
    sound().PlaySound(sound().alert);  // a source without a clip
    sound().PlaySound(nullptr);
    EXPECT_TRUE(world_.game().TakeSounds().empty());
    SoundManager::soundOn = 0;
    sound().PlaySound(sound().buttonClick);
    // The switch is compared with 1 and not tested for non-zero, so 2 stays silent.
    SoundManager::soundOn = 2;  // only 1 counts as on
    sound().PlaySound(sound().buttonClick);
    EXPECT_TRUE(world_.game().TakeSounds().empty());
    // One line for each of the five calls: the click, the source without a clip, the null source
    // and the two attempts with the switch off. The line is logged before or regardless of the
    // decision to play.
    EXPECT_EQ(Count(world_.game().TakeLog(), "SoundPlay"), 5);
}

TEST_F(SoundTest, SoundButtonMutesEverythingAndBackAgain) {
    world_.Enter("Home");
    world_.game().TakeSounds();
    world_.game().Click("Canvas/SoundPanel/Mute");
    EXPECT_EQ(SoundManager::soundOn, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(world_.store().GetInt("SoundOn", -1), 0);
    EXPECT_FALSE(world_.store().HasKey("MusicOn")) << "the sound button never writes it";
    EXPECT_EQ(Muted(), (std::vector<std::string>{"ButtonClick", "GameplayMusic", "PopUp", "Alert"}));
    EXPECT_TRUE(world_.game().TakeSounds().empty()) << "no click is heard";
    EXPECT_TRUE(world_.Source("GameplayMusic")->isPlaying()) << "a muted source keeps playing";
    EXPECT_TRUE(ImageOn("SoundOff"));
    EXPECT_FALSE(ImageOn("SoundOn"));

    // The way back has to unmute before the click is played, otherwise the press that turns sound
    // on would itself be silent.
    world_.game().Click("Canvas/SoundPanel/Mute");
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(world_.store().GetInt("SoundOn", -1), 1);
    EXPECT_TRUE(Muted().empty());
    EXPECT_EQ(world_.game().TakeSounds(), (std::vector<std::string>{"GameplayMusic", "ButtonClick"}))
        << "the music restarts, then the click";
    EXPECT_TRUE(ImageOn("SoundOn"));
    EXPECT_FALSE(ImageOn("SoundOff"));
}

TEST(SoundButton, ItsValueReachesTheStoreFile) {
    TempDir data;
    CoreWorld world(CoreWorldOptions{.sqliteStore = true, .dataDir = data.path()});
    world.Enter("Home");
    const std::filesystem::path file = data.path() / "progress.sqlite";
    world.game().Click("Canvas/SoundPanel/Mute");
    // A second store opens the file while the world is still running, so it cannot see a value
    // that was only set and not yet saved.
    EXPECT_EQ(SqliteStore(file).GetInt("SoundOn", -1), 0) << "flushed, not only in memory";
    world.game().Click("Canvas/SoundPanel/Mute");
    EXPECT_EQ(SqliteStore(file).GetInt("SoundOn", -1), 1);
}

TEST(SoundAtStart, SoundOffInTheStoreKeepsTheMusicSilent) {
    CoreWorld world;
    world.store().SetInt("SoundOn", 0);
    // Music is on in the store, so the silence below comes from the sound switch alone. The
    // "SoundPlay" line shows that the start did try to play.
    world.store().SetInt("MusicOn", 1);
    world.Enter("Home");
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_FALSE(world.Source("GameplayMusic")->isPlaying());
    EXPECT_TRUE(Contains(world.game().TakeLog(), "SoundPlay"));
    EXPECT_FALSE(world.Source("ButtonClick")->mute) << "muting is not stored";
}

// Once "SoundOn" exists, a missing "MusicOn" counts as off. A store with neither key has both
// switches on.
TEST(SoundAtStart, StoredSoundWithoutMusicSwitchesMusicOff) {
    CoreWorld world;
    world.store().SetInt("SoundOn", 1);
    world.Enter("Home");
    EXPECT_EQ(SoundManager::musicOn, 0);
    SoundManager& sound = *SoundManager::Instance();
    // Stopped first, so the isPlaying check below reflects only the two shortcut calls.
    sound.gameplayMusic->Stop();
    world.game().TakeSounds();
    sound.Play_GameplayMusic();
    sound.Stop_GameplayMusic();
    EXPECT_TRUE(world.game().TakeSounds().empty());
    EXPECT_FALSE(sound.gameplayMusic->isPlaying());
    // PlaySound asks only the sound switch, so the music source can still be played this way while
    // music is off.
    sound.PlaySound(sound.gameplayMusic);
    EXPECT_EQ(world.game().TakeSounds(), std::vector<std::string>{"GameplayMusic"});
}

TEST_F(SoundTest, ButtonClickAndMusicShortcutsFollowTheirSwitches) {
    world_.game().Step(2);
    sound().Play_ButtonClick();
    sound().Play_GameplayMusic();
    EXPECT_EQ(world_.game().TakeSounds(), (std::vector<std::string>{"ButtonClick", "GameplayMusic"}));
    SoundManager::soundOn = 0;
    SoundManager::musicOn = 0;
    sound().Play_ButtonClick();
    sound().Play_GameplayMusic();
    EXPECT_TRUE(world_.game().TakeSounds().empty());
}

TEST_F(SoundTest, FadeOutFromHalfVolumeTakesAboutAHundredFrames) {
    world_.game().Step(2);
    AudioSource* music = world_.Source("GameplayMusic");
    music->SetVolume(0.5f);
    music->Play();
    // From 0.5 in steps of 0.005 the volume needs 0.5 / 0.005 = 100 frames. The bounds of 99 and
    // 102 leave room for rounding and for the frames at either end.
    sound().StartRoutine(sound().FadeOut(sound().gameplayMusic, 0.005f));
    int frames = 0;
    // The limit turns a fade that never ends into a failed check instead of a hanging test.
    while (music->isPlaying() && frames < 1000) {
        world_.game().Step();
        ++frames;
    }
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 102);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.5f) << "volume put back";
}

TEST_F(SoundTest, StopGameplayMusicFadesFromFullVolume) {
    world_.Enter("Home");
    AudioSource* music = world_.Source("GameplayMusic");
    ASSERT_TRUE(music->isPlaying());
    sound().Stop_GameplayMusic();
    // At 0.005 a frame, full volume would be down to 0.25 after 150 frames and silent near 200, so
    // the music must still play here and have stopped 60 frames later.
    world_.game().Step(150);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->GetVolume(), 0.5f);
    world_.game().Step(60);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);
}

TEST_F(SoundTest, SoundAndMusicSwitchesWriteBothKeys) {
    world_.Enter("Home");
    SoundSettings* settings = world_.game().Get<SoundSettings>("Canvas/SoundPanel");
    const long saves = world_.store().saveCount();
    settings->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 0);
    // These pictures show the off state: enabled while the switch is 0, hidden once it is 1 again.
    EXPECT_TRUE(ImageOn("SoundOnOff"));
    EXPECT_EQ(world_.store().GetInt("SoundOn", -1), 0);
    // Toggling sound also writes the music key with its current value, so the store never holds
    // one key without the other after a toggle.
    EXPECT_EQ(world_.store().GetInt("MusicOn", -1), 1);
    EXPECT_TRUE(Muted().empty()) << "sources are left alone";
    settings->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(ImageOn("MusicOnOff"));
    EXPECT_EQ(world_.store().GetInt("MusicOn", -1), 0);
    settings->SoundOnOff();
    settings->MusicOnOff();
    EXPECT_FALSE(ImageOn("SoundOnOff"));
    EXPECT_FALSE(ImageOn("MusicOnOff"));
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    // Four toggles with one flush each.
    EXPECT_EQ(world_.store().saveCount(), saves + 4);
}

TEST_F(SoundTest, InstanceIsFoundAgainAfterTheManagerIsGone) {
    world_.game().Step();
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    // Destroys the manager at once and not at the end of the frame, so the next lookup must
    // already return null instead of the old pointer. A manager loaded later has to be found
    // without any registration by the test.
    world_.engine().scenes().DestroyNow(first->gameObject());
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    world_.game().AddScene("Sounds", R"({ "objects": [ { "name": "Other", "components": [ { "kind": "SoundManager" } ] } ] })");
    world_.Load("Sounds");
    SoundManager* second = SoundManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().name(), "Other");
}

}  // namespace
}  // namespace garden::testing

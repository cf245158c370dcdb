// Content that is not there: every shipped scene, picture and sound must be
// (the strict check), and an installation that lost some of it still plays:
// a placeholder for a picture, silence for a sound, and for a scene the flow
// needs a plain error screen that goes back to the scene that was working.
#include <gtest/gtest.h>

#include <fstream>

#include "core/ErrorScreen.h"
#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/SplashScene.h"
#include "core/TransitionScene.h"
#include "platform/ui/Image.h"
#include "play/cleaning/GardenPlayer.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

namespace fs = std::filesystem;

// The listing stays at the top level of scenes, so the files under scenes/pieces are not returned
// as scenes. Directory order is unspecified, hence the sort: scenes load in the same order on each
// run.
std::vector<std::string> ShippedSceneNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(GARDEN_ASSETS_DIR) / "scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedContent, EveryScenePictureAndSoundIsThere) {
    Harness game;  // strict: an unknown picture or sound fails the scene
    // The message after << is built only when the check fails, so front() is reached only with at
    // least one problem in the list. The same holds for *error below.
    EXPECT_TRUE(game.engine().assets().problems().empty()) << game.engine().assets().problems().front();
    const auto scenes = ShippedSceneNames();
    // Without a lower bound, an empty or wrong assets folder would let the loop pass with nothing
    // checked.
    ASSERT_GE(scenes.size(), 4u);
    for (const std::string& name : scenes) {
        const auto error = game.engine().scenes().LoadScene(name);
        EXPECT_FALSE(error.has_value()) << name << ": " << *error;
        game.Step();
    }
}

// A copy of the shipped assets to take things away from.
class DamagedInstall : public ::testing::Test {
protected:
    // Each test has its own fixture object and so its own copy; the shipped files stay whole. The
    // member assets_ is constructed before this body runs, although it is declared last.
    DamagedInstall() { fs::copy(GARDEN_ASSETS_DIR, assets_.path(), fs::copy_options::recursive); }
    fs::path Asset(const std::string& relative) const { return assets_.path() / relative; }
    // The game on the damaged copy, as the executable sets it up.
    std::unique_ptr<Harness> Make() {
        HarnessOptions options;
        options.assetsDir = assets_.path();
        // The opposite of the strict harness above: missing content is replaced and logged instead
        // of failing the scene.
        options.degradeMissingContent = true;
        auto game = std::make_unique<Harness>(options);
        // Hooked up before any scene is loaded, so that even the first failed load can lead to the
        // error screen. The tests here spoil their files before the game is made.
        ErrorScreen::ShowOnFailedLoads(game->engine());
        return game;
    }
    std::unique_ptr<Harness> Start(const std::string& scene) {
        auto game = Make();
        EXPECT_FALSE(BootstrapGame(game->engine(), scene).has_value());
        game->Step();
        return game;
    }
    // Outlives the game, which is a local of the test body and is destroyed before the fixture.
    TempDir assets_;
};

TEST_F(DamagedInstall, AMissingOrUnreadablePictureIsAPlaceholderAndTheGameStarts) {
    fs::remove(Asset("pictures/ui/coin.svg"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts. This file exists but holds no picture, unlike the removed coin.
    std::ofstream(Asset("pictures/ui/star.svg")) << "<html>not a picture</html>";
    auto game = Start("Home");
    ASSERT_EQ(game->SceneName(), "Home");
    const auto log = game->TakeLog();
    // Once, naming the scene file and the object that first asked for it.
    EXPECT_EQ(Count(log, "Error: picture \"ui/coin\" is missing; drawn as a placeholder (" +
                             Asset("scenes/Home.json").string() +
                             ": object \"Canvas/PopUps/DailyReward/AnimationHolder/Body/Days/Day1/Coin\", "
                             "component Image, field \"sprite\")"),
              1);
    // Matched by path and ending rather than word for word, so the reason given for the failure
    // may vary. Exactly one line must carry both parts.
    int unreadable = 0;
    for (const auto& line : log)
        unreadable += line.find(Asset("pictures/ui/star.svg").string()) != std::string::npos &&
                      line.find("drawn as a placeholder") != std::string::npos;
    EXPECT_EQ(unreadable, 1);
    // The lookup still gives a sprite, flagged as missing, rather than null. The loop below
    // compares pointers, so an image must hold this very placeholder to count.
    const Sprite* coin = game->engine().assets().FindSprite("ui/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->missing);
    bool drawnWithIt = false;
    game->engine().scenes().ForEachObject([&](GameObject& o) {
        if (auto* image = o.GetComponent<Image>()) drawnWithIt |= image->sprite == coin;
    });
    EXPECT_TRUE(drawnWithIt) << "the images that showed the coin show the placeholder";
}

TEST_F(DamagedInstall, AMissingSoundPlaysSilenceAndTheGameStarts) {
    fs::remove(Asset("sounds/buttonClick.wav"));
    // The text starts with the letters of a WAV file but carries no sound, which covers a file
    // that is present yet unusable.
    std::ofstream(Asset("sounds/popUp.wav")) << "RIFF....WAVE nothing";
    auto game = Start("Home");
    ASSERT_EQ(game->SceneName(), "Home");
    const auto log = game->TakeLog();
    EXPECT_EQ(Count(log, "Error: sound \"buttonClick\" is missing; plays silence (" +
                             Asset("scenes/pieces/Persistent.json").string() +
                             ": object \"Persistent/SoundManager/buttonClick\", component AudioSource, field \"clip\") "
                             "(did you mean \"buttonClick2\"?)"),
              1);
    // As with pictures, a lost sound is a real clip with the missing flag set and length zero, not
    // a null pointer.
    const AudioClip* click = game->engine().assets().FindClip("buttonClick");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->missing);
    EXPECT_EQ(click->length, 0.0f);
    ASSERT_NE(game->engine().assets().FindClip("popUp"), nullptr);
    EXPECT_TRUE(game->engine().assets().FindClip("popUp")->missing);
}

TEST_F(DamagedInstall, AMissingOrBrokenHomeSceneShowsTheErrorScreenAndGoesBack) {
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"broken", [](const fs::path& f) { std::ofstream(f) << "{ \"scene\": \"Home\", \"objects\": [ "; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        // Both cases share one damaged copy. In the first round Home.json still exists, and
        // copy_file would throw without overwrite_existing; in the second it was removed by the
        // first and is put back here before being spoilt anew.
        fs::copy_file(GARDEN_ASSETS_DIR "/scenes/Home.json", Asset("scenes/Home.json"),
                      fs::copy_options::overwrite_existing);
        spoil(Asset("scenes/Home.json"));
        auto game = Start("Splash");
        ASSERT_EQ(game->SceneName(), "Splash");
        game->Seconds(SplashScene::splashSeconds + 0.1);
        EXPECT_EQ(game->SceneName(), "ErrorScreen") << "not left on the splash";
        bool logged = false;
        // rfind with position 0 looks only at the start of the line, so this asks for a line that
        // begins with "Error: " and also names Home.
        for (const auto& line : game->TakeLog()) logged |= line.rfind("Error: ", 0) == 0 && line.find("Home") != std::string::npos;
        EXPECT_TRUE(logged);
        game->Seconds(ErrorScreen::showSeconds + 0.1);
        EXPECT_EQ(game->SceneName(), "Splash") << "back to the scene that was working";
    }
}

TEST_F(DamagedInstall, ATapOnTheErrorScreenGoesBackAtOnce) {
    fs::remove(Asset("scenes/Map.json"));
    auto game = Start("Home");
    // The returned error is left aside, because the test judges by the scene the player ends up
    // in. Home loaded well before this, so it is the scene to return to.
    game->engine().scenes().LoadScene("Map");
    game->Step();
    ASSERT_EQ(game->SceneName(), "ErrorScreen");
    game->Click("Canvas/ErrorScreen");
    game->Step();
    EXPECT_EQ(game->SceneName(), "Home");
}

// A level whose piece file was cut short is met only when the child chooses
// its stop: the curtain gives way to the error screen, never silently to the
// map, and the error screen leads back to the map.
struct DamagedPiece {
    // Path below scenes/pieces; the log must contain it.
    const char* piece;
    // Number of the map stop that is tapped to reach the damaged level.
    int stop;
    const char* scene;
};

// DamagedInstall is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedLevelPiece : public DamagedInstall, public ::testing::WithParamInterface<DamagedPiece> {};

TEST_P(DamagedLevelPiece, ReachedFromTheMapShowsTheErrorScreenThenTheMap) {
    const DamagedPiece& c = GetParam();
    const fs::path piece = Asset(std::string("scenes/pieces/") + c.piece);
    // Half of a JSON file lacks its closing brackets, so the piece is there but does not parse.
    fs::resize_file(piece, fs::file_size(piece) / 2);
    auto game = Make();
    GardenPlayer player(*game);
    player.StartOnMapAt(c.stop);
    ASSERT_EQ(game->SceneName(), "Map");
    // Empties the log, so the error looked for below must come from entering the level and not
    // from the setup.
    game->TakeLog();
    game->Click(MapStop(c.stop));
    ASSERT_EQ(game->SceneName(), "TransitionScene");
    game->Seconds(TransitionScene::transitionSeconds + 0.1);
    EXPECT_EQ(game->SceneName(), "ErrorScreen") << "the child is shown that something is wrong";
    bool logged = false;
    for (const auto& line : game->TakeLog())
        logged |= line.rfind("Error: ", 0) == 0 && line.find(c.piece) != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the damaged piece";
    // A handler left registered after the failed load would run when the map loads next.
    EXPECT_FALSE(GameManager::instance->onSceneLoadedRegistered()) << "the level's loader does not wait for a later scene";
    game->Seconds(ErrorScreen::showSeconds + 0.1);
    // The curtain was the scene on show when the load failed, so returning simply to the previous
    // scene would land there.
    EXPECT_EQ(game->SceneName(), "Map") << "back to the map, not to the curtain";
    // The earlier TakeLog removed the expected error, so this covers only the way back to the map,
    // which must log none.
    for (const auto& line : game->TakeLog()) EXPECT_NE(line.rfind("Error: ", 0), 0u) << line;
}

// One cleaning level and one decoration level, so both kinds of level are met with a damaged
// piece.
INSTANTIATE_TEST_SUITE_P(Levels, DamagedLevelPiece, ::testing::Values(
    DamagedPiece{"cleaning/Bin.json", 1, "CleaningGarden1"},
    DamagedPiece{"decoration/UI.json", 4, "GardenDecoration1"}));

TEST_F(DamagedInstall, ATapOnTheErrorScreenAfterADamagedLevelGoesBackToTheMap) {
    const fs::path piece = Asset("scenes/pieces/cleaning/Bin.json");
    fs::resize_file(piece, fs::file_size(piece) / 2);
    auto game = Make();
    GardenPlayer player(*game);
    player.StartOnMapAt(1);
    game->Click(MapStop(1));
    game->Seconds(TransitionScene::transitionSeconds + 0.1);
    // Confirms the error screen is up before the tap. Its time is not waited out here, so the tap
    // alone must lead back to the map and past the curtain.
    ASSERT_EQ(game->SceneName(), "ErrorScreen");
    game->Click("Canvas/ErrorScreen");
    game->Step();
    EXPECT_EQ(game->SceneName(), "Map");
}

}  // namespace
}  // namespace garden::testing

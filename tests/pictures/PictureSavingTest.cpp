// Keeping a picture of the first decoration garden, played headless at
// 540 × 960 with the desktop's picture maker: the camera hides the controls
// and shows the logo for the picture only, the dialog shows the capture, a yes
// moves the PNG into the pictures folder and a no leaves no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "pictures/DialogBackPressResult.h"
#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "pictures/TakeScreenShotAndSave.h"
#include "platform/GameObject.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

namespace fs = std::filesystem;

// Ends in a slash since names are appended to it; the dialog's path below has none, so its parts
// are added with a leading slash.
const std::string kBody = "Canvas/GardenDecoration/AnimationHolder/Body/";
const std::string kDialog = "Canvas/PopUps/PopUpDialogSavePicture";
// Follows from the clock set in SmallScreen: 14:05:33 becomes 2-05-33 in the twelve-hour form,
// with hyphens where the usual separators cannot stand in a file name.
const std::string kCapture = "Garden Decoration 12-17-2024 2-05-33.png";

// A fixed clock makes the capture's file name predictable, and the small screen keeps the drawing
// and comparing of whole pictures quick.
HarnessOptions SmallScreen() {
    HarnessOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    o.clock = "2024-12-17T14:05:33";
    return o;
}

// The PNG's pixels as RGBA, alpha 255.
PixelImage ReadPng(const fs::path& file) {
    PixelImage out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // A missing or unreadable file gives an image of size 0 × 0, which then fails the callers'
    // checks of size or pixels.
    if (!loaded) return out;
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which is the
    // layout PixelImage is compared in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Rows are copied one at a time because a surface may pad them: its pitch can be larger than
    // width × 4.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * size_t(out.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(out.width) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

// How many pixels differ in red, green or blue.
int DifferentPixels(const PixelImage& a, const PixelImage& b) {
    // Different sizes give -1, so a check for 0 fails instead of comparing unrelated pixels or
    // reading past the shorter picture.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    // Four bytes make a pixel; the fourth, alpha, is left out of the comparison.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code a missing folder gives an empty list instead of an exception, so a folder
    // that was not made counts as having no files.
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    // The order in which a folder is listed is unspecified, so the names are sorted to compare
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the real level with a picture maker that really draws, so the tests can compare pixels.
// Each test calls Open itself, which leaves room to change the host, the data folder or the
// picture maker before the level starts.
class PictureSaving : public ::testing::Test {
protected:
    PictureSaving() : game(SmallScreen()) { game.engine().SetPictureMaker(std::make_unique<SdlPictures>()); }

    // The first decoration level, as the map opens it.
    void Open() {
        // The persistent objects come first because the lines below use the GameManager instance.
        // A failed ASSERT here leaves Open but does not end the calling test.
        ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
        game.Load("GardenDecoration1");
        GameManager& manager = *GameManager::instance.get();
        // The level's type and number are set before the level is loaded, so the manager describes
        // this garden by the time anything asks it.
        manager.levelType = LevelType::GardenDecoration;
        manager.levelNumber = 1;
        manager.LoadGardenDecorationLevel(1);
        game.Step();
    }
    // The cast is to a reference, so a host of another type throws here instead of giving null.
    RecordingHost& Host() { return dynamic_cast<RecordingHost&>(game.engine().host()); }
    fs::path Screenshots() { return game.dataDir() / "ScreenShots"; }
    fs::path Album() { return game.dataDir() / "Pictures" / "Garden" / "ScreenShots"; }
    void SetClock(const char* iso) { dynamic_cast<ManualClock&>(game.engine().clock()).Set(*DateTime::ParseIso(iso)); }
    bool DialogOpen() { return game.Find(kDialog)->activeSelf(); }
    CanvasGroup* Controls() { return game.Get<CanvasGroup>(kBody + "UI"); }
    Image* Logo() { return game.Get<Image>(kBody + "Logo"); }
    // The shooter and the dialog manager are two components of the same object, hence the same
    // path in both helpers.
    TakeScreenShotAndSave* Shooter() { return game.Get<TakeScreenShotAndSave>("Canvas/DialogSavePictureManager"); }
    DialogSavePictureManager* Dialog() { return game.Get<DialogSavePictureManager>("Canvas/DialogSavePictureManager"); }

    // The scene drawn now, with the controls and the logo as given.
    PixelImage Drawn(bool controlsShown, bool logoShown) {
        // The current state is kept and put back after drawing, so a reference picture can be made
        // in mid-test without changing what the next click or capture sees.
        const float alpha = Controls()->alpha;
        const bool logo = Logo()->enabled();
        Controls()->alpha = controlsShown ? 1 : 0;
        Logo()->SetEnabled(logoShown);
        std::string error;
        // Draws the current state without running a frame, so no animation moves between two
        // reference pictures. If drawing fails, an empty image is returned.
        auto pixels = game.engine().pictures().Draw(game.engine().BuildDrawList(), error);
        Controls()->alpha = alpha;
        Logo()->SetEnabled(logo);
        return pixels ? *pixels : PixelImage{};
    }
    // A click on the camera, then the time the capture takes.
    void TakePicture() {
        game.Click(kBody + "UI/ButtonCamera");
        game.Seconds(1.0);
    }

    Harness game;
};

TEST_F(PictureSaving, TheCameraSavesTheGardenWithTheLogoAndWithoutTheControls) {
    Open();
    // The garden is changed before the reference is drawn, so the reference and the capture hold
    // the same decorations.
    game.Click(kBody + "Decorations/Gnome");
    const PixelImage expected = Drawn(/*controlsShown=*/false, /*logoShown=*/true);
    const PixelImage onScreen = Drawn(true, false);
    // Guards the exact comparison below: if hiding the controls and showing the logo changed
    // almost nothing, a wrong capture could pass it.
    ASSERT_GT(DifferentPixels(expected, onScreen), 1000) << "the controls and the logo are worth seeing";

    game.Click(kBody + "UI/ButtonCamera");
    // A quarter of a second falls inside the capture, while the controls are still hidden. With
    // the 0.75 s further down it makes the same full second that TakePicture allows.
    game.Seconds(0.25);
    EXPECT_EQ(Controls()->alpha, 0) << "the controls are hidden while shooting";
    EXPECT_FALSE(Controls()->interactable);
    EXPECT_TRUE(Logo()->enabled());
    game.Seconds(0.75);

    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    const PixelImage saved = ReadPng(Screenshots() / kCapture);
    ASSERT_EQ(saved.width, 540);
    ASSERT_EQ(saved.height, 960);
    // PNG loses nothing and both pictures come from the same maker, so not one pixel may differ.
    EXPECT_EQ(DifferentPixels(saved, expected), 0);

    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(game.Get<Text>(kDialog + "/AnimationHolder/Body/HeaderHolder/TextHeader")->text, "Save picture to gallery");
    const Sprite* shown = game.Get<RawImage>(kDialog + "/AnimationHolder/Body/ContentHolder/TextBG/RawImage")->texture;
    // The sprite and its pixels are both checked before they are dereferenced on the next line.
    ASSERT_TRUE(shown && shown->pixels);
    EXPECT_EQ(DifferentPixels(*shown->pixels, saved), 0) << "the dialog shows the picture that was saved";
    EXPECT_EQ(Controls()->alpha, 1) << "the controls are back";
    EXPECT_TRUE(Controls()->interactable);
    EXPECT_FALSE(Logo()->enabled()) << "the logo is only in the picture";
}

TEST_F(PictureSaving, YesMovesThePictureIntoTheGalleryAndTellsTheGallery) {
    Open();
    TakePicture();
    // Empties the log so that the album line searched for below can only come from the answer.
    game.TakeLog();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    // The file is moved within the click itself, while the dialog takes until the end of the wait
    // below to close.
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{kCapture});
    EXPECT_EQ(Host().refreshedFiles, std::vector<fs::path>{(Album() / kCapture).string()});
    EXPECT_TRUE(Contains(game.TakeLog(), "ALBUM PATH!!!!!      " + Album().string() + "/"));
    game.Seconds(1.5);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(PictureSaving, NoLeavesNoFileBehind) {
    Open();
    TakePicture();
    ASSERT_EQ(FilesIn(Screenshots()).size(), 1u);
    game.Click(kDialog + "/AnimationHolder/Body/ButtonNo");
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{});
    // A no only deletes the capture, so the host must not be asked for permission to reach the
    // gallery.
    EXPECT_EQ(Host().permissionChecks, 0);
}

TEST_F(PictureSaving, AnAnswerBeforeAnyChoiceDiscardsTheCapture) {
    Open();
    TakePicture();
    // Calls the button's component directly, without the click that would record a choice first.
    // The unanswered state counts as a no even though the component belongs to the yes button.
    game.Get<DialogBackPressResult>(kDialog + "/AnimationHolder/Body/ButtonYes")->SetState(true);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
}

TEST_F(PictureSaving, TheOtherCaptureHidesTheControlsAndNamesTheFileWithoutASpace) {
    Open();
    // Unlike the camera button, this capture leaves the logo out, so the reference is drawn
    // without it.
    const PixelImage expected = Drawn(false, false);
    Dialog()->TakeScreenShot();
    bool hidden = false;
    // The controls are hidden for a short while, so each frame is looked at and a single sighting
    // is enough. This way of capturing switches the whole object off instead of setting its alpha
    // to 0.
    for (int frame = 0; frame < 60; ++frame) {
        game.Step();
        hidden = hidden || !game.Find(kBody + "UI")->activeSelf();
    }
    EXPECT_TRUE(hidden) << "the controls were hidden for the capture";
    EXPECT_TRUE(game.Find(kBody + "UI")->activeSelf());
    // The space is missing between the title and the date; the one between the date and the time
    // stays.
    const std::string name = "GardenDecoration12-17-2024 2-05-33.png";
    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{name});
    EXPECT_EQ(DifferentPixels(ReadPng(Screenshots() / name), expected), 0);
    EXPECT_TRUE(DialogOpen());
    // The shooter saves the file although the dialog manager took it, so both ways of capturing
    // share the picture that is waiting.
    Shooter()->SaveScreenShot();
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{name});
}

TEST_F(PictureSaving, ACaptureInTheSameSecondReplacesTheFirstAndASecondSaveKeepsBoth) {
    Open();
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    // Set to the same second again so that the next capture gets the same file name, whatever the
    // frames in between did to the clock.
    SetClock("2024-12-17T14:05:33");
    game.TakeLog();
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    bool replaced = false;
    for (const auto& line : game.TakeLog()) replaced = replaced || line.find("same second") != std::string::npos;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(FilesIn(Screenshots()).size(), 1u) << "nothing half-written is left";

    // The answer is recorded first and acted on by the state change after it; without a recorded
    // answer the capture would be discarded.
    Dialog()->SetDialogResult(true);
    Dialog()->SetDialogState(true);
    // A third capture under the same name, this time with the first one already in the album, so
    // the move meets a file that is in its way.
    SetClock("2024-12-17T14:05:33");
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    Dialog()->SetDialogState(true);  // the last answer stands
    // The numbered copy sorts first because a space comes before a full stop in byte order.
    EXPECT_EQ(FilesIn(Album()), (std::vector<std::string>{"Garden Decoration 12-17-2024 2-05-33 (2).png", kCapture}));
}

TEST_F(PictureSaving, AHostThatCannotBeAskedOnlyWritesALine) {
    // Set before the level opens, so the host is out of reach from the first moment that anything
    // could ask it.
    Host().reachable = false;
    Open();
    TakePicture();
    game.TakeLog();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    EXPECT_TRUE(Contains(game.TakeLog(), "Error Contacting Android!"));
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture}) << "the capture stays where it was";
}

TEST_F(PictureSaving, ARefusedPermissionLeavesTheCaptureInTheApplicationFolder) {
    Host().grantsPermission = false;
    Open();
    TakePicture();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    // Both folders are checked: without permission the picture is neither moved nor copied, and
    // the player's capture is not lost.
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{});
}

TEST_F(PictureSaving, WithoutAGalleryTheAlbumStaysUnderTheDataFolder) {
    // With no gallery path from the host, the album falls back to a "Gallery" folder inside the
    // game's data folder.
    Host().gallery.clear();
    Open();
    TakePicture();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    EXPECT_EQ(FilesIn(game.dataDir() / "Gallery" / "ScreenShots"), std::vector<std::string>{kCapture});
    EXPECT_FALSE(fs::exists(fs::current_path() / "ScreenShots" / kCapture)) << "nothing is written where the game was started";
}

TEST_F(PictureSaving, AFolderThatCannotBeMadeIsLoggedAndTheLevelPlaysOn) {
    // An ordinary file with the folder's name makes creating the folder fail. The stream is a
    // temporary, so the file is written and closed before the level opens.
    std::ofstream(game.dataDir() / "ScreenShots") << "in the way";
    Open();
    bool logged = false;
    // The log is read before a picture is taken, so the message must come from opening the level.
    for (const auto& line : game.TakeLog()) logged = logged || line.find("cannot create folder") != std::string::npos;
    EXPECT_TRUE(logged);
    TakePicture();
    EXPECT_FALSE(DialogOpen()) << "no picture is offered that was not kept";
    EXPECT_EQ(Controls()->alpha, 1);
    // After the failed capture the controls must take clicks again, and the stored garden shows
    // that this one was still handled and saved.
    game.Click(kBody + "Decorations/Gnome");
    EXPECT_EQ(game.store().GetString("GD1"), "4,4,3,0,11,2,");
}

TEST_F(PictureSaving, AFullDiskLeavesNoFileAndTheGardenUntouched) {
    Open();
    game.Click(kBody + "Decorations/Bench");
    // Taken after the bench is placed, so the comparison below would notice a failed capture that
    // damaged the saved garden.
    const std::string garden = game.store().GetString("GD1");
    {
        // The block keeps the limit to the capture alone, so the checks after it run without it.
        // 4096 bytes are too few for the picture, so writing breaks off partway.
        FileSizeLimit full(4096);  // the PNG cannot be written
        TakePicture();
    }

    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{}) << "neither the picture nor a part of it";
    bool logged = false;
    for (const auto& line : game.TakeLog()) logged = logged || line.find("cannot write") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(game.store().GetString("GD1"), garden);
    EXPECT_EQ(Controls()->alpha, 1);
}

TEST_F(PictureSaving, WithoutAPictureMakerTheCaptureIsLoggedAndNothingIsWritten) {
    // Replaces the maker from the constructor before the level opens, so the capture has nothing
    // to draw with.
    game.engine().SetPictureMaker(nullptr);
    Open();
    TakePicture();
    bool logged = false;
    for (const auto& line : game.TakeLog()) logged = logged || line.find("cannot capture the screen") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    // The controls were hidden for the picture, so they have to come back when the capture fails
    // too, or the player would be left without buttons.
    EXPECT_EQ(Controls()->alpha, 1);
}

// The file name's date and time follow the culture's forms, cut at their first space.
struct CultureCase {
    const char* culture;
    const char* text;
};

// Needs no scene or fixture: the name depends on the engine's culture and clock alone.
class CaptureNames : public ::testing::TestWithParam<CultureCase> {};

TEST_P(CaptureNames, FollowTheCulture) {
    EngineSettings settings;
    settings.culture = GetParam().culture;
    EngineServices services;
    // One fixed moment for all cultures, so the differences between the names come from the
    // culture. Its day, 17, cannot be a month, which makes a swapped order of day and month show.
    services.clock = std::make_unique<ManualClock>(*DateTime::ParseIso("2024-12-17T14:05:33"));
    // The services are moved into the engine, so the local variable must not be used after this
    // line.
    Engine engine(settings, std::move(services));
    EXPECT_EQ(CaptureDateTimeText(engine), GetParam().text);
}

// en-US has a twelve-hour clock, so 14 becomes 2, while the others keep 14. In the times the
// colons turn into hyphens; the full stops of de-DE and sr-Latn-RS dates stay, including the one
// after the Serbian year.
INSTANTIATE_TEST_SUITE_P(Cultures, CaptureNames, ::testing::Values(
    CultureCase{"en-US", "12-17-2024 2-05-33"},
    CultureCase{"en-GB", "17-12-2024 14-05-33"},
    CultureCase{"de-DE", "17.12.2024 14-05-33"},
    CultureCase{"sr-Latn-RS", "17.12.2024. 14-05-33"}));

}  // namespace
}  // namespace garden::testing

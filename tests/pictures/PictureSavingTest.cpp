// Keeping a picture of the first decoration garden, played headless at
// 540 × 960 with the desktop's picture maker: the camera hides the controls
// and shows the logo for the picture only, the dialog shows the capture, a yes
// moves the PNG into the pictures folder and a no leaves no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "core/GameBootstrap.h"
#include "core/GrownUpNotes.h"
#include "pictures/DialogBackPressResult.h"
#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "pictures/ScreenShot.h"
#include "pictures/TakeScreenShotAndSave.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/FileSizeLimit.h"
#include "support/GameScenes.h"
#include "support/TempDir.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

namespace fs = std::filesystem;

// Plays the decoration garden headless and follows a picture from the click on the camera to its
// place in the album. The capture is drawn in a frame, encoded and written on another thread, and
// taken up by a later frame, so the tests step the game until the writing is over before they look
// at folders. The answer in the dialog then moves or removes the file, and a move that was cut
// short is finished by FinishPictureMoves at the next start. Failures are brought about with
// blocked folders, a file size limit, a refusing host and a stop after a given number of file
// changes. Expected pictures are drawn from the same scene and compared pixel by pixel.
const std::string kBody = "Canvas/GardenDecoration/AnimationHolder/Body/";
const std::string kDialog = "Canvas/PopUps/PopUpDialogSavePicture";
// The name carries the clock set in SmallScreen: 14:05:33 becomes 2-05-33 in the twelve-hour form,
// with dashes for the colons and the PM cut off.
const std::string kCapture = "Garden Decoration 12-17-2024 2-05-33.png";

HarnessOptions SmallScreen() {
    HarnessOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    // File names hold the date and time, so the tests need a fixed clock to know them in advance.
    o.clock = "2024-12-17T14:05:33";
    return o;
}

// The PNG's pixels as RGBA, alpha 255.
PixelImage ReadPng(const fs::path& file) {
    // Stays as it is when the file cannot be loaded, so a missing picture shows up as a wrong size
    // and not as a crash.
    PixelImage out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return out;
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which is the
    // layout the comparison walks through.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Copied row by row because a surface's rows may be padded: its pitch can be larger than width
    // * 4.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * size_t(out.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(out.width) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

// How many pixels differ in red, green or blue.
int DifferentPixels(const PixelImage& a, const PixelImage& b) {
    // A different size gives -1, so a result of 0 also proves that the sizes agree.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    // Four bytes a pixel; the fourth, alpha, is left out of the comparison.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
}

// A folder that is missing, or whose name is taken by a plain file, gives an empty list, because
// the error goes into ec and is not thrown. The names are sorted since the order of a directory
// listing is unspecified.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file of a capture is written on a thread of its own: frames go on, in
// real time, until it is done (the bound only keeps a broken build from hanging).
void WaitForTheFile(Harness& game) {
    GameObject* saver = game.engine().scenes().Find("DialogSavePictureManager");
    ScreenShot* shot = saver ? saver->GetComponent<ScreenShot>() : nullptr;
    // writing() is asked again before each frame, so the loop ends as soon as the thread is done.
    // Without a saver in the scene there is nothing to wait for.
    for (int i = 0; i < 3000 && shot && shot->writing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        game.Step();
    }
    // The thread may end just after a frame: the game takes up its result
    // (the file, or the failure and its message) at the next one.
    game.Step();
}

// The first decoration level, as the map opens it.
void OpenFirstGarden(Harness& game) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_FALSE(CreatePersistentObjects(game.engine()).has_value());
    StartLevel(game, LevelType::GardenDecoration, 1);
}

// One game with a real picture maker, plus short ways to the objects and folders the tests look
// at. The level is not opened by the constructor, so a test can first change the host or put
// something in the way of a folder.
class PictureSaving : public ::testing::Test {
protected:
    PictureSaving() : game(SmallScreen()) { game.engine().SetPictureMaker(std::make_unique<SdlPictures>()); }
    ~PictureSaving() override {
        // These switches are set through free functions and not through the harness, so they are
        // put back here even when a test stops early. The body of the destructor runs before the
        // game is destroyed, so the game closes down with file changes working again.
        KillFileChangesAfter(-1);
        SetMovesCrossFileSystems(false);
    }

    void Open() { OpenFirstGarden(game); }
    // The cast to a reference throws if the engine runs with another host.
    RecordingHost& Host() { return dynamic_cast<RecordingHost&>(game.engine().host()); }
    fs::path Screenshots() { return game.dataDir() / "ScreenShots"; }
    // Ends in the same folder name as the captures but lies under the gallery, so the two full
    // paths never contain one another.
    fs::path Album() { return game.dataDir() / "Pictures" / "Garden" / "ScreenShots"; }
    // The parsed time is dereferenced unchecked: the text must be a valid ISO date and time.
    void SetClock(const char* iso) { dynamic_cast<ManualClock&>(game.engine().clock()).Set(*DateTime::ParseIso(iso)); }
    bool DialogOpen() { return game.Find(kDialog)->activeSelf(); }
    CanvasGroup* Controls() { return game.Get<CanvasGroup>(kBody + "UI"); }
    Image* Logo() { return game.Get<Image>(kBody + "Logo"); }
    TakeScreenShotAndSave* Shooter() { return game.Get<TakeScreenShotAndSave>("Canvas/DialogSavePictureManager"); }
    DialogSavePictureManager* Dialog() { return game.Get<DialogSavePictureManager>("Canvas/DialogSavePictureManager"); }

    // The scene drawn now, with the controls and the logo as given, by the
    // game's picture maker or by `maker`.
    PixelImage Drawn(bool controlsShown, bool logoShown, PictureMaker* maker = nullptr) {
        // Both values are remembered and put back after the drawing, so making an expected picture
        // leaves the scene as it was found. No frame runs in between.
        const float alpha = Controls()->alpha;
        const bool logo = Logo()->enabled();
        Controls()->alpha = controlsShown ? 1 : 0;
        Logo()->SetEnabled(logoShown);
        std::string error;
        auto pixels = (maker ? *maker : game.engine().pictures()).Draw(game.engine().BuildDrawList(), error);
        Controls()->alpha = alpha;
        Logo()->SetEnabled(logo);
        // A failed drawing gives an empty image, which differs in size from a real one and so
        // fails the comparison.
        return pixels ? *pixels : PixelImage{};
    }
    // A click on the camera, then the time the capture takes.
    void TakePicture() {
        game.Click(kBody + "UI/ButtonCamera");
        // Long enough for the short wait before the shot, the shot itself and the return of the
        // controls.
        game.Seconds(1.0);
        WaitForTheFile(game);
    }
    // The child hears and sees that the picture cannot be kept.
    void CloseTheMessage() {
        game.Click("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
        // Gives the message time to close before the test clicks on the garden or the camera
        // again.
        game.Seconds(1.5);
    }
    void ExpectToldNoRoom() {
        std::vector<std::string> said;
        // This takes the sounds played so far, so a test empties the list before the step it is
        // about; otherwise an earlier voice would be among them.
        for (const SoundPlay& p : game.engine().TakeSoundPlays())
            if (p.source == "voice") said.push_back(p.clip);
        EXPECT_TRUE(Contains(said, "voice/oops-no-room-for-pictures-right-now")) << ::testing::PrintToString(said);
        GameObject* message = game.Find("Canvas/PopUps/PopUpMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->activeSelf());
        EXPECT_EQ(game.Get<Text>("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->text,
                  kNoRoomForPictures);
        EXPECT_FALSE(DialogOpen()) << "no question about a picture that is not there";
    }
    // Works on a log already taken, so one log can be searched for several parts. The rfind at
    // position 0 is a test for the prefix: only lines that begin as errors count.
    bool LoggedError(const std::vector<std::string>& log, const std::string& part) {
        for (const auto& line : log)
            if (line.rfind("Error: ", 0) == 0 && line.find(part) != std::string::npos) return true;
        return false;
    }

    Harness game;
};

TEST_F(PictureSaving, TheCameraSavesTheGardenWithTheLogoAndWithoutTheControls) {
    Open();
    // Changes the garden first, so the capture must show the current state and not the one the
    // level opened with.
    game.Click(kBody + "Decorations/Gnome");
    const PixelImage expected = Drawn(/*controlsShown=*/false, /*logoShown=*/true);
    const PixelImage onScreen = Drawn(true, false);
    // Without a visible difference the later comparison would prove nothing. 1000 is a small share
    // of the 540 × 960 = 518400 pixels.
    ASSERT_GT(DifferentPixels(expected, onScreen), 1000) << "the controls and the logo are worth seeing";

    game.Click(kBody + "UI/ButtonCamera");
    // Stops in the middle of the shot, when the controls are already hidden and not yet back. With
    // the 0.75 s below it makes up the full second that TakePicture waits.
    game.Seconds(0.25);
    EXPECT_EQ(Controls()->alpha, 0) << "the controls are hidden while shooting";
    EXPECT_FALSE(Controls()->interactable);
    EXPECT_TRUE(Logo()->enabled());
    game.Seconds(0.75);
    WaitForTheFile(game);

    // Comparing the whole list also shows that no partly written file lies beside the picture.
    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    const PixelImage saved = ReadPng(Screenshots() / kCapture);
    ASSERT_EQ(saved.width, 540);
    ASSERT_EQ(saved.height, 960);
    // PNG loses nothing, so the file can be held to exact equality with the drawing.
    EXPECT_EQ(DifferentPixels(saved, expected), 0);

    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(game.Get<Text>(kDialog + "/AnimationHolder/Body/HeaderHolder/TextHeader")->text, "Save picture to gallery");
    const Sprite* shown = game.Get<RawImage>(kDialog + "/AnimationHolder/Body/ContentHolder/TextBG/RawImage")->texture;
    // The pointers are checked before the pixels are read through them.
    ASSERT_TRUE(shown && shown->pixels);
    EXPECT_EQ(DifferentPixels(*shown->pixels, saved), 0) << "the dialog shows the picture that was saved";
    EXPECT_EQ(Controls()->alpha, 1) << "the controls are back";
    EXPECT_TRUE(Controls()->interactable);
    EXPECT_FALSE(Logo()->enabled()) << "the logo is only in the picture";
}

TEST_F(PictureSaving, ThePictureKeptIsTheOneDrawnWithoutReadingAheadAndThePressReadsNoPictureFile) {
    Open();
    game.Click(kBody + "Decorations/Gnome");  // a picture the garden did not start with
    // A second maker that has read nothing ahead draws the reference, so a mistake in the pictures
    // read ahead cannot appear in both images.
    SdlPictures unprepared;
    const PixelImage expected = Drawn(/*controlsShown=*/false, /*logoShown=*/true, &unprepared);
    // Needs the concrete type: the reading ahead and its counter are asked of SdlPictures itself.
    auto& maker = dynamic_cast<SdlPictures&>(game.engine().pictures());

    game.Click(kBody + "UI/ButtonCamera");
    // The child's 0.2 s before the capture, in real time: the new gnome and the logo are read meanwhile.
    for (int i = 0; i < 5000 && maker.preparing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    game.Seconds(1.0);
    WaitForTheFile(game);

    // The count is taken after the capture, so a single picture file read during the drawing would
    // show here.
    EXPECT_EQ(maker.picturesReadWhileDrawing(), 0) << "the capture took every picture read ahead";
    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    EXPECT_EQ(DifferentPixels(ReadPng(Screenshots() / kCapture), expected), 0);
}

TEST_F(PictureSaving, YesMovesThePictureIntoTheGalleryAndTellsTheGallery) {
    Open();
    TakePicture();
    // Drops what opening and shooting logged, so the line looked for below comes from the yes.
    game.TakeLog();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    // No frames are stepped in between: with the file already written, the move is over when the
    // click returns.
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{kCapture});
    // The gallery hears of one file, under its path in the album and not under the one it was
    // captured to.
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
    // Permission is a matter for the yes; a no must not trouble the player with it.
    EXPECT_EQ(Host().permissionChecks, 0);
}

// An answer has two parts, the result and then the state. Only the state is sent here, so although
// the component sits on the yes button, no yes has been given and the capture is removed.
TEST_F(PictureSaving, AnAnswerBeforeAnyChoiceDiscardsTheCapture) {
    Open();
    TakePicture();
    game.Get<DialogBackPressResult>(kDialog + "/AnimationHolder/Body/ButtonYes")->SetState(true);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
}

TEST_F(PictureSaving, TheOtherCaptureHidesTheControlsAndNamesTheFileWithoutASpace) {
    Open();
    // This way of shooting adds no logo, so the expected picture has neither the logo nor the
    // controls.
    const PixelImage expected = Drawn(false, false);
    Dialog()->TakeScreenShot();
    bool hidden = false;
    // The controls are back before the 60 frames are over, so each frame is looked at and a single
    // hidden one is enough. Here the whole object is switched off, where the camera button only
    // turns its alpha to 0.
    for (int frame = 0; frame < 60; ++frame) {
        game.Step();
        hidden = hidden || !game.Find(kBody + "UI")->activeSelf();
    }
    WaitForTheFile(game);
    EXPECT_TRUE(hidden) << "the controls were hidden for the capture";
    EXPECT_TRUE(game.Find(kBody + "UI")->activeSelf());
    const std::string name = "GardenDecoration12-17-2024 2-05-33.png";
    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{name});
    EXPECT_EQ(DifferentPixels(ReadPng(Screenshots() / name), expected), 0);
    EXPECT_TRUE(DialogOpen());
    // Saves directly, without an answer in the dialog, and the album gets the file under the same
    // name.
    Shooter()->SaveScreenShot();
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{name});
}

TEST_F(PictureSaving, ACaptureInTheSameSecondReplacesTheFirstAndASecondSaveKeepsBoth) {
    Open();
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    WaitForTheFile(game);
    // Puts the clock back on the second of the first capture, so that both get the same name.
    SetClock("2024-12-17T14:05:33");
    game.TakeLog();
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    WaitForTheFile(game);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    bool replaced = false;
    // The replacement is told in the log, since the folder looks the same before and after.
    for (const auto& line : game.TakeLog()) replaced = replaced || line.find("same second") != std::string::npos;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(FilesIn(Screenshots()).size(), 1u) << "nothing half-written is left";

    // The result comes first and the state second: the state is what sets the move going, by the
    // result it finds.
    Dialog()->SetDialogResult(true);
    Dialog()->SetDialogState(true);
    SetClock("2024-12-17T14:05:33");
    Shooter()->TakeShotLastScreen();
    game.Seconds(1.0);
    WaitForTheFile(game);
    // No new result is set. The yes from before still holds, so this capture is moved as well, and
    // because its name is taken in the album it gets a number.
    Dialog()->SetDialogState(true);  // the last answer stands
    // The list is sorted by bytes: the space before (2) comes before the dot of .png, so the
    // numbered file stands first.
    EXPECT_EQ(FilesIn(Album()), (std::vector<std::string>{"Garden Decoration 12-17-2024 2-05-33 (2).png", kCapture}));
}

TEST_F(PictureSaving, AHostThatCannotBeAskedOnlyWritesALine) {
    // Set before the level opens, so the host is out of reach from the start.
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
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{});
}

TEST_F(PictureSaving, WithoutAGalleryTheAlbumStaysUnderTheDataFolder) {
    // With no gallery folder from the host, the album moves to Gallery/ScreenShots in the data
    // folder.
    Host().gallery.clear();
    Open();
    TakePicture();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    EXPECT_EQ(FilesIn(game.dataDir() / "Gallery" / "ScreenShots"), std::vector<std::string>{kCapture});
    EXPECT_FALSE(fs::exists(fs::current_path() / "ScreenShots" / kCapture)) << "nothing is written where the game was started";
}

TEST_F(PictureSaving, AFolderThatCannotBeMadeIsLoggedAndTheLevelPlaysOn) {
    // A plain file with the folder's name makes it impossible to create the folder.
    std::ofstream(game.dataDir() / "ScreenShots") << "in the way";
    Open();
    bool logged = false;
    for (const auto& line : game.TakeLog()) logged = logged || line.find("cannot create folder") != std::string::npos;
    EXPECT_TRUE(logged);
    TakePicture();
    EXPECT_FALSE(DialogOpen()) << "no picture is offered that was not kept";
    EXPECT_EQ(Controls()->alpha, 1);
    CloseTheMessage();  // the child is told there is no room, and closes the message
    game.Click(kBody + "Decorations/Gnome");
    // The click on the gnome reached the store, so the garden still takes changes after the failed
    // picture.
    EXPECT_EQ(game.store().GetString("GD1"), "4,4,3,0,11,2,");
}

TEST_F(PictureSaving, AFullDiskLeavesNoFileAndTheGardenUntouched) {
    Open();
    game.Click(kBody + "Decorations/Bench");
    // Remembered after the bench was changed, so the comparison at the end covers a garden that
    // has been played in.
    const std::string garden = game.store().GetString("GD1");
    {
        // 4096 bytes are far fewer than the picture needs, so the writing starts and then fails.
        // The limit ends with the block, before the test goes on.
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
    // Replaces the maker from the fixture's constructor before the level opens; the capture then
    // fails at the drawing, before there is anything to write.
    game.engine().SetPictureMaker(nullptr);
    Open();
    TakePicture();
    bool logged = false;
    for (const auto& line : game.TakeLog()) logged = logged || line.find("cannot capture the screen") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    EXPECT_EQ(Controls()->alpha, 1);
}

// ---------------------------------------------------------------- a picture that cannot be kept

TEST_F(PictureSaving, ACaptureFolderThatCannotBeMadeTellsTheChildAndTheGrownUps) {
    std::ofstream(game.dataDir() / "ScreenShots") << "in the way";
    Open();
    // Taken once and kept, since taking the log empties it.
    const auto log = game.TakeLog();
    EXPECT_TRUE(LoggedError(log, "cannot create folder " + Screenshots().string())) << "the log names the folder";
    // Opening the level may already have played sounds; only those of the failed picture should be
    // searched.
    game.TakeSounds();
    TakePicture();
    ExpectToldNoRoom();
    // The child hears a simple message, while the note for the grown-ups names the full path that
    // needs attention.
    EXPECT_NE(GrownUpNotes::Of("pictures").find(Screenshots().string()), std::string::npos) << GrownUpNotes::Of("pictures");
}

TEST_F(PictureSaving, AnAlbumFolderThatCannotBeMadeIsNamedAsTheOneThatFailed) {
    // Only the parent folders are made, so the file in the next line can take the place of the
    // album itself.
    fs::create_directories(Album().parent_path());
    std::ofstream(Album()) << "in the way";
    Open();
    const auto log = game.TakeLog();
    EXPECT_TRUE(LoggedError(log, "cannot create folder " + Album().string())) << "the album is named, not the captures";
    // The captures folder could be made. Its full path is not part of the album's path, so this
    // search cannot hit the album's error by mistake.
    EXPECT_FALSE(LoggedError(log, Screenshots().string()));
    game.TakeSounds();
    TakePicture();
    // A blocked album is enough to refuse the picture at the capture, before any question is
    // asked.
    ExpectToldNoRoom();
    EXPECT_NE(GrownUpNotes::Of("pictures").find(Album().string()), std::string::npos) << GrownUpNotes::Of("pictures");
}

TEST_F(PictureSaving, AFullDiskWhileWritingClosesTheQuestionAndTellsTheChild) {
    Open();
    game.TakeSounds();
    {
        // The limit has to last until TakePicture returns, because the file is written on another
        // thread and its failure is only taken up by a later frame.
        FileSizeLimit full(4096);
        TakePicture();
    }
    ExpectToldNoRoom();
    EXPECT_FALSE(GrownUpNotes::Of("pictures").empty());
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
}

TEST_F(PictureSaving, AMoveIntoAFullAlbumTellsTheChildAndNamesTheAlbum) {
    // A move within one file system is a rename and writes no picture data. Only a copy can run
    // into the size limit.
    SetMovesCrossFileSystems(true);  // the album on another file system: the move copies
    Open();
    TakePicture();
    game.TakeLog();
    game.TakeSounds();
    {
        // Begins after the capture was written whole, so it is the move that fails and not the
        // capture.
        FileSizeLimit full(4096);
        game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    }
    game.Seconds(1.5);  // the dialog's own button closes it
    ExpectToldNoRoom();
    EXPECT_TRUE(LoggedError(game.TakeLog(), "into folder " + Album().string())) << "the album is the folder that failed";
    EXPECT_NE(GrownUpNotes::Of("pictures").find(Album().string()), std::string::npos) << GrownUpNotes::Of("pictures");
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{}) << "no part of a picture is left in the album";
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture}) << "the kept picture waits for the next start";

    CloseTheMessage();
    // Another time gives the second picture a name of its own, apart from the first one, which
    // still waits in the captures folder.
    SetClock("2024-12-17T14:06:00");
    TakePicture();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    // Only the new picture is there: a later yes does not bring the waiting one along.
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{"Garden Decoration 12-17-2024 2-06-00.png"});
    EXPECT_EQ(GrownUpNotes::Of("pictures"), "") << "a picture that arrives takes the note back";
}

// ---------------------------------------------------------------- pictures finish their move

fs::path KeepRecords(Harness& game) { return game.dataDir() / "ScreenShots-kept"; }

// The album on another file system, the game killed after each change of the
// file system the yes makes (the record, the copy, its rename, the removal of
// the capture, the removal of the record); the next start finishes the move.
class KilledMoves : public ::testing::TestWithParam<int> {
protected:
    ~KilledMoves() override {
        // Lifted here too, in case a test stops while the file changes are still cut off.
        KillFileChangesAfter(-1);
        SetMovesCrossFileSystems(false);
    }
    // Each game made here works on the same data folder, so the second one finds what the first
    // one left behind.
    std::unique_ptr<Harness> Game() {
        HarnessOptions o = SmallScreen();
        o.dataDir = data_.path();
        auto game = std::make_unique<Harness>(o);
        game->engine().SetPictureMaker(std::make_unique<SdlPictures>());
        return game;
    }
    // Belongs to the fixture, so the folder outlives both games, which are local to the test.
    TempDir data_;
};

TEST_P(KilledMoves, TheKeptPictureArrivesWholeAtTheNextStart) {
    const int changes = GetParam();
    SetMovesCrossFileSystems(true);
    auto first = Game();
    OpenFirstGarden(*first);
    first->Click(kBody + "UI/ButtonCamera");
    first->Seconds(1.0);
    WaitForTheFile(*first);
    const fs::path captures = first->dataDir() / "ScreenShots";
    const fs::path album = first->dataDir() / "Pictures" / "Garden" / "ScreenShots";
    ASSERT_EQ(FilesIn(captures), std::vector<std::string>{kCapture});
    // The bytes are kept from before the yes, to prove later that the picture in the album is
    // complete and not just present.
    const auto picture = ReadFileBytes(captures / kCapture);
    ASSERT_TRUE(picture && !picture->empty());

    // Set right before the click, so only the changes made by the yes are counted. With 3, for
    // example, the record is written and renamed and the copy is written, but the copy no longer
    // gets its final name.
    KillFileChangesAfter(changes);
    first->Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    // The game is destroyed while the changes are still cut off; otherwise its orderly ending
    // could tidy up files that a real kill leaves lying.
    first.reset();  // killed: nothing of the ending reaches the files
    KillFileChangesAfter(-1);

    auto second = Game();
    FinishPictureMoves(second->engine(), kCaptureFolderName, "start");
    // The yes counts once its record is whole (two changes: written, renamed into place).
    const bool kept = changes >= 2;
    EXPECT_EQ(FilesIn(captures), std::vector<std::string>{}) << "kept pictures moved, unanswered ones removed";
    EXPECT_EQ(FilesIn(KeepRecords(*second)), std::vector<std::string>{});
    if (kept) {
        ASSERT_EQ(FilesIn(album), std::vector<std::string>{kCapture});
        EXPECT_EQ(ReadFileBytes(album / kCapture), picture) << "the picture is whole";
    } else {
        EXPECT_EQ(FilesIn(album), std::vector<std::string>{}) << "nothing half-made in the album";
    }
    // Opening the garden afterwards finds nothing more to do.
    OpenFirstGarden(*second);
    EXPECT_EQ(FilesIn(captures), std::vector<std::string>{});
    // Shows that finishing is not repeated: a second run neither loses the picture nor adds a
    // numbered copy.
    EXPECT_EQ(FilesIn(album).size(), kept ? 1u : 0u);
}

// The range leaves out its end, so the values are 0 to 6. The yes makes six changes: two for the
// record, two for the copy, and the two removals. Each stop is therefore tried, and 6 lets the
// whole move through.
INSTANTIATE_TEST_SUITE_P(AfterChanges, KilledMoves, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_F(PictureSaving, AtStartBrokenPartsGoAndAWholeCopyBecomesItsPicture) {
    fs::create_directories(Screenshots());
    fs::create_directories(Album());
    fs::create_directories(KeepRecords(game));
    // A kept picture whose copy ended whole but was not renamed.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    // The call returns an error if there is one, so false means the file was written.
    ASSERT_FALSE(WriteFileReplacing(Screenshots() / "kept.png", bytes));
    // The same bytes as the capture, which is what marks this part as whole; it only lacks its
    // final name.
    ASSERT_FALSE(WriteFileReplacing(Album() / "kept.png.part", bytes));
    const std::string target = (Album() / "kept.png").string();
    // A record is named after the capture with .keep added, and its content is the plain path the
    // picture has to go to.
    ASSERT_FALSE(WriteFileReplacing(KeepRecords(game) / "kept.png.keep", std::vector<uint8_t>(target.begin(), target.end())));
    // Broken and empty parts in both folders, a capture never answered, a picture already in the album.
    std::ofstream(Screenshots() / "cut.png.part") << "half";
    std::ofstream(Screenshots() / "empty.png.part");
    std::ofstream(Album() / "other.png.part") << "junk";
    // Has no record beside it, so nobody said yes to it and it is removed.
    std::ofstream(Screenshots() / "asked.png") << "never answered";
    std::ofstream(Album() / "old.png") << "kept long ago";

    FinishPictureMoves(game.engine(), kCaptureFolderName, "start");
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    // Only files ending in .part were cleared from the album; the picture that was already there
    // stays.
    EXPECT_EQ(FilesIn(Album()), (std::vector<std::string>{"kept.png", "old.png"}));
    EXPECT_EQ(ReadFileBytes(Album() / "kept.png"), bytes);
    EXPECT_EQ(FilesIn(KeepRecords(game)), std::vector<std::string>{});
    // The old picture is not announced again, only the one that has just arrived.
    EXPECT_EQ(Host().refreshedFiles, std::vector<fs::path>{Album() / "kept.png"});
}

// A question never answered: leaving the level by the back key or quitting
// removes the capture at once.
TEST_F(PictureSaving, LeavingOrQuittingWithTheQuestionOpenRemovesTheCapture) {
    // Each way is a function on a running game. The back key needs two more frames to take effect,
    // while quitting is done within the call.
    const std::pair<const char*, std::function<void(Harness&)>> ways[] = {
        {"the back key", [](Harness& g) { g.Back(); g.Step(); g.Step(); }},
        {"quit", [](Harness& g) { g.engine().Quit(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // A fresh game for each way, since the first one has left the level by the end of its
        // round.
        Harness one(SmallScreen());
        one.engine().SetPictureMaker(std::make_unique<SdlPictures>());
        OpenFirstGarden(one);
        one.Click(kBody + "UI/ButtonCamera");
        one.Seconds(1.0);
        WaitForTheFile(one);
        ASSERT_EQ(FilesIn(one.dataDir() / "ScreenShots"), std::vector<std::string>{kCapture});
        leave(one);
        EXPECT_EQ(FilesIn(one.dataDir() / "ScreenShots"), std::vector<std::string>{});
    }
}

TEST_F(PictureSaving, ARefusedPermissionKeepsThePictureForTheNextStartToMove) {
    // The refusal stops the move but not the yes: a record is kept, and it sets this capture apart
    // from an unanswered one, which the next start would delete.
    Host().grantsPermission = false;
    Open();
    TakePicture();
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    ASSERT_EQ(FilesIn(Screenshots()), std::vector<std::string>{kCapture});
    Host().grantsPermission = true;
    FinishPictureMoves(game.engine(), kCaptureFolderName, "start");
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{kCapture}) << "the child's yes still stands";
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
}

// ---------------------------------------------------------------- a capture never stalls the game

// The desktop's picture maker with its encoding held until the test lets go,
// so the test sees what happens while the file is still being made.
class HeldEncoder final : public PictureMaker {
public:
    // Drawing is not held, so the capture and the dialog go ahead while only the encoding waits.
    std::optional<PixelImage> Draw(const DrawList& frame, std::string& error) override { return real_.Draw(frame, error); }
    std::vector<uint8_t> EncodePng(const PixelImage& picture, std::string& error) override {
        std::unique_lock lock(mutex_);
        // Noted before the start is announced, so whoever has waited for the start reads the right
        // thread.
        encoderThread_ = std::this_thread::get_id();
        started_ = true;
        changed_.notify_all();
        // Waiting gives the mutex back, so the test can get in to look or to let go. Because the
        // condition is checked first, an encoding that begins after the release does not wait at
        // all.
        changed_.wait(lock, [&] { return released_; });
        return real_.EncodePng(picture, error);
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool WaitStarted() {
        std::unique_lock lock(mutex_);
        // Returns false after 30 seconds, so a capture that never reaches the encoder fails the
        // test and does not hang it.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return started_; });
    }
    std::thread::id encoderThread() {
        std::lock_guard lock(mutex_);
        return encoderThread_;
    }

private:
    SdlPictures real_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_. Both only go from false to true, so one release holds for later encodings
    // too.
    bool started_ = false, released_ = false;
    std::thread::id encoderThread_;
};

// The same game, with its picture maker exchanged for the held one. Tests must release the encoder
// before they can expect a file.
class HeldCapture : public PictureSaving {
protected:
    HeldCapture() {
        auto maker = std::make_unique<HeldEncoder>();
        // The pointer is taken before the maker is handed over; afterwards the engine owns it.
        encoder = maker.get();
        game.engine().SetPictureMaker(std::move(maker));
    }
    // Runs before the base class destroys the game, so the encoder still exists. A test that stops
    // early would otherwise leave the writing thread waiting for good.
    ~HeldCapture() override { encoder->Release(); }
    // Frames until the file is there, within a bound that only keeps a broken build from hanging.
    void StepUntilWritten() {
        // Watches for the final name and steps the game on, so the finished file is also taken up
        // by a frame.
        for (int i = 0; i < 600 && !FileExists(Screenshots() / kCapture); ++i) {
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    HeldEncoder* encoder = nullptr;
};

TEST_F(HeldCapture, TheDialogOpensFromMemoryWhileThePictureIsEncodedOnAnotherThread) {
    Open();
    game.Click(kBody + "UI/ButtonCamera");
    game.Seconds(1.0);
    // From here on the encoder is known to be held, so what follows is seen while the file is
    // still being made.
    ASSERT_TRUE(encoder->WaitStarted());
    EXPECT_NE(encoder->encoderThread(), std::this_thread::get_id()) << "the frame does not encode";
    EXPECT_TRUE(DialogOpen()) << "the question is asked before the file is made";
    const Sprite* shown = game.Get<RawImage>(kDialog + "/AnimationHolder/Body/ContentHolder/TextBG/RawImage")->texture;
    ASSERT_TRUE(shown && shown->pixels);
    EXPECT_EQ(shown->pixels->width, 540);
    // Not even a partly written file may lie in the folder while the picture is being encoded.
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    encoder->Release();
    StepUntilWritten();
    // The dialog was filled from memory; the file made afterwards must hold the same pixels.
    EXPECT_EQ(DifferentPixels(ReadPng(Screenshots() / kCapture), *shown->pixels), 0);
}

TEST_F(HeldCapture, AYesBeforeTheFileIsMadeWaitsForItThenMovesIt) {
    Open();
    game.Click(kBody + "UI/ButtonCamera");
    game.Seconds(1.0);
    ASSERT_TRUE(encoder->WaitStarted());
    // Answered while there is no file yet: the yes has to be remembered and carried out once the
    // writing is over.
    game.Click(kDialog + "/AnimationHolder/Body/ButtonYes");
    game.Step();
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{}) << "nothing to move yet";
    encoder->Release();
    // Waits for the album and not for the captures folder, where the file stays only until a frame
    // moves it on.
    for (int i = 0; i < 600 && FilesIn(Album()).empty(); ++i) {
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{kCapture});
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
}

TEST_F(HeldCapture, ANoBeforeTheFileIsMadeLeavesNoFileOnceItIsDone) {
    Open();
    game.Click(kBody + "UI/ButtonCamera");
    game.Seconds(1.0);
    ASSERT_TRUE(encoder->WaitStarted());
    // There is nothing to delete at this moment, so the no has to be remembered as well and
    // applied to the file when it is done.
    game.Click(kDialog + "/AnimationHolder/Body/ButtonNo");
    encoder->Release();
    // Frames go on after the release, because the outcome of the writing is taken up by a frame.
    for (int i = 0; i < 100; ++i) {
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(FilesIn(Screenshots()), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{});
}

// The file name's date and time follow the culture's forms, cut at their first space.
struct CultureCase {
    const char* culture;
    const char* text;
};

class CaptureNames : public ::testing::TestWithParam<CultureCase> {};

TEST_P(CaptureNames, FollowTheCulture) {
    // The name needs only a culture and a clock, so a bare engine is built without a harness or a
    // scene.
    EngineSettings settings;
    settings.culture = GetParam().culture;
    EngineServices services;
    services.clock = std::make_unique<ManualClock>(*DateTime::ParseIso("2024-12-17T14:05:33"));
    Engine engine(settings, std::move(services));
    EXPECT_EQ(CaptureDateTimeText(engine), GetParam().text);
}

// Only en-US has a twelve-hour time, so only there does the cut take something away, the PM.
// Slashes and colons become dashes, while the dots of the German and Serbian dates stay, including
// the one after the Serbian year.
INSTANTIATE_TEST_SUITE_P(Cultures, CaptureNames, ::testing::Values(
    CultureCase{"en-US", "12-17-2024 2-05-33"},
    CultureCase{"en-GB", "17-12-2024 14-05-33"},
    CultureCase{"de-DE", "17.12.2024 14-05-33"},
    CultureCase{"sr-Latn-RS", "17.12.2024. 14-05-33"}));

}  // namespace
}  // namespace garden::testing

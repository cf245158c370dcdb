/*
 * Takes a capture of the garden, offers it in the save dialog and keeps or deletes its file
 * according to the answer. TakeScreenShot hides the controls and banner, captures and shows them
 * again; OfferCapture starts the file write and opens the dialog without waiting for it. From
 * there CheckForPermission records a yes and leads to CopyScreenShot, while DeleteScreenShot
 * handles a no. They share capture_ and lastImageName, which describe the latest capture only, and
 * they wait for its write before touching the file.
 */
#include "pictures/ScreenShot.h"

#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "core/SceneQueries.h"
#include "platform/Clock.h"
#include "platform/EngineAccess.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Host.h"
#include "platform/Pictures.h"
#include "platform/Registry.h"

namespace garden {

namespace {

constexpr const char* kWho = "ScreenShot";
constexpr const char* kLevelControls = "GardenDecoration/AnimationHolder/Body/UI";

}  // namespace

GARDEN_REGISTER(ScreenShot) {
    kind.Field("directory", &ScreenShot::directory);
    kind.Method("ScreenShotStart", &ScreenShot::ScreenShotStart)
        .Method("CheckForPermission", &ScreenShot::CheckForPermission)
        .Method("DeleteScreenShot", &ScreenShot::DeleteScreenShot)
        .Method("CopyScreenShot", &ScreenShot::CopyScreenShot);
}

void ScreenShot::Awake() {
    // A folder that cannot be made is logged and the paths are kept: writing
    // into it fails later with its own log line.
    const PictureFolders folders = SetUpPictureFolders(engine(), directory, kWho);
    screenShotPath = folders.application;
    albumPath = folders.album;
    // OfferCapture refuses captures while this is not empty.
    problem_ = folders.problem;
}

// The garden as the level set it up: its pictures are read ahead for the first capture.
void ScreenShot::Start() { PrepareScreenPicture(*this, preparing_); }

void ScreenShot::OnDestroy() { RemoveUnanswered(); }

void ScreenShot::OnApplicationQuit() { RemoveUnanswered(); }

// Deletes the capture only while its question is open; after a yes the file must stay for the
// move. Clearing the flag makes a second call do nothing when quitting is followed by destruction.
void ScreenShot::RemoveUnanswered() {
    if (!capture_.unanswered) return;
    capture_.unanswered = false;
    if (capture_.write) capture_.write->Wait();
    capture_ = {};
    DeleteCapture(engine(), lastImageName, kWho);
}

bool ScreenShot::TakeAnswer() {
    capture_.unanswered = false;
    return FinishCaptureWrite(engine(), capture_, kWho);
}

bool ScreenShot::writing() const { return capture_.write && !capture_.write->done(); }

void ScreenShot::OfferCapture(std::shared_ptr<const Sprite> picture, const std::string& name) {
    if (!picture) return;
    if (!problem_.empty()) {
        engine().log().Error(std::string(kWho) + ": no folder for captures; the picture is not kept");
        TellNoRoomForPictures(engine(), problem_);
        return;
    }
    // An earlier capture not answered stays where it is (the next start removes it).
    if (capture_.write) capture_.write->Wait();
    // An earlier failure is told before capture_ is overwritten and before the new dialog opens,
    // because the report closes the dialog.
    ReportFailedWrite(engine(), capture_, kWho);
    const std::string file = screenShotPath + name;
    capture_.write = StartCaptureWrite(engine(), *picture, file, kWho);
    capture_.unanswered = true;
    screenshot = picture;
    fileName = name;
    lastImageName = file;
    if (auto* dialog = DialogSavePictureManager::Find(engine())) dialog->ShowDialog("Save picture to gallery", picture);
    StartRoutine(WatchWrite());
}

Routine ScreenShot::WatchWrite() {
    const std::shared_ptr<PngWrite> write = capture_.write;  // kept alive by the routine's frame
    co_await WaitUntil{[w = write.get()] { return w->done(); }};
    // A different pointer means a newer capture has taken over or the failure was already
    // reported; either way this write needs nothing more.
    if (capture_.write == write) ReportFailedWrite(engine(), capture_, kWho);
}

void ScreenShot::ScreenShotStart() { StartRoutine(TakeScreenShot()); }

Routine ScreenShot::TakeScreenShot() {
    PrepareScreenPicture(*this, preparing_);  // pictures chosen since the start are read during the wait
    co_await WaitForSeconds{0.2f};
    const std::string dateTime = CaptureDateTimeText(engine());
    GameObject* controls = UnderRootCanvas(engine(), kLevelControls);
    if (controls) controls->SetActive(false);
    // Held as a Ref across the waits, so a banner destroyed meanwhile is skipped when it is time
    // to show it again.
    const Ref<GameObject> banner = [&] {
        GameObject* o = engine().scenes().Find("OrvalinBanner");
        return o ? o->ref() : Ref<GameObject>();
    }();
    if (GameObject* o = banner.get()) o->SetActive(false);
    // Lets a frame be drawn without the controls and banner; capturing right away would still show
    // them.
    co_await EndOfFrame{};
    auto picture = CaptureScreenPicture(engine(), kWho);
    co_await EndOfFrame{};
    if (GameObject* o = UnderRootCanvas(engine(), kLevelControls)) o->SetActive(true);
    if (GameObject* o = banner.get()) o->SetActive(true);
    co_await WaitForSeconds{0.2f};
    OfferCapture(picture, "Garden Decoration " + dateTime + ".png");
    co_await WaitForSeconds{0.2f};
}

void ScreenShot::CheckForPermission() {
    LogLine("Checking the permission to save into the gallery");
    // The yes is recorded before anything moves, so a move cut short is finished at the next start.
    if (!TakeAnswer()) return;
    if (FileExists(lastImageName) && !RecordKeep(engine(), lastImageName, albumPath + fileName, kWho)) {
        TellNoRoomForPictures(engine(), "cannot note the picture to keep beside " + screenShotPath);
        return;
    }
    // The callback checks the Ref because the component may be gone by then; the record written
    // above then lets the next start finish the move.
    const bool asked = engine().host().CheckPermissionAndRun([self = ref<ScreenShot>()] {
        if (ScreenShot* me = self.get()) me->CopyScreenShot();
    });
    if (!asked) LogLine("Error Contacting Android!");
}

void ScreenShot::CopyScreenShot() {
    if (!FinishCaptureWrite(engine(), capture_, kWho)) return;
    std::string problem;
    // Made again here, since the folders may have gone since Awake.
    if (!CreatePictureFolders(engine(), screenShotPath, albumPath, kWho, &problem)) {
        TellNoRoomForPictures(engine(), problem);
        return;
    }
    LogLine("ALBUM PATH!!!!!      " + albumPath);
    // The path returned may carry a number, such as a (2).png, so the gallery is told that one and
    // not albumPath + fileName.
    if (auto moved = MoveCaptureToAlbum(engine(), lastImageName, albumPath + fileName, kWho))
        RefreshGalleryFolder(*moved);
}

void ScreenShot::DeleteScreenShot() {
    capture_.unanswered = false;
    if (capture_.write) capture_.write->Wait();  // the file goes once it is there
    capture_ = {};
    DeleteCapture(engine(), lastImageName, kWho);
}

void ScreenShot::RefreshGalleryFolder(const std::string& path) { engine().host().RefreshGallery(path); }

}  // namespace garden

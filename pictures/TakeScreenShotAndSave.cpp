/*
 * Captures run as routines spread over several frames: the controls go off, the drawn frame is
 * grabbed, and ShowAndWrite receives the picture with a name built from a prefix and the capture
 * time. Awake must have found the folders first, because an empty screenshotsPath makes
 * ShowAndWrite report a problem and keep nothing. ShowAndWrite leaves fileName and lastImageName
 * behind, and the save, copy and delete methods act on those two, so an answer concerns the latest
 * capture. A ScreenShot component on the same object takes over the writing and the offer; without
 * one, both happen here.
 */
#include "pictures/TakeScreenShotAndSave.h"

#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "pictures/ScreenShot.h"
#include "core/MenuManager.h"
#include "core/SceneQueries.h"
#include "platform/Clock.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace garden {

namespace {

constexpr const char* kWho = "TakeScreenShotAndSave";
// A path below the root canvas, looked up anew for hiding and for showing, so no pointer is held
// across the waits.
constexpr const char* kLevelControls = "GardenDecoration/AnimationHolder/Body/UI";

// Switches the Image component and leaves the object active. An unset logo or one without an Image
// is passed over.
void SetLogoShown(const Ref<GameObject>& logo, bool shown) {
    if (GameObject* o = logo.get())
        if (auto* image = o->GetComponent<Image>()) image->SetEnabled(shown);
}

// Accepts null, so a capture also works in a scene where the lookup finds no level controls.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// The registered names are separate texts: renaming a C++ member does not rename it here.
GARDEN_REGISTER(TakeScreenShotAndSave) {
    kind.Field("directoryName", &TakeScreenShotAndSave::directoryName)
        .Field("buttons", &TakeScreenShotAndSave::buttons)
        .Field("logo", &TakeScreenShotAndSave::logo)
        .Field("CameraScreenshotPopUp", &TakeScreenShotAndSave::CameraScreenshotPopUp)
        .Field("menuManager", &TakeScreenShotAndSave::menuManager);
    kind.Method("TakeShot", &TakeScreenShotAndSave::TakeShot)
        .Method("TakeShotLastScreen", &TakeScreenShotAndSave::TakeShotLastScreen)
        .Method("SaveScreenShot", &TakeScreenShotAndSave::SaveScreenShot)
        .Method("CopyScreenShot", &TakeScreenShotAndSave::CopyScreenShot)
        .Method("DeleteScreenShot", &TakeScreenShotAndSave::DeleteScreenShot)
        .Method("HideShootingMenu", &TakeScreenShotAndSave::HideShootingMenu)
        .Method("ShowShootingMenu", &TakeScreenShotAndSave::ShowShootingMenu)
        .Method("OpenCameraScreenshotPopUp", &TakeScreenShotAndSave::OpenCameraScreenshotPopUp);
}

void TakeScreenShotAndSave::Awake() {
    const PictureFolders folders = SetUpPictureFolders(engine(), directoryName, kWho);
    // Without its folders the component keeps no paths, and saves nothing.
    if (!folders.created) {
        // Kept until a capture is tried, when ShowAndWrite passes it to the message about the
        // missing room.
        folderProblem_ = folders.problem;
        return;
    }
    // Both paths are joined to file names by plain concatenation, so they must end with a
    // separator.
    screenshotsPath = folders.application;
    albumPath = folders.album;
}

// The garden as the level set it up: its pictures are read ahead for the first capture.
void TakeScreenShotAndSave::Start() { PrepareScreenPicture(*this, preparing_); }

// Returns at once; fileName and lastImageName change later, when the routine reaches ShowAndWrite.
void TakeScreenShotAndSave::TakeShot() { StartRoutine(TakeScreenShot()); }

void TakeScreenShotAndSave::TakeShotLastScreen() { StartRoutine(TakeScreenShotLastScreen()); }

Routine TakeScreenShotAndSave::TakeScreenShot() {
    PrepareScreenPicture(*this, preparing_);  // pictures chosen since the start are read during the wait
    co_await WaitForSeconds{0.2f};
    // Taken before the grab, so the name carries the moment of the capture and not that of the
    // later write.
    const std::string dateTime = CaptureDateTimeText(engine());
    // Must come before the wait for the frame's end, otherwise the frame being grabbed is drawn
    // with the controls in it.
    SetShown(UnderRootCanvas(engine(), kLevelControls), false);
    co_await EndOfFrame{};
    const auto picture = CaptureScreenPicture(engine(), kWho);
    co_await EndOfFrame{};
    SetShown(UnderRootCanvas(engine(), kLevelControls), true);
    co_await WaitForSeconds{0.2f};
    ShowAndWrite(picture, "GardenDecoration", dateTime);
    co_await WaitForSeconds{0.2f};
}

// Unlike TakeScreenShot, this one hides the shooting buttons and shows the logo, and leaves the
// level's controls alone.
Routine TakeScreenShotAndSave::TakeScreenShotLastScreen() {
    HideShootingMenu();
    PrepareScreenPicture(*this, preparing_);  // the logo, and pictures chosen since the start
    co_await WaitForSeconds{0.2f};
    const std::string dateTime = CaptureDateTimeText(engine());
    co_await EndOfFrame{};
    const auto picture = CaptureScreenPicture(engine(), kWho);
    co_await WaitForSeconds{0.2f};
    // The prefix ends with a space, which separates it from the date in the file name.
    ShowAndWrite(picture, "Garden Decoration ", dateTime);
    co_await WaitForSeconds{0.2f};
    SetLogoShown(logo, false);
    // ShowAndWrite returns normally after a failed capture too, so the buttons come back in either
    // case.
    ShowShootingMenu();
}

void TakeScreenShotAndSave::ShowAndWrite(const std::shared_ptr<const Sprite>& picture, const std::string& prefix,
                                         const std::string& dateTime) {
    // Without a picture the names of the previous capture stay as they were.
    if (!picture) return;
    if (screenshotsPath.empty()) {
        engine().log().Error(std::string(kWho) + ": no folder for captures; the picture is not kept");
        TellNoRoomForPictures(engine(), folderProblem_);
        return;
    }
    const std::string name = prefix + dateTime + ".png";
    // Both names are set before the file is written, since the answer methods find the capture
    // through them.
    fileName = name;
    lastImageName = screenshotsPath + name;
    // The dialog's answer goes to the ScreenShot beside it: it writes this
    // capture, offers it and acts on the answer.
    if (auto* shot = gameObject().GetComponent<ScreenShot>()) {
        shot->screenShotPath = screenshotsPath;
        shot->OfferCapture(picture, name);
        return;
    }
    // With no ScreenShot beside it, the write is finished here before the dialog opens, so a
    // failed write offers nothing.
    CaptureFile alone{StartCaptureWrite(engine(), *picture, lastImageName, kWho), false};
    if (!FinishCaptureWrite(engine(), alone, kWho)) return;
    if (auto* dialog = DialogSavePictureManager::Find(engine())) dialog->ShowDialog("Save picture to gallery", picture);
}

// An answer through this component's own entry points: the file must be there first.
bool TakeScreenShotAndSave::CaptureReady() {
    // Without a ScreenShot the file was written before the dialog opened, so the answer can go
    // ahead.
    auto* shot = gameObject().GetComponent<ScreenShot>();
    return !shot || shot->TakeAnswer();
}

void TakeScreenShotAndSave::SaveScreenShot() {
    // An empty albumPath means Awake failed, and there is nowhere to move the picture.
    if (!gameObject().activeInHierarchy() || albumPath.empty()) return;
    LogLine("test");
    LogLine(albumPath + fileName);
    LogLine(albumPath + fileName);
    if (!CaptureReady()) return;
    // The wish to keep the picture is recorded before permission is asked. If the note fails, the
    // player is told and the move is not started.
    if (FileExists(lastImageName) && !RecordKeep(engine(), lastImageName, albumPath + fileName, kWho)) {
        TellNoRoomForPictures(engine(), "cannot note the picture to keep beside " + screenshotsPath);
        return;
    }
    CheckForPermission();
}

void TakeScreenShotAndSave::CheckForPermission() {
    // The callback holds a ref instead of `this`, so it does nothing if the component is gone by
    // the time it runs.
    const bool asked = engine().host().CheckPermissionAndRun([self = ref<TakeScreenShotAndSave>()] {
        if (TakeScreenShotAndSave* me = self.get()) me->CopyScreenShot();
    });
    if (!asked) LogLine("Error Contacting Android!");
}

void TakeScreenShotAndSave::CopyScreenShot() {
    // Checked here as well as in SaveScreenShot, because this method is registered and can be
    // called directly.
    if (!CaptureReady()) return;
    if (auto moved = MoveCaptureToAlbum(engine(), lastImageName, albumPath + fileName, kWho))
        RefreshGalleryFolder(*moved);
}

void TakeScreenShotAndSave::DeleteScreenShot() {
    // The result is ignored: the deletion goes ahead whatever the answer.
    CaptureReady();
    DeleteCapture(engine(), lastImageName, kWho);
}

void TakeScreenShotAndSave::HideShootingMenu() { SetShootingMenuShown(false); }

void TakeScreenShotAndSave::ShowShootingMenu() { SetShootingMenuShown(true); }

// Invisible and dead to the finger while shooting; the logo the other way round.
void TakeScreenShotAndSave::SetShootingMenuShown(bool shown) {
    for (auto& button : buttons)
        if (GameObject* o = button.get())
            if (auto* group = o->GetComponent<CanvasGroup>()) {
                // Alpha hides the button and interactable stops its input, while the object itself
                // stays active.
                group->alpha = shown ? 1.0f : 0.0f;
                group->interactable = shown;
            }
    SetLogoShown(logo, !shown);
}

void TakeScreenShotAndSave::OpenCameraScreenshotPopUp() {
    if (MenuManager* menus = menuManager.get()) menus->ShowPopUpMenu(CameraScreenshotPopUp.get());
}

void TakeScreenShotAndSave::RefreshGalleryFolder(const std::string& path) { engine().host().RefreshGallery(path); }

}  // namespace garden

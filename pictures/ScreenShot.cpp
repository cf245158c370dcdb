/*
 * Takes a capture with the level's controls and the banner hidden, writes it to the application
 * folder and opens the save dialog on it. The dialog then comes back through CheckForPermission,
 * which leads to CopyScreenShot, or through DeleteScreenShot. Both act on lastImageName, which
 * TakeScreenShotAndSave also sets when it takes the picture, so the last capture written by either
 * component is the one answered for.
 */
#include "pictures/ScreenShot.h"

#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "core/SceneQueries.h"
#include "platform/Clock.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Host.h"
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
}

void ScreenShot::ScreenShotStart() { StartRoutine(TakeScreenShot()); }

Routine ScreenShot::TakeScreenShot() {
    co_await WaitForSeconds{0.2f};
    // The name's time is fixed here, before the waits, so it tells when the shot was asked for and
    // not when it was written.
    const std::string dateTime = CaptureDateTimeText(engine());
    GameObject* controls = UnderRootCanvas(kLevelControls);
    if (controls) controls->SetActive(false);
    // Held as a Ref over the waits, so the banner brought back is the very object hidden here, or
    // none if it has gone meanwhile.
    const Ref<GameObject> banner = [&] {
        GameObject* o = engine().scenes().Find("OrvalinBanner");
        return o ? o->ref() : Ref<GameObject>();
    }();
    if (GameObject* o = banner.get()) o->SetActive(false);
    // Gives the engine a frame drawn without the controls; capturing at once would take the last
    // frame, which still shows them.
    co_await EndOfFrame{};
    auto picture = CaptureScreenPicture(engine(), kWho);
    co_await EndOfFrame{};
    // Looked up anew, since the routine was suspended in between. The controls return even when
    // the capture failed.
    if (GameObject* o = UnderRootCanvas(kLevelControls)) o->SetActive(true);
    if (GameObject* o = banner.get()) o->SetActive(true);
    co_await WaitForSeconds{0.2f};
    if (picture) {
        const std::string name = "Garden Decoration " + dateTime + ".png";
        // The dialog asks about a file that exists: one that could not be written is not offered.
        if (WriteCapture(engine(), *picture, screenShotPath + name, kWho)) {
            // The three fields change together and only after a successful write, so a failed shot
            // leaves the previous capture's names in place.
            screenshot = picture;
            fileName = name;
            lastImageName = screenShotPath + name;
            if (auto* dialog = DialogSavePictureManager::Find()) dialog->ShowDialog("Save picture to gallery", picture);
        }
    }
    co_await WaitForSeconds{0.2f};
}

void ScreenShot::CheckForPermission() {
    LogLine("Checking the permission to save into the gallery");
    // The callback holds a Ref and resolves it when it runs, so a component gone by then is
    // skipped.
    const bool asked = engine().host().CheckPermissionAndRun([self = ref<ScreenShot>()] {
        if (ScreenShot* me = self.get()) me->CopyScreenShot();
    });
    if (!asked) LogLine("Error Contacting Android!");
}

void ScreenShot::CopyScreenShot() {
    CreatePictureFolders(engine(), screenShotPath, albumPath, kWho);
    LogLine("ALBUM PATH!!!!!      " + albumPath);
    // lastImageName keeps the old path after the move, so a later DeleteScreenShot finds no file
    // there and leaves the album's picture alone.
    if (auto moved = MoveCaptureToAlbum(engine(), lastImageName, albumPath + fileName, kWho))
        RefreshGalleryFolder(*moved);
}

void ScreenShot::DeleteScreenShot() { DeleteCapture(engine(), lastImageName, kWho); }

void ScreenShot::RefreshGalleryFolder(const std::string& path) { engine().host().RefreshGallery(path); }

}  // namespace garden

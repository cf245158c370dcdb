// Keeping a picture of the decorated garden: the capture routines hide the
// level's controls, grab the drawn frame, bring the controls back, show the
// picture in the save dialog and write it as a PNG into the application's
// folder; after a yes the file moves into the gallery album. A logo shows
// only in the saved picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace garden {

class GameObject;
class MenuManager;
class Sprite;

class TakeScreenShotAndSave : public Component {
    GARDEN_COMPONENT(TakeScreenShotAndSave)
public:
    std::string directoryName = "ScreenShots";
    std::string fileName;       // the file name of the last capture
    std::string lastImageName;  // its full path in the application folder
    std::vector<Ref<GameObject>> buttons;  // the shooting controls, made invisible while shooting
    Ref<GameObject> logo;                  // optional: shows only while shooting
    Ref<GameObject> CameraScreenshotPopUp;
    Ref<MenuManager> menuManager;

    void Awake() override;
    void Start() override;

    void TakeShot();
    void TakeShotLastScreen();
    void SaveScreenShot();
    void CopyScreenShot();
    void DeleteScreenShot();
    void HideShootingMenu();
    void ShowShootingMenu();
    void OpenCameraScreenshotPopUp();
    // The capture routine, not started.
    Routine TakeScreenShot();

    const std::string& screenshotsFolder() const { return screenshotsPath; }
    const std::string& albumFolder() const { return albumPath; }

private:
    RoutineHandle preparing_;  // pictures read ahead being made ready for the capture
    Routine TakeScreenShotLastScreen();
    void SetShootingMenuShown(bool shown);
    void CheckForPermission();
    void RefreshGalleryFolder(const std::string& path);
    // Step 5 of each routine: the dialog and the file.
    void ShowAndWrite(const std::shared_ptr<const Sprite>& picture, const std::string& prefix,
                      const std::string& dateTime);

    bool CaptureReady();

    std::string screenshotsPath;
    std::string albumPath;
    std::string folderProblem_;  // why the folders cannot be made
};

}  // namespace garden

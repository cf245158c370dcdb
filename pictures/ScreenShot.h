// The save dialog's side of picture saving: a capture routine that also hides
// the banner, the permission check the dialog starts on a yes, moving the
// capture into the gallery album once permitted, and deleting it on a no.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace garden {

class Sprite;

class ScreenShot : public Component {
    GARDEN_COMPONENT(ScreenShot)
public:
    std::string directory = "ScreenShots";
    std::string screenShotPath;  // the application folder, ending with "/"
    std::string albumPath;       // the album folder, ending with "/"
    std::string fileName;        // the file name of the last capture
    std::string lastImageName;   // its full path in the application folder

    void Awake() override;

    void ScreenShotStart();
    void CheckForPermission();
    void DeleteScreenShot();
    void CopyScreenShot();
    Routine TakeScreenShot();

    // The last capture, as shown in the dialog.
    const std::shared_ptr<const Sprite>& screenshotPicture() const { return screenshot; }

private:
    void RefreshGalleryFolder(const std::string& path);

    std::shared_ptr<const Sprite> screenshot;
};

}  // namespace garden

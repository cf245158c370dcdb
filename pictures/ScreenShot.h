// The save dialog's side of picture saving: a capture routine that also hides
// the banner, the permission check the dialog starts on a yes, moving the
// capture into the gallery album once permitted, and deleting it on a no.
#pragma once

#include <memory>
#include <string>

#include "pictures/PictureFiles.h"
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
    void Start() override;
    // Leaving the level or the game with the question open removes the capture.
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void ScreenShotStart();
    void CheckForPermission();
    void DeleteScreenShot();
    void CopyScreenShot();
    Routine TakeScreenShot();

    // Offers `picture` to the child as `name` in the capture folder: the
    // dialog opens at once from memory while the file is written away from
    // the frame; a write that fails closes it and tells the child.
    void OfferCapture(std::shared_ptr<const Sprite> picture, const std::string& name);
    // The capture's file is still being written: an answer waits for it.
    bool writing() const;
    // An answer given elsewhere (the capture component's own entry points):
    // waits for the file, counts the question answered; true when the file is there.
    bool TakeAnswer();

    // The last capture, as shown in the dialog.
    const std::shared_ptr<const Sprite>& screenshotPicture() const { return screenshot; }

private:
    RoutineHandle preparing_;  // pictures read ahead being made ready for the capture
    void RefreshGalleryFolder(const std::string& path);
    Routine WatchWrite();
    void RemoveUnanswered();

    CaptureFile capture_;
    std::string problem_;  // why the folders cannot be made, "" when they can

    std::shared_ptr<const Sprite> screenshot;
};

}  // namespace garden

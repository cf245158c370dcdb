// The save-picture pop-up: shows the capture with its title, records the
// player's answer and acts on it, starting the save (the permission check)
// or deleting the captured file.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace garden {

class GameObject;
class RawImage;
class Sprite;
class Text;

class DialogSavePictureManager : public Component {
    GARDEN_COMPONENT(DialogSavePictureManager)
public:
    bool dialogState = false;
    bool dialogResult = false;  // true saves, false discards
    Ref<GameObject> savePictureDialog;
    Ref<RawImage> dialogContent;
    Ref<Text> dialogTitle;

    // The manager of the scene, found by its object's name; nullptr when there is none.
    static DialogSavePictureManager* Find(Engine& engine);

    void Awake() override;

    // Fills and opens the pop-up; the dialog keeps `content` while it shows it.
    void ShowDialog(const std::string& title, std::shared_ptr<const Sprite> content);
    void SetDialogResult(bool result);
    void SetDialogState(bool state);
    void CallSavePicture();
    void TakeScreenShot();

    const std::shared_ptr<const Sprite>& shownPicture() const { return shown_; }

private:
    void ActOnAnswer();
    Routine AnswerOnceWritten();

    std::shared_ptr<const Sprite> shown_;
    bool answerWaiting_ = false;
};

}  // namespace garden

/*
 * Shows a capture in the save pop-up and carries out the player's answer on it. ShowDialog fills
 * the pop-up; later the answer arrives as dialogResult, and SetDialogState triggers the work, so
 * the result has to be stored before the state is set. If the capture's file is still being
 * written, a routine holds the answer back until the write ends. A yes goes to
 * ScreenShot::CheckForPermission, a no to ScreenShot::DeleteScreenShot, both on this same object.
 */
#include "pictures/DialogSavePictureManager.h"

#include "pictures/ScreenShot.h"
#include "pictures/TakeScreenShotAndSave.h"
#include "core/MenuManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace garden {

namespace {

constexpr const char* kDialog = "Canvas/PopUps/PopUpDialogSavePicture";
constexpr const char* kContent = "Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/ContentHolder/TextBG/RawImage";
constexpr const char* kTitle = "Canvas/PopUps/PopUpDialogSavePicture/AnimationHolder/Body/HeaderHolder/TextHeader";

}  // namespace

GARDEN_REGISTER(DialogSavePictureManager) {
    kind.Method("SetDialogResult", &DialogSavePictureManager::SetDialogResult)
        .Method("SetDialogState", &DialogSavePictureManager::SetDialogState)
        .Method("CallSavePicture", &DialogSavePictureManager::CallSavePicture)
        .Method("TakeScreenShot", &DialogSavePictureManager::TakeScreenShot);
}

DialogSavePictureManager* DialogSavePictureManager::Find(Engine& engine) {
    GameObject* holder = engine.scenes().Find("DialogSavePictureManager");
    return holder ? holder->GetComponent<DialogSavePictureManager>() : nullptr;
}

void DialogSavePictureManager::Awake() {
    // The pop-up is hidden until asked for: look it up in the scene, shown or not.
    Scene* scene = gameObject().scene();
    GameObject* dialog = scene ? scene->FindPath(kDialog) : nullptr;
    GameObject* content = scene ? scene->FindPath(kContent) : nullptr;
    GameObject* title = scene ? scene->FindPath(kTitle) : nullptr;
    savePictureDialog = dialog ? dialog->ref() : Ref<GameObject>();
    if (content)
        if (auto* raw = content->GetComponent<RawImage>()) dialogContent = raw->ref<RawImage>();
    if (title)
        if (auto* label = title->GetComponent<Text>()) dialogTitle = label->ref<Text>();
    if (!dialog || !dialogContent || !dialogTitle)
        engine().log().Error("DialogSavePictureManager: the scene lacks " + std::string(kDialog) +
                             " with its picture and title; captures are not shown");
    // Find searches for this name, so it can reach the manager from here on, whatever the scene
    // called the object.
    gameObject().SetName("DialogSavePictureManager");
}

void DialogSavePictureManager::ShowDialog(const std::string& title, std::shared_ptr<const Sprite> content) {
    // Stored before the raw pointer goes to the image, so the sprite stays alive while it is the
    // texture.
    shown_ = std::move(content);
    if (RawImage* raw = dialogContent.get()) raw->SetTexture(shown_.get());
    if (Text* label = dialogTitle.get()) label->SetText(title);
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine())) menus->ShowPopUpMenu(savePictureDialog.get());
    dialogState = true;
}

void DialogSavePictureManager::SetDialogResult(bool result) { dialogResult = result; }

// Acts on the stored result whichever value `state` has: false with dialogResult true still saves.
// The flag itself does not choose between saving and deleting.
void DialogSavePictureManager::SetDialogState(bool state) {
    dialogState = state;
    // An answer quicker than the file waits for it, over frames.
    if (auto* shot = gameObject().GetComponent<ScreenShot>(); shot && shot->writing()) {
        // One routine is enough: a second answer during the wait only changes dialogResult, which
        // is read when the write ends.
        if (!answerWaiting_) StartRoutine(AnswerOnceWritten());
        answerWaiting_ = true;
        return;
    }
    ActOnAnswer();
}

void DialogSavePictureManager::ActOnAnswer() {
    if (dialogResult)
        CallSavePicture();
    else if (auto* shot = gameObject().GetComponent<ScreenShot>())
        shot->DeleteScreenShot();
}

Routine DialogSavePictureManager::AnswerOnceWritten() {
    co_await WaitUntil{[this] {
        auto* shot = gameObject().GetComponent<ScreenShot>();
        return !shot || !shot->writing();
    }};
    // Cleared before acting, so that a later capture's early answer can start a routine of its
    // own.
    answerWaiting_ = false;
    ActOnAnswer();
}

void DialogSavePictureManager::CallSavePicture() {
    if (auto* shot = gameObject().GetComponent<ScreenShot>()) shot->CheckForPermission();
}

void DialogSavePictureManager::TakeScreenShot() {
    if (auto* shooter = gameObject().GetComponent<TakeScreenShotAndSave>()) shooter->TakeShot();
}

}  // namespace garden

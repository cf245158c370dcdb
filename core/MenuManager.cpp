/*
 * Shows a menu or pop-up by activating its object and then setting IsOpen on its Menu, and closes
 * it by clearing that flag before hiding the object. ShowMenu tracks its menu in currentMenu while
 * pop-ups are tracked apart in currentPopUpMenu, so opening a pop-up leaves the current menu open.
 * The message operations write labels found by path below the manager's own object, and those that
 * open the pop-up do so through ShowPopUpMenu. Work that has to wait, such as the delayed hide and
 * the watch on an async load, runs in routines started on this component.
 */
#include "core/MenuManager.h"

#include "core/Menu.h"
#include "core/Rate.h"
#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace garden {

// Each method registered here takes one argument. The two-text ShowPopUpMessage and
// ShowPopUpDialog are not among them; the single-text pairs do the same work in two calls.
GARDEN_REGISTER(MenuManager) {
    kind.Field("currentMenu", &MenuManager::currentMenu).Field("disabledObjects", &MenuManager::disabledObjects);
    kind.Method("ShowPopUpMenu", &MenuManager::ShowPopUpMenu)
        .Method("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
        .Method("ShowMenu", &MenuManager::ShowMenu)
        .Method("CloseMenu", &MenuManager::CloseMenu)
        .Method("EnableObject", &MenuManager::EnableObject)
        .Method("DisableObject", &MenuManager::DisableObject)
        .Method("LoadScene", &MenuManager::LoadScene)
        .Method("LoadSceneAsync", &MenuManager::LoadSceneAsync)
        .Method("ShowMessage", &MenuManager::ShowMessage)
        .Method("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
        .Method("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageText)
        .Method("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText)
        .Method("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText);
}

namespace {

constexpr std::string_view kMessagePopUp = "PopUps/PopUpMessage";
constexpr std::string_view kMessageTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr std::string_view kMessageText = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

Menu* MenuOf(GameObject* obj) { return obj ? obj->GetComponent<Menu>() : nullptr; }

// One-shot handlers of the next load. The signal owns them, not the manager:
// the manager that asks is on the scene being left and is destroyed before the
// next scene is there, and the handler must still run then. They hold only
// their log line.
constexpr std::string_view kBackInterstitial = "ShowBackInterstitial";
constexpr std::string_view kCheckInterstitial = "ShowCheckInterstitial";

// The name is the key by which DisconnectOnce finds the handler again, so both sides must use the
// same constant. The line is moved into the lambda, which therefore needs nothing from the caller
// once this returns.
void RegisterOneShot(SceneManager& scenes, std::string_view name, std::string line) {
    scenes.sceneLoaded().ConnectOnce(std::string(name), [line = std::move(line)](Scene&, LoadSceneMode) { LogLine(line); });
}

}  // namespace

MenuManager* MenuManager::OfRootCanvas(Engine& engine) {
    GameObject* canvas = RootCanvas(engine);
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

void MenuManager::ShowPopUpUnderRootCanvas(Engine& engine, std::string_view path) {
    MenuManager* manager = OfRootCanvas(engine);
    GameObject* popUp = UnderRootCanvas(engine, path);
    if (manager && popUp) manager->ShowPopUpMenu(popUp);
}

void MenuManager::Start() {
    const bool home = engine().scenes().activeSceneName() == "Home";
    if (home) {
        if (SoundManager* sound = SoundManager::Instance()) {
            // Music that is already playing is left alone, so returning to "Home" does not start
            // it over.
            AudioSource* music = sound->gameplayMusic.get();
            if (!music || !music->isPlaying()) sound->PlaySound(sound->gameplayMusic);
        }
        // Shown objects only, and before the list below hides it.
        GameObject* rate = FindShownPath(engine(), "PopUps/PopUpRate");
        // Stays empty when the rate pop-up is not shown at this point, and the prompt further down
        // then has nothing to open.
        ratePopUp = rate ? rate->ref() : Ref<GameObject>();
    }
    for (auto& obj : disabledObjects)
        if (GameObject* o = obj.get()) o->SetActive(false);
    if (!home) return;
    KeyValueStore& store = engine().store();
    // Any value but 0 ends the matter here: the start count is then neither read nor changed.
    Rate::alreadyRated = store.GetInt("alreadyRated", 0);
    if (Rate::alreadyRated != 0) return;
    Rate::appStartedNumber = store.GetInt("appStartedNumber", 0);
    LogLine("appStartedNumber " + std::to_string(Rate::appStartedNumber));
    // A stored 6 leaves the count alone; a stored 7 writes back 1 and opens the prompt, so the
    // next round begins at 1, not 0. The count is saved before the pop-up opens, and is reset even
    // if there is no pop-up to show.
    if (Rate::appStartedNumber >= 7) {
        Rate::appStartedNumber = 1;
        store.SetInt("appStartedNumber", 1);
        store.Save();
        ShowPopUpMenu(ratePopUp.get());
    }
}

// The sound plays even for a null menu. An object without a Menu is still shown, but
// currentPopUpMenu becomes empty, so currentPopUp() returns nullptr for it.
void MenuManager::ShowPopUpMenu(GameObject* menu) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->popUp);
    if (!menu) return;
    menu->SetActive(true);
    Menu* m = MenuOf(menu);
    currentPopUpMenu = m ? m->ref<Menu>() : Ref<Menu>();
    if (m) m->SetIsOpen(true);
}

// Returns at once with the pop-up still visible; HidePopUp does the rest. currentPopUpMenu is not
// cleared, so currentPopUp() being set does not mean that the pop-up is still open.
void MenuManager::ClosePopUpMenu(GameObject* menu) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->buttonClick);
    if (menu) StartRoutine(HidePopUp(menu->ref()));
}

// Holds a Ref instead of a pointer and asks it again after the wait, because the object may be
// destroyed within those 1.2 seconds. The wait leaves time for the closing animation that clearing
// IsOpen starts.
Routine MenuManager::HidePopUp(Ref<GameObject> menu) {
    if (Menu* m = MenuOf(menu.get())) m->SetIsOpen(false);
    co_await WaitForSeconds{1.2f};
    if (GameObject* o = menu.get()) o->SetActive(false);
}

// The old menu only loses its IsOpen flag; its object is not deactivated here. With null the
// current menu is closed and stays recorded in currentMenu. Showing the current menu again clears
// the flag and sets it once more, so it ends open.
void MenuManager::ShowMenu(GameObject* menu) {
    if (Menu* current = currentMenu.get()) current->SetIsOpen(false);
    if (!menu) return;
    menu->SetActive(true);
    Menu* m = MenuOf(menu);
    currentMenu = m ? m->ref<Menu>() : Ref<Menu>();
    if (m) m->SetIsOpen(true);
}

// Unlike ClosePopUpMenu this hides the object in the same call, without a sound or a wait, and
// leaves currentMenu as it was.
void MenuManager::CloseMenu(GameObject* menu) {
    if (!menu) return;
    if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
    menu->SetActive(false);
}

void MenuManager::EnableObject(GameObject* obj) {
    if (obj && !obj->activeSelf()) obj->SetActive(true);
}

void MenuManager::DisableObject(GameObject* obj) {
    if (obj && obj->activeSelf()) obj->SetActive(false);
}

void MenuManager::LoadScene(std::string levelName) {
    if (levelName.empty()) {
        LogLine("Can't load scene: Level name to set");
        return;
    }
    // LoadScene hands back an error text only on failure, so a successful request logs nothing.
    if (auto error = engine().scenes().LoadScene(levelName)) LogLine("Can't load scene: " + *error);
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    if (levelName.empty()) {
        LogLine("Can't load scene: Level name to set");
        return;
    }
    auto status = engine().scenes().LoadSceneAsync(levelName);
    // The failure is known a frame later; a successful load ends this scene
    // and the watch with it.
    StartRoutine(WatchAsyncLoad(std::move(status)));
}

Routine MenuManager::WatchAsyncLoad(std::shared_ptr<AsyncLoad> load) {
    const AsyncLoad* status = load.get();  // kept alive by `load` for the routine's life
    co_await WaitUntil{[status] { return status->isDone; }};
    // The error is read only once isDone is true; an empty one means success.
    if (!status->error.empty()) LogLine("Can't load scene: " + status->error);
}

void MenuManager::ShowMessage(std::string message) { LogLine(message); }

// The search starts at this manager's object, so the path resolves only when the manager sits on
// the canvas that holds "PopUps". A missing object or Text is passed over without a log line.
void MenuManager::SetMessageTitle(const std::string& text) {
    if (GameObject* o = gameObject().Find(kMessageTitle))
        if (auto* label = o->GetComponent<Text>()) label->SetText(text);
}

void MenuManager::SetMessageText(const std::string& text) {
    if (GameObject* o = gameObject().Find(kMessageText))
        if (auto* label = o->GetComponent<Text>()) label->SetText(text);
}

// Both labels are filled before the pop-up is shown, so it does not open with the previous
// message.
void MenuManager::ShowPopUpMessage(std::string messageTitleText, std::string messageText) {
    SetMessageTitle(messageTitleText);
    SetMessageText(messageText);
    ShowPopUpMenu(gameObject().Find(kMessagePopUp));
}

void MenuManager::ShowPopUpMessageTitleText(std::string messageTitleText) { SetMessageTitle(messageTitleText); }

// Opens the pop-up, which the title operation does not do. A caller that wants both texts sets the
// title first; otherwise the title from the last use stays.
void MenuManager::ShowPopUpMessageCustomMessageText(std::string messageText) {
    SetMessageText(messageText);
    ShowPopUpMenu(gameObject().Find(kMessagePopUp));
}

void MenuManager::ShowPopUpDialog(std::string dialogTitleText, std::string dialogMessageText) {
    ShowPopUpMessage(std::move(dialogTitleText), std::move(dialogMessageText));
}

void MenuManager::ShowPopUpDialogTitleText(std::string dialogTitleText) {
    ShowPopUpMessageTitleText(std::move(dialogTitleText));
}

void MenuManager::ShowPopUpDialogCustomMessageText(std::string dialogMessageText) {
    ShowPopUpMessageCustomMessageText(std::move(dialogMessageText));
}

void MenuManager::ShowBackInterstitial(Scene&, LoadSceneMode) {
    LogLine("[20231121] 插屏");
    engine().scenes().sceneLoaded().DisconnectOnce(kBackInterstitial);
}

void MenuManager::ShowCheckInterstitial(Scene&, LoadSceneMode) {
    LogLine("HANDLER SHOW CHECK INTERSTITIAL");
    engine().scenes().sceneLoaded().DisconnectOnce(kCheckInterstitial);
}

void MenuManager::RegisterShowBackInterstitial() {
    RegisterOneShot(engine().scenes(), kBackInterstitial, "[20231121] 插屏");
}

void MenuManager::RegisterShowCheckInterstitial() {
    RegisterOneShot(engine().scenes(), kCheckInterstitial, "HANDLER SHOW CHECK INTERSTITIAL");
}

}  // namespace garden

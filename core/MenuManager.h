// The menu and pop-up manager of a scene, on its root canvas: opens and closes
// menus and pop-ups, fills the shared message pop-up, loads scenes for buttons,
// hides a list of objects at the start and, in "Home", starts the music and
// decides whether the rate prompt opens.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Scene.h"

namespace garden {

class Menu;

class MenuManager : public Component {
    GARDEN_COMPONENT(MenuManager)
public:
    Ref<Menu> currentMenu;                      // the menu last opened with ShowMenu
    std::vector<Ref<GameObject>> disabledObjects;  // hidden when the scene starts

    // The manager on the current scene's root canvas, or nullptr.
    static MenuManager* OfRootCanvas(Engine& engine);
    // ShowPopUpMenu, through the root canvas's manager, of the object at `path`
    // under the root canvas; nothing when either is absent.
    static void ShowPopUpUnderRootCanvas(Engine& engine, std::string_view path);

    void Start() override;

    // Pop-up sound, shows `menu` and sets its "IsOpen".
    void ShowPopUpMenu(GameObject* menu);
    // Click sound, clears "IsOpen" and hides `menu` 1.2 s later.
    void ClosePopUpMenu(GameObject* menu);
    void ShowMenu(GameObject* menu);
    void CloseMenu(GameObject* menu);
    void EnableObject(GameObject* obj);
    void DisableObject(GameObject* obj);
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);
    void ShowMessage(std::string message);

    // The shared message pop-up "PopUps/PopUpMessage"; the dialog operations
    // use the same pop-up and labels.
    void ShowPopUpMessage(std::string messageTitleText, std::string messageText);
    void ShowPopUpMessageTitleText(std::string messageTitleText);
    void ShowPopUpMessageCustomMessageText(std::string messageText);
    void ShowPopUpDialog(std::string dialogTitleText, std::string dialogMessageText);
    void ShowPopUpDialogTitleText(std::string dialogTitleText);
    void ShowPopUpDialogCustomMessageText(std::string dialogMessageText);

    // One-shot scene-loaded handlers: a log line, then they remove themselves.
    // Registered, they belong to the scene-loaded signal, not to the manager,
    // which is usually gone by the next load; they touch nothing of it.
    void ShowBackInterstitial(Scene& scene, LoadSceneMode mode);
    void ShowCheckInterstitial(Scene& scene, LoadSceneMode mode);
    void RegisterShowBackInterstitial();
    void RegisterShowCheckInterstitial();

    Menu* currentPopUp() const { return currentPopUpMenu.get(); }
    GameObject* ratePopUpObject() const { return ratePopUp.get(); }

private:
    Routine HidePopUp(Ref<GameObject> menu);
    Routine WatchAsyncLoad(std::shared_ptr<AsyncLoad> load);
    void SetMessageTitle(const std::string& text);
    void SetMessageText(const std::string& text);

    Ref<Menu> currentPopUpMenu;
    Ref<GameObject> ratePopUp;
};

}  // namespace garden

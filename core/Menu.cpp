/*
 * Keeps a menu's open state in its animator's flag "IsOpen". Reading and writing both go through
 * animator(), which uses the reference taken in Awake or looks the animator up. Setting the flag
 * does not activate or deactivate the object, so the code that opens or closes a menu has to do
 * that itself.
 */
#include "core/Menu.h"

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_REGISTER(Menu) {
    kind.Method("ResetObject", &Menu::ResetObject).Method("DisableObject", &Menu::DisableObject);
}

void Menu::Awake() {
    if (auto* a = GetComponent<Animator>()) _animtor = a->ref<Animator>();
    if (gameObject().hasRect()) gameObject().rect().SetOffsets({0, 0}, {0, 0});
}

Animator* Menu::animator() const {
    // A menu used before its creation hook (called from a sibling's Awake) still finds its animator.
    if (Animator* a = _animtor.get()) return a;
    return GetComponent<Animator>();
}

bool Menu::IsOpen() const {
    Animator* a = animator();
    return a && a->GetBool("IsOpen");
}

void Menu::SetIsOpen(bool open) {
    if (Animator* a = animator()) a->SetBool("IsOpen", open);
}

void Menu::ResetObject() { gameObject().SetActive(false); }

void Menu::DisableObject(std::string gameObjectName) {
    if (GameObject* o = engine().scenes().Find(gameObjectName); o && o->activeSelf()) o->SetActive(false);
}

}  // namespace garden

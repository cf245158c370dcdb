/*
 * A click flips the seed panel that matches the game manager's current phase, counts as progress
 * for the hint reminder and stops the tutorial hand while the tutorial is not yet passed.
 */
#include "levels/gardening/SeedButtonToggle.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "levels/shared/TutorialScript.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace garden {

GARDEN_REGISTER(SeedButtonToggle) {}

namespace {

void Toggle(GameObject* panel) {
    // Flips the panel's own flag, so the result does not depend on whether a parent is hidden.
    if (panel) panel->SetActive(!panel->activeSelf());
}

}  // namespace

void SeedButtonToggle::OnPointerClick(const PointerEventData&) {
    SoundManager::PlayButtonClick();
    HintReminder::NoteProgress();
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Pressed");
    GameObject* shelf = gameObject().parent();
    GameManager* manager = GameManager::instance.get();
    const TypeOfPlants phase = manager ? manager->typeOfPlants : TypeOfPlants::Flowers;
    // The panel is looked up beside the button. Both names must match those
    // GameManager::ResetSeedPanels hides, or a panel left open would survive the switch of phase.
    if (shelf) Toggle(shelf->FindChild(phase == TypeOfPlants::Flowers ? "SeedsFlowers" : "SeedsVegetables"));
    if (!GlobalVariables::GFTutorialPassed)
        if (GameObject* hand = UnderRootCanvas(engine(), "GardeningFlowers/AnimationHolder/Body/Tutorial"))
            if (auto* tutorial = hand->GetComponent<TutorialScript>()) tutorial->StopAnimation();
}

}  // namespace garden

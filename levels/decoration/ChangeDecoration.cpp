/*
 * Steps a decoration through its pictures and records the choice in the game manager, under the
 * object's sibling index. Both ChangeImage overloads call FlagDecorated before
 * SaveDecorationToPrefs, which writes nothing while the flag is off. Without a manager neither
 * changes the picture.
 */
#include "levels/decoration/ChangeDecoration.h"

#include <string>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(ChangeDecoration) {
    kind.Field("images", &ChangeDecoration::images).Field("image", &ChangeDecoration::image);
    kind.Method("ChangeImage", static_cast<void (ChangeDecoration::*)()>(&ChangeDecoration::ChangeImage))
        .Method("ChangeImage", static_cast<void (ChangeDecoration::*)(int)>(&ChangeDecoration::ChangeImage));
}

void ChangeDecoration::ChangeImage() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->buttonClick2);
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    const int k = gameObject().siblingIndex();
    const int i = manager->GetDecorationData(k);
    manager->FlagDecorated();
    // Wraps after the last picture: of three, 1 leads to 2 and 2 to 0. The -1 that
    // GetDecorationData returns for a missing entry leads to 0.
    const int next = i + 1 < int(images.size()) ? i + 1 : 0;
    Show(next);
    manager->SetDecorationData(k, next);
    manager->SaveDecorationToPrefs();
}

void ChangeDecoration::ChangeImage(int index) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    const int k = gameObject().siblingIndex();
    manager->FlagDecorated();
    manager->SetDecorationData(k, index);
    Show(index);
    manager->SaveDecorationToPrefs();
}

// Checks the range for both overloads; a bad index is logged and the image stays as it was.
void ChangeDecoration::Show(int index) {
    if (index < 0 || index >= int(images.size())) {
        engine().log().Error("ChangeDecoration \"" + gameObject().name() + "\": no picture " + std::to_string(index) +
                             " among its " + std::to_string(images.size()) + "; it keeps its look");
        return;
    }
    if (Image* shown = image.get()) shown->SetSprite(images[size_t(index)]);
}

}  // namespace garden

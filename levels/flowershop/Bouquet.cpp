/*
 * Finds the bouquet holders and their parts in the scene and reads or changes what they show. A
 * holder is looked up first, then PartOf gives its children, and the picture and visibility
 * helpers work on those. Failed lookups return null and the helpers accept null, so calls can be
 * chained without checks between them.
 */
#include "levels/flowershop/Bouquet.h"

#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden {

namespace {

void Missing(const std::string& what) {
    LogError("FlowerShop: " + what + " is missing from the scene; that part of the bouquet is left out");
}

}  // namespace

std::string HolderPath(Holder holder, BasketType type) {
    const std::string typeName(EnumName(type));
    switch (holder) {
        case Holder::Order: return "Order/" + typeName;
        case Holder::Made: return "Made/" + typeName;
        case Holder::CustomerBasket: return "CharacterHolder/AnimationHolder/Basket/" + typeName;
    }
    // Reached only by a value outside the enum.
    return {};
}

GameObject* UnderShopBody(Engine& engine, std::string_view path) {
    return UnderRootCanvas(engine, std::string(kShopBody) + "/" + std::string(path));
}

GameObject* FindHolder(Engine& engine, Holder holder, BasketType type) {
    const std::string path = HolderPath(holder, type);
    GameObject* found = UnderShopBody(engine, path);
    if (!found) Missing("the holder \"" + std::string(kShopBody) + "/" + path + "\"");
    return found;
}

// Searches from a body already at hand instead of from the root canvas; the path below the body is
// the same.
GameObject* FindHolder(GameObject& body, Holder holder, BasketType type) {
    const std::string path = HolderPath(holder, type);
    GameObject* found = body.Find(path);
    if (!found) Missing("the holder \"" + body.Path() + "/" + path + "\"");
    return found;
}

// A null holder passes through without a log line; only a part absent from an existing holder is
// reported.
GameObject* PartOf(GameObject* holder, std::string_view part) {
    if (!holder) return nullptr;
    GameObject* found = holder->FindChild(part);
    if (!found) Missing("the part \"" + std::string(part) + "\" of \"" + holder->Path() + "\"");
    return found;
}

// Reads the part's own flag, so a part under a hidden holder can still count as shown.
bool IsShown(const GameObject* part) { return part && part->activeSelf(); }

// Null can mean no part, no Image or no sprite; the caller cannot tell which.
const Sprite* PictureOf(const GameObject* part) {
    const Image* image = part ? part->GetComponent<Image>() : nullptr;
    return image ? image->GetSprite() : nullptr;
}

void SetPicture(GameObject* part, const Sprite* picture) {
    if (Image* image = part ? part->GetComponent<Image>() : nullptr) image->SetSprite(picture);
}

void Show(GameObject* part) {
    if (part) part->SetActive(true);
}

// Hides the children and leaves the holder's own flag alone, so parts can be shown again one by
// one.
void HideParts(GameObject* holder) {
    if (!holder) return;
    for (const auto& child : holder->children()) child->SetActive(false);
}

BasketType OtherType(BasketType type) { return type == BasketType::Type1 ? BasketType::Type2 : BasketType::Type1; }

void FireTrigger(GameObject* object, const std::string& trigger) {
    if (Animator* animator = object ? object->GetComponent<Animator>() : nullptr) animator->SetTrigger(trigger);
}

// Takes a pointer to a SoundManager member, so the caller names the sound and the instance is
// looked up only here.
void PlayShopSound(Ref<AudioSource> SoundManager::*sound) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->*sound);
}

// Null both when the hand is absent and when it carries no TutorialScript; neither case is logged
// here.
TutorialScript* ShopTutorial(Engine& engine) {
    GameObject* hand = UnderShopBody(engine, "Tutorial");
    return hand ? hand->GetComponent<TutorialScript>() : nullptr;
}

}  // namespace garden

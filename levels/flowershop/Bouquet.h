// What the flower shop's pieces share about a bouquet: the holders of both
// basket layouts and their six parts, whether a part is present and which
// picture it shows, and the shop's sounds and animator calls.
//
// A part is present when its own shown flag is set; its value is the picture
// its image shows. Pictures are compared as the same asset, never by content.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/types/Enums.h"
#include "platform/Ref.h"

namespace garden {

class AudioSource;
class Engine;
class GameObject;
class SoundManager;
class Sprite;
class TutorialScript;

// The six children of every bouquet holder, in child order.
inline constexpr std::array<std::string_view, 6> kBouquetParts{"Basket", "Canvas", "Flowers", "Ribbon", "Card", "Card2"};

// The level body, under the root canvas.
inline constexpr std::string_view kShopBody = "FlowerShop/AnimationHolder/Body";

// The holder kinds, each with one holder per basket type.
enum class Holder { Order, Made, CustomerBasket };

// "Order/Type1", "Made/Type2", "CharacterHolder/AnimationHolder/Basket/Type1", ...
// relative to the level body.
std::string HolderPath(Holder holder, BasketType type);
// The holder under the root canvas, or nullptr (with an error line naming it).
GameObject* FindHolder(Engine& engine, Holder holder, BasketType type);
// The holder under `body` (the level body, found from a shelf item).
GameObject* FindHolder(GameObject& body, Holder holder, BasketType type);
// The child `part` of `holder`, or nullptr; a holder without it is logged.
GameObject* PartOf(GameObject* holder, std::string_view part);
// An object under the level body by its path there ("CheckButton"), or nullptr.
GameObject* UnderShopBody(Engine& engine, std::string_view path);

bool IsShown(const GameObject* part);
// The picture the part's image shows (nullptr for none or no image).
const Sprite* PictureOf(const GameObject* part);
void SetPicture(GameObject* part, const Sprite* picture);
// Shows the part, if there is one.
void Show(GameObject* part);
// Hides every child of `holder`, if there is one.
void HideParts(GameObject* holder);

BasketType OtherType(BasketType type);

// Fires `trigger` on the animator of `object`, if it has one.
void FireTrigger(GameObject* object, const std::string& trigger);
// Plays one of the sound manager's sounds, when there is a manager.
void PlayShopSound(Ref<AudioSource> SoundManager::*sound);
// The tutorial hand "FlowerShop/AnimationHolder/Body/Tutorial", or nullptr.
TutorialScript* ShopTutorial(Engine& engine);

}  // namespace garden

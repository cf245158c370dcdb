// The steps every shelf item's click goes through: the offered picture checked
// against the order (a red flash and a shake when it is not part of it), the part placed
// in the bouquet being made, the match test, and the tutorial hand told what
// to point at next. The five click components differ only in the row they pass.
#pragma once

#include <optional>
#include <string_view>

#include "core/types/Enums.h"

namespace garden {

class GameObject;
class Sprite;

struct ShelfClick {
    // "Canvas", "Flowers", ...: the made part the click fills ("Card" for either card).
    std::string_view part;
    // The part of "Made/Type1" whose presence hands the tutorial over to the
    // check of missing parts, and the trigger fired otherwise.
    std::string_view tutorialTestPart;
    std::string_view nextTrigger;
    // A basket click moves the bouquet to its own layout first.
    std::optional<BasketType> basketType;
};

// Runs the click of the shelf item `item` offering `picture`.
void OfferToOrder(GameObject& item, const Sprite* picture, const ShelfClick& click);

}  // namespace garden

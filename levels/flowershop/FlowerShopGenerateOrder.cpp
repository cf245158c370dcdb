#include "levels/flowershop/FlowerShopGenerateOrder.h"

#include <string>

#include "levels/flowershop/Bouquet.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

GARDEN_REGISTER(FlowerShopGenerateOrder) {
    kind.Field("type1Baskets", &FlowerShopGenerateOrder::type1Baskets)
        .Field("type2Baskets", &FlowerShopGenerateOrder::type2Baskets)
        .Field("ribbons", &FlowerShopGenerateOrder::ribbons)
        .Field("flowers", &FlowerShopGenerateOrder::flowers)
        .Field("canvases", &FlowerShopGenerateOrder::canvases)
        .Field("cards", &FlowerShopGenerateOrder::cards);
    kind.Method<int>("GenerateOrder", &FlowerShopGenerateOrder::GenerateOrder);
}

namespace {

// One part of a random order and where its pictures come from.
struct OrderPart {
    const char* part;
    const char* arrayName;
    int fromLevel;  // the first flower shop level whose orders have it
};

}  // namespace

void FlowerShopGenerateOrder::GenerateOrder(int level) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->ResetOrder();
    // Drawn every time, the tutorial's too, so the random sequence is the same
    // whether or not the tutorial runs.
    const int t = engine().random().Range(0, 2);

    if (!GlobalVariables::FSTutorialPassed) {
        gm->activeOrderType = gm->activeBasketType = BasketType::Type1;
        GameObject* order = FindHolder(engine(), Holder::Order, BasketType::Type1);
        Show(order);
        for (std::string_view part : kBouquetParts) Show(PartOf(order, part));
        if (GameObject* hand = UnderShopBody(engine(), "Tutorial")) FireTrigger(hand, "basket");
        return;
    }

    const BasketType type = t == 0 ? BasketType::Type1 : BasketType::Type2;
    gm->activeOrderType = gm->activeBasketType = type;
    GameObject* order = FindHolder(engine(), Holder::Order, type);
    GameObject* made = FindHolder(engine(), Holder::Made, type);
    Show(order);

    const std::vector<const Sprite*>& baskets = type == BasketType::Type1 ? type1Baskets : type2Baskets;
    const std::pair<OrderPart, const std::vector<const Sprite*>*> parts[] = {
        {{"Basket", type == BasketType::Type1 ? "type1Baskets" : "type2Baskets", 1}, &baskets},
        {{"Canvas", "canvases", 1}, &canvases},
        {{"Flowers", "flowers", 1}, &flowers},
        {{"Ribbon", "ribbons", 2}, &ribbons},
        {{"Card", "cards", 3}, &cards},
        {{"Card2", "cards", 4}, &cards},
    };
    for (const auto& [part, pictures] : parts) {
        if (level < part.fromLevel) break;
        const int index = engine().random().Range(0, int(pictures->size()));
        GameObject* shown = PartOf(order, part.part);
        // A part the player could never place (no picture to draw, or no place
        // for it in the bouquet being made) stays out of the order, so the
        // order can still be served.
        if (pictures->empty()) {
            engine().log().Error("FlowerShopGenerateOrder on \"" + gameObject().Path() + "\": the picture list \"" +
                                 part.arrayName + "\" is empty; the order goes without its " + part.part);
            continue;
        }
        if (!shown || !PartOf(made, part.part)) continue;
        Show(shown);
        SetPicture(shown, (*pictures)[size_t(index)]);
    }
}

}  // namespace garden

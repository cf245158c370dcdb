// Draws the customer's orders: on the object "FlowerShop/AnimationHolder/Body/Order",
// with the pictures each part of a bouquet can take. While the flower shop
// tutorial is pending, the order is the one preset in the scene.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace garden {

class Sprite;

class FlowerShopGenerateOrder : public Component {
    GARDEN_COMPONENT(FlowerShopGenerateOrder)
public:
    std::vector<const Sprite*> type1Baskets;
    std::vector<const Sprite*> type2Baskets;
    std::vector<const Sprite*> ribbons;
    std::vector<const Sprite*> flowers;
    std::vector<const Sprite*> canvases;
    // Both cards of an order come from this one list.
    std::vector<const Sprite*> cards;

    // Draws and shows a new order for flower shop level `level`: basket, canvas
    // and flowers; from level 2 a ribbon, from 3 a card, from 4 a second card.
    void GenerateOrder(int level);
};

}  // namespace garden

#include "levels/flowershop/ShelfClick.h"

#include <string>

#include "levels/flowershop/Bouquet.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/TouchFeedback.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"

namespace garden {

namespace {

// The card rule: a card equal to the ordered card fills the made card (and,
// when both ordered cards are that picture and the made card is there already,
// the second card too); any other card fills the second card.
GameObject* CardTarget(GameObject& body, BasketType type, const Sprite* picture) {
    GameObject* order = FindHolder(body, Holder::Order, type);
    GameObject* made = FindHolder(body, Holder::Made, type);
    GameObject* madeCard = PartOf(made, "Card");
    GameObject* madeCard2 = PartOf(made, "Card2");
    if (PictureOf(PartOf(order, "Card")) == picture) {
        if (IsShown(madeCard) && PictureOf(PartOf(order, "Card2")) == picture) {
            SetPicture(madeCard2, picture);
            Show(madeCard2);
        }
        return madeCard;
    }
    return madeCard2;
}

}  // namespace

void OfferToOrder(GameObject& item, const Sprite* picture, const ShelfClick& click) {
    GameManager* gm = GameManager::instance.get();
    GameObject* body = item.parent() ? item.parent()->parent() : nullptr;
    if (!gm || !body) return;

    if (!gm->CheckIfCorrectSpriteClicked(picture)) {
        FireTrigger(body->Find("Order/RedCover"), "Flash");
        // The item itself answers the finger too: a shake and the miss sound.
        TouchFeedback::LetGo(item, true);
        HintReminder::NoteMiss();
        return;
    }
    HintReminder::NoteProgress();
    if (click.basketType && *click.basketType != gm->activeBasketType) {
        gm->ChangeBasketOfCreation();
        gm->activeBasketType = *click.basketType;
    }
    const BasketType type = click.basketType.value_or(gm->activeBasketType);
    GameObject* made = FindHolder(*body, Holder::Made, type);
    // Every part but the basket brings the made basket into view, as it last was.
    auto showBasket = [&] {
        if (!click.basketType) Show(PartOf(made, "Basket"));
    };

    if (click.part == "Card") {
        showBasket();
        GameObject* target = CardTarget(*body, type, picture);
        SetPicture(target, picture);
        Show(target);
    } else {
        GameObject* target = PartOf(made, click.part);
        SetPicture(target, picture);
        Show(target);
        showBasket();
    }
    // The ribbon's tutorial step only writes its log line in a flower shop.
    if (click.part == "Ribbon" && type == BasketType::Type1 && !GlobalVariables::FSTutorialPassed)
        if (TutorialScript* hand = ShopTutorial(item.engine())) hand->PlayAnimation(gm->levelType);

    gm->CheckIfCreationDone();

    if (GlobalVariables::FSTutorialPassed) return;
    TutorialScript* hand = ShopTutorial(item.engine());
    if (!hand) return;
    if (IsShown(body->Find("Made/Type1/" + std::string(click.tutorialTestPart))))
        hand->FSCheckMissing();
    else
        hand->PlayAnimation(std::string(click.nextTrigger));
}

}  // namespace garden

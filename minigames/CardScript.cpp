/*
 * Runs one card of a pairs game, with the cards working together through the static list of
 * clicked cards. A tap adds the card and plays its turn; the second tap starts a delayed check
 * that compares the two indexes, then either turns both back or marks both done and tells the
 * manager. Tapping plays an animation state only, while the sprite is changed by the separately
 * registered picture methods.
 */
#include "minigames/CardScript.h"

#include "minigames/MemoryGameManager.h"
#include "minigames/Timer.h"
#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden {

GARDEN_REGISTER(CardScript) {
    kind.Field("index", &CardScript::index);
    kind.Method("TurnToImage", &CardScript::TurnToImage)
        .Method("TurnToBack", &CardScript::TurnToBack)
        .Method("Paired", &CardScript::Paired);
}

namespace {

const Sprite* BackImage() {
    MemoryGameManager* manager = MemoryGameManager::memoryGameManager.get();
    return manager ? manager->backImage : nullptr;
}

}  // namespace

void CardScript::Start() {
    ShowPicture(BackImage());
    Animator* animator = GetComponent<Animator>();
    anim = animator ? animator->ref<Animator>() : Ref<Animator>();
    done = false;
    turned = false;
}

void CardScript::OnPointerDown(const PointerEventData&) {
    LogLine("Memory game klik na karticu!");
    auto& clicked = MemoryGameManager::clickedCards;
    const Timer* countdown = Timer::instance.get();
    // The list stays at two entries until CheckCards clears it, so a third card cannot be opened
    // during the delay. `turned` stops one card from being paired with itself. A missing Timer
    // counts as not paused.
    if (MemoryGameManager::gamePaused || clicked.size() >= 2 || done || turned ||
        (countdown && countdown->gamePaused))
        return;
    clicked.push_back(ref<CardScript>());
    // The child hears every card turn, and every pair found.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->buttonClick2);
    PlayState("TurnFront");
    turned = true;
    if (clicked.size() == 2) {
        if (checkCards) StopRoutine(checkCards);
        checkCards = StartRoutine(CheckCards());
    }
}

void CardScript::TurnToImage() { ShowPicture(image); }

void CardScript::TurnToBack() { ShowPicture(BackImage()); }

void CardScript::Paired() {
    ShowPicture(nullptr);
    PlayState("CardIdle");
}

Routine CardScript::CheckCards() {
    co_await WaitForSeconds{pairCheckDelay};
    auto& clicked = MemoryGameManager::clickedCards;
    if (clicked.size() != 2) co_return;  // the run was restarted meanwhile
    CardScript* first = clicked[0].get();
    CardScript* second = clicked[1].get();
    // Emptied before the comparison, so new taps are accepted whatever the outcome; the two
    // pointers were taken out first. If either card is gone, the other is left as it is.
    clicked.clear();
    if (!first || !second) co_return;
    // Indexes 3 and 3 make a pair; 3 and 5 turn back, and clearing `turned` makes both tappable
    // again.
    if (first->index != second->index) {
        for (CardScript* card : {first, second}) {
            card->PlayState("TurnBack");
            card->turned = false;
        }
        co_return;
    }
    for (CardScript* card : {first, second}) {
        // `turned` also stays true on a found pair, so either flag keeps it from being tapped.
        card->done = true;
        card->PlayState("DoneAnimation");
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->particle);
    // Both counters rise before the manager is called, so anything it reads from them includes
    // this pair.
    ++MemoryGameManager::hits;
    ++MemoryGameManager::pairs;
    if (MemoryGameManager* manager = MemoryGameManager::memoryGameManager.get()) {
        manager->ShowPoints();
        manager->PairFound();
    }
}

void CardScript::ShowPicture(const Sprite* picture) {
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetSprite(picture);
}

void CardScript::PlayState(const char* state) {
    if (Animator* animator = anim.get()) animator->Play(state);
}

}  // namespace garden

// One card of the memory game. A press turns it face up; the second face-up
// card runs the pair check half a second later: a pair stays done, two
// different pictures turn back. The flips themselves are the card's
// animations, which call TurnToImage, TurnToBack and Paired.
#pragma once

#include "platform/Component.h"

namespace garden {

class Animator;
class Sprite;

class CardScript : public Component {
    GARDEN_COMPONENT(CardScript)
public:
    const Sprite* image = nullptr;  // the face picture on the board on the table
    int index = 0;                  // pair index; two cards match when these are equal
    bool done = false;              // belongs to a found pair
    bool turned = false;            // face up: pressed and not yet turned back
    RoutineHandle checkCards;       // the pair check last started from this card
    Ref<Animator> anim;

    static constexpr float pairCheckDelay = 0.5f;  // seconds both cards stay face up

    void Start() override;

    PointerEvent HandledPointerEvents() const override { return PointerEvent::Down; }
    void OnPointerDown(const PointerEventData&) override;

    // Called by the card's animations.
    void TurnToImage();
    void TurnToBack();
    void Paired();
    // The pair check, run on the second card turned.
    Routine CheckCards();

    // Shows `picture` as the card's picture (nullptr: none).
    void ShowPicture(const Sprite* picture);
    void PlayState(const char* state);
};

}  // namespace garden

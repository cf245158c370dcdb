// The first visit to a decoration garden explains itself to a child who
// cannot read: the hint cloud says "Tap the things in the garden to change
// them!" and a hand taps a decoration to show how. Said again with the hand
// after a quiet while, a few times; the first touch puts both away for the
// visit. A garden left once before (its stop finished) starts quiet.
#pragma once

#include "platform/Component.h"

namespace garden {

class DecorationIntro : public Component {
    GARDEN_COMPONENT(DecorationIntro)
public:
    Ref<GameObject> hint;       // the cloud, its label spoken; hidden after a visit
    Ref<GameObject> hand;       // the demo hand, moved over the first decoration (in a holder that, like the decorations', fills the body)
    int taps = 3;               // taps of one demo
    float tapSeconds = 0.6f;    // one tap: down and up again
    float quietSeconds = 12;    // seconds without a touch before the demo comes again
    int repeats = 2;            // demos after the first, at most

    void Start() override;
    void Update() override;

    bool showing() const { return showing_; }

private:
    Routine Demo();
    void PutAway();
    GameObject* FirstDecoration() const;

    bool showing_ = false;
};

}  // namespace garden

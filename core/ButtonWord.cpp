/*
 * Speaks a button's word on a click: the set word if there is one, else a label's text, and
 * nothing when both are empty.
 */
#include "core/ButtonWord.h"

#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(ButtonWord) { kind.Field("word", &ButtonWord::word); }

namespace {

// Searches depth first, so a label deep under the first child wins over one directly on the
// second.
const Text* FirstLabel(const GameObject& o) {
    for (auto& child : o.children()) {
        if (const auto* t = child->GetComponent<Text>(); t && !t->text.empty()) return t;
        if (const Text* t = FirstLabel(*child)) return t;
    }
    return nullptr;
}

}  // namespace

std::string ButtonWord::Word() const {
    if (!word.empty()) return word;
    const Text* label = FirstLabel(gameObject());
    return label ? label->text : "";
}

void ButtonWord::OnPointerClick(const PointerEventData&) {
    if (const std::string w = Word(); !w.empty()) SoundManager::SpeakLine(w);
}

}  // namespace garden

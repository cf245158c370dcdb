/*
 * Holds the grown-ups' notes in one static list, so other code can set or clear them without a
 * component. FindTopic serves Set, Clear and Of, while each label component rebuilds the joined
 * text when enabled and on every update.
 */
#include "core/GrownUpNotes.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(GrownUpNotes) {}

GARDEN_GAME_VALUE(GrownUpNotes::notes);

namespace {

auto FindTopic(std::vector<std::pair<std::string, std::string>>& notes, std::string_view topic) {
    return std::find_if(notes.begin(), notes.end(), [topic](const auto& note) { return note.first == topic; });
}

}  // namespace

void GrownUpNotes::Set(std::string_view topic, std::string text) {
    if (auto it = FindTopic(notes, topic); it != notes.end()) {
        // Replacing in place keeps the topic's position; a topic cleared and set again goes to the
        // end.
        it->second = std::move(text);
        return;
    }
    notes.emplace_back(std::string(topic), std::move(text));
}

void GrownUpNotes::Clear(std::string_view topic) {
    if (auto it = FindTopic(notes, topic); it != notes.end()) notes.erase(it);
}

std::string GrownUpNotes::Of(std::string_view topic) {
    auto it = FindTopic(notes, topic);
    return it != notes.end() ? it->second : std::string();
}

std::string GrownUpNotes::Text() {
    std::string all;
    for (const auto& [topic, text] : notes) {
        if (!all.empty()) all += '\n';
        all += text;
    }
    return all;
}

void GrownUpNotes::OnEnable() { Show(); }

// A note may come or go while the corner is open (a store that opens at last).
void GrownUpNotes::Update() { Show(); }

void GrownUpNotes::Show() {
    // The qualifier is needed: inside this class, plain Text names the static method.
    auto* label = GetComponent<garden::Text>();
    if (!label) return;
    std::string text = Text();
    // Runs every frame, so the label is touched only when the text differs.
    if (label->text != text) label->SetText(std::move(text));
}

}  // namespace garden

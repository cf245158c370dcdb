// What the grown-ups' corner tells a grown-up that the child is never told:
// progress that is not being kept, pictures that cannot be saved. A note
// belongs to a topic ("store", "pictures") so that the part that set it can
// take it back when the trouble is over. The component sits on a text label
// of the corner and shows every note, one per line, in the order first set.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace garden {

class GrownUpNotes : public Component {
    GARDEN_COMPONENT(GrownUpNotes)
public:
    // Sets the note of `topic`, replacing the one it had.
    static void Set(std::string_view topic, std::string text);
    // Takes back the note of `topic`; nothing when it has none.
    static void Clear(std::string_view topic);
    // The note of `topic`, or "".
    static std::string Of(std::string_view topic);
    // Every note, one per line; "" when all is well.
    static std::string Text();

    void OnEnable() override;
    void Update() override;

    // (topic, text) in the order first set; a handful at most.
    static std::vector<std::pair<std::string, std::string>> notes;

private:
    void Show();
};

}  // namespace garden

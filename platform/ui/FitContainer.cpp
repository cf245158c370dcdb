#include "platform/ui/FitContainer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Markup.h"
#include "platform/ui/Text.h"

namespace garden {

GARDEN_REGISTER(FitContainer) {
    kind.Field("direction", &FitContainer::direction)
        .Field("padding", &FitContainer::padding)
        .Field("spacing", &FitContainer::spacing)
        .Field("minSize", &FitContainer::minSize)
        .Field("maxTextWidth", &FitContainer::maxTextWidth);
}

namespace {

// Stretched over its parent rather than placed in it.
bool Stretched(const RectLayout& r) { return r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y; }

// Anchored to an edge or a corner (a ribbon across the top): it rides that
// edge as the panel grows, rather than taking a place in the stack.
bool Pinned(const RectLayout& r) { return !Stretched(r) && !(r.anchorMin == Vec2{0.5f, 0.5f}); }

// Words greedily into lines no wider than `width`; a word wider than that has a line of its own.
std::string WrapWords(Renderer& renderer, const std::string& text, float fontSize, bool bold, float width) {
    std::string out;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool firstParagraph = true;
    while (std::getline(paragraphs, paragraph)) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && renderer.MeasureText(longer, fontSize, bold).x > width) {
                out += line + '\n';
                line = word;
            } else {
                line = longer;
            }
        }
        out += line;
    }
    return out;
}

}  // namespace

Vec2 FitContainer::TextSize(const Text& text) const {
    Renderer& renderer = engine().renderer();
    std::string shown = StripMarkup(text.GetText());
    if (maxTextWidth > 0 && renderer.MeasureText(shown, text.fontSize, text.bold).x > maxTextWidth)
        shown = WrapWords(renderer, shown, text.fontSize, text.bold, maxTextWidth);
    const Vec2 size = renderer.MeasureText(shown, text.fontSize, text.bold);
    // A tenth of the size wider than measured: drawn at another screen size the
    // font's hinting may make a line a pixel wider, and it must not wrap then.
    // Whole units (a float's last bit does not make a unit more).
    constexpr float kRounding = 0.001f, kSpare = 0.1f;
    return {std::ceil(size.x + text.fontSize * kSpare - kRounding), std::ceil(size.y - kRounding)};
}

void FitContainer::Fit() {
    GameObject& box = gameObject();
    if (!box.hasRect()) return;
    std::vector<GameObject*> stacked;
    for (const auto& child : box.children()) {
        if (child->destroyed() || !child->activeSelf() || !child->hasRect() || Stretched(child->rect()) ||
            Pinned(child->rect()))
            continue;
        if (const Text* text = child->GetComponent<Text>(); text && text->enabled()) child->rect().sizeDelta = TextSize(*text);
        // A panel in the panel (a message box with its own padding) sizes itself first, this frame.
        if (FitContainer* inner = child->GetComponent<FitContainer>(); inner && inner->enabled()) inner->Fit();
        stacked.push_back(child.get());
    }

    const bool vertical = direction == LayoutDirection::Vertical;
    float along = 0, across = 0;
    for (GameObject* c : stacked) {
        const Vec2 s = c->rect().sizeDelta;
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    if (!stacked.empty()) along += spacing * float(stacked.size() - 1);

    const Vec2 content = vertical ? Vec2{across, along} : Vec2{along, across};
    const Vec2 size{std::max(minSize.x, content.x + 2 * padding.x), std::max(minSize.y, content.y + 2 * padding.y)};
    box.rect().sizeDelta = size;

    // Children are placed from the middle of the panel: a column from the top
    // down, a row from the left, centred the other way.
    float cursor = -along / 2;
    for (GameObject* c : stacked) {
        RectLayout& r = c->rect();
        const Vec2 s = r.sizeDelta;
        const Vec2 middle{0.5f, 0.5f};
        const Vec2 pivotShift = (r.pivot - middle) * s;  // from the child's centre to its pivot
        const Vec2 anchorShift = (middle - r.anchorMin) * size;  // from its anchor to the panel's centre
        const float centre = cursor + (vertical ? s.y : s.x) / 2;
        const Vec2 at = vertical ? Vec2{0, -centre} : Vec2{centre, 0};
        r.anchoredPosition = at + pivotShift + anchorShift;
        cursor += (vertical ? s.y : s.x) + spacing;
    }
}

}  // namespace garden

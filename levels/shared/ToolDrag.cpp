#include "levels/shared/ToolDrag.h"

#include <optional>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/TouchFeedback.h"
#include "levels/shared/DragSupport.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/ui/DrawOnTop.h"
#include "platform/ui/Drawing.h"

namespace garden {

GARDEN_GAME_VALUE(ToolDrag::toolBeingDragged);
GARDEN_GAME_VALUE(ToolDrag::startPosition);
GARDEN_GAME_VALUE(ToolDrag::dragging, false);
// Not a game value: the hook belongs to the program, not to a run.
constinit ToolOutline ToolDrag::outline{};

GARDEN_REGISTER(ToolDrag) { kind.Field("toolType", &ToolDrag::toolType); }

namespace {

bool LevelIs(LevelType type) {
    GameManager* manager = GameManager::instance.get();
    return manager && manager->levelType == type;
}

}  // namespace

ToolDrag* ToolDrag::Dragged() {
    GameObject* tool = toolBeingDragged.get();
    return tool ? tool->GetComponent<ToolDrag>() : nullptr;
}

void ToolDrag::Start() { dragLimit = DragLimitPosition(engine()); }

// ---------------------------------------------------------------- drag start, move, end

void ToolDrag::OnBeginDrag(const PointerEventData&) {
    GameObject& tool = gameObject();
    toolBeingDragged = tool.ref();
    startPosition = tool.position();
    // The objects under the tool have to receive the pointer.
    SetBlocksRaycasts(tool, false);
    dragging = true;
    TouchFeedback::PickUp(tool);
    HintReminder* reminder = HintReminder::InScene();
    progressAtPickUp_ = reminder ? reminder->progressCount() : -1;

    if (LevelIs(LevelType::CleaningGarden)) {
        if (GameObject* hint = GrandparentChild(tool, "HintCloud")) hint->SetActive(false);
        if (!GlobalVariables::CGTutorialPassed)
            if (TutorialScript* hand = GrandparentTutorial(tool)) hand->StopAnimation();
    }
    if (LevelIs(LevelType::GardeningFlowers)) {
        if (toolType == ToolType::Showel || toolType == ToolType::ReapingHook)
            if (TutorialScript* hand = GrandparentTutorial(tool)) hand->StopAnimation();
        if (toolType != ToolType::Seeds) tool.SetAsLastSibling();
    }
    if (outline.show) outline.show(*this);
}

void ToolDrag::OnDrag(const PointerEventData&) {
    const Vec3 pointer = engine().input().mousePosition();
    // A third of the tool's height, scaled from a 1080-pixel-high reference screen.
    const float h = gameObject().RectSize().y / 3.0f / 1080.0f * float(engine().screen().height());
    // The tool's working end, not its middle, goes under the finger.
    Vec3 point{pointer.x - h, pointer.y, pointer.z};
    switch (toolType) {
        case ToolType::Broom:
        case ToolType::Rake:
        case ToolType::Showel: point.y = pointer.y + h; break;
        case ToolType::CleaningLiquid:
        case ToolType::Clippers:
        case ToolType::Duster:
        case ToolType::Seeds: point.y = pointer.y - 2 * h; break;
        default: break;
    }
    const Vec3 w = ScreenToWorld(engine(), point);
    if (w.y < dragLimit.y)
        if (GameObject* tool = toolBeingDragged.get()) tool->SetPosition({w.x, w.y, 10});
}

// After the frame's animations: the tool's working wiggle turns and grows it.
void ToolDrag::LateUpdate() {
    if (dragging && toolBeingDragged.get() == &gameObject()) KeepOnScreen(gameObject());
}

// The working end sits under the finger, so near an edge the rest of the tool
// would leave the screen: it is drawn pushed back inside. Only the picture is
// shifted; the tool stays where the drag puts it.
void ToolDrag::KeepOnScreen(GameObject& tool) {
    auto* top = tool.GetComponent<DrawOnTop>();
    if (!top) return;
    top->screenOffset = {0, 0};
    const std::optional<Rect> drawn = ScreenRectOf(engine(), tool);
    if (!drawn) return;
    const float width = float(engine().screen().width()), height = float(engine().screen().height());
    Vec2 by{0, 0};  // pixels, origin top left
    if (drawn->x < 0) by.x = -drawn->x;
    else if (drawn->x + drawn->w > width) by.x = width - (drawn->x + drawn->w);
    if (drawn->y < 0) by.y = -drawn->y;
    else if (drawn->y + drawn->h > height) by.y = height - (drawn->y + drawn->h);
    top->screenOffset = by;
}

void ToolDrag::OnEndDrag(const PointerEventData&) { FinishDrag(); }

void ToolDrag::FinishDrag() {
    GameObject& tool = gameObject();
    // A tool that cleaned nothing on its way was released over nothing.
    if (dragging && toolBeingDragged.get() == &tool) {
        HintReminder* reminder = HintReminder::InScene();
        const bool missed = reminder && reminder->progressCount() == progressAtPickUp_;
        TouchFeedback::LetGo(tool, missed);
        if (missed) HintReminder::NoteMiss();
    }
    if (LevelIs(LevelType::CleaningGarden))
        if (GameObject* hint = GrandparentChild(tool, "HintCloud")) hint->SetActive(true);
    SetBlocksRaycasts(tool, true);
    if (outline.hide) outline.hide(*this);
    if (dragging)
        if (GameObject* held = toolBeingDragged.get()) held->SetPosition(startPosition);
    toolBeingDragged.reset();
    dragging = false;
}

// ---------------------------------------------------------------- drags whose end cannot arrive

bool ToolDrag::DragLeftOver() const {
    if (!dragging || toolBeingDragged.get() != &gameObject()) return false;
    // A hidden or switched-off tool gets no drag end; with the finger up there
    // is no drag left to end it.
    return !gameObject().activeInHierarchy() || !engine().input().pointerHeld();
}

void ToolDrag::Update() {
    // Catches a drag released while the tool was switched off and the finger
    // pressed again before it came back on.
    if (DragLeftOver()) FinishDrag();
}

void ToolDrag::OnDisable() {
    // Only the component switched off (the stain cleaning), or the scene is
    // being unloaded: nothing to put right.
    if (gameObject().activeInHierarchy()) return;
    // Hiding the tool stops its routines, the clipping pause among them.
    if (clippingPaused_) {
        toolType = ToolType::Clippers;
        clippingPaused_ = false;
    }
    if (DragLeftOver()) FinishDrag();
}

void ToolDrag::SwitchOffDragging() { SetEnabled(false); }

void ToolDrag::SwitchOnDragging() {
    SetEnabled(true);
    if (GameObject* held = toolBeingDragged.get()) held->SetPosition(startPosition);
    if (DragLeftOver()) FinishDrag();
}

// ---------------------------------------------------------------- clipping pause

Routine ToolDrag::DisableClippingForSeconds(float sec) {
    ToolDrag* tool = Dragged();
    if (!tool) co_return;
    const Ref<ToolDrag> clippers = tool->ref<ToolDrag>();
    tool->toolType = ToolType::Seeds;
    tool->clippingPaused_ = true;
    co_await WaitForSeconds{sec};
    if (ToolDrag* t = clippers.get()) {
        t->toolType = ToolType::Clippers;
        t->clippingPaused_ = false;
    }
}

void ToolDrag::StartClippingPause(float sec) {
    ToolDrag* tool = Dragged();
    if (!tool) return;
    tool->StopRoutine(tool->clippingPause_);
    tool->clippingPause_ = tool->StartRoutine(DisableClippingForSeconds(sec));
}

}  // namespace garden

#include "levels/cleaning/TrashCleaning.h"

#include "levels/shared/ToolDrag.h"
#include "levels/cleaning/TrashDrag.h"
#include "core/GameManager.h"
#include "core/HintReminder.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(TrashCleaning) {}

namespace {

void Register(ToolType type) {
    if (GameManager* manager = GameManager::instance.get()) manager->RegisterAction(type);
}

void FireOn(GameObject& obj, std::string_view trigger) {
    if (trigger.empty()) return;
    if (auto* anim = obj.GetComponent<Animator>()) anim->SetTrigger(std::string(trigger));
}

}  // namespace

void TrashCleaning::OnPointerEnter(const PointerEventData&) {
    GameObject* toolObject = ToolDrag::toolBeingDragged.get();
    ToolDrag* tool = toolObject ? toolObject->GetComponent<ToolDrag>() : nullptr;
    if (!tool) return;
    const ToolType type = tool->toolType;
    const ToolRow& row = ToolRowOf(type);
    auto* own = GetComponent<TrashDrag>();
    const TrashType kind = own ? own->trashType : TrashType::DraggableTrash;
    // Loose trash goes to the bin; no tool cleans it.
    if (kind == TrashType::DraggableTrash || row.cleans != kind) return;
    // A stain counts once, however often the finger enters it while it is being cleaned.
    if (kind == TrashType::Dirt && cleaning_) return;

    // Everything below may hide the tool and end its drag: hold it by handle.
    const Ref<GameObject> toolRef = toolObject->ref();
    GameObject& self = gameObject();
    PlayToolSound(row);
    // The duster's row has no sound of its own; the child still hears it work.
    if (type == ToolType::Duster) SoundManager::PlayFeedback(&SoundManager::dusting);
    HintReminder::NoteProgress();

    if (kind == TrashType::Dirt) {
        FireOn(*toolObject, "spray");
        if (GameObject* container = engine().scenes().FindWithTag("Removable"))
            if (GameObject* foam = container->FindChild("Foam" + FirstDigits(self.name()))) foam->SetActive(true);
        StartRoutine(CleanDirt(1));
        return;
    }

    GameObject* container = self.parent();
    GameObject* highlight = container ? container->FindChild(self.name() + "HighLight") : nullptr;
    const bool clippable = kind == TrashType::Clippable;
    if (clippable) {
        // Cleaning scenes are named "CleaningGarden" + level number: level 4 fires clipped4.
        FireOn(self, "clipped" + FirstDigits(engine().scenes().activeSceneName()));
        ToolDrag::StartClippingPause(0.5f);
        Register(ToolType::Clippers);
        if (highlight) highlight->SetActive(false);
    }
    if (GameObject* t = toolRef.get()) Fade(row, type, *t, highlight, clippable);
}

void TrashCleaning::Fade(const ToolRow& row, ToolType type, GameObject& tool, GameObject* highlight, bool clippable) {
    auto* image = GetComponent<Image>();
    auto* highlightImage = highlight ? highlight->GetComponent<Image>() : nullptr;
    // Without a picture there is nothing to fade: the first pass cleans it.
    Color c = image ? image->GetColor() : Color{1, 1, 1, 0};
    Color hc = highlightImage ? highlightImage->GetColor() : Color{};
    if (c.a > 0) {
        c.a -= 0.35f;
        hc.a -= 0.2f;
        FireOn(tool, row.trigger);
    }
    if (image) image->SetColor(c);
    if (highlightImage) highlightImage->SetColor(hc);
    if (c.a > 0) return;
    // Each accepted pass over a branch has counted its clipper action already.
    if (!clippable) Register(type);
    if (highlight) highlight->SetActive(false);
    gameObject().SetActive(false);
}

Routine TrashCleaning::CleanDirt(float sec) {
    cleaning_ = true;
    if (ToolDrag* tool = ToolDrag::Dragged()) {
        heldTool_ = tool->ref<ToolDrag>();
        tool->SwitchOffDragging();
    }
    co_await WaitForSeconds{sec};
    cleaning_ = false;
    const Ref<ToolDrag> tool = heldTool_;
    heldTool_.reset();
    if (ToolDrag* t = tool.get()) t->SwitchOnDragging();
    gameObject().SetActive(false);
    Register(ToolType::CleaningLiquid);
}

void TrashCleaning::OnDisable() {
    // Hiding the stain stops CleanDirt: the tool must not stay switched off.
    if (gameObject().activeInHierarchy()) return;
    cleaning_ = false;
    const Ref<ToolDrag> tool = heldTool_;
    heldTool_.reset();
    if (ToolDrag* t = tool.get()) t->SwitchOnDragging();
}

}  // namespace garden

/*
 * Keeps the engine's list of shown cameras and turns the chosen one into a CameraView, the
 * plain-number snapshot that does the pixel and world conversions. Enabling a camera adds it to
 * the list, and disabling or destroying removes it. FindMainCamera searches that list, and
 * MainView builds on its result.
 */
#include "platform/ui/Camera.h"

#include <algorithm>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Canvas.h"

namespace garden {

GARDEN_REGISTER(Camera) {
    kind.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    kind.Method("SetAspect", &Camera::SetAspect).Method("ResetAspect", &Camera::ResetAspect);
}

Vec3 CameraView::ScreenToWorld(Vec3 screen) const {
    // Pixels become a fraction from the view's centre: x = 810 on a 1080-pixel screen gives 0.75 -
    // 0.5 = 0.25, so 2.5 units right in a view 10 wide. A screen without size maps to the centre
    // instead of dividing by zero.
    const float fx = screenWidth > 0 ? screen.x / float(screenWidth) - 0.5f : 0;
    const float fy = screenHeight > 0 ? screen.y / float(screenHeight) - 0.5f : 0;
    return {center.x + fx * worldWidth(), center.y + fy * worldHeight(), center.z + screen.z};
}

float Camera::aspect() const {
    if (aspectOverride_) return *aspectOverride_;
    return engine().screen().aspect();
}

int Camera::pixelWidth() const { return engine().screen().width(); }
int Camera::pixelHeight() const { return engine().screen().height(); }

CameraView Camera::View() const {
    CameraView v;
    v.center = gameObject().position();
    v.halfHeight = orthographicSize;
    v.aspect = aspect();
    v.screenWidth = pixelWidth();
    v.screenHeight = pixelHeight();
    return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return View().ScreenToWorld(screen); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return View().WorldToScreen(world); }

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    // Zero depth puts the origin on the camera's own plane; an orthographic view has parallel
    // rays, so the direction is constant.
    Vec3 origin = View().ScreenToWorld({screen.x, screen.y, 0});
    return {origin, {0, 0, 1}};
}

void Camera::OnEnable() {
    auto& shown = engine().shownCameras();
    // The search keeps a repeated enable from listing the camera twice.
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void Camera::OnDisable() { std::erase(engine().shownCameras(), this); }

// Erasing a camera that is no longer listed does nothing, so this may follow an earlier OnDisable.
void Camera::OnDestroy() { OnDisable(); }

Camera* FindMainCamera(Engine& engine) {
    // A scene has a camera or two: comparing their places in the tree is cheap.
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : engine.shownCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject& o = c->gameObject();
        // The list is in enabling order, so tree position decides which camera counts as first.
        if (!first || BeforeInTree(engine, o, first->gameObject())) first = c;
        if (o.CompareTag("MainCamera") && (!tagged || BeforeInTree(engine, o, tagged->gameObject()))) tagged = c;
    }
    return tagged ? tagged : first;
}

CameraView MainView(Engine& engine) {
    if (Camera* c = FindMainCamera(engine)) return c->View();
    CameraView v;
    v.aspect = engine.screen().aspect();
    v.screenWidth = engine.screen().width();
    v.screenHeight = engine.screen().height();
    return v;
}

}  // namespace garden

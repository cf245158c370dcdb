// The orthographic camera that shows the world, and the conversions between
// screen pixels and world points that game code and the interface layer use.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace garden {

class Engine;

// A ray in world space; `direction` has length 1.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
};

// What a camera shows, as plain numbers: the world rectangle centred on
// `center`, 2·halfHeight high and 2·halfHeight·aspect wide, stretched over a
// screen of `screenWidth` × `screenHeight` pixels.
struct CameraView {
    Vec3 center{0, 0, -10};
    float halfHeight = 5;
    float aspect = 1;
    int screenWidth = 1080, screenHeight = 1920;

    float worldHeight() const { return 2 * halfHeight; }
    float worldWidth() const { return 2 * halfHeight * aspect; }
    // Screen pixels per world unit, vertically.
    float PixelsPerUnit() const { return float(screenHeight) / worldHeight(); }
    // Screen pixels (origin bottom left, y up) to world x, y; z = center z + screen.z.
    Vec3 ScreenToWorld(Vec3 screen) const;
    // World point to screen pixels (origin bottom left); z = world z − center z.
    Vec3 WorldToScreen(Vec3 world) const;
    // World point to screen pixels with the origin at the top left (the draw list's).
    Vec2 WorldToDrawList(Vec3 world) const;
};

// Inline: the draw list asks this for four corners of every drawn sprite.
inline Vec3 CameraView::WorldToScreen(Vec3 world) const {
    const float w = worldWidth(), h = worldHeight();
    const float fx = w != 0 ? (world.x - center.x) / w : 0;
    const float fy = h != 0 ? (world.y - center.y) / h : 0;
    return {(fx + 0.5f) * float(screenWidth), (fy + 0.5f) * float(screenHeight), world.z - center.z};
}

inline Vec2 CameraView::WorldToDrawList(Vec3 world) const {
    const Vec3 s = WorldToScreen(world);
    return {s.x, float(screenHeight) - s.y};
}

class Camera : public Component {
    GARDEN_COMPONENT(Camera)
public:
    float orthographicSize = 5;  // half the view's height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // Width ÷ height of the view: the screen's unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_.reset(); }

    // Screen pixels (origin bottom left); returns world x, y and z = camera z + screen.z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World point to screen pixels (origin bottom left); z = distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The ray from the camera's plane through a screen point, looking along +z.
    Ray ScreenPointToRay(Vec3 screen) const;
    int pixelWidth() const;
    int pixelHeight() const;

    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::optional<float> aspectOverride_;
};

// The enabled camera on a shown object tagged "MainCamera", else the first
// enabled camera on a shown object; nullptr when there is none.
Camera* FindMainCamera(Engine& engine);

// The main camera's view; without a camera, a default view (centre (0, 0, −10),
// half height 5, the screen's aspect), so that the interface still lays out.
CameraView MainView(Engine& engine);

}  // namespace garden

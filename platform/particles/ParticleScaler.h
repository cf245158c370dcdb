// Keeps a particle effect the size it was made at when the view changes. An
// effect's sizes, speeds and gravity are world units, drawn through the main
// camera at screen height ÷ visible world height pixels a unit: at any screen
// size and in landscape it already keeps its share of the screen's height, as
// the world around it does. What changes its look is a camera that shows more
// or less world than the effect was made for; the scaler multiplies the
// effect's numbers by the visible world height over `referenceWorldHeight`,
// always from the numbers it was given, so a view that changes while playing
// never compounds. Put it before the ParticleSystem on the object, so the
// first burst is thrown at the right scale.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class ParticleSystem;
struct CameraView;

class ParticleScaler : public Component {
    GARDEN_COMPONENT(ParticleScaler)
public:
    float referenceWorldHeight = 0;  // the main camera's visible world height the effect was made for

    void Awake() override;
    void Update() override;

    // The factor for a view: its visible world height over the reference.
    static float ScaleFor(const CameraView& view, float referenceWorldHeight);
    float scale() const { return scale_; }

private:
    void Apply(float scale);

    Ref<ParticleSystem> effect_;
    // The effect's own numbers, as the scene gave them.
    float startSize_ = 0, endSize_ = 0, minSpeed_ = 0, maxSpeed_ = 0;
    Vec2 gravity_{0, 0};
    float scale_ = 1;
};

}  // namespace garden

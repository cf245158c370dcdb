/*
 * Awake records the effect's numbers and applies the first factor; Update works the factor out
 * again and calls Apply only when it differs. Apply writes recorded number times factor into the
 * ParticleSystem's fields, so a value other code put there is lost at the next change of view.
 */
#include "platform/particles/ParticleScaler.h"

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Camera.h"
#include "platform/particles/ParticleSystem.h"

namespace garden {

GARDEN_REGISTER(ParticleScaler) { kind.Field("referenceWorldHeight", &ParticleScaler::referenceWorldHeight); }

float ParticleScaler::ScaleFor(const CameraView& view, float referenceWorldHeight) {
    // Without two usable heights the effect keeps its size. Otherwise a view 12 units high with a
    // reference of 10 gives 1.2, and a startSize of 0.5 becomes 0.6.
    if (referenceWorldHeight <= 0 || view.worldHeight() <= 0) return 1;
    return view.worldHeight() / referenceWorldHeight;
}

void ParticleScaler::Awake() {
    const std::string where = "ParticleScaler on \"" + gameObject().Path() + "\"";
    ParticleSystem* effect = GetComponent<ParticleSystem>();
    if (!effect) {
        engine().log().Error(where + " has no ParticleSystem to scale");
        return;
    }
    if (referenceWorldHeight <= 0) {
        engine().log().Error(where + " needs a referenceWorldHeight above 0; the effect stays as made");
        return;
    }
    // Particles thrown already keep the velocity drawn at emission, which Apply cannot reach.
    if (!effect->particles().empty())
        engine().log().Error(where + " woke after its ParticleSystem: the first burst was thrown unscaled");
    effect_ = effect->ref<ParticleSystem>();
    startSize_ = effect->startSize;
    endSize_ = effect->endSize;
    minSpeed_ = effect->minSpeed;
    maxSpeed_ = effect->maxSpeed;
    gravity_ = effect->gravity;
    Apply(ScaleFor(MainView(engine()), referenceWorldHeight));
}

void ParticleScaler::Update() {
    // Unset when Awake gave up early, which leaves the effect alone.
    if (!effect_) return;
    const float wanted = ScaleFor(MainView(engine()), referenceWorldHeight);
    if (wanted != scale_) Apply(wanted);
}

void ParticleScaler::Apply(float scale) {
    ParticleSystem* effect = effect_.get();
    if (!effect) return;
    scale_ = scale;
    // Size and speed by the same factor: the area the particles cover in their
    // lifetime (speed × time, and gravity's pull) grows with them.
    effect->startSize = startSize_ * scale;
    effect->endSize = endSize_ * scale;
    effect->minSpeed = minSpeed_ * scale;
    effect->maxSpeed = maxSpeed_ * scale;
    effect->gravity = gravity_ * scale;
}

}  // namespace garden

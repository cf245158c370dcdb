/*
 * Advance turns elapsed seconds into a new playhead position, gathers the events lying between the
 * old and the new one, writes the tracks at the new time and only then calls the events. Track
 * writes and event methods can run component code that destroys the owner or calls Start or Stop
 * on this same player, so a generation counter and a handle to the owner are checked after each of
 * them. Objects are found by path on first use and cached until the next Start, and a track that
 * cannot be applied is logged once rather than on every frame.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden {

namespace {

// A frame far longer than any clip must not spin through thousands of loops.
constexpr int kMaxWrapsPerAdvance = 64;

// Holds the last key at or before t instead of blending, for values that have no in-between. With
// keys at 0, 0.5 and 1, t = 0.5 gives the key at 0.5; a t before the first key gives the first.
// The track needs at least one key, and keys must be sorted by time.
const Keyframe& StepKey(const AnimationTrack& track, float t) {
    auto it = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    return it == track.keys.begin() ? track.keys.front() : *(it - 1);
}

// Blends linearly between the two keys around t and holds the end values outside them. With 10 at
// time 1 and 20 at time 3, t = 1.5 gives f = 0.25 and the value 12.5. Like StepKey it needs sorted
// keys and at least one of them.
std::array<float, 4> Sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two returns above leave t strictly between the first and last key, so next is neither
    // begin nor end and both dereferences below are valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float f = (t - a.time) / span;
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

}  // namespace

// Restarting the same clip also bumps the generation, so an Advance in progress stops instead of
// mixing old and new state. A clip of no length is never looped: the wrap loop in Advance
// subtracts the length and would make no progress.
void ClipPlayer::Start(const AnimationClip* clip, bool loop) {
    ++generation_;
    clip_ = clip;
    loop_ = loop && clip && clip->length > 0;
    time_ = 0;
    fresh_ = true;
    // One empty handle per track, filled by Target on first use. reported_ is kept, so a replayed
    // clip does not log its bad tracks again.
    targets_.assign(clip ? clip->tracks.size() : 0, Ref<GameObject>());
}

void ClipPlayer::Stop() {
    ++generation_;
    clip_ = nullptr;
    time_ = 0;
    fresh_ = false;
    targets_.clear();
}

// fresh_ keeps a clip of zero length from counting as ended before its first Advance has fired its
// events.
bool ClipPlayer::atEnd() const { return !clip_ || (!loop_ && !fresh_ && time_ >= clip_->length); }

void ClipPlayer::Collect(float from, float to, bool inclusive, std::vector<const AnimationEvent*>& due) const {
    for (const auto& e : clip_->events)
        if ((inclusive ? e.time >= from : e.time > from) && e.time <= to) due.push_back(&e);
}

void ClipPlayer::Advance(Component& owner, float seconds) {
    if (!clip_) return;
    const unsigned generation = generation_;
    const float length = clip_->length;
    std::vector<const AnimationEvent*> due;

    float from = time_;
    bool inclusive = fresh_;
    fresh_ = false;
    // A negative step counts as zero; the playhead never runs backwards here.
    float to = time_ + std::max(0.0f, seconds);
    if (loop_) {
        int wraps = 0;
        // Each turn finishes one pass of the clip. With length 1, a playhead at 0.75 and 1.5
        // seconds to go, to starts at 2.25: events after 0.75 up to 1 are taken, then a whole pass
        // from 0 to 1, then 0 to 0.25 by the Collect below.
        while (to >= length && wraps < kMaxWrapsPerAdvance) {
            Collect(from, length, inclusive, due);
            to -= length;
            from = 0;
            inclusive = true;
            ++wraps;
        }
        // Past the wrap limit the remaining passes are folded away, and their events are not
        // fired.
        if (to >= length) to = std::fmod(to, length);
    } else {
        // The playhead parks at the end, so later calls have from equal to to and collect nothing,
        // though the tracks are still written.
        to = std::min(to, length);
    }
    Collect(from, to, inclusive, due);
    // Must be set before the tracks are applied, because Apply samples at time_.
    time_ = to;

    Ref<Component> self = owner.ref();
    auto stopped = [&] { return !self || !self->isActiveAndEnabled() || generation_ != generation; };

    GameObject& root = owner.gameObject();
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        Apply(i, root);
        // Has to come before the loop condition is read again: a Stop during Apply leaves clip_
        // null.
        if (stopped()) return;
    }
    for (const AnimationEvent* e : due) {
        InvokeAnimationEvent(root, *e);
        if (stopped()) return;
    }
}

// A handle that yields nothing is looked up again on each call, so an object that appears later,
// or replaces a destroyed one, is still picked up. An empty path means the root itself.
GameObject* ClipPlayer::Target(size_t track, GameObject& root) {
    if (GameObject* o = targets_[track].get()) return o;
    const std::string& path = clip_->tracks[track].path;
    GameObject* o = path.empty() ? &root : root.Find(path);
    if (o) targets_[track] = o->ref();
    return o;
}

void ClipPlayer::Report(size_t track, GameObject& root, const char* problem) {
    if (!reported_.insert({clip_, track}).second) return;
    const AnimationTrack& t = clip_->tracks[track];
    root.engine().log().Error("animation \"" + clip_->name + "\" on \"" + root.Path() + "\": " +
                              std::string(TrackPropertyName(t.property)) + " track of \"" + t.path + "\" " + problem);
}

void ClipPlayer::Apply(size_t track, GameObject& root) {
    const AnimationTrack& t = clip_->tracks[track];
    GameObject* target = Target(track, root);
    if (!target) return Report(track, root, "has no such object");

    switch (t.property) {
        case TrackProperty::Position: {
            const auto v = Sample(t, time_);
            const Vec3 current = target->localPosition();
            // A track with fewer than three components leaves the object's own depth alone.
            const float z = t.width >= 3 ? v[2] : current.z;
            if (target->hasRect()) {
                // Interface objects move by their anchored position; only z
                // goes through the transform.
                if (z != current.z) target->SetLocalPosition({current.x, current.y, z});
                target->rect().anchoredPosition = {v[0], v[1]};
            } else {
                target->SetLocalPosition({v[0], v[1], z});
            }
            break;
        }
        case TrackProperty::Scale: {
            const auto v = Sample(t, time_);
            const Vec3 current = target->localScale();
            // A single component scales all three axes alike, z included.
            if (t.width == 1)
                target->SetLocalScale({v[0], v[0], v[0]});
            else
                target->SetLocalScale({v[0], v[1], t.width >= 3 ? v[2] : current.z});
            break;
        }
        case TrackProperty::Rotation: target->SetLocalRotation(Sample(t, time_)[0]); break;
        case TrackProperty::Alpha: {
            const float a = Sample(t, time_)[0];
            // A CanvasGroup takes precedence over a Graphic on the same object; with the other two
            // only alpha changes and the colour stays.
            if (auto* group = target->GetComponent<CanvasGroup>())
                group->alpha = a;
            else if (auto* graphic = target->GetComponent<Graphic>())
                graphic->color.a = a;
            else if (auto* sprite = target->GetComponent<SpriteRenderer>())
                sprite->color.a = a;
            else
                Report(track, root, "finds no CanvasGroup, Graphic or SpriteRenderer");
            break;
        }
        case TrackProperty::Color: {
            const auto v = Sample(t, time_);
            const Color c{v[0], v[1], v[2], v[3]};
            if (auto* graphic = target->GetComponent<Graphic>())
                graphic->color = c;
            else if (auto* sprite = target->GetComponent<SpriteRenderer>())
                sprite->color = c;
            else
                Report(track, root, "finds no Graphic or SpriteRenderer");
            break;
        }
        case TrackProperty::Active: {
            const bool on = StepKey(t, time_).value[0] >= 0.5f;
            // Called only on a change, since this runs on every Advance. Hiding the owner this way
            // is what the check after Apply catches.
            if (target->activeSelf() != on) target->SetActive(on);
            break;
        }
        case TrackProperty::Picture: {
            const Sprite* picture = StepKey(t, time_).picture;
            if (auto* image = target->GetComponent<Image>())
                image->sprite = picture;
            else if (auto* sprite = target->GetComponent<SpriteRenderer>())
                sprite->sprite = picture;
            else if (auto* raw = target->GetComponent<RawImage>())
                raw->texture = picture;
            else
                Report(track, root, "finds no Image, SpriteRenderer or RawImage");
            break;
        }
    }
}

void InvokeAnimationEvent(GameObject& obj, const AnimationEvent& event) {
    // A snapshot: the methods may add or destroy components.
    std::vector<Ref<Component>> components;
    for (auto& c : obj.components())
        if (!c->destroyed()) components.push_back(c->ref());
    for (auto& ref : components) {
        Component* c = ref.get();
        // An earlier method in this loop may have destroyed this component.
        if (!c) continue;
        // The exact argument type wins, and the fallback is tried only without it, so a component
        // is called at most once per event. An integer 3 reaches a method taking a float as 3.0.
        if (const MethodInfo* m = c->kind().FindMethod(event.method, event.argType)) {
            m->invoke(*c, event.arg);
        } else if (event.argType == ArgType::Int) {
            if (const MethodInfo* f = c->kind().FindMethod(event.method, ArgType::Float))
                f->invoke(*c, MethodArg(static_cast<float>(std::get<int>(event.arg))));
        }
    }
}

}  // namespace garden

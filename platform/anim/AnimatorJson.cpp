// Sections: helpers, parameters, clips (tracks, keys, events), states,
// transitions, the controller.
#include "platform/anim/AnimatorJson.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/Assets.h"
#include "platform/Registry.h"

namespace garden {

namespace {

using nlohmann::json;

// ---------------------------------------------------------------- helpers

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // Every refusal in this parser ends here, so the first mistake found stops the whole parse.
    // `where` grows on the way down: a bad key can be reported as `animator controller "Door",
    // clip "Open", track 0 ("Body" position), key 2`. As Fail never returns, callers go on without
    // an else branch, and functions such as ParseParameterType may end with it instead of a
    // return.
    throw std::runtime_error(where + ": " + what);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Shown(const json& v) {
    std::string s = v.dump();
    // Keeps messages short when a whole list or object stands in the wrong place: a dump of 61
    // bytes or more becomes its first 57 plus "...", which is 60 again.
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

void ExpectObject(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object, found " + Shown(j));
}

// Refuses keys that are not in `allowed`, so that a misspelt key is reported
// instead of silently taking its default.
void CheckKeys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
    // Also proves that `j` is an object, so callers can go straight on to contains() and j["..."].
    // Reading an absent key of a const json is undefined, which is why each optional key is tested
    // with contains() before it is read.
    ExpectObject(j, where);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "" : ", ") + Quoted(a);
        Fail(where, "unknown key " + Quoted(it.key()) + " (expected one of " + list + ")");
    }
}

float Number(const json& v, const std::string& where, std::string_view what) {
    // Whole numbers pass too, so 1 and 1.0 give the same float.
    if (!v.is_number()) Fail(where, std::string(what) + " must be a number, found " + Shown(v));
    return v.get<float>();
}

bool Flag(const json& v, const std::string& where, std::string_view what) {
    // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
    if (!v.is_boolean()) Fail(where, std::string(what) + " must be true or false, found " + Shown(v));
    return v.get<bool>();
}

std::string TextOf(const json& v, const std::string& where, std::string_view what) {
    if (!v.is_string()) Fail(where, std::string(what) + " must be text, found " + Shown(v));
    return v.get<std::string>();
}

// ---------------------------------------------------------------- parameters

ParameterType ParseParameterType(const json& v, const std::string& where) {
    const std::string t = TextOf(v, where, "the type");
    if (t == "trigger") return ParameterType::Trigger;
    if (t == "bool") return ParameterType::Bool;
    if (t == "int") return ParameterType::Int;
    if (t == "float") return ParameterType::Float;
    Fail(where, "unknown type " + Quoted(t) + " (expected \"trigger\", \"bool\", \"int\" or \"float\")");
}

AnimatorParameter ParseParameter(const std::string& name, const json& j, const std::string& where) {
    AnimatorParameter p;
    p.name = name;
    // Short form: "open": "trigger" means the same as "open": {"type": "trigger"}. The default
    // then stays at the initial value in AnimatorParameter: false or 0.
    if (j.is_string()) {
        p.type = ParseParameterType(j, where);
        return p;
    }
    CheckKeys(j, {"type", "default"}, where);
    if (!j.contains("type")) Fail(where, "a parameter needs a \"type\"");
    p.type = ParseParameterType(j["type"], where);
    if (!j.contains("default")) return p;
    const json& d = j["default"];
    switch (p.type) {
        // No break is needed, as Fail does not return. An explicit default for a trigger is
        // refused whatever its value, even false.
        case ParameterType::Trigger: Fail(where, "a trigger has no default");
        case ParameterType::Bool: p.defaultBool = Flag(d, where, "the default"); break;
        case ParameterType::Int:
            // The test is on how the number is written: 2 is an integer to the JSON library, while
            // 2.0 is a floating-point number and is refused.
            if (!d.is_number_integer()) Fail(where, "the default must be a whole number, found " + Shown(d));
            p.defaultInt = d.get<int>();
            break;
        case ParameterType::Float: p.defaultFloat = Number(d, where, "the default"); break;
    }
    return p;
}

// ---------------------------------------------------------------- clips

TrackProperty ParseProperty(const json& v, const std::string& where) {
    const std::string p = TextOf(v, where, "\"property\"");
    // Matches against the names TrackPropertyName gives, so the spelling is not repeated here. A
    // property added to the enum must also be added to this list, or its name is reported as
    // unknown; the message below lists the names by hand and needs the same change.
    for (auto candidate : {TrackProperty::Position, TrackProperty::Scale, TrackProperty::Rotation, TrackProperty::Alpha,
                           TrackProperty::Color, TrackProperty::Active, TrackProperty::Picture})
        if (TrackPropertyName(candidate) == p) return candidate;
    Fail(where, "unknown property " + Quoted(p) +
                    " (expected \"position\", \"scale\", \"rotation\", \"alpha\", \"color\", \"active\" or \"picture\")");
}

// Reads one key's value into `key`; returns how many numbers it holds.
int ParseKeyValue(TrackProperty property, const json& v, Keyframe& key, Assets& assets, const std::string& where) {
    // Copies a list of numbers into the front of key.value and returns how many there were, which
    // becomes the track's width. The size is checked before the copy; key.value has four entries,
    // so no caller may pass a maxCount above 4.
    auto numbers = [&](size_t minCount, size_t maxCount, std::string_view shape) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            Fail(where, "\"v\" must be " + std::string(shape) + ", found " + Shown(v));
        for (size_t i = 0; i < v.size(); ++i) key.value[i] = Number(v[i], where, "each entry of \"v\"");
        return static_cast<int>(v.size());
    };
    switch (property) {
        case TrackProperty::Position: return numbers(2, 3, "[x, y] or [x, y, z]");
        case TrackProperty::Scale:
            // A single number counts as width 1, a different shape from a list: a track whose
            // first key is 2 cannot have [2, 2] as its next key, although both scale x and y by 2.
            if (v.is_number()) {
                key.value[0] = v.get<float>();
                return 1;
            }
            return numbers(2, 3, "a number, [x, y] or [x, y, z]");
        case TrackProperty::Rotation: key.value[0] = Number(v, where, "\"v\" (degrees)"); return 1;
        case TrackProperty::Alpha: key.value[0] = Number(v, where, "\"v\" (alpha)"); return 1;
        case TrackProperty::Color:
            // The count returned is ignored, because a colour is stored with four numbers either
            // way. [1, 0, 0] becomes 1, 0, 0, 1 and may therefore share a track with [1, 0, 0,
            // 0.5].
            numbers(3, 4, "[r, g, b] or [r, g, b, a]");
            if (v.size() == 3) key.value[3] = 1;
            return 4;
        // Stored as 1 or 0 so that shown/hidden keys use the same value array as the numeric
        // properties.
        case TrackProperty::Active: key.value[0] = Flag(v, where, "\"v\"") ? 1.0f : 0.0f; return 1;
        case TrackProperty::Picture:
            // null is a real value, meaning no picture, and leaves key.picture at nullptr. An id
            // that is not found also yields nullptr, but that is refused below, so a misspelt id
            // cannot pass for an empty picture. Both forms have width 0.
            if (v.is_null()) return 0;
            {
                const std::string id = TextOf(v, where, "\"v\" (a picture id or null)");
                key.picture = assets.FindForContent<Sprite>(id, where);
                if (!key.picture) Fail(where, "unknown picture " + Quoted(id) + assets.DidYouMean(AssetKind::Picture, id));
            }
            return 0;
    }
    return 0;
}

AnimationTrack ParseTrack(const json& j, Assets& assets, const std::string& where) {
    CheckKeys(j, {"path", "property", "keys"}, where);
    AnimationTrack track;
    if (j.contains("path")) track.path = TextOf(j["path"], where, "\"path\"");
    if (!j.contains("property")) Fail(where, "a track needs a \"property\"");
    track.property = ParseProperty(j["property"], where);
    const std::string at = where + " (" + Quoted(track.path) + " " + std::string(TrackPropertyName(track.property)) + ")";
    // The rule of at least one key is relied on later: the first key sets the track's width, and
    // ParseClip reads keys.back() without testing for an empty list.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        Fail(at, "\"keys\" must be a list of at least one {\"t\": seconds, \"v\": value}");
    const json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kw = at + ", key " + std::to_string(i);
        CheckKeys(keys[i], {"t", "v"}, kw);
        if (!keys[i].contains("t") || !keys[i].contains("v")) Fail(kw, "a key needs \"t\" and \"v\"");
        Keyframe key;
        key.time = Number(keys[i]["t"], kw, "\"t\"");
        if (key.time < 0) Fail(kw, "\"t\" must not be negative");
        // Equal times are allowed, so keys at 0, 0.5 and 0.5 pass, while 0.4 after 0.5 is refused.
        // Keys are not sorted here, unlike a clip's events. ParseClip depends on this order when
        // it takes the last key as the latest.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            Fail(kw, "\"t\" " + Shown(keys[i]["t"]) + " comes before the previous key's time; keys go in time order");
        const int width = ParseKeyValue(track.property, keys[i]["v"], key, assets, kw);
        // The first key decides the shape for the whole track. Position keys [0, 0] and then [1,
        // 1, 0] fail with 3 numbers against 2, since a track has one width for all its keys.
        if (i == 0)
            track.width = width;
        else if (width != track.width)
            Fail(kw, "\"v\" has " + std::to_string(width) + " numbers where the first key has " + std::to_string(track.width));
        track.keys.push_back(key);
    }
    return track;
}

bool SomeKindAnswers(const std::string& method, ArgType arg) {
    // An Int argument also matches a method taking Float, because a whole value such as 2 is
    // parsed as Int even when the method wants a float. Only component kinds registered by the
    // time of the parse are seen, so registration has to come first. A match says that some kind
    // has the method, not that the animated object carries such a component.
    for (const ComponentKindBase* k : Registry::Global().All())
        if (k->FindMethod(method, arg) || (arg == ArgType::Int && k->FindMethod(method, ArgType::Float))) return true;
    return false;
}

AnimationEvent ParseEvent(const json& j, const std::string& where) {
    CheckKeys(j, {"t", "method", "arg"}, where);
    if (!j.contains("t") || !j.contains("method")) Fail(where, "an event needs \"t\" and \"method\"");
    AnimationEvent e;
    e.time = Number(j["t"], where, "\"t\"");
    if (e.time < 0) Fail(where, "\"t\" must not be negative");
    e.method = TextOf(j["method"], where, "\"method\"");
    if (j.contains("arg")) {
        const json& a = j["arg"];
        // The order of these tests matters: is_number() is true for integers as well, so
        // is_number_integer() has to come before it. 3 becomes Int, 3.0 becomes Float. Without
        // "arg" the type stays ArgType::None, and the check below looks for a method without an
        // argument.
        if (a.is_boolean()) {
            e.argType = ArgType::Bool;
            e.arg = a.get<bool>();
        } else if (a.is_number_integer()) {
            e.argType = ArgType::Int;
            e.arg = a.get<int>();
        } else if (a.is_number()) {
            e.argType = ArgType::Float;
            e.arg = a.get<float>();
        } else if (a.is_string()) {
            e.argType = ArgType::Text;
            e.arg = a.get<std::string>();
        } else {
            Fail(where, "\"arg\" must be true/false, a number or text, found " + Shown(a));
        }
    }
    // A name no component kind answers can never do anything: a typing error.
    if (!SomeKindAnswers(e.method, e.argType))
        Fail(where, "no component kind has a bindable method " + Quoted(e.method) + " taking " +
                        std::string(ArgTypeName(e.argType)));
    return e;
}

AnimationClip ParseClip(const std::string& name, const json& j, Assets& assets, const std::string& where) {
    CheckKeys(j, {"length", "loop", "tracks", "events"}, where);
    AnimationClip clip;
    clip.name = name;
    if (j.contains("loop")) clip.loop = Flag(j["loop"], where, "\"loop\"");
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        if (!tracks.is_array()) Fail(where, "\"tracks\" must be a list");
        for (size_t i = 0; i < tracks.size(); ++i)
            clip.tracks.push_back(ParseTrack(tracks[i], assets, where + ", track " + std::to_string(i)));
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) Fail(where, "\"events\" must be a list");
        for (size_t i = 0; i < events.size(); ++i)
            clip.events.push_back(ParseEvent(events[i], where + ", event " + std::to_string(i)));
        // Events may be written in any order, but AnimationClip promises them sorted by time. The
        // sort is stable, so events at the same time keep the order of the file. It runs after
        // parsing, so the event numbers in messages are positions in the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Finds the latest key or event. With keys ending at 0.5 and an event at 0.8 it is 0.8: that
    // is the length when none is given, a "length" of 0.6 is refused, and 0.8 or 1 is accepted. A
    // clip with no tracks or events gets 0.
    float last = 0;
    for (const auto& t : clip.tracks) last = std::max(last, t.keys.back().time);
    for (const auto& e : clip.events) last = std::max(last, e.time);
    if (j.contains("length")) {
        clip.length = Number(j["length"], where, "\"length\"");
        if (clip.length < 0) Fail(where, "\"length\" must not be negative");
        if (last > clip.length)
            Fail(where, "a key or event at " + std::to_string(last) + " s lies past the clip's length of " +
                            std::to_string(clip.length) + " s");
    } else {
        clip.length = last;
    }
    return clip;
}

// ---------------------------------------------------------------- transitions

size_t StateIndex(const AnimatorController& c, const json& v, const std::string& where, std::string_view key) {
    // Turns a state name into its index, for "from", "to" and "default". The controller's states
    // must all be in place before the first call, otherwise a valid name is reported as unknown.
    const std::string n = TextOf(v, where, Quoted(key));
    const auto s = c.FindState(n);
    if (!s) Fail(where, Quoted(key) + " names an unknown state " + Quoted(n));
    return *s;
}

TransitionCondition ParseCondition(const AnimatorController& c, const std::string& param, const json& v,
                                   const std::string& where) {
    // Looks the name up among the parameters already parsed; the parameter's type then decides
    // which forms the condition may take.
    const auto index = c.FindParameter(param);
    if (!index) Fail(where, "unknown parameter " + Quoted(param));
    const std::string at = where + ", condition " + Quoted(param);
    TransitionCondition cond;
    cond.parameter = *index;
    const ParameterType type = c.parameters[*index].type;
    switch (type) {
        case ParameterType::Trigger:
            // There is no mode for a trigger that is not set, so false is refused instead of being
            // read as "not fired".
            if (!v.is_boolean() || !v.get<bool>()) Fail(at, "a trigger condition is written true, found " + Shown(v));
            cond.mode = ConditionMode::TriggerSet;
            return cond;
        case ParameterType::Bool:
            // The value written is the value waited for: "open": false holds while the flag is
            // false.
            cond.mode = Flag(v, at, "a bool condition") ? ConditionMode::IsTrue : ConditionMode::IsFalse;
            return cond;
        case ParameterType::Int:
        case ParameterType::Float: break;
    }
    const bool isInt = type == ParameterType::Int;
    // A bare number is short for equality, so "level": 3 means the same as "level": "== 3". It is
    // open to Int parameters only, as floats have no equality conditions here.
    if (v.is_number()) {
        if (!isInt) Fail(at, "compare a float with \">\", \">=\", \"<\" or \"<=\", for example \"> 0.5\"");
        if (!v.is_number_integer()) Fail(at, "an int is compared with a whole number, found " + Shown(v));
        cond.mode = ConditionMode::Equal;
        cond.threshold = v.get<float>();
        return cond;
    }
    const std::string text = TextOf(v, at, "a number condition (such as \"> 2\")");
    // Two-character operators come before ">" and "<". If ">" were tried first, ">= 2" would match
    // it and leave "= 2", which is not a number.
    static const std::pair<std::string_view, ConditionMode> ops[] = {
        {">=", ConditionMode::GreaterOrEqual}, {"<=", ConditionMode::LessOrEqual}, {"==", ConditionMode::Equal},
        {"!=", ConditionMode::NotEqual},       {">", ConditionMode::Greater},      {"<", ConditionMode::Less}};
    for (const auto& [op, mode] : ops) {
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        // Text with a blank before the operator matches none and ends in the Fail after the loop.
        if (text.rfind(op, 0) != 0) continue;
        if (!isInt && (mode == ConditionMode::Equal || mode == ConditionMode::NotEqual))
            Fail(at, "a float is not compared with " + Quoted(op) + "; use \">\", \">=\", \"<\" or \"<=\"");
        const std::string rest = text.substr(op.size());
        size_t used = 0;
        float threshold = 0;
        try {
            // stof skips leading blanks and sets `used` to the number of characters it consumed.
            // For "> 2 " the rest is " 2 " and `used` is 2, leaving one blank, which is allowed;
            // "> 2x" leaves an "x" and is refused. Text that is no number, or one out of float's
            // range, throws; the handler sets `used` to 0, so it gets the same message.
            threshold = std::stof(rest, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || rest.find_first_not_of(" \t", used) != std::string::npos)
            Fail(at, "expected a number after " + Quoted(op) + ", found " + Quoted(text));
        // "> 2.5" is refused for an Int, since 2.5 cut to 2 no longer equals itself. "== 2.0"
        // passes, because only the value counts here, while a bare 2.0 is refused above for the
        // way it is written.
        if (isInt && threshold != static_cast<float>(static_cast<int>(threshold)))
            Fail(at, "an int is compared with a whole number, found " + Quoted(text));
        cond.mode = mode;
        cond.threshold = threshold;
        return cond;
    }
    Fail(at, "expected a comparison such as \"> 2\", \">= 2\", \"< 2\", \"<= 2\"" +
                 std::string(isInt ? ", \"== 2\", \"!= 2\" or a whole number" : "") + ", found " + Quoted(text));
}

AnimatorTransition ParseTransition(const AnimatorController& c, const json& j, const std::string& where) {
    CheckKeys(j, {"from", "to", "when", "onClipEnd", "exitTime", "reenter"}, where);
    if (!j.contains("from") || !j.contains("to")) Fail(where, "a transition needs \"from\" and \"to\"");
    AnimatorTransition t;
    // "any" leaves `from` empty, which stands for every state. The word is tested before the state
    // names, so a state called "any" cannot be named as a source, though "to" can still name it.
    if (!(j["from"].is_string() && j["from"].get<std::string>() == "any")) t.from = StateIndex(c, j["from"], where, "from");
    t.to = StateIndex(c, j["to"], where, "to");
    if (j.contains("when")) {
        ExpectObject(j["when"], where + ", \"when\"");
        // Conditions are keyed by parameter name, so a transition holds at most one per parameter;
        // a range such as above 1 and below 5 on one parameter does not fit in a single "when".
        for (auto it = j["when"].begin(); it != j["when"].end(); ++it)
            t.conditions.push_back(ParseCondition(c, it.key(), it.value(), where));
    }
    if (j.contains("onClipEnd") && j.contains("exitTime")) Fail(where, "give \"onClipEnd\" or \"exitTime\", not both");
    // "onClipEnd": true is the same as "exitTime": 1. With false no exit time is set, so a
    // transition that has only "onClipEnd": false is refused below for having nothing to wait for.
    if (j.contains("onClipEnd") && Flag(j["onClipEnd"], where, "\"onClipEnd\"")) t.exitTime = 1.0f;
    if (j.contains("exitTime")) {
        // There is no upper limit: 2.5 is accepted and means two and a half clip lengths.
        t.exitTime = Number(j["exitTime"], where, "\"exitTime\" (1 = the clip's end)");
        if (*t.exitTime < 0) Fail(where, "\"exitTime\" must not be negative");
    }
    if (j.contains("reenter")) {
        t.reenter = Flag(j["reenter"], where, "\"reenter\"");
        // Only true is refused beside a named source state; false is the default and does no harm
        // there.
        if (t.reenter && t.from) Fail(where, "\"reenter\" is for transitions from \"any\" state");
    }
    // Nothing to wait for would fire on every tick.
    if (t.conditions.empty() && !t.exitTime) Fail(where, "a transition needs \"when\" conditions, \"onClipEnd\" or \"exitTime\"");
    return t;
}

}  // namespace

// ---------------------------------------------------------------- the controller

std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& j, std::string_view name,
                                                                  Assets& assets) {
    const std::string where = "animator controller " + Quoted(name);
    // The sections are read in the order of their dependence, whatever their order in the file:
    // states refer to clips, the default and the transitions to states, and conditions to
    // parameters. Names become indices as they are read, so moving a section ahead of one it
    // refers to would make good names fail.
    CheckKeys(j, {"parameters", "clips", "states", "default", "transitions"}, where);
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string(name);

    if (j.contains("parameters")) {
        ExpectObject(j["parameters"], where + ", \"parameters\"");
        // A json object is walked in sorted key order, not in the order of the file, so the
        // indices of parameters, clips and states follow their names. Only the transitions, being
        // a list, keep their written order.
        for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it)
            c->parameters.push_back(ParseParameter(it.key(), it.value(), where + ", parameter " + Quoted(it.key())));
    }

    if (j.contains("clips")) {
        ExpectObject(j["clips"], where + ", \"clips\"");
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it)
            c->clips.push_back(ParseClip(it.key(), it.value(), assets, where + ", clip " + Quoted(it.key())));
    }
    // Marks where the named clips end. Clips written inside a state are appended after them: with
    // two named clips at 0 and 1, the first such clip gets index 2.
    const size_t sharedClips = c->clips.size();

    if (!j.contains("states")) Fail(where, "a controller needs \"states\"");
    ExpectObject(j["states"], where + ", \"states\"");
    if (j["states"].empty()) Fail(where, "\"states\" is empty; a controller needs at least one state");
    for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
        const std::string sw = where + ", state " + Quoted(it.key());
        const json& s = it.value();
        CheckKeys(s, {"clip", "speed", "loop"}, sw);
        AnimatorState state;
        state.name = it.key();
        if (s.contains("clip")) {
            const json& clip = s["clip"];
            if (clip.is_string()) {
                const std::string clipName = clip.get<std::string>();
                // Searches the named clips only. A clip written inside a state carries that
                // state's name, so searching the whole list would let another state refer to it by
                // accident, depending on which state came first.
                auto found = std::find_if(c->clips.begin(), c->clips.begin() + static_cast<long>(sharedClips),
                                          [&](const AnimationClip& k) { return k.name == clipName; });
                if (found == c->clips.begin() + static_cast<long>(sharedClips))
                    Fail(sw, "\"clip\" names an unknown clip " + Quoted(clipName) + " (not in \"clips\")");
                state.clip = static_cast<size_t>(found - c->clips.begin());
            } else {
                // States keep an index and not a pointer, because this push_back can move the
                // clips already stored.
                c->clips.push_back(ParseClip(state.name, clip, assets, sw + ", clip"));
                state.clip = c->clips.size() - 1;
            }
            // The clip's flag is copied first so that the state's own "loop", read below, can
            // override it. A state without a clip has clip kNoClip and does not loop unless it
            // says so.
            state.loop = c->clips[state.clip].loop;
        }
        if (s.contains("speed")) {
            state.speed = Number(s["speed"], sw, "\"speed\"");
            if (state.speed < 0) Fail(sw, "\"speed\" must not be negative");
        }
        if (s.contains("loop")) state.loop = Flag(s["loop"], sw, "\"loop\"");
        c->states.push_back(std::move(state));
    }

    // Runs once all states are known. A single state needs no "default", as defaultState is
    // already 0. With several, index 0 would merely be the first name in sorted order, so the
    // choice must be written out.
    if (j.contains("default")) {
        c->defaultState = StateIndex(*c, j["default"], where, "default");
    } else if (c->states.size() > 1) {
        Fail(where, "a controller with more than one state needs \"default\"");
    }

    if (j.contains("transitions")) {
        const json& list = j["transitions"];
        if (!list.is_array()) Fail(where, "\"transitions\" must be a list");
        // The order of the list is kept because transitions are tried in that order. Each may name
        // any state, including ones that sort later, since all states exist by now.
        for (size_t i = 0; i < list.size(); ++i)
            c->transitions.push_back(ParseTransition(*c, list[i], where + ", transition " + std::to_string(i)));
    }
    // Leaves as a pointer to const: the controller can be changed only while it is being built
    // here, and those who share it afterwards read it.
    return c;
}

}  // namespace garden

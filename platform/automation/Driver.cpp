/*
 * Runs the engine from outside, one line of text at a time. HandleLine parses a line as JSON,
 * looks its "cmd" up in the Commands table and runs that handler, which fills in a one-line JSON
 * answer. Handlers that play the game go through the Driver's own methods, which push input events
 * in top-left coordinates and run frames of a fixed length. Handlers report a failure by throwing,
 * and HandleLine turns the exception into an error answer. ReadLine supplies the lines, cut just
 * past the length HandleLine accepts.
 */
#include "platform/Clock.h"
#include "platform/Store.h"
#include "platform/automation/Driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>
#include <time.h>

#include "platform/EngineAccess.h"
#include "platform/Registry.h"
#include "platform/net/Reachability.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace garden {

using json = nlohmann::json;

namespace {
// Only the difference between two readings means anything. A reading of 2 s and 500000 ns gives
// 2000.5.
double ThreadCpuMs() {
    timespec ts{};
#ifdef __EMSCRIPTEN__
    // The page has no thread CPU clock (it reads 0); while a step runs the
    // page's one thread does nothing but the frames, so their elapsed time is it.
    clock_gettime(CLOCK_MONOTONIC, &ts);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
}  // namespace

// Each frame advances the game by kFrameTime, however long it really takes. Zero or a negative
// count runs nothing.
void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!recordCpu) {
            engine_.Frame(kFrameTime);
            continue;
        }
        const double before = ThreadCpuMs();
        engine_.Frame(kFrameTime);
        // The scene name is read after the frame has run, so a frame that switches scenes is
        // counted under the new scene.
        cpuByScene[engine_.scenes().activeSceneName()].push_back(ThreadCpuMs() - before);
    }
}

// Rounds to the nearest whole frame: with a kFrameTime of 0.25, 0.6 seconds is 2.4 frames and runs
// 2. Less than half a frame runs none.
void Driver::StepSeconds(double seconds) { Step(int(std::lround(seconds / double(kFrameTime)))); }

namespace {
// Turns a point measured down from the top into one measured up from the bottom: on a screen 600
// high, (10, 50) becomes (10, 550).
Vec2 ToEngine(Engine& e, Vec2 topLeft) { return {topLeft.x, float(e.screen().height()) - topLeft.y}; }
}  // namespace

// These three push an event and run no frame, so the caller has to Step before the game's frames
// can act on it.
void Driver::PointerDown(Vec2 s) { engine_.input().Push({InputEvent::Type::PointerDown, ToEngine(engine_, s)}); }
void Driver::PointerMove(Vec2 s) { engine_.input().Push({InputEvent::Type::PointerMove, ToEngine(engine_, s)}); }
void Driver::PointerUp(Vec2 s) { engine_.input().Push({InputEvent::Type::PointerUp, ToEngine(engine_, s)}); }

// The active scene is searched first, so its object wins when a persistent one has the same path.
// Null when neither has it.
GameObject* Driver::Object(const std::string& path) const {
    auto& scenes = engine_.scenes();
    if (GameObject* o = scenes.active().FindPath(path)) return o;
    return scenes.persistent().FindPath(path);
}

// Empty when the path finds no object or the object has no screen rectangle. The point is in the
// top-left coordinates the Pointer methods take.
std::optional<Vec2> Driver::CenterOf(const std::string& path) const {
    GameObject* o = Object(path);
    if (!o) return std::nullopt;
    auto r = ScreenRectOf(engine_, *o);
    if (!r) return std::nullopt;
    return Vec2{r->x + r->w / 2, r->y + r->h / 2};
}

// The centre is taken once, before the press, so the release lands on the same point even if the
// object moves in between. True means both events were sent, not that anything reacted to them.
bool Driver::Click(const std::string& path) {
    auto c = CenterOf(path);
    if (!c) return false;
    PointerDown(*c);
    // Press and release get a frame each, so the game can see the pointer held down before it goes
    // up.
    Step();
    PointerUp(*c);
    Step();
    return true;
}

void Driver::Drag(Vec2 from, Vec2 to, int frames) {
    // Keeps the division below away from zero; a count under 1 becomes a single move.
    frames = std::max(frames, 1);
    PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames up to 1, so the last move already reaches the end before the release.
        // From x 0 to 100 in 4 frames the moves are at 25, 50, 75 and 100.
        const float t = float(i) / float(frames);
        PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Step();
    }
    PointerUp(to);
    Step();
}

bool Driver::Drag(const std::string& fromPath, const std::string& toPath, int frames) {
    // Both ends are resolved before any event is pushed, so a missing one leaves the input
    // untouched.
    auto a = CenterOf(fromPath), b = CenterOf(toPath);
    if (!a || !b) return false;
    Drag(*a, *b, frames);
    return true;
}

void Driver::Back() {
    engine_.input().Push({InputEvent::Type::BackDown, {}});
    Step();
    engine_.input().Push({InputEvent::Type::BackUp, {}});
    Step();
}

// ---------------------------------------------------------------- protocol

namespace {

json ColorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// Describes one object for "tree". The fields "screen", "picture", "text" and "color" are left out
// when the object has nothing to give for them, so a reader must not count on them.
json ObjectJson(Engine& e, GameObject& o) {
    json j;
    j["path"] = o.Path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["shown"] = o.activeSelf();
    j["active"] = o.activeInHierarchy();
    json kinds = json::array();
    for (auto& c : o.components())
        if (!c->destroyed()) kinds.push_back(c->kind().name());
    j["components"] = kinds;
    if (auto r = ScreenRectOf(e, o)) j["screen"] = {{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}};
    const Vec3 w = o.position();
    j["world"] = json::array({w.x, w.y, w.z});
    // The first component found decides: an Image without a sprite gives no picture, even if the
    // object also has a SpriteRenderer.
    const Sprite* picture = nullptr;
    if (auto* img = o.GetComponent<Image>()) picture = img->sprite;
    else if (auto* raw = o.GetComponent<RawImage>()) picture = raw->texture;
    else if (auto* sr = o.GetComponent<SpriteRenderer>()) picture = sr->sprite;
    if (picture) j["picture"] = picture->id;
    if (auto* t = o.GetComponent<Text>()) j["text"] = t->text;
    if (auto* g = o.GetComponent<Graphic>()) j["color"] = ColorJson(g->color);
    else if (auto* sr = o.GetComponent<SpriteRenderer>()) j["color"] = ColorJson(sr->color);
    return j;
}

// A whole number field within [lo, hi]; anything else (a fraction, 1e20, a
// text) is refused before it is converted.
int WholeField(const json& cmd, const char* key, int lo, int hi) {
    const json& v = cmd.at(key);
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    // Goes by how the number is written: 5 passes, 5.0 is a fraction to the parser and is refused.
    if (!v.is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" must be a whole number from " + range);
    // Large positive numbers are compared unsigned first, because 18446744073709551615 read as a
    // signed value would turn into -1. The cast of `hi` needs it to be zero or more; `lo` may be
    // negative.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<uint64_t>() <= uint64_t(hi) && int64_t(v.get<uint64_t>()) >= lo
                             : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!inRange) throw std::runtime_error(std::string("\"") + key + "\" must be from " + range);
    return int(v.get<int64_t>());
}

// Anything that is not a number becomes NaN and so fails the range test below, which gives a wrong
// type and a wrong value the same error. A missing field throws from at().
double NumberField(const json& cmd, const char* key, double lo, double hi) {
    const json& v = cmd.at(key);
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    // Written as "not inside" because NaN fails every comparison; testing d < lo || d > hi would
    // let it through.
    if (!(d >= lo && d <= hi))
        throw std::runtime_error(std::string("\"") + key + "\" must be a number from " + json(lo).dump() + " to " +
                                 json(hi).dump());
    return d;
}

Vec2 PointArg(const json& j, const char* xKey = "x", const char* yKey = "y") {
    return {float(NumberField(j, xKey, -Driver::kMaxCoordinate, Driver::kMaxCoordinate)),
            float(NumberField(j, yKey, -Driver::kMaxCoordinate, Driver::kMaxCoordinate))};
}

}  // namespace

// The protocol's commands, one function each: it reads its fields from
// `cmd`, acts, and adds to `answer` (which already says "ok": true). A bad
// field or a failed action is thrown as the error's text.
struct Driver::Commands {
    using Run = void (*)(Driver&, const json& cmd, json& answer);

    // A drag's end: an object's path or an {"x", "y"} point.
    static Vec2 Target(const Driver& d, const json& v) {
        if (v.is_string()) {
            auto c = d.CenterOf(v.get<std::string>());
            if (!c) throw std::runtime_error("no drawn object at path \"" + v.get<std::string>() + "\"");
            return *c;
        }
        if (v.is_object()) return PointArg(v);
        throw std::runtime_error("a target is a path or an {\"x\", \"y\"} point");
    }

    // "frames" wins when both fields are given, and with neither one frame runs. Zero frames is
    // allowed and just reads the frame count.
    static void Step(Driver& d, const json& cmd, json& answer) {
        if (cmd.contains("frames")) {
            d.Step(WholeField(cmd, "frames", 0, kMaxFrames));
        } else if (cmd.contains("seconds")) {
            d.StepSeconds(NumberField(cmd, "seconds", 0, kMaxSeconds));
        } else {
            d.Step(1);
        }
        answer["frame"] = d.engine_.time().frameCount();
    }

    static void Scene(Driver& d, const json&, json& answer) { answer["scene"] = d.engine_.scenes().activeSceneName(); }

    static void Tree(Driver& d, const json&, json& answer) {
        json objects = json::array();
        d.engine_.scenes().ForEachObject([&](GameObject& o) { objects.push_back(ObjectJson(d.engine_, o)); });
        answer["objects"] = std::move(objects);
    }

    // The point is read before the action is judged, so "up" needs valid coordinates too. No frame
    // runs here; a "step" has to follow.
    static void Pointer(Driver& d, const json& cmd, json&) {
        const std::string action = cmd.at("action");
        const Vec2 p = PointArg(cmd);
        if (action == "down") d.PointerDown(p);
        else if (action == "move") d.PointerMove(p);
        else if (action == "up") d.PointerUp(p);
        else throw std::runtime_error("\"action\" is \"down\", \"move\" or \"up\"");
    }

    static void Click(Driver& d, const json& cmd, json&) {
        const std::string path = cmd.at("path");
        if (!d.Click(path)) throw std::runtime_error("no drawn object at path \"" + path + "\"");
    }

    static void Drag(Driver& d, const json& cmd, json&) {
        // Both ends are looked up before the press, so an object that moves during the drag is not
        // followed.
        const Vec2 from = Target(d, cmd.at("from"));
        const Vec2 to = Target(d, cmd.at("to"));
        d.Drag(from, to, cmd.contains("frames") ? WholeField(cmd, "frames", 1, kMaxDragFrames) : 10);
    }

    static void Back(Driver& d, const json&, json&) { d.Back(); }

    static void Store(Driver& d, const json&, json& answer) {
        json values = json::object();
        // Numbers stay JSON numbers and texts stay texts, so a stored 5 and a stored "5" can be
        // told apart.
        for (auto& [k, v] : d.engine_.store().values()) {
            if (std::holds_alternative<int>(v)) values[k] = std::get<int>(v);
            else values[k] = std::get<std::string>(v);
        }
        answer["values"] = std::move(values);
    }

    static void Log(Driver& d, const json&, json& answer) { answer["lines"] = d.engine_.log().TakeLines(); }

    static void Sounds(Driver& d, const json&, json& answer) {
        json plays = json::array();
        for (auto& p : d.engine_.TakeSoundPlays()) plays.push_back(p.source);
        answer["plays"] = std::move(plays);
    }

    static void Animator(Driver& d, const json& cmd, json& answer) {
        const std::string path = cmd.at("path");
        GameObject* o = d.Object(path);
        // The type needs its namespace here, since plain Animator names this function.
        garden::Animator* a = o ? o->GetComponent<garden::Animator>() : nullptr;
        if (!a) throw std::runtime_error("no animator at path \"" + path + "\"");
        answer["state"] = a->currentStateName();
        json flags = json::object();
        for (auto& [k, v] : a->bools()) flags[k] = v;
        answer["flags"] = std::move(flags);
        answer["triggers"] = a->TakeFiredTriggers();
    }

    static void Clock(Driver& d, const json& cmd, json&) {
        const std::string text = cmd.at("set");
        auto t = DateTime::ParseIso(text);
        if (!t) throw std::runtime_error("\"set\" is a date-time YYYY-MM-DDTHH:MM:SS");
        // The pointer form of the cast gives null for any other kind of clock, which is reported
        // below instead of throwing bad_cast.
        auto* manual = dynamic_cast<ManualClock*>(&d.engine_.clock());
        if (!manual) throw std::runtime_error("this run uses the system clock; start with --clock to set it");
        manual->Set(*t);
    }

    static void Screenshot(Driver& d, const json& cmd, json& answer) {
        // Only a plain relative name, kept under the data folder: a command line never picks where files go.
        const std::filesystem::path file = cmd.at("file").get<std::string>();
        // Joining paths with / drops the left side when the right one is absolute or names another
        // root, hence the first tests. The ending is compared exactly, so "a.PNG" is refused.
        if (file.empty() || file.is_absolute() || file.has_root_name() ||
            std::any_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; }) ||
            file.extension() != ".png")
            throw std::runtime_error("\"file\" is a relative name ending in .png, without \"..\"");
        if (!d.screenshot) throw std::runtime_error("this build cannot draw screenshots");
        const std::filesystem::path png = d.engine_.settings().dataDir / "screenshots" / file;
        std::error_code ec;
        // A name may hold subfolders, as in "menu/start.png", so they are made first. Success is
        // judged by `ec`, because the return value is also false when the folder already exists.
        std::filesystem::create_directories(png.parent_path(), ec);
        if (ec || !d.screenshot(png)) throw std::runtime_error("could not write " + png.string());
        answer["path"] = png.string();
    }

    static void Fps(Driver& d, const json& cmd, json& answer) {
        // Applied before the reads below, so the answer shows the new setting.
        if (cmd.contains("show")) d.engine_.SetFrameRateShown(cmd.at("show").get<bool>());
        answer["fps"] = d.engine_.frameRate();
        answer["shown"] = d.engine_.frameRateShown();
    }

    // Reads the reachability probe; "url" changes where the next request asks.
    static void Probe(Driver& d, const json& cmd, json& answer) {
        Reachability& probe = d.engine_.reachability();
        // The address is set before the start, so one command can change it and ask there.
        if (cmd.contains("url")) probe.SetUrl(cmd.at("url").get<std::string>());
        if (cmd.value("start", false)) probe.Start();
        // "wait": up to this many real seconds for a running request to end (frames do not run meanwhile).
        const double wait = cmd.value("wait", 0.0);
        if (!(wait >= 0 && wait <= 30)) throw std::runtime_error("\"wait\" is between 0 and 30 seconds");
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        // With the default wait of 0 the deadline has already passed, so the state is reported as
        // it stands. Otherwise this polls every 2 ms and stops early once the request ends.
        while (probe.state() == Reachability::State::Running && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Indexed by the value of Reachability::State, so the order must match that enum, and a
        // new state needs a name here.
        static constexpr const char* kStates[] = {"idle", "running", "done"};
        answer["url"] = probe.url();
        answer["state"] = kStates[int(probe.state())];
        answer["reachable"] = probe.reachable();
        answer["error"] = probe.error();
    }

    // Per-frame CPU samples by scene since the last "cpu"; "record" switches sampling.
    static void Cpu(Driver& d, const json& cmd, json& answer) {
        // Switching recording off does not lose samples: those gathered so far are still in this
        // answer.
        if (cmd.contains("record")) d.recordCpu = cmd.at("record").get<bool>();
        json scenes = json::object();
        for (const auto& [scene, samples] : d.cpuByScene) scenes[scene] = samples;
        // Emptied after the copy, so the next answer holds only frames run since this one.
        d.cpuByScene.clear();
        answer["recording"] = d.recordCpu;
        answer["scenes"] = std::move(scenes);
    }

    static void Quit(Driver& d, const json&, json&) {
        d.engine_.SetPaused(true);
        d.engine_.Quit();
        d.quit_ = true;
    }

    // Every command by the name a line gives in "cmd" (docs/automation.md).
    static Run Find(std::string_view name) {
        // A handler can be reached only through its entry here. Names match exactly, including
        // case, and an unknown one gives null, which HandleLine reports.
        static constexpr std::pair<std::string_view, Run> kTable[] = {
            {"step", Step},       {"scene", Scene},           {"tree", Tree},   {"pointer", Pointer},
            {"click", Click},     {"drag", Drag},             {"back", Back},   {"store", Store},
            {"log", Log},         {"sounds", Sounds},         {"animator", Animator},
            {"clock", Clock},     {"screenshot", Screenshot}, {"fps", Fps},     {"probe", Probe},
            {"cpu", Cpu},         {"quit", Quit},
        };
        for (const auto& [known, run] : kTable)
            if (known == name) return run;
        return nullptr;
    }
};

// Answers bad input and failed commands alike with "ok": false and the exception's text. What a
// command did before it failed is not undone.
std::string Driver::HandleLine(const std::string& line) {
    json answer;
    try {
        if (line.size() > kMaxLineBytes)
            throw std::runtime_error("a command line holds at most " + std::to_string(kMaxLineBytes) + " bytes");
        const json cmd = json::parse(line);
        // The order matters: looking up a key that a const object lacks is undefined in
        // nlohmann::json, so contains() has to come before the [].
        if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string())
            throw std::runtime_error("a command is a JSON object with a \"cmd\" text");
        const std::string name = cmd["cmd"];
        const Commands::Run run = Commands::Find(name);
        if (!run) throw std::runtime_error("unknown command \"" + name + "\"");
        answer["ok"] = true;
        run(*this, cmd, answer);
    } catch (const std::exception& e) {
        // Replaces the whole answer, so neither the "ok": true set above nor fields a handler had
        // already added remain.
        answer = json{{"ok", false}, {"error", e.what()}};
    }
    // Written without line breaks, to keep one answer per line. Invalid UTF-8, say from a file
    // path, is replaced; by default dump would throw, and here that would be outside the try.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// False only when the input ends before a single byte is read. An empty line gives true with an
// empty `line`, and a last line without a newline still counts.
bool Driver::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Wider than char, so that the byte 0xFF is not taken for the end of the input.
    std::istream::int_type c;
    bool any = false;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        any = true;
        if (c == '\n') return true;
        // Keeps one byte more than the limit and drops the rest while still reading to the
        // newline. With a limit of 10, a 50-byte line is stored as 11 bytes: enough for HandleLine
        // to refuse it, and the next read starts on a new line.
        if (line.size() <= kMaxLineBytes) line.push_back(char(c));
    }
    return any;
}

}  // namespace garden

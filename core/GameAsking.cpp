#include "core/GameAsking.h"

#include <memory>

#include "core/Menu.h"
#include "core/SceneQueries.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace garden {

namespace {

// The questions, under the root canvas of whichever scene has them.
constexpr const char* kAskingPaths[] = {
    "PopUps/PopUpDialog",            // a mini-game's "Back to the map?"
    "PopUps/PopUpDialogBackToMap",   // a level's "Back to map?"
    "PopUps/PopUpParents",           // the grown-ups' corner
    "PopUps/PopUpResetConfirm",      // the corner's "Start over?"
    "PopUps/PopUpTutorial",          // the memory game's first-time tutorial (the fruit
                                     // slice's stops game time itself while open)
    "PopUps/TapScreenToStart",       // the memory game's tap-to-start prompt
};

// Matches the routines' own tolerance for a wait on game time.
constexpr double kTimeSlack = 1e-6;

bool Open(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    const Menu* menu = o.GetComponent<Menu>();
    return !menu || menu->IsOpen();
}

}  // namespace

bool GameIsAsking(Engine& engine) {
    if (!RootCanvas(engine)) return false;
    for (const char* path : kAskingPaths)
        if (const GameObject* o = UnderRootCanvas(engine, path); o && Open(*o)) return true;
    return false;
}

WaitUntil WaitForPlaySeconds(Engine& engine, float seconds) {
    struct Clock {
        double due;               // game time the wait ends at, moved on by each question
        double askedSince = -1;   // game time the open question began, or -1
    };
    const Time& time = engine.time();
    auto clock = std::make_shared<Clock>(Clock{time.time() + seconds});
    return WaitUntil{[clock, &engine, &time] {
        const double now = time.time();
        if (GameIsAsking(engine)) {
            if (clock->askedSince < 0) clock->askedSince = now;
            return false;
        }
        if (clock->askedSince >= 0) {
            clock->due += now - clock->askedSince;
            clock->askedSince = -1;
        }
        return now + kTimeSlack >= clock->due;
    }};
}

}  // namespace garden

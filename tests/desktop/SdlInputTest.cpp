// SDL events become the engine's pointer and back events; no window needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "platform/sdl/Desktop.h"
#include "platform/sdl/SdlInput.h"

namespace garden {
namespace {

using T = InputEvent::Type;

// A 400 × 400 window showing a 100 × 200 game screen at scale 2 between bars
// 100 units wide on either side.
Letterbox Box() {
    // With this box a window point maps to x = (wx - 100) / 2 and y = 200 - wy / 2, because window
    // y grows downwards and game y upwards.
    Letterbox box;
    box.windowWidth = 400;
    box.windowHeight = 400;
    box.area = {100, 0, 200, 400};
    box.contentWidth = 100;
    box.contentHeight = 200;
    return box;
}

// Setting which to SDL_TOUCH_MOUSEID marks the click as one that SDL made from a touch; the
// default stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5 across the 400-unit box is 200.
// Setting touch to SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = touch;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

struct Case {
    std::string name;
    SDL_Event event;
    std::optional<InputEvent> want;
};

TEST(TranslateEvent, MapsEventsIntoTheGameScreen) {
    // Worked through Box(): a press at (120, 40) gives ((120 - 100) / 2, 200 - 40 / 2) = (10,
    // 180). A release at x 50 lies in the left bar and is pulled to x 100, so it gives 0, while a
    // press there is dropped. A finger at (0.5, 0.25) is window point (200, 100), which gives (50,
    // 150).
    const Case cases[] = {
        {"left press in the area", MouseButton(SDL_MOUSEBUTTONDOWN, 120, 40), InputEvent{T::PointerDown, {10, 180}}},
        {"release in the area", MouseButton(SDL_MOUSEBUTTONUP, 300, 400), InputEvent{T::PointerUp, {100, 0}}},
        {"motion", MouseMotion(200, 200), InputEvent{T::PointerMove, {50, 100}}},
        {"top edge is the screen's top (y up)", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0), InputEvent{T::PointerDown, {0, 200}}},
        {"press in the left bar", MouseButton(SDL_MOUSEBUTTONDOWN, 50, 40), std::nullopt},
        {"press in the right bar", MouseButton(SDL_MOUSEBUTTONDOWN, 350, 40), std::nullopt},
        {"release in a bar ends at the area's edge", MouseButton(SDL_MOUSEBUTTONUP, 50, 40), InputEvent{T::PointerUp, {0, 180}}},
        {"motion in a bar is pulled to the edge", MouseMotion(390, 100), InputEvent{T::PointerMove, {100, 150}}},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_RIGHT), std::nullopt},
        {"mouse copy of a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
        {"mouse motion copy of a touch", MouseMotion(200, 200, SDL_TOUCH_MOUSEID), std::nullopt},
        {"finger down (normalised)", Finger(SDL_FINGERDOWN, 0.5f, 0.25f), InputEvent{T::PointerDown, {50, 150}}},
        {"finger motion", Finger(SDL_FINGERMOTION, 0.375f, 0.5f), InputEvent{T::PointerMove, {25, 100}}},
        {"finger up", Finger(SDL_FINGERUP, 0.5f, 1.0f), InputEvent{T::PointerUp, {50, 0}}},
        {"finger down in a bar", Finger(SDL_FINGERDOWN, 0.1f, 0.5f), std::nullopt},
        {"touch copy of the mouse", Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID), std::nullopt},
        {"Escape down", Key(SDL_KEYDOWN, SDLK_ESCAPE), InputEvent{T::BackDown, {}}},
        {"Escape up", Key(SDL_KEYUP, SDLK_ESCAPE), InputEvent{T::BackUp, {}}},
        {"back key down", Key(SDL_KEYDOWN, SDLK_AC_BACK), InputEvent{T::BackDown, {}}},
        {"back key up", Key(SDL_KEYUP, SDLK_AC_BACK), InputEvent{T::BackUp, {}}},
        {"held Escape repeating", Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), std::nullopt},
        {"another key", Key(SDL_KEYDOWN, SDLK_a), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = TranslateEvent(c.event, Box());
        // Stops the test here on a mismatch, since the lines below dereference both optionals.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->type, c.want->type) << c.name;
        // Back events carry a position as well, and must come out with the empty one listed for
        // them.
        EXPECT_FLOAT_EQ(got->position.x, c.want->position.x) << c.name;
        EXPECT_FLOAT_EQ(got->position.y, c.want->position.y) << c.name;
    }
}

TEST(TranslateEvent, IgnoresEventsTheGameDoesNotRead) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    EXPECT_FALSE(TranslateEvent(e, Box()));
    e.type = SDL_MOUSEWHEEL;
    EXPECT_FALSE(TranslateEvent(e, Box()));
}

// The filter remembers between events whether a press was passed on. TranslateEvent alone would
// turn the release at (200, 40) into a PointerUp, and the game would get a release without a
// press.
TEST(PointerFilter, DropsTheReleaseOfAPressThatFellInTheBars) {
    PointerFilter f;
    EXPECT_FALSE(f.Filter(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 40), Box()));
    EXPECT_FALSE(f.Filter(MouseButton(SDL_MOUSEBUTTONUP, 200, 40), Box()));
    // A press in the area afterwards is a press again, and its release is kept.
    EXPECT_EQ(f.Filter(MouseButton(SDL_MOUSEBUTTONDOWN, 200, 40), Box())->type, T::PointerDown);
    // x 50 is in the left bar, but the press was passed on, so its release must follow or the game
    // would keep the pointer down.
    EXPECT_EQ(f.Filter(MouseButton(SDL_MOUSEBUTTONUP, 50, 40), Box())->type, T::PointerUp);
}

TEST(PointerFilter, TheFirstFingerOwnsThePointer) {
    PointerFilter f;
    ASSERT_EQ(f.Filter(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Box())->type, T::PointerDown);
    // 0.6 across is window x 240, well inside the area, so it is ownership and not a bar that
    // drops this finger.
    EXPECT_FALSE(f.Filter(Finger(SDL_FINGERDOWN, 0.6f, 0.5f, 2), Box())) << "a second finger";
    EXPECT_FALSE(f.Filter(Finger(SDL_FINGERMOTION, 0.6f, 0.6f, 2), Box()));
    EXPECT_FALSE(f.Filter(Finger(SDL_FINGERUP, 0.6f, 0.6f, 2), Box()));
    EXPECT_FALSE(f.Filter(MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200), Box())) << "the mouse while a finger is down";
    EXPECT_EQ(f.Filter(Finger(SDL_FINGERMOTION, 0.4f, 0.5f, 1), Box())->type, T::PointerMove);
    EXPECT_EQ(f.Filter(Finger(SDL_FINGERUP, 0.4f, 0.5f, 1), Box())->type, T::PointerUp);
    // Free again: another finger may take it.
    EXPECT_EQ(f.Filter(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2), Box())->type, T::PointerDown);
}

// A fresh filter has seen no press, and neither of these events needs one.
TEST(PointerFilter, PassesTheBackKeyAndHover) {
    PointerFilter f;
    EXPECT_EQ(f.Filter(Key(SDL_KEYDOWN, SDLK_ESCAPE), Box())->type, T::BackDown);
    EXPECT_EQ(f.Filter(MouseMotion(200, 200), Box())->type, T::PointerMove);
}

TEST(DesktopLayout, KeepsTheGamesAspectInAnyWindow) {
    // Portrait 9:16 in a square window: full height, centred horizontally.
    Letterbox box = DesktopLayout(1000, 1000, 1000, 1000, ScreenOrientation::Portrait);
    EXPECT_EQ(box.contentHeight, 1000);
    // 1000 * 9 / 16 is 562.5, rounded up to 563. The bars share the other 437 units, and 218.5
    // becomes a whole 218 for the area's origin.
    EXPECT_EQ(box.contentWidth, 563);
    EXPECT_FLOAT_EQ(box.area.x, 218);
    EXPECT_FLOAT_EQ(box.area.y, 0);
    // Landscape: full width, centred vertically.
    box = DesktopLayout(1000, 1000, 1000, 1000, ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(box.contentWidth, 1000);
    EXPECT_EQ(box.contentHeight, 563);
    EXPECT_FLOAT_EQ(box.area.y, 218);
    // A tall window: bars above and below.
    box = DesktopLayout(540, 1200, 540, 1200, ScreenOrientation::Portrait);
    EXPECT_EQ(box.contentWidth, 540);
    // 540 * 16 / 9 = 960, which leaves (1200 - 960) / 2 = 120 above.
    EXPECT_EQ(box.contentHeight, 960);
    EXPECT_FLOAT_EQ(box.area.y, 120);
}

TEST(DesktopLayout, AHighDensityWindowGivesTheGameItsPixels) {
    // The first pair is the window's size in the units of mouse events, the second its size in
    // pixels: area stays in window units while the content size takes the pixels.
    const Letterbox box = DesktopLayout(540, 960, 1080, 1920, ScreenOrientation::Portrait);
    EXPECT_EQ(box.contentWidth, 1080);
    EXPECT_EQ(box.contentHeight, 1920);
    EXPECT_FLOAT_EQ(box.area.w, 540);
    // A click in the window's middle is the middle of the game's screen.
    const auto e = TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), box);
    ASSERT_TRUE(e);
    // Two pixels to a unit: x = 270 * 2 = 540 and y = 1920 - 480 * 2 = 960.
    EXPECT_FLOAT_EQ(e->position.x, 540);
    EXPECT_FLOAT_EQ(e->position.y, 960);
}

}  // namespace
}  // namespace garden

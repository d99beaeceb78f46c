/*
 * Drives the SDL input backend with hand-made events and checks what reaches Input and the
 * WindowEvents listeners. The small helpers fill an SDL_Event and push it onto SDL's queue;
 * nothing is visible until Step runs an engine frame that drains it. Positions go in with SDL's
 * top-left origin and come out with a bottom-left one, on a screen fixed at 1280 by 720. The
 * controller test uses a virtual SDL joystick instead, and the last test calls WindowEvents
 * directly without the engine.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine::test::input {
namespace {

// The SDL backend fed with events pushed onto SDL's own queue: the same path a window's events take.
class InputSdlDevices : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Engine::Initialize();
        // The expected positions below depend on this size: an SDL y of 20 must read 720 - 20 =
        // 700.
        Screen::SetSize(1280, 720);
        Engine::AddSystem(Input::CreateInputSystem({.devices = true, .mouseAsTouch = true}));
        // Pushed events need SDL's event subsystem, which the input system added above has to have
        // started by now.
        ASSERT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u) << SDL_GetError();
        listener =
            WindowEvents::AddListener([this](const WindowEvent& event) { windowEvents.push_back(event); });
        // One frame passes before the test body, so start-up work does not mix with the events a
        // test pushes.
        Step();
    }

    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture is destroyed.
        WindowEvents::RemoveListener(listener);
        Engine::Shutdown();
    }

    static void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            Engine::RunFrame(1.0f / 60.0f);
        }
    }

    // SDL_PushEvent copies the event into its queue, so a local one is enough. It returns 1 on
    // success, 0 when a filter drops the event and a negative value on error. A failed ASSERT
    // leaves this helper but not the test that called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Sets the keycode and leaves the scancode at zero, so keys must be recognised by sym. A
    // nonzero repeat marks an auto-repeat from a key held down.
    static void Key(SDL_Keycode sym, bool down, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        Push(event);
    }

    // Position and relative movement are separate inputs: x and y set the pointer, xrel and yrel
    // feed the mouse axes. SDL does not derive one from the other for pushed events, so callers
    // supply both.
    static void MouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        Push(event);
    }

    static void MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }

    // For a size change data1 is the width and data2 the height; the other kinds used here leave
    // both at zero.
    static void Window(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        Push(event);
    }

    int listener = 0;
    std::vector<WindowEvent> windowEvents;
};

TEST_F(InputSdlDevices, KeyboardEventsBecomeKeysAndRepeatsAreIgnored) {
    Key(SDLK_w, true);
    Key(SDLK_LSHIFT, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Key(SDLK_w, false);
    // The repeat arrives after the release in the same frame. Taken as a press, it would leave W
    // held with no release to follow.
    Key(SDLK_w, true, 1);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "a late auto-repeat does not press the key again";
    Key(SDLK_F13, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift)) << "keys outside the table are dropped quietly";
}

TEST_F(InputSdlDevices, MouseMovementDrivesPositionAndMouseAxes) {
    MouseMotion(100, 20, 4, -2);
    MouseMotion(110, 20, 6, 0);
    Step();
    EXPECT_EQ(Input::MousePosition(), (Vector2{110.0f, 700.0f})) << "origin moves to the bottom left";
    EXPECT_TRUE(Input::MousePresent());
    // Movement within a frame adds up, 4 + 6 = 10 pixels, while the position keeps the last
    // event's value.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-5f) << "10 pixels at 0.1 per pixel";
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), 0.2f, 1e-5f) << "screen y grows downwards";
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "movement lasts one frame";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    Push(wheel);
    Step();
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::MouseScrollDelta().y, 2.0f);
}

TEST_F(InputSdlDevices, TheLeftButtonIsAFingerWhileMouseAsTouchIsOn) {
    MouseButton(SDL_BUTTON_LEFT, true, 50, 70);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The button event carries its own position, so the touch starts in the right place without
    // any motion before it: 720 - 70 = 650.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50.0f, 650.0f}));
    MouseMotion(60, 70, 10, 0);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10.0f, 0.0f}));
    MouseButton(SDL_BUTTON_LEFT, false, 60, 70);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    MouseButton(SDL_BUTTON_RIGHT, true, 60, 70);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::TouchCount(), 0) << "only the left button touches";
}

TEST_F(InputSdlDevices, NoMouseFingerWhenTheSettingIsOffOrThePointerLocked) {
    struct Case {
        const char* name;
        bool mouseAsTouch;
        CursorLockMode lock;
    };

    const Case cases[] = {{"setting off", false, CursorLockMode::None},
                          {"pointer locked", true, CursorLockMode::Locked}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Input::SetMouseAsTouch(test.mouseAsTouch);
        Cursor::SetLockState(test.lock);
        MouseButton(SDL_BUTTON_LEFT, true, 5, 5);
        Step();
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::TouchCount(), 0);
        // Releasing and stepping lets the next case start with the button up.
        MouseButton(SDL_BUTTON_LEFT, false, 5, 5);
        Step();
    }
}

TEST_F(InputSdlDevices, MouseEventsSynthesisedFromTouchesAreIgnored) {
    // SDL can turn touches into mouse events and marks them with this id. Counting them would
    // report one contact as both finger and mouse.
    MouseMotion(300, 300, 50, 50, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_FALSE(Input::MousePresent());
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputSdlDevices, FingersAreNumberedFromZeroInScreenPixels) {
    Finger(SDL_FINGERDOWN, 555, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.25 * 1280 = 320 across, and 720 - 0.25 * 720 = 540 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{320.0f, 540.0f}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Finger(SDL_FINGERMOTION, 777, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 555, 0.25f, 0.25f);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The finger goes from y 0.5 to 0.25, which is 360 to 540 in screen pixels, so moving up gives
    // a positive 180.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{0.0f, 180.0f}));
    Finger(SDL_FINGERDOWN, 888, 0.1f, 0.1f);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 777 keeps number 1 and index 0, and the new contact takes the freed number 0 at index
    // 1. List order follows arrival, so an index is not a finger number.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the lowest free number is reused";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputSdlDevices, WindowEventsReachListeners) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    ASSERT_EQ(windowEvents.size(), 5u);
    EXPECT_EQ(windowEvents[0].type, WindowEventType::QuitRequested);
    EXPECT_EQ(windowEvents[1].type, WindowEventType::Resized);
    EXPECT_EQ(windowEvents[1].width, 800);
    EXPECT_EQ(windowEvents[1].height, 600);
    EXPECT_EQ(windowEvents[2].type, WindowEventType::Minimized);
    EXPECT_EQ(windowEvents[3].type, WindowEventType::Restored);
    EXPECT_EQ(windowEvents[4].type, WindowEventType::FocusGained);
}

TEST_F(InputSdlDevices, LosingFocusReleasesEverythingHeld) {
    Key(SDLK_d, true);
    MouseButton(SDL_BUTTON_LEFT, true, 10, 10);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::D));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    ASSERT_FALSE(windowEvents.empty());
    EXPECT_EQ(windowEvents.back().type, WindowEventType::FocusLost);
    // No release was pushed for the key, button or finger; the focus loss alone must produce them.
    // Another window may receive the real ones, which would leave input stuck.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Two touches: the left button's mouse finger and the real one. Both are cancelled, not ended,
    // so that they do not count as finished taps.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

TEST_F(InputSdlDevices, AGameControllerDrivesSticksAndButtons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring the full set of axes and buttons lets the test address them by SDL's controller
    // constants.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
        GTEST_SKIP() << "this SDL build has no virtual joysticks: " << SDL_GetError();
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // Gives the backend a frame to notice the new device before its state changes.
    Step();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // SDL's stick y grows downwards, so -32768 is fully up and the sign is flipped.
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "stick up reads positive";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetButton("Submit"));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    Step();
    // 3000 of 32767 is about 0.09 of full travel.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "inside the stick's dead zone";
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Step(2);
    // The stick was still fully up and the button still down when the device went away.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "a removed controller leaves nothing held";
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton0));
}

TEST(WindowEventList, ListenersRunInOrderAndMayRemoveThemselves) {
    std::vector<int> calls;
    // Declared before the lambda, which reads it by reference when called; by then AddListener has
    // returned the token.
    int second = 0;
    const int first = WindowEvents::AddListener([&](const WindowEvent&) { calls.push_back(1); });
    second = WindowEvents::AddListener([&](const WindowEvent&) {
        calls.push_back(2);
        WindowEvents::RemoveListener(second);
    });
    const int third =
        WindowEvents::AddListener([&](const WindowEvent&) { throw std::runtime_error("broken"); });
    const int fourth = WindowEvents::AddListener([&](const WindowEvent&) { calls.push_back(4); });
    WindowEvents::Raise({WindowEventType::FocusLost, 0, 0});
    WindowEvents::Raise({WindowEventType::FocusGained, 0, 0});
    // The first raise records 1, 2 and 4, the second 1 and 4 because listener 2 has removed
    // itself. The throwing one sits before 4, so its exception must be caught inside Raise.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4, 1, 4})) << "a throwing listener does not stop the others";
    // The listeners refer to local variables and the list outlives this test, so the remaining
    // ones are removed here.
    for (int token : {first, third, fourth}) {
        WindowEvents::RemoveListener(token);
    }
}

} // namespace
} // namespace engine::test::input

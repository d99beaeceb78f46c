/*
 * Turns SDL events into the engine's input state and window events. Once Open has started the
 * subsystems, each Pump applies the cursor settings and then drains the SDL queue through Handle,
 * which routes events by type to the shared GlobalInput() or to WindowEvents. Finger and
 * controller events pass through maps kept in Impl, because SDL's finger ids have to become small
 * numbers and the open controllers are merged into one reading. Without a successful Open, Pump
 * and Close do nothing.
 */
#include "engine/input/detail/SdlDevices.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Cursor.h"
#include "engine/input/WindowEvents.h"
#include "engine/input/detail/InputState.h"

#include <SDL.h>
#include <algorithm>

#include <bitset>
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace engine::detail {
namespace {

// Goes by the key's symbol, not its place on the keyboard, so the result follows the user's
// layout. A key without an entry gives nullopt, and Handle drops it.
std::optional<KeyCode> TranslateKey(SDL_Keycode sym) {
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) {
        // SDL codes letters and digits by their ASCII values, so this cast relies on KeyCode using
        // the same numbers: SDLK_a is 97 and becomes KeyCode 97.
        return static_cast<KeyCode>(sym);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        // SDL's function key codes carry a high flag bit, so only the distance from F1 is used: F5
        // lies 4 past F1. KeyCode::F1 to F12 have to stay consecutive for this.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    }
    switch (sym) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        return std::nullopt;
    }
}

/// Mouse button index as the key table numbers them: 0 left, 1 right, 2 middle, 3 and 4 the extra ones.
std::optional<int> TranslateMouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return std::nullopt;
    }
}

/// Window coordinates to screen pixels (origin bottom left), through the window's drawable scale.
struct PixelMapping {
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    // Keeps a scale of 1 when the id is 0, the window no longer exists or a size is not positive,
    // so callers get a usable mapping and nothing is divided by zero.
    static PixelMapping ForWindow(Uint32 windowId) {
        PixelMapping mapping;
        SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
        if (window == nullptr) {
            return mapping;
        }
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        if (windowWidth > 0 && windowHeight > 0 && drawableWidth > 0 && drawableHeight > 0) {
            mapping.scaleX = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
            mapping.scaleY = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
        }
        return mapping;
    }

    // SDL counts y down from the top, so y is scaled first and then taken from the screen height.
    // With a scale of 2 and a height of 1200, window point (100, 50) becomes (200, 1100).
    Vector2 Position(int x, int y) const {
        return {static_cast<float>(x) * scaleX,
                static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY};
    }

    // A movement has no origin, so y only changes sign and the screen height stays out of it: at a
    // scale of 2, (3, 5) becomes (6, -10).
    Vector2 Delta(int x, int y) const {
        return {static_cast<float>(x) * scaleX, -static_cast<float>(y) * scaleY};
    }
};

// SDL reports fingers as fractions of the window with y down, so no drawable scale is needed. On a
// 1600 by 1200 screen, (0.25, 0.25) becomes (400, 900).
Vector2 FingerPosition(float normalizedX, float normalizedY) {
    return {normalizedX * static_cast<float>(Screen::Width()),
            (1.0f - normalizedY) * static_cast<float>(Screen::Height())};
}

// The negative side of a Sint16 reaches one step further, so -32768 would give slightly less than
// -1 without the clamp. The sign stays SDL's, where a stick pushed down reads positive.
float ControllerAxisValue(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

struct SdlDevices::Impl {
    struct Controller {
        SDL_GameController* handle = nullptr;
        std::array<float, kControllerAxisCount> axes{};
        std::bitset<kJoystickButtonCount> buttons;
    };

    bool open = false;
    std::map<SDL_JoystickID, Controller> controllers;
    // SDL's finger ids are arbitrary; the touch list numbers fingers from 0, lowest free first.
    std::map<SDL_FingerID, int> fingerIds;
    // Empty means unknown. An empty optional compares unequal to any setting, so the next
    // ApplyCursor sends the setting to SDL again.
    std::optional<CursorLockMode> appliedLock;
    std::optional<bool> appliedVisible;

    void ApplyCursor();
    void Handle(const SDL_Event& event);
    void HandleWindow(const SDL_WindowEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void AddController(int deviceIndex);
    void RemoveController(SDL_JoystickID id);
    void ControllerAxis(const SDL_ControllerAxisEvent& event);
    void ControllerButton(const SDL_ControllerButtonEvent& event, bool down);
    void RefreshControllerState();
    int AssignFinger(SDL_FingerID id);
    void Close();
};

void SdlDevices::Impl::ApplyCursor() {
    // Nothing is recorded as applied while the video subsystem is down, so a later Pump tries
    // again once it is up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    const CursorLockMode lock = Cursor::LockState();
    const bool visible = Cursor::Visible();
    if (appliedLock != lock) {
        SDL_Window* window = SDL_GetKeyboardFocus() != nullptr ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus();
        // Relative mode and the grab are both set on a change, so going from Locked to Confined
        // also switches relative mode off.
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        // The grab needs a window. While none has focus, appliedLock keeps its old value and the
        // whole step is repeated on the next Pump.
        if (window != nullptr) {
            SDL_SetWindowGrab(window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
            appliedLock = lock;
        }
    }
    if (appliedVisible != visible) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible = visible;
    }
}

void SdlDevices::Impl::Handle(const SDL_Event& event) {
    InputState& state = GlobalInput();
    switch (event.type) {
    case SDL_QUIT:
        WindowEvents::Raise({WindowEventType::QuitRequested, 0, 0});
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        ReleaseEverything();
        WindowEvents::Raise({WindowEventType::Minimized, 0, 0});
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        WindowEvents::Raise({WindowEventType::Restored, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // KeyStates::Set ignores a repeat of a held key, but after ReleaseAll a repeat from a key
        // still under the finger would count as a new press, so repeats are dropped here.
        if (event.key.repeat == 0) {
            if (const auto key = TranslateKey(event.key.keysym.sym)) {
                state.keys.Set(*key, event.type == SDL_KEYDOWN);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // Mouse events that SDL makes up from touches carry this id. The finger events already
        // report the same contact, so taking both would count it twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            const PixelMapping mapping = PixelMapping::ForWindow(event.motion.windowID);
            MouseMoved(mapping.Position(event.motion.x, event.motion.y),
                       mapping.Delta(event.motion.xrel, event.motion.yrel));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            if (const auto button = TranslateMouseButton(event.button.button)) {
                const PixelMapping mapping = PixelMapping::ForWindow(event.button.windowID);
                MouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN,
                            mapping.Position(event.button.x, event.button.y));
            }
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            const float notches = event.wheel.preciseY;
            // With a flipped ("natural") wheel SDL reports the opposite sign; negating restores
            // the wheel's own direction. preciseY may be a fraction, so 0.5 flipped is passed on
            // as -0.5.
            MouseScrolled(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event.tfinger);
        break;
    // For an added controller `which` is a device index, but for a removed one it is the instance
    // id, so the two handlers take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED:
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        ControllerAxis(event.caxis);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        ControllerButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default:
        break;
    }
}

void SdlDevices::Impl::HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    // The event carries window coordinates, while Resized is raised with drawable pixels: an 800
    // by 600 window at a scale of 2 reports 1600 by 1200. The event's own size is used only if the
    // window cannot be found.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = event.data1;
        int height = event.data2;
        if (SDL_Window* window = SDL_GetWindowFromID(event.windowID)) {
            SDL_GL_GetDrawableSize(window, &width, &height);
        }
        WindowEvents::Raise({WindowEventType::Resized, width, height});
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Grabs and relative mode are dropped by the platform while the window is away.
        appliedLock.reset();
        WindowEvents::Raise({WindowEventType::FocusGained, 0, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseEverything();
        // Later motion or lift events of these fingers then find no entry and are ignored, and the
        // next touch-down starts again at 0.
        fingerIds.clear();
        WindowEvents::Raise({WindowEventType::FocusLost, 0, 0});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        WindowEvents::Raise({WindowEventType::Minimized, 0, 0});
        break;
    case SDL_WINDOWEVENT_RESTORED:
        WindowEvents::Raise({WindowEventType::Restored, 0, 0});
        break;
    default:
        break;
    }
}

// Gives a known finger its existing number, otherwise the lowest one not in use. With 0, 1 and 2
// down and 1 lifted, the next finger gets 1.
int SdlDevices::Impl::AssignFinger(SDL_FingerID id) {
    if (const auto found = fingerIds.find(id); found != fingerIds.end()) {
        return found->second;
    }
    int candidate = 0;
    while (std::any_of(fingerIds.begin(), fingerIds.end(),
                       [candidate](const auto& entry) { return entry.second == candidate; })) {
        ++candidate;
    }
    fingerIds.emplace(id, candidate);
    return candidate;
}

void SdlDevices::Impl::HandleFinger(const SDL_TouchFingerEvent& event) {
    if (event.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    TouchTracker& touches = GlobalInput().touches;
    const Vector2 position = FingerPosition(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) {
        touches.Press(AssignFinger(event.fingerId), position);
        return;
    }
    // Motion and lift count only for a finger with an entry; one forgotten on focus loss stays
    // ignored until it touches down again.
    const auto found = fingerIds.find(event.fingerId);
    if (found == fingerIds.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        touches.Move(found->second, position);
    } else {
        touches.Release(found->second, position);
        // The number is free at once, even if the tracker has yet to report the end.
        // TouchTracker::Latch holds back a new contact with the same number until it has.
        fingerIds.erase(found);
    }
}

void SdlDevices::Impl::AddController(int deviceIndex) {
    // Opening a controller that is already open raises SDL's reference count, which is why the
    // duplicate path below closes the handle once and leaves the first one valid.
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        Log::Warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    // Later axis, button and removal events name the controller by this instance id, so it is the
    // map key; the device index can change as controllers come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (controllers.count(id) != 0) {
        // Already open (SDL also announces controllers that were present at start-up).
        SDL_GameControllerClose(handle);
        return;
    }
    controllers[id].handle = handle;
    const char* name = SDL_GameControllerName(handle);
    Log::Info(std::string("Input: game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlDevices::Impl::RemoveController(SDL_JoystickID id) {
    const auto found = controllers.find(id);
    if (found == controllers.end()) {
        return;
    }
    SDL_GameControllerClose(found->second.handle);
    controllers.erase(found);
    // With the entry gone, the merge releases buttons that only this controller held and drops its
    // share of the axes. Without it they would stay as last reported.
    RefreshControllerState();
}

void SdlDevices::Impl::ControllerAxis(const SDL_ControllerAxisEvent& event) {
    const auto found = controllers.find(event.which);
    // The axis number comes from the event and indexes a fixed array, so it is checked first.
    // Events from controllers that are not open are ignored as well.
    if (found == controllers.end() || event.axis >= kControllerAxisCount) {
        return;
    }
    found->second.axes[event.axis] = ControllerAxisValue(event.value);
    RefreshControllerState();
}

void SdlDevices::Impl::ControllerButton(const SDL_ControllerButtonEvent& event, bool down) {
    const auto found = controllers.find(event.which);
    // SDL's button number is used unchanged as the joystick button index, so SDL's button 0 (A)
    // becomes JoystickButton0.
    if (found == controllers.end() || event.button >= kJoystickButtonCount) {
        return;
    }
    found->second.buttons.set(event.button, down);
    RefreshControllerState();
}

// Rebuilds the merged state from all open controllers after any change, so one controller cannot
// wipe out what another still holds.
void SdlDevices::Impl::RefreshControllerState() {
    InputState& state = GlobalInput();
    std::array<float, kControllerAxisCount> axes{};
    std::bitset<kJoystickButtonCount> buttons;
    for (const auto& [id, controller] : controllers) {
        for (std::size_t axis = 0; axis < axes.size(); ++axis) {
            // The strongest deflection wins whatever its sign: 0.2 on one controller and -0.7 on
            // another give -0.7. On a tie the first one found stays.
            if (std::fabs(controller.axes[axis]) > std::fabs(axes[axis])) {
                axes[axis] = controller.axes[axis];
            }
        }
        buttons |= controller.buttons;
    }
    state.controllerAxes = axes;
    for (int button = 0; button < kJoystickButtonCount; ++button) {
        // Every button is set each time, but Set records an edge only where the state differs. A
        // button held on two controllers is released when the second one lets go.
        state.keys.Set(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button),
                       buttons.test(static_cast<std::size_t>(button)));
    }
}

// Handles are closed before the subsystem that owns them shuts down. SDL counts subsystem starts,
// so this quit balances the one in Open and leaves other users running; the flag keeps a second
// call from quitting twice.
void SdlDevices::Impl::Close() {
    if (!open) {
        return;
    }
    for (auto& [id, controller] : controllers) {
        SDL_GameControllerClose(controller.handle);
    }
    controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    open = false;
}

SdlDevices::SdlDevices() : impl(std::make_unique<Impl>()) {
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
SdlDevices::~SdlDevices() {
    impl->Close();
}

bool SdlDevices::Open() {
    // Touches and the mouse are kept apart here; mouse-as-touch is the input module's own setting.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On failure `open` stays false, so Pump and the destructor leave SDL alone.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Input: SDL devices are unavailable, only scripted input works: ") +
                     SDL_GetError());
        return false;
    }
    impl->open = true;
    return true;
}

void SdlDevices::Pump() {
    if (!impl->open) {
        return;
    }
    // Runs before the events, so a lock that FocusGained marks as unknown is applied again on the
    // next Pump, not in this one.
    impl->ApplyCursor();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        impl->Handle(event);
    }
}

} // namespace engine::detail

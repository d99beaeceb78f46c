/*
 * Translates between key codes and their text names through one table, built on first use and
 * shared by all lookups. Both directions are linear searches, and a code counts as known exactly
 * when the table holds a name for it. KeyCode::None has no entry, so it is unknown.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The irregular names are written out, and runs of consecutive codes are filled in by loops, which
// therefore rely on the enum's numbering staying unbroken within each run.
const std::vector<std::pair<KeyCode, std::string>>& Table() {
    static const std::vector<std::pair<KeyCode, std::string>> table = [] {
        std::vector<std::pair<KeyCode, std::string>> entries = {
            {KeyCode::Backspace, "backspace"},
            {KeyCode::Tab, "tab"},
            {KeyCode::Return, "return"},
            {KeyCode::Escape, "escape"},
            {KeyCode::Space, "space"},
            {KeyCode::Delete, "delete"},
            {KeyCode::KeypadEnter, "enter"},
            {KeyCode::Insert, "insert"},
            {KeyCode::Home, "home"},
            {KeyCode::End, "end"},
            {KeyCode::PageUp, "page up"},
            {KeyCode::PageDown, "page down"},
            {KeyCode::UpArrow, "up"},
            {KeyCode::DownArrow, "down"},
            {KeyCode::RightArrow, "right"},
            {KeyCode::LeftArrow, "left"},
            {KeyCode::RightShift, "right shift"},
            {KeyCode::LeftShift, "left shift"},
            {KeyCode::RightControl, "right ctrl"},
            {KeyCode::LeftControl, "left ctrl"},
            {KeyCode::RightAlt, "right alt"},
            {KeyCode::LeftAlt, "left alt"},
        };
        for (int digit = 0; digit <= 9; ++digit) {
            entries.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit),
                                 std::to_string(digit));
        }
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            // Letter codes equal the ASCII values of the lowercase letters ('a' is 97, as is
            // KeyCode::A), so the character itself is the code.
            entries.emplace_back(static_cast<KeyCode>(letter), std::string(1, letter));
        }
        for (int function = 1; function <= 12; ++function) {
            // Function keys count from 1, hence the - 1: "f1" gets 282 and "f12" gets 293.
            entries.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + function - 1),
                                 "f" + std::to_string(function));
        }
        for (int button = 0; button <= 6; ++button) {
            entries.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button),
                                 "mouse " + std::to_string(button));
        }
        for (int button = 0; button < kJoystickButtonCount; ++button) {
            entries.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button),
                                 "joystick button " + std::to_string(button));
        }
        return entries;
    }();
    return table;
}

} // namespace

// The returned view points into the static table, so it stays valid after the call.
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [code, name] : Table()) {
        if (code == key) {
            return name;
        }
    }
    return {};
}

bool IsKnownKeyCode(int value) {
    return !KeyCodeName(static_cast<KeyCode>(value)).empty();
}

// Names are tried before numbers, and the match is case-sensitive. So "5" is the digit key Alpha5
// (code 53), not code 5, while "32" matches no name and is read as the number of Space.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [code, entry] : Table()) {
        if (entry == name) {
            return code;
        }
    }
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole text must be used up by the number, so "32x" is refused, as is a number too large
    // for int. A number without a table entry, such as "10", also gives nullopt.
    if (error == std::errc() && end == name.data() + name.size() && name.size() > 1 &&
        IsKnownKeyCode(number)) {
        return static_cast<KeyCode>(number);
    }
    return std::nullopt;
}

} // namespace engine

#pragma once

namespace rt {

// Key codes of the key events (Event::key_code), as the device numbers them. Letters
// arrive as their capitals' codes ('A' to 'Z'), digits as '0' to '9'.
//
// Escape is delivered as Back unless an input field holds the keyboard focus (see
// Runtime::key_down), so every back-end hands the runtime Escape as it stands.
struct Key {
    Key() = delete;

    static constexpr int Back = 16777238;  // the device's back key
    static constexpr int Menu = 16777234;  // the device's menu key
    static constexpr int Backspace = 8;
    static constexpr int Tab = 9;
    static constexpr int Enter = 13;
    static constexpr int Escape = 27;
    static constexpr int End = 35;
    static constexpr int Home = 36;
    static constexpr int Left = 37;
    static constexpr int Up = 38;
    static constexpr int Right = 39;
    static constexpr int Down = 40;
    static constexpr int Delete = 46;
    // Function keys of a desktop keyboard: the SDL back-end delivers F1 as Menu and keeps
    // F11 (full screen) to itself.
    static constexpr int F1 = 112;
    static constexpr int F11 = 122;
};

}  // namespace rt

#pragma once
#include <cstdint>
#include <functional>

namespace rt {

class Node;

enum class EventType {
    EnterFrame,
    MouseDown,
    MouseUp,
    Click,
    DoubleClick,
    RollOver,
    RollOut,
    MouseMove,
    KeyDown,
    KeyUp,
    TextInput,
    Activate,
    Deactivate,
    Resize,
    FocusIn,
    FocusOut,
    WindowFocusIn,   // the program's window got the keyboard focus back (broadcast)
    KeyFocusChange,  // the keyboard asks to move the focus away (Tab in an input field)
};

struct Event {
    EventType type;
    Node* target = nullptr;           // where the event was dispatched
    Node* current_target = nullptr;   // whose listener runs now
    double stage_x = 0, stage_y = 0;  // pointer position in stage pixels
    int key_code = 0;
    bool shift_key = false;  // Shift held with a key event
    char32_t char_code = 0;
    const char* text = nullptr;  // UTF-8 text of a TextInput event
    bool propagation_stopped = false;
    bool default_prevented = false;

    void stop_propagation() { propagation_stopped = true; }
    void prevent_default() { default_prevented = true; }
};

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;

}  // namespace rt

#include "runtime/sdl/SdlNativeAlert.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Extension.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

std::vector<std::string> split_labels(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

class SdlNativeAlert : public Extension {
public:
    explicit SdlNativeAlert(SDL_Window* w) : window_(w) {}
    Value call(ExtensionContext& ctx, const std::string& fn, const List& args) override {
        if (fn != "showAlertWithTitleAndMessage") throw std::runtime_error("NativeAlert: unknown function " + fn);
        auto arg = [&](size_t i) { return i < args.size() ? args[i].as_text() : std::string(); };
        std::string title = arg(0), message = arg(1), close = arg(2);
        std::vector<std::string> labels = {close.empty() ? "OK" : close};
        for (auto& l : split_labels(arg(3))) labels.push_back(l);
        // A dismissal (Escape, Enter, the window's close box) answers with the last button,
        // the one that changes least ("later" in a three-button dialog, "OK" alone).
        int last = static_cast<int>(labels.size()) - 1;
        std::vector<SDL_MessageBoxButtonData> buttons;
        for (size_t i = 0; i < labels.size(); ++i) {
            Uint32 flags = static_cast<int>(i) == last
                               ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT
                               : 0;
            buttons.push_back({flags, static_cast<int>(i), labels[i].c_str()});
        }
        SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,       window_,        title.c_str(), message.c_str(),
                                static_cast<int>(buttons.size()), buttons.data(), nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            // Callers wait for exactly one answer (the rate prompt holds the input lock until
            // then): a box that cannot be shown is answered as a dismissal.
            trace(std::string("[NativeAlert] message box failed: ") + SDL_GetError());
            pressed = last;
        }
        ctx.post_status("ALERT_CLOSED", std::to_string(pressed < 0 ? last : pressed));
        return {};
    }

private:
    SDL_Window* window_;
};

}  // namespace

void install_sdl_native_alert(SDL_Window* parent) {
    ExtensionContext::register_extension("com.brenmoor.extension.NativeAlert", [parent](const std::string&) {
        return std::make_shared<SdlNativeAlert>(parent);
    });
}

}  // namespace rt

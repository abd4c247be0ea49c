#include "runtime/sdl/SdlNativeAlert.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Extension.h"
#include "runtime/NativeAlertProtocol.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

class SdlNativeAlert : public Extension {
public:
    explicit SdlNativeAlert(SDL_Window* w) : window_(w) {}
    Value call(ExtensionContext& ctx, const std::string& fn, const List& args) override {
        if (fn != native_alert::kShow) throw std::runtime_error("NativeAlert: unknown function " + fn);
        native_alert::Request request = native_alert::Request::from(args);
        std::vector<std::string> labels = request.buttons();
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
        SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                window_,
                                request.title.c_str(),
                                request.message.c_str(),
                                static_cast<int>(buttons.size()),
                                buttons.data(),
                                nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            // Callers wait for exactly one answer (the rate prompt holds the input lock until
            // then): a box that cannot be shown is answered as a dismissal.
            trace(std::string("[NativeAlert] message box failed: ") + SDL_GetError());
            pressed = last;
        }
        ctx.post_status(native_alert::kClosed, std::to_string(pressed < 0 ? last : pressed));
        return {};
    }

private:
    SDL_Window* window_;
};

}  // namespace

void install_sdl_native_alert(SDL_Window* parent) {
    ExtensionContext::register_extension(
        native_alert::kExtensionId, [parent](const std::string&) { return std::make_shared<SdlNativeAlert>(parent); });
}

}  // namespace rt

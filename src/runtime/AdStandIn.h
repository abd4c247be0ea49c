#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Extension.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"

namespace rt {

// The desktop stand-in of an advertising extension (Chartboost or AdMob, by the calls and
// events of runtime/AdExtensions.h). It loads an interstitial or a rewarded video on the
// runtime clock without any network, shows it as a plain card over the whole stage
// ("Advertisement" and a close button), closes it by itself after show_ms, and reports the
// events the real extension would. It runs where the device is Linux (Android's kernel).
class AdStandIn : public Extension {
public:
    enum class Network { Chartboost, AdMob };

    explicit AdStandIn(Network network);
    ~AdStandIn() override;

    // Registers a fresh stand-in under the network's extension id and returns it.
    static std::shared_ptr<AdStandIn> install(Network network);
    // Both stand-ins (the desktop program), and their removal while the runtime still runs.
    static void install_all();
    static void uninstall_all();

    int load_delay_ms = 400;  // from a cache call to its loaded event
    int show_ms = 5000;       // how long the card stays up by itself
    bool fill = true;         // whether loads succeed

    struct Call {
        std::string function;
        std::string argument;  // the first argument as text
    };
    const std::vector<Call>& calls() const { return calls_; }
    size_t count(const std::string& function) const;

    // The card on the stage, or null.
    std::shared_ptr<Container> card() const { return card_; }
    bool showing() const { return card_ != nullptr; }
    // The card's close button, in stage pixels (for a press).
    Rect close_button() const;
    // Closes the card as its close button does.
    void close();

    Value call(ExtensionContext& ctx, const std::string& function, const List& args) override;

private:
    enum class Kind { Interstitial, Rewarded };
    void Cache(Kind kind, const std::string& id);
    void Show(Kind kind, const std::string& id);
    void Closed(bool played_out);
    void Send(const char* code, const std::string& level);
    void Draw();
    static bool DeviceSupported();

    Network network_;
    bool started_ = false;
    std::weak_ptr<ExtensionContext> ctx_;
    std::vector<Call> calls_;
    // Loaded ads by kind: Chartboost keeps one per location, AdMob the one ready of each kind.
    std::set<std::string> cached_[2];
    std::vector<TimerId> loads_;
    std::shared_ptr<Container> card_;
    Kind showing_kind_ = Kind::Interstitial;
    std::string showing_id_;
    TimerId close_timer_ = 0;
    int drawn_w_ = 0, drawn_h_ = 0;
    Rect close_rect_;
};

}  // namespace rt

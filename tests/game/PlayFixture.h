#pragma once
// The play objects on a headless 1920 x 1080 stage with English installed: a small level of
// rectangles (one drawn inside a larger one, one near the top), a recorder of every command
// on the rules' bus, and helpers that tap and drag in field pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/SENDRECEIVE/Command.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "runtime/Library.h"
#include "runtime/Svg.h"

namespace play_test {

using rt::Value;

// Every command that reaches it, with its parameters, in order.
struct BusLog {
    std::shared_ptr<OReceiver> receiver = std::make_shared<OReceiver>();
    std::vector<std::pair<std::string, Value>> commands;
    BusLog() {
        for (const char* name : {Command::ChangeTime, Command::DecreaseTime, Command::TimeEnd, Command::AddScoreSound,
                                 Command::CurrentObjectSound, Command::WrongObjectSound, Command::RemoveObject})
            receiver->AddListener(name, [this, name](const Value& p) { commands.emplace_back(name, p); });
    }
    int Count(const std::string& aName) const {
        int n = 0;
        for (auto& c : commands) n += c.first == aName;
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : commands) out.push_back(c.first);
        return out;
    }
    const Value& Last(const std::string& aName) const {
        static const Value none;
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (it->first == aName) return it->second;
        return none;
    }
    void Clear() { commands.clear(); }
};

// Targets in picture units (the clip's own 600 x 600): n1 large, n2 small inside n1 (listed
// after it, so only the sort puts it on top), n3 near the top edge, n4 a second shape of 3.
inline const char* kLevelSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 600">
<g id="Masks">
<rect id="n1" x="100" y="200" width="200" height="200" fill="#ff0000"/>
<rect id="n2" x="180" y="280" width="40" height="40" fill="#00ff00"/>
<rect id="n3" x="400" y="10" width="60" height="40" fill="#0000ff"/>
<rect id="n3a" x="420" y="480" width="50" height="60" fill="#0000ff"/>
</g></svg>)";

inline Value SmallLevel() {
    auto doc = rt::SvgDocument::parse(kLevelSvg, "", "test level");
    auto clip = std::make_shared<rt::SymbolClass>("test", "Masks", std::move(doc));
    auto picture = std::make_shared<rt::BitmapData>(600, 600, false, 0xFFE8DCC4u);
    picture->fill_rect({0, 0, 300, 300}, 0xFF867051u);
    Value list =
        Value::list({Value::list({1, "n1"}), Value::list({2, "n2"}), Value::list({3, "n3"}), Value::list({3, "n3a"})});
    return Value::list({Value(clip), Value(picture), list, 4});
}

struct PlayFixture : hub_test::HubFixture {
    BusLog bus;
    std::unique_ptr<OGGame> game;

    PlayFixture() : HubFixture(1920, 1080) {
        English();
        SConfig::language = "en";
        UI::ReInit();
    }
    ~PlayFixture() override {
        if (game) game->Free();
    }

    // Rules of a level with the field on the stage at design (40, 15), as the play window
    // places it.
    OGGame& Start(const Value& aLevel, int aTime = 300, double aSize = 550, bool aTutorial = false) {
        game = std::make_unique<OGGame>(aLevel, aTime, bus.receiver, aSize, aTutorial);
        game->Field()->Pos(40, 15);
        hb->stage().add_child(game->Field());
        return *game;
    }
    OGField& Field() { return *game->Field(); }

    // A field point (device pixels from the square's corner) in stage pixels.
    rt::Point Stage(rt::Point aField) { return Field().local_to_global(aField); }
    // A field point of a picture point (picture units), unzoomed.
    rt::Point AtPicture(double aX, double aY) {
        double k = Field()._sizeS / 600;
        return {aX * k, aY * k};
    }
    void Tap(rt::Point aField) {
        rt::Point s = Stage(aField);
        hb->click(s.x, s.y);
    }
    void Drag(rt::Point aFrom, rt::Point aTo) {
        rt::Point a = Stage(aFrom), b = Stage(aTo);
        hb->pointer_down(a.x, a.y);
        hb->pointer_move(b.x, b.y);
        hb->pointer_up(b.x, b.y);
    }
    // Runs frames of 1/60 s until ms have passed.
    void Wait(double aMs) { hb->run_for(aMs); }
};

}  // namespace play_test

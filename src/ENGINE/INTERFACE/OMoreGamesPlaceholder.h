#pragma once
#include <string>

#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/SubscriptionGroup.h"

// A plain full-screen more-games window: a panel, the game's name and a close button.
// The close button and the back key ask the support system to hide it.
class OMoreGamesPlaceholder : public OWindow {
public:
    explicit OMoreGamesPlaceholder(std::string aGameName);
    void Init() override;
    void Free() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;

private:
    std::string iGameName;
    rt::NodePtr iClose;
    rt::SubscriptionGroup iKeys;  // the back key on the stage
};

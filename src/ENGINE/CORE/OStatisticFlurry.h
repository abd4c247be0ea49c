#pragma once
#include <map>
#include <string>

#include "ENGINE/CORE/OStatisticSystem.h"

// Turns each report into a named analytics event with text parameters, keeping the little
// state the events need in the save file. The sending itself is its subclass's.
class OStatisticFlurry : public OStatisticSystem {
public:
    using Params = std::map<std::string, std::string>;
    using OStatisticSystem::OStatisticSystem;

    // "1: 00-30 sec" ... "8: 60-.. min"; "null" for a negative duration.
    static std::string SecondsLabel(double aSeconds);
    // "01: 00-05 min" ... "11: 30-.. day"; "null" for a negative span.
    static std::string MinutesLabel(double aMinutes);
    // Decimal with leading zeros up to the width; a longer number is not cut.
    static std::string Pad(long long aValue, int aWidth);
    // Minutes since 1970, to the nearest whole minute.
    static double NowMinutes();

protected:
    void Start(const std::string& aKey) override { startSession(aKey); }
    void clickButton(const std::string& aType, const rt::List& aArgs) override;
    void showedWindow(const std::string& aType) override;
    void gameLoaded(int aPlatform, const std::string& aLanguage) override;
    void nameEnteredEvent() override;
    void languageChangedEvent(const std::string& aLanguage) override;
    void startLevelEvent(int aGameLevel, int aRealLevel, bool aHasOpponent) override;
    void endLevelEvent(bool aIsWin, bool aHasBonus) override;

    virtual void dispose() {}
    virtual void endTimedEvent() {}
    virtual void logError() {}
    virtual void logEvent(const std::string&, const Params& = {}) {}
    virtual void setAppVersion() {}
    virtual void setLocation() {}
    virtual void setUserAge() {}
    virtual void setUserGender() {}
    virtual void setUserId() {}
    virtual void startSession(const std::string&) {}
    virtual void startTimedEvent() {}

    bool _isPlayClicked = false;
    std::string _currentLanguage;
    int _gameLevel = -1;
    int _realLevel = 0;
    int _levelTime = -1;
    bool _hasOpponent = false;
};

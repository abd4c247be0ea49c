#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/ORateSystem.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/ReturnWatch.h"
#include "runtime/SubscriptionGroup.h"

// The rate prompt as a native three-button dialog in the device's language; the rate
// button opens the game's store page.
class ORateSystemANDROID : public ORateSystem {
public:
    static inline const std::string kRateURLPattern = "market://details?id=@app_id@";
    static constexpr int kReturnTimeLimit = 15000;
    static inline std::string rateURL = kRateURLPattern;
    // Longest wait for the player's return from the store before the rate answer is given.
    static inline int sReturnTimeLimit = kReturnTimeLimit;

    struct Row {
        std::string title, firstButton, secondButton, mainFirstText, mainSecondText;
    };
    static const std::vector<Row>& objectVector();
    static size_t RowFor(const std::string& aLanguage);

    ORateSystemANDROID(std::string aGameStoreId, std::string aGameName,
                       const std::optional<std::string>& aRateUrlPattern = std::nullopt);
    ~ORateSystemANDROID() override;

protected:
    void showDialog(HideCallBack aOnHide) override;

private:
    void OnClose(const std::string& aIndex);
    void Answer(int aCode);

    HideCallBack _onHideCallBack;
    std::shared_ptr<NativeAlert> _nativeAlert;
    rt::Signal<const NativeAlertEvent&>::Id iCloseId = 0;
    rt::SubscriptionGroup iKeys;  // the back key while the dialog is up
    // The return from the store page: activation or the window's focus, at the latest
    // after sReturnTimeLimit.
    rt::ReturnWatch iReturnWatch;
};

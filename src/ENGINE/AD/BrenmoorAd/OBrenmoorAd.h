#pragma once
#include <optional>

#include "ENGINE/AD/Ad.h"
#include "runtime/PictureLoader.h"
#include "runtime/Value.h"

namespace ENGINE::AD {

// The publisher's banner between levels: the large picture of a weighted random game of
// the cross-promotion list, centred in an area of the ad layer; a press opens the game's
// link. It stays until the ad is killed, which removes it and runs the show's callback.
class OBrenmoorAd : public Ad {
public:
    // Rectangles in design units; each one given replaces its default.
    explicit OBrenmoorAd(std::optional<rt::Rect> aRect = std::nullopt, std::optional<rt::Rect> aAdRect = std::nullopt);

    rt::Value currentAdData;
    rt::Rect rect{0, 25, 800, 300};   // the area the picture is centred in
    rt::Rect adRect{0, 0, 512, 256};  // the picture's size
    std::shared_ptr<rt::PictureLoader> iAdLoader;

    // The base Init with an empty language, whatever language is given.
    void Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage = "en") override;
    void ShowInterLevelAd(Callback aCallback) override;

protected:
    void AdFinished() override;

private:
    void AddBanners();
    void RemoveBanners();
    void OnLoaded();
    rt::ListenerId iDownId = 0;
};

}  // namespace ENGINE::AD

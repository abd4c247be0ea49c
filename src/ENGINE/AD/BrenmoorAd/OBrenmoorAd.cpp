/*
 * Puts a cross-promotion picture on the ad layer for the time of a show between levels.
 * ShowInterLevelAd lets the base hold the callback, then AddBanners picks a game from
 * OAdController and starts loading its picture, which OnLoaded scales and centres. Ending the show
 * goes through AdFinished, which removes the picture before the base runs the callback.
 */
#include "ENGINE/AD/BrenmoorAd/OBrenmoorAd.h"

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "runtime/Trace.h"

namespace ENGINE::AD {

OBrenmoorAd::OBrenmoorAd(std::optional<rt::Rect> aRect, std::optional<rt::Rect> aAdRect) : Ad(0) {
    if (aRect) rect = *aRect;
    if (aAdRect) adRect = *aAdRect;
}

void OBrenmoorAd::Init(const std::shared_ptr<rt::Container>& aApp, const std::string&) { Ad::Init(aApp, ""); }

void OBrenmoorAd::ShowInterLevelAd(Callback aCallback) {
    Ad::ShowInterLevelAd(std::move(aCallback));
    AddBanners();
}

void OBrenmoorAd::AdFinished() {
    // Removal comes first because the callback may start another show, whose new picture would
    // otherwise be taken down here.
    RemoveBanners();
    Ad::AdFinished();
}

void OBrenmoorAd::AddBanners() {
    RemoveBanners();  // a second show before the kill replaces the first picture
    // Without a controller, a picked game or a container the show goes on with no picture, and its
    // callback still waits for KillAd.
    if (!OAdController::instanse) return;
    currentAdData = OAdController::instanse->getGameDataRandom();
    if (!currentAdData.is_record()) return;
    auto app = iApp.lock();
    if (!app) return;
    iAdLoader = std::make_shared<rt::PictureLoader>();
    iAdLoader->limits.max_bytes = OAdController::kMaxImageBytes;
    iAdLoader->limits.max_side = OAdController::kMaxImageSide;
    iAdLoader->button_mode = true;
    iAdLoader->on_complete = [this] { OnLoaded(); };
    iAdLoader->on_error = [](const std::string&) { rt::trace("[OBrenmoorAd] ERROR: Ошибка загрузки изображения"); };
    // The press handler keeps its own record, so it does not depend on this object or on a later
    // pick.
    rt::Value data = currentAdData;
    iDownId = iAdLoader->add_listener(rt::EventType::MouseDown, [data](rt::Event&) {
        OStatisticSystem::clickBannerInGame(data["gameId"].as_text());
        OAdController::OpenLink(data["url"].as_text());
    });
    iAdLoader->load(currentAdData["screen"].as_text());
    app->add_child(iAdLoader);
    OStatisticSystem::showedIngameBannerWindow();
}

void OBrenmoorAd::OnLoaded() {
    auto picture = iAdLoader ? iAdLoader->content() : nullptr;
    if (!picture || !picture->bitmap_data) return;
    double k = OGlobal::Scale;
    double w = adRect.width * k, h = adRect.height * k;
    picture->smoothing = true;
    // The axes are scaled separately, so the picture fills adRect whatever its proportions. With
    // the default rectangles and a Scale of 2, a 1024x1024 bitmap gets scales 1 and 0.5 and lands
    // at x = 288, y = 94.
    picture->scale_x = w / picture->bitmap_data->width();
    picture->scale_y = h / picture->bitmap_data->height();
    picture->x = rect.x * k + (rect.width * k - w) / 2;
    picture->y = rect.y * k + (rect.height * k - h) / 2;
}

void OBrenmoorAd::RemoveBanners() {
    if (!iAdLoader) return;
    if (auto* parent = iAdLoader->parent()) parent->remove_child(iAdLoader);
    iAdLoader->remove_listener(iDownId);
    iDownId = 0;
    // Cleared before unload so that no late load result calls back into this object.
    iAdLoader->on_complete = nullptr;
    iAdLoader->on_error = nullptr;
    iAdLoader->unload();
    iAdLoader.reset();
}

}  // namespace ENGINE::AD

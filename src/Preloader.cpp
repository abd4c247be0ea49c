#include "Preloader.h"

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "Partner.h"
#include "Quorvane2.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"

Preloader::Preloader(std::function<void()> aCallBack) : iCallBack(std::move(aCallBack)) {}

Preloader::~Preloader() {
    if (iConfigLoader) iConfigLoader->Free();
}

void Preloader::AddedToStage() {
    iStage = stage();
    // Above the application, which the stage took after the preloader.
    iStage->set_child_index(std::static_pointer_cast<rt::Node>(shared_from_this()), iStage->num_children() - 1);
    // A text-entry control takes the keyboard focus for a moment and is disposed of, while
    // a container that asks for no keyboard stands on the stage: the platform then shows no
    // keyboard of its own over the game.
    auto plain = std::make_shared<rt::Container>();
    iStage->add_child(plain);
    auto entry = std::make_shared<rt::InputField>();
    iStage->add_child(entry);
    rt::Runtime::get().set_focus(entry.get());
    iStage->remove_child(entry);
    rt::Runtime::get().set_focus(nullptr);
    iStage->remove_child(plain);

    iStageListeners.listen(*iStage, rt::EventType::Deactivate, [this](rt::Event&) { flag_activate = false; });
    iStageListeners.listen(*iStage, rt::EventType::Activate, [this](rt::Event&) {
        flag_activate = true;
        if (flag_complete) WaitNormalSize();
    });
}

void Preloader::addApplication() {
    OSAppLoader::addApplication();
    Partner::iAdManager->initializeAsync([this] { startLoad(); });
}

void Preloader::startLoad() {
    if (iConfigLoader || iStarted) return;
    std::shared_ptr<rt::Node> root;
    if (OApplication::sInstance) root = OApplication::sInstance->weak_from_this().lock();
    iConfigLoader = std::make_unique<SConfigLoader>([this] { StartGame(); }, root);
}

bool Preloader::Landscape() const {
    rt::Stage& s = rt::Runtime::get().stage();
    return s.stage_width() >= s.stage_height();
}

void Preloader::StartGame() {
    if (iStarted) return;
    flag_complete = true;
    if (!flag_activate) return;
    if (!Landscape()) {
        WaitNormalSize();
        return;
    }
    iStarted = true;
    iTimers.cancel();
    iStageListeners.cancel();
    iStage = nullptr;
    if (iConfigLoader) {
        // Released after this turn of the loop: the loader is still reporting its end.
        iConfigLoader->Free();
        std::shared_ptr<SConfigLoader> done(iConfigLoader.release());
        rt::Runtime::get().post([done] {});
    }
    OConfiguration::init(SConfigLoader::getXMLFile("config.xml").get(),
                         SConfigLoader::getXMLFile("config-engine").get());
    Quorvane2::isStartGame = true;
    if (iCallBack) iCallBack();
    set_visible(false);
}

void Preloader::WaitNormalSize() {
    if (iStarted || !flag_activate) return;
    iTimers.cancel();
    if (!Landscape()) {
        rt::Runtime::get().stage().requested_aspect_ratio = "landscape";
        iTimers.timeout(kRetryMs, [this] { WaitNormalSize(); });
        return;
    }
    StartGame();
}

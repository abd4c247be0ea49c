#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OMoreGames.h"
#include "ENGINE/UTILS/SStrings.h"
#include "runtime/Browser.h"
#include "runtime/Xml.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"
#include "support/TempStorage.h"

using ENGINE::AD::OAdController;

namespace {

struct MoreGamesTest : ::testing::Test {
    rt::HeadlessBackend hb{1920, 1080};
    testing_support::TempStorage storage;
    std::shared_ptr<OApplication> app;
    MoreGamesTest() {
        OGlobal::Reset();
        OSupportSystem::Reset();
        OAdController::Reset();
        rt::set_url_opener([](const std::string&) {});
        OFileSystem::Reset();
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
        std::ifstream in(qvtest::SourceDir() + "/package_files/localized/en/text.xml");
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = rt::xml::parse(ss.str());
        SStrings::AddStrings(doc->document_element());
        app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2");
        OSupportSystem::setMainConfiguration(app.get(), nullptr);
    }
    ~MoreGamesTest() override {
        OSupportSystem::Reset();
        OAdController::Reset();
        app->Free();
        hb.stage().remove_child(app);
        rt::set_url_opener(nullptr);
        OFileSystem::Reset();
        OConfiguration::Reset();
        OGlobal::Reset();
    }
};

}  // namespace

TEST_F(MoreGamesTest, Picture) {
    OSupportSystem::setAdConfiguration(OSupportSystem::WindowClassOf<OMoreGames>(), 3025, "Quorvane 2", 5,
                                       "http://127.0.0.1:1");
    hb.frames(3);
    OSupportSystem::showMoreGames();
    hb.frames(5);
    hb.write_png(qvtest::PicturePath("more_games_1920x1080"));
    auto t0 = std::chrono::steady_clock::now();
    hb.frames(20);
    printf("frame ms %.2f\n",
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20);
    {
        auto w = std::dynamic_pointer_cast<OMoreGames>(hb.stage().child_at(1));
        auto t = [&](const char* what) {
            auto t0 = std::chrono::steady_clock::now();
            hb.frames(10);
            printf("%s %.2f\n", what,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 10);
        };
        t("all");
        w->spBg->set_visible(false);
        t("no bg");
        w->spWindow->set_visible(false);
        t("no panel");
        w->spGameList()->set_visible(false);
        t("no strip");
        w->iCancel->set_visible(false);
        t("no close");
        w->spBg->set_visible(true);
        t("bg only");
    }
    OSupportSystem::hideMoreGames();
    hb.frames(2);
    hb.resize(1080, 1440);
    OSupportSystem::showMoreGames();
    hb.frames(5);
    hb.write_png(qvtest::PicturePath("more_games_portrait"));
}

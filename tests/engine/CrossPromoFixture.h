/*
 * Gives each test fresh engine singletons and takes them down again, since they are static and
 * would otherwise carry state from one test into the next. InstallBuiltIn or InstallList fills the
 * temporary package, Start creates the controller against a service address, and Settle and Tick
 * drive it by running frames and moving the clock. Sinks set in the constructor append to the
 * vectors that the counting helpers read.
 */
#pragma once
// The cross-promotion tests' world: a headless stage, temporary install (package) and
// storage directories, a loopback cross-promotion service that serves lists and pictures,
// and the trace lines, analytics events and opened links collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OStatisticFlurryANDROID.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "engine/CrossPromoData.h"
#include "engine/CrossPromoService.h"
#include "runtime/AnalyticsLog.h"
#include "runtime/Bitmap.h"
#include "runtime/Browser.h"
#include "runtime/Device.h"
#include "runtime/Library.h"
#include "runtime/Package.h"
#include "runtime/PictureLoader.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"
#include "support/TempPackage.h"
#include "support/TempStorage.h"

namespace xpromo {

using ENGINE::AD::OAdController;
namespace fs = std::filesystem;

struct Fixture : ::testing::Test {
    rt::HeadlessBackend hb;
    testing_support::TempStorage storage;
    // Initialised before package, so it holds the directory in force before the temporary one
    // exists; InstallBuiltIn copies from it. Keep this order.
    std::string built_package = rt::package_dir();
    testing_support::TempPackage package;
    Service service;
    std::vector<std::string> traces;
    std::vector<std::string> links;
    std::shared_ptr<rt::AnalyticsLog> analytics = rt::AnalyticsLog::install();
    std::string saved_language = rt::Device::get().language;

    // The resets come first so that the init calls start from nothing. saved_language has already
    // been read by then, as members are initialised before this body sets "en".
    explicit Fixture(int w = 800, int h = 600) : hb(w, h) {
        OGlobal::Reset();
        OAdController::Reset();
        OFileSystem::Reset();
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
        OStatisticSystem::init<OStatisticFlurryANDROID>(nullptr, "KEY");
        rt::Library::get().set_root(qvtest::SourceDir() + "/assets");
        rt::Device::get().language = "en";
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        rt::set_url_opener([this](const std::string& u) { links.push_back(u); });
    }
    // Members are destroyed after this body, so the service and both directories still exist while
    // the controller is reset and its requests are cancelled. The sinks capture this and have to
    // be cleared before the fixture goes.
    ~Fixture() override {
        OAdController::Reset();
        rt::http::cancel_all();
        OStatisticSystem::Reset();
        rt::AnalyticsLog::uninstall();
        rt::set_trace_sink(nullptr);
        rt::set_url_opener(nullptr);
        OFileSystem::Reset();
        OConfiguration::Reset();
        OGlobal::Reset();
        rt::Device::get().language = saved_language;
    }

    // The package's built-in list and pictures (as the build made them), copied into the
    // temporary install directory, with the game's icon.
    void InstallBuiltIn() {
        // The iterator does not descend into subdirectories, and it throws if the build left no
        // such directory.
        for (auto& e : fs::directory_iterator(built_package + "/ad/5"))
            package.copy(e.path().string(), "ad/5/" + e.path().filename().string());
        package.copy(built_package + "/icons/256.png", "icons/256.png");
    }
    // A built-in list of our own (its pictures are small PNGs).
    void InstallList(const std::vector<Game>& games, const std::string& lastUpdated = "1000") {
        package.write("ad/5/list.xml", ListXml(games, lastUpdated));
        // The names end in .jpg though the bytes are PNG.
        for (auto& g : games)
            for (auto& i : g.images) package.write("ad/5/" + i.id + ".jpg", Png(8, 8));
        package.write("icons/256.png", Png(16, 16, 0xFFC9A45C));
    }

    // The reference is to the static instance, which the destructor resets, so it must not outlive
    // the fixture.
    OAdController& Start(const std::string& base) {
        OAdController::init(3025, 5, base);
        return *OAdController::instanse;
    }
    // Frames until the controller has no refresh and no list load left.
    bool Settle() {
        // The instance is looked up again for each check. Without any list moreGamesXML stays
        // unset, so the result is false once Pump runs out of time.
        return Pump(hb, [] {
            auto* c = OAdController::instanse;
            return c && c->moreGamesXML && !c->prRefreshing() && rt::http::in_flight() == 0;
        });
    }
    // One tick of the 30-minute refresh timer.
    void Tick() {
        // The clock jumps a whole interval at once and a single frame follows; a refresh begun
        // there is not waited for, which is Settle's part.
        hb.advance_clock(OAdController::sAutoUpdateInterval);
        hb.frame(1);
    }

    size_t Traced(const std::string& prefix) const {
        size_t n = 0;
        // rfind from position 0 matches only at the start, so this adds 1 for a line that begins
        // with the prefix.
        for (auto& t : traces) n += t.rfind(prefix, 0) == 0;
        return n;
    }
    size_t Events(const std::string& name) const {
        size_t n = 0;
        for (auto& e : analytics->entries) n += e.kind == "event" && e.name == name;
        return n;
    }
    // Searches from the newest entry back. The pointer leads into the log itself, so read it
    // before more events are recorded; null means no such event.
    const rt::AnalyticsLog::Entry* LastEvent(const std::string& name) const {
        for (auto it = analytics->entries.rbegin(); it != analytics->entries.rend(); ++it)
            if (it->kind == "event" && it->name == name) return &*it;
        return nullptr;
    }
    // An empty name gives the directory itself, with its trailing slash, as CacheFiles uses it.
    std::string Cache(const std::string& name = "") const { return storage.path + "/ad/cache/" + name; }
    std::string New(const std::string& name = "") const { return storage.path + "/ad/new/" + name; }
    std::vector<std::string> CacheFiles() const { return rt::storage::list(Cache()); }
};

}  // namespace xpromo

#pragma once
// A fresh process for the hub: a headless 1280 x 720 stage scaled as the program scales it,
// the game's art, a temporary storage directory, the trace lines, and helpers that put text
// files and language rows where the configuration loader would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "runtime/Library.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/PixelTest.h"
#include "support/TempStorage.h"

namespace hub_test {

struct HubFixture : testing_support::FreshState {
    std::unique_ptr<rt::HeadlessBackend> hb;
    testing_support::TempStorage storage;
    std::vector<std::string> traces;

    explicit HubFixture(int aWidth = 1280, int aHeight = 720) {
        hb = std::make_unique<rt::HeadlessBackend>(aWidth, aHeight);
        rt::Library::get().set_root(qvtest::SourceDir() + "/assets");
        rt::xml::set_ignore_whitespace(false);  // as the configuration loader leaves it
        OGlobal::AppName("Quorvane2");
        OGlobal::prStage(&hb->stage());
        OGlobal::Rescale(nullptr, false);
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
    }
    ~HubFixture() override { rt::set_trace_sink(nullptr); }

    // A text file as the loader keeps it, under its id.
    static void AddTexts(const std::string& aId, const std::string& aXml) {
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(aXml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
        SConfigLoader::sFiles.push_back({aId, SLoadData::XML(doc), "xml"});
    }
    // The package's text file of a language.
    static void AddPackageTexts(const std::string& aLang) {
        auto doc = std::make_shared<pugi::xml_document>();
        std::string path = qvtest::SourceDir() + "/package_files/localized/" + aLang + "/text.xml";
        ASSERT_TRUE(doc->load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) << path;
        SConfigLoader::sFiles.push_back({"text_" + aLang, SLoadData::XML(doc), "xml"});
    }
    // English as the shipped configuration has it, with its texts.
    static void English() {
        AddPackageTexts("en");
        SConfig::list_language.push_back({"en", "text_en", "English", "UI_EN"});
    }

    bool Traced(const std::string& aPart) const {
        return std::any_of(traces.begin(), traces.end(),
                           [&](const std::string& l) { return l.find(aPart) != std::string::npos; });
    }
};

}  // namespace hub_test

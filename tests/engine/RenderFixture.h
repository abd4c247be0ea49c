/*
 * Prepares what tests that draw text and gel surfaces need: the font symbol, and an effect with
 * colours and filters registered under the key "GEL", which are then looked up by name. Trace
 * output goes into a list that traced() searches, so a test can check for reported problems.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "runtime/Bitmap.h"
#include "runtime/Image.h"
#include "runtime/Library.h"
#include "runtime/Trace.h"
#include "support/FreshState.h"
#include "support/PixelTest.h"

namespace qvtest {

// Fresh engine state, the asset library, the font symbol, and a gel skin with a few of the
// game's colours and filters. Trace lines are collected.
struct RenderFixture : testing_support::FreshState {
    std::vector<std::string> traces;
    rt::Value font;
    std::shared_ptr<OEffectGelSimple> gel;

    void SetUp() override {
        // The root has to be set before the symbol is requested, because the library is read from
        // there.
        rt::Library::get().set_root(SourceDir() + "/assets");
        font = rt::Library::get().symbol("library", "OFont");
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        gel = std::make_shared<OEffectGelSimple>();
        OEffects::RegisterEffect("GEL", gel);
        // Hue is in degrees, as red 0, green 120 and blue 240 show; the other values are fractions
        // of 1. iSH stays 0 for every colour.
        auto color = [](double h, double s, double b, double ss, double sb) {
            return rt::Value::record({{"iCH", h}, {"iCS", s}, {"iCB", b}, {"iSS", ss}, {"iSB", sb}, {"iSH", 0}});
        };
        OEffects::RegisterColor("GEL", "red", color(0, 0.5, 0.99, 0.9, 0.6));
        OEffects::RegisterColor("GEL", "green", color(120, 0.5, 0.99, 0.9, 0.6));
        OEffects::RegisterColor("GEL", "blue", color(240, 0.3, 0.99, 0.9, 0.6));
        OEffects::RegisterColor("GEL", "white", color(0, 0, 0.97, 0, 0.7));
        auto filter = [](double border, double angle, double sd) {
            return rt::Value::record({{"iBorder", border}, {"iAngle", angle}, {"iF0SD", sd}});
        };
        OEffects::RegisterFilter("GEL", "text 30", filter(8, 90, 3));
        OEffects::RegisterFilter("GEL", "text 20", filter(8, 90, 3));
        OEffects::RegisterFilter("GEL", "border", filter(8, 60, 3));
        // The "ns" filters have an iF0SD of 0; this one otherwise equals "border".
        OEffects::RegisterFilter("GEL", "border ns", filter(8, 60, 0));
        OEffects::RegisterFilter("GEL", "spanel ns", filter(16, 90, 0));
    }
    // The sink holds this fixture's address, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { rt::set_trace_sink(nullptr); }
    // Counts lines, not occurrences: a line holding the part twice adds one, and an empty part
    // matches every line.
    size_t traced(const std::string& part) const {
        size_t n = 0;
        for (auto& t : traces) n += t.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace qvtest

/*
 * Checks how OConfiguration merges properties from an application and an engine XML document,
 * picks values by platform and falls back to defaults. Each test sets the device's OS name if it
 * matters, calls init with the parsed documents or nulls, then reads the static getters. That
 * state is shared by all getters, so a test has to call init again before other documents or a new
 * OS name count.
 */
#include <gtest/gtest.h>

#include "ENGINE/AD/OAdPlatform.h"
#include "ENGINE/CORE/OConfiguration.h"
#include "runtime/Device.h"
#include "runtime/Settings.h"
#include "runtime/Xml.h"
#include "support/FreshState.h"

namespace {
struct ConfigTest : testing_support::FreshState {
    // Gives every test a known platform: this name resolves to id 5 unless a test changes it.
    ConfigTest() { rt::Device::get().os_name = "Linux 6.1"; }
    // The properties are pasted in unescaped, so they must be well-formed XML.
    static std::shared_ptr<pugi::xml_document> Doc(const char* props) {
        return rt::xml::parse(std::string("<root><application>") + props + "</application></root>");
    }
};
}  // namespace

TEST_F(ConfigTest, FirstPropertyWinsAndTheApplicationDocumentComesFirst) {
    auto app = Doc(R"(<property name="game-id">7</property><property name="game-id">8</property>
                      <property name="platform-name" platform="">app</property>)");
    auto engine = Doc(R"(<property name="game-id">9</property><property name="game-store-id">eng</property>
                         <property name="platform-name">engine</property>)");
    // Here game-id has three candidates, 7, 8 and 9, and 7 is met first. Only the engine document
    // has game-store-id, so the search goes on to it.
    OConfiguration::init(app.get(), engine.get());
    EXPECT_TRUE(OConfiguration::isInit());
    EXPECT_EQ(OConfiguration::prGameId(), 7);
    EXPECT_EQ(OConfiguration::prGameStoreId(), "eng");
    EXPECT_EQ(OConfiguration::prPlatformName(), "app");  // an empty platform attribute: all platforms
}

TEST_F(ConfigTest, PlatformResolution) {
    auto app = Doc(R"(<property name="rate-level" platform="5">7</property>
                      <property name="rate-level">3</property>
                      <property name="rate-shift" platform="2">1</property>)");
    struct Case {
        const char* os;
        // On iPhone (2) the rate-level entry for platform 5 is skipped and the general 3 is taken,
        // while rate-shift matches and gives 1. Elsewhere rate-shift has no match and keeps its
        // default of 100. An unknown name such as Plan9 resolves to 3, like iPad.
        int platform, rate_level, rate_shift;
    } cases[] = {{"Linux", 5, 7, 100}, {"iPhone", 2, 3, 1}, {"iPad", 3, 3, 100}, {"Plan9", 3, 3, 100}};
    for (auto& c : cases) {
        rt::Device::get().os_name = c.os;
        OConfiguration::init(app.get(), nullptr);
        EXPECT_EQ(OConfiguration::prPlatformId(), c.platform) << c.os;
        EXPECT_EQ(OConfiguration::prRateLevel(), c.rate_level) << c.os;
        EXPECT_EQ(OConfiguration::prRateShift(), c.rate_shift) << c.os;
    }
}

TEST_F(ConfigTest, PlatformIdFromTextOrDetected) {
    struct Case {
        const char* value;
        int id;
    } cases[] = {{"5", 5}, {"8abc", 8}, {"0", 5}, {"-1", 5}, {"x", 5}, {"+2", 2}};
    // Leading digits count, so 8abc gives 8. Text without a positive number falls back to the
    // detected 5.
    for (auto& c : cases) {
        auto app = Doc((std::string("<property name=\"platform-id\">") + c.value + "</property>").c_str());
        OConfiguration::init(app.get(), nullptr);
        EXPECT_EQ(OConfiguration::prPlatformId(), c.id) << c.value;
        EXPECT_TRUE(OConfiguration::getProperty("platform-id").is_int()) << c.value;  // stored back as a number
    }
    OConfiguration::init(nullptr, nullptr);
    rt::Device::get().os_name = "iPad";
    // Detection would give 3 for iPad, so reading 5 shows that the set id wins.
    tarnwick_internal::setPlatformId(5);
    EXPECT_EQ(OConfiguration::prPlatformId(), 5);
}

TEST_F(ConfigTest, DefaultsWithoutProperties) {
    OConfiguration::init(nullptr, nullptr);
    EXPECT_EQ(OConfiguration::prPlatformId(), 5);
    rt::Device::get().os_name = "iPhone";
    EXPECT_EQ(OConfiguration::prPlatformId(), 5);  // detected once and stored
    EXPECT_EQ(OConfiguration::prGameId(), 0);
    EXPECT_EQ(OConfiguration::prGameSecureCode(), "");
    EXPECT_EQ(OConfiguration::prPlatformName(), "default");
    EXPECT_EQ(OConfiguration::prGameStoreUrl(), "");
    EXPECT_EQ(OConfiguration::prRateRemaindLevel(), 5);
    EXPECT_EQ(OConfiguration::prRateLevel(), 5);
    EXPECT_EQ(OConfiguration::prRateShift(), 100);
    EXPECT_EQ(OConfiguration::prNumAdLevels(), 2);
    // The host is read at each call, so no new init is needed here.
    rt::settings::set("score_server_host", "scores.example");
    EXPECT_EQ(OConfiguration::prServerUrl(), "http://scores.example:8080");
    rt::settings::set("score_server_host", "scores.example:9090");  // the address has its own port
    EXPECT_EQ(OConfiguration::prServerUrl(), "http://localhost:8080");
    EXPECT_TRUE(OConfiguration::getProperty("nothing").is_absent());
}

TEST_F(ConfigTest, IntGettersCutFractionsAndTextGivesZero) {
    auto app = Doc(R"(<property name="game-id">12.9</property><property name="num-ad-levels">many</property>)");
    OConfiguration::init(app.get(), nullptr);
    EXPECT_EQ(OConfiguration::prGameId(), 12);
    // Text that is present but not numeric gives 0, not the default of 2.
    EXPECT_EQ(OConfiguration::prNumAdLevels(), 0);
}

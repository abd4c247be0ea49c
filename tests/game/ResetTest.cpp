// One call puts the game's configuration state back as the program starts with it.
#include <gtest/gtest.h>

#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "runtime/Reset.h"

TEST(ResetAll, PutsTheConfigurationStateBack) {
    SConfig::language = "de";
    SConfig::AREA = "eu";
    SConfig::list_language.push_back({"de", "text_de", "Deutsch", "LayoutDe"});
    SConfig::cheatsEnabled = true;
    SConfigLoader::sFiles.push_back({"config.xml", {}, "xml"});

    rt::reset_all();

    EXPECT_EQ(SConfig::language, "en");
    EXPECT_EQ(SConfig::AREA, "");
    EXPECT_TRUE(SConfig::list_language.empty());
    EXPECT_FALSE(SConfig::cheatsEnabled);
    EXPECT_TRUE(SConfigLoader::sFiles.empty());
}

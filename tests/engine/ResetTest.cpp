// One call puts the engine's process-wide state back as the program starts with it.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OMobileSupportSystem.h"
#include "ENGINE/CORE/ORateSystemANDROID.h"
#include "ENGINE/CORE/OShare.h"
#include "ENGINE/CORE/OShareAndroid.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/CORE/OSystem.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "ENGINE/UTILS/SStrings.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/Reset.h"
#include "runtime/Xml.h"
#include "runtime/headless/ScriptedNativeAlert.h"

// Moves the services away from their starting values, resets once and compares. A new piece of
// process-wide state needs both a change before the reset and a check after it, or a forgotten
// reset goes unnoticed.
TEST(ResetAll, PutsTheEnginesServicesBack) {
    OGlobal::Scale = 3;
    OGlobal::AppName("Other");
    OGlobal::Lock(false);
    OSound::SoundVolume(0.9);
    OSound::Mute(true);
    OSound::PlayListAdd("music.mp3");
    OFileSystem::init<OFileSystemANDROID>();
    auto strings = rt::xml::parse("<root><text id=\"strPlay\">Play</text></root>");
    SStrings::AddStrings(*strings);
    OEffects::RegisterEffect("GEL", std::make_shared<OEffectGelSimple>());
    auto config = rt::xml::parse("<root><property name=\"game-id\" value=\"7\"/></root>");
    OConfiguration::init(config.get(), nullptr);
    OShare::init<OShareAndroid>();
    OSupportSystem::autoShowMoreGames = false;
    rt::ScriptedNativeAlert::install();
    // Building the alert creates the shared context, which takes the extension installed just
    // before.
    NativeAlert probe;
    // The constructor writes the static rateURL, which gives the later comparison with the pattern
    // something to detect.
    ORateSystemANDROID rate("store.id", "Game");
    ORateSystemANDROID::sReturnTimeLimit = 5;
    OMobileSupportSystem::orientationStart = "landscape";
    OSystem::iUserText = "debug";
    // Without these two checks, the expectations that both are gone would also pass if they had
    // never been set up.
    ASSERT_TRUE(NativeAlert::context);
    ASSERT_TRUE(OConfiguration::isInit());

    rt::reset_all();

    EXPECT_EQ(OGlobal::Scale, 1);
    EXPECT_EQ(OGlobal::AppName(), "");
    EXPECT_FALSE(OGlobal::IsLock());
    EXPECT_DOUBLE_EQ(OSound::SoundVolume(), 0.5);
    EXPECT_FALSE(OSound::Mute());
    EXPECT_TRUE(OSound::PlayList().empty());
    EXPECT_EQ(OFileSystem::Backend(), nullptr);
    // A text that is not in the table reads as empty, so this shows that the merged entry is gone.
    EXPECT_EQ(SStrings::getString("strPlay"), "");
    EXPECT_FALSE(OConfiguration::isInit());
    // instance() returns a reference even after the reset, so the test asks for its type: it must
    // no longer be the Android one.
    EXPECT_EQ(dynamic_cast<OShareAndroid*>(&OShare::instance()), nullptr);
    EXPECT_TRUE(OSupportSystem::autoShowMoreGames);
    EXPECT_FALSE(NativeAlert::context);
    EXPECT_EQ(ORateSystemANDROID::rateURL, ORateSystemANDROID::kRateURLPattern);
    EXPECT_EQ(ORateSystemANDROID::sReturnTimeLimit, ORateSystemANDROID::kReturnTimeLimit);
    EXPECT_EQ(OMobileSupportSystem::orientationStart, "default");
    EXPECT_EQ(OSystem::iUserText, "");
    // Resetting state that has already been reset has to work too.
    rt::reset_all();
}

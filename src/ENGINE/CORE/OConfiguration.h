#pragma once
#include <climits>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace tarnwick_internal {
// Stores the platform id for all platforms, replacing an earlier value.
void setPlatformId(int aValue);
}  // namespace tarnwick_internal

// The engine's store of named configuration properties, each for one platform or for all;
// a lookup prefers the value for the running platform.
class OConfiguration {
public:
    static constexpr int kAllPlatforms = INT_MIN;

    // Builds a new store from the application and engine documents (either may be null);
    // a second call replaces the first store.
    static void init(const pugi::xml_document* aApplicationConfig, const pugi::xml_document* aEngineConfig);
    static bool isInit();
    // The value for the running platform, else for all platforms, else absent.
    static rt::Value getProperty(const std::string& aName);

    static int prPlatformId();
    static std::string prServerUrl();
    static int prGameId();
    static std::string prGameSecureCode();
    static std::string prPlatformName();
    static std::string prGameStoreId();
    static std::string prGameStoreUrl();
    static int prRateRemaindLevel();
    static int prRateLevel();
    static int prRateShift();
    static int prNumAdLevels();

    // The global score server's base address used when "server-url" is absent: plain
    // HTTP on port 8080 of the host set by the setting "score_server_host".
    static std::string DefaultServerUrl();

    // Reads a decimal integer from the start of a text: an optional sign and the digits
    // that follow; 0 when there are none.
    static int LeadingInt(const std::string& aText);

    // Forgets the store (tests).
    static void Reset();

private:
    friend void tarnwick_internal::setPlatformId(int);
    struct Property {
        std::string name;
        int platform;
        rt::Value value;
    };
    static void Read(const pugi::xml_document* aDoc);
    static Property* Find(const std::string& aName, int aPlatform);
    static int IntOf(const rt::Value& aValue, int aDefault);
    static std::string TextOf(const rt::Value& aValue, const std::string& aDefault);

    static inline bool sInit = false;
    static inline std::vector<Property> sProperties;
};

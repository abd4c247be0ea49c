/*
 * Flattens the XML configuration documents into one static list of name, platform and value
 * entries, then answers typed lookups from it. init fills the list through Read, and getProperty
 * searches it with Find, first for the running platform and then for all platforms. The platform
 * itself comes from an entry of the same list, which prPlatformId may add or rewrite, so even a
 * lookup can change the shared state. The named getters at the end turn the found value into a
 * number or text, or supply their default.
 */
#include "ENGINE/CORE/OConfiguration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ENGINE/AD/OAdPlatform.h"
#include "runtime/Reset.h"
#include "runtime/Settings.h"
#include "runtime/Xml.h"

void OConfiguration::Reset() {
    sInit = false;
    sProperties.clear();
}

namespace {
const rt::OnReset kReset([] { OConfiguration::Reset(); });
}  // namespace

int OConfiguration::LeadingInt(const std::string& aText) {
    size_t i = 0;
    bool negative = false;
    if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) negative = aText[i++] == '-';
    long long v = 0;
    bool any = false;
    for (; i < aText.size() && aText[i] >= '0' && aText[i] <= '9'; ++i) {
        any = true;
        v = v * 10 + (aText[i] - '0');
        // Pinning at 2147483648 keeps a long run of digits from overflowing, yet leaves room for
        // INT_MIN: "-99999999999" ends as -2147483648, while the same digits without the sign are
        // cut to INT_MAX below.
        if (v > 2147483648LL) v = 2147483648LL;
    }
    if (!any) return 0;
    v = negative ? -v : v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

// The pointer goes into the vector, so it is valid only until the next push_back or clear.
OConfiguration::Property* OConfiguration::Find(const std::string& aName, int aPlatform) {
    for (auto& p : sProperties)
        if (p.name == aName && p.platform == aPlatform) return &p;
    return nullptr;
}

void OConfiguration::Read(const pugi::xml_document* aDoc) {
    if (!aDoc) return;
    for (pugi::xml_node app : aDoc->document_element().children("application")) {
        for (pugi::xml_node prop : app.children("property")) {
            std::string name = prop.attribute("name").as_string();
            pugi::xml_attribute pa = prop.attribute("platform");
            // A missing or empty attribute means all platforms, but a text without leading digits
            // gives platform 0.
            int platform = pa && *pa.value() ? LeadingInt(pa.value()) : kAllPlatforms;
            if (Find(name, platform)) continue;  // the first one for a pair wins
            sProperties.push_back({name, platform, rt::xml::text_of(prop)});
        }
    }
}

void OConfiguration::init(const pugi::xml_document* aApplicationConfig, const pugi::xml_document* aEngineConfig) {
    sProperties.clear();
    // The order sets precedence: Read keeps the first entry of a pair, so application values
    // override engine ones.
    Read(aApplicationConfig);
    Read(aEngineConfig);
    sInit = true;
}

bool OConfiguration::isInit() { return sInit; }

// Searches the all-platforms entry only, since the running platform is not known until this
// returns. The result is written back as a number: "5" becomes 5, and "0" is replaced by the
// detected id.
int OConfiguration::prPlatformId() {
    Property* p = Find("platform-id", kAllPlatforms);
    if (!p) {
        int detected = tarnwick_internal::definePlatform();
        sProperties.push_back({"platform-id", kAllPlatforms, detected});
        return detected;
    }
    if (p->value.is_text()) p->value = LeadingInt(p->value.as_text());
    int v = p->value.as_int(0);
    if (v <= 0) {
        v = tarnwick_internal::definePlatform();
        p->value = v;
    }
    return v;
}

rt::Value OConfiguration::getProperty(const std::string& aName) {
    int platform = prPlatformId();
    if (Property* p = Find(aName, platform)) return p->value;
    if (Property* p = Find(aName, kAllPlatforms)) return p->value;
    return {};
}

int OConfiguration::IntOf(const rt::Value& v, int aDefault) {
    if (v.is_absent()) return aDefault;
    if (v.is_text()) {
        // A text that reads as a number gives it, fraction cut off; any other text gives 0.
        const std::string& t = v.as_text();
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        // The whole text must be a number, unlike in LeadingInt: "12px" gives 0 here, and so does
        // an empty text, not the default. "3.9" gives 3.
        if (t.empty() || end == t.c_str() || *end != '\0' || !std::isfinite(d)) return 0;
        if (d >= 2147483647.0) return INT_MAX;
        if (d <= -2147483648.0) return INT_MIN;
        return static_cast<int>(d);
    }
    return v.as_int(0);
}

std::string OConfiguration::TextOf(const rt::Value& v, const std::string& aDefault) {
    if (v.is_absent()) return aDefault;
    if (v.is_text()) return v.as_text();
    if (v.is_int()) return std::to_string(v.as_int());
    if (v.is_bool()) return v.as_bool() ? "true" : "false";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v.as_real());
    return buf;
}

std::string OConfiguration::DefaultServerUrl() {
    return "http://" + rt::settings::host("score_server_host", "localhost") + ":8080";
}

std::string OConfiguration::prServerUrl() { return TextOf(getProperty("server-url"), DefaultServerUrl()); }
int OConfiguration::prGameId() { return IntOf(getProperty("game-id"), 0); }
std::string OConfiguration::prGameSecureCode() { return TextOf(getProperty("game-secure-code"), ""); }
std::string OConfiguration::prPlatformName() { return TextOf(getProperty("platform-name"), "default"); }
std::string OConfiguration::prGameStoreId() { return TextOf(getProperty("game-store-id"), ""); }
std::string OConfiguration::prGameStoreUrl() { return TextOf(getProperty("game-store-url"), ""); }
int OConfiguration::prRateRemaindLevel() { return IntOf(getProperty("rate-remaind-level"), 5); }
int OConfiguration::prRateLevel() { return IntOf(getProperty("rate-level"), 5); }
int OConfiguration::prRateShift() { return IntOf(getProperty("rate-shift"), 100); }
int OConfiguration::prNumAdLevels() { return IntOf(getProperty("num-ad-levels"), 2); }

namespace tarnwick_internal {
// init clears the list, so an id set before it is lost.
void setPlatformId(int aValue) {
    if (auto* p = OConfiguration::Find("platform-id", OConfiguration::kAllPlatforms))
        p->value = aValue;
    else
        OConfiguration::sProperties.push_back({"platform-id", OConfiguration::kAllPlatforms, aValue});
}
}  // namespace tarnwick_internal

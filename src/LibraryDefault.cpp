#include "LibraryDefault.h"

#include <cctype>
#include <regex>

#include "MAIN/UTIL/SConfig.h"
#include "UI.h"
#include "UI_EN.h"
#include "UI_RU.h"
#include "runtime/Browser.h"
#include "runtime/Reset.h"
#include "runtime/Utf8Case.h"

namespace {

const rt::OnReset kReset([] { LibraryDefault::Reset(); });

// An area code as one path segment and as part of a query value: every character but
// letters, digits, "-", "_" and "~" percent-encoded, dots too, so "." and ".." are no
// dot-segments.
std::string Encoded(const std::string& aArea) {
    std::string out;
    for (char ch : rt::percent_encode(aArea)) out += ch == '.' ? std::string("%2E") : std::string(1, ch);
    return out;
}

// Two characters from the first path segment of a web address in the preloader's path.
std::string AreaFromPath(const std::string& aPath) {
    static const std::regex address("([A-Za-z0-9_]+)://([A-Za-z0-9_./%|]+)");
    std::smatch m;
    if (!std::regex_search(aPath, m, address) || m[1].str() == "file") return "";
    std::string rest = m[2].str();  // host, then the path
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return "";
    std::string segment = rest.substr(slash + 1, rest.find('/', slash + 1) - slash - 1);
    return segment.size() == 2 ? segment : "";
}

}  // namespace

// Copies the links of a set's record of changes into the per-language values.
void LibraryDefault::SetLinks(const UI_EN::Changes& aChanges) {
    rt::Value links = UI_EN::Links(aChanges);
    sURLSite = links["sURLSite"].as_text();
    sURLGame = links["sURLGame"].as_text();
    strConnect1URL = links["strConnect1URL"].as_text();
    strConnect2URL = links["strConnect2URL"].as_text();
    strConnect3URL = links["strConnect3URL"].as_text();
    downloadableURL = links["downloadableURL"].as_text();
}

void LibraryDefault::ReInit() {
    if (!iValuesSet) {  // the English links
        iValuesSet = true;
        SetLinks(UI_EN::Changes{});
    }
    if (iTimerAnimator.is_null()) iTimerAnimator = UI_EN::CounterAnimator(15);
    UI_EN::Changes c = UI_RU::Layout();  // the Russian layout with the English links
    c.links = true;
    c.oneColourConnection = true;
    c.publicHighScoresType = true;
    c.shareButton = true;
    // "cancelar", "скинути" at size 17 clear of the border.
    c.dialogButtons = c.scoreButtons = c.optionButtons = {100, 17};
    c.timerAnimator = iTimerAnimator;
    iTables = UI_EN::Build(c);
    sURLRating = iTables["sURLRating"].as_text();
    areaChange();
}

void LibraryDefault::areaChange() {
    if (SConfig::AREA.empty()) SConfig::AREA = AreaFromPath(SConfig::preloaderPath);
    if (SConfig::AREA.empty()) return;
    const std::string a = Encoded(rt::utf8::to_lower(SConfig::AREA));
    UI_EN::Changes area;
    area.sitePath = a + "/";
    area.pageId = UI::sZone + "_" + a;
    area.storeCountry = a;
    SetLinks(area);
    sLang = SConfig::AREA;
    for (char& ch : sLang) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

rt::Value LibraryDefault::Evaluate() {
    ReInit();
    rt::Value members = iTables;
    for (auto [name, value] : {std::pair<const char*, const std::string*>{"sTBannerPrefix", &sTBannerPrefix},
                               {"sBBannerPrefix", &sBBannerPrefix},
                               {"sBannerID", &sBannerID},
                               {"sURLSite", &sURLSite},
                               {"sURLGame", &sURLGame},
                               {"strConnect1URL", &strConnect1URL},
                               {"strConnect2URL", &strConnect2URL},
                               {"strConnect3URL", &strConnect3URL},
                               {"downloadableURL", &downloadableURL},
                               {"sURLRating", &sURLRating},
                               {"sLang", &sLang}})
        members.set(name, *value);
    return members;
}

void LibraryDefault::Reset() {
    sTBannerPrefix = "ru/top/";
    sBBannerPrefix = "ru/bottom/";
    sBannerID = "quorvane2";
    sURLSite.clear();
    sURLGame.clear();
    strConnect1URL.clear();
    strConnect2URL.clear();
    strConnect3URL.clear();
    downloadableURL.clear();
    sURLRating.clear();
    sLang = "EN";
    iTables = rt::Value();
    iTimerAnimator = rt::Value();
    iValuesSet = false;
}

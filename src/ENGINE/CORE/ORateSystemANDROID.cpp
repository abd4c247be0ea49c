#include "ENGINE/CORE/ORateSystemANDROID.h"

#include <algorithm>
#include <cctype>

#include "runtime/Browser.h"
#include "runtime/Device.h"
#include "runtime/Key.h"
#include "runtime/Reset.h"

namespace {
void replace_first(std::string& s, const std::string& what, const std::string& with) {
    auto pos = s.find(what);
    if (pos != std::string::npos) s.replace(pos, what.size(), with);
}
// Replaces every occurrence in one pass: inserted text is not searched again.
std::string replace_all(const std::string& s, const std::string& what, const std::string& with) {
    std::string out;
    size_t i = 0;
    for (size_t pos; (pos = s.find(what, i)) != std::string::npos; i = pos + what.size())
        out += s.substr(i, pos - i) + with;
    return out + s.substr(i);
}

const rt::OnReset kReset([] {
    ORateSystemANDROID::rateURL = ORateSystemANDROID::kRateURLPattern;
    ORateSystemANDROID::sReturnTimeLimit = ORateSystemANDROID::kReturnTimeLimit;
});
}  // namespace

const std::vector<ORateSystemANDROID::Row>& ORateSystemANDROID::objectVector() {
    static const std::vector<Row> rows = {
        {"Rate ", "No thank you", "Remind me later", "Are you enjoying [gameName]", "Please take a moment to rate it."},
        {"Оценить ", "Нет, спасибо", "Позже", "Вам нравится игра [gameName]", "Оцените приложение"},
        {"Оцінити ", "Ні, дякую", "Нагадати пізніше", "Вам подобається [gameName]", "Оцініть гру"},
        {"Clasificar ", "No, gracias", "Recuérdame luego", "¿Te gusta [gameName]", "Por favor Califícalo"},
        {"Bewerten ", "Nein, danke", "Später", "Spielen Sie [gameName] gerne", "Bewerten Sie das Spiel"},
        {"Evaluer ", "Non, merci", "Rappellez-moi plus tard", "Avez-vous aimé [gameName]",
         "Prenez un moment, s'il vous plaît pour l'évaluer."},
    };
    return rows;
}

size_t ORateSystemANDROID::RowFor(const std::string& aLanguage) {
    std::string code = aLanguage.substr(0, 2);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* codes[] = {"en", "ru", "uk", "es", "de", "fr"};
    for (size_t i = 0; i < 6; ++i)
        if (code == codes[i]) return i;
    return 0;
}

ORateSystemANDROID::ORateSystemANDROID(std::string aGameStoreId, std::string aGameName,
                                       const std::optional<std::string>& aRateUrlPattern)
    : ORateSystem(std::move(aGameStoreId), std::move(aGameName), aRateUrlPattern),
      _nativeAlert(std::make_shared<NativeAlert>()) {
    std::string url = aRateUrlPattern ? *aRateUrlPattern : rateURL;
    replace_first(url, "@app_id@", _gameStoreId);
    rateURL = url;
    iCloseId = _nativeAlert->onClose.add([this](const NativeAlertEvent& e) { OnClose(e.index); });
}

ORateSystemANDROID::~ORateSystemANDROID() { _nativeAlert->onClose.remove(iCloseId); }

void ORateSystemANDROID::showDialog(HideCallBack aOnHide) {
    if (!NativeAlert::isSupported()) {
        if (aOnHide) aOnHide(-1);
        return;
    }
    _onHideCallBack = std::move(aOnHide);
    const Row& row = objectVector()[RowFor(rt::Device::get().language)];
    std::string title = row.title + _gameName + "?";
    std::string message = replace_all(row.mainFirstText, "[gameName]", _gameName) + "? " + row.mainSecondText;
    std::string others = row.title + _gameName + "," + row.secondButton;
    if (!_nativeAlert->showAlert(title, message, row.firstButton, others)) {
        // No dialog and so no close will come: answered as "later", so the player is asked
        // again and the caller's input lock is released. A stray close after this one
        // answers nobody.
        HideCallBack hide = std::move(_onHideCallBack);
        _onHideCallBack = nullptr;
        if (hide) hide(2);
        return;
    }
    iKeys.cancel();
    iKeys.listen_stage(rt::EventType::KeyDown, [this](rt::Event& e) {
        if (e.key_code != rt::Key::Back) return;
        e.prevent_default();
        OnClose("2");
    });
}

void ORateSystemANDROID::Answer(int aCode) {
    if (_onHideCallBack) _onHideCallBack(aCode);
}

void ORateSystemANDROID::OnClose(const std::string& aIndex) {
    iKeys.cancel();
    if (aIndex == "0") {
        Answer(0);
    } else if (aIndex == "2") {
        Answer(2);
    } else if (aIndex == "1") {
        // A desktop browser may never deactivate the game: the return also counts when the
        // window gets its focus back, and the answer comes at the latest after a time limit.
        iReturnWatch.on_return = [this] {
            iReturnWatch.stop();
            Answer(1);
        };
        iReturnWatch.on_time_limit = [this] { Answer(1); };
        iReturnWatch.start({.time_limit_ms = sReturnTimeLimit, .focus_is_return = true});
        rt::open_url(rateURL);
    } else {
        // A dismissal that names none of the three buttons: the player may be asked later.
        Answer(2);
    }
}

/*
 * Talks to the score server over HTTP: each operation builds a request, and a callback later puts
 * its reply into the state, the top list or the reply queue. Entering the connection state starts
 * a chain: the player count is asked for first, and a good reply moves the state on and asks for
 * the top list. Requests that carry the player's code or name first pass an identity check, which
 * can restart this chain for a new player. The ids of running requests are kept so that the
 * destructor can cancel them.
 */
#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/MULTIPLEER/OMultiplayerConst.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "ENGINE/MULTIPLEER/OReply.h"
#include "runtime/Trace.h"
#include "runtime/Utf8.h"
#include "runtime/Xml.h"

namespace {

// A number of a Turn list: numbers as they are, a text by its leading integer.
int IntOf(const rt::Value& v) {
    if (v.is_text()) return OConfiguration::LeadingInt(v.as_text());
    return v.as_int(0);
}

std::vector<char16_t> Utf16(const std::string& aText) {
    std::vector<char16_t> out;
    for (char32_t c : rt::utf8::decode(aText)) {
        // Code points above 0xFFFF become a surrogate pair, since the signature hashes 16-bit
        // units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

OMultiplayerGlobal::OMultiplayerGlobal(std::string aServerUrl, int aGameId, std::string aSecureCode, int aPlatform,
                                       bool aTest, CurrentPlayer aCurrentPlayer)
    : iServerUrl(std::move(aServerUrl)),
      iGameId(aGameId),
      iSecureCode(std::move(aSecureCode)),
      iPlatform(aPlatform),
      iTest(aTest),
      iCurrentPlayer(std::move(aCurrentPlayer)) {
    if (iServerUrl.find("game-server/global") == std::string::npos) iServerUrl += "/game-server/global";
    State(OMultiplayerConst::stNone);
}

OMultiplayerGlobal::~OMultiplayerGlobal() {
    // The reply callbacks hold a bare this, so no request may outlive the object.
    for (auto id : iLoads) rt::http::cancel(id);
}

void OMultiplayerGlobal::State(int aState) {
    iState = aState;
    if (aState == OMultiplayerConst::stNone)
        iName.reset();
    else if (aState == OMultiplayerConst::stConnection)
        RequestCount();
}

void OMultiplayerGlobal::Init(const std::string& aName, const std::string& aUniqueCode) {
    iName = aName;
    iUniqueCode = aUniqueCode;
    // Replies queued under the earlier identity are dropped before the new chain starts.
    iTurn.Clear(true);
    State(OMultiplayerConst::stConnection);
}

bool OMultiplayerGlobal::IdentityReady(const char* aRequest) {
    if (!iCurrentPlayer) return true;
    Player now = iCurrentPlayer();
    if (now.iUniqueCode == iUniqueCode) return true;
    if (now.iUniqueCode.empty()) {
        rt::trace(std::string("[OMultiplayerGlobal] ") + aRequest + " not sent: no current player");
        return false;
    }
    // Besides storing the new identity, this empties the reply queue and sends a new count
    // request; the caller's own request then follows.
    Init(now.iName, now.iUniqueCode);
    return true;
}

std::string OMultiplayerGlobal::NameSegment() const { return rt::http::encode_path_segment(iName.value_or("")); }

void OMultiplayerGlobal::RequestCount() {
    Get(
        "get-count-players", {}, [this](const std::string& r) { OnCount(r); },
        [this] { iState = OMultiplayerConst::stConnectionError; });
}

void OMultiplayerGlobal::OnCount(const std::string& aReply) {
    if (aReply == "ERROR") {
        iState = OMultiplayerConst::stConnectionError;
        return;
    }
    iCountPlayers = OReply::LeadingInt(aReply).value_or(0);  // none, or beyond 32 bits: 0
    // The zone state is set before the top list is in; if that request fails, its handler turns
    // the state into the connection error.
    iState = OMultiplayerConst::stInZone;
    RequestTops();
}

void OMultiplayerGlobal::RequestTops() {
    if (!IdentityReady("get-tops")) return;
    Get(
        "get-tops", {rt::http::encode_path_segment(iUniqueCode), "5", "0"}, [this](const std::string& r) { OnTops(r); },
        [this] { iState = OMultiplayerConst::stConnectionError; });
}

void OMultiplayerGlobal::OnTops(const std::string& aReply) {
    // Cleared first and set again only at the end, so a reply that cannot be used leaves the list
    // absent, not stale or half filled.
    iGlobalTop = rt::Value();
    auto doc = rt::xml::parse(aReply);
    if (!doc) return;
    pugi::xml_node tops = doc->document_element().child("global-tops");
    if (!tops) return;
    rt::Value list = rt::Value::list();
    for (pugi::xml_node p : tops.children("player")) {
        if (!OReply::IsScore(rt::xml::text_of(p))) return;  // a score beyond 32 bits: no top list
        list.push(rt::Value::record({{"iName", OPlayerName::FromServer(p.attribute("name").value())},
                                     {"iScore", rt::xml::text_of(p)},
                                     {"iMe", std::string(p.attribute("me").value())}}));
    }
    iGlobalTop = list;
}

// Element 0 selects the request, and an unknown code sends nothing. Each branch runs the identity
// check before it builds its arguments, because the check may replace the code and the name that
// go into them.
void OMultiplayerGlobal::Turn(const rt::Value& aArray) {
    const std::string& code = aArray[0].as_text();
    if (code == "rdr") {
        if (!IdentityReady("get-random-reiting")) return;
        Get("get-random-reiting", {rt::http::encode_path_segment(iUniqueCode)},
            [this](const std::string& r) {
                if (r != "ERROR") iTurn.Push(r);
            },
            {});
    } else if (code == "rdl") {
        if (!IdentityReady("get-game-record")) return;
        Get("get-game-record", {std::to_string(IntOf(aArray[1])), std::to_string(IntOf(aArray[2])), NameSegment()},
            [this](const std::string& r) { iTurn.Push(r); }, {});
    } else if (code == "wrl") {
        if (!IdentityReady("send-result")) return;
        nlohmann::json body = {{"gameId", iGameId},
                               {"platformId", iPlatform},
                               {"gameTypeId", 1},
                               {"gameLevel", IntOf(aArray[1])},
                               {"playerSeed", IntOf(aArray[2])},
                               {"playerName", iName.value_or("")},
                               {"record", aArray[4].as_text()},
                               {"test", iTest}};
        rt::http::Request r;
        r.method = "POST";
        r.url = iServerUrl + "/send-result";
        r.headers = {{"Content-Type", "application/json"}};
        // With the replace handler, invalid UTF-8 in the name or record becomes a replacement
        // character; the default handler would throw here.
        r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        Send(std::move(r), {}, {});
    } else if (code == "wrr") {
        if (iSecureCode.empty()) {
            rt::trace("[OMultiplayerGlobal] send-score not sent: the secure code is not set");
            return;
        }
        if (!IdentityReady("send-score")) return;
        std::string score = std::to_string(IntOf(aArray[2]));
        // The signature covers the raw code and name, while the URL carries them encoded. The
        // score is turned into text once, so the signed digits and the sent digits are the same.
        int signature = Signature(iSecureCode + iUniqueCode + iName.value_or("") + score + "1");
        Get("send-score",
            {rt::http::encode_path_segment(iUniqueCode), NameSegment(), score, std::to_string(signature), "From_KIV"},
            [this](const std::string&) { RequestTops(); }, {});
    }
}

void OMultiplayerGlobal::Get(const char* aRequest, const Segments& aSegments,
                             std::function<void(const std::string&)> aOnReply, std::function<void()> aOnFail) {
    // With game 7, platform 0 and the test flag on, the top request ends in "/get-tops/7/0/1/",
    // then the player's code, then "/5/0/true". The segments are joined as they are, so callers
    // must encode them.
    std::string url =
        iServerUrl + "/" + aRequest + "/" + std::to_string(iGameId) + "/" + std::to_string(iPlatform) + "/1";
    for (auto& s : aSegments) url += "/" + s;
    url += "/" + TestFlag();
    rt::http::Request r;
    r.url = std::move(url);
    Send(std::move(r), std::move(aOnReply), std::move(aOnFail));
}

void OMultiplayerGlobal::Send(rt::http::Request aRequest, std::function<void(const std::string&)> aOnReply,
                              std::function<void()> aOnFail) {
    aRequest.connect_timeout_ms = kConnectLimitMs;
    aRequest.timeout_ms = kRequestLimitMs;
    aRequest.max_reply_bytes = kReplyLimitBytes;
    // The callback needs the id that send() returns only after the callback has been created, so
    // both share one heap cell that is filled afterwards.
    auto id = std::make_shared<rt::http::RequestId>(0);
    *id = rt::http::send(std::move(aRequest), [this, id, aOnReply, aOnFail](const rt::http::Response& res) {
        iLoads.erase(*id);
        if (res.ok()) {
            if (aOnReply) aOnReply(res.body);
        } else if (aOnFail) {
            aOnFail();
        }
    });
    iLoads.insert(*id);
}

int OMultiplayerGlobal::Signature(const std::string& aText) {
    // As a signed number the start value is -2128831035, and an empty text returns just that.
    int32_t h = static_cast<int32_t>(2166136261u);
    for (char16_t u : Utf16(aText)) {
        // The product is rounded to a double (it reaches about 2^55), then cut to 32 bits.
        double product = static_cast<double>(h) * 16777619.0;
        // A double keeps 53 significant bits, so large products lose low bits; exact integer
        // arithmetic would give different signatures.
        h = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(product))) ^ static_cast<int32_t>(u);
    }
    return h;
}

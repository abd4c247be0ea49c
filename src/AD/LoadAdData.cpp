/*
 * Fetches one file over HTTP and keeps the reply until it is asked for. Load clears the earlier
 * result and sends the request; its handler stores either the bytes or an error text and then
 * reports one event to the listeners. getData turns the stored bytes into the form the type calls
 * for. The handler holds only a weak reference to iAlive, so a reply that outlives the loader is
 * dropped.
 */
#include "AD/LoadAdData.h"

#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace AD {

LoadAdData::~LoadAdData() {
    *iAlive = false;
    Free();
}

void LoadAdData::Free() {
    // Zero means no request is pending; the reply handler also resets the id, so a finished
    // request is not cancelled here.
    if (iRequest) rt::http::cancel(iRequest);
    iRequest = 0;
}

void LoadAdData::Load(const std::string& aPath, const std::string& aID, const std::string& aType, bool aPost,
                      const rt::Value& aPostParams) {
    Free();
    iPath = aPath;
    iID = aID;
    iType = aType;
    iBytes.clear();
    iError.clear();
    iLoaded = false;
    iReplacement.reset();
    rt::trace("Loading -> " + aPath);
    // The earlier data is already cleared at this point, so an unknown type leaves getData null
    // rather than stale.
    if (aType != FILE_XML && aType != FILE_DATA) return;

    rt::http::Request r;
    r.url = aPath;
    r.connect_timeout_ms = iConnectTimeoutMs;
    r.timeout_ms = iTimeoutMs;
    r.max_reply_bytes = iMaxBytes;
    r.ca_file = iCaFile;
    if (aPost) {
        r.method = "POST";
        r.headers = {{"Content-Type", "application/json"}};
        if (aPostParams.is_record() || aPostParams.is_list()) r.body = rt::json::stringify(aPostParams);
    }
    std::weak_ptr<bool> alive = iAlive;
    iRequest = rt::http::send(std::move(r), [this, alive](const rt::http::Response& res) {
        if (alive.expired()) return;
        iRequest = 0;
        if (!res.ok()) {
            iError = res.message.empty() ? "the request failed" : res.message;
            // A status of 0 adds nothing; a 404 with the message "Not Found" gives "Not Found
            // (status 404)".
            if (res.status) iError += " (status " + std::to_string(res.status) + ")";
            Report(EVENT_ERROR);
            return;
        }
        iBytes.assign(res.body.begin(), res.body.end());
        iLoaded = true;
        Report(EVENT_COMPLETE);
    });
}

LoadAdData::Data LoadAdData::getData() const {
    if (iReplacement) return *iReplacement;
    if (!iLoaded) return {};
    if (iType == FILE_XML) {
        std::string error;
        auto doc = rt::xml::parse(std::string(iBytes.begin(), iBytes.end()), &error);
        // A reply that is not well-formed XML still sends EVENT_COMPLETE, so a listener must check
        // for null here.
        if (!doc) return {};
        return XML(std::move(doc));
    }
    return iBytes;
}

void LoadAdData::setData(Data aData) { iReplacement = std::move(aData); }

int LoadAdData::getProcess() const { return iLoaded ? 100 : 0; }

LoadAdData::ListenerId LoadAdData::addEventListener(const std::string& aType, std::function<void()> aListener) {
    return iEvents.add([aType, aListener = std::move(aListener)](const std::string& aEvent) {
        if (aEvent == aType) aListener();
    });
}

void LoadAdData::removeEventListener(ListenerId aId) { iEvents.remove(aId); }

void LoadAdData::Report(const char* aEvent) {
    // A listener may free or destroy the loader: emit from a copy.
    rt::Signal<const std::string&> listeners = iEvents;
    listeners.emit(aEvent);
}

}  // namespace AD

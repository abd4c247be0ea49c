#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <variant>

#include "runtime/Bytes.h"
#include "runtime/Http.h"
#include "runtime/Signal.h"
#include "runtime/Value.h"

namespace AD {

// One download of the ad configuration over HTTP(S), reported by one of two events. The
// outcome always comes on the main loop, never inside Load.
class LoadAdData {
public:
    static constexpr const char* EVENT_COMPLETE = "EVENT_COMPLETE";
    static constexpr const char* EVENT_ERROR = "EVENT_ERROR";
    static constexpr const char* FILE_XML = "xml";
    static constexpr const char* FILE_DATA = "data";

    using XML = std::shared_ptr<const pugi::xml_document>;
    // A parsed document ("xml"), the bytes ("data"), or null.
    using Data = std::variant<std::monostate, XML, rt::Bytes>;

    LoadAdData() = default;
    ~LoadAdData();
    LoadAdData(const LoadAdData&) = delete;
    LoadAdData& operator=(const LoadAdData&) = delete;

    // Limits and trust of the request.
    int iConnectTimeoutMs = 5000;
    int iTimeoutMs = 10000;
    size_t iMaxBytes = size_t(1) << 20;
    std::string iCaFile;  // empty: the system's certificate authorities

    // Starts the request for aPath (a whole http or https address): a GET, or with aPost a
    // POST of aPostParams as JSON (when it is a record or list). Any kind but "xml" and
    // "data" starts nothing and sends no event. Earlier data and an earlier load are dropped.
    void Load(const std::string& aPath, const std::string& aID, const std::string& aType, bool aPost = false,
              const rt::Value& aPostParams = {});
    // The data given to setData, else the reply in the form of its kind ("xml" parsed at
    // each call, anything else as bytes); null before a reply arrived.
    Data getData() const;
    void setData(Data aData);
    const std::string& getID() const { return iID; }
    const std::string& getPath() const { return iPath; }
    const std::string& getType() const { return iType; }
    // Whole percent of the reply received: 0 until it is complete, then 100.
    int getProcess() const;
    int getBytesLoaded() const { return static_cast<int>(iBytes.size()); }
    // What went wrong with the last load, for trace lines (never the address).
    const std::string& ErrorMessage() const { return iError; }
    // Drops the request; its outcome never comes. May run twice.
    void Free();

    using ListenerId = rt::Signal<const std::string&>::Id;
    ListenerId addEventListener(const std::string& aType, std::function<void()> aListener);
    void removeEventListener(ListenerId aId);

private:
    void Report(const char* aEvent);

    std::string iID, iPath, iType, iError;
    rt::Bytes iBytes;
    bool iLoaded = false;
    std::optional<Data> iReplacement;
    rt::http::RequestId iRequest = 0;
    rt::Signal<const std::string&> iEvents;  // by event name
    std::shared_ptr<bool> iAlive = std::make_shared<bool>(true);
};

}  // namespace AD

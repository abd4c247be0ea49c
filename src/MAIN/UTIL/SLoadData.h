#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <variant>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Bytes.h"
#include "runtime/Sound.h"

// Loads one file of the package at a time and reports, by one of two events, whether it
// arrived. Every outcome comes on the main loop, never inside the call that started the load,
// so a listener may start the next load or free the loader from its handler.
class SLoadData {
public:
    static constexpr const char* FILE_XML = "xml";
    static constexpr const char* FILE_TEXT = "text";
    static constexpr const char* FILE_DATA = "data";
    static constexpr const char* FILE_SOUND = "sound";
    static constexpr const char* FILE_IMAGE = "img";

    static constexpr const char* EVENT_COMPLETE = "EVENT_COMPLETE";
    static constexpr const char* EVENT_ERROR = "EVENT_ERROR";

    // A loaded sound clip of the sound service, ready to play.
    struct Sound {
        rt::SoundId iClip = 0;
        bool operator==(const Sound&) const = default;
    };
    using XML = std::shared_ptr<const pugi::xml_document>;
    // The data of a load by its kind: a parsed document ("xml"), the text ("text"), the bytes
    // ("data"), a sound ("sound"), a picture as a display object ("img"); monostate is null.
    using Data = std::variant<std::monostate, XML, std::string, rt::Bytes, Sound, std::shared_ptr<rt::Bitmap>>;
    using ListenerId = uint64_t;

    SLoadData();
    ~SLoadData();
    SLoadData(const SLoadData&) = delete;
    SLoadData& operator=(const SLoadData&) = delete;

    // Starts one load of the path (relative to the package directory) under the id and type;
    // the previous load and any replacement data are dropped. Exactly one event follows.
    void Load(const std::string& aPath, const std::string& aId, const std::string& aType);
    // The replacement data when one is set; else the data of the current load in the form of
    // its type ("xml" is parsed again at each call), or null when nothing was loaded.
    Data getData() const;
    // Replaces the data that getData gives, until the next Load.
    void setData(Data aData);
    // Bytes received by the current load so far (0 after a failure).
    int getBytesLoaded() const { return iBytesLoaded; }
    const std::string& getID() const { return iID; }
    const std::string& getPath() const { return iPath; }
    const std::string& getType() const { return iType; }
    // Stops listening to the current load: its outcome is dropped. May run twice.
    void Free();

    // Listeners of EVENT_COMPLETE and EVENT_ERROR, called in the order they were added.
    ListenerId addEventListener(const std::string& aType, std::function<void()> aListener);
    void removeEventListener(ListenerId aId);

    // True for "xml", "text", "data", "sound" and "img".
    static bool KnownType(const std::string& aType);

private:
    struct Listener {
        ListenerId id;
        std::string type;
        std::function<void()> fn;
    };
    void Report(const char* aEvent);
    void Fail(const std::string& aKind, const std::string& aError);
    void DropLoad();

    std::string iID, iPath, iType;
    std::string iText;                     // "xml" and "text"
    rt::Bytes iBytes;                      // "data"
    Sound iSound;                          // "sound"
    std::shared_ptr<rt::Bitmap> iPicture;  // "img"
    bool iLoaded = false;                  // the current load completed
    bool iPendingSound = false;            // a sound load is still running
    int iBytesLoaded = 0;
    std::optional<Data> iReplacement;
    uint64_t iLoad = 0;  // number of the current load; outcomes of earlier ones are dropped
    std::vector<Listener> iListeners;
    ListenerId iListenerSeq = 0;
    // Cleared when the loader is destroyed, so that outcomes and dispatches in flight stop.
    std::shared_ptr<bool> iAlive = std::make_shared<bool>(true);
};

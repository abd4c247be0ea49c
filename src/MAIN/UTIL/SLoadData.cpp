/*
 * Loads one package file at a time by type and tells its listeners when it has arrived or failed.
 * Load starts the request and returns; the callback fills the field for that type, sets iLoaded
 * and calls Report. getData then builds the result from that field. The counter iLoad and the
 * shared flag iAlive let a late callback find out that its load was dropped or the loader
 * destroyed.
 */
#include "MAIN/UTIL/SLoadData.h"

#include <algorithm>
#include <filesystem>

#include "runtime/Package.h"
#include "runtime/PackageFile.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

SLoadData::SLoadData() = default;

// Pending callbacks hold their own reference to the flag, so they can still read it after the
// loader is gone.
SLoadData::~SLoadData() {
    *iAlive = false;
    DropLoad();
}

bool SLoadData::KnownType(const std::string& aType) {
    return aType == FILE_XML || aType == FILE_TEXT || aType == FILE_DATA || aType == FILE_SOUND || aType == FILE_IMAGE;
}

void SLoadData::DropLoad() {
    // Makes every callback of an earlier load out of date. If a load captured 5 and the counter is
    // now 6, its callback returns without touching the new state.
    ++iLoad;
    // Only a clip still loading is unloaded. A finished one stays, since getData may have handed
    // it out.
    if (iPendingSound) rt::sound().unload(iSound.iClip);
    iPendingSound = false;
    iLoaded = false;
    iText.clear();
    iBytes.clear();
    iSound = {};
    iPicture.reset();
    iBytesLoaded = 0;
}

void SLoadData::Free() { DropLoad(); }

void SLoadData::Load(const std::string& aPath, const std::string& aId, const std::string& aType) {
    DropLoad();
    // Cleared here and not in DropLoad, so data given to setData outlasts Free but not a new Load.
    iReplacement.reset();
    iID = aId;
    iPath = aPath;
    iType = aType;
    rt::trace("Loading -> " + aPath);

    const uint64_t load = iLoad;
    std::shared_ptr<bool> alive = iAlive;
    // The flag is tested first, because reading iLoad needs a living loader.
    auto current = [this, alive, load] { return *alive && load == iLoad; };

    if (!KnownType(aType)) {
        // No load object: the request fails on the main loop like any other.
        rt::Runtime::get().post([this, current] {
            if (current()) Fail("unknown type", "no loader for the type \"" + iType + "\" of " + iPath);
        });
        return;
    }
    auto failed = [this](const rt::PackageRead& r) {
        Fail(r.status == rt::PackageRead::Status::Refused ? "security error" : "input/output error", r.error);
    };
    if (aType == FILE_IMAGE) {
        rt::load_package_picture(aPath, [this, current, failed](const rt::PackageRead& r, rt::BitmapDataPtr picture) {
            if (!current()) return;
            if (r.status != rt::PackageRead::Status::Ok) return failed(r);
            iPicture = std::make_shared<rt::Bitmap>(picture);
            iBytesLoaded = static_cast<int>(r.data.size());
            iLoaded = true;
            Report(EVENT_COMPLETE);
        });
    } else if (aType == FILE_SOUND) {
        std::string full = rt::package_path(aPath);
        std::error_code ec;
        // The outcome is settled here but reported by a posted call, so listeners added right
        // after Load still hear of it. An empty full path counts as a security error only when a
        // package directory is set.
        if (full.empty() || !std::filesystem::is_regular_file(full, ec)) {
            // The sound service is not asked for what is not there.
            bool outside = full.empty() && !rt::package_dir().empty();
            rt::Runtime::get().post([this, current, outside] {
                if (!current()) return;
                if (outside) return Fail("security error", "path outside the package: " + iPath);
                Fail("input/output error", "no such file in the package: " + iPath);
            });
            return;
        }
        iPendingSound = true;
        // The sound service takes the package's own path form, as every back-end reads it.
        iSound.iClip = rt::sound().load_async(aPath, [this, current, full](bool ok) {
            if (!current()) return;
            iPendingSound = false;
            if (!ok) return Fail("input/output error", "cannot load the sound " + iPath);
            std::error_code size_ec;
            iBytesLoaded = static_cast<int>(std::filesystem::file_size(full, size_ec));
            // On an error file_size returns the largest unsigned value, which is no usable count.
            // The clip itself still counts as loaded.
            if (size_ec) iBytesLoaded = 0;
            iLoaded = true;
            Report(EVENT_COMPLETE);
        });
    } else {
        rt::read_package_file(aPath, [this, current, failed](const rt::PackageRead& r) {
            if (!current()) return;
            if (r.status != rt::PackageRead::Status::Ok) return failed(r);
            // XML is kept as text here and parsed in getData, so a malformed document still
            // reports EVENT_COMPLETE and shows up only as empty data.
            if (iType == FILE_DATA)
                iBytes.assign(r.data.begin(), r.data.end());
            else
                iText = r.data;
            iBytesLoaded = static_cast<int>(r.data.size());
            iLoaded = true;
            Report(EVENT_COMPLETE);
        });
    }
}

// iLoaded is still false from DropLoad, so after a failure getData is empty until setData supplies
// a replacement.
void SLoadData::Fail(const std::string& aKind, const std::string& aError) {
    rt::trace("Loading -> " + aKind + " -> " + aError);
    iSound = {};
    Report(EVENT_ERROR);
}

// A replacement wins over whatever was loaded. For XML each call parses the text again and returns
// a separate document.
SLoadData::Data SLoadData::getData() const {
    if (iReplacement) return *iReplacement;
    if (!iLoaded) return {};
    if (iType == FILE_XML) {
        std::string error;
        auto doc = rt::xml::parse(iText, &error);
        if (!doc) {
            rt::trace("Loading -> " + iPath + " is no XML document: " + error);
            return {};
        }
        return XML(std::move(doc));
    }
    if (iType == FILE_TEXT) return iText;
    if (iType == FILE_DATA) return iBytes;
    if (iType == FILE_SOUND) return iSound;
    return iPicture;
}

void SLoadData::setData(Data aData) { iReplacement = std::move(aData); }

SLoadData::ListenerId SLoadData::addEventListener(const std::string& aType, std::function<void()> aListener) {
    iListeners.push_back({++iListenerSeq, aType, std::move(aListener)});
    return iListenerSeq;
}

void SLoadData::removeEventListener(ListenerId aId) {
    std::erase_if(iListeners, [aId](const Listener& l) { return l.id == aId; });
}

void SLoadData::Report(const char* aEvent) {
    // A listener may load again, remove listeners or destroy the loader: dispatch from a
    // copy, and touch the loader only while it is alive.
    std::shared_ptr<bool> alive = iAlive;
    // The copy also keeps a listener's function alive while it runs, even if it removes itself. A
    // listener added during the round is first called at the next report.
    std::vector<Listener> listeners = iListeners;
    for (const Listener& l : listeners) {
        // Tested before each turn, since the listener just called may have destroyed the loader
        // and iListeners with it.
        if (!*alive) return;
        if (l.type != aEvent) continue;
        // Skips a listener that an earlier one removed in this same round.
        bool registered =
            std::any_of(iListeners.begin(), iListeners.end(), [&](const Listener& o) { return o.id == l.id; });
        if (registered) l.fn();
    }
}

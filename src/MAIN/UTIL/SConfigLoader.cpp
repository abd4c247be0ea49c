/*
 * Loads config.xml and the files it lists one after another through a single SLoadData, then
 * settles the language and calls the owner back. A finished file goes through Loaded, which stores
 * it in the shared sFiles, queues what it lists and calls Next. A failed file is replaced by a
 * built-in copy or skipped, so the chain goes on. When the queue is empty, End builds the language
 * list from the stored files, checks the current language and hands over control.
 */
#include "MAIN/UTIL/SConfigLoader.h"

#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SDefaultXML.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace {

const char* const kConfigId = "config.xml";
const char* const kConfigPath = "global/config.xml";

// Paths are relative to the package directory: nothing goes in front of them.
const std::string kBasePath;

// For a document, gives its first element, passing over comments and declarations; any other node
// comes back as it is. Without an element the result is a null node, on which child lookups find
// nothing.
pugi::xml_node root_of(const pugi::xml_node& aXML) {
    if (aXML.type() != pugi::node_document) return aXML;
    return aXML.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

const SLoadData::XML* xml_of(const SLoadData::Data& aData) { return std::get_if<SLoadData::XML>(&aData); }

const rt::OnReset kReset([] { SConfigLoader::sFiles.clear(); });

}  // namespace

SConfigLoader::SConfigLoader(std::function<void()> aCallBack, std::shared_ptr<rt::Node> aRoot)
    : iCallBack(std::move(aCallBack)), iRoot(aRoot) {
    iQueue.push_back({kConfigId, kConfigPath, SLoadData::FILE_XML});
    // The list is shared, and lookups take the first match, so files of an earlier load would hide
    // the new ones.
    sFiles.clear();
    SConfig::list_language.clear();
    rt::xml::set_ignore_whitespace(false);
    iLoader = std::make_unique<SLoadData>();
    // Both listeners must be in place before Next starts the first load. Their ids are kept for
    // Free.
    iCompleteId = iLoader->addEventListener(SLoadData::EVENT_COMPLETE, [this] { OnComplete(); });
    iErrorId = iLoader->addEventListener(SLoadData::EVENT_ERROR, [this] { OnError(); });
    Next();
}

SConfigLoader::~SConfigLoader() { Free(); }

void SConfigLoader::Free() {
    // With the callback dropped and the queue emptied, the owner is no longer called.
    iCallBack = nullptr;
    iRoot.reset();
    iQueue.clear();
    if (!iLoader) return;
    iLoader->removeEventListener(iCompleteId);
    iLoader->removeEventListener(iErrorId);
    iLoader->Free();
}

void SConfigLoader::Next() {
    // Starts one load and returns; the listeners bring control back here. The loop only repeats to
    // get past skipped entries.
    while (!iQueue.empty()) {
        Entry e = iQueue.front();
        iQueue.pop_front();
        if (e.path.find("[LANG]") != std::string::npos && !SConfig::IsLanguageId(SConfig::language)) {
            // Only a language id may become part of a path.
            rt::trace("SConfigLoader -> \"" + SConfig::language + "\" is no language id: " + e.path + " skipped");
            continue;
        }
        // The language is filled in when the file's turn comes, not when it is queued, so a choice
        // made by config.xml already counts: with "de", "text/[LANG].xml" becomes "text/de.xml".
        iLoader->Load(kBasePath + SStrings::replace(e.path, "[LANG]", SConfig::language), e.id, e.type);
        return;
    }
    End();
}

void SConfigLoader::OnComplete() {
    SLoadData::Data data = iLoader->getData();
    // A file that arrived but did not give a document is handled as a failure, so it too can be
    // replaced by the built-in copy.
    if (iLoader->getType() == SLoadData::FILE_XML && !xml_of(data)) return Failed("the file is no XML document");
    Loaded(std::move(data));
}

void SConfigLoader::OnError() { Failed("the file did not load"); }

void SConfigLoader::Failed(const std::string& aReason) {
    rt::trace("Loading Data -> Error");
    std::string path = iLoader->getPath();
    if (iLoader->getType() == SLoadData::FILE_XML) {
        size_t at = kBasePath.empty() ? std::string::npos : path.find(kBasePath);
        // Built-in copies are looked up by the path without the base path.
        if (at != std::string::npos) path.erase(at, kBasePath.size());
        rt::trace("Change XML File " + path);
        if (SLoadData::XML copy = SDefaultXML::getXMLFile(path)) {
            // The copy takes the failed file's place in the loader and then passes through Loaded
            // under the same id, like a file that arrived.
            iLoader->setData(copy);
            rt::trace("Change Succesfull");
            return Loaded(iLoader->getData());
        }
    }
    rt::trace("SConfigLoader -> " + path + ": " + aReason + " and has no built-in copy; skipped");
    Next();
}

void SConfigLoader::Loaded(SLoadData::Data aData) {
    const std::string& id = iLoader->getID();
    iTotalBytes += iLoader->getBytesLoaded();
    rt::trace("Loading Data -> Complete -> " + id + " (" + std::to_string(iTotalBytes) + " bytes in all)");
    // Stored whatever its type, because End and getXMLFile search this list later.
    sFiles.push_back({id, aData, iLoader->getType()});
    if (const SLoadData::XML* xml = xml_of(aData)) {
        if (id == kConfigId) {
            // Must happen before Next, since the queued paths take their language from SConfig.
            readConfigXML(rt::start_parameters(), **xml);
            Queue(**xml);
        } else if (id == "list_assets.xml" || id == "list_localized.xml") {
            // A list file read again (lists naming each other) would queue its files forever.
            if (iListsRead.insert({id, iLoader->getPath()}).second) Queue(**xml);
        }
    }
    Next();
}

void SConfigLoader::Queue(const pugi::xml_node& aList) {
    for (pugi::xml_node f = root_of(aList).child("file"); f; f = f.next_sibling("file")) {
        std::string id = f.attribute("id").value();
        // Under this id, Loaded would read the file as settings and queue its list without the
        // check in iListsRead, so a file naming itself would be loaded without end.
        if (id == kConfigId) {
            rt::trace("SConfigLoader -> a listed file may not take the id config.xml; skipped");
            continue;
        }
        // Added at the back: the files of a nested list load after those already waiting. A
        // missing attribute becomes an empty text.
        iQueue.push_back({id, f.attribute("path").value(), f.attribute("type").value()});
    }
}

void SConfigLoader::End() {
    SConfig::list_language.clear();
    for (const File& file : sFiles) {
        const SLoadData::XML* xml = xml_of(file.data);
        if (file.id != kConfigId || !xml) continue;
        for (pugi::xml_node l = (*xml)->document_element().child("language"); l; l = l.next_sibling("language")) {
            SConfig::Language row = {l.attribute("id").value(), l.attribute("xml").value(), l.attribute("name").value(),
                                     l.attribute("ui").value()};
            if (row[3].empty()) row[3] = "LibraryDefault";
            bool has_texts = false;
            // The language's second field is the id of its text file. The language is offered only
            // if a file of that id was stored as XML, whether loaded or built in.
            for (const File& t : sFiles) has_texts = has_texts || (t.id == row[1] && xml_of(t.data));
            if (!has_texts) {
                rt::trace("LANGUAGE -> " + row[0] + " , its texts did not load: not offered");
                continue;
            }
            SConfig::list_language.push_back(std::move(row));
        }
        // Only the first stored config.xml supplies languages.
        break;
    }
    // Needs the finished list, as it compares the current language with its rows.
    ValidLanguage();
    // The owner may free and destroy this loader in the callback: nothing runs after it.
    std::function<void()> callback = std::move(iCallBack);
    iCallBack = nullptr;
    if (callback) callback();
}

// Gives the first stored match in load order; an entry of that id without a document is passed
// over. Callers must expect null when nothing matches.
SLoadData::XML SConfigLoader::getXMLFile(const std::string& aId) {
    for (const File& file : sFiles)
        if (file.id == aId && file.type == SLoadData::FILE_XML)
            if (const SLoadData::XML* xml = xml_of(file.data)) return *xml;
    rt::trace("ERROR -> XML FILE -> " + aId + " -> NOT FOUND");
    return nullptr;
}

void SConfigLoader::ValidLanguage() {
    for (const SConfig::Language& row : SConfig::list_language)
        if (row[0] == SConfig::language) return;
    rt::trace("LANGUAGE -> " + SConfig::language + " , not found. Use language English");
    // Also reached when the list is empty, so "en" is set even if it is not offered itself.
    SConfig::language = "en";
}

void SConfigLoader::readConfigXML(const rt::StartParameters& aParameters, const pugi::xml_node& aXML) {
    pugi::xml_node root = root_of(aXML);
    auto element = [&](const std::string& aName) {
        // The first var with the id wins; a missing one gives the empty text, the same as an empty
        // one.
        for (pugi::xml_node v = root.child("var"); v; v = v.next_sibling("var"))
            if (aName == v.attribute("id").value()) return rt::xml::text_of(v);
        return std::string();
    };
    // A start parameter wins, even when empty. A language must be a language id: anything
    // else counts as absent.
    auto read = [&](const std::string& aName, bool aLanguage) {
        // The empty text is not refused. As a start parameter it therefore blocks the document's
        // value, and the setting keeps what it had. A refused one falls back: "english" as
        // parameter and "de" in the document give "de".
        auto refused = [&](const std::string& v) {
            if (!aLanguage || v.empty() || SConfig::IsLanguageId(v)) return false;
            rt::trace("SConfigLoader -> " + aName + " \"" + v + "\" is no language id; ignored");
            return true;
        };
        auto p = aParameters.find(aName);
        if (p != aParameters.end() && !refused(p->second)) return p->second;
        std::string v = element(aName);
        return refused(v) ? std::string() : v;
    };
    if (std::string v = read("language", true); !v.empty()) SConfig::language = v;
    // Read second, so it overrides "language" when both are given.
    if (std::string v = read("Lang", true); !v.empty()) SConfig::language = v;
    if (std::string v = read("area", false); !v.empty()) SConfig::AREA = v;
    // A text other than "true" or "1" switches the setting off; an empty one leaves it unchanged.
    if (std::string v = read("cheatsEnabled", false); !v.empty()) SConfig::cheatsEnabled = v == "true" || v == "1";
}

#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MAIN/UTIL/SLoadData.h"
#include "runtime/Node.h"
#include "runtime/StartParameters.h"

// Loads "global/config.xml" and then every file that it lists, one after another, with the
// built-in copies standing in for files that fail; keeps every loaded file by id for the
// whole run, builds the language list and calls back once when the queue is done.
class SConfigLoader {
public:
    struct File {
        std::string id;
        SLoadData::Data data;
        std::string type;
    };
    // Every file loaded in this run, in load order.
    static inline std::vector<File> sFiles;

    // Starts the load at once; aCallBack comes once, on the main loop, when it has ended.
    // aRoot is the display root that the application's start parameters belong to.
    SConfigLoader(std::function<void()> aCallBack, std::shared_ptr<rt::Node> aRoot);
    ~SConfigLoader();
    SConfigLoader(const SConfigLoader&) = delete;
    SConfigLoader& operator=(const SConfigLoader&) = delete;

    // The parsed document of the first file of type "xml" registered under aId; null and a
    // trace line when there is none.
    static SLoadData::XML getXMLFile(const std::string& aId);
    // Replaces a current language that the language list does not hold by "en".
    static void ValidLanguage();
    // Reads the variables "language", "Lang", "area" and "cheatsEnabled" into SConfig; a
    // start parameter of the same name wins over the configuration's element.
    static void readConfigXML(const rt::StartParameters& aParameters, const pugi::xml_node& aXML);
    // Drops the callback and the root and stops the file loader; the files and SConfig stay.
    void Free();

private:
    struct Entry {
        std::string id, path, type;
    };
    void Next();
    void OnComplete();
    void OnError();
    void Failed(const std::string& aReason);
    void Loaded(SLoadData::Data aData);
    void Queue(const pugi::xml_node& aList);
    void End();

    std::function<void()> iCallBack;
    std::weak_ptr<rt::Node> iRoot;
    std::deque<Entry> iQueue;
    std::unique_ptr<SLoadData> iLoader;
    SLoadData::ListenerId iCompleteId = 0, iErrorId = 0;
    std::set<std::pair<std::string, std::string>> iListsRead;  // list files already read: (id, path)
    long long iTotalBytes = 0;
};

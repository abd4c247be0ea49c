// A play record from the score server: the codec's events keep their ranges, and the ghost
// replays the record on its board, scoring only numbers still on the board.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OGAME/ORecord.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/UTILS/OLOpponentPlay.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "UI.h"
#include "fuzz/FuzzCheck.h"
#include "runtime/Library.h"
#include "runtime/Xml.h"
#include "runtime/headless/HeadlessBackend.h"

namespace {
struct Setup {
    rt::HeadlessBackend hb{1280, 720};
    std::map<size_t, std::shared_ptr<OMPGame>> boards;
    Setup() {
        rt::Library::get().set_root(QV_SOURCE_DIR "/assets");
        rt::xml::set_ignore_whitespace(false);
        OGlobal::AppName("Quorvane2");
        OGlobal::prStage(&hb.stage());
        OGlobal::Rescale(nullptr, false);
        auto doc = std::make_shared<pugi::xml_document>();
        QV_FUZZ_CHECK(doc->load_file(QV_SOURCE_DIR "/package_files/localized/en/text.xml",
                                     pugi::parse_default | pugi::parse_ws_pcdata));
        SConfigLoader::sFiles.push_back({"text_en", SLoadData::XML(doc), "xml"});
        SConfig::list_language.push_back({"en", "text_en", "English", "UI_EN"});
        SConfig::language = "en";
        UI::ReInit();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    if (size < 1) return 0;
    std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto events = ORecord::Read(record);
    QV_FUZZ_CHECK(events.size() <= record.size() / ORecord::kEventSize);
    for (const auto& e : events) {
        QV_FUZZ_CHECK(e.delay >= 0 && e.delay < 62 * 62 * 62);
        QV_FUZZ_CHECK(e.command >= 0 && e.command < 62 && e.param >= 0 && e.param < 62);
    }

    // A board is built anew only after a replay changed it: building one is the slow part.
    size_t at = data[0] % OEmbedsLevels::LEVELS.size();
    auto& board = s.boards[at];
    if (!board) board = std::make_shared<OMPGame>(OEmbedsLevels::LEVELS[at][2]);
    OLOpponentPlay replay(board, record);
    // Ten minutes of the replay's clock at most (its timer ticks every 20 ms of it).
    for (int i = 0; i < 600 && replay.State() == OLOpponentPlay::stPlay; ++i) s.hb.frame(1000);
    QV_FUZZ_CHECK(record.empty() == (replay.State() == OLOpponentPlay::stNone));
    QV_FUZZ_CHECK(board->Score() % 100 == 0 && board->Score() >= 0 && board->Score() <= 100 * board->Count());
    replay.Free();
    if (board->Score() != 0 || board->State() != OMPGame::stStart) {
        board->Free();
        board.reset();
    }
    return 0;
}

// The score server's replies through the online client: players online, the global top
// list, a rating line and a play record, each answered from the input by a loopback server.
// The state ends online or in error; the top list is absent or a list of rows of texts; a line
// queued is the reply as it came.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "ENGINE/MULTIPLEER/OMultiplayerConst.h"
#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/LoopbackReply.h"
#include "runtime/Http.h"
#include "runtime/headless/HeadlessBackend.h"

namespace {
struct Setup {
    rt::HeadlessBackend hb;
    LoopbackReply server;
};

void Settle(rt::HeadlessBackend& hb) {
    for (int i = 0; i < 20000 && rt::http::in_flight() > 0; ++i) hb.frame(1);
    QV_FUZZ_CHECK(rt::http::in_flight() == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    FuzzedDataProvider in(data, size);
    std::string count = in.ConsumeRandomLengthString(64);
    std::string rating = in.ConsumeRandomLengthString(128);
    std::string record = in.ConsumeRandomLengthString(512);
    std::string tops = in.ConsumeRemainingBytesAsString();
    s.server.Set([=](const std::string& line) {
        if (line.find("get-count-players") != std::string::npos) return count;
        if (line.find("get-tops") != std::string::npos) return tops;
        if (line.find("get-random-reiting") != std::string::npos) return rating;
        return record;
    });

    OMultiplayerGlobal mp(s.server.base(), 3025, "", 0, true);
    mp.Init("Fuzz", "Fuzz1700000000000");  // asks for the count, then the top list
    Settle(s.hb);
    int state = mp.State();
    QV_FUZZ_CHECK(state == OMultiplayerConst::stInZone || state == OMultiplayerConst::stConnectionError);
    rt::Value top = mp.GetGlobalTop();
    QV_FUZZ_CHECK(top.is_absent() || top.is_list());
    for (size_t i = 0; i < top.size(); ++i)
        for (const char* key : {"iName", "iScore", "iMe"}) QV_FUZZ_CHECK(top[i][key].is_text());

    mp.Turn(rt::Value::list({"rdr"}));
    mp.Turn(rt::Value::list({"rdl", 3, 1}));
    Settle(s.hb);
    for (int i = 0; i < 2; ++i) {
        auto line = mp.prOpponentTurn();
        if (!line) break;
        QV_FUZZ_CHECK(*line == rating || *line == record);
        mp.ClearOpponentTurn();
    }
    return 0;
}

// The score server's comma-separated lines: the fields of a reply, the menu's rating line
// and the opponent of a play record. A place is a number; a line shown is built from the
// reply's own fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ENGINE/MULTIPLEER/OReply.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reply(reinterpret_cast<const char*>(data), size);
    auto fields = OReply::Fields(reply);
    size_t commas = 0;
    for (char c : reply) commas += c == ',';
    QV_FUZZ_CHECK(fields.size() == commas + 1);
    for (const auto& f : fields) {
        OReply::Place(f);
        OReply::IsNumber(f);
    }
    if (auto line = OWMenu::RatingLine(reply)) {
        QV_FUZZ_CHECK(fields.size() >= 3);
        QV_FUZZ_CHECK(line->size() >= fields[2].size());
    }
    if (auto ghost = OWGame::ParseOpponent(reply)) {
        QV_FUZZ_CHECK(fields.size() == 2);
        QV_FUZZ_CHECK(!ghost->name.empty() && ghost->record == fields[1]);
    }
    return 0;
}

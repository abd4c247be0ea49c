// Every menu and dialog table of the English set, built through its factories at 1280 x 720 in
// the window the screen builds it in, placed as the router places it, with the slots written
// the way the screens write them, over the background tile and a stand-in of the book's pages.
// One picture per table in <build>/tables/, to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "UI.h"
#include "game/HubFixture.h"
#include "game/TablesScene.h"

namespace {

using namespace tables_scene;

struct TablesSheet : hub_test::HubFixture {
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "tables";

    TablesSheet() {
        std::filesystem::create_directories(dir);
        English();
        SConfig::language = "en";
        UI::ReInit();
    }
};

}  // namespace

TEST_F(TablesSheet, EveryMenuAndDialogTableBuildsAt1280x720) {
    ASSERT_DOUBLE_EQ(OGlobal::Scale, 1.2);
    for (const Table& t : Tables()) {
        SCOPED_TRACE(t.name);
        traces.clear();
        auto root = Scene(hb->stage());
        if (t.prepare) t.prepare();
        auto w = Build(t, *root);
        if (t.opened) t.opened(*w);
        hb->frames(40);
        // Every row built an element.
        const Value& table = Slot(t.name);
        ASSERT_TRUE(table.is_list());
        EXPECT_EQ(w->num_children(), table.size());
        for (const std::string& l : traces)
            EXPECT_NE(l.find("no member"), std::string::npos) << l;  // screens own those members
        ASSERT_TRUE(hb->write_png((dir / (std::string(t.name) + ".png")).string()));
        w->Free();
    }
}

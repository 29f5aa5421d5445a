// The game's screen table: every row makes a screen object of its kind on its canvas, names are unique,
// and every screen with a class has its template in both themes' folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "meta/screen/ScreenTable.h"

namespace {

TEST(ScreenTable, EveryRowMakesItsKindOfScreenOnItsCanvasWithATemplateInBothThemes) {
    const ScreenTable& table = GameScreenTable();
    UIManager_GetUIClass registry(table);
    std::set<std::string> names;
    const std::filesystem::path resources = TENFOLD_SOURCE_RESOURCES;
    for (const ScreenEntry& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice";
        std::unique_ptr<UIBase> ui = registry.GetUIClass(row.name);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetUICanvas(), row.canvas);
        EXPECT_EQ(dynamic_cast<PopAnimUIBase*>(ui.get()) != nullptr, row.popup);
        // A screen whose behaviour is built ships its layout for each theme.
        if (!row.make) continue;
        for (const char* folder : {"UI", "UI_pink"}) {
            EXPECT_TRUE(std::filesystem::exists(resources / folder / (row.templateName + ".json"))) << folder;
        }
    }
    EXPECT_EQ(registry.Entries().size(), table.size());
}

}  // namespace

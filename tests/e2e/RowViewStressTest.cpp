// A seeded stress of the endless board's row view in the real game: scrolling while merges empty rows
// (smooth row deletions), adds and undos refreshing the view, jumps to the top, and after every frame the
// bindings and positions a player relies on when tapping a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/Map_Endless.h"
#include "board/NumNode.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/MDebug.h"
#include "gameplay/GameManager.h"
#include "gameplay/view/NumItem.h"
#include "gameplay/view/UIDynamic.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

// The Easy board (Classic colours and the same row view) built from a seeded list of digits.
class RowViewStress {
  public:
    RowViewStress(const std::filesystem::path& dir, uint32_t seed, int rows) : app(dir), rng(seed) {
        EXPECT_TRUE(app.WaitForMenu());
        GameManager::Instance().SetGameMode(EGameMode::Easy);
        std::vector<int> nums(rows * 9);
        for (int& n : nums) n = std::uniform_int_distribution<int>(1, 9)(rng);
        LevelManager::Instance().ResetCurMapFixed(nums);
        LevelManager::Instance().LevelStart();
        UIManager* ui = UIManager::Instance();
        for (int i = 0; i < 30; ++i) {
            for (const std::string& name : std::vector<std::string>(ui->ShowingViews()))
                if (name != "GameUI") ui->CloseGameUI(name);
            app.Frame();
        }
        map = dynamic_cast<Map_Endless*>(LevelManager::Instance().CurMap);
        engine::Node* view = app.host->world().Find("/Map_Classic/Scroll View");
        grid = view ? view->GetComponent<UIDynamic>() : nullptr;
        scroll = grid ? grid->scrollRect : nullptr;
    }

    // Rows or the content still sliding (a row deletion, a shrink, a scroll into sight).
    bool Moving() const {
        for (auto& child : grid->content->children())
            if (engine::Tween::IsTweening(child.get())) return true;
        return engine::Tween::IsTweening(grid->content) || engine::Tween::IsTweening(scroll->node());
    }

    // Empty when every invariant holds; else the first broken one, with the frame's facts.
    std::string Check() const {
        std::ostringstream out;
        const std::vector<NumNode*>& nodes = map->NodeList;
        std::set<const ICellView*> items;
        for (size_t i = 0; i < nodes.size(); ++i) {
            NumNode* n = nodes[i];
            if (!n->Item) continue;
            auto* item = dynamic_cast<NumItem*>(n->Item);
            engine::Node* cell = NumItemNode(n->Item);
            auto* view = cell ? cell->GetComponent<UIDynamicItem>() : nullptr;
            if (!item || !view) return "node " + std::to_string(i) + " has an Item that is no row-view cell";
            if (!items.insert(n->Item).second)
                return "cell bound to two nodes, the second at " + std::to_string(i);
            if (item->NodeData != n || view->DataIndex != static_cast<int>(i) || !cell->activeInHierarchy()) {
                out << "node " << i << " (row " << n->Index.x << ") points to a cell showing data index "
                    << view->DataIndex << (item->NodeData == n ? "" : ", bound to another node")
                    << (cell->activeInHierarchy() ? "" : ", hidden");
                return out.str();
            }
        }
        const float step = grid->LineStep();
        const float contentHeight = grid->content->rect().size().y;
        const bool settled = !Moving();
        for (UIDynamicItem* v : grid->useList()) {
            engine::Vec2 p = v->node()->rect().anchoredPosition();
            if (p.y > step || p.y < -contentHeight - step || p.x < -grid->cellWidth ||
                p.x > grid->content->rect().size().x + grid->cellWidth) {
                out << "live cell of data index " << v->DataIndex << " at (" << p.x << ", " << p.y
                    << ") lies outside the content (height " << contentHeight << ")";
                return out.str();
            }
            engine::Vec2 want = grid->PositionOf(v->DataIndex);
            if (settled && (std::fabs(p.x - want.x) > 0.5f || std::fabs(p.y - want.y) > 0.5f)) {
                out << "nothing moves, yet the cell of data index " << v->DataIndex << " (row "
                    << v->DataIndex / 9 << ") sits at (" << p.x << ", " << p.y << "), its row is at y "
                    << want.y;
                return out.str();
            }
            if (settled && grid->ItemFadeIn) {
                auto* g = v->node()->GetComponent<engine::CanvasGroup>();
                if (g && g->alpha() < 0.999f) {
                    out << "nothing moves, yet the cell of data index " << v->DataIndex
                        << " stays faded at alpha " << g->alpha();
                    return out.str();
                }
            }
        }
        if (!settled) return {};
        // Every active node in the rows on screen has a cell a tap can reach.
        const int first = grid->GetCurScrollPerLineIndex();
        const int last = static_cast<int>((grid->ScrollOffset() + grid->ViewportLength()) / step);
        for (int row = first; row <= last; ++row)
            for (int c = 0; c < 9; ++c) {
                size_t i = static_cast<size_t>(row * 9 + c);
                if (i < nodes.size() && nodes[i]->IsActive() && !nodes[i]->Item)
                    return "active node " + std::to_string(i) + " on screen (row " + std::to_string(row) +
                           ") has no cell";
            }
        return {};
    }

    AppDriver app;
    std::mt19937 rng;
    Map_Endless* map = nullptr;
    UIDynamic* grid = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST(RowViewStress, BindingsAndPositionsHoldWhileRowsAreDeletedScrolledAndRefreshed) {
    struct Case {
        uint32_t seed;
        int rows;
        int mergeEvery;  // frames between merges: faster than a player, as the game-screen benchmark does
    };
    const Case cases[] = {{11, 60, 6}, {23, 120, 6}, {37, 60, 20}, {41, 180, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        testsupport::TempDir dir;
        RowViewStress s(dir.path, c.seed, c.rows);
        ASSERT_NE(s.map, nullptr);
        ASSERT_NE(s.grid, nullptr);
        ASSERT_NE(s.scroll, nullptr);
        ASSERT_EQ(s.Check(), "");
        std::uniform_int_distribution<int> percent(0, 99);
        float pos = 1.0f, step = -0.004f;
        int deletions = 0;
        // The stress merges hint pairs wherever the view is scrolled; a pair with neither cell in sight
        // has no cell to fly its score from, which the game reports. Nothing else may be logged.
        int mergesOutOfSight = 0;
        LogCapture log;
        std::string fault;
        for (int frame = 0; frame < 1500 && fault.empty(); ++frame) {
            int roll = percent(s.rng);
            if (roll < 2) {
                pos = 1.0f;  // back to the top, as before a tap
            } else if (roll < 4) {
                pos = std::uniform_real_distribution<float>(0, 1)(s.rng);
            } else {
                pos += step;
                if (pos < 0 || pos > 1) step = -step;
            }
            pos = std::clamp(pos, 0.0f, 1.0f);
            s.scroll->SetVerticalNormalizedPosition(pos);
            if (frame % c.mergeEvery == 0 && s.map->ShowTip() && s.map->TipList.size() == 2) {
                const size_t before = s.map->NodeList.size();
                mergesOutOfSight += !s.map->TipList[0]->Item && !s.map->TipList[1]->Item;
                s.map->Merge(s.map->TipList[0], s.map->TipList[1]);
                if (s.map->NodeList.size() < before) ++deletions;
            }
            if (frame % 97 == 50) MapCmdManager::Instance().UndoLastCommand();
            if (frame % 331 == 200 && !s.map->IsFull()) s.map->SpawnNewNodes();
            s.app.Frame();
            fault = s.Check();
            if (!fault.empty()) fault = "frame " + std::to_string(frame) + ": " + fault;
        }
        // Let everything settle and look once more, scrolled to the top.
        s.scroll->SetVerticalNormalizedPosition(1.0f);
        for (int i = 0; i < 200 && fault.empty(); ++i) {
            s.app.Frame();
            fault = s.Check();
            if (!fault.empty()) fault = "settling, frame " + std::to_string(i) + ": " + fault;
        }
        EXPECT_EQ(fault, "");
        EXPECT_GT(deletions, 3) << "the stress must delete rows to test anything";
        EXPECT_EQ(log.Count("ERROR:All merge item is null"), mergesOutOfSight);
        for (const LogCapture::Line& line : log.Lines())
            if (line.level == engine::LogLevel::Error &&
                line.text.find("All merge item is null") == std::string::npos)
                ADD_FAILURE() << "logged: " << line.text;
    }
}

}  // namespace

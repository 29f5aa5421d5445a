// The reward screens' prop cells.
#include "meta/screen/PropCells.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/UIBase.h"

// Binds a row of reward cells, lays out as many as there are items, and merges two reward lists
// into one. BindPropCells looks up children named Item0, Item1 and so on, and notes each cell's
// original x as HomeX. It must run before ShowPropCells, which moves the cells and relies on HomeX
// for their spacing.
std::vector<PropCell> BindPropCells(const UIBase& screen, std::string_view row, int count) {
    std::vector<PropCell> cells;
    for (int i = 0; i < count; ++i) {
        const std::string path = std::string(row) + "/Item" + std::to_string(i);
        PropCell cell;
        cell.Root = screen.Bind(path);
        cell.Icon = screen.Bind<engine::Image>(path + "/Icon");
        cell.Num = screen.Bind<engine::Text>(path + "/Num");
        if (cell.Root) cell.HomeX = cell.Root->rect().anchoredPosition().x;
        cells.push_back(cell);
    }
    return cells;
}

void ShowPropCells(const std::vector<PropCell>& cells, const std::vector<ShopDataItem>& items,
                   std::string_view numberFormat) {
    // The row is laid out for all its cells around its centre; fewer items close up around it.
    const size_t shown = std::min(cells.size(), items.size());
    // The spacing comes from HomeX and not from current positions, which an earlier call may have
    // changed. With three cells at -100, 0 and 100 the step is 100, so two items land at -50 and
    // 50. With no items every cell is hidden before the position is computed.
    const float step = cells.size() > 1 ? cells[1].HomeX - cells[0].HomeX : 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const PropCell& cell = cells[i];
        const bool used = i < items.size();
        if (cell.Root) cell.Root->SetActive(used);
        if (!used) continue;
        if (cell.Root) {
            engine::Vec2 at = cell.Root->rect().anchoredPosition();
            at.x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * step;
            cell.Root->rect().SetAnchoredPosition(at);
        }
        if (cell.Icon) cell.Icon->SetSprite(std::string(ToString(items[i].proptype)));
        if (cell.Num) cell.Num->SetText(StringFormatter::Format(numberFormat, items[i].num));
    }
}

std::vector<ShopDataItem> MergeRewardItems(const std::vector<ShopDataItem>& normal,
                                           const std::vector<ShopDataItem>& extra) {
    // The normal items keep their order, and extra items of a known type add to the first match: 2
    // and 3 of one type become 5. New types go to the end, where later extras can join them.
    std::vector<ShopDataItem> merged = normal;
    for (const ShopDataItem& item : extra) {
        bool added = false;
        for (ShopDataItem& have : merged)
            if (have.proptype == item.proptype) {
                have.num += item.num;
                added = true;
                break;
            }
        if (!added) merged.push_back(item);
    }
    return merged;
}

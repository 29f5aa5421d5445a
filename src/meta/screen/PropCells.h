// A row of prop cells the reward screens share: each cell shows a prop's picture (named after the prop) and
// its count; cells beyond the items are hidden.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Const.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class UIBase;

struct PropCell {
    engine::Node* Root = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Num = nullptr;
    float HomeX = 0;  // its place in the template's full row
};

// The cells "<row>/Item0" ... "<row>/Item<count-1>", each with "Icon" and "Num".
std::vector<PropCell> BindPropCells(const UIBase& screen, std::string_view row, int count);
// Fills the cells from the items in order, centred in their row; numberFormat gets the count as {0} ("{0}"
// or "+{0}").
void ShowPropCells(const std::vector<PropCell>& cells, const std::vector<ShopDataItem>& items,
                   std::string_view numberFormat);
// Normal items, then each advert item added to the item of its prop or appended: a new list, the inputs kept.
std::vector<ShopDataItem> MergeRewardItems(const std::vector<ShopDataItem>& normal,
                                           const std::vector<ShopDataItem>& extra);

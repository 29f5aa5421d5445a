// Achievement list behaviour: building the rows, refreshing them, the back key.
#include "meta/screen/AchievementUI.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AchieveManager.h"
#include "meta/GameAnalyticsManager.h"

using namespace dialog;

// Fills the achievement list from the config table and keeps its rows in step with the player's
// progress. BuildItems makes or finds one node per table row and returns the pointers to its
// parts; OnInitialize stores them in _items and wires the clicks, and OnShow runs RefreshItem over
// them on each opening. FillAhead uses the same two steps on a tree without a screen, and the rows
// it leaves are later found by name, so the node names link both paths.
void AchievementUIBase::OnInitialize(engine::Node*) {
    Gobj_Top = Bind("Top");
    Gobj_List = Bind("List");
    Btn_Back = Bind<UIButton>("Top/Back");
    Trans_Content = Bind("List/Viewport/Content");
    Gobj_ItemTemplate = Bind("List/Viewport/Content/Item");
}

std::string AchievementUI::IconSprite(const AchievementData& data, bool completed) {
    return completed ? data.Icon : data.Icon + "_2";
}

std::string AchievementUI::ProgressText(int counter, int threshold) {
    // Only the upper end is limited: a counter of 130 with a threshold of 100 gives "100/100",
    // while 30 gives "30/100".
    return std::to_string(std::min(counter, threshold)) + "/" + std::to_string(threshold);
}

void AchievementUI::OnInitialize(engine::Node* uiRoot) {
    AchievementUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Back, [] { Close(NAME); });
    // Tall screens: the top bar grows and the list moves down and shrinks by the same amount.
    if (engine::World* w = engine::World::Current();
        w && w->screenPixelWidth() > 0 && w->screenPixelHeight() / w->screenPixelWidth() > 1) {
        if (Gobj_Top) {
            engine::Vec2 size = Gobj_Top->rect().sizeDelta();
            Gobj_Top->rect().SetSizeDelta({size.x, size.y + TALL_SCREEN_OFFSET});
        }
        if (Gobj_List) {
            engine::Vec2 p = Gobj_List->rect().anchoredPosition();
            engine::Vec2 size = Gobj_List->rect().sizeDelta();
            // With a centred pivot, moving down by half the offset and losing the full offset in
            // height lowers the top edge by 50 and leaves the bottom edge where it was.
            Gobj_List->rect().SetAnchoredPosition({p.x, p.y - TALL_SCREEN_OFFSET / 2});
            Gobj_List->rect().SetSizeDelta({size.x, size.y - TALL_SCREEN_OFFSET});
        }
    }
    // Without the content or the template _items stays empty, and OnShow then has no rows to
    // refresh.
    if (!Trans_Content || !Gobj_ItemTemplate) return;
    _items = BuildItems(Trans_Content, Gobj_ItemTemplate);
    for (Item& item : _items)
        if (auto* button = item.root->GetComponent<UIButton>()) {
            // The listener captures the table row's pointer, not the Item, so it does not depend
            // on where _items keeps its elements. Clicks are added here and not in BuildItems, so
            // rows built ahead get their listener once, when the screen takes them over.
            const AchievementData* row = item.data;
            button->onClick.AddListener([row] { ScreenCalls::ShowUI("AchievementDesUI", {row}); });
        }
}

std::vector<AchievementUI::Item> AchievementUI::BuildItems(engine::Node* content,
                                                           engine::Node* itemTemplate) {
    std::vector<Item> items;
    if (!content || !itemTemplate) return items;
    const AchievementDataConfig* table = ConfigManger::Instance().AchievementData;
    if (!table) return items;
    const float itemHeight = itemTemplate->rect().sizeDelta().y;
    // The theme's colours come with the template (a row built ahead may already wear the other one): the
    // title's own for an open achievement, the "completed" mark's for a completed one.
    auto* templateTitle = FindElement<engine::Text>(itemTemplate, "Title");
    auto* templateMark = FindElement<engine::Text>(itemTemplate, "Done");
    // Half a gap goes above the first row and a whole one after each row. With a template 100
    // high, two rows sit at -6 and -118 and y ends at -230, so the content becomes 230 high.
    float y = -ITEM_SPACING / 2;
    for (const AchievementData* row : table->GetDataList()) {
        const std::string name = "Item" + std::to_string(row->ID);
        // Looking the row up first makes a repeated build reuse its nodes instead of doubling
        // them. This relies on each ID being unique in the table: two rows with one ID would share
        // a node.
        engine::Node* n = content->Find(name);
        if (!n) {
            n = engine::Node::Instantiate(*itemTemplate, content);
            n->SetName(name);
        }
        n->rect().SetAnchoredPosition({0, y});
        // Makes the row visible even if the template it was copied from is inactive.
        n->SetActive(true);
        y -= itemHeight + ITEM_SPACING;
        Item item;
        item.data = row;
        item.root = n;
        item.icon = FindElement<engine::Image>(n, "Icon");
        item.title = FindElement<engine::Text>(n, "Title");
        item.progress = FindElement(n, "Progress");
        item.fill = FindElement(n, "Progress/Fill");
        item.progressText = FindElement<engine::Text>(n, "ProgressText");
        item.done = FindElement(n, "Done");
        if (templateTitle) item.openColor = templateTitle->color();
        if (templateMark) item.completedColor = templateMark->color();
        items.push_back(item);
    }
    engine::Vec2 size = content->rect().sizeDelta();
    content->rect().SetSizeDelta({size.x, -y});
    return items;
}

void AchievementUI::FillAhead(engine::Node* tree) {
    if (!tree) return;
    // The returned items are dropped after the refresh; the nodes themselves stay in the tree.
    for (Item& item : BuildItems(FindElement(tree, "List/Viewport/Content"),
                                 FindElement(tree, "List/Viewport/Content/Item")))
        RefreshItem(item);
}

void AchievementUI::RefreshItem(Item& item) {
    const AchievementData& data = *item.data;
    AchieveManager& ach = AchieveManager::Instance();
    const bool completed = ach.GetAchievementState(data.ID);
    if (item.icon) item.icon->SetSprite(IconSprite(data, completed));
    if (item.title) {
        item.title->SetText(data.Name());
        item.title->SetColor(completed ? item.completedColor : item.openColor);
    }
    const bool bar = data.ShowProgress == 1 && !completed;
    Show(item.progress, bar);
    Show(item.progressText ? item.progressText->node() : nullptr, bar);
    Show(item.done, completed);
    // The fill and the figures keep their former values here, which does not show because both
    // were just hidden.
    if (!bar) return;
    const int counter = ach.GetProgressByAchievementType(static_cast<AchievementType>(data.Type));
    // A threshold of zero or less counts as full, which also avoids dividing by zero. Otherwise 30
    // of 120 gives 0.25, and anything past the threshold stays at 1.
    const float fill =
        data.Value > 0 ? std::clamp(static_cast<float>(counter) / static_cast<float>(data.Value), 0.0f, 1.0f)
                       : 1.0f;
    if (item.fill) {
        // The right anchor is a share of the parent's width, so the bar follows the row's size
        // without pixel figures.
        item.fill->rect().SetAnchorMax({fill, 1.0f});
        item.fill->SetActive(fill > 0.0f);
    }
    SetText(item.progressText, ProgressText(counter, data.Value));
}

void AchievementUI::OnShow(const UIParams&) {
    for (Item& item : _items) RefreshItem(item);
    GameAnalyticsManager::Instance().SendScreenEvent("achievement");
    PushBack(_backPushed, [] { Close(NAME); });
}

void AchievementUI::OnClose() {
    PopBack(_backPushed);
}

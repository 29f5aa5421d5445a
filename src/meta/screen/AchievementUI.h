// The achievement list: one row per achievement in table order with its medal (grey until completed), its
// name and, where the table asks for it, a progress bar with "counter/threshold"; a row opens the detail
// dialog. Rows are made once from the row template when the screen is first built and refreshed on every
// opening.
#pragma once

#include <vector>

#include "engine/platform/Color.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
struct AchievementData;
class UIButton;

class AchievementUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Node* Gobj_Top = nullptr;
    engine::Node* Gobj_List = nullptr;
    UIButton* Btn_Back = nullptr;
    engine::Node* Trans_Content = nullptr;
    engine::Node* Gobj_ItemTemplate = nullptr;
};

class AchievementUI : public AchievementUIBase {
  public:
    static constexpr const char* NAME = "AchievementUI";
    static constexpr float ITEM_SPACING = 12.0f;
    // How far the top bar grows, and the list moves down and shrinks, on screens taller than wide.
    static constexpr float TALL_SCREEN_OFFSET = 50.0f;

    struct Item {
        const AchievementData* data = nullptr;
        engine::Node* root = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* title = nullptr;
        engine::Node* progress = nullptr;
        engine::Node* fill = nullptr;
        engine::Text* progressText = nullptr;
        engine::Node* done = nullptr;
        engine::Color openColor{};
        engine::Color completedColor{};
    };

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    const std::vector<Item>& Items() const { return _items; }
    // The medal of an achievement: its icon once completed, the grey "<icon>_2" before.
    static std::string IconSprite(const AchievementData& data, bool completed);
    // Progress figures "counter/threshold", the counter capped at the threshold.
    static std::string ProgressText(int counter, int threshold);
    // Built ahead from the menu: the rows made and filled as they will show, so the first opening draws
    // from ready textures.
    static void FillAhead(engine::Node* tree);

  private:
    static void RefreshItem(Item& item);
    // One row per achievement under the list's content, each made once: a tree built ahead already holds
    // them, and the screen then takes them over.
    static std::vector<Item> BuildItems(engine::Node* content, engine::Node* itemTemplate);
    std::vector<Item> _items;
    bool _backPushed = false;
};

// The reward dialog: the props just granted (up to four cells), the icon of where they came from and a line
// of text. Rewards sent or opened while it is open, or while it is closing, wait their turn and show one
// after another (a reward that arrives during the closing animation opens the dialog again once it has
// closed); the close action runs once, when the dialog has closed with nothing left to show. It also shows
// how many more videos open today's gift box.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Const.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"
#include "meta/screen/PropCells.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class RewardUIBase : public PopAnimUIBase {
  public:
    static constexpr int CELL_COUNT = 4;
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    std::vector<PropCell> Cells;
    engine::Node* Trans_Icon = nullptr;
    engine::Text* Txt_Default = nullptr;
    engine::Text* Txt_Content = nullptr;
    engine::Text* Txt_ADTip = nullptr;
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_Sure = nullptr;
};

class RewardUI : public RewardUIBase {
  public:
    static constexpr const char* NAME = "RewardUI";
    static constexpr int AD_TIP_MORE_TEXT_ID = 2029;
    static constexpr int AD_TIP_READY_TEXT_ID = 2030;

    // Runs once when the dialog has closed for good (after the closing animation, with no reward waiting),
    // then is cleared.
    static inline ContextSlot<std::function<void()>> CloseCallback;

    void OnInitialize(engine::Node* uiRoot) override;
    // An offer row (const ShopData*) as the one argument shows its items and icon with the default text;
    // opened with a row while a reward shows (or while closing), the row waits its turn.
    void OnShow(const UIParams& paras) override;
    void DoShowAnimation() override;
    void OnClose() override;
    void OnDestory() override;

    // "UI_REWARD_SET_REWARD": shown now when nothing is showing, else queued.
    void OnSetReward(std::vector<ShopDataItem> items, std::string icon, std::string text);
    // "UI_REWARD_SEEADCOUNT": videos watched today and videos the box needs.
    void OnSeeADCount(int watched, int needed);
    // The close button and the back key: the next waiting reward, or the dialog closes.
    void OnBtnClose();

    size_t Waiting() const { return _items.size(); }
    bool IsShowingReward() const { return _isShowing; }

  private:
    void Queue(std::vector<ShopDataItem> items, std::string icon, std::string text);
    void ShowNext();
    // The frame after a closing: opens again for the rewards that arrived meanwhile, else stops listening.
    void AfterClosed();
    bool Closing() const;
    bool Open() const;
    void ShowReward(const std::vector<ShopDataItem>& items, const std::string& icon, const std::string& text);
    void ShowIcon(const std::string& icon);
    void Listen(bool on);

    bool _isShowing = false;
    bool _listening = false;
    bool _backPushed = false;
    bool _queuedOpening = false;   // the latest opening only queued its row: the panel stays as it is
    bool _closeActionDue = false;  // the last reward dismissed: the action runs once closed
    engine::Node* _iconObj = nullptr;
    std::deque<std::vector<ShopDataItem>> _items;
    std::deque<std::string> _icons;
    std::deque<std::string> _texts;
};

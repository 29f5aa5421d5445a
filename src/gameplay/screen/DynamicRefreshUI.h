// The Dynamic refresh offer: the multiple the next refresh brings, granted for a rewarded advert.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;
class RewardButton;

class DynamicRefreshUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Content = nullptr;
    engine::Text* Txt_Multiple = nullptr;
    UIButton* Btn_SeeAD = nullptr;
};
class DynamicRefreshUI : public DynamicRefreshUIBase {
  public:
    static constexpr const char* NAME = "DynamicRefreshUI";
    static constexpr const char* REFRESH_PLACEMENT = "Dynamic_Refresh";
    static constexpr int CONTENT_TEXT_ID = 4101;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    // Built ahead only over a Dynamic game, with the multiple the game screen offers now.
    static bool WantedAhead();
    static void FillAhead(engine::Node* tree);
    void OnClose() override;
    void OnDestory() override;
    int DynamicMultiple() const { return _dynamicMultiple; }

  private:
    void OnRefreshGranted();
    int _dynamicMultiple = 0;
    bool _backPushed = false;
    bool _open = false;
    RewardButton* _refreshBtn = nullptr;  // the refresh, while the dialog is open
};

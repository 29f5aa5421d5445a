// Deleting the account, opened from the settings screen: the confirm button waits 15 seconds, counting
// down, before it can be pressed. Confirming empties the store, removes the player's record from the cloud
// (when logged in) and closes this screen and the settings.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}
class UIButton;

class DelAccountUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Confirm = nullptr;
    engine::Text* Txt_Confirm = nullptr;
    UIButton* Btn_Cancel = nullptr;
    UIButton* Btn_Close = nullptr;
};

class DelAccountUI : public DelAccountUIBase {
  public:
    static constexpr const char* NAME = "DelAccountUI";
    static constexpr int WAIT_SECONDS = 15;
    static constexpr int CONFIRM_TEXT_ID = 1002;
    static constexpr int WAIT_TEXT_ID = 6822;
    static constexpr int DELETED_TEXT_ID = 5006;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;
    int SecondsLeft() const { return _secondsLeft; }

  private:
    void Tick();
    void ShowCountdown();
    void Confirm();
    void StopTimer();
    int _secondsLeft = WAIT_SECONDS;
    bool _timer = false;
};

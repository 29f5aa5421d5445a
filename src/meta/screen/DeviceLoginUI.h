// The login code screen: while the player confirms the login on another device it shows the address, the
// short code and the time left, and offers to open the address here; it says so when the login was
// refused, the code expired or the service could not be reached. Closing it cancels a login in progress.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}
class UIButton;

class DeviceLoginUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_Url = nullptr;
    engine::Text* Txt_Code = nullptr;
    engine::Text* Txt_Countdown = nullptr;
    engine::Text* Txt_Status = nullptr;
    engine::Text* Txt_Cancel = nullptr;
    UIButton* Btn_Open = nullptr;
    UIButton* Btn_Cancel = nullptr;
};

class DeviceLoginUI : public DeviceLoginUIBase {
  public:
    static constexpr const char* NAME = "DeviceLoginUI";
    static constexpr int COUNTDOWN_TEXT_ID = 6832;
    static constexpr int CANCEL_TEXT_ID = 6834;
    static constexpr int REQUESTING_TEXT_ID = 6835;
    static constexpr int REFUSED_TEXT_ID = 6836;
    static constexpr int EXPIRED_TEXT_ID = 6837;
    static constexpr int FAILED_TEXT_ID = 6838;
    static constexpr int CLOSE_TEXT_ID = 6839;
    static constexpr int WAITING_TEXT_ID = 6840;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;
    // Shows where the login stands (on every step and every second).
    void Refresh();

  private:
    void OnCancel();
    int _listener = 0;
    bool _backPushed = false;
};

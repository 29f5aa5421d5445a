// The Easy mode explanation: its rules and a picture of an add-up merge. Opened on the first entry into
// Easy (the close button appears only after a few seconds, so the player reads it) and from the menu's tip
// button (closable at once).
#pragma once

#include <functional>

#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"

class UIButton;

class EasyGuideUI : public PopAnimUIBase {
  public:
    static constexpr const char* NAME = "EasyGuideUI";
    // Run once when the explanation next closes, then forgotten.
    static inline ContextSlot<std::function<void()>> CloseCallback;

    ~EasyGuideUI() override;
    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: true on the first entry into Easy (the close button waits), false from the menu.
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    void ShowCloseBtn();
    void CancelDelay();
    UIButton* Btn_Close = nullptr;
    bool _delayPending = false;
};

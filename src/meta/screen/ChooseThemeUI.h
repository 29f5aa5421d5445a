// The theme chooser, offered once on a visit to the main menu: keep the first theme (Close or Theme01) or
// take the second (Theme02, which rebuilds the scene in that theme).
#pragma once

#include "foundation/ui/UIBase.h"

class UIButton;

class ChooseThemeUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_Theme01 = nullptr;
    UIButton* Btn_Theme02 = nullptr;
};

class ChooseThemeUI : public ChooseThemeUIBase {
  public:
    static constexpr const char* NAME = "ChooseThemeUI";
    // Built ahead only while the offer is still to be made.
    static bool WantedAhead();
    void OnInitialize(engine::Node* uiRoot) override;

  private:
    void KeepTheme();
    void TakeSecondTheme();
};

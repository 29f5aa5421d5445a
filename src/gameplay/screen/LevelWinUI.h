// The level-win screen of the Classic run: the level reached, then the level's awards fly to their buttons.
#pragma once

#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

class LevelWinUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_Level = nullptr;
    engine::Node* Gobj_AwardPoint = nullptr;
};
class LevelWinUI : public LevelWinUIBase {
  public:
    static constexpr const char* NAME = "LevelWinUI";
    // The template's animation state that ends in the award.
    static constexpr const char* SHOW_STATE = "show";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    // Grants the current level's awards: props fly from the award point to their buttons.
    void ShowAward();

  private:
    engine::Animator* _animator = nullptr;
};

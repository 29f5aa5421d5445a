// The level-lose screen of the Classic run: the score with its record title and the digits left on the
// board in their colours; its buttons take taps only once the content has faded in.
#pragma once

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
class Image;
class CanvasGroup;
}  // namespace engine
class UIButton;

class NewClassicLoseUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::CanvasGroup* CvsGrp_Content = nullptr;
    engine::Node* Gobj_NormalTitle = nullptr;
    engine::Node* Gobj_NewRecordTitle = nullptr;
    engine::Text* Txt_Score = nullptr;
    engine::Node* Gobj_NewRecordIcon = nullptr;
    UIButton* Btn_NewGame = nullptr;
    UIButton* Btn_Home = nullptr;
    engine::Node* Gobj_Numbers = nullptr;
    std::vector<engine::Image*> _numberImgs;
};
class NewClassicLoseUI : public NewClassicLoseUIBase {
  public:
    static constexpr const char* NAME = "NewClassicLoseUI";
    // The content fades in at once; its buttons take taps only after the pause and the fade.
    static constexpr float CONTENT_DELAY = 1.5f;
    static constexpr float CONTENT_FADE = 0.2f;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    // Built ahead only over a Classic run, with the run's score as it stands and the digits' pictures.
    static bool WantedAhead();
    static void FillAhead(engine::Node* tree);
    void OnClose() override;

    // The picture that shows a digit (1 to 9).
    static std::string NumberSprite(int number);

  private:
    static void Home();
    engine::Tweener _fade;
    engine::Tweener _unlock;
    bool _backPushed = false;
};

// The tutorial's overlay on the top canvas: the tip title and text sliding in over the board, the prop
// buttons (hidden until the free board, where hint and undo work), the skip button when the tutorial was
// replayed from the settings, and the Next button that pages through closing tips.
#pragma once

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class Map_Tutorial;
struct TeachContentStep;
class UIButton;

class GuideUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_Title = nullptr;
    engine::Text* Txt_Content = nullptr;
    engine::CanvasGroup* CvsGrp_NormalBtn = nullptr;
    UIButton* Btn_Add = nullptr;
    UIButton* Btn_Tip = nullptr;
    UIButton* Btn_Boom = nullptr;
    UIButton* Btn_Undo = nullptr;
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_Next = nullptr;
};

class GuideUI : public GuideUIBase {
  public:
    static constexpr const char* NAME = "GuideUI";
    // Where a new text slides in from (units right of its place), and its rows.
    static constexpr float SLIDE_FROM = 600.0f;
    static constexpr float TITLE_Y = -104.0f;
    static constexpr float CONTENT_Y = -201.0f;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    // The text ids last shown (0: none yet).
    int preTitle = 0;
    int preContent = 0;

  private:
    void Listen(bool on);
    void OnShowTitle(int textId);
    void OnShowContent(int textId);
    void OnShowBtn();
    void OnShowUndo();
    void OnMapFinish(const TeachContentStep* content);
    void OnNext();
    void ShowText(engine::Text* text, int textId, float y, engine::Tweener& fade, engine::Tweener& slide);
    void ShowContentTip(size_t index);

    Map_Tutorial* _map = nullptr;
    const TeachContentStep* _contentStep = nullptr;
    size_t _curStep = 0;
    bool _listening = false;
    engine::Tweener _titleFade, _titleSlide, _contentFade, _contentSlide;
};

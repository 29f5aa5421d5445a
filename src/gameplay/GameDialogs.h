// The dialogs that open over the game screen: win, lose, level-lose with the digits left, level-win, pause,
// no-move, Dynamic refresh, the first-entry mode tip and the Classic start choice. Each screen has its
// binding class (elements by path) and its behaviour class; RegisterGameDialogs puts them in the registry.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"
#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Node;
class Text;
class Image;
class CanvasGroup;
class Animator;
}  // namespace engine
class UIButton;
class NumNode;

void RegisterGameDialogs();

// Rewarded adverts of the dialogs (revive, Dynamic refresh). The desktop build grants the reward at once;
// the advertising layer replaces this with its own button registration.
struct DialogAdverts {
    static inline ContextSlot<std::function<void(std::string_view placement, std::function<void()> onReward)>>
        ShowRewarded;
    static void Request(std::string_view placement, std::function<void()> onReward);
};

// ---- win ----
class GameWinUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Time = nullptr;
    engine::Text* Txt_Score = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Back = nullptr;
};
class GameWinUI : public GameWinUIBase {
  public:
    static constexpr const char* NAME = "GameWinUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
};

// ---- lose (boards that fill up) ----
class GameLoseUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Time = nullptr;
    engine::Text* Txt_Score = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Home = nullptr;
    UIButton* Btn_Revive = nullptr;
    engine::Node* Img_ReviveTip = nullptr;
};
class GameLoseUI : public GameLoseUIBase {
  public:
    static constexpr const char* NAME = "GameLoseUI";
    static constexpr const char* REVIVE_PLACEMENT = "Survival_Revival";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;

  private:
    void GoHome();
};

// ---- level-lose of the Classic run ----
class NewClassicLoseUIBase : public UIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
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
    // The content waits, then fades in; its buttons take taps only once it is fully shown.
    static constexpr float CONTENT_DELAY = 1.5f;
    static constexpr float CONTENT_FADE = 0.2f;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    // The picture that shows a digit (1 to 9).
    static std::string NumberSprite(int number);

  private:
    engine::Tweener _fade;
};

// ---- level-win ----
class LevelWinUIBase : public UIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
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

// ---- pause ----
class PauseUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Content = nullptr;
    UIButton* Btn_Info = nullptr;
    UIButton* Btn_Restart = nullptr;
    UIButton* Btn_Home = nullptr;
};
class PauseUI : public PauseUIBase {
  public:
    static constexpr const char* NAME = "PauseUI";
    static constexpr int RESTART_QUESTION_TEXT_ID = 1001;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    // The pause text of a mode (2001 to 2004), -1 for modes without one.
    static int ContentTextId(EGameMode mode);

  private:
    void CloseAndContinue();
    void Restart();
    void Home();
    bool _backPushed = false;
};

// ---- no move left ----
class NoMoveTipUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Return = nullptr;
    engine::Text* Txt_Return_Text = nullptr;
    UIButton* Btn_Restart = nullptr;
    engine::Text* Txt_Restart_Text = nullptr;
};
class NoMoveTipUI : public NoMoveTipUIBase {
  public:
    static constexpr const char* NAME = "NoMoveTipUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    bool _backPushed = false;
};

// ---- Dynamic refresh offer ----
class DynamicRefreshUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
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
    void OnClose() override;
    int DynamicMultiple() const { return _dynamicMultiple; }

  private:
    void OnRefreshGranted();
    int _dynamicMultiple = 0;
    bool _backPushed = false;
};

// ---- first-entry mode tip ----
class ModeTipUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_ModeTip = nullptr;
    engine::Text* Txt_Title = nullptr;
    engine::Node* Gobj_ClassicRole = nullptr;
    engine::Node* Gobj_DynamicRole = nullptr;
    engine::Node* Gobj_SurvivalRole = nullptr;
    UIButton* Btn_Close = nullptr;
    engine::Node* Gobj_xiaochu = nullptr;
    engine::Node* Gobj_New_xiaohcu = nullptr;
    engine::Node* Gobj_SurvivalObj = nullptr;
};
class ModeTipUI : public ModeTipUIBase {
  public:
    static constexpr const char* NAME = "ModeTipUI";
    // Run after the tip closes; set by whoever opens the tip and kept until replaced.
    static inline ContextSlot<std::function<void()>> CloseCallback;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    EGameMode GameMode() const { return _gameMode; }

  private:
    EGameMode _gameMode = EGameMode::Classic;
};

// ---- Classic start choice ----
class ChooseLvInitUIBase : public PopAnimUIBase {
  public:
    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_OneTo19 = nullptr;
    UIButton* Btn_Random = nullptr;
};
class ChooseLvInitUI : public ChooseLvInitUIBase {
  public:
    static constexpr const char* NAME = "ChooseLvInitUI";
    void OnInitialize(engine::Node* uiRoot) override;
};

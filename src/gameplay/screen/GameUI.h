// The game screen over the board: score or Classic adds left, play time, pause, add or refresh, the four
// props with their counts, the bomb and swap confirm bars, rank progress and the reward-box shortcut; plus
// its parts FlyScoreControl (points rising where they were won), GameUI_PropBtnGroup and GameUI_RankItem.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/GameTypes.h"
#include "foundation/ui/UIBase.h"

class ICellView;
class UIButton;
class PlayerData;
class LevelManager;
namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

// One prop button and the objects shown and hidden with it (its count).
class GameUI_PropBtnGroup {
  public:
    engine::Node* Button = nullptr;
    std::vector<engine::Node*> RelativeObjs;
    void SetState(bool state);
};

// The player's rank progress: the fill, the icon of the rank and, on request, "score/max". The main menu
// shows the same widget with its number always in sight.
class GameUI_RankItem {
  public:
    bool AlwaysShowNumber = false;
    UIButton* Btn_ShowProgress = nullptr;
    engine::Image* Img_ProgressFg = nullptr;
    engine::Node* Trans_Icon = nullptr;
    engine::CanvasGroup* CGrp_ProgressNum = nullptr;
    engine::Text* Txt_ProgressNum = nullptr;

    void Init(engine::Node* root);
    void Show();
    void Close();
    void UpdateProgress();
    void BtnEvt_ShowProgressNum();
    // Each frame while shown: the next press of the primary pointer hides the number again.
    void Tick(bool primaryPressed);
    bool IsNumberShown() const { return _isShowing; }
    int LastRankID() const { return _lastRankID; }

  private:
    void OnScore();
    bool _isShowing = false;
    bool _armed = false;  // the press that showed the number does not hide it
    int _lastRankID = -1;
    engine::Node* _iconObj = nullptr;
};

// "+N" rising where a pair was scored.
class FlyScoreControl {
  public:
    engine::Node* RTrans_Parent = nullptr;
    engine::Node* RTrans_Item = nullptr;
    engine::Text* Txt_Score = nullptr;
    engine::Animator* Anim = nullptr;

    void Init(engine::Node* root);
    void StartListen();
    void StopListen();
    void OnFlyScore(ICellView* from, int score);
};

class GameUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Pause = nullptr;
    engine::Text* Txt_Timer = nullptr;
    engine::Text* Txt_Score = nullptr;
    engine::Image* Img_BoxProgressfg = nullptr;
    engine::Text* Txt_BoxProgress = nullptr;
    engine::Node* Gobj_Box = nullptr;
    UIButton* Btn_BoxTip = nullptr;
    UIButton* Btn_Roulette = nullptr;
    engine::Node* Trans_RouletteIcon = nullptr;
    engine::Text* Txt_RouletteName = nullptr;
    engine::CanvasGroup* CvsGrp_NormalBtn = nullptr;
    UIButton* Btn_Add = nullptr;
    UIButton* Btn_Tip = nullptr;
    UIButton* Btn_Boom = nullptr;
    UIButton* Btn_Swap = nullptr;
    UIButton* Btn_Undo = nullptr;
    UIButton* Btn_Refresh = nullptr;
    engine::Node* Gobj_AddCount = nullptr;
    engine::Text* Txt_AddCount = nullptr;
    engine::CanvasGroup* CvsGrp_TipGroup = nullptr;
    engine::Text* Txt_TipCount = nullptr;
    engine::Text* Txt_BoomCount = nullptr;
    engine::Text* Txt_SwapCount = nullptr;
    engine::Text* Txt_UndoCount = nullptr;
    engine::CanvasGroup* CvsGrp_BoomBtn = nullptr;
    UIButton* Btn_Cancel = nullptr;
    UIButton* Btn_Submit = nullptr;
    engine::CanvasGroup* CvsGrp_SwapBtn = nullptr;
    UIButton* Btn_SwapCancel = nullptr;
    engine::Node* Gobj_ScoreBG = nullptr;
    engine::Node* Gobj_Multiple = nullptr;
    engine::Text* Txt_Multiple = nullptr;
    GameUI_RankItem RankItem;
    FlyScoreControl FlyScore;
};

class GameUI : public GameUIBase {
  public:
    static constexpr const char* NAME = "GameUI";
    static constexpr const char* _txtAdd = "+";

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    void SetAddCount(int count);
    void ShowRefreshBtn(bool state);
    void SetPropNum(EPropType type);
    void OnNoAction();

    // Button actions (public so keyboard shortcuts can press them the same way).
    void OnBtnPause();
    void OnBtnAdd();
    void OnBtnTip();
    void OnBtnUndo();
    void OnBtnBoom();
    void OnBtnSwap();
    void OnBtnSubmit();
    void OnBtnCancel();
    void OnBtnSwapCancel();
    void OnBtnRefresh();
    void OnBtnBoxTip();
    void OnBtnRoulette();

    bool ChoosingBoom() const { return _choosingBoom; }
    bool ChoosingSwap() const { return _choosingSwap; }
    int DynamicMultiple() const { return _dynamicMultiple; }
    // Dynamic's score multiple as shown beside the score ("x3").
    void ShowScoreMultiple(int multiple);
    // The gift box's progress: "count/needed" and the bar, or that it can be opened or was taken today.
    void UpdateBoxProgress();

  private:
    void Listen(bool on);
    void OnTimer(int seconds);
    void OnScore(int score);  // shows the score at once
    // A new score counts up (or down, after an undo) from the one shown.
    void OnScoreChanged(int score);
    static constexpr float SCORE_COUNT_TIME = 0.4f;
    engine::Tweener _scoreCount;
    int _shownScore = 0;
    void OnMapFull(bool full);
    void OnCanUndo(bool can);
    void OnCanRefresh(bool can);
    void OnMultipleChange(int multiple) { ShowScoreMultiple(multiple); }
    int CurrentMultiple() const;
    static constexpr int TEXT_BOX_OPEN = 6224;
    static constexpr int TEXT_BOX_TOMORROW = 6225;
    void OnSeeAdCount() { UpdateBoxProgress(); }
    void OnPropNum(EPropType type) { SetPropNum(type); }
    void OnAddGuide();
    void OnRefreshGuide();
    void OnSwapComplete() { OnBtnSwapCancel(); }
    void OnForeground();
    void PlayGuide(UIButton* button, const char* state);
    void Tick();
    // The add and undo buttons, with their count badges greyed along with them when they cannot be pressed.
    void SetAddInteractable(bool on);
    void SetUndoInteractable(bool on);

    void ShowRouletteTile();
    engine::Node* _rouletteIcon = nullptr;
    bool _choosingBoom = false;
    bool _choosingSwap = false;
    int _dynamicMultiple = 2;
    std::array<GameUI_PropBtnGroup, 3> _propBtns;  // Boom, Swap, Undo
    LevelManager* _levelManager = nullptr;
    PlayerData* _playerData = nullptr;
    int _foregroundListener = -1;
    bool _shown = false;
    static constexpr float CLASSIC_PAIR_GAP = 90.0f;
    bool _layoutKept = false;
    float _tipX = 0, _addX = 0;
    float _boxBarWidth = 0;  // the gift box bar's full width
};

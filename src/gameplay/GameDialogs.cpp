// Behaviour of the end-of-game, pause and notice dialogs: what each shows when it opens and what its buttons
// do. Buttons close their dialog first, then act, so a dialog opened by the action draws over a clean stack.
#include "gameplay/GameDialogs.h"

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/Map_Dynamic.h"
#include "board/NumNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/SoundManager.h"
#include "foundation/TextFormatter.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Main.h"

namespace {

// Logs a missing element and returns null instead of stopping. The helpers below accept null, so a
// screen that lacks an element still opens with the rest working.
engine::Node* FindNode(engine::Node* root, const char* path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    if (!n)
        MDebug::LogError(std::string("screen ") + (root ? root->name() : "?") + ": no element \"" + path +
                         "\"");
    return n;
}

// A missing node is already logged by FindNode, so this adds a message only when the node exists
// without a T. Either way the caller gets null.
template <class T>
T* Find(engine::Node* root, const char* path) {
    engine::Node* n = FindNode(root, path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (n && !c)
        MDebug::LogError(std::string("screen ") + root->name() + ": element \"" + path +
                         "\" lacks its component");
    return c;
}

// Adds a listener without removing earlier ones, so it belongs in OnInitialize; calling it from
// OnShow would make one tap act several times after a few openings.
void OnClick(UIButton* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

void Close(const char* name) {
    ScreenCalls::CloseUI(name);
}

void SetText(engine::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}

std::string Text(int id) {
    return ConfigManger::Instance().GetTextContent(id);
}

void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

void PlaySound(std::string_view name) {
    SoundManager::Instance().PlayOneShot(name, 1);
}

// The application object's back-key stack; absent when the screens run without the application (tests).
void PushBack(bool& pushed, std::function<void()> action) {
    // Without the application nothing is pushed and the flag stays false, so the matching PopBack
    // removes nothing.
    if (!Main::HasInstance()) return;
    Main::Instance()->AddKeyEscapeEvt(std::move(action));
    pushed = true;
}

void PopBack(bool& pushed) {
    if (!pushed) return;
    // The flag drops before the removal, so a second close has no effect. The removal takes
    // whatever entry is on top, so dialogs that push have to close in the reverse order of
    // opening.
    pushed = false;
    if (Main::HasInstance()) Main::Instance()->RemoveTopKeyEscapeEvt();
}

EGameMode CurMode() {
    return LevelManager::Instance().GameMode;
}

// Reads the timer from the current map's saver; with no map or no saver it gives 0, so events can
// still be sent.
int CurMapTimer() {
    MapBase* map = LevelManager::Instance().CurMap;
    MapSaver* saver = map ? map->GetMapSaver() : nullptr;
    return saver ? saver->CurTimer.Value() : 0;
}

}  // namespace

// Hands the reward to the installed advert handler, which then decides when or whether to run it.
// With no handler the reward runs before this call returns, so callers must be ready for both an
// immediate and a later callback.
void DialogAdverts::Request(std::string_view placement, std::function<void()> onReward) {
    if (ShowRewarded) {
        ShowRewarded(placement, std::move(onReward));
        return;
    }
    if (onReward) onReward();
}

// ---- win ----

void GameWinUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Txt_Time = Find<engine::Text>(uiRoot, "BG/Time");
    Txt_Score = Find<engine::Text>(uiRoot, "BG/Score");
    Btn_Restart = Find<UIButton>(uiRoot, "BG/Restart");
    Btn_Back = Find<UIButton>(uiRoot, "BG/Back");
}

void GameWinUI::OnInitialize(engine::Node* uiRoot) {
    GameWinUIBase::OnInitialize(uiRoot);
    // Close and Back share one action: both leave the won game for the menu.
    auto toMenu = [] {
        Close(NAME);
        GameManager::Instance().BackToMenu();
    };
    OnClick(Btn_Close, toMenu);
    OnClick(Btn_Back, toMenu);
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
}

// Expects two ready-made strings, the time first and the score second; they are shown as they
// come.
void GameWinUI::OnShow(const UIParams& paras) {
    SetText(Txt_Time, UIParam<std::string>(paras, 0));
    SetText(Txt_Score, UIParam<std::string>(paras, 1));
    PlaySound(Const::Sound::WinGame);
}

// ---- lose ----

void GameLoseUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Txt_Time = Find<engine::Text>(uiRoot, "BG/Time");
    Txt_Score = Find<engine::Text>(uiRoot, "BG/Score");
    Btn_Restart = Find<UIButton>(uiRoot, "BG/Restart");
    Btn_Home = Find<UIButton>(uiRoot, "BG/Home");
    Btn_Revive = Find<UIButton>(uiRoot, "BG/Revive");
    Img_ReviveTip = FindNode(uiRoot, "BG/ReviveTip");
}

void GameLoseUI::OnInitialize(engine::Node* uiRoot) {
    GameLoseUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { GoHome(); });
    OnClick(Btn_Home, [this] { GoHome(); });
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
    // The dialog closes inside the reward callback, not on the tap, so it stays open with its
    // other choices if the reward is not granted.
    OnClick(Btn_Revive, [] {
        DialogAdverts::Request(REVIVE_PLACEMENT, [] {
            Close(NAME);
            GameManager::Instance().ReviveGame();
        });
    });
}

// Takes the same parameters as the win dialog: the time text, then the score text.
void GameLoseUI::OnShow(const UIParams& paras) {
    SetText(Txt_Time, UIParam<std::string>(paras, 0));
    SetText(Txt_Score, UIParam<std::string>(paras, 1));
    PlaySound(Const::Sound::LoseGame);
    // A rewarded advert is always at hand on the desktop, so the revive offer is shown.
    Show(Btn_Revive ? Btn_Revive->node() : nullptr, true);
    Show(Img_ReviveTip, true);
}

// The lost board is replaced at once, so entering the mode again starts fresh instead of continuing it.
void GameLoseUI::GoHome() {
    Close(NAME);
    LevelManager::Instance().ResetCurMapRandom();
    GameManager::Instance().BackToMenu();
}

// ---- level-lose ----

void NewClassicLoseUIBase::OnInitialize(engine::Node* uiRoot) {
    CvsGrp_Content = Find<engine::CanvasGroup>(uiRoot, "Content");
    Gobj_NormalTitle = FindNode(uiRoot, "Content/NormalTitle");
    Gobj_NewRecordTitle = FindNode(uiRoot, "Content/NewRecordTitle");
    Txt_Score = Find<engine::Text>(uiRoot, "Content/Score");
    Gobj_NewRecordIcon = FindNode(uiRoot, "Content/Score/NewRecordIcon");
    Btn_NewGame = Find<UIButton>(uiRoot, "Content/NewGame");
    Btn_Home = Find<UIButton>(uiRoot, "Content/Home");
    Gobj_Numbers = FindNode(uiRoot, "Content/Numbers");
    // The list is rebuilt from nothing, so binding the screen again does not leave pointers from
    // the earlier tree in it.
    _numberImgs.clear();
    if (Gobj_Numbers) {
        std::vector<engine::Image*> imgs;
        Gobj_Numbers->GetComponentsInChildren(imgs, true);
        // The search also returns an image on the container itself. That one is a background and
        // not a digit slot, so it is left out; otherwise the first digit would be drawn on it.
        for (engine::Image* img : imgs)
            if (img->node() != Gobj_Numbers) _numberImgs.push_back(img);
    }
}

void NewClassicLoseUI::OnInitialize(engine::Node* uiRoot) {
    NewClassicLoseUIBase::OnInitialize(uiRoot);
    OnClick(Btn_NewGame, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
    // Leaves through the Classic run's own way to the menu, not through BackToMenu as the other
    // dialogs do.
    OnClick(Btn_Home, [] {
        Close(NAME);
        GameManager::Instance().NewClassicFailedToMenu();
    });
}

// Builds the sprite name from the digit, so 7 gives "digit_7".
std::string NewClassicLoseUI::NumberSprite(int number) {
    return "digit_" + std::to_string(number);
}

// Expects the score, the new-record flag and the nodes left on the board, in that order. The nodes
// are read only during this call: their digits and colours go into the images and no pointer to
// them is kept.
void NewClassicLoseUI::OnShow(const UIParams& paras) {
    const int score = UIParam<int>(paras, 0);
    const bool newRecord = UIParam<bool>(paras, 1);
    const auto nodes = UIParam<std::vector<NumNode*>>(paras, 2);

    SetText(Txt_Score, std::to_string(score));
    // The record title and the normal title exclude each other, and both are set on every opening,
    // so nothing remains from an earlier game.
    Show(Gobj_NewRecordTitle, newRecord);
    Show(Gobj_NewRecordIcon, newRecord);
    Show(Gobj_NormalTitle, !newRecord);

    const engine::Color crossed = ThemeManager::Instance().CurrentTheme().InActiveColor;
    // Nodes beyond the number of image slots are not shown: with 20 slots, 12 nodes fill the first
    // 12 and hide 8, while 30 nodes show their first 20.
    const size_t shown = std::min(nodes.size(), _numberImgs.size());
    for (size_t i = 0; i < _numberImgs.size(); ++i) {
        engine::Image* img = _numberImgs[i];
        // The index test comes first because nodes may be shorter than the slots. A null node
        // hides its own slot, and the later ones keep their positions.
        const bool used = i < shown && nodes[i];
        img->node()->SetActive(used);
        if (!used) continue;
        const NumNode* n = nodes[i];
        img->SetSprite(NumberSprite(n->Number()));
        // A node still active keeps its own colour; a crossed-out one takes the theme's inactive
        // colour.
        img->SetColor(n->IsActive() ? n->Color : crossed);
    }

    // Taps are refused until the content has fully faded in.
    _fade.Kill();
    // A repeated opening starts again from transparent and locked, whatever state the last fade
    // left.
    if (CvsGrp_Content) {
        CvsGrp_Content->SetAlpha(0);
        CvsGrp_Content->interactable = false;
        CvsGrp_Content->blocksRaycasts = false;
        engine::CanvasGroup* group = CvsGrp_Content;
        // The wait of 1.5 seconds and the fade of 0.2 put the first accepted tap about 1.7 seconds
        // after opening. Both interaction flags come back only in the completion callback, so a
        // fade that never completes leaves the buttons dead.
        _fade = engine::Tween::Fade(group->node(), 1.0f, CONTENT_FADE)
                    .SetDelay(CONTENT_DELAY)
                    .OnComplete([group] {
                        group->interactable = true;
                        group->blocksRaycasts = true;
                    });
    }
}

// Stops a fade that is still waiting or running, so it does not go on working on a closed screen.
void NewClassicLoseUI::OnClose() {
    _fade.Kill();
}

// ---- level-win ----

void LevelWinUIBase::OnInitialize(engine::Node* uiRoot) {
    Txt_Level = Find<engine::Text>(uiRoot, "Level");
    Gobj_AwardPoint = FindNode(uiRoot, "AwardPoint");
}

void LevelWinUI::OnInitialize(engine::Node* uiRoot) {
    LevelWinUIBase::OnInitialize(uiRoot);
    // The animator sits on the screen's root itself, so it is fetched directly and not by path.
    _animator = uiRoot->GetComponent<engine::Animator>();
    if (_animator)
        _animator->onStateFinished.AddListener([this](const std::string& state) {
            // The award is tied to the end of the show animation. Other states also report their
            // end here and must not grant anything.
            if (state == SHOW_STATE) ShowAward();
        });
}

void LevelWinUI::OnShow(const UIParams&) {
    // The level is raised two frames after this screen opens, so the next level is LevelID + 1.
    const int next = GameManager::Instance().LevelID.Value() + 1;
    // While LevelID is still 4, the text is filled with 5.
    SetText(Txt_Level, StringFormatter::Format(Text(5002), next));
    // Starting the state on each opening is what leads to ShowAward later, through the listener
    // added in OnInitialize.
    if (_animator) _animator->Play(SHOW_STATE);
}

void LevelWinUI::ShowAward() {
    const LevelData* config = GameManager::Instance().CurLvConfig;
    // A level without a configuration or without awards grants nothing.
    if (!config || !config->Awards) return;
    // Without the award point the props start from the screen's root, so a missing element does
    // not cost the player the award.
    engine::Node* from = Gobj_AwardPoint ? Gobj_AwardPoint : _uiRoot;
    for (const ShopDataItem& item : *config->Awards)
        CommonFunction::FlyProps(from, item.proptype, item.num, "get", "ingame_levelwin");
}

// ---- pause ----

void PauseUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Txt_Content = Find<engine::Text>(uiRoot, "BG/Content");
    Btn_Info = Find<UIButton>(uiRoot, "BG/Info");
    Btn_Restart = Find<UIButton>(uiRoot, "BG/Restart");
    Btn_Home = Find<UIButton>(uiRoot, "BG/Home");
}

void PauseUI::OnInitialize(engine::Node* uiRoot) {
    PauseUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { CloseAndContinue(); });
    // The info button does the same as Close: it resumes the game.
    OnClick(Btn_Info, [this] { CloseAndContinue(); });
    OnClick(Btn_Restart, [this] { Restart(); });
    OnClick(Btn_Home, [this] { Home(); });
}

int PauseUI::ContentTextId(EGameMode mode) {
    switch (mode) {
        case EGameMode::Classic:
            return 2001;
        case EGameMode::Dynamic:
            return 2002;
        case EGameMode::Survival:
            return 2003;
        case EGameMode::Easy:
            return 2004;
        default:
            // OnShow takes -1 as a sign to leave the text element alone.
            return -1;
    }
}

// Pauses the game and makes the back key act like Close. OnClose undoes both, so the two methods
// have to stay in step.
void PauseUI::OnShow(const UIParams&) {
    GameManager::Instance().PauseGame(true);
    const int id = ContentTextId(CurMode());
    if (id > 0) SetText(Txt_Content, Text(id));
    PushBack(_backPushed, [this] { CloseAndContinue(); });
}

void PauseUI::OnClose() {
    PopBack(_backPushed);
    // Resuming here and not in the buttons covers the ways of closing alike, the back key
    // included.
    GameManager::Instance().PauseGame(false);
}

void PauseUI::CloseAndContinue() {
    Close(NAME);
    GameManager::Instance().Events().ShowInterstitial("pause_continue");
}

void PauseUI::Restart() {
    // The mode is read once, so the retry event and the Classic test below speak of the same game.
    const EGameMode mode = CurMode();
    IGameEvents& events = GameManager::Instance().Events();
    events.OnLevelRetry(mode, CurMapTimer());
    // The level number is reported for Classic alone; the other modes send just the retry event.
    if (mode == EGameMode::Classic)
        events.OnLevelEvent("level_reset", GameManager::Instance().LevelID.Value(), CurMapTimer());
    CloseAndContinue();
    // The restart itself waits in the message box's callback, so the tap on its own does not lose
    // the board.
    ScreenCalls::ShowMessageBox(
        Text(RESTART_QUESTION_TEXT_ID), [] { GameManager::Instance().PauseToRestartGame(); }, nullptr);
    GameManager::Instance().Events().ShowInterstitial("restart");
}

// Goes to the menu without replacing the board, unlike the lose dialog's GoHome, which resets it
// first.
void PauseUI::Home() {
    CloseAndContinue();
    GameManager::Instance().Events().ShowInterstitial("return_home");
    GameManager::Instance().BackToMenu();
}

// ---- no move ----

void NoMoveTipUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Return = Find<UIButton>(uiRoot, "BG/Return");
    Txt_Return_Text = Find<engine::Text>(uiRoot, "BG/Return/Text");
    Btn_Restart = Find<UIButton>(uiRoot, "BG/Restart");
    Txt_Restart_Text = Find<engine::Text>(uiRoot, "BG/Restart/Text");
}

void NoMoveTipUI::OnInitialize(engine::Node* uiRoot) {
    NoMoveTipUIBase::OnInitialize(uiRoot);
    // Return just closes the tip and leaves the board as it is.
    OnClick(Btn_Return, [] { Close(NAME); });
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().PauseToRestartGame();
    });
}

void NoMoveTipUI::OnShow(const UIParams&) {
    // The back key does the same as Return. The push is paired with the pop in OnClose.
    PushBack(_backPushed, [] { Close(NAME); });
}

void NoMoveTipUI::OnClose() {
    PopBack(_backPushed);
}

// ---- Dynamic refresh ----

void DynamicRefreshUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Txt_Content = Find<engine::Text>(uiRoot, "BG/Content");
    Txt_Multiple = Find<engine::Text>(uiRoot, "BG/Multiple");
    Btn_SeeAD = Find<UIButton>(uiRoot, "BG/SeeAD");
}

void DynamicRefreshUI::OnInitialize(engine::Node* uiRoot) {
    DynamicRefreshUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [] { Close(NAME); });
    // As with the revive offer, the tap only asks for the reward; OnRefreshGranted applies it and
    // closes the dialog.
    OnClick(Btn_SeeAD, [this] { DialogAdverts::Request(REFRESH_PLACEMENT, [this] { OnRefreshGranted(); }); });
}

void DynamicRefreshUI::OnShow(const UIParams& paras) {
    // The multiple is kept in a member because the reward may arrive well after this call, when
    // the parameters are gone.
    _dynamicMultiple = UIParam<int>(paras, 0);
    // A multiple of 3 is shown as "x3"; the same number also goes into the content text.
    SetText(Txt_Multiple, StringFormatter::Format("x{0}", _dynamicMultiple));
    SetText(Txt_Content, StringFormatter::Format(Text(CONTENT_TEXT_ID), _dynamicMultiple));
    Show(Btn_SeeAD ? Btn_SeeAD->node() : nullptr, true);
    PushBack(_backPushed, [] { Close(NAME); });
}

void DynamicRefreshUI::OnClose() {
    PopBack(_backPushed);
}

void DynamicRefreshUI::OnRefreshGranted() {
    // Withdraws the refresh offer by sending false before the board is refreshed.
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, false);
    if (::Map_Dynamic* map = LevelManager::Instance().Map_Dynamic)
        map->RefreshScoreMultiple(_dynamicMultiple);
    else
        MDebug::LogError("DynamicRefreshUI: no Dynamic board to refresh");
    // The dialog closes even when there is no Dynamic board, so the player is not left in front of
    // it.
    Close(NAME);
}

// ---- mode tip ----

void ModeTipUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Txt_ModeTip = Find<engine::Text>(uiRoot, "Panel/BG/ModeTip");
    Txt_Title = Find<engine::Text>(uiRoot, "Panel/BG/Title");
    Gobj_ClassicRole = FindNode(uiRoot, "Panel/BG/ClassicRole");
    Gobj_DynamicRole = FindNode(uiRoot, "Panel/BG/DynamicRole");
    Gobj_SurvivalRole = FindNode(uiRoot, "Panel/BG/SurvivalRole");
    Btn_Close = Find<UIButton>(uiRoot, "Panel/BG/Close");
    Gobj_xiaochu = FindNode(uiRoot, "Panel/xiaochu");
    Gobj_New_xiaohcu = FindNode(uiRoot, "Panel/New_xiaohcu");
    Gobj_SurvivalObj = FindNode(uiRoot, "Panel/SurvivalObj");
}

void ModeTipUI::OnInitialize(engine::Node* uiRoot) {
    ModeTipUIBase::OnInitialize(uiRoot);
    // The callback runs after the close, so whatever it opens is not covered by this tip. It is
    // not cleared here, so a later tip runs the same one unless its opener sets another.
    OnClick(Btn_Close, [] {
        Close(NAME);
        if (CloseCallback) CloseCallback();
    });
}

void ModeTipUI::OnShow(const UIParams& paras) {
    // A missing parameter counts as Classic.
    _gameMode = UIParam<EGameMode>(paras, 0, EGameMode::Classic);
    // Everything is hidden first because the same screen serves all modes, and the pictures of the
    // last one shown would otherwise remain.
    for (engine::Node* n : {Gobj_ClassicRole, Gobj_DynamicRole, Gobj_SurvivalRole, Gobj_xiaochu,
                            Gobj_New_xiaohcu, Gobj_SurvivalObj})
        Show(n, false);
    struct Row {
        EGameMode mode;
        int title, text;
        engine::Node *role, *picture;
    };
    // The table is built on each opening because it holds this screen's bound nodes. Survival, for
    // example, takes title 4203, text 4206 and its own two nodes. Easy has no pictures; Show skips
    // its null entries.
    const Row rows[] = {
        {EGameMode::Classic, 4201, 4204, Gobj_ClassicRole, Gobj_xiaochu},
        {EGameMode::Dynamic, 4202, 4205, Gobj_DynamicRole, Gobj_New_xiaohcu},
        {EGameMode::Survival, 4203, 4206, Gobj_SurvivalRole, Gobj_SurvivalObj},
        {EGameMode::Easy, 4210, 4211, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        // A mode without a row changes neither text and shows no picture.
        if (r.mode != _gameMode) continue;
        SetText(Txt_Title, Text(r.title));
        SetText(Txt_ModeTip, Text(r.text));
        Show(r.role, true);
        Show(r.picture, true);
    }
}

// ---- Classic start choice ----

void ChooseLvInitUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Btn_OneTo19 = Find<UIButton>(uiRoot, "BG/OneTo19");
    Btn_Random = Find<UIButton>(uiRoot, "BG/Random");
}

void ChooseLvInitUI::OnInitialize(engine::Node* uiRoot) {
    ChooseLvInitUIBase::OnInitialize(uiRoot);
    // The board is set up before the dialog closes, so the choice has already taken effect when
    // the screen goes away.
    auto fixed = [] {
        GameManager::Instance().InitClassicMap(true);
        Close(NAME);
    };
    OnClick(Btn_OneTo19, fixed);
    // Closing counts as choosing the fixed start, so the player cannot leave this dialog without a
    // board being set up.
    OnClick(Btn_Close, fixed);
    // Differs from the fixed start only in the flag it passes, false instead of true.
    OnClick(Btn_Random, [] {
        GameManager::Instance().InitClassicMap(false);
        Close(NAME);
    });
}

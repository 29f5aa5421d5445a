// The level-lose screen of the Classic run: the score with its record title and the digits left on the
// board in their colours; its buttons take taps only once the content has faded in.
#include "gameplay/screen/NewClassicLoseUI.h"

#include "board/NumNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void NewClassicLoseUIBase::OnInitialize(engine::Node*) {
    CvsGrp_Content = Bind<engine::CanvasGroup>("Content");
    Gobj_NormalTitle = Bind("Content/NormalTitle");
    Gobj_NewRecordTitle = Bind("Content/NewRecordTitle");
    Txt_Score = Bind<engine::Text>("Content/Score");
    Gobj_NewRecordIcon = Bind("Content/Score/NewRecordIcon");
    Btn_NewGame = Bind<UIButton>("Content/NewGame");
    Btn_Home = Bind<UIButton>("Content/Home");
    Gobj_Numbers = Bind("Content/Numbers");
    _numberImgs.clear();
    if (Gobj_Numbers) {
        std::vector<engine::Image*> imgs;
        Gobj_Numbers->GetComponentsInChildren(imgs, true);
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
    OnClick(Btn_Home, Home);
}

void NewClassicLoseUI::Home() {
    Close(NAME);
    GameManager::Instance().NewClassicFailedToMenu();
}

std::string NewClassicLoseUI::NumberSprite(int number) {
    return "digit_" + std::to_string(number);
}

bool NewClassicLoseUI::WantedAhead() {
    return CurMode() == EGameMode::Classic;
}

void NewClassicLoseUI::FillAhead(engine::Node* tree) {
    SetText(FindElement<engine::Text>(tree, "Content/Score"),
            std::to_string(GameManager::Instance().CurScore.Value()));
    // The board's digits, one to nine, on the first places of the list: the opening sets every place.
    engine::Node* numbers = FindElement(tree, "Content/Numbers");
    if (!numbers) return;
    std::vector<engine::Image*> imgs;
    numbers->GetComponentsInChildren(imgs, true);
    int digit = 1;
    for (engine::Image* img : imgs)
        if (img->node() != numbers && digit <= 9) img->SetSprite(NumberSprite(digit++));
}

void NewClassicLoseUI::OnShow(const UIParams& paras) {
    const int score = UIParam<int>(paras, 0);
    const bool newRecord = UIParam<bool>(paras, 1);
    const auto nodes = UIParam<std::vector<NumNode*>>(paras, 2);

    SetText(Txt_Score, std::to_string(score));
    Show(Gobj_NewRecordTitle, newRecord);
    Show(Gobj_NewRecordIcon, newRecord);
    Show(Gobj_NormalTitle, !newRecord);

    const engine::Color crossed = ThemeManager::Instance().CurrentTheme().InActiveColor;
    const size_t shown = std::min(nodes.size(), _numberImgs.size());
    for (size_t i = 0; i < _numberImgs.size(); ++i) {
        engine::Image* img = _numberImgs[i];
        const bool used = i < shown && nodes[i];
        img->node()->SetActive(used);
        if (!used) continue;
        const NumNode* n = nodes[i];
        img->SetSprite(NumberSprite(n->Number()));
        img->SetColor(n->IsActive() ? n->Color : crossed);
    }

    // The results fade in at once, so the run's end is never a blank screen; taps are refused for the same
    // time as before (the fade after the pause), so a finger still tapping the board lands nowhere.
    _fade.Kill();
    _unlock.Kill();
    if (CvsGrp_Content) {
        CvsGrp_Content->SetAlpha(0);
        CvsGrp_Content->interactable = false;
        CvsGrp_Content->blocksRaycasts = false;
        engine::CanvasGroup* group = CvsGrp_Content;
        _fade = engine::Tween::Fade(group->node(), 1.0f, CONTENT_FADE);
        _unlock = engine::Tween::DelayedCall(
            CONTENT_DELAY + CONTENT_FADE,
            [group] {
                group->interactable = true;
                group->blocksRaycasts = true;
            },
            group->node());
    }
    // The back key is the home button, and like it answers only once the content is shown.
    PushBack(_backPushed, [this] {
        if (!CvsGrp_Content || CvsGrp_Content->interactable) Home();
    });
}

void NewClassicLoseUI::OnClose() {
    PopBack(_backPushed);
    _fade.Kill();
    _unlock.Kill();
}

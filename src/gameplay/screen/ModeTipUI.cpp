// The first-entry tip of a mode: its title, rules text and pictures; a close action set by the opener.
#include "gameplay/screen/ModeTipUI.h"

#include "engine/ui/Text.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Shows one panel for several game modes by switching prebuilt nodes on and off. OnShow reads the
// mode, hides every role and picture node, then uses a table row to set the two texts and show
// that mode's pair. The close button closes the screen first and then runs CloseCallback.
void ModeTipUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Txt_ModeTip = Bind<engine::Text>("Panel/BG/ModeTip");
    Txt_Title = Bind<engine::Text>("Panel/BG/Title");
    Gobj_ClassicRole = Bind("Panel/BG/ClassicRole");
    Gobj_DynamicRole = Bind("Panel/BG/DynamicRole");
    Gobj_SurvivalRole = Bind("Panel/BG/SurvivalRole");
    Gobj_EasyRole = Bind("Panel/BG/EasyRole");
    Btn_Close = Bind<UIButton>("Panel/BG/Close");
    Gobj_xiaochu = Bind("Panel/xiaochu");
    Gobj_New_xiaohcu = Bind("Panel/New_xiaohcu");
    Gobj_SurvivalObj = Bind("Panel/SurvivalObj");
    Gobj_EasyObj = Bind("Panel/EasyObj");
}

void ModeTipUI::OnInitialize(engine::Node* uiRoot) {
    ModeTipUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [] {
        Close(NAME);
        // Read at the press, so the opener can set it after this screen was initialized.
        if (CloseCallback) CloseCallback();
    });
}

void ModeTipUI::OnShow(const UIParams& paras) {
    _gameMode = UIParam<EGameMode>(paras, 0, EGameMode::Classic);
    // Hiding everything first keeps the previous mode's nodes from staying visible when the screen
    // opens again.
    for (engine::Node* n : {Gobj_ClassicRole, Gobj_DynamicRole, Gobj_SurvivalRole, Gobj_EasyRole,
                            Gobj_xiaochu, Gobj_New_xiaohcu, Gobj_SurvivalObj, Gobj_EasyObj})
        Show(n, false);
    struct Row {
        EGameMode mode;
        int title, text;
        engine::Node *role, *picture;
    };
    const Row rows[] = {
        {EGameMode::Classic, 4201, 4204, Gobj_ClassicRole, Gobj_xiaochu},
        {EGameMode::Dynamic, 4202, 4205, Gobj_DynamicRole, Gobj_New_xiaohcu},
        {EGameMode::Survival, 4203, 4206, Gobj_SurvivalRole, Gobj_SurvivalObj},
        {EGameMode::Easy, 4210, 4211, Gobj_EasyRole, Gobj_EasyObj},
    };
    // Survival, for example, gets title 4203, text 4206 and its own two nodes. A mode without a
    // row would leave all nodes hidden and the texts unchanged.
    for (const Row& r : rows) {
        if (r.mode != _gameMode) continue;
        SetText(Txt_Title, Text(r.title));
        SetText(Txt_ModeTip, Text(r.text));
        Show(r.role, true);
        Show(r.picture, true);
    }
}

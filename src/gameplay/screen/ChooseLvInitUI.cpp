// The Classic start choice: the ordered one-to-nineteen opening or a random board.
#include "gameplay/screen/ChooseLvInitUI.h"

#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Offers two ways to begin a Classic board, each of which sets up the map through GameManager and
// then closes the dialog.
void ChooseLvInitUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Btn_OneTo19 = Bind<UIButton>("BG/OneTo19");
    Btn_Random = Bind<UIButton>("BG/Random");
}

void ChooseLvInitUI::OnInitialize(engine::Node* uiRoot) {
    ChooseLvInitUIBase::OnInitialize(uiRoot);
    // The close button shares this handler with the one-to-nineteen button, so dismissing the
    // dialog still starts a board, the ordered one.
    auto fixed = [] {
        GameManager::Instance().InitClassicMap(true);
        Close(NAME);
    };
    OnClick(Btn_OneTo19, fixed);
    OnClick(Btn_Close, fixed);
    OnClick(Btn_Random, [] {
        GameManager::Instance().InitClassicMap(false);
        Close(NAME);
    });
}

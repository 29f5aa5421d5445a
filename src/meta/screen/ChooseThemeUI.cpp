// Theme chooser behaviour: the chooser goes first, then the menu runs its offer check again (except on the
// first day of play, which offers nothing more) or the second theme is loaded.
#include "meta/screen/ChooseThemeUI.h"

#include "foundation/MessageCenter.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void ChooseThemeUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Btn_Theme01 = Bind<UIButton>("BG/Theme01");
    Btn_Theme02 = Bind<UIButton>("BG/Theme02");
}

bool ChooseThemeUI::WantedAhead() {
    return !ThemeManager::Instance().HasChooseTheme();
}

void ChooseThemeUI::OnInitialize(engine::Node* uiRoot) {
    ChooseThemeUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { KeepTheme(); });
    OnClick(Btn_Theme01, [this] { KeepTheme(); });
    OnClick(Btn_Theme02, [this] { TakeSecondTheme(); });
}

void ChooseThemeUI::KeepTheme() {
    ScreenCalls::CloseUI(NAME);
    if (!FirstDayLaunchGame::IsFirstDayLaunchGame())
        MessageCenter::SendMessage(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND);
}

void ChooseThemeUI::TakeSecondTheme() {
    ScreenCalls::CloseUI(NAME);
    ThemeManager::Instance().SetTheme(1);
}

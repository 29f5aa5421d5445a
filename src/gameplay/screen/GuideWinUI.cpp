// The tutorial's end screen: closing it closes the tutorial, finished, and the menu opens.
#include "gameplay/screen/GuideWinUI.h"

#include "foundation/ui/UIButton.h"
#include "gameplay/GuideManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void GuideWinUI::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    OnClick(Btn_Close, [] {
        Close(NAME);
        GuideManager::Instance().CloseGuide(true);
    });
}

// The Dynamic refresh offer: the multiple the next refresh brings, granted for a rewarded advert.
#include "gameplay/screen/DynamicRefreshUI.h"

#include "board/LevelManager.h"
#include "board/Map_Dynamic.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void DynamicRefreshUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Content = Bind<engine::Text>("BG/Content");
    Txt_Multiple = Bind<engine::Text>("BG/Multiple");
    Btn_SeeAD = Bind<UIButton>("BG/SeeAD");
}

void DynamicRefreshUI::OnInitialize(engine::Node* uiRoot) {
    DynamicRefreshUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [] { Close(NAME); });
    OnClick(Btn_SeeAD, [this] { DialogAdverts::Request(REFRESH_PLACEMENT, [this] { OnRefreshGranted(); }); });
}

void DynamicRefreshUI::OnShow(const UIParams& paras) {
    _dynamicMultiple = UIParam<int>(paras, 0);
    SetText(Txt_Multiple, StringFormatter::Format("x{0}", _dynamicMultiple));
    SetText(Txt_Content, StringFormatter::Format(Text(CONTENT_TEXT_ID), _dynamicMultiple));
    Show(Btn_SeeAD ? Btn_SeeAD->node() : nullptr, true);
    PushBack(_backPushed, [] { Close(NAME); });
}

void DynamicRefreshUI::OnClose() {
    PopBack(_backPushed);
}

void DynamicRefreshUI::OnRefreshGranted() {
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, false);
    if (::Map_Dynamic* map = LevelManager::Instance().Map_Dynamic)
        map->RefreshScoreMultiple(_dynamicMultiple);
    else
        MDebug::LogError("DynamicRefreshUI: no Dynamic board to refresh");
    Close(NAME);
}

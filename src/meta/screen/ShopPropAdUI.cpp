// The prop advert offer: the row of the prop that ran out, its rewarded watch button and the grant.
#include "meta/screen/ShopPropAdUI.h"

#include "board/LevelManager.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AdsController.h"
#include "meta/GameAnalyticsManager.h"

using namespace dialog;

// Offers more of one prop for watching an advert. OnShow turns the prop into a config row, fills
// the texts and icon from it and registers the watch button with the ads controller. The
// controller later calls OnRewarded, which reads the same _row to grant the props, opens the
// reward dialog and closes this screen. OnClose and OnDestory both take the button back from the
// controller, since its callback captures this screen.
void ShopPropAdUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Name = Bind<engine::Text>("BG/Name");
    Txt_Des = Bind<engine::Text>("BG/Des");
    Trans_Icon = Bind("BG/Icon");
    Btn_Watch = Bind<UIButton>("BG/Watch");
}

void ShopPropAdUI::OnInitialize(engine::Node* uiRoot) {
    ShopPropAdUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [] { Close(NAME); });
}

uint32_t ShopPropAdUI::OfferRowId(EPropType type) {
    // The in-game rows of the offer table; the remote offer amounts keep their first counts current.
    switch (type) {
        case EPropType::Tip:
            return 25;
        case EPropType::Boom:
            return 26;
        case EPropType::Undo:
            return 27;
        case EPropType::Swap:
            return 49;
    }
    // Reached only by a value outside the four cases; 0 is none of the row ids above.
    return 0;
}

std::string ShopPropAdUI::Placement(EPropType type, EGameMode mode) {
    using Scene = AnalyticsParamsStr::RewardVideoScene;
    const std::string_view modeName = AnalyticsParamsStr::GameModeName::GetModeName(mode);
    switch (type) {
        case EPropType::Tip:
            return StringFormatter::Format(Scene::GameHints, modeName);
        case EPropType::Boom:
            return StringFormatter::Format(Scene::GameBombs, modeName);
        case EPropType::Undo:
            return StringFormatter::Format(Scene::GameUndo, modeName);
        // Swap has one placement text for every mode; the other three have the mode name formatted
        // in.
        case EPropType::Swap:
            return std::string(Scene::ShopSwap);
    }
    return {};
}

void ShopPropAdUI::OnShow(const UIParams& paras) {
    _type = UIParam<EPropType>(paras, 0, EPropType::Tip);
    _row = ConfigManger::Instance().ShopData->GetData(OfferRowId(_type));
    // Pushed before the row is checked, so the back key can also close a screen that has no offer
    // to show.
    PushBack(_backPushed, [] { Close(NAME); });
    if (!_row || !_row->PropItems || _row->PropItems->empty()) {
        MDebug::LogError("ShopPropAdUI: no offer row for " + std::string(ToString(_type)));
        Show(Btn_Watch ? Btn_Watch->node() : nullptr, false);
        return;
    }
    // The texts quote only the first item's count, while OnRewarded grants the whole PropItems
    // list. A row with several items would therefore give more than its name and description say.
    const int count = _row->PropItems->front().num;
    SetText(Txt_Name, StringFormatter::Format(_row->Name(), count));
    SetText(Txt_Des, StringFormatter::Format(_row->Des(), count));
    ShowIcon(_row->Icon);
    if (Btn_Watch) {
        _watch = AdsController::Instance().RegisterBtn(
            Btn_Watch, [this] { OnRewarded(); }, Placement(_type, CurMode()));
        _watch->Show();
    }
}

void ShopPropAdUI::ShowIcon(const std::string& name) {
    if (!Trans_Icon) return;
    // The screen can be shown again for another prop, so the earlier icon goes first. Clearing the
    // pointer keeps a name without a template from leaving a destroyed node to be destroyed again.
    if (_icon) engine::Node::Destroy(_icon);
    _icon = nullptr;
    if (auto tpl = CommonFunction::LoadResourceIconTemplate(name)) _icon = tpl->Instantiate(Trans_Icon);
}

void ShopPropAdUI::OnRewarded() {
    const ShopData* row = _row;
    // Without a row there is nothing to grant, and neither the reward dialog nor the close
    // follows.
    if (!row) return;
    using Params = AnalyticsParamsStr;
    const std::string location = StringFormatter::Format(Params::PropGetLocation::Ingame,
                                                         Params::GameModeName::GetModeName(CurMode()));
    PlayerData::Instance().ChangeProp(row->PropItems, Params::PropGetWay::Ads, location);
    ScreenCalls::ShowUI("RewardUI", {row});
    Close(NAME);
}

void ShopPropAdUI::OnClose() {
    PopBack(_backPushed);
    if (_watch) _watch->Close();
    AdsController::Instance().RemoveBtn(Btn_Watch);
    // Cleared so that WatchButton() returns null once the button is no longer registered.
    _watch = nullptr;
}

// A screen torn down while open (the theme's screens rebuilt) lets its advert button go with it.
void ShopPropAdUI::OnDestory() {
    // At teardown the controller may already be gone, so it is asked for only while it exists.
    if (AdsController::HasInstance()) AdsController::Instance().RemoveBtn(Btn_Watch, false);
    _watch = nullptr;
}

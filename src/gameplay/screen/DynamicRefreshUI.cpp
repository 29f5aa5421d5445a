// The Dynamic refresh offer: the multiple the next refresh brings, granted for a rewarded advert.
#include "gameplay/screen/DynamicRefreshUI.h"

#include "board/LevelManager.h"
#include "board/Map_Dynamic.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/screen/DialogKit.h"
#include "gameplay/screen/GameUI.h"

using namespace dialog;

// Shows the offered multiple and applies it to the Dynamic board once the reward is granted.
// OnShow takes the multiple from its first argument, registers the advert button and adds a
// back-key action. OnRefreshGranted passes the multiple to the board and closes the dialog, and
// OnClose undoes what OnShow registered.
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
}

bool DynamicRefreshUI::WantedAhead() {
    return CurMode() == EGameMode::Dynamic;
}

// Writes into the given tree instead of the bound fields, as it is static and has no dialog
// instance. It uses the same formats as OnShow, so a multiple of 3 reads "x3" in both.
void DynamicRefreshUI::FillAhead(engine::Node* tree) {
    const auto* game = dynamic_cast<const GameUI*>(UIManager::Instance()->GetGameUI(GameUI::NAME));
    // Without a game screen there is no multiple to show, and the texts stay as they are.
    if (!game) return;
    const int multiple = game->DynamicMultiple();
    SetText(FindElement<engine::Text>(tree, "BG/Multiple"), StringFormatter::Format("x{0}", multiple));
    SetText(FindElement<engine::Text>(tree, "BG/Content"),
            StringFormatter::Format(Text(CONTENT_TEXT_ID), multiple));
}

void DynamicRefreshUI::OnShow(const UIParams& paras) {
    _open = true;
    _dynamicMultiple = UIParam<int>(paras, 0);
    SetText(Txt_Multiple, StringFormatter::Format("x{0}", _dynamicMultiple));
    SetText(Txt_Content, StringFormatter::Format(Text(CONTENT_TEXT_ID), _dynamicMultiple));
    // Registered on each opening, which relies on OnClose having removed the previous
    // registration, since a button still registered keeps its first one.
    _refreshBtn = DialogAdverts::RegisterBtn(
        Btn_SeeAD, [this] { OnRefreshGranted(); }, REFRESH_PLACEMENT);
    if (_refreshBtn) _refreshBtn->Show();
    PushBack(_backPushed, [] { Close(NAME); });
}

void DynamicRefreshUI::OnClose() {
    _open = false;
    PopBack(_backPushed);
    // Close must come before RemoveBtn, which may destroy the object this pointer refers to.
    if (_refreshBtn) _refreshBtn->Close();
    DialogAdverts::RemoveBtn(Btn_SeeAD);
    _refreshBtn = nullptr;
}

void DynamicRefreshUI::OnRefreshGranted() {
    // The reward comes a frame after the advert: an offer closed meanwhile refreshes nothing.
    if (!_open) return;
    // The message goes out before the board is looked up, so it is sent even when there is no
    // Dynamic board.
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, false);
    if (::Map_Dynamic* map = LevelManager::Instance().Map_Dynamic)
        map->RefreshScoreMultiple(_dynamicMultiple);
    else
        MDebug::LogError("DynamicRefreshUI: no Dynamic board to refresh");
    Close(NAME);
}

// A screen torn down while open (the theme's screens rebuilt) lets its advert button go with it.
void DynamicRefreshUI::OnDestory() {
    // Passing false keeps the removal from touching the button, which may already be gone.
    DialogAdverts::RemoveBtn(Btn_SeeAD, false);
    _refreshBtn = nullptr;
}

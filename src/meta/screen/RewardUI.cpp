// The reward dialog and its queue of waiting rewards.
#include "meta/screen/RewardUI.h"

#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

using RewardCallback = Callback<std::vector<ShopDataItem>, std::string, std::string>;
using SeeADCallback = Callback<int, int>;

void RewardUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Cells = BindPropCells(*this, "BG/Items", CELL_COUNT);
    Trans_Icon = Bind("BG/Icon");
    Txt_Default = Bind<engine::Text>("BG/DefaultText");
    Txt_Content = Bind<engine::Text>("BG/Text");
    Txt_ADTip = Bind<engine::Text>("BG/ADTip");
    Btn_Close = Bind<UIButton>("BG/Close");
    Btn_Sure = Bind<UIButton>("BG/Sure");
}

void RewardUI::OnInitialize(engine::Node* uiRoot) {
    RewardUIBase::OnInitialize(uiRoot);
    // Opened again while open, it queues the offer row instead of dropping it.
    CanOpenRepeat = true;
    OnClick(Btn_Close, [this] { OnBtnClose(); });
    OnClick(Btn_Sure, [this] { OnBtnClose(); });
}

bool RewardUI::Closing() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsTheUIClosing(NAME);
}

// Open and not closing: a reward can show now.
bool RewardUI::Open() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsTheUIShowing(NAME) && !ui->IsTheUIClosing(NAME);
}

void RewardUI::OnShow(const UIParams& paras) {
    const ShopData* row = UIParam<const ShopData*>(paras, 0, nullptr);
    const bool closing = Closing();
    _queuedOpening = _isShowing || closing;
    if (row) Queue(row->PropItems.value_or(std::vector<ShopDataItem>()), row->Icon, "");
    if (_queuedOpening) return;
    Listen(true);
    SetText(Txt_ADTip, "");
    ShowNext();
    PushBack(_backPushed, [this] { OnBtnClose(); });
}

void RewardUI::DoShowAnimation() {
    if (_queuedOpening) {
        _queuedOpening = false;
        return;
    }
    RewardUIBase::DoShowAnimation();
}

void RewardUI::OnClose() {
    // Still listening: a reward sent during the closing animation waits and opens the dialog again.
    _isShowing = false;
    PopBack(_backPushed);
    ScreenCalls::WhenClosed(NAME, [] {
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->IsUIOpened(NAME)) return;
        if (auto* self = dynamic_cast<RewardUI*>(ui->GetGameUI(NAME))) self->AfterClosed();
    });
}

void RewardUI::AfterClosed() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsTheUIShowing(NAME)) return;  // opened again meanwhile
    if (!_items.empty()) {
        ScreenCalls::ShowUI(NAME);  // the close action waits for the rewards that came meanwhile
        return;
    }
    Listen(false);
    if (!_closeActionDue) return;
    _closeActionDue = false;
    // Taken out before it runs: the action may open the dialog again and set a new one.
    std::function<void()> done = CloseCallback.get();
    CloseCallback = nullptr;
    if (done) done();
}

void RewardUI::OnDestory() {
    Listen(false);
    PopBack(_backPushed);
}

void RewardUI::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    const RewardCallback reward(this, &RewardUI::OnSetReward);
    const SeeADCallback seeAD(this, &RewardUI::OnSeeADCount);
    if (on) {
        MessageCenter::AddListener(MessageID::UI_REWARD_SET_REWARD, reward);
        MessageCenter::AddListener(MessageID::UI_REWARD_SEEADCOUNT, seeAD);
    } else {
        MessageCenter::RemoveListener(MessageID::UI_REWARD_SET_REWARD, reward);
        MessageCenter::RemoveListener(MessageID::UI_REWARD_SEEADCOUNT, seeAD);
    }
}

void RewardUI::OnSetReward(std::vector<ShopDataItem> items, std::string icon, std::string text) {
    Queue(std::move(items), std::move(icon), std::move(text));
    if (Open()) ShowNext();
}

void RewardUI::Queue(std::vector<ShopDataItem> items, std::string icon, std::string text) {
    _items.push_back(std::move(items));
    _icons.push_back(std::move(icon));
    _texts.push_back(std::move(text));
}

// The oldest waiting reward, when nothing shows yet.
void RewardUI::ShowNext() {
    if (_isShowing || _items.empty()) return;
    ShowReward(_items.front(), _icons.front(), _texts.front());
    _items.pop_front();
    _icons.pop_front();
    _texts.pop_front();
    _isShowing = true;
}

void RewardUI::OnSeeADCount(int watched, int needed) {
    const int left = needed - watched;
    SetText(Txt_ADTip, left <= 0 ? Text(AD_TIP_READY_TEXT_ID)
                                 : StringFormatter::Format(Text(AD_TIP_MORE_TEXT_ID), left));
}

void RewardUI::OnBtnClose() {
    if (Closing()) return;  // the close button pressed again as the dialog goes
    _isShowing = false;
    if (!_items.empty()) {
        ShowNext();
        return;
    }
    // The close action runs once the dialog has closed for good, not while a late reward may reopen it.
    _closeActionDue = true;
    Close(NAME);
}

void RewardUI::ShowReward(const std::vector<ShopDataItem>& items, const std::string& icon,
                          const std::string& text) {
    ShowPropCells(Cells, items, "{0}");
    ShowIcon(icon);
    const bool plain = text.empty();
    Show(Txt_Default ? Txt_Default->node() : nullptr, plain);
    Show(Txt_Content ? Txt_Content->node() : nullptr, !plain);
    if (!plain) SetText(Txt_Content, text);
}

void RewardUI::ShowIcon(const std::string& icon) {
    if (CommonFunction::IsConfigStringNull(icon) || !Trans_Icon) return;
    if (_iconObj) {
        engine::Node::Destroy(_iconObj);
        _iconObj = nullptr;
    }
    if (auto tpl = CommonFunction::LoadResourceIconTemplate(icon)) _iconObj = tpl->Instantiate(Trans_Icon);
}

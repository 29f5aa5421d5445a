// The account deletion screen.
#include "meta/screen/DelAccountUI.h"

#include "board/LevelManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/Scheduler.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/AchieveManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"

namespace {
OnScheduler TickEntry(DelAccountUI* ui, std::function<void()> fn) {
    return OnScheduler(ui, "DelAccountUI.tick", std::move(fn));
}
}  // namespace

void DelAccountUIBase::OnInitialize(engine::Node* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Btn_Confirm = Bind<UIButton>("BG/Confirm");
    Txt_Confirm = Bind<engine::Text>("BG/Confirm/Text");
    Btn_Cancel = Bind<UIButton>("BG/Cancel");
    Btn_Close = Bind<UIButton>("BG/Close");
}

void DelAccountUI::OnInitialize(engine::Node* uiRoot) {
    DelAccountUIBase::OnInitialize(uiRoot);
    dialog::OnClick(Btn_Confirm, [this] { Confirm(); });
    dialog::OnClick(Btn_Cancel, [] { dialog::Close(NAME); });
    dialog::OnClick(Btn_Close, [] { dialog::Close(NAME); });
}

void DelAccountUI::OnShow(const UIParams&) {
    _secondsLeft = WAIT_SECONDS;
    ShowCountdown();
    StopTimer();
    _timer = true;
    Scheduler::Instance().AddTimer(1.0f, true, TickEntry(this, [this] { Tick(); }));
}

void DelAccountUI::OnClose() {
    StopTimer();
}

void DelAccountUI::OnDestory() {
    StopTimer();
}

void DelAccountUI::StopTimer() {
    if (!_timer) return;
    _timer = false;
    Scheduler::Instance().RemoveTimer(TickEntry(this, nullptr));
}

void DelAccountUI::Tick() {
    if (_secondsLeft > 0) --_secondsLeft;
    ShowCountdown();
    if (_secondsLeft == 0) StopTimer();
}

void DelAccountUI::ShowCountdown() {
    const bool ready = _secondsLeft <= 0;
    if (Btn_Confirm) Btn_Confirm->interactable = ready;
    dialog::SetText(Txt_Confirm, ready ? dialog::Text(CONFIRM_TEXT_ID)
                                       : StringFormatter::Format(dialog::Text(WAIT_TEXT_ID), _secondsLeft));
}

void DelAccountUI::Confirm() {
    if (_secondsLeft > 0) return;
    // The store is emptied first; the live copies of what it held (the account, the props, the game
    // records, every mode's saved board and statistics, the achievements, the leaderboard's rivals) are
    // then read again from it, so no mode offers the deleted game and a later change writes nothing of the
    // deleted account back.
    engine::PrefsStore::Current().DeleteAll();
    UserManager& user = UserManager::Instance();
    user.DelAccount();
    user.ForgetPersistedValues();
    PlayerData::Instance().Initialize();
    GameManager::Instance().Initialize();
    LevelManager::Instance().ReloadSaves();
    AchieveManager::Instance().Initialize();
    LeaderBoardManager::Instance().Initialize();
    CommonFunction::ShowHint(dialog::Text(DELETED_TEXT_ID));
    ScreenCalls::CloseUI(NAME);
    ScreenCalls::CloseUI("SettingUI");
}

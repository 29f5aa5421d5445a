// The Easy mode explanation and its delayed close button.
#include "gameplay/screen/EasyGuideUI.h"

#include "foundation/Const.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Shows the explanation with its close button either at once or after a timer. The pending flag
// tells whether that timer still refers to this object, so reopening, closing and destruction all
// cancel it.
EasyGuideUI::~EasyGuideUI() {
    CancelDelay();
}

void EasyGuideUI::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("Content/BG/Close");
    OnClick(Btn_Close, [] {
        Close(NAME);
        // The callback is copied out and its slot emptied before it runs, so it runs once and may
        // itself set a new one.
        std::function<void()> callback = CloseCallback.get();
        CloseCallback = nullptr;
        if (callback) callback();
    });
}

void EasyGuideUI::OnShow(const UIParams& paras) {
    const bool firstEntry = UIParam<bool>(paras, 0, false);
    CancelDelay();
    if (!firstEntry) {
        ShowCloseBtn();
        return;
    }
    if (Btn_Close) Show(Btn_Close->node(), false);
    Scheduler::Instance().AddTimer(Const::DelayShowCloseEasyGuideBtn, false,
                                   OnScheduler(this, &EasyGuideUI::ShowCloseBtn));
    _delayPending = true;
}

void EasyGuideUI::OnClose() {
    CancelDelay();
}

void EasyGuideUI::ShowCloseBtn() {
    // Cleared here because a timer that has fired needs no cancelling.
    _delayPending = false;
    if (Btn_Close) Show(Btn_Close->node(), true);
}

void EasyGuideUI::CancelDelay() {
    // The timer is found by object and method, so both must match those given to AddTimer.
    if (_delayPending) Scheduler::Instance().RemoveTimer(OnScheduler(this, &EasyGuideUI::ShowCloseBtn));
    _delayPending = false;
}

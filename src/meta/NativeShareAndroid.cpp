// Sharing through the platform's chooser, and the wait for the app's focus that ends a share.
#include "meta/NativeShareAndroid.h"

#include "engine/platform/Share.h"
#include "foundation/Const.h"
#include "foundation/Scheduler.h"

namespace {
OnScheduler WaitCallback(
    NativeShareAndroid* owner, std::function<void()> fn = [] {}) {
    return OnScheduler(owner, "NativeShareAndroid.Wait", std::move(fn));
}
}  // namespace

NativeShareAndroid::~NativeShareAndroid() {
    if (_waiting) Scheduler::Instance().RemoveTimer(WaitCallback(this));
}

// The text share does not take the in-progress mark; it only clears it when the wait ends.
void NativeShareAndroid::ShareText() {
    if (engine::Share* share = engine::Share::Current())
        share->Send({MIME_TYPE, "", "", Const::StoreInfo::PageUrl, CHOOSER_TITLE});
    WaitForFocus();
}

void NativeShareAndroid::OnConnect() {
    if (_isSharing) return;
    _isSharing = true;
    if (engine::Share* share = engine::Share::Current())
        share->Send({MIME_TYPE, Const::MailInfo::Receiver, FeedbackSubject(), "", CHOOSER_TITLE});
    WaitForFocus();
}

std::string NativeShareAndroid::FeedbackSubject() {
    return std::string(PRODUCT_NAME) + "-" + TENFOLD_VERSION + "-android-feedback";
}

void NativeShareAndroid::OnApplicationFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    if (hasFocus && _waiting && _waitedSecond) {
        _waiting = false;
        _isSharing = false;
    }
}

// A new share restarts the wait: one second from now, then the focus.
void NativeShareAndroid::WaitForFocus() {
    Scheduler& s = Scheduler::Instance();
    if (_waiting) s.RemoveTimer(WaitCallback(this));
    _waiting = true;
    _waitedSecond = false;
    s.AddTimer(WAIT_SECONDS, false, WaitCallback(this, [this] { OnWaited(); }));
}

void NativeShareAndroid::OnWaited() {
    _waitedSecond = true;
    if (_hasFocus) {
        _waiting = false;
        _isSharing = false;
    }
}

// The login code screen.
#include "meta/screen/DeviceLoginUI.h"

#include <cstdio>

#include "engine/platform/Share.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/UserSDK.h"

namespace {

// Follows a login that the player confirms on another device. While the screen is open it listens
// to UserSDK, and each change runs Refresh, which redraws everything from the current login step
// and closes the screen once the login is confirmed. The cancel button and the back key share
// OnCancel, which closes the screen and cancels the login.
std::string MinutesSeconds(int seconds) {
    char buf[16];
    // Seconds are padded to two digits and minutes are not: 125 gives "2:05".
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

bool IsWebAddress(const std::string& url) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; an address with the scheme further in does not pass.
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

void DeviceLoginUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Txt_Url = Bind<engine::Text>("BG/Url");
    Txt_Code = Bind<engine::Text>("BG/CodeBox/Code");
    Txt_Countdown = Bind<engine::Text>("BG/Countdown");
    Txt_Status = Bind<engine::Text>("BG/Status");
    Txt_Cancel = Bind<engine::Text>("BG/Cancel/Text");
    Btn_Open = Bind<UIButton>("BG/Open");
    Btn_Cancel = Bind<UIButton>("BG/Cancel");
}

void DeviceLoginUI::OnInitialize(engine::Node* uiRoot) {
    DeviceLoginUIBase::OnInitialize(uiRoot);
    dialog::OnClick(Btn_Cancel, [this] { OnCancel(); });
    dialog::OnClick(Btn_Open, [] {
        // The address comes from the service: only a web address is handed to the desktop.
        const std::string url = UserSDK::Instance().CurrentDeviceLogin().VerificationUrl;
        if (!IsWebAddress(url)) return;
        if (engine::Share* share = engine::Share::Current())
            share->OpenUrl(url);
        else
            MDebug::LogError("DeviceLoginUI: no browser opener; the address is on the screen");
    });
}

void DeviceLoginUI::OnShow(const UIParams&) {
    UserSDK& sdk = UserSDK::Instance();
    // Zero means not listening. The check keeps a repeated show from adding a second listener,
    // whose handle would overwrite the first.
    if (!_listener) _listener = sdk.OnDeviceLoginChange.AddListener([this] { Refresh(); });
    dialog::PushBack(_backPushed, [this] { OnCancel(); });
    Refresh();
}

void DeviceLoginUI::OnClose() {
    // HasInstance is asked first so that closing during shutdown does not call on a UserSDK that
    // is already gone.
    if (_listener && UserSDK::HasInstance())
        UserSDK::Instance().OnDeviceLoginChange.RemoveListener(_listener);
    _listener = 0;
    dialog::PopBack(_backPushed);
}

void DeviceLoginUI::OnDestory() {
    // Covers a screen destroyed while still open. After a normal close _listener is already 0, so
    // the removal is not repeated.
    OnClose();
}

void DeviceLoginUI::Refresh() {
    const UserSDK& sdk = UserSDK::Instance();
    const DeviceLogin& login = sdk.CurrentDeviceLogin();
    // The address, code and countdown have meaning only in this step; in the others they are
    // blanked so that no old code stays on view.
    const bool waiting = login.Step == EDeviceLoginStep::WaitingForPlayer;
    dialog::SetText(Txt_Url, waiting ? login.VerificationUrl : "");
    dialog::SetText(Txt_Code, waiting ? login.UserCode : "");
    dialog::SetText(Txt_Countdown, waiting
                                       ? StringFormatter::Format(dialog::Text(COUNTDOWN_TEXT_ID),
                                                                 MinutesSeconds(sdk.DeviceLoginSecondsLeft()))
                                       : "");
    // Zero stands for no message and remains for steps not listed below, such as Confirmed.
    int status = 0;
    switch (login.Step) {
        case EDeviceLoginStep::Requesting:
            status = REQUESTING_TEXT_ID;
            break;
        case EDeviceLoginStep::WaitingForPlayer:
            status = WAITING_TEXT_ID;
            break;
        case EDeviceLoginStep::Refused:
            status = REFUSED_TEXT_ID;
            break;
        case EDeviceLoginStep::Expired:
            status = EXPIRED_TEXT_ID;
            break;
        case EDeviceLoginStep::Failed:
            status = FAILED_TEXT_ID;
            break;
        default:
            break;
    }
    dialog::SetText(Txt_Status, status ? dialog::Text(status) : "");
    if (Btn_Open) dialog::Show(Btn_Open->node(), waiting && IsWebAddress(login.VerificationUrl));
    dialog::SetText(Txt_Cancel, dialog::Text(login.Running() ? CANCEL_TEXT_ID : CLOSE_TEXT_ID));
    // A confirmed login needs no word: the screen goes.
    if (login.Step == EDeviceLoginStep::Confirmed) ScreenCalls::CloseUI(NAME);
}

void DeviceLoginUI::OnCancel() {
    // Closing goes first so that OnClose can remove the listener before the cancel changes the
    // login step.
    ScreenCalls::CloseUI(NAME);
    UserSDK::Instance().CancelDeviceLogin();
}

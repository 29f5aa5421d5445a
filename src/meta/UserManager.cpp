// Lifetime score of the player's account.
#include "meta/UserManager.h"

#include "foundation/ClampedInt.h"
#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"
#include "meta/GameAnalyticsManager.h"

void UserManager::Initialize() {
    GuestScore = PrefsInt("UserManagerGuestScore", 0);
    IsGotLoginReward = PrefsBool("serManagerGuest_getLoginReward", false);
    IsNativeLogin = PrefsBool("UserManagerIsNativeLogin", true);
}

void UserManager::AddScore(int score) {
    if (score <= 0) return;
    if (IsLogin && IsGetScore) {
        int old = UserInfo.Score;
        UserInfo.Score = AddClamped(old, score);
        OnScoreChange.Invoke(old, UserInfo.Score);
    } else {
        int old = GuestScore.GetValue();
        GuestScore.SetValue(AddClamped(old, score));
        OnScoreChange.Invoke(old, GuestScore.GetValue());
    }
    MessageCenter::SendMessage(MessageID::USER_SCORE_CHANGE);
}

void UserManager::RequestFriendList(std::function<void(std::optional<std::vector<::UserInfo>>)> callback) {
    if (callback) callback(std::nullopt);
}

void UserManager::Login(std::string_view loginScene) {
    GameAnalyticsManager::Instance().SendEvent("fblogin", {"click_location", std::string(loginScene)});
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(6609));
}

void UserManager::NativeLogin() {
    IsNativeLogin.SetValue(true);
    MessageCenter::SendMessage(MessageID::NATIVE_LOGIN_STATE_CHANGE);
}

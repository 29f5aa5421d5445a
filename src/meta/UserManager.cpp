// Lifetime score of the player's account.
#include "meta/UserManager.h"

#include "foundation/ClampedInt.h"
#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"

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

void UserManager::Logout() {
    IsLogin = false;
    IsGetScore = false;
    IsGetUser = false;
    MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, false);
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(LOGOUT_HINT_TEXT_ID));
}

void UserManager::RequestFriendList(std::function<void(std::optional<std::vector<::UserInfo>>)> callback) {
    if (callback) callback(std::nullopt);
}

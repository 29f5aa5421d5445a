// The player's account: login from the three scenes, the user-info -> score -> whole-record sequence, the
// guest score raised into the cloud, the one-time login reward, logout and account deletion.
#include "meta/UserManager.h"

#include "foundation/ClampedInt.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/PlayerData.h"
#include "meta/FirebaseDB.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserSDK.h"

namespace {

void SendLoginEvent(const char* field, std::string_view scene) {
    GameAnalyticsManager::Instance().SendEvent("fblogin", {field, std::string(scene)});
}

}  // namespace

UserManager::~UserManager() {
    *_alive = false;
}

void UserManager::Initialize() {
    GuestScore = PrefsInt("UserManagerGuestScore", 0);
    IsGotLoginReward = PrefsBool("serManagerGuest_getLoginReward", false);
    IsNativeLogin = PrefsBool("UserManagerIsNativeLogin", true);
    UserSDK& sdk = UserSDK::Instance();
    sdk.SetResultHandlers([this](bool ok) { OnLoginResult(ok); },
                          [this](const ::UserInfo& u) { OnGetUserInfo(u); },
                          [this](const ::UserInfo& u) { OnGetUserScore(u); });
    sdk.Initialize();
}

void UserManager::ForgetPersistedValues() {
    // Fresh values read the emptied store: the defaults, written nowhere until they change.
    GuestScore = PrefsInt("UserManagerGuestScore", 0);
    IsGotLoginReward = PrefsBool("serManagerGuest_getLoginReward", false);
    IsNativeLogin = PrefsBool("UserManagerIsNativeLogin", true);
}

void UserManager::NextFrame(const char* tag, std::function<void()> step) {
    std::weak_ptr<bool> alive = _alive;
    // Each hand-over is an entry of its own (same-frame entries run newest first, and each is one step).
    static unsigned serial = 0;
    const std::string name = std::string("UserManager.") + tag + "." + std::to_string(++serial);
    Scheduler::Instance().AddFrame(1, false, OnScheduler(this, name, [alive, step = std::move(step)] {
                                       if (alive.lock()) step();
                                   }));
}

// ---------------------------------------------------------------- login

void UserManager::Login(std::string_view loginScene) {
    _playerLogin = true;
    _loginScene = std::string(loginScene);
    SendLoginEvent("click_location", loginScene);
    UserSDK::Instance().Login([this](bool ok) { OnLoginResult(ok); },
                              [this](const ::UserInfo& u) { OnGetUserInfo(u); },
                              [this](const ::UserInfo& u) { OnGetUserScore(u); });
}

void UserManager::OnLoginResult(bool success) {
    if (!success) return;
    if (_playerLogin) SendLoginEvent("success_location", _loginScene);
    IsLogin = true;
    NextFrame("login", [this] {
        MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, true);
        if (_playerLogin && !IsGotLoginReward.GetValue()) GrantLoginReward();
    });
}

void UserManager::GrantLoginReward() {
    IsGotLoginReward.SetValue(true);
    _playerLogin = false;
    std::vector<ShopDataItem> items = Const::LoginRewards;
    PlayerData::Instance().ChangeProp(ItemList(items), "get", "login");
    ScreenCalls::ShowUI("RewardUI");
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, items, std::string(Const::LoginRewardsIcon),
                               std::string());
}

void UserManager::OnGetUserInfo(const ::UserInfo& user) {
    IsLogin = true;
    IsGetUser = true;
    UserInfo = user;
    UserInfo.Score = 0;
    NextFrame("info", [] { MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, true); });
}

void UserManager::OnGetUserScore(const ::UserInfo& user) {
    IsLogin = true;
    IsGetScore = true;
    IsGetUser = true;
    UserInfo = user;
    // Points made as a guest are never lost: a lower cloud score is raised to them.
    if (UserInfo.Score < GuestScore.GetValue()) {
        UserInfo.Score = GuestScore.GetValue();
        UserSDK::Instance().UpdateScore(UserInfo.ID, UserInfo.Score);
    }
    NextFrame("score", [this] {
        MessageCenter::SendMessage(MessageID::GET_DB_USER_SCORE);
        const RankData* rank = LeaderBoardManager::Instance().GetRankDataByScore(UserInfo.Score);
        GameAnalyticsManager::Instance().SetUserProperty(
            "login_rank", std::to_string(rank ? static_cast<int>(rank->ID) : 0));
    });
}

void UserManager::NativeLogin() {
    UserSDK::Instance().NativeLogin([this](bool) {
        IsNativeLogin.SetValue(true);
        MessageCenter::SendMessage(MessageID::NATIVE_LOGIN_STATE_CHANGE);
    });
}

// ---------------------------------------------------------------- logout and deletion

void UserManager::Logout() {
    IsLogin = false;
    IsGetScore = false;
    IsGetUser = false;
    MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, false);
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(LOGOUT_TEXT_ID));
    UserSDK::Instance().Logout();
}

void UserManager::DelAccount() {
    if (!IsLogin) {
        // Nothing goes to the cloud; a login kept for the next start (one whose data never arrived) goes.
        UserSDK::Instance().Logout();
        return;
    }
    const std::string id = UserInfo.ID;
    IsLogin = false;
    IsGetScore = false;
    IsGetUser = false;
    MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, false);
    // The whole record goes, not only the score: nothing of the account stays in the cloud. The delete is
    // queued while the login's token still authorises it.
    if (UserSDK::Instance().IsInitialized() && FirebaseDB::Instance().IsInitialized && !id.empty())
        FirebaseDB::Instance().DeleteUser(id);
    UserSDK::Instance().Logout();
    UserInfo = ::UserInfo{};
}

// ---------------------------------------------------------------- scores and friends

void UserManager::AddScore(int score) {
    if (score <= 0) return;
    if (IsLogin && IsGetScore) {
        int old = UserInfo.Score;
        UserInfo.Score = AddClamped(old, score);
        OnScoreChange.Invoke(old, UserInfo.Score);
        UserSDK::Instance().UpdateScore(UserInfo.ID, UserInfo.Score);
    } else {
        int old = GuestScore.GetValue();
        GuestScore.SetValue(AddClamped(old, score));
        OnScoreChange.Invoke(old, GuestScore.GetValue());
    }
    MessageCenter::SendMessage(MessageID::USER_SCORE_CHANGE);
}

void UserManager::RequestFriendList(std::function<void(std::optional<std::vector<::UserInfo>>)> callback) {
    UserSDK& sdk = UserSDK::Instance();
    // Without the service nobody has friends; the caller still gets its answer.
    if (!sdk.IsInitialized()) {
        if (callback) callback(std::nullopt);
        return;
    }
    sdk.GetFriendInGame(std::move(callback));
}

// The game's view of the player's account: guest or logged in, the player's entry and the lifetime score.
// A guest's lifetime score lives in the store; a logged-in player's in the cloud database, raised to the
// guest score when that is higher. The board adds every score change here; listeners of OnScoreChange (the
// leaderboard's tier-up reward) get the lifetime score before and after each gain, and "USER_SCORE_CHANGE"
// is sent. Everything an online answer causes beyond these fields happens one frame later, on the main
// thread, through the scheduler.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Signal.h"
#include "foundation/PrefsValue.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "meta/UserInfo.h"

class UserManager : public Singleton<UserManager> {
    friend class Singleton<UserManager>;

  public:
    static constexpr int LOGOUT_TEXT_ID = 2025;

    bool IsLogin = false;
    bool IsGetScore = false;
    bool IsGetUser = false;
    ::UserInfo UserInfo;
    PrefsInt GuestScore{"UserManagerGuestScore", 0};
    PrefsBool IsGotLoginReward{"serManagerGuest_getLoginReward", false};
    PrefsBool IsNativeLogin{"UserManagerIsNativeLogin", true};

    // Old and new lifetime score of every gain.
    engine::Signal<int, int> OnScoreChange;

    ~UserManager() override;

    // Reads the persisted values from the current store, answers the social service's results and
    // initialises it (which logs a returning player in silently).
    void Initialize() override;

    // The player asks to log in from a scene: "first_open", "leader_board" or "guest_guide".
    void Login(std::string_view loginScene);
    void NativeLogin();
    void Logout();
    // Only while logged in: the player's whole record leaves the cloud and the player is logged out.
    void DelAccount();
    // After the store was emptied: the persisted values take their defaults and write nothing back.
    void ForgetPersistedValues();
    void RequestFriendList(std::function<void(std::optional<std::vector<::UserInfo>>)> callback);

    // A score of 0 or less is ignored. Logged in with the entry read, the gain goes to the entry and the
    // cloud; otherwise to the guest score, which a later login raises the cloud score to.
    void AddScore(int score);
    // The lifetime score shown: the cloud score once read, else the guest score.
    int LifetimeScore() const { return IsLogin && IsGetScore ? UserInfo.Score : GuestScore.GetValue(); }

    // Whether the current login was started by the player, and from which scene.
    bool IsPlayerLogin() const { return _playerLogin; }
    const std::string& LoginScene() const { return _loginScene; }

  protected:
    UserManager() = default;

  private:
    void OnLoginResult(bool success);
    void OnGetUserInfo(const ::UserInfo& user);
    void OnGetUserScore(const ::UserInfo& user);
    void NextFrame(const char* tag, std::function<void()> step);
    void GrantLoginReward();

    bool _playerLogin = false;
    std::string _loginScene;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

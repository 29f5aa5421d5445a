// The game's view of the player's account: guest or logged in, the player's entry and the lifetime score.
// The board adds every score change here; listeners of OnScoreChange (the leaderboard's tier-up reward) get
// the lifetime score before and after each gain, and "USER_SCORE_CHANGE" is sent.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Signal.h"
#include "foundation/PrefsValue.h"
#include "foundation/Singleton.h"
#include "meta/UserInfo.h"

class UserManager : public Singleton<UserManager> {
    friend class Singleton<UserManager>;

  public:
    bool IsLogin = false;
    bool IsGetScore = false;
    bool IsGetUser = false;
    ::UserInfo UserInfo;
    PrefsInt GuestScore{"UserManagerGuestScore", 0};
    PrefsBool IsGotLoginReward{"serManagerGuest_getLoginReward", false};
    PrefsBool IsNativeLogin{"UserManagerIsNativeLogin", true};

    // Old and new lifetime score of every gain.
    engine::Signal<int, int> OnScoreChange;

    // Reads the persisted values again from the current store.
    void Initialize() override;

    // A score of 0 or less is ignored. Logged in with the entry read, the gain goes to the entry; otherwise
    // to the guest score, which a later login raises the cloud score to.
    void AddScore(int score);
    // The lifetime score shown: the cloud score once read, else the guest score.
    int LifetimeScore() const { return IsLogin && IsGetScore ? UserInfo.Score : GuestScore.GetValue(); }

    // Logs the player out (the settings screen): the account flags are cleared, "LOGIN_STATE_CHANGE" false
    // is sent and the logout hint shown.
    void Logout();
    static constexpr int LOGOUT_HINT_TEXT_ID = 2025;

    // The player's friends (none while playing as a guest): the callback gets none.
    void RequestFriendList(std::function<void(std::optional<std::vector<::UserInfo>>)> callback);

  protected:
    UserManager() = default;
};

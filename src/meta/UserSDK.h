// The social service seen from the game: logging in with the service's device login (the game shows a short
// code and the address where the player confirms it, and asks the service every few seconds until the
// player confirmed, refused or the code expired), the two graph queries (the player, the friends who play),
// and the player's access token, kept in the data folder in a file only the player can read. The token is
// never written to the log and never put into an address: graph queries carry it in a header.
//
// Answers come through Http::Poll() on the main thread; UserManager hands what they cause on one frame later.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/scene/Signal.h"
#include "foundation/Singleton.h"
#include "meta/OnlineSettings.h"
#include "meta/UserInfo.h"

enum class ERequestUserState { None = 0, GetingInfo = 1, GetingScore = 2, Complete = 3 };

// Where the device login the player started stands.
enum class EDeviceLoginStep {
    Idle,              // none started
    Requesting,        // asking the service for a code
    WaitingForPlayer,  // the code is shown; the service is asked every few seconds
    Confirmed,         // logged in
    Refused,           // the player said no at the service
    Expired,           // the code ran out before the player confirmed it
    Failed,            // the service could not be reached or answered nonsense
    Cancelled,         // the player closed the code screen
};

struct DeviceLogin {
    EDeviceLoginStep Step = EDeviceLoginStep::Idle;
    std::string UserCode;         // what the player types at the address
    std::string VerificationUrl;  // where the player confirms
    double ExpiresAt = 0;         // on UserSDK::Now's clock
    double PollInterval = 5;      // seconds between two questions to the service

    bool Running() const {
        return Step == EDeviceLoginStep::Requesting || Step == EDeviceLoginStep::WaitingForPlayer;
    }
};

class UserSDK : public Singleton<UserSDK> {
    friend class Singleton<UserSDK>;

  public:
    using LoginCallback = std::function<void(bool)>;
    using UserCallback = std::function<void(const ::UserInfo&)>;
    using FriendCallback = std::function<void(std::optional<std::vector<::UserInfo>>)>;

    static constexpr const char* TOKEN_FILE = "social_token";
    static constexpr const char* USER_QUERY =
        "me?fields=id,name,picture.type(normal),location{location{country_code}}";
    static constexpr const char* FRIENDS_QUERY =
        "me/friends?fields=id,name,picture.type(small),location{location{country_code}}";
    static constexpr const char* READ_PERMISSIONS = "public_profile,email,user_friends,user_location";
    static constexpr float TIMEOUT_SECONDS = 10.0f;
    // Each request's whole time-out (a slow service counts as down past it).
    float TimeoutSeconds = TIMEOUT_SECONDS;

    ERequestUserState UserLoginState = ERequestUserState::None;
    ERequestUserState GetFriendState = ERequestUserState::None;
    ::UserInfo SelfUser;

    ~UserSDK() override;

    // The service's address and the game's application id there, and the token file. Before Initialize.
    void Configure(const OnlineSettings& settings, std::string tokenFile);
    const OnlineSettings& Settings() const { return _settings; }

    // Resets both states and the friend data; the service counts as initialised when it is configured. A
    // token saved by an earlier run logs the player in silently: the player's data is fetched without any
    // login request (the result handlers set by SetResultHandlers get the answers).
    void Initialize() override;
    void SetResultHandlers(LoginCallback onLogin, UserCallback onGetUserInfo, UserCallback onUserGetScore);

    bool IsInitialized() const { return _initialized; }
    bool IsLoggedIn() const { return !_accessToken.empty(); }

    // Logs in (the device login when no token is held) and fetches the player's data.
    void Login(LoginCallback onLogin, UserCallback onGetUserInfo, UserCallback onUserGetScore);
    // The desktop has no native login of its own: it answers true at once.
    void NativeLogin(LoginCallback onLogin);
    // Forgets the token (and its file), both states and the friend data.
    void Logout();
    // The friends who play, answered once per friend as they are read and once more with every cloud
    // score; none when not logged in or without friends.
    void GetFriendInGame(FriendCallback callback);
    // Cloud writes: sent only while the service and the database are both open.
    void UpdateScore(const std::string& id, int score);
    void UpdateEntireUser(const ::UserInfo& user);

    const DeviceLogin& CurrentDeviceLogin() const { return _device; }
    // Whole seconds until the shown code expires (0 once it has).
    int DeviceLoginSecondsLeft() const;
    // The player closed the code screen: no more questions to the service.
    void CancelDeviceLogin();
    // Raised on every step of the device login and on every second of its countdown.
    engine::Signal<> OnDeviceLoginChange;
    // Puts a login state on the code screen without any service (the screen renders of tools/render).
    void ShowDeviceLogin(const DeviceLogin& login) {
        _device = login;
        OnDeviceLoginChange.Invoke();
    }

    // The clock of the device login's countdown and polling, in seconds (a steady clock; tests move it).
    std::function<double()> Now;

    // A user record of a graph answer; none without an id.
    static std::optional<::UserInfo> ParseUser(const nlohmann::json& record);

    // The token file: written whole (through a temporary file, mode 0600) or removed. Reading gives an
    // empty text when there is none or it is unusable.
    static bool WriteTokenFile(const std::string& path, const std::string& token);
    static std::string ReadTokenFile(const std::string& path);

  protected:
    UserSDK();

  private:
    void FetchSelfData();
    void OnUserQuery(const engine::HttpResponse& response);
    void OnGetSelfScore(const std::string& id, int score);
    void OnFriendsQuery(const engine::HttpResponse& response);
    void OnFriendScore(const std::string& id, int score);
    void RequestScore(const std::string& id, std::function<void(const std::string&, int)> callback);

    void StartDeviceLogin();
    void OnDeviceCode(const engine::HttpResponse& response);
    void DeviceUpdate();
    void PollDeviceLogin();
    void OnDeviceStatus(const engine::HttpResponse& response);
    void EndDeviceLogin(EDeviceLoginStep step);
    void SetToken(std::string token);
    void ForgetToken();
    engine::HttpRequest GraphRequest(const char* query) const;
    engine::HttpRequest DeviceRequest(const std::string& path, const std::string& form) const;
    bool ReportFailure(const char* what, const engine::HttpResponse& response);

    OnlineSettings _settings;
    std::string _tokenFile;
    std::string _accessToken;
    bool _initialized = false;

    LoginCallback _onLogin;
    UserCallback _onGetUserInfo;
    UserCallback _onUserGetScore;
    FriendCallback _onFriends;

    std::vector<::UserInfo> _friends;
    std::map<std::string, int> _friendScores;

    DeviceLogin _device;
    std::string _deviceCode;  // the service's own code for the questions; never shown
    double _nextPoll = 0;
    int _shownSeconds = -1;
    bool _updating = false;

    // Answers that arrive after the service went away (a test's or a run's end) find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _serviceDownLogged = false;
};

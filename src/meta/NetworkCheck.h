// The network check: one flag, IsNetworkConnected, telling whether the internet can really be reached. The
// board counts score only while it is set; the game manager shows its offline notice when it is not.
// Probing runs per frame from the scheduler; answers come through engine::Http::Poll() in the frame loop.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/platform/Http.h"
#include "foundation/Singleton.h"

// Settings of the check. Load() reads "network.json" in the config folder, for example
//   {"offline": true, "probe_urls": ["https://a.example", "https://b.example"], "probe_timeout": 2.0}
// and then the environment: TENFOLD_OFFLINE=1 plays offline, TENFOLD_OFFLINE=0 overrides the file's offline.
struct NetworkSettings {
    static constexpr const char* FILE_NAME = "network.json";
    static constexpr const char* DEFAULT_PROBE_0 = "https://www.google.com";
    static constexpr const char* DEFAULT_PROBE_1 = "https://www.baidu.com";
    static constexpr float DEFAULT_PROBE_TIMEOUT = 2.0f;

    std::array<std::string, 2> ProbeUrls{DEFAULT_PROBE_0, DEFAULT_PROBE_1};
    float ProbeTimeout = DEFAULT_PROBE_TIMEOUT;  // seconds per probe
    bool Offline = false;                        // play offline: never probe, never connected

    // Defaults, then the file (when present), then the environment. A broken file or field is logged and
    // leaves the default.
    static NetworkSettings Load(const std::string& configDir);
    // Defaults, then the environment.
    static NetworkSettings FromEnvironment();
};

// One probe address and the outcome of its latest fetch.
struct PingData {
    std::string Url;
    bool IsDone = false;  // the fetch has ended
    bool Status = false;  // ...and reached a server (an error status still counts)
    engine::HttpRequestId Request = 0;
};

// Forcing the state for tests and offline play; it overrides the settings and the probes.
enum class ENetworkForce { None, Offline, Online };

class CheckNetwork : public Singleton<CheckNetwork> {
  public:
    CheckNetwork();
    ~CheckNetwork() override;

    // Once at start-up: starts the per-frame check and the first pass. Settings come from SetSettings when
    // given before, else from NetworkSettings::FromEnvironment().
    void Initialize() override;
    // Starts a pass (at start-up and whenever the app returns from the background).
    void CheckNetworkState();

    bool IsNetworkConnected() const { return _isNetworkConnected; }
    bool IsPassComplete() const { return _isPassComplete; }
    bool IsInitialized() const { return _isInitialized; }
    int FastestProbe() const { return _fastest; }  // -1 until a probe has answered first
    const PingData& Probe(int index) const { return _probes.at(static_cast<size_t>(index)); }

    void SetSettings(const NetworkSettings& settings);
    const NetworkSettings& Settings() const { return _settings; }
    // The device's report of any network at all; engine::Reachability by default.
    void SetReachability(std::function<bool()> reachable);

    // What the rest of the game reads.
    static bool IsConnected() { return Instance().IsNetworkConnected(); }
    // Forces the flag (Offline, Online) without probing, or returns to probing (None: a new pass starts
    // when the check is initialised).
    static void ForceState(ENetworkForce force);
    static ENetworkForce ForcedState() { return Instance()._force; }

  private:
    void Update();
    void StartProbe(size_t index);
    void StopProbes();

    bool _isNetworkConnected = false;
    bool _deviceOffline = false;
    bool _isPassComplete = true;
    bool _isInitialized = false;
    bool _hasSettings = false;
    int _fastest = -1;
    std::array<PingData, 2> _probes;
    std::array<bool, 2> _inPass{};  // probes fetched in the current pass
    NetworkSettings _settings;
    std::function<bool()> _reachable;
    ENetworkForce _force = ENetworkForce::None;
};

// The name the board and the game manager use.
using NetworkCheck = CheckNetwork;

// The network check: settings, passes of probes and the per-frame decision.
#include "meta/NetworkCheck.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/platform/Reachability.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"

namespace {

// Settles one connected flag from forced state, settings, the device's own report and web probes,
// in that order. CheckNetworkState starts a pass; the probe callbacks only record their outcome in
// _probes, and Update, run by the scheduler, reads those outcomes and decides. _isPassComplete
// tells Update whether there is anything left to decide, and _inPass which probes belong to the
// current pass. The settings are layered beforehand: defaults, then the file, then the
// environment.
void ApplyEnvironment(NetworkSettings& s) {
    const char* offline = std::getenv("TENFOLD_OFFLINE");
    // Unset and empty count the same and keep whatever the file or the default said.
    if (!offline || !*offline) return;
    const std::string_view v = offline;
    if (v == "1" || v == "true" || v == "yes") {
        s.Offline = true;
    } else if (v == "0" || v == "false" || v == "no") {
        s.Offline = false;
    } else {
        MDebug::LogError("TENFOLD_OFFLINE: expected 1 or 0, got \"" + std::string(v) + "\"");
    }
}

void ReadFile(const std::filesystem::path& file, NetworkSettings& s) {
    const std::string name = file.filename().string();
    // A folder (or a device) by that name opens as a stream and then throws on the first read.
    std::error_code ec;
    // With the error code overload a failed lookup returns false instead of throwing, so it ends
    // in the same log line.
    if (!std::filesystem::is_regular_file(file, ec)) {
        MDebug::LogError(name + ": not a file; network settings left at their defaults");
        return;
    }
    std::ifstream in(file);
    if (!in) {
        MDebug::LogError(name + ": cannot be read");
        return;
    }
    nlohmann::json j;
    try {
        // With exceptions switched off, bad syntax comes back as a discarded value, which is
        // tested below; the catch is for errors thrown while reading the stream.
        j = nlohmann::json::parse(in, nullptr, false);
    } catch (const std::exception& e) {
        MDebug::LogError(name + ": cannot be read: " + e.what());
        return;
    }
    if (j.is_discarded() || !j.is_object()) {
        MDebug::LogError(name + ": not a JSON object; network settings left at their defaults");
        return;
    }
    if (auto it = j.find("offline"); it != j.end()) {
        if (it->is_boolean())
            s.Offline = it->get<bool>();
        else
            MDebug::LogError(name + ": field \"offline\" must be true or false");
    }
    if (auto it = j.find("probe_urls"); it != j.end()) {
        // Both addresses are checked before either is copied, so a bad second entry cannot leave
        // one new address beside one default.
        bool ok = it->is_array() && it->size() == s.ProbeUrls.size();
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const auto& u = (*it)[i];
            ok = u.is_string() && !u.get_ref<const std::string&>().empty();
        }
        if (ok) {
            for (size_t i = 0; i < s.ProbeUrls.size(); ++i) s.ProbeUrls[i] = (*it)[i].get<std::string>();
        } else {
            MDebug::LogError(name + ": field \"probe_urls\" must list two addresses");
        }
    }
    if (auto it = j.find("probe_timeout"); it != j.end()) {
        // Zero is refused and 60 is still accepted.
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 60)
            s.ProbeTimeout = it->get<float>();
        else
            MDebug::LogError(name + ": field \"probe_timeout\" must be seconds between 0 and 60");
    }
}

}  // namespace

NetworkSettings NetworkSettings::FromEnvironment() {
    NetworkSettings s;
    ApplyEnvironment(s);
    return s;
}

NetworkSettings NetworkSettings::Load(const std::string& configDir) {
    NetworkSettings s;
    if (!configDir.empty()) {
        const std::filesystem::path file = std::filesystem::path(configDir) / FILE_NAME;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) ReadFile(file, s);
    }
    ApplyEnvironment(s);
    return s;
}

CheckNetwork::CheckNetwork() : _reachable(&engine::Reachability::HasNetworkInterface) {}

// The probe callbacks and the updator hold a pointer to this object, so both are withdrawn before
// it goes.
CheckNetwork::~CheckNetwork() {
    StopProbes();
    if (_isInitialized) Scheduler::Instance().RemoveUpdator(OnScheduler(this, "CheckNetwork.Update", [] {}));
}

void CheckNetwork::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    if (!_hasSettings) _settings = NetworkSettings::FromEnvironment();
    Scheduler::Instance().AddUpdator(OnScheduler(this, "CheckNetwork.Update", [this] { Update(); }));
    CheckNetworkState();
}

void CheckNetwork::SetSettings(const NetworkSettings& settings) {
    _settings = settings;
    _hasSettings = true;
    for (size_t i = 0; i < _probes.size(); ++i) {
        // A winner whose address changes loses its place, so the next pass tries both probes
        // again.
        if (_probes[i].Url != settings.ProbeUrls[i] && _fastest == static_cast<int>(i)) _fastest = -1;
    }
}

void CheckNetwork::SetReachability(std::function<bool()> reachable) {
    // An empty function brings back the default, so _reachable can be called without a test.
    _reachable =
        reachable ? std::move(reachable) : std::function<bool()>(&engine::Reachability::HasNetworkInterface);
}

void CheckNetwork::ForceState(ENetworkForce force) {
    CheckNetwork& self = Instance();
    self._force = force;
    if (force == ENetworkForce::None) {
        // Before Initialize only the force is cleared; Initialize starts the first pass itself.
        if (self._isInitialized) self.CheckNetworkState();
        return;
    }
    // Cancelling the probes and closing the pass keeps a late answer from overturning the forced
    // flag in Update.
    self.StopProbes();
    self._isPassComplete = true;
    self._isNetworkConnected = force == ENetworkForce::Online;
}

void CheckNetwork::CheckNetworkState() {
    StopProbes();  // answers of an earlier pass must not count in this one
    _isPassComplete = true;
    if (_force != ENetworkForce::None) {
        _isNetworkConnected = _force == ENetworkForce::Online;
        return;
    }
    _deviceOffline = _settings.Offline || !_reachable();
    if (_deviceOffline) {
        _isNetworkConnected = false;
        return;
    }
    // The flag drops at the start of a pass, so the game reads as disconnected until a probe
    // succeeds.
    _isNetworkConnected = false;
    _isPassComplete = false;
    for (size_t i = 0; i < _probes.size(); ++i) {
        _probes[i].Url = _settings.ProbeUrls[i];
        // With _fastest at -1 both probes start; with _fastest at 1 only the second does, though
        // both addresses are refreshed.
        if (_fastest < 0 || _fastest == static_cast<int>(i)) StartProbe(i);
    }
}

void CheckNetwork::StartProbe(size_t index) {
    PingData& p = _probes[index];
    p.IsDone = false;
    p.Status = false;
    _inPass[index] = true;
    p.Request = engine::Http::Get(
        p.Url,
        [this, index](const engine::HttpResponse& r) {
            PingData& probe = _probes[index];
            // Zero means no request is running, so StopProbes does not cancel one that has already
            // ended.
            probe.Request = 0;
            probe.IsDone = true;
            probe.Status = r.Reached();
        },
        _settings.ProbeTimeout);
}

// IsDone and Status keep their last values here; clearing _inPass is what stops Update from
// counting them.
void CheckNetwork::StopProbes() {
    for (size_t i = 0; i < _probes.size(); ++i) {
        if (_probes[i].Request != 0) engine::Http::Cancel(_probes[i].Request);
        _probes[i].Request = 0;
        _inPass[i] = false;
    }
}

// The first probe, in order, that reached a server wins the pass and becomes the only one used later.
void CheckNetwork::Update() {
    if (_isPassComplete) return;
    bool allDone = true;
    for (size_t i = 0; i < _probes.size(); ++i) {
        if (!_inPass[i]) continue;
        const PingData& p = _probes[i];
        // Success need not wait for the other probe: if the second has answered while the first is
        // pending, the second wins. If both have answered by the same frame, the first wins.
        if (p.IsDone && p.Status) {
            _fastest = static_cast<int>(i);
            _isPassComplete = true;
            _isNetworkConnected = true;
            StopProbes();
            return;
        }
        allDone = allDone && p.IsDone;
    }
    // Failure needs all probes of the pass to have ended; one failed and one pending leaves the
    // decision to a later frame.
    if (allDone) {
        _isPassComplete = true;
        _isNetworkConnected = false;
        StopProbes();
    }
}

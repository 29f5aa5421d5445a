// The native bridge's calls and the dispatch of the native side's answers.
#include "meta/OverseaSdkTools.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Time.h"
#include "foundation/MDebug.h"
#include "meta/GameADManager.h"
#include "meta/LocalNativeSdk.h"
#include "meta/RemoteConfigSDK.h"

namespace {
// Answers that only go to the log.
constexpr std::string_view kLoggedOnly[] = {
    "onInitAdSDKFinish",     "onInitAdSDKFailed",   "onRewardAdReady",      "onRewardAdLoadFailed",
    "onAdBannerHide",        "onAdBannerShow",      "onAdBannerError",      "onAdInterstitialShow",
    "onAdInterstitialError", "onAdRewardVideoPlay", "onAdRewardVideoClose", "onAdRewardVideoShow",
    "onAdRewardVideoError",  "onAdNativeHide",      "onAdNativeShow",       "onAdNativeError",
};
}  // namespace

// Turns the game's calls into named native calls with text arguments, and sorts the answers that
// come back through OnNativeMessage. A local native side is put in here, so calls work before
// SetNative installs another. The config getters return empty values until the "BaseSdkInitFinish"
// answer sets _baseReady; the other calls go straight through. That answer also fetches the remote
// values and, the first time, runs the ready listeners. The level reports share _levelEnterTime,
// so OnLevelEnter must come before OnLevelWin or OnLevelFailed for their seconds to mean anything.
OverseaSdkTools::OverseaSdkTools() : _native(std::make_unique<LocalNativeSdk>()) {}

// _native is never left null, which is why the other methods call it unchecked. The previous
// native side is destroyed here, so a reference taken from Native() must not be kept across this
// call. _baseReady stays as it was.
void OverseaSdkTools::SetNative(std::unique_ptr<INativeSdk> native) {
    _native = native ? std::move(native) : std::make_unique<LocalNativeSdk>();
}

void OverseaSdkTools::Initialize() {
    _native->Call("Initialize", {});
}

std::string OverseaSdkTools::GetConfigStringValue(std::string_view key) {
    return _baseReady ? _native->CallString("getConfigStringValue", key) : std::string();
}

double OverseaSdkTools::GetConfigDoubleValue(std::string_view key) {
    return _baseReady ? _native->CallDouble("getConfigDoubleValue", key) : 0.0;
}

std::int64_t OverseaSdkTools::GetConfigLongValue(std::string_view key) {
    return _baseReady ? _native->CallLong("getConfigLongValue", key) : 0;
}

// The flag travels as text and must be exactly "true"; "True" or "1" reads as false.
bool OverseaSdkTools::GetConfigBooleanValue(std::string_view key) {
    return _baseReady && _native->CallString("getConfigBooleanValue", key) == "true";
}

void OverseaSdkTools::LogCustomEvent(std::string_view name, std::string_view textParams,
                                     std::string_view intParams) {
    // This form sends seven arguments, the last four empty, while the form with a name alone sends
    // one.
    _native->Call("logCustomEvent",
                  {std::string(name), std::string(textParams), std::string(intParams), "", "", "", ""});
}

void OverseaSdkTools::SetUserProperty(std::string_view key, std::string_view value) {
    _native->Call("setUserProperty", {std::string(key), std::string(value)});
}

// Part seconds are dropped: entering at 12.5 and winning at 75.25 reports 62. The lower bound of 0
// covers a clock that reads less than the entry time.
int OverseaSdkTools::SecondsInLevel() const {
    return std::max(0, static_cast<int>(std::floor(engine::Time::time() - _levelEnterTime)));
}

void OverseaSdkTools::OnLevelEnter(std::string_view levelType, std::string_view levelId) {
    _levelEnterTime = engine::Time::time();
    _native->Call("onLevelEnter", {std::string(levelType), std::string(levelId)});
}

void OverseaSdkTools::OnLevelWin(std::string_view levelType, std::string_view levelId) {
    _native->Call("onLevelWin",
                  {std::string(levelType), std::string(levelId), std::to_string(SecondsInLevel())});
}

void OverseaSdkTools::OnLevelFailed(std::string_view levelType, std::string_view levelId) {
    _native->Call("onLevelFailed",
                  {std::string(levelType), std::string(levelId), std::to_string(SecondsInLevel())});
}

void OverseaSdkTools::PropsObtain(std::string_view prop, std::string_view reason, int amount, int count) {
    _native->Call("propsObtain",
                  {std::string(prop), std::string(reason), std::to_string(amount), std::to_string(count)});
}

void OverseaSdkTools::PropsConsume(std::string_view prop, std::string_view reason, int amount, int count) {
    _native->Call("propsConsume",
                  {std::string(prop), std::string(reason), std::to_string(amount), std::to_string(count)});
}

// The flag is set before the fetch and the listeners, so the config getters already ask the native
// side while those run. A repeated answer fetches the values again but does not run the listeners
// a second time.
void OverseaSdkTools::BaseSdkInitFinish() {
    const bool first = !_baseReady;
    _baseReady = true;
    RemoteConfigSDK::Instance().FetchConfig();
    if (!first) return;
    // Looping over a copy lets a listener add to or remove from OnBaseSdkInitFinish without
    // breaking the loop.
    std::vector<Callback<>> listeners = OnBaseSdkInitFinish;
    for (const auto& l : listeners)
        if (l) l();
}

// Names are matched exactly. The two advert answers that matter to the game go to GameADManager
// without their text; a name found nowhere is logged as an error, so a misspelt or new callback
// shows up.
void OverseaSdkTools::OnNativeMessage(std::string_view method, std::string_view msg) {
    if (method == "BaseSdkInitFinish") {
        BaseSdkInitFinish();
    } else if (method == "onAdRewardVideoFinish") {
        GameADManager::Instance().OnRewardVideoFinish();
    } else if (method == "onAdInterstitialClose") {
        GameADManager::Instance().OnInterstitialClose();
    } else if (std::find(std::begin(kLoggedOnly), std::end(kLoggedOnly), method) != std::end(kLoggedOnly)) {
        MDebug::Log(std::string(method) + ", msg = " + std::string(msg));
    } else {
        MDebug::LogError("OverseaSdk: no answer is named " + std::string(method) +
                         ", msg = " + std::string(msg));
    }
}

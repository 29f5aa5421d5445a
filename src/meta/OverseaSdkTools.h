// The one bridge to the platform's native SDK: adverts, analytics reports and remote values. Calls go to the
// native side by method name; its answers come back, by method name too, through OnNativeMessage. The
// desktop has no native activity: LocalNativeSdk answers the calls itself and is installed by default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"

// The native side as the bridge sees it: methods called by name with text arguments.
class INativeSdk {
  public:
    virtual ~INativeSdk() = default;
    virtual void Call(std::string_view method, const std::vector<std::string>& args) = 0;
    virtual bool CallBool(std::string_view method) = 0;
    virtual std::string CallString(std::string_view method, std::string_view arg) = 0;
    virtual double CallDouble(std::string_view method, std::string_view arg) = 0;
    virtual std::int64_t CallLong(std::string_view method, std::string_view arg) = 0;
    // True when a real advertising service stands behind the calls.
    virtual bool HasAdvertService() const = 0;
};

class OverseaSdkTools : public Singleton<OverseaSdkTools> {
    friend class Singleton<OverseaSdkTools>;

  public:
    // Null installs the desktop's own answers again.
    void SetNative(std::unique_ptr<INativeSdk> native);
    INativeSdk& Native() { return *_native; }

    // "Initialize": once, at start-up; the native side answers "BaseSdkInitFinish" when its base services
    // are ready.
    void Initialize() override;
    bool IsBaseSdkReady() const { return _baseReady; }
    bool HasAdvertService() const { return _native->HasAdvertService(); }
    // Run once the base services are ready (the cloud database opens then); the remote values are fetched
    // before these run.
    std::vector<Callback<>> OnBaseSdkInitFinish;

    void InitAdSDK() { _native->Call("initAdSDK", {}); }
    void ShowBannerAd(int position) { _native->Call("showBannerAd", {std::to_string(position)}); }
    void HideBanner() { _native->Call("hideBanner", {}); }
    void ShowInterstitialAd(std::string_view placement) {
        _native->Call("showInterstitialAd", {std::string(placement)});
    }
    void ShowRewardVideoAd(std::string_view placement) {
        _native->Call("showRewardVideoAd", {std::string(placement)});
    }
    bool HasInterstitialAd() { return _native->CallBool("hasInterstitialAd"); }
    bool HasRewardVideoAd() { return _native->CallBool("hasRewardVideoAd"); }

    // Before the base services are ready these answer "", 0, 0 and false without asking the native side.
    std::string GetConfigStringValue(std::string_view key);
    double GetConfigDoubleValue(std::string_view key);
    std::int64_t GetConfigLongValue(std::string_view key);
    bool GetConfigBooleanValue(std::string_view key);

    void LogCustomEvent(std::string_view name) { _native->Call("logCustomEvent", {std::string(name)}); }
    // The event with its text parameters and integer parameters, each folded into one text.
    void LogCustomEvent(std::string_view name, std::string_view textParams, std::string_view intParams);
    void SetUserProperty(std::string_view key, std::string_view value);
    void OnGuideClick(int step) { _native->Call("onGuideClick", {std::to_string(step)}); }
    void OnLevelEnter(std::string_view levelType, std::string_view levelId);
    // Both report the whole seconds since the last OnLevelEnter.
    void OnLevelWin(std::string_view levelType, std::string_view levelId);
    void OnLevelFailed(std::string_view levelType, std::string_view levelId);
    void PropsObtain(std::string_view prop, std::string_view reason, int amount, int count);
    void PropsConsume(std::string_view prop, std::string_view reason, int amount, int count);
    void OnRVButtonShow(std::string_view placement) {
        _native->Call("onRVButtonShow", {std::string(placement)});
    }
    void OnRVButtonClick(std::string_view placement) {
        _native->Call("onRVButtonClick", {std::string(placement)});
    }

    // An answer of the native side: the callback's method name and its one text.
    void OnNativeMessage(std::string_view method, std::string_view msg);

  private:
    OverseaSdkTools();
    void BaseSdkInitFinish();

    int SecondsInLevel() const;

    std::unique_ptr<INativeSdk> _native;
    bool _baseReady = false;
    float _levelEnterTime = 0;
};

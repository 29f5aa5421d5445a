// The desktop's answers to the native bridge's calls.
#include "meta/LocalNativeSdk.h"

#include <string>

#include "foundation/MDebug.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/RemoteConfigSDK.h"

namespace {
// Dispatches a bridge call by comparing its method name with string literals, so a misspelt name
// still compiles and ends in the fallback branch. Call either replies through
// OverseaSdkTools::OnNativeMessage before it returns or passes reports on to the analytics
// platform, while the value getters read RemoteConfigSDK's file values. The class keeps no state
// between calls.
IAnalyticsPlatform& Sink() {
    return GameAnalyticsManager::Instance().Platform();
}

// A missing argument reads as empty text, so the branches can index without checking the count:
// setUserProperty with one argument sends an empty "value".
std::string Arg(const std::vector<std::string>& args, size_t i) {
    return i < args.size() ? args[i] : std::string();
}

void Answer(std::string_view method, std::string_view msg) {
    OverseaSdkTools::Instance().OnNativeMessage(method, msg);
}
}  // namespace

void LocalNativeSdk::Call(std::string_view method, const std::vector<std::string>& args) {
    if (method == "Initialize") {
        Answer("BaseSdkInitFinish", "desktop");
    } else if (method == "initAdSDK") {
        Answer("onInitAdSDKFinish", "desktop: no advertising network");
    } else if (method == "showBannerAd" || method == "hideBanner") {
        MDebug::Log(std::string(method) + ": the desktop shows no banner");
    } else if (method == "showInterstitialAd") {
        // Never ready here (CallBool), so this only follows a caller that did not ask first.
        MDebug::Log("interstitial " + Arg(args, 0) + ": the desktop shows none");
        Answer("onAdInterstitialClose", Arg(args, 0));
    } else if (method == "showRewardVideoAd") {
        // Shown goes out before finished, both carrying the caller's first argument and both from
        // inside this call, so the caller's own state has to be set before it asks.
        Answer("onAdRewardVideoShow", Arg(args, 0));
        Answer("onAdRewardVideoFinish", Arg(args, 0));
    } else if (method == "logCustomEvent") {
        // Two or more arguments make a map event: {"a", "b"} gives event "a" with text_params "b"
        // and int_params empty, while {"a"} alone is a plain event.
        if (args.size() <= 1)
            Sink().SendEvent(Arg(args, 0));
        else
            Sink().SendMapEvent(Arg(args, 0), {"text_params", Arg(args, 1), "int_params", Arg(args, 2)});
    } else if (method == "setUserProperty") {
        Sink().SendMapEvent("setUserProperty", {"name", Arg(args, 0), "value", Arg(args, 1)});
    } else if (method == "onGuideClick") {
        Sink().SendMapEvent("onGuideClick", {"step", Arg(args, 0)});
    } else if (method == "onLevelEnter") {
        Sink().SendMapEvent("onLevelEnter", {"level_type", Arg(args, 0), "level_id", Arg(args, 1)});
    } else if (method == "onLevelWin" || method == "onLevelFailed") {
        // The method name doubles as the event name, which keeps wins and failures apart although
        // they share a branch.
        Sink().SendMapEvent(method,
                            {"level_type", Arg(args, 0), "level_id", Arg(args, 1), "time", Arg(args, 2)});
    } else if (method == "propsObtain" || method == "propsConsume") {
        Sink().SendMapEvent(method, {"prop", Arg(args, 0), "reason", Arg(args, 1), "num", Arg(args, 2),
                                     "count", Arg(args, 3)});
    } else if (method == "onRVButtonShow" || method == "onRVButtonClick") {
        Sink().SendMapEvent(method, {"placement", Arg(args, 0)});
    } else {
        MDebug::Log("native call " + std::string(method) + ": nothing to do on the desktop");
    }
}

bool LocalNativeSdk::CallBool(std::string_view method) {
    // A rewarded advert is always at hand (it is granted at once); interstitials never are.
    return method == "hasRewardVideoAd";
}

// Booleans travel as the words "true" and "false"; a name other than these two gives empty text.
std::string LocalNativeSdk::CallString(std::string_view method, std::string_view arg) {
    const RemoteConfigSDK& values = RemoteConfigSDK::Instance();
    if (method == "getConfigStringValue") return values.FileString(arg);
    if (method == "getConfigBooleanValue") return values.FileBool(arg) ? "true" : "false";
    return {};
}

double LocalNativeSdk::CallDouble(std::string_view method, std::string_view arg) {
    return method == "getConfigDoubleValue" ? RemoteConfigSDK::Instance().FileFloat(arg) : 0.0;
}

std::int64_t LocalNativeSdk::CallLong(std::string_view method, std::string_view arg) {
    return method == "getConfigLongValue" ? RemoteConfigSDK::Instance().FileLong(arg) : 0;
}

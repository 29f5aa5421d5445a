// The desktop's native side: no activity, so the calls are answered here. The base services are ready as
// soon as the bridge starts, remote values come from the remote configuration file, custom events and
// reports go to the analytics sink (the local events file), no banner or interstitial is ever ready, and a
// rewarded advert counts as watched as soon as it is asked for.
#pragma once

#include "meta/OverseaSdkTools.h"

class LocalNativeSdk : public INativeSdk {
  public:
    void Call(std::string_view method, const std::vector<std::string>& args) override;
    bool CallBool(std::string_view method) override;
    std::string CallString(std::string_view method, std::string_view arg) override;
    double CallDouble(std::string_view method, std::string_view arg) override;
    std::int64_t CallLong(std::string_view method, std::string_view arg) override;
    bool HasAdvertService() const override { return false; }
};

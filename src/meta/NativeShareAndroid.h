// Sharing: the leaderboard's share and invite buttons send the store page address, the rating prompt's mail
// button opens a feedback mail to the support address, both through the platform's chooser (on the
// desktop: the clipboard and the mail program, see DesktopShare). A share stays "in progress" until a
// second has passed and the app has the focus again (the lifecycle reports focus changes here).
#pragma once

#include "foundation/Singleton.h"

class NativeShareAndroid : public Singleton<NativeShareAndroid> {
  public:
    static constexpr const char* CHOOSER_TITLE = "Send your idea!";
    static constexpr const char* MIME_TYPE = "text/plain";
    static constexpr const char* PRODUCT_NAME = "Tenfold";
    static constexpr float WAIT_SECONDS = 1.0f;

    ~NativeShareAndroid() override;

    void ShareText();
    void OnConnect();
    // "{product}-{version}-android-feedback", the feedback mail's subject.
    static std::string FeedbackSubject();
    void OnApplicationFocus(bool hasFocus);

    bool IsSharing() const { return _isSharing; }
    bool HasFocus() const { return _hasFocus; }

  private:
    void WaitForFocus();
    void OnWaited();

    bool _isSharing = false;
    bool _hasFocus = true;
    bool _waitedSecond = false;
    bool _waiting = false;
};

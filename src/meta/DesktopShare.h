// The desktop's hand-offs: web pages (the store page) open with xdg-open, the feedback mail opens the mail
// program with xdg-email (or xdg-open on a mailto: address), and a shared text goes to the clipboard
// (wl-copy, xclip or xsel) with a toast saying so. Where a helper is missing or fails, a toast tells the
// player what to do instead. Programs are started through the command runner handed in: argument lists
// exactly as built here, no shell.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CommandRunner.h"
#include "engine/platform/Share.h"

// The store page, the support address and the terms-of-use and privacy-policy pages: built-in defaults,
// replaced by "links.json" in the config folder, for example {"store_url": "https://tenfold.example.org/",
// "support_mail": "support@tenfold.example.org", "terms_url": "https://...", "privacy_url": "https://..."}.
struct DesktopLinks {
    static constexpr const char* FILE_NAME = "links.json";

    std::string StoreUrl;
    std::string SupportMail;
    std::string TermsUrl = TENFOLD_TERMS_URL;
    std::string PrivacyUrl = TENFOLD_PRIVACY_URL;

    // The built-in values, then the file when present; a broken file or field is logged and keeps the value.
    static DesktopLinks Load(const std::string& configDir);
    // Makes these the game's store page, support address and legal pages.
    void Apply() const;
    static bool IsWebAddress(const std::string& url);
    static bool IsMailAddress(const std::string& address);
};

class DesktopShare : public engine::Share {
  public:
    // Toast texts; {0} is the address or text concerned.
    static constexpr int TEXT_COPIED = 2040;
    static constexpr int TEXT_NO_CLIPBOARD = 2041;
    static constexpr int TEXT_NO_BROWSER = 2042;
    static constexpr int TEXT_NO_MAIL = 2043;

    // `wayland`: the session is a Wayland one (wl-copy is tried first for the clipboard).
    DesktopShare(std::unique_ptr<engine::CommandRunner> runner, bool wayland);
    ~DesktopShare() override;

    void Send(const engine::ShareIntent& intent) override;
    void OpenUrl(const std::string& url) override;

    // mailto:ADDRESS?subject=...&body=... with the parts percent-encoded as UTF-8.
    static std::string MailtoUri(const std::string& to, const std::string& subject, const std::string& body);

  private:
    void SendMail(const engine::ShareIntent& intent);
    void CopyText(const std::string& text);
    // Starts the command; a failure to start, or a non-zero exit, shows the toast `textId` with `subject`.
    // Returns whether it started.
    bool Run(const std::vector<std::string>& argv, const std::string& input, int textId,
             const std::string& subject, int successTextId = 0);
    static void Toast(int textId, const std::string& subject);

    std::unique_ptr<engine::CommandRunner> _runner;
    bool _wayland = false;
    // Cleared when this goes, so an exit reported later by the runner's thread shows nothing.
    std::shared_ptr<std::atomic<bool>> _alive;
};

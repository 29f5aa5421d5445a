// Desktop hand-offs through xdg-utils and the clipboard tools (see DesktopShare.h).
#include "meta/DesktopShare.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"

namespace {

// Replaces the first {0} and nothing more. A pattern without it comes back unchanged, and a {0}
// inside the value is not expanded again.
std::string FillIn(std::string pattern, const std::string& value) {
    const size_t at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would give a negative index into hex. A space
    // becomes %20, and the two UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : s) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// ---- settings ----

bool DesktopLinks::IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2000) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

// One address, nothing that would add recipients or headers to a mailto: address.
bool DesktopLinks::IsMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    // There must be text on both sides of the @, and the next check refuses a second one.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.size() > 254) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (unsigned char c : address) {
        // Characters such as ?, &, comma and % are not on this list, so the address can go into a
        // mailto: address without encoding.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::string_view("@.-_+").find(static_cast<char>(c)) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

DesktopLinks DesktopLinks::Load(const std::string& configDir) {
    // This fills the first two members in declaration order; TermsUrl and PrivacyUrl keep their
    // member defaults.
    DesktopLinks links{TENFOLD_STORE_URL, TENFOLD_SUPPORT_MAIL};
    if (configDir.empty()) return links;
    const std::filesystem::path file = std::filesystem::path(configDir) / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return links;
    std::ifstream in(file);
    // With exceptions turned off, broken JSON gives a discarded value, so an unreadable file and a
    // malformed one end in the same logged return below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || j.is_discarded() || !j.is_object()) {
        MDebug::LogError(std::string(FILE_NAME) + ": not a JSON object; the built-in addresses stay");
        return links;
    }
    // Fields are judged one by one: an absent key changes nothing and is not logged, while a bad
    // value is logged and leaves the other fields unaffected. The type is tested first because
    // get<std::string> throws on anything but a string.
    auto read = [&](const char* key, std::string& into, bool (*valid)(const std::string&), const char* what) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string() && valid(it->get<std::string>()))
            into = it->get<std::string>();
        else
            MDebug::LogError(std::string(FILE_NAME) + ": field \"" + key + "\" must be " + what);
    };
    read("store_url", links.StoreUrl, &IsWebAddress, "an http:// or https:// address");
    read("support_mail", links.SupportMail, &IsMailAddress, "one mail address");
    read("terms_url", links.TermsUrl, &IsWebAddress, "an http:// or https:// address");
    read("privacy_url", links.PrivacyUrl, &IsWebAddress, "an http:// or https:// address");
    return links;
}

// Load changes nothing in the game by itself; the addresses take effect when they are copied into
// these globals.
void DesktopLinks::Apply() const {
    Const::StoreInfo::PageUrl = StoreUrl;
    Const::MailInfo::Receiver = SupportMail;
    Const::LegalInfo::TermsUrl = TermsUrl;
    Const::LegalInfo::PrivacyUrl = PrivacyUrl;
}

// ---- hand-offs ----

DesktopShare::DesktopShare(std::unique_ptr<engine::CommandRunner> runner, bool wayland)
    : _runner(std::move(runner)), _wayland(wayland), _alive(std::make_shared<std::atomic<bool>>(true)) {}

// The flag is cleared in the destructor body, so it is already false while the members, the runner
// among them, are destroyed. Exit handlers hold their own share of the flag and can still read it
// afterwards.
DesktopShare::~DesktopShare() {
    *_alive = false;
}

// The first part present gets '?' and a later one '&': subject "Hi there" and body "Ok" give
// ?subject=Hi%20there&body=Ok, and a body alone gives ?body=Ok. The recipient is inserted as it
// is, so check it with IsMailAddress first, as SendMail does.
std::string DesktopShare::MailtoUri(const std::string& to, const std::string& subject,
                                    const std::string& body) {
    std::string uri = "mailto:" + to;
    char sep = '?';
    if (!subject.empty()) {
        // The std::string around the literal matters: a char plus a bare literal would be pointer
        // arithmetic.
        uri += sep + std::string("subject=") + PercentEncode(subject);
        sep = '&';
    }
    if (!body.empty()) uri += sep + std::string("body=") + PercentEncode(body);
    return uri;
}

// The recipient decides the route: with one the intent becomes a mail, without one its text goes
// to the clipboard and the subject is ignored.
void DesktopShare::Send(const engine::ShareIntent& intent) {
    if (!intent.to.empty())
        SendMail(intent);
    else
        CopyText(intent.text);
}

void DesktopShare::OpenUrl(const std::string& url) {
    // xdg-open also opens local files and other schemes, so anything but a web address stops here.
    // The refusal is logged, with no toast.
    if (!DesktopLinks::IsWebAddress(url)) {
        MDebug::LogError("not a web address, not opened: " + url);
        return;
    }
    Run({"xdg-open", url}, "", TEXT_NO_BROWSER, url);
}

void DesktopShare::SendMail(const engine::ShareIntent& intent) {
    // This check comes before the choice of program, so it covers both the xdg-email and the
    // xdg-open route.
    if (!DesktopLinks::IsMailAddress(intent.to)) {
        MDebug::LogError("not a mail address, no mail opened: " + intent.to);
        return;
    }
    if (_runner->Has("xdg-email")) {
        std::vector<std::string> argv{"xdg-email", "--utf8"};
        // Empty parts are left out together with their option.
        if (!intent.subject.empty()) argv.insert(argv.end(), {"--subject", intent.subject});
        if (!intent.text.empty()) argv.insert(argv.end(), {"--body", intent.text});
        argv.push_back(intent.to);
        Run(argv, "", TEXT_NO_MAIL, intent.to);
        return;
    }
    // Without xdg-email the browser's opener may still know the mail program.
    Run({"xdg-open", MailtoUri(intent.to, intent.subject, intent.text)}, "", TEXT_NO_MAIL, intent.to);
}

// The first installed tool in the list gets the text. Under Wayland a missing wl-copy falls
// through to the X11 tools, but a tool that starts and then fails is not followed by the next one;
// the player sees the failure toast.
void DesktopShare::CopyText(const std::string& text) {
    std::vector<std::vector<std::string>> tools;
    if (_wayland) tools.push_back({"wl-copy"});
    tools.push_back({"xclip", "-selection", "clipboard"});
    tools.push_back({"xsel", "--clipboard", "--input"});
    for (const auto& argv : tools) {
        if (!_runner->Has(argv[0])) continue;
        // The text travels as the program's input, not as an argument, and both toasts get it as
        // their subject.
        Run(argv, text, TEXT_NO_CLIPBOARD, text, TEXT_COPIED);
        return;
    }
    Toast(TEXT_NO_CLIPBOARD, text);
}

bool DesktopShare::Run(const std::vector<std::string>& argv, const std::string& input, int textId,
                       const std::string& subject, int successTextId) {
    // The exit arrives on the runner's thread; the toast is shown on the main thread at the next frame.
    std::shared_ptr<std::atomic<bool>> alive = _alive;
    const std::string program = argv[0];
    // The handler captures copies and not this, because the program may end after this object is
    // gone.
    auto onExit = [alive, program, textId, subject, successTextId](int status) {
        if (!*alive) return;
        // Text id 0 means no toast. A browser that ends with status 0 therefore shows nothing,
        // while a clipboard tool shows 2040 on status 0 and 2041 on status 1.
        const int shown = status == 0 ? successTextId : textId;
        if (status != 0) MDebug::LogError(program + " ended with status " + std::to_string(status));
        if (shown == 0) return;
        // The flag is tested again inside the frame callback, since this object may go between the
        // exit and the next frame. The callback's share of the flag also keeps alive the address
        // used as its owner.
        Scheduler::Instance().AddFrame(1, false,
                                       OnScheduler(alive.get(), "DesktopShare.exit", [alive, shown, subject] {
                                           if (*alive) Toast(shown, subject);
                                       }));
    };
    if (_runner->Start(argv, input, onExit)) return true;
    MDebug::LogError(program + " is not available");
    // A program that did not start is reported here at once, on the caller's thread.
    Toast(textId, subject);
    return false;
}

// Being static lets the delayed exit callback show a toast without a pointer to this object.
void DesktopShare::Toast(int textId, const std::string& subject) {
    CommonFunction::ShowHint(FillIn(ConfigManger::Instance().GetTextContent(textId), subject));
}

// The platform's share chooser and link opener: hands a send action (a text, or a mail with subject) to
// whatever the platform offers, and opens web pages (the store page). The desktop's form is installed by
// start-up; without one Current() answers null.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct ShareIntent {
    std::string mimeType;  // "text/plain"
    std::string to;        // mail address, or empty
    std::string subject;
    std::string text;
    std::string chooserTitle;  // title of the platform's chooser
};

class Share {
  public:
    virtual ~Share() = default;
    virtual void Send(const ShareIntent& intent) = 0;
    // Opens a web page in the player's browser (or the platform's store); the plain chooser cannot.
    virtual void OpenUrl(const std::string& url);

    // The installed chooser, or null when the platform has none.
    static Share* Current();
    // Installs a chooser (null removes it) and returns the previous one.
    static std::unique_ptr<Share> Install(std::unique_ptr<Share> share);
};

}  // namespace engine

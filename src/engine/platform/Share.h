// The platform's share chooser: hands a send action (a text, or a mail with subject) to whatever the platform
// offers. A desktop without one installs none, and Current() answers null.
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

    // The installed chooser, or null when the platform has none.
    static Share* Current();
    // Installs a chooser (null removes it) and returns the previous one.
    static std::unique_ptr<Share> Install(std::unique_ptr<Share> share);
};

}  // namespace engine

// The seam through which interface elements play their one-shot sounds ("btn" for buttons): the sound
// manager installs the handler at start-up; until then a click only writes an info line.
#pragma once

#include <functional>
#include <string_view>

struct UISound {
    static inline std::function<void(std::string_view name)> Handler;
    static void PlayOneShot(std::string_view name);
};

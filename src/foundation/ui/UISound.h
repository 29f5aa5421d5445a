// The seam through which interface elements play their one-shot sounds ("btn" for buttons): the sound
// manager installs the handler at start-up; until then a click only writes an info line.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/ServiceRegistry.h"

struct UISound {
    static inline ContextSlot<std::function<void(std::string_view name)>> Handler;
    static void PlayOneShot(std::string_view name);
};

// Common helpers shared by the whole game: config-text checks, separated lists, time and path formatting,
// prop names and descriptions, long log lines, and the seams through which the screens show toasts and
// flying props (the screen layer installs ShowHintHandler and FlyPropsHandler).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"

namespace engine {
class Node;
class CanvasGroup;
class EventSystem;
class Template;
}  // namespace engine

class CommonFunction {
  public:
    // Picture and icon-template path patterns; the theme replaces them.
    static inline ContextSlot<std::string> SpritePath{"Image/{0}"};
    static inline ContextSlot<std::string> IconTemplatePath{"Templates/Icon/{0}"};

    // Rich-text patterns of prop descriptions: {0} the amount, {1} the prop's name.
    static constexpr std::string_view des_tip =
        "<color=#F0A23C><size=32>{0}</size>\n<size=16 >{1}</size></color>";
    static constexpr std::string_view des_boom =
        "<color=#F04E33><size=32>{0}</size>\n<size=16 >{1}</size></color>";
    static constexpr std::string_view des_undo =
        "<color=#33EEF0><size=32>{0}</size>\n<size=16 >{1}</size></color>";
    static constexpr std::string_view des_swap =
        "<color=#33EEF0><size=32>{0}</size>\n<size=16 >{1}</size></color>";

    static bool IsConfigStringNull(std::string_view str) { return str.empty() || str == "0"; }
    static std::string SetConfigStringToEmptyIf0(std::string_view str) {
        return str == "0" ? std::string() : std::string(str);
    }

    // Each number followed by the separator: {1, 2} with ',' gives "1,2,".
    static std::string ListToString(const std::vector<int>& list, char factor);
    // Split at every separator, empty pieces kept, an empty last piece dropped once; "" gives an empty list.
    static std::vector<std::string> ToStringList(std::string_view str, char factor);
    // Every non-empty piece as a decimal number; a piece that is not one throws std::invalid_argument.
    static std::vector<int> ToIntList(std::string_view str, char factor);
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor);

    // Cut before the last "(Clone)": "Item(Clone)(Clone)" gives "Item(Clone)".
    static std::string RemoveCloneStr(std::string_view str);
    // Seconds as hours:minutes:seconds, "1:02:05" for 3725.
    static std::string GetTimerString(int64_t timer);

    // Resource paths made from the patterns above.
    static std::string GetSpritePath(std::string_view name);
    static std::string GetIconTemplatePath(std::string_view name);

    static std::string GetIconNameByPropType(EPropType proptype);
    // The prop's description pattern with the amount and the localized prop name (texts 1004 to 1007).
    static std::string GetPropNumDesByPropType(EPropType proptype, int num);

    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::chrono::sys_time<std::chrono::milliseconds> DateTimeValToDateTime(int64_t dtVal);
    // Writes a long message to the log in pieces of at most 500 bytes, never splitting a character.
    static void TagLong(std::string_view message);

    // A toast. Without an installed handler the text goes to the info log.
    static void ShowHint(const std::string& info);
    // Props flying from an element into the inventory; nothing when num <= 0. Without a flight to show (no
    // flight screen installed, or no element to fly from) the props go into the inventory at once.
    // `way` and `location` say how and where the props were got (for analytics).
    static void FlyProps(engine::Node* from, EPropType type, int num, const std::string& way,
                         const std::string& location);

    // Scene functions (they need the scene and the input of the running game).
    // True when an interface element that receives touches lies under the current pointer position.
    static bool IsTouchedGUIObjects();
    // A live copy of item under parent at local position 0, scale 1, no rotation; null when either is
    // missing.
    static engine::Node* CreateSceneObject(const engine::Node* item, engine::Node* parent);
    // Alpha 1 or 0, and interactive and touch-blocking flags equal to enable.
    static void SetCanvasGroupEnable(engine::CanvasGroup* group, bool enable);
    // The sprite name of a picture under the theme's picture pattern ("Image/{0}" -> "Image/name").
    static std::string LoadResourceSprite(std::string_view name);
    // The icon template under the theme's icon pattern; null (and an error line) when it does not exist.
    static std::shared_ptr<const engine::Template> LoadResourceIconTemplate(std::string_view name);
    // The input of the running game (set by the application at start-up): the one place it is kept; the
    // back key, the selection input and the keyboard read it from here.
    static inline ContextSlot<engine::EventSystem*> Input;

    // The toast and prop-flight screens, installed by the game's screens (InstallNoticeHandlers).
    static inline ContextSlot<std::function<void(const std::string&)>> ShowHintHandler;
    static inline ContextSlot<
        std::function<void(engine::Node*, EPropType, int, const std::string&, const std::string&)>>
        FlyPropsHandler;
    // Adds granted props to the inventory, installed by the inventory itself (PlayerData): what FlyProps
    // falls back on, and what the flight calls when it lands.
    static inline ContextSlot<std::function<void(EPropType, int, const std::string&, const std::string&)>>
        GrantPropsHandler;
    static void GrantProps(EPropType type, int num, const std::string& way, const std::string& location);
};

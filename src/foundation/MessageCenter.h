// The event bus: components that do not own each other talk by message name. A send calls, synchronously and
// in registration order, every listener of the name whose argument types are exactly the send's; others are
// skipped with an error line. Listeners may send, add and remove listeners from inside a send (the lock is
// re-entrant; a listener added to the name being sent is reached in the same send).
// Listener identity is that of Callback (foundation/Callback.h): RemoveListener removes an equal callback.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/Callback.h"

// Every message of the game; each value equals its name.
struct MessageID {
#define TENFOLD_MESSAGE(name) static constexpr std::string_view name = #name
    TENFOLD_MESSAGE(MAP_SCORE_CHANGE);
    TENFOLD_MESSAGE(MAP_UPDATE_TIMER);
    TENFOLD_MESSAGE(MAP_IS_FULL);
    TENFOLD_MESSAGE(MAP_CAN_UNDO);
    TENFOLD_MESSAGE(MAP_DYNAMIC_CAN_REFRESH);
    TENFOLD_MESSAGE(MAP_DYNAMIC_MULTIPLE_CHANGE);
    TENFOLD_MESSAGE(MAP_FLY_SCORE);
    TENFOLD_MESSAGE(MAP_UPDATE_BOOMCENTER);
    TENFOLD_MESSAGE(UI_UPDATE_PROPNUM);
    TENFOLD_MESSAGE(UI_GAME_SWAP_COMPLETE);
    TENFOLD_MESSAGE(UI_GAME_NEW_CLASSIC_ADD_COUNT);
    TENFOLD_MESSAGE(GUIDE_SHOW_BTN);
    TENFOLD_MESSAGE(GUIDE_SHOW_TITLE);
    TENFOLD_MESSAGE(GUIDE_SHOW_CONTENT);
    TENFOLD_MESSAGE(GUIDE_SHOW_UNDO);
    TENFOLD_MESSAGE(GUIDE_MAP_FINISH);
    TENFOLD_MESSAGE(GUIDE_ADD_BTN_GUIDE);
    TENFOLD_MESSAGE(GUIDE_REFRESH_BTN_GUIDE);
    TENFOLD_MESSAGE(FLY_PROP);
    TENFOLD_MESSAGE(UI_MENU_CHECK_SHOW_RECOMMEND);
    TENFOLD_MESSAGE(UI_UPDATE_SEEADCOUNT);
    TENFOLD_MESSAGE(UI_REWARD_SEEADCOUNT);
    TENFOLD_MESSAGE(UI_REWARD_SET_REWARD);
    TENFOLD_MESSAGE(UI_LEADERBOARD_SHOW_GLOBAL);
    TENFOLD_MESSAGE(UI_LEADERBOARD_SHOW_FRIEND);
    TENFOLD_MESSAGE(LOGIN_STATE_CHANGE);
    TENFOLD_MESSAGE(NATIVE_LOGIN_STATE_CHANGE);
    TENFOLD_MESSAGE(GET_DB_USER_SCORE);
    TENFOLD_MESSAGE(USER_SCORE_CHANGE);
    TENFOLD_MESSAGE(MAP_SELECT_ITEM);
    TENFOLD_MESSAGE(MAP_CLEAR_SELECT_ITEM);
    TENFOLD_MESSAGE(MAP_SHOW_TIP);
    TENFOLD_MESSAGE(UI_MENU_NOTIFY_ACHIEVEMENT);
    TENFOLD_MESSAGE(GET_USER_INFO);
#undef TENFOLD_MESSAGE
};

namespace Extend::Event {

// A pooled record of one deferred broadcast.
class MsgAction {
  public:
    std::string msg;
    std::function<void()> action;

    void Init(std::string_view name, std::function<void()> fn) {
        msg.assign(name);
        action = std::move(fn);
    }
    void Excute();  // runs the action; an exception is caught and logged
    void Release() {
        msg.clear();
        action = nullptr;
    }
};

class MessageCenter {
  public:
    template <class... A>
    static void AddListener(std::string_view msg, const Callback<A...>& cb) {
        State& s = Get();
        std::lock_guard lock(s.lockObject);
        auto it = s.MsgList.find(msg);
        if (it == s.MsgList.end())
            it = s.MsgList.emplace(std::string(msg), std::make_shared<ListenerList>()).first;
        ListenerList& list = *it->second;
        for (const auto& entry : list)
            if (entry->type == typeid(Callback<A...>) && static_cast<const CallbackIdentity&>(*entry) == cb)
                return;
        list.push_back(std::make_shared<Typed<A...>>(cb));
    }

    template <class... A>
    static void RemoveListener(std::string_view msg, const Callback<A...>& cb) {
        State& s = Get();
        std::lock_guard lock(s.lockObject);
        auto it = s.MsgList.find(msg);
        if (it == s.MsgList.end()) return;
        ListenerList& list = *it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->type == typeid(Callback<A...>) &&
                static_cast<const CallbackIdentity&>(*list[i]) == cb) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Reaches the listeners of exactly Callback<decay_t<A>...>; pass std::string (not literals) for texts.
    template <class... A>
    static void SendMessage(std::string_view msg, const A&... args) {
        State& s = Get();
        std::lock_guard lock(s.lockObject);
        auto it = s.MsgList.find(msg);
        if (it == s.MsgList.end()) return;
        Dispatch<std::decay_t<A>...>(msg, *it->second, args...);
    }

    // Deferred broadcast: queued when the name has listeners now; runs in ExecuteCallBack over the list as it
    // is then.
    template <class... A>
    static void Brocast(std::string_view msg, const A&... args) {
        State& s = Get();
        std::lock_guard lock(s.lockObject);
        auto it = s.MsgList.find(msg);
        if (it == s.MsgList.end() || it->second->empty()) return;
        std::shared_ptr<ListenerList> list = it->second;
        std::string name(msg);
        AddCallBack([name, list, args...]() { Dispatch<std::decay_t<A>...>(name, *list, args...); }, msg);
    }

    static void AddCallBack(std::function<void()> action, std::string_view msgName);
    static void ExecuteCallBack();
    static void Clear();

    // Number of listeners under a name (0 when the name has no entry).
    static size_t ListenerCount(std::string_view msg);

  private:
    struct ListenerBase : CallbackIdentity {
        std::type_index type;
        explicit ListenerBase(const CallbackIdentity& id, std::type_index t)
            : CallbackIdentity(id), type(t) {}
        virtual ~ListenerBase() = default;
    };
    template <class... A>
    struct Typed : ListenerBase {
        Callback<A...> cb;
        explicit Typed(const Callback<A...>& c) : ListenerBase(c, typeid(Callback<A...>)), cb(c) {}
    };
    using ListenerList = std::vector<std::shared_ptr<ListenerBase>>;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct State {
        std::recursive_mutex lockObject;
        std::unordered_map<std::string, std::shared_ptr<ListenerList>, Hash, std::equal_to<>> MsgList;
        std::deque<MsgAction*> callbackQueue;
        std::vector<std::unique_ptr<MsgAction>> actionStore;  // owns every MsgAction ever made
        std::vector<MsgAction*> MsgActionPool;
    };
    static State& Get();

    static void Error(std::string_view msg, const CallbackIdentity& listener);

    // Walks the list by position, re-reading its length each step, so listeners added during the walk are
    // reached and removals shift the later entries down.
    template <class... A>
    static void Dispatch(std::string_view msg, ListenerList& list, const A&... args) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<ListenerBase> entry = list[i];  // keeps it alive if it removes itself
            if (entry->type == typeid(Callback<A...>)) {
                static_cast<Typed<A...>&>(*entry).cb(args...);
            } else {
                Error(msg, *entry);
            }
        }
    }
};

}  // namespace Extend::Event

using Extend::Event::MessageCenter;

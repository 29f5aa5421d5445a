// Event bus: the state, the deferred queue and the mismatch report.
#include "foundation/MessageCenter.h"

#include <exception>

#include "foundation/MDebug.h"

namespace Extend::Event {

void MsgAction::Excute() {
    if (!action) return;
    // Catching here lets ExecuteCallBack go on to release the item and run the rest of the queue
    // after one action throws.
    try {
        action();
    } catch (const std::exception& e) {
        MDebug::LogError("Msg:" + msg + ",Error:" + e.what());
    } catch (...) {
        MDebug::LogError("Msg:" + msg + ",Error:unknown exception");
    }
}

MessageCenter::State& MessageCenter::Get() {
    static State* state = new State();  // lives until the process ends; never destroyed during exit
    return *state;
}

void MessageCenter::Error(std::string_view msg, const CallbackIdentity& listener) {
    std::string line = "事件发送参数与接收方法不匹配=>MsgName:";
    line.append(msg).append(",TargetName:").append(listener.TargetName()).append(",MethodName:");
    line.append(listener.MethodName());
    MDebug::LogError(line);
}

void MessageCenter::AddCallBack(std::function<void()> action, std::string_view msgName) {
    State& s = Get();
    // Brocast already holds this lock when it calls in, which works only because the mutex is
    // recursive.
    std::lock_guard lock(s.lockObject);
    MsgAction* item;
    if (s.MsgActionPool.empty()) {
        s.actionStore.push_back(std::make_unique<MsgAction>());
        // The queue and the pool hold plain pointers; actionStore keeps ownership, so neither of
        // them may delete an item.
        item = s.actionStore.back().get();
    } else {
        item = s.MsgActionPool.back();
        s.MsgActionPool.pop_back();
    }
    item->Init(msgName, std::move(action));
    s.callbackQueue.push_back(item);
}

void MessageCenter::ExecuteCallBack() {
    State& s = Get();
    std::lock_guard lock(s.lockObject);
    while (!s.callbackQueue.empty()) {
        MsgAction* item = s.callbackQueue.front();
        // The item leaves the queue before it runs, so an action that calls Clear cannot have its
        // own item released twice. Broadcasts queued by an action join the end and run in this
        // same loop.
        s.callbackQueue.pop_front();
        item->Excute();
        // Releasing drops the captured arguments and listener list now instead of holding them
        // while the item waits in the pool.
        item->Release();
        s.MsgActionPool.push_back(item);
    }
}

void MessageCenter::Clear() {
    State& s = Get();
    std::lock_guard lock(s.lockObject);
    s.MsgList.clear();
    // Broadcasts still queued are dropped without running, and their items become reusable.
    for (MsgAction* item : s.callbackQueue) {
        item->Release();
        s.MsgActionPool.push_back(item);
    }
    s.callbackQueue.clear();
}

size_t MessageCenter::ListenerCount(std::string_view msg) {
    State& s = Get();
    std::lock_guard lock(s.lockObject);
    auto it = s.MsgList.find(msg);
    // A name whose listeners were all removed keeps an empty list, so it also gives 0.
    return it == s.MsgList.end() ? 0 : it->second->size();
}

}  // namespace Extend::Event

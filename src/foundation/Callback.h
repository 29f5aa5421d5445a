// Typed callbacks with an identity, for the event bus and the scheduler. C++ has no delegate equality, so a
// callback remembers what it calls: a member-function callback is (target object, member pointer), a free
// function callback is the function pointer, and a lambda callback is (owner, tag) given by the caller.
// Two callbacks are equal exactly when their identities are equal; removing by an equal callback removes
// what was added.
//
//   MessageCenter::AddListener(MessageID::MAP_SCORE_CHANGE, Callback<int>(this, &GameUI::OnScore));
//   MessageCenter::RemoveListener(MessageID::MAP_SCORE_CHANGE, Callback<int>(this, &GameUI::OnScore));
//   Scheduler::Instance().AddTimer(1.0f, true, OnScheduler(this, "tick", [this] { Tick(); }));
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Extend::Event {

// The identity part of every callback, independent of the argument types.
class CallbackIdentity {
  public:
    CallbackIdentity() = default;

    bool operator==(const CallbackIdentity& o) const {
        return _kind == o._kind && _target == o._target && _method == o._method && _tag == o._tag;
    }
    bool IsEmpty() const { return _kind == Kind::None; }

    const void* Target() const { return _target; }
    // Readable names for log lines: the target's type and the method (or the lambda's tag).
    std::string TargetName() const;
    std::string MethodName() const;

  protected:
    enum class Kind : unsigned char { None, Member, Free, Tagged };

    template <class M>
    void SetMember(const void* target, const std::type_info& targetType, M method) {
        static_assert(sizeof(M) <= sizeof(_method), "member pointer too large");
        _kind = Kind::Member;
        _target = target;
        _targetType = &targetType;
        std::memcpy(_method.data(), &method, sizeof(M));
    }
    template <class F>
    void SetFree(F fn) {
        static_assert(sizeof(F) <= sizeof(_method), "function pointer too large");
        _kind = Kind::Free;
        std::memcpy(_method.data(), &fn, sizeof(F));
    }
    void SetTagged(const void* owner, std::string_view tag) {
        _kind = Kind::Tagged;
        _target = owner;
        _tag.assign(tag);
    }

  private:
    Kind _kind = Kind::None;
    const void* _target = nullptr;
    const std::type_info* _targetType = nullptr;
    std::array<unsigned char, 16> _method{};
    std::string _tag;
};

template <class... Args>
class Callback : public CallbackIdentity {
  public:
    Callback() = default;

    template <class T>
    Callback(T* target, void (T::*method)(Args...))
        : _fn([target, method](Args... a) { (target->*method)(a...); }) {
        SetMember(target, typeid(T), method);
    }

    explicit Callback(void (*fn)(Args...)) : _fn(fn) { SetFree(fn); }

    // A lambda or other callable; (owner, tag) is its identity.
    template <class F>
    Callback(const void* owner, std::string_view tag, F&& fn) : _fn(std::forward<F>(fn)) {
        SetTagged(owner, tag);
    }

    explicit operator bool() const { return static_cast<bool>(_fn); }
    void operator()(Args... args) const { _fn(args...); }

  private:
    std::function<void(Args...)> _fn;
};

}  // namespace Extend::Event

using Extend::Event::Callback;

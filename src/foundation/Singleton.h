// The process-wide manager pattern: Singleton<T>::Instance() creates the single T on first use and returns
// it afterwards; start-up calls each manager's Initialize() once, in a fixed order.
// DestroyInstance() drops the instance so tests can start from a fresh manager.
#pragma once

#include <memory>

template <class T>
class Singleton {
  public:
    static T& Instance() {
        if (!s_instance) s_instance.reset(new T());
        return *s_instance;
    }
    static bool HasInstance() { return static_cast<bool>(s_instance); }
    static void DestroyInstance() { s_instance.reset(); }

    virtual ~Singleton() = default;
    virtual void Initialize() {}

  protected:
    Singleton() = default;

  private:
    static inline std::unique_ptr<T> s_instance;
};

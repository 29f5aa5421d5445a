// The manager pattern: Singleton<T>::Instance() creates the one T of the current game run on first use and
// returns it afterwards; start-up calls each manager's Initialize() once, in a fixed order. The instance
// belongs to the run's GameContext and goes with it. With no game context, Instance() throws NoGameContext:
// a manager left over from another run would be worse than a clear failure.
#pragma once

#include <memory>
#include <typeinfo>

#include "foundation/ServiceRegistry.h"

template <class T>
class Singleton {
  public:
    static T& Instance() {
        ServiceRegistry* r = ServiceRegistry::Current();
        if (!r) r = &ServiceRegistry::Require(ServiceRegistry::TypeName(typeid(T)) + "::Instance()");
        if (void* p = r->Find(Slot())) return *static_cast<T*>(p);
        T* created = new T();
        r->Adopt(Slot(), created, [](void* p) { delete static_cast<T*>(p); });
        return *created;
    }
    static bool HasInstance() {
        ServiceRegistry* r = ServiceRegistry::Current();
        return r && r->Find(Slot());
    }
    // Drops the instance of the current run now (the sound managers go before the audio output).
    static void DestroyInstance() {
        if (ServiceRegistry* r = ServiceRegistry::Current()) r->Release(Slot());
    }

    virtual ~Singleton() = default;
    virtual void Initialize() {}

  protected:
    Singleton() = default;

  private:
    static size_t Slot() {
        static const size_t slot = ServiceRegistry::NewSlot();
        return slot;
    }
};

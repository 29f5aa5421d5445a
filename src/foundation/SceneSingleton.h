// The scene-object manager pattern: SceneSingleton<T>::Instance() finds the T living on a scene object, or
// creates one on a new child of the "Main" scene object; the first T to be created remembers itself in the
// current game run, so it is forgotten when its scene object or the run goes. Managers that need frames,
// tweens or scene paths (the screen manager, the loading screen) are built on it.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "foundation/ServiceRegistry.h"

template <class T>
class SceneSingleton : public engine::Component {
  public:
    // Empty when no T exists and there is no "Main" object to hang a new one under. With no game context
    // it throws NoGameContext, as Singleton<T>::Instance() does.
    static T* Instance() {
        if (!ServiceRegistry::Current()) ServiceRegistry::Require(TypeName() + "::Instance()");
        if (s_instance) return static_cast<T*>(s_instance.get());
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        world->ForEachRoot([](engine::Node* root) {
            if (s_instance) return;
            std::vector<T*> found;
            root->GetComponentsInChildren(found, true);
            if (!found.empty()) s_instance = static_cast<SceneSingleton*>(found.front());
        });
        if (s_instance) return static_cast<T*>(s_instance.get());
        engine::Node* main = world->Find("/Main");
        if (!main) return nullptr;
        engine::Node* holder = main->CreateChild(TypeName());
        T* created = holder->AddComponent<T>();
        s_instance = created;
        return created;
    }
    static bool HasInstance() { return s_instance != nullptr; }

    virtual void Initialize() {}

    // A copied manager object starts as a fresh manager; the copy never becomes the instance by itself.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<T>(); }

    void Awake() override {
        if (!s_instance) s_instance = this;
    }
    void OnDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }
    ~SceneSingleton() override {
        if (s_instance == this) s_instance = nullptr;
    }

    // The unqualified class name, used as the name of the scene object created for it.
    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

  private:
    // Kept as the base type so the destructor can compare without a downcast.
    static inline ContextSlot<SceneSingleton*> s_instance;
};

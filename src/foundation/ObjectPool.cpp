// The shared state of ObjectPool: its one recursive lock and the list of per-type slots that Clear walks.
#include "foundation/ObjectPool.h"

#include <algorithm>

namespace Extend::Pool {

namespace {
std::vector<void*>& Slots() {
    static std::vector<void*> slots;
    return slots;
}
}  // namespace

std::recursive_mutex& ObjectPool::Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::size_t& ObjectPool::DoubleRecycles() {
    static std::size_t count = 0;
    return count;
}

void ObjectPool::Register(SlotBase* slot) {
    std::lock_guard lock(Mutex());
    Slots().push_back(slot);
}

void ObjectPool::Unregister(SlotBase* slot) {
    std::lock_guard lock(Mutex());
    auto& slots = Slots();
    slots.erase(std::remove(slots.begin(), slots.end(), static_cast<void*>(slot)), slots.end());
}

void ObjectPool::Clear() {
    std::lock_guard lock(Mutex());
    // By index: a spare's destructor may touch a type for the first time and add a slot.
    auto& slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) static_cast<SlotBase*>(slots[i])->DeleteSpares();
}

}  // namespace Extend::Pool

// The scene-object pool and its shared container.
#include "foundation/ScenePools.h"

#include "engine/scene/World.h"

// Keeps spare copies of a scene object in a vector, parked under one container node that the pools
// share. The two Create methods set the template and fill the spares up to the maximum; Spawn()
// then takes the last spare or copies the template, and Recycle() parks an object again. Stored
// node pointers are paired with life tokens, so a node destroyed elsewhere is noticed before it is
// reused.
engine::Node* SceneObjPool::PoolContainer() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (engine::Node* c = world->Find("/SceneObjPool/Container")) return c;
    engine::Node* root = world->Find("/SceneObjPool");
    if (!root) {
        engine::Scene* scene = world->GetScene("SceneObjPool");
        if (!scene) scene = world->CreateScene("SceneObjPool");
        root = scene->CreateRoot("SceneObjPool");
    }
    engine::Node* container = root->CreateChild("Container");
    container->SetActive(false);
    return container;
}

engine::Node* SceneObjPool::MakeCopy() {
    engine::Node* tpl = mTempleteLife.expired() ? nullptr : mTemplete;
    engine::Node* container = PoolContainer();
    if (!tpl || !container) {
        MDebug::LogError("SceneObjPool: no template to copy");
        return nullptr;
    }
    return engine::Node::Instantiate(*tpl, container);
}

void SceneObjPool::CreateFromTemplete(engine::Node* temp, int maxCount, bool isExistObj,
                                      bool alwaysKeepTemplete) {
    mMaxCount = maxCount;
    engine::Node* container = PoolContainer();
    if (!temp || !container) {
        MDebug::LogError("SceneObjPool.CreateFromTemplete: no template");
        return;
    }
    mTemplete = isExistObj ? temp : engine::Node::Instantiate(*temp, container);
    mTempleteLife = mTemplete->LifeToken();
    // Unless it is kept apart, the template itself becomes a spare: starting from an empty pool
    // with maxCount 3, the loop below adds two copies. Spawn() may then hand out the template, and
    // once that node is destroyed MakeCopy() returns null.
    if (!alwaysKeepTemplete) {
        mTemplete->SetParent(container);
        mPool.push_back({mTemplete, mTempleteLife});
    }
    while (static_cast<int>(mPool.size()) < mMaxCount) {
        engine::Node* copy = MakeCopy();
        // Without a copy the pool stops growing, so the loop would never end.
        if (!copy) break;
        copy->SetActive(true);
        mPool.push_back({copy, copy->LifeToken()});
    }
}

void SceneObjPool::CreateFromResourceObj(const engine::Node* temp, int maxCount) {
    mMaxCount = maxCount;
    if (!temp) {
        MDebug::LogError("SceneObjPool.CreateFromResourceObj: no template");
        return;
    }
    // The template is used in place: it is only copied from, never moved to the container or added
    // to the spares.
    mTemplete = const_cast<engine::Node*>(temp);
    mTempleteLife = mTemplete->LifeToken();
    while (static_cast<int>(mPool.size()) < mMaxCount) {
        engine::Node* copy = MakeCopy();
        if (!copy) break;
        copy->SetActive(true);
        mPool.push_back({copy, copy->LifeToken()});
    }
}

engine::Node* SceneObjPool::Spawn(bool createIfEmpty) {
    engine::Node* obj = nullptr;
    if (!mPool.empty()) {
        Spare s = mPool.back();
        mPool.pop_back();
        obj = s.life.expired() ? nullptr : s.node;
        // Only one spare is tried per call. If its node is gone, a fresh copy replaces it, or the
        // call returns null when createIfEmpty is false.
        if (!obj && createIfEmpty) obj = MakeCopy();
    } else if (createIfEmpty) {
        obj = MakeCopy();
    }
    if (!obj) return nullptr;
    ++mSpawnedCount;
    obj->SetParent(nullptr);
    return obj;
}

bool SceneObjPool::Recycle(engine::Node* obj) {
    if (!obj) return false;
    --mSpawnedCount;
    // A full pool raises its limit instead of refusing the object: with a limit of 3 and three
    // spares, the limit becomes 4.
    if (static_cast<int>(mPool.size()) >= mMaxCount && mMaxCount > 0) ++mMaxCount;
    if (engine::Node* container = PoolContainer()) {
        obj->SetParent(container);
        obj->SetWorldPosition({-10000, 0});
    }
    mPool.push_back({obj, obj->LifeToken()});
    return true;
}

// Destroys parked objects only; spawned ones stay alive, and the spawned count and limit keep
// their values.
void SceneObjPool::CleanPool() {
    for (Spare& s : mPool)
        if (!s.life.expired()) engine::Node::Destroy(s.node);
    mPool.clear();
}

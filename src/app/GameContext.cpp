// One run of the game: its registry, and the engine-wide pieces it installs and puts back.
#include "app/GameContext.h"

#include <string>

#include "engine/platform/Audio.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"

namespace {
// The scheduler stays one object for the whole process (worker threads hand answers to it at any time),
// the message center and the tweens likewise; a run starts and ends with them empty.
void ClearSharedQueues() {
    engine::TweenManager::Instance().KillAll();
    Scheduler::Instance().Clear();
    MessageCenter::Clear();
}
}  // namespace

struct GameContext::EngineSlots {
    std::string resourceRoot;
    bool ownsPrefs = false;
    std::unique_ptr<engine::PrefsStore> previousPrefs;
    bool ownsAudio = false;
    std::unique_ptr<engine::Audio> previousAudio;
};

GameContext::GameContext() : _engine(std::make_unique<EngineSlots>()), _previous(s_current) {
    _engine->resourceRoot = Resources::Root();
    ClearSharedQueues();
    engine::Time::Reset();
    _services = std::make_unique<ServiceRegistry>();
    s_current = this;
}

GameContext::~GameContext() {
    for (auto it = _onClose.rbegin(); it != _onClose.rend(); ++it) (*it)();
    _onClose.clear();
    // Queued callbacks and listeners point into the run's objects: they go before the objects do.
    ClearSharedQueues();
    // Spare objects kept for reuse were the run's; they go while the managers they may reach are there.
    Extend::Pool::ObjectPool::Clear();
    _services.reset();
    // Anything the managers queued while going is dropped as well.
    ClearSharedQueues();
    Resources::SetRoot(_engine->resourceRoot);
    if (_engine->ownsAudio) engine::Audio::Install(std::move(_engine->previousAudio));
    if (_engine->ownsPrefs) {
        engine::PrefsStore::Current().Flush();
        engine::PrefsStore::Install(std::move(_engine->previousPrefs));
    }
    if (s_current == this) {
        s_current = _previous;
        return;
    }
    for (GameContext* c = s_current; c; c = c->_previous)
        if (c->_previous == this) c->_previous = _previous;
}

GameContext& GameContext::Require(const char* user) {
    if (!s_current)
        throw NoGameContext(std::string(user) + " used with no game context: build a GameContext first");
    return *s_current;
}

void GameContext::UsePrefs(std::unique_ptr<engine::PrefsStore> store) {
    std::unique_ptr<engine::PrefsStore> previous = engine::PrefsStore::Install(std::move(store));
    if (!_engine->ownsPrefs) {
        _engine->ownsPrefs = true;
        _engine->previousPrefs = std::move(previous);
    }
}

void GameContext::UseAudio(std::unique_ptr<engine::Audio> audio) {
    std::unique_ptr<engine::Audio> previous = engine::Audio::Install(std::move(audio));
    if (!_engine->ownsAudio) {
        _engine->ownsAudio = true;
        _engine->previousAudio = std::move(previous);
    }
}

void GameContext::OnClose(std::function<void()> action) {
    _onClose.push_back(std::move(action));
}

// Background checkpoints of the preference database's write-ahead log.
#include "engine/platform/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("preferences database " + path + ": cannot open it for background checkpoints: " +
                   (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A checkpoint that meets the game's commit retries for a moment rather than giving up at once.
    sqlite3_busy_timeout(db, 100);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);  // its copies are synced
    // A connection learns that the database keeps a write-ahead log only once it reads it; until then its
    // checkpoints do nothing.
    if (int mode = sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr); mode != SQLITE_OK) {
        Log::Error("preferences database " + path +
                   ": cannot read it for background checkpoints: " + sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
}

WalCheckpointer::WalCheckpointer(sqlite3* db) : _db(db), _thread([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
    sqlite3_close_v2(_db);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(_mutex);
        if (_requested) return;
        _requested = true;
    }
    _wake.notify_one();
}

void WalCheckpointer::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return (!_requested && !_running) || _stop; });
}

uint64_t WalCheckpointer::CheckpointsRun() const {
    std::lock_guard lock(_mutex);
    return _runs;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _requested || _stop; });
        if (_stop) break;
        _requested = false;
        _running = true;
        lock.unlock();
        int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::Error(std::string("preferences database: cannot checkpoint: ") + sqlite3_errmsg(_db));
        lock.lock();
        _running = false;
        ++_runs;
        if (!_requested) _idle.notify_all();
    }
    _running = false;
    _idle.notify_all();
}

}  // namespace engine

// The preference store on SQLite: one table of text keys with an int, float or text value, a typed
// in-memory copy that serves every read, and a transaction that opens at the frame's first write and
// commits in EndFrame() and Flush(). A broken database is moved aside and a fresh one started. The log is
// checkpointed on a thread of its own once it holds a few hundred kilobytes, so commits stay small writes.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
  public:
    // Opens or creates the database at path (WAL journal). One that will not open, is not a database or
    // fails its integrity check is moved aside to "<path>.broken-<UTC time>" (with its -wal/-shm files)
    // with one error line, and a fresh one is created. Returns null, with an error line, only when no
    // database can be made at path at all (or another process holds it locked).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    ~SqlitePrefsStore() override;  // commits what is pending

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKey(std::string_view key) const override { return _cache.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return _cache.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return _cache.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return _cache.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void EndFrame() override;  // commits the frame's transaction; nothing to do when nothing was written
    // Commits, and has the write-ahead log checkpointed into the database file (in the background while
    // the store is open; the destructor checkpoints in the foreground once that thread has stopped).
    void Flush() override;

    // The log's size that starts a background checkpoint, in bytes.
    static constexpr int kCheckpointBytes = 256 * 1024;
    // Bytes the commits have written to the write-ahead log (whole pages and their frame headers).
    uint64_t LogBytesWritten() const { return _logBytes; }
    // The background checkpointer, for tests and benchmarks; null when it could not start.
    WalCheckpointer* Checkpointer() const { return _checkpointer.get(); }

    const std::string& Path() const { return _path; }
    bool HasPendingWrites() const;  // a transaction is open

  private:
    SqlitePrefsStore(sqlite3* db, std::string path);

    bool BeginIfNeeded();
    void StartCheckpointer();
    void Checkpoint();  // in the foreground
    bool Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    bool WriteFromCache(const std::string& key);
    bool Replay();
    void Changed(std::string_view key, bool written);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    MemoryPrefsStore _cache;
    std::string _path;
    bool _loaded = false;  // opened and read completely; only then is it committed on destruction
    std::unique_ptr<WalCheckpointer> _checkpointer;
    int _pageSize = 4096;
    int _logPages = 0;  // pages in the log after the last commit
    uint64_t _logBytes = 0;
    // Keys changed since the last commit that reached the disk. When a write or a commit fails (a full
    // disk), they are all written again from the in-memory copy with the next frame, so no change made
    // meanwhile is lost once the disk takes writes again.
    std::set<std::string, std::less<>> _unsaved;
    bool _unsavedDeleteAll = false;
    bool _replay = false;

    friend struct SqlitePrefsOpener;
};

}  // namespace engine

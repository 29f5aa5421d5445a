// SQLite preference store: opening (with the move-aside of broken files), loading the typed copy, and the
// per-frame transaction every write goes through. Only prepared statements with bound parameters touch
// the data, so no key or value can change what a statement does.
#include "engine/platform/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <variant>

#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Why an open attempt failed: a broken file is moved aside; anything else (locked by another process, no
// permission, disk full) leaves the file alone.
enum class OpenFailure { None, Broken, Other };

struct OpenOutcome {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

bool IsBrokenCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || rc == SQLITE_IOERR_SHORT_READ;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Moves the database and its companions aside; returns the new name of the database, or empty on failure.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string dest = path + ".broken-" + UtcStamp();
    for (int n = 2; Exists(dest) || Exists(dest + "-wal"); ++n)
        dest = path + ".broken-" + UtcStamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, dest, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!Exists(from)) continue;
        fs::rename(from, dest + suffix, ec);
        // A stale log left next to a fresh database would be replayed into it, so it must go either way.
        if (ec) fs::remove(from, ec);
    }
    return dest;
}

}  // namespace

constexpr int kPageSize = 1024;
constexpr const char* kPageSizePragma = "PRAGMA page_size=1024";

// Builds a store step by step; each step reports whether a failure means the file is broken.
struct SqlitePrefsOpener {
    std::string path;
    sqlite3* db = nullptr;
    OpenOutcome result;

    bool Fail(int rc, std::string reason, bool brokenOnError = false) {
        result.failure = IsBrokenCode(rc) || (brokenOnError && (rc & 0xff) == SQLITE_ERROR)
                             ? OpenFailure::Broken
                             : OpenFailure::Other;
        result.reason = std::move(reason);
        return false;
    }
    bool FailDb(int rc, std::string_view what, bool brokenOnError = false) {
        return Fail(rc, std::string(what) + ": " + sqlite3_errmsg(db), brokenOnError);
    }

    bool Exec(const char* sql, bool brokenOnError = false) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || FailDb(rc, sql, brokenOnError);
    }

    // Runs a pragma that answers one text row and returns that row (empty on failure). brokenOnError: a
    // plain error of this pragma means the file is not a database we can use.
    bool PragmaText(const char* sql, std::string& out, bool brokenOnError = false) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return FailDb(rc, sql, brokenOnError);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
        bool ok = rc == SQLITE_DONE || FailDb(rc, sql, brokenOnError);
        sqlite3_finalize(stmt);
        return ok;
    }

    bool OpenDatabase() {
        // A directory or other non-file at our path cannot hold the database.
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        if (!ec && fs::exists(status) && !fs::is_regular_file(status))
            return Fail(SQLITE_NOTADB, "not a regular file");
        // A file made now (or found empty) holds nothing a power cut could take, and a file damaged by one
        // is moved aside at the next start: it is made without waiting on the disk (on a first start that
        // was five syncs, tens of milliseconds before the window could open).
        const bool fresh = !fs::exists(status) || fs::file_size(path, ec) == 0;
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return FailDb(rc, "open");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // Small pages: a commit writes whole pages to the log, and a move changes a few short values. A new
        // database takes the size here; an older one is rebuilt with it below.
        if (!Exec(kPageSizePragma)) return false;
        // In WAL mode NORMAL syncs at checkpoints, not at every commit: a killed process loses nothing that
        // was committed, and the checkpoints (where the syncing happens) run off the frame. It is set before
        // the switch to WAL so that making a new file (an empty one, made again if lost) waits on fewer
        // syncs. It is the first statement that reads the file: an error here means the file is not one we
        // can use.
        if (!Exec(fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", true)) return false;
        std::string mode;
        if (!PragmaText("PRAGMA journal_mode=WAL", mode, true)) return false;
        if (mode != "wal") return Fail(SQLITE_ERROR, "journal mode stays " + mode);
        // A log that has been checkpointed in full is cut back to this size when it starts over.
        if (!Exec("PRAGMA journal_size_limit=524288")) return false;
        std::string check;
        if (!PragmaText("PRAGMA quick_check", check)) return false;
        if (check != "ok") return Fail(SQLITE_CORRUPT, "integrity check: " + check);
        // The value column has no declared type, so it keeps the kind each value was bound with.
        int rcCreate = sqlite3_exec(db,
                                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                                    "WITHOUT ROWID",
                                    nullptr, nullptr, nullptr);
        if (rcCreate != SQLITE_OK) return FailDb(rcCreate, "create table", true);
        if (fresh && !Exec("PRAGMA synchronous=NORMAL")) return false;
        return CheckTableShape() && UsePageSize();
    }

    // A prefs table made by something else (an integer key, a typed value) takes our reads but refuses
    // every write with "datatype mismatch": such a file is not ours to use.
    bool CheckTableShape() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs')", -1,
                                    &stmt, nullptr);
        if (rc != SQLITE_OK) return FailDb(rc, "table shape", true);
        std::string shape;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int col = 0; col < 3; ++col) {
                const unsigned char* t = sqlite3_column_text(stmt, col);
                shape += t ? reinterpret_cast<const char*>(t) : "";
                shape += col < 2 ? " " : "; ";
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return FailDb(rc, "table shape", true);
        if (shape != "key TEXT 1; value  0; ")
            return Fail(SQLITE_ERROR, "the prefs table has another shape (" + shape + ")", true);
        return true;
    }

    // A database made with larger pages is rebuilt once with the small ones (the page size of a database in
    // WAL mode changes only through a vacuum outside it). If that cannot be done now it stays as it is.
    bool UsePageSize() {
        std::string size;
        if (!PragmaText("PRAGMA page_size", size)) return false;
        if (size == std::to_string(kPageSize)) return true;
        bool rebuilt =
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, kPageSizePragma, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!rebuilt)
            Log::Warning("preferences database " + path + ": keeps its page size of " + size + " (" +
                         sqlite3_errmsg(db) + ")");
        std::string mode;
        if (!PragmaText("PRAGMA journal_mode=WAL", mode, true)) return false;
        return mode == "wal" || Fail(SQLITE_ERROR, "journal mode stays " + mode);
    }

    bool Prepare(sqlite3_stmt** stmt, const char* sql) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        // A table of another shape under our name makes our statements fail: the file is not ours to use.
        return rc == SQLITE_OK || FailDb(rc, sql, true);
    }

    bool Load(MemoryPrefsStore& cache) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return FailDb(rc, "read table", true);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(stmt, 0);
            std::string_view key(k ? reinterpret_cast<const char*>(k) : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            bool ok = false;
            switch (sqlite3_column_type(stmt, 2)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                    ok = v >= INT_MIN && v <= INT_MAX;
                    if (ok) cache.SetInt(key, static_cast<int>(v));
                    break;
                }
                case SQLITE_FLOAT: {
                    double v = sqlite3_column_double(stmt, 2);
                    // Finite doubles beyond the float range were not written by us.
                    ok = std::isinf(v) || (v <= FLT_MAX && v >= -FLT_MAX);
                    if (ok) cache.SetFloat(key, static_cast<float>(v));
                    break;
                }
                case SQLITE_TEXT: {
                    const unsigned char* t = sqlite3_column_text(stmt, 2);
                    cache.SetString(
                        key, std::string_view(t ? reinterpret_cast<const char*>(t) : "",
                                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
                    ok = true;
                    break;
                }
                default:
                    break;
            }
            if (!ok) {
                const unsigned char* type = sqlite3_column_text(stmt, 1);
                Log::Error("preferences database " + path + ": key [" + std::string(key) +
                           "] holds a value of the wrong type (" +
                           (type ? reinterpret_cast<const char*>(type) : "?") + "); treated as absent");
            }
        }
        bool ok = rc == SQLITE_DONE || FailDb(rc, "read table", true);
        sqlite3_finalize(stmt);
        return ok;
    }

    // On failure the connection stays open (in db or in failed) until Release(): SQLite deletes the -wal
    // and -shm files of a connection it closes, and a broken database keeps them when moved aside.
    std::unique_ptr<SqlitePrefsStore> Try() {
        result = {};
        if (!OpenDatabase()) return nullptr;
        // From here the store owns the connection and closes it (with its statements) on destruction.
        std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, path));
        bool ok = Prepare(&store->_begin, "BEGIN") && Prepare(&store->_commit, "COMMIT") &&
                  Prepare(&store->_upsert, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)") &&
                  Prepare(&store->_delete, "DELETE FROM prefs WHERE key = ?1") &&
                  Prepare(&store->_deleteAll, "DELETE FROM prefs") && Load(store->_cache);
        db = nullptr;
        if (!ok) {
            failed = std::move(store);
            return nullptr;
        }
        store->_loaded = true;
        store->StartCheckpointer();
        return store;
    }

    void Release() {
        failed.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::unique_ptr<SqlitePrefsStore> failed;
};

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    SqlitePrefsOpener opener;
    opener.path = path;
    if (auto store = opener.Try()) return store;
    if (opener.result.failure != OpenFailure::Broken) {
        opener.Release();
        Log::Error("cannot open preferences database " + path + " (" + opener.result.reason +
                   "); this run's preferences will not be saved");
        return nullptr;
    }
    std::string moveError;
    std::string dest = MoveAside(path, moveError);
    opener.Release();
    if (dest.empty()) {
        Log::Error("preferences database " + path + " is broken (" + opener.result.reason +
                   ") and cannot be moved aside (" + moveError +
                   "); this run's preferences will not be saved");
        return nullptr;
    }
    Log::Error("preferences database " + path + " is broken (" + opener.result.reason +
               "); moved it aside to " + dest + " and started a fresh one");
    if (auto store = opener.Try()) return store;
    opener.Release();
    Log::Error("cannot create preferences database " + path + " (" + opener.result.reason +
               "); this run's preferences will not be saved");
    return nullptr;
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path) : _db(db), _path(std::move(path)) {}

void SqlitePrefsStore::StartCheckpointer() {
    _checkpointer = WalCheckpointer::Start(_path);
    if (!_checkpointer) return;  // SQLite's own checkpoints at commit time stay in charge
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        _pageSize = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // The game's commits stop syncing: a commit never syncs in WAL mode anyway, save the first one after
    // the log starts over, which syncs the log's new header, a stall of a disk sync inside a frame. The
    // checkpointer's connection keeps NORMAL and syncs the log and the database as it copies. A killed
    // process loses nothing committed either way (the data is with the system); only a power cut in the
    // moment after the log starts over could damage the file, and a damaged file is moved aside at start.
    sqlite3_exec(_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // The hook replaces SQLite's automatic checkpoint, which would copy the log inside a frame's commit.
    sqlite3_wal_hook(
        _db,
        [](void* self, sqlite3*, const char*, int pages) {
            auto* store = static_cast<SqlitePrefsStore*>(self);
            // A log that started over holds only this commit's pages.
            const int written = pages >= store->_logPages ? pages - store->_logPages : pages;
            store->_logBytes += static_cast<uint64_t>(written) * (store->_pageSize + 24);
            store->_logPages = pages;
            if (static_cast<int64_t>(pages) * store->_pageSize >= kCheckpointBytes)
                store->_checkpointer->Request();
            return SQLITE_OK;
        },
        this);
}

void SqlitePrefsStore::Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Error(std::string("preferences database: cannot checkpoint: ") + sqlite3_errmsg(_db));
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (_loaded) EndFrame();
    _checkpointer.reset();
    if (_loaded) {
        sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);  // the last copy is synced
        Checkpoint();
    }
    for (sqlite3_stmt* stmt : {_begin, _commit, _upsert, _delete, _deleteAll}) sqlite3_finalize(stmt);
    sqlite3_close_v2(_db);
}

bool SqlitePrefsStore::HasPendingWrites() const {
    return sqlite3_get_autocommit(_db) == 0;
}

bool SqlitePrefsStore::BeginIfNeeded() {
    if (!sqlite3_get_autocommit(_db)) return true;
    int rc = sqlite3_step(_begin);
    sqlite3_reset(_begin);
    if (rc == SQLITE_DONE) return true;
    Log::Error(std::string("preferences database: cannot begin a transaction: ") + sqlite3_errmsg(_db));
    return false;
}

// Runs a bound write statement; a failure is logged and play goes on with the in-memory copy.
bool SqlitePrefsStore::Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        Log::Error("preferences database: cannot " + std::string(what) + " key [" + std::string(key) +
                   "]: " + sqlite3_errmsg(_db));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

void SqlitePrefsStore::Changed(std::string_view key, bool written) {
    _unsaved.emplace(key);
    if (!written) _replay = true;
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    _cache.SetInt(key, value);
    bool ok = BeginIfNeeded();
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, value);
    ok = Step(_upsert, "write", key) && ok;
    Changed(key, ok);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    _cache.SetFloat(key, value);
    bool ok = BeginIfNeeded();
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(_upsert, 2, static_cast<double>(value));
    ok = Step(_upsert, "write", key) && ok;
    Changed(key, ok);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    _cache.SetString(key, value);
    bool ok = BeginIfNeeded();
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    ok = Step(_upsert, "write", key) && ok;
    Changed(key, ok);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    _cache.DeleteKey(key);
    bool ok = BeginIfNeeded();
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    ok = Step(_delete, "delete", key) && ok;
    Changed(key, ok);
}

void SqlitePrefsStore::DeleteAll() {
    _cache.DeleteAll();
    bool ok = BeginIfNeeded();
    ok = Step(_deleteAll, "delete", "*") && ok;
    _unsaved.clear();
    _unsavedDeleteAll = true;
    if (!ok) _replay = true;
}

// One key as the in-memory copy holds it now: its value, or its absence.
bool SqlitePrefsStore::WriteFromCache(const std::string& key) {
    const MemoryPrefsStore::Value* v = _cache.Find(key);
    if (!v) {
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(_delete, "delete", key);
    }
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(v))
        sqlite3_bind_int(_upsert, 2, *i);
    else if (const float* f = std::get_if<float>(v))
        sqlite3_bind_double(_upsert, 2, static_cast<double>(*f));
    else {
        const std::string& s = std::get<std::string>(*v);
        sqlite3_bind_text(_upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(_upsert, "write", key);
}

// Writes every change since the last good commit again, in the open transaction or a new one (a failed
// statement or commit may have rolled the earlier one back). Writing a key twice is harmless.
bool SqlitePrefsStore::Replay() {
    if (!BeginIfNeeded()) return false;
    if (_unsavedDeleteAll && !Step(_deleteAll, "delete", "*")) return false;
    for (const std::string& key : _unsaved)
        if (!WriteFromCache(key)) return false;
    _replay = false;
    return true;
}

void SqlitePrefsStore::EndFrame() {
    // Still failing: every change stays pending in memory and is tried again with the next frame.
    if (_replay && !Replay()) return;
    if (sqlite3_get_autocommit(_db)) return;
    int rc = sqlite3_step(_commit);
    sqlite3_reset(_commit);
    if (rc == SQLITE_DONE) {
        _unsaved.clear();
        _unsavedDeleteAll = false;
        return;
    }
    // A busy commit leaves the transaction open and the next frame tries again; any other failure has
    // rolled the frame back on disk while the in-memory copy keeps it, to be written with the next frame.
    if (sqlite3_get_autocommit(_db)) _replay = true;
    Log::Error(
        std::string("preferences database: cannot commit this frame's changes") +
        (sqlite3_get_autocommit(_db) ? " (kept, written again with the next frame): " : " (will retry): ") +
        sqlite3_errmsg(_db));
}

void SqlitePrefsStore::Flush() {
    EndFrame();
    if (_checkpointer)
        _checkpointer->Request();
    else
        Checkpoint();
}

}  // namespace engine

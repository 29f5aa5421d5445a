// The SQLite preference store on disk: values survive a reopen, writes commit at the end of the frame,
// broken databases are moved aside for a fresh start, odd rows are ignored, and a process killed at any
// moment keeps every committed frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SqlitePrefsStore.h"
#include "foundation/MDebug.h"

namespace fs = std::filesystem;
using engine::SqlitePrefsStore;

namespace {

void ExecOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// While it lives, the default SQLite file system, counting the disk syncs asked of every file it opens
// (a sync of a new file syncs its folder too, inside the same call).
class SyncCountingVfs {
  public:
    SyncCountingVfs() : _base(sqlite3_vfs_find(nullptr)) {
        _self = this;
        _vfs = *_base;
        _vfs.zName = "tenfold-sync-counting";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _base->szOsFile;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~SyncCountingVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_base, 1);
        _self = nullptr;
    }
    int Syncs() const { return _syncs.load(); }

  private:
    // Ours first, the real file right after it.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        const int rc = _self->_base->xOpen(_self->_base, name, file->real, flags, outFlags);
        if (file->real->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), b, n, at);
    }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
    static int Sync(sqlite3_file* f, int flags) {
        ++_self->_syncs;
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) {
        return Real(f)->pMethods->xFileSize(Real(f), n);
    }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReserved(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }
    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReserved,
        &FileControl,
        &SectorSize,
        &Characteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };

    static inline SyncCountingVfs* _self = nullptr;
    sqlite3_vfs* _base;
    sqlite3_vfs _vfs{};
    std::atomic<int> _syncs{0};
};

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tenfold-sqlite-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        _dir = tmpl;
        _path = (_dir / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::vector<fs::path> BrokenCopies() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) found.push_back(e.path());
        return found;
    }

    // A second, independent connection: what another process would see on disk.
    std::string ReadRaw(const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    void ExecRaw(const std::string& sql) { ExecOn(_path, sql); }
    fs::path _dir;
    std::string _path;
};

TEST_F(SqlitePrefsStoreTest, ValuesOfEveryKindSurviveAReopen) {
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    {
        auto s = SqlitePrefsStore::Open(_path);
        ASSERT_TRUE(s);
        s->SetInt("int", -42);
        s->SetFloat("float", 0.1f);
        s->SetString("text", std::string("a\0b", 3));
        s->SetString(hostileKey, "kept");
        s->SetInt("changes kind", 1);
        s->SetString("changes kind", "text now");
        s->SetInt("deleted", 5);
        s->EndFrame();
        s->DeleteKey("deleted");
        s->SetInt("int", 43);  // left for the destructor to commit
    }
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("int"), 43);
    EXPECT_EQ(s->GetFloat("float"), 0.1f);
    EXPECT_EQ(s->GetString("text"), std::string("a\0b", 3));
    EXPECT_EQ(s->GetString(hostileKey), "kept");
    EXPECT_EQ(s->GetString("changes kind"), "text now");
    EXPECT_EQ(s->GetInt("changes kind", -1), -1);
    EXPECT_FALSE(s->HasKey("deleted"));

    s->DeleteAll();
    s.reset();
    s = SqlitePrefsStore::Open(_path);
    EXPECT_FALSE(s->HasKey("int"));
    EXPECT_FALSE(s->HasKey(hostileKey));
}

TEST_F(SqlitePrefsStoreTest, WritesReachDiskWhenTheFrameEndsInWalMode) {
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadRaw("PRAGMA journal_mode"), "wal");
    EXPECT_FALSE(s->HasPendingWrites());
    s->EndFrame();  // a frame without writes commits nothing
    EXPECT_FALSE(s->HasPendingWrites());

    s->SetInt("score", 10);
    s->SetInt("score", 11);
    EXPECT_TRUE(s->HasPendingWrites());
    EXPECT_EQ(s->GetInt("score"), 11);  // reads see the frame's writes at once
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'score'"), "<no row>");
    s->EndFrame();
    EXPECT_FALSE(s->HasPendingWrites());
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'score'"), "11");

    s->SetInt("score", 12);
    s->Flush();
    EXPECT_FALSE(s->HasPendingWrites());
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'score'"), "12");
}

struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool withWal;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class SqlitePrefsBrokenTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<BrokenCase> {
  public:
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A real database with enough rows to span many pages, cut short.
    static void Truncated(const std::string& path, double keep) {
        {
            auto s = SqlitePrefsStore::Open(path);
            for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
        fs::resize_file(path, static_cast<std::uintmax_t>(fs::file_size(path) * keep));
    }
};

TEST_P(SqlitePrefsBrokenTest, IsMovedAsideWithOneErrorLineAndAFreshStoreStarts) {
    GetParam().make(_path);
    if (GetParam().withWal) Write(_path + "-wal", "stale log bytes");
    LogCapture log;
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->HasKey("key0"));

    // The database and whichever of its -wal/-shm companions existed move together.
    std::vector<fs::path> copies = BrokenCopies();
    std::vector<fs::path> databases;
    for (const fs::path& c : copies) {
        std::string n = c.string();
        if (!n.ends_with("-wal") && !n.ends_with("-shm")) databases.push_back(c);
    }
    ASSERT_EQ(databases.size(), 1u);
    const fs::path moved = databases[0];
    // "<path>.broken-YYYYMMDDTHHMMSSZ"
    std::string stamp = moved.filename().string().substr(std::string("prefs.db.broken-").size());
    ASSERT_EQ(stamp.size(), 16u) << stamp;
    EXPECT_EQ(stamp[8], 'T');
    EXPECT_EQ(stamp[15], 'Z');
    if (GetParam().withWal) {
        std::ifstream wal(moved.string() + "-wal", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, "stale log bytes");
    }

    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(log.Count(_path + " is broken"), 1);
    EXPECT_EQ(log.Count(moved.string()), 1);

    s->SetInt("fresh", 1);
    s.reset();
    s = SqlitePrefsStore::Open(_path);
    EXPECT_EQ(s->GetInt("fresh"), 1);
    EXPECT_EQ(BrokenCopies().size(), copies.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePrefsBrokenTest,
    ::testing::Values(
        BrokenCase{"GarbageBytes",
                   [](const std::string& p) { SqlitePrefsBrokenTest::Write(p, std::string(4096, '\x5a')); },
                   true},
        BrokenCase{"ShorterThanItsHeader",
                   [](const std::string& p) { SqlitePrefsBrokenTest::Truncated(p, 0.00001); }, false},
        BrokenCase{"TruncatedToHalf", [](const std::string& p) { SqlitePrefsBrokenTest::Truncated(p, 0.5); },
                   false},
        BrokenCase{"ADirectory", [](const std::string& p) { fs::create_directory(p); }, false},
        // A header SQLite reads as a format it does not know: the switch to the write-ahead log fails with
        // "unsupported file format", and saving stayed off for good.
        BrokenCase{"AnUnknownSchemaFormat",
                   [](const std::string& p) {
                       ExecOn(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)");
                       std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
                       f.seekp(44);
                       f.write("\0\0\0\x09", 4);
                   },
                   false},
        BrokenCase{"ATableOfAnotherShape",
                   [](const std::string& p) { ExecOn(p, "CREATE TABLE prefs (a INTEGER, b INTEGER)"); },
                   false},
        // Our column names with other types: reads work, and every write failed with "datatype mismatch".
        BrokenCase{"AnIntegerKeyColumn",
                   [](const std::string& p) {
                       ExecOn(p,
                              "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value INTEGER); "
                              "INSERT INTO prefs VALUES (1, 2)");
                   },
                   false},
        BrokenCase{"ATypedValueColumn",
                   [](const std::string& p) {
                       ExecOn(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER) STRICT");
                   },
                   false}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, AnEmptyFileIsAFreshDatabaseNotABrokenOne) {
    SqlitePrefsBrokenTest::Write(_path, "");
    LogCapture log;
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(BrokenCopies().empty());
}

// Counts the disk syncs SQLite asks for on this thread (the store's background checkpointer has its own),
// while it is the default file system: the system's own, with its sync wrapped.
class SyncCounter {
  public:
    SyncCounter() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "tenfold-sync-counter";
        _vfs.xOpen = &Open;
        _thread = std::this_thread::get_id();
        _syncs = 0;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~SyncCounter() { sqlite3_vfs_unregister(&_vfs); }
    int syncs() const { return _syncs; }

  private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = _real->xOpen(_real, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods) {
            if (!_realMethods) {
                _realMethods = file->pMethods;
                _methods = *file->pMethods;
                _methods.xSync = &Sync;
            }
            if (file->pMethods == _realMethods) file->pMethods = &_methods;
        }
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) {
        if (std::this_thread::get_id() == _thread) ++_syncs;
        return _realMethods->xSync(file, flags);
    }
    static inline sqlite3_vfs* _real = nullptr;
    static inline sqlite3_vfs _vfs{};
    static inline const sqlite3_io_methods* _realMethods = nullptr;
    static inline sqlite3_io_methods _methods{};
    static inline std::thread::id _thread;
    static inline std::atomic<int> _syncs{0};
};

// A first start makes the file without waiting on the disk: there is nothing in it to lose. The values
// written afterwards still reach the file and survive a reopen.
TEST_F(SqlitePrefsStoreTest, AFreshFileIsMadeWithoutWaitingOnTheDisk) {
    {
        SyncCounter counter;
        auto s = SqlitePrefsStore::Open(_path);
        ASSERT_TRUE(s);
        EXPECT_EQ(counter.syncs(), 0);
        s->SetInt("first", 1);
        s->Flush();
    }
    auto again = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("first", 0), 1);
}

TEST_F(SqlitePrefsStoreTest, RowsOfTheWrongTypeReadAsAbsentWithAnErrorLine) {
    SqlitePrefsStore::Open(_path).reset();
    ExecRaw(
        "INSERT INTO prefs VALUES ('good', 7), ('blob', x'00ff'), ('null', NULL), "
        "('too big', 1099511627776), ('too wide', 1e300)");
    LogCapture log;
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("good"), 7);
    for (const char* key : {"blob", "null", "too big", "too wide"}) {
        EXPECT_FALSE(s->HasKey(key)) << key;
        EXPECT_EQ(log.Count(std::string("key [") + key + "] holds a value of the wrong type"), 1) << key;
    }
    EXPECT_EQ(log.CountErrors(), 4);
    EXPECT_TRUE(BrokenCopies().empty());
    s->SetInt("blob", 3);  // a good write replaces the odd row
    s.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(_path)->GetInt("blob"), 3);
}

TEST_F(SqlitePrefsStoreTest, APlaceWhereNoDatabaseCanBeMadeGivesNullAndAnError) {
    SqlitePrefsBrokenTest::Write((_dir / "plain-file").string(), "x");
    const std::string impossible = (_dir / "plain-file" / "prefs.db").string();
    LogCapture log;
    EXPECT_EQ(SqlitePrefsStore::Open(impossible), nullptr);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(log.Count("cannot open preferences database " + impossible), 1);
}

// The child writes frames, commits each with EndFrame() and reports the frame number through the pipe;
// then keeps writing without committing until the parent kills it.
[[noreturn]] void CrashingWriter(const std::string& path, int reportFd, int committedFrames) {
    auto s = SqlitePrefsStore::Open(path);
    if (!s) _exit(3);
    for (int frame = 0;; ++frame) {
        for (int i = 0; i < 20; ++i)
            s->SetInt("f" + std::to_string(frame) + "." + std::to_string(i), frame * 100 + i);
        s->SetString("last", std::to_string(frame));
        if (frame < committedFrames) {
            s->EndFrame();
            if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
        } else if (frame == committedFrames + 5) {
            int uncommitted = -1;
            if (write(reportFd, &uncommitted, sizeof uncommitted) != sizeof uncommitted) _exit(4);
        }
    }
}

TEST_F(SqlitePrefsStoreTest, AProcessKilledMidFrameKeepsEveryCommittedFrame) {
    constexpr int kCommitted = 30;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        CrashingWriter(_path, fds[1], kCommitted);
    }
    close(fds[1]);
    int lastCommitted = -1;
    bool writingUncommitted = false;
    while (!writingUncommitted) {
        pollfd p{fds[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 30000), 1) << "the writer stopped reporting";
        int frame = 0;
        ASSERT_EQ(read(fds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame))
            << "the writer died";
        if (frame < 0)
            writingUncommitted = true;
        else
            lastCommitted = frame;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_EQ(lastCommitted, kCommitted - 1);

    LogCapture log;
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(log.CountErrors(), 0);
    for (int frame = 0; frame <= lastCommitted; ++frame)
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(s->GetInt("f" + std::to_string(frame) + "." + std::to_string(i), -1), frame * 100 + i)
                << "frame " << frame << " value " << i;
    EXPECT_GE(std::stoi(s->GetString("last", "-1")), lastCommitted);
}

// A full disk: while no commit gets through, play goes on in memory; once space returns, the next frame
// writes every change made meanwhile, so the database never mixes old keys with new ones. The disk fills
// for a child process only (a file size limit), which then exits.
TEST_F(SqlitePrefsStoreTest, ChangesMadeWhileTheDiskIsFullReachItWhenSpaceReturns) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqlitePrefsStore::Open(_path);
        if (!s) _exit(10);
        s->SetInt("props", 3);
        s->SetString("board", "1,2,3");
        s->EndFrame();
        signal(SIGXFSZ, SIG_IGN);
        rlimit full{0, 0};
        getrlimit(RLIMIT_FSIZE, &full);
        const rlimit roomy = full;
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ec;
            largest = std::max(largest, fs::file_size(_path + suffix, ec) * !ec);
        }
        full.rlim_cur = static_cast<rlim_t>(largest);
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
        s->SetInt("props", 2);  // a prop spent while the disk is full
        s->SetString("board", std::string(300000, '7'));
        s->EndFrame();
        s->SetInt("score", 40);
        s->EndFrame();
        if (!s->HasKey("score") || s->GetInt("props") != 2) _exit(12);
        if (setrlimit(RLIMIT_FSIZE, &roomy) != 0) _exit(13);
        s->SetInt("timer", 9);
        s->EndFrame();
        _exit(s->HasPendingWrites() ? 14 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'props'"), "2");
    EXPECT_EQ(ReadRaw("SELECT length(value) FROM prefs WHERE key = 'board'"), "300000");
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'score'"), "40");
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'timer'"), "9");
}

}  // namespace

// A long game: every frame rewrites a board-sized text and a few counters. The checkpoints run on their own
// thread (the hook that starts them replaces SQLite's checkpoint inside the commit), so the log must still be
// copied back and start over rather than grow with every move.
TEST_F(SqlitePrefsStoreTest, TheLogIsCheckpointedInTheBackgroundAndStaysUnderAMegabyte) {
    std::string board(4000, '1');
    uintmax_t largestLog = 0;
    {
        auto s = SqlitePrefsStore::Open(_path);
        ASSERT_TRUE(s);
        ASSERT_NE(s->Checkpointer(), nullptr);
        for (int frame = 0; frame < 1500; ++frame) {
            board[frame % board.size()] = static_cast<char>('1' + frame % 9);
            s->SetString("board", board);
            for (int i = 0; i < 5; ++i) s->SetInt("count" + std::to_string(i), frame + i);
            s->EndFrame();
            s->Checkpointer()->WaitUntilIdle();  // frames come far apart compared to a checkpoint
            std::error_code ec;
            largestLog = std::max(largestLog, fs::file_size(_path + "-wal", ec));
        }
        EXPECT_GT(s->Checkpointer()->CheckpointsRun(), 0u);
        // Copied back already: the database file itself holds the board.
        EXPECT_GT(fs::file_size(_path), board.size());
    }
    EXPECT_LT(largestLog, 1024u * 1024u);
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetString("board"), board);
    EXPECT_EQ(s->GetInt("count4"), 1503);
}

// A new database holds nothing of the player's yet: making it costs no disk sync before the first frame.
// What the player then writes is synced as before, by the checkpoint; an existing database opens without
// syncing too.
TEST_F(SqlitePrefsStoreTest, ANewDatabaseIsMadeWithoutDiskSyncsAndTheCheckpointStillSyncsWhatIsWritten) {
    SyncCountingVfs counting;
    for (const char* what : {"a new database", "an existing one"}) {
        SCOPED_TRACE(what);
        const int before = counting.Syncs();
        auto s = SqlitePrefsStore::Open(_path);
        ASSERT_TRUE(s);
        ASSERT_NE(s->Checkpointer(), nullptr);
        EXPECT_EQ(counting.Syncs(), before) << "opening";
        s->SetInt("score", 7);
        s->EndFrame();
        EXPECT_EQ(counting.Syncs(), before) << "a frame's commit never waits on the disk";
        s->Flush();
        s->Checkpointer()->WaitUntilIdle();
        EXPECT_GE(counting.Syncs(), before + 2) << "the checkpoint syncs the log and the database file";
    }
    auto s = SqlitePrefsStore::Open(_path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("score"), 7);
    EXPECT_EQ(ReadRaw("PRAGMA journal_mode"), "wal");
}

// A database made with the larger pages of older versions is rebuilt once with the small ones, values intact.
TEST_F(SqlitePrefsStoreTest, AnOlderDatabaseIsRebuiltWithSmallPagesAndKeepsItsValues) {
    ExecRaw(
        "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
        "value) WITHOUT ROWID; INSERT INTO prefs VALUES ('board', '" +
        std::string(5000, '7') + "'), ('score', 42);");
    ASSERT_EQ(ReadRaw("PRAGMA page_size"), "4096");
    {
        LogCapture log;
        auto s = SqlitePrefsStore::Open(_path);
        ASSERT_TRUE(s);
        EXPECT_EQ(log.CountErrors(), 0);
        EXPECT_EQ(s->GetInt("score"), 42);
        EXPECT_EQ(s->GetString("board"), std::string(5000, '7'));
    }
    EXPECT_EQ(ReadRaw("PRAGMA page_size"), "1024");
    EXPECT_EQ(ReadRaw("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(ReadRaw("SELECT value FROM prefs WHERE key = 'score'"), "42");
}

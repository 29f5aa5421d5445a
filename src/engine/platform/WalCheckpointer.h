// Copies a database's write-ahead log back into the database file on a thread of its own, through a
// connection of its own, so that no frame waits for a checkpoint's copying and syncing. Its checkpoints are
// passive: they never block the game's commits, and the game's commits never wait for them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
  public:
    // Null, with an error line, when the database cannot be opened a second time.
    static std::unique_ptr<WalCheckpointer> Start(const std::string& path);
    ~WalCheckpointer();  // lets a checkpoint under way finish, then stops the thread
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon; returns at once. Requests made while one runs fold into one more run.
    void Request();
    // Blocks until no checkpoint is asked for or running.
    void WaitUntilIdle();
    uint64_t CheckpointsRun() const;

  private:
    explicit WalCheckpointer(sqlite3* db);
    void Run();

    sqlite3* _db;
    mutable std::mutex _mutex;
    std::condition_variable _wake, _idle;
    bool _requested = false, _running = false, _stop = false;
    uint64_t _runs = 0;
    std::thread _thread;
};

}  // namespace engine

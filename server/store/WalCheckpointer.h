#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace cr::hub {

// Copies the write-ahead log of an SQLite file back into the file on a thread of its own, over
// its own connection, so no commit ever waits for a checkpoint and its disk sync. Passive: it
// never blocks the writer, and what it cannot copy now it copies next time.
class WalCheckpointer {
public:
    // Watches the writer's connection db (whose automatic checkpoints it turns off) and opens
    // path a second time for itself.
    WalCheckpointer(sqlite3* db, const std::string& path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int OnCommit(void* self, sqlite3* db, const char* name, int pages);
    void Loop();

    sqlite3* own_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace cr::hub

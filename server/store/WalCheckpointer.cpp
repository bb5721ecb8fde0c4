/*
 * Moves checkpoint work off the committing thread. The hook on the writer's connection only raises
 * due_ once the log is long enough; Loop wakes on that, or after a second, and checkpoints through
 * own_ without holding the mutex. Stopping still makes one last pass before own_ is closed.
 */
#include "store/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "log/Log.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

// Pages in the log (of 4 KB) after which a checkpoint is asked for at once; otherwise once a
// second.
constexpr int kPagesBeforeCheckpoint = 1000;

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* db, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &own_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // must still be closed.
        std::string message = own_ ? sqlite3_errmsg(own_) : "out of memory";
        sqlite3_close(own_);
        throw StoreError("cannot open store " + path + " for checkpoints: " + message);
    }
    sqlite3_busy_timeout(own_, 5000);
    sqlite3_wal_autocheckpoint(db, 0);
    // Set after the line above, since SQLite keeps one WAL hook per connection and the automatic
    // checkpoint setting replaces it. The hook holds this pointer, so db must not commit once this
    // object is gone.
    sqlite3_wal_hook(db, &WalCheckpointer::OnCommit, this);
    thread_ = std::thread([this] { Loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(own_);
}

int WalCheckpointer::OnCommit(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kPagesBeforeCheckpoint) {
        auto* checkpointer = static_cast<WalCheckpointer*>(self);
        {
            std::lock_guard lock(checkpointer->mutex_);
            checkpointer->due_ = true;
        }
        checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return due_ || stopping_; });
        // Cleared before the checkpoint, so a commit that asks during it gets another pass.
        due_ = false;
        bool last = stopping_;
        lock.unlock();
        int rc =
            sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            Log::Warn(std::string("store checkpoint failed: ") + sqlite3_errmsg(own_));
        }
        lock.lock();
        if (last) return;
    }
}

}  // namespace cr::hub

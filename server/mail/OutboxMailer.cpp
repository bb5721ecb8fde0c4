/*
 * Writes a mail under a temporary ".part" name and renames it to ".eml" within the same folder
 * once it is whole. A failed write or rename is logged and reported as false.
 */
#include "mail/OutboxMailer.h"

#include <chrono>
#include <fstream>

#include "log/Log.h"

namespace cr::hub {

OutboxMailer::OutboxMailer(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool OutboxMailer::Send(const Mail& mail) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result is not checked here: without a folder the file cannot be opened, and the flush
    // test below reports that.
    fs::create_directories(folder_, ec);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The counter tells apart mails of the same millisecond; the time tells apart runs, whose
    // counters start over at 1.
    std::string name = std::to_string(millis) + "-" + std::to_string(++sequence_) + ".eml";
    fs::path path = folder_ / name;
    fs::path partial = folder_ / (name + ".part");
    {
        // The inner block closes the file before the rename.
        std::ofstream out(partial, std::ios::binary);
        out << "To: " << mail.to << "\r\nSubject: " << mail.subject
            << "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
            << mail.body;
        // Buffered bytes reach the system only now, so a full disk shows here, as does a failed
        // open.
        if (!out.flush()) {
            Log::Error("cannot write mail to " + partial.string());
            fs::remove(partial, ec);
            return false;
        }
    }
    // Readers of the outbox never see half a mail.
    fs::rename(partial, path, ec);
    if (ec) {
        Log::Error("cannot write mail to " + path.string() + ": " + ec.message());
        return false;
    }
    Log::Info("mail for " + mail.to + " written to " + path.string());
    return true;
}

}  // namespace cr::hub

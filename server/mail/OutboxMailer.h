#pragma once

#include <atomic>
#include <filesystem>

#include "mail/Mailer.h"

namespace cr::hub {

// Writes each mail as one file into a folder, for machines without a mail server.
class OutboxMailer : public Mailer {
public:
    explicit OutboxMailer(std::filesystem::path folder);

    bool Send(const Mail& mail) override;

private:
    std::filesystem::path folder_;
    std::atomic<unsigned> sequence_{0};
};

}  // namespace cr::hub

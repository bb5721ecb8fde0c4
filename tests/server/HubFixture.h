#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "HubTestClient.h"
#include "TestStore.h"
#include "app/HubService.h"

namespace cr::hub::test {

// A real hub on a loopback port with a temporary store (SQLite or PostgreSQL) and outbox, a clock
// the test moves, and the cheapest password hashes.
class HubFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lets a fixture change the options before the hub starts.
    virtual void Adjust(HubOptions&) {}

    std::unique_ptr<HubTestClient> Connect(HubTestClient::Options options = {});
    // Registers an account on the client and returns the User the hub sent.
    Json Register(HubTestClient& client, const std::string& mail, const std::string& nicename,
                  const std::string& password = kPassword);
    Json Login(HubTestClient& client, const std::string& mail,
               const std::string& password = kPassword);
    // The code of the newest mail in the outbox for this address; 0 when there is none.
    int LatestCode(const std::string& mail) const;
    int MailsFor(const std::string& mail) const;
    // Stops the hub and starts a new one on the same store and port settings.
    void RestartHub();

    static constexpr const char* kPassword = "correct horse";

    std::filesystem::path dir_;
    std::unique_ptr<TestStore> store_;
    std::atomic<std::int64_t> now_{1'800'000'000};
    HubOptions options_;
    std::unique_ptr<HubService> hub_;
};

}  // namespace cr::hub::test

#pragma once

#include <memory>

#include "app/HubOptions.h"

namespace cr::hub {

// The options with the machine's defaults filled in: data folder, store, outbox, clock.
HubOptions ResolveDefaults(HubOptions options);
// The store an operator command works on, the one a hub with these options serves from:
// `store` when given, else the default store of `dataDir` (or of the default data folder).
std::string OperatorStore(const std::string& store, const std::string& dataDir);

// The whole hub assembled from its options: store, mail, badge book, hub methods and the
// server on its port. Tests start one on port 0 with a temporary store.
class HubService {
public:
    // Opens the store and binds the port; throws std::runtime_error naming what failed.
    explicit HubService(HubOptions options);
    ~HubService();

    unsigned short Port() const;
    const HubOptions& Options() const;
    void Stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace cr::hub

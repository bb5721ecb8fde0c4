// caseroll-hub: the hub service of the game's online layer.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "app/DisconnectCommand.h"
#include "app/HubService.h"
#include "app/ModeratorCommand.h"
#include "app/PromoAdmin.h"
#include "app/RankCommand.h"
#include "log/Log.h"

namespace {

// Every connection takes a descriptor: the soft limit goes up to the hard one, which only the
// operator can raise (LimitNOFILE= in the service unit).
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const auto soft = limit.rlim_cur;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = soft;
    }
    cr::hub::Log::Info("descriptors: soft limit " + std::to_string(limit.rlim_cur) + " (was " +
                       std::to_string(soft) + "), hard limit " + std::to_string(limit.rlim_max));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "promo")
        return cr::hub::RunPromoAdmin(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "rank")
        return cr::hub::RunRankCommand(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "disconnect")
        return cr::hub::RunDisconnectCommand(argc - 1, argv + 1);
    int exitCode = 0;
    auto options = cr::hub::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    if (cr::hub::HasModeratorCommand(*options)) {
        try {
            return cr::hub::RunModeratorCommand(*options);
        } catch (const std::exception& e) {
            cr::hub::Log::Error(e.what());
            return 1;
        }
    }

    RaiseDescriptorLimit();
    // Serve until asked to stop; the signals are taken here, not by a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        cr::hub::HubService service(std::move(*options));
        int received = 0;
        sigwait(&stopSignals, &received);
        cr::hub::Log::Info("stopping");
        service.Stop();
    } catch (const std::exception& e) {
        cr::hub::Log::Error(e.what());
        return 1;
    }
    return 0;
}

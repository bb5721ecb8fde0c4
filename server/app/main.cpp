// caseroll-hub: the hub service of the game's online layer.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/HubService.h"
#include "app/ModeratorCommand.h"
#include "app/PromoAdmin.h"
#include "app/RankCommand.h"
#include "log/Log.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "promo")
        return cr::hub::RunPromoAdmin(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "rank")
        return cr::hub::RunRankCommand(argc - 1, argv + 1);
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

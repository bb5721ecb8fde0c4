/*
 * Applies the moderator grants and revokes named in the options straight to the store, without
 * starting a hub. An address that ChangeRank refuses turns the exit code to 1, and the rest are
 * still tried.
 */
#include "app/ModeratorCommand.h"

#include "app/HubService.h"
#include "app/RankCommand.h"
#include "store/OpenStore.h"

namespace cr::hub {

bool HasModeratorCommand(const HubOptions& options) {
    return !options.grantModerator.empty() || !options.revokeModerator.empty();
}

int RunModeratorCommand(const HubOptions& options) {
    const HubOptions resolved = ResolveDefaults(options);
    auto store = OpenStore(resolved.store);
    int exitCode = 0;
    auto apply = [&](const std::vector<std::string>& mails, bool grant) {
        for (const auto& mail : mails)
            if (!ChangeRank(*store, mail, Rank::Moderator, grant)) exitCode = 1;
    };
    // Grants run first, so an address in both lists ends up without the rank.
    apply(options.grantModerator, true);
    apply(options.revokeModerator, false);
    return exitCode;
}

}  // namespace cr::hub

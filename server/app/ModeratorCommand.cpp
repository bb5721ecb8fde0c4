#include "app/ModeratorCommand.h"

#include <cstdio>

#include "app/HubService.h"
#include "hub/AccountRules.h"
#include "store/OpenStore.h"

namespace cr::hub {

bool HasModeratorCommand(const HubOptions& options) {
    return !options.grantModerator.empty() || !options.revokeModerator.empty();
}

int RunModeratorCommand(const HubOptions& options) {
    const HubOptions resolved = ResolveDefaults(options);
    auto store = OpenStore(resolved.store);
    int exitCode = 0;
    auto apply = [&](const std::vector<std::string>& mails, bool moderation) {
        for (const auto& given : mails) {
            std::string mail = AccountRules::NormaliseMail(AccountRules::Trim(given));
            if (store->SetModeration(mail, moderation)) {
                std::printf("%s: moderator rank %s\n", mail.c_str(),
                            moderation ? "granted" : "taken");
            } else {
                std::fprintf(stderr, "%s: no such account\n", mail.c_str());
                exitCode = 1;
            }
        }
    };
    apply(options.grantModerator, true);
    apply(options.revokeModerator, false);
    return exitCode;
}

}  // namespace cr::hub

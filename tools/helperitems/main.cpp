// helperitems: appends one skin to the catalogue by the authoring rules: a name already in the
// catalogue is refused, as is an entry without name, picture or price.
#include <CLI/CLI.hpp>

#include <iostream>

#include "items/HelperItems.h"
#include "items/Items.h"

// Fills an entry from the command line, loads the catalogue, lets the helper append the entry and
// saves the result. Saving comes last, so a failed load or a refusal leaves the file as it was.
int main(int argc, char** argv) {
    std::string catalogue = CASEROLL_CONTENT_DIR "/catalogue.json";
    cr::ItemsParanetrs entry;
    int rarity = 0, gun = 0;
    CLI::App app{"Append a skin to the Caseroll catalogue"};
    app.add_option("--catalogue", catalogue, "The catalogue file")->capture_default_str();
    app.add_option("--name", entry.name, "Display name, the same in both languages")->required();
    app.add_option("--texture", entry.urlNameSkinsTexture,
                   "Picture name on the web server, no extension");
    app.add_option("--sprite", entry.items, "Sprite of the picture (default: skins/<texture>)");
    app.add_option("--price", entry.itemsPricent, "Price in coins")->required();
    app.add_option("--rarity", rarity, "1 Blue, 2 VioletBlue, 3 Purple, 4 Red, 5 Amber")
        ->check(CLI::Range(0, 5));
    app.add_option("--gun", gun, "Weapon model, 1..34")->check(CLI::Range(0, 34));
    CLI11_PARSE(app, argc, argv);
    // The default depends on another option, so it can only be set after parsing. A given sprite
    // name is kept.
    if (entry.items.empty() && !entry.urlNameSkinsTexture.empty())
        entry.items = "skins/" + entry.urlNameSkinsTexture;
    // The range checks on the options keep both numbers within bounds before these casts, with 0
    // standing for an option left out.
    entry.color = static_cast<cr::ItemsParanetrs::ComponentType>(rarity);
    entry.objectGun = static_cast<cr::ItemsParanetrs::ObjectGun>(gun);

    cr::Items items;
    if (auto error = cr::LoadCatalogue(catalogue, items); !error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    bool refused = false;
    cr::HelperItems helper;
    helper.itemsScript = &items;
    helper.items = entry;
    // Any line the helper logs counts as a refusal, so the callback must be in place before
    // AddItems runs.
    helper.log = [&](const std::string& line) {
        std::cerr << line << '\n';
        refused = true;
    };
    helper.AddItems();
    if (refused) return 1;
    if (auto error = cr::SaveCatalogue(catalogue, items); !error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    // The id is the index of the last entry: with 41 entries after the append, it prints 40.
    std::cout << "added \"" << entry.name << "\" as catalogue id " << items.item.size() - 1 << '\n';
    return 0;
}

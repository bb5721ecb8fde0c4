// "Date.xml" as the game finds it on the device, whatever it holds: read at start (a damaged
// file kept aside, its entries salvaged), then a skin kept and one spent, which read the whole
// file again and write it back. Nothing may crash, and what is written must read again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "TempFolder.h"
#include "items/Coins.h"
#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "platform/AudioDevice.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;
using namespace cr;

// The shipped catalogue, read once.
void FillCatalogue(Items& items) {
    static Items* shipped = [] {
        auto* loaded = new Items;
        LoadCatalogue(std::string(CASEROLL_SOURCE_DIR) + "/content/catalogue.json", *loaded);
        return loaded;
    }();
    items.colors = shipped->colors;
    items.item = shipped->item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFolder folder("caseroll-fuzz-date");
    folder.Renew();
    const fs::path& dir = folder.path;
    std::ofstream(dir / "Date.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto services = Services::InMemory(dir);
    services->SetAudio(std::make_unique<SilentAudio>());
    services->log.SetEchoLevel(Log::Level::Error);
    {
        Scene scene(*services);
        GameObject& camera = scene.root().AddChild("Camera");
        camera.AddComponent<Coins>();
        FillCatalogue(scene.root().AddChild("ItemsList").AddComponent<Items>());
        Inventory& inventory = camera.AddComponent<Inventory>();
        scene.Tick(1.0 / 60);

        pugi::xml_document drop = NewInventoryDrop(services->prefs(), 1);
        inventory.SaveInventory(drop.first_child());
        inventory.Load();
        if (inventory.globalRoot) {
            if (auto first =
                    DropNumber(inventory.globalRoot.child("InventoryDrop").attribute("id")))
                inventory.CraftingDropDellit(*first);
        }
        pugi::xml_document written;
        if (fs::exists(dir / "Date.xml") && !written.load_file((dir / "Date.xml").c_str()))
            std::abort();
    }
    return 0;
}

#include "items/Inventory.h"

#include <filesystem>

#include "items/Coins.h"
#include "items/Drop.h"
#include "items/InventoryGrid.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "ui/Language.h"
#include "ui/NumberText.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/store/AtomicFile.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

struct Message {
    const char* ru;
    const char* en;
};
constexpr Message kDamaged{
    "Файл инвентаря был повреждён. Его копия сохранена рядом, а скины, которые удалось "
    "прочитать, восстановлены.",
    "The inventory file was damaged. A copy of it has been kept, and the skins that could be "
    "read have been restored."};
constexpr Message kUnreadable{
    "Не удалось прочитать файл инвентаря. Он оставлен как есть, изменения не сохранены.",
    "The inventory file could not be read. It has been left as it is; nothing was changed."};
constexpr Message kNotSaved{"Не удалось сохранить инвентарь. Изменения не сохранены.",
                            "The inventory could not be saved. Nothing was changed."};

}  // namespace

void Inventory::Awake() {
    path = (services().dataDir() / "Date.xml").string();
    if (!services().prefs().HasKey("id")) services().prefs().SetInt("id", 1);
    GameObject* list = scene().Find("ItemsList");
    item = list ? list->GetComponent<Items>() : nullptr;
    if (!item) services().log.Error("inventory: no catalogue on \"ItemsList\"");
}

void Inventory::Load() {
    Reload();
}

Inventory::FileState Inventory::Reload() {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing) && !missing) return FileState::Missing;
    auto text = ReadWholeFile(path);
    if (!text) {
        globalRoot = {};
        services().log.Error("inventory: " + path + " cannot be read; it is left as it is");
        ShowMessage(kUnreadable.ru, kUnreadable.en);
        return FileState::Unreadable;
    }
    pugi::xml_parse_result parsed = document_.load_buffer(text->data(), text->size());
    if (!parsed)
        return Recover(*text, std::string("it cannot be parsed (") + parsed.description() +
                                  " at byte " + std::to_string(parsed.offset) + ")");
    pugi::xml_node top = document_.document_element();
    if (std::string_view(top.name()) != "root")
        return Recover(*text,
                       "its top element is \"" + std::string(top.name()) + "\", not \"root\"");
    globalRoot = top;
    return FileState::Ready;
}

// The damaged file moves aside untouched, and what still reads of it becomes the inventory.
Inventory::FileState Inventory::Recover(const std::string& text, const std::string& why) {
    document_.reset();
    globalRoot = {};
    auto aside = KeepAside(path);
    if (aside.empty()) {
        services().log.Error("inventory: " + path + " is damaged: " + why +
                             "; it could not be moved aside and is left as it is");
        ShowMessage(kUnreadable.ru, kUnreadable.en);
        return FileState::Unreadable;
    }
    pugi::xml_node root = document_.append_child("root");
    int recovered = SalvageInventoryDrops(text, root);
    services().log.Warning("inventory: " + path + " is damaged: " + why + "; kept it as " +
                           aside.string() + " and recovered " + std::to_string(recovered) +
                           " skins");
    ShowMessage(kDamaged.ru, kDamaged.en);
    if (!WriteInventory(root)) return FileState::Unreadable;
    globalRoot = root;
    return FileState::Ready;
}

bool Inventory::WriteInventory(const pugi::xml_node& root) {
    if (!root) return false;
    if (auto error = WriteFileAtomic(path, InventoryText(root)); !error.empty()) {
        services().log.Error("inventory: " + error);
        ShowMessage(kNotSaved.ru, kNotSaved.en);
        return false;
    }
    return true;
}

bool Inventory::SaveInventory(const pugi::xml_node& drop) {
    if (!drop) {
        services().log.Error("inventory: SaveInventory was given no element");
        return false;
    }
    FileState state = Reload();
    if (state == FileState::Unreadable) return false;
    // Only the skins carry over; anything else under the old root is dropped.
    pugi::xml_document fresh;
    pugi::xml_node root = fresh.append_child("root");
    if (state == FileState::Ready)
        for (pugi::xml_node old : globalRoot.children("InventoryDrop")) root.append_copy(old);
    root.append_copy(drop);
    return WriteInventory(root);
}

pugi::xml_node Inventory::FindDrop(int idSaveItems) const {
    for (pugi::xml_node drop : globalRoot.children("InventoryDrop"))
        if (DropNumber(drop.attribute("id")) == idSaveItems) return drop;
    return {};
}

void Inventory::SellingDrop() {
    Sell(1);
}

void Inventory::SellingDropX2() {
    Sell(2);
}

// Pays only once the file no longer holds the skin, so a failed write cannot pay twice.
void Inventory::Sell(float factor) {
    FileState state = Reload();
    Drop* card = sillingBttnDrop ? sillingBttnDrop->GetComponent<Drop>() : nullptr;
    if (state != FileState::Unreadable) {
        pugi::xml_node entry;
        if (card && item && item->Contains(card->idItems)) entry = FindDrop(card->idSaveItems);
        if (entry) globalRoot.remove_child(entry);
        if (WriteInventory(globalRoot) && entry) {
            float price = item->item[static_cast<std::size_t>(card->idItems)].itemsPricent;
            GameObject* camera = scene().Find("Camera");
            if (auto* coins = camera ? camera->GetComponent<Coins>() : nullptr)
                coins->AddCoins(price * factor);
            scene().Destroy(card->gameObject());
            RefreshEmptyState();
        }
    }
    if (windowsSilling.windows) windowsSilling.windows->SetActive(false);
}

bool Inventory::CraftingDropDellit(int idSaveItems) {
    if (Reload() == FileState::Unreadable) return false;
    if (pugi::xml_node entry = FindDrop(idSaveItems)) globalRoot.remove_child(entry);
    return WriteInventory(globalRoot);
}

void Inventory::WindowsSilling(GameObject& Bttn) {
    auto* card = Bttn.GetComponent<Drop>();
    auto& window = windowsSilling;
    if (!card || !item || !item->Contains(card->idItems) || !window.windows) {
        services().log.Error("inventory: cannot open the selling window for " + Bttn.Path());
        return;
    }
    sillingBttnDrop = Bttn;
    window.windows->SetActive(true);
    const ItemsParanetrs& skin = item->item[static_cast<std::size_t>(card->idItems)];
    if (window.spawnPoint && window.spritePrefabs) {
        GameObject& picture = scene().Instantiate(window.spritePrefabs, *window.spawnPoint);
        picture.rect().SetLocalPosition({0, -50});
        if (auto* image = picture.GetComponent<Image>(); image && card->spriteImg)
            image->sprite = card->spriteImg->sprite;
    }
    if (auto* background = Bttn.GetComponent<Image>(); background && window.spriteColor)
        window.spriteColor->color = background->color;
    if (window.nameSkinsText) window.nameSkinsText->SetText(skin.name);
    if (window.pricent) window.pricent->SetText(MoneyText(skin.itemsPricent));
}

void Inventory::LoadInventory() {
    if (!conteinerDrop || !bttnInv) {
        services().log.Error("inventory: the main view has no grid or card template");
        return;
    }
    FillInventoryGrid(*this, bttnInv, *conteinerDrop);
    RefreshEmptyState();
}

void Inventory::RefreshEmptyState() {
    if (emptyState && conteinerDrop) emptyState->SetActive(conteinerDrop->childCount() == 0);
}

void Inventory::ShowMessage(const std::string& ru, const std::string& en) {
    if (messageText) messageText->SetText(Localized(services().prefs(), ru, en));
    if (messageWindow) messageWindow->SetActive(true);
}

}  // namespace cr

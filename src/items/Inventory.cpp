/*
 * Changes the player's saved skins and coins so that an operation cut short can be completed at
 * the next start. Commit checks a change against the inventory file, numbers new skins and writes
 * the journal before ApplyToFiles touches Date.xml and then the settings. Start repeats a change
 * left in the journal and settles a roll left under way. document_, globalRoot and lastRead_ hold
 * the latest read, so code using them has to follow a Reload. SaveInventory and CraftingDropDellit
 * rewrite the file directly, without the journal.
 */
#include "items/Inventory.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "items/Coins.h"
#include "items/Drop.h"
#include "items/InventoryView.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/store/AtomicFile.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

// One text in both languages, for ShowMessage to choose from. The unnamed namespace keeps it apart
// from the chat's cr::Message.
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
// Goes with Outcome::Deferred: the journal holds the operation, so the player need not repeat it.
constexpr Message kDeferred{
    "Не удалось сохранить всё сразу. Операция записана и будет завершена при следующем запуске.",
    "Not everything could be saved at once. The operation is recorded and will be completed at "
    "the next start."};
constexpr Message kJournalDamaged{
    "Журнал операций был повреждён. Его копия сохранена рядом; последняя операция, возможно, "
    "не завершена.",
    "The operations journal was damaged. A copy of it has been kept; the last operation may not "
    "have been completed."};
constexpr Message kJournalUnreadable{
    "Не удалось прочитать журнал операций. Он оставлен как есть.",
    "The operations journal could not be read. It has been left as it is."};

// The wording for a completed operation, found by PlayerChange::kind. The strings have to match
// the kinds given when a change is made, such as "sale" in Sell; a kind not listed here gets the
// general wording in CompletedText.
struct KindName {
    const char* kind;
    const char* ru;
    const char* en;
};
constexpr KindName kKinds[] = {
    {"sale", "Ваша последняя продажа завершена", "Your last sale was completed"},
    {"contract", "Ваш последний контракт завершён", "Your last contract was completed"},
    {"craft", "Ваш последний крафт завершён", "Your last craft was completed"},
    {"roulette", "Ваша последняя ставка в рулетке завершена",
     "Your last roulette bet was completed"},
    {"case", "Оплата вашего последнего кейса завершена", "Your last case payment was completed"},
    {"prize", "Ваш последний приз из кейса получен", "Your last case prize was completed"},
};

// "Your last sale was completed: +6.12 $", or with the skins it gave.
std::string CompletedText(const PlayerChange& change, bool russian) {
    std::string text =
        russian ? "Ваша последняя операция завершена" : "Your last operation was completed";
    for (const KindName& k : kKinds)
        if (change.kind == k.kind) text = russian ? k.ru : k.en;
    // Coins take precedence: a change with both money and a gained skin mentions only the money.
    if (change.paid != 0)
        return text + ": " + (change.paid > 0 ? "+" : "") + MoneyText(change.paid);
    if (!change.gained.empty())
        return text + (russian ? ": полученный скин в инвентаре"
                               : ": the skin it gave is in your inventory");
    return text + ".";
}

// A record written before rolls were finished at start holds what the roll took: "Your last
// case opening was cut short: its price has been returned: +2.50 $".
std::string GivenBackText(const PlayerChange& giveBack, bool russian) {
    if (giveBack.paid != 0)
        return (russian ? "Открытие кейса было прервано: его цена возвращена: +"
                        : "Your last case opening was cut short: its price has been returned: +") +
               MoneyText(giveBack.paid);
    return russian ? "Прокрутка рулетки была прервана: поставленный скин возвращён в инвентарь."
                   : "Your last roulette spin was cut short: the skin you bet is back in your "
                     "inventory.";
}

// "Your last case opening was cut short and has been finished: your prize, AK-47 | Redline
// (12.50 $), is in your inventory."
std::string FinishedText(const PlayerChange& roll, const PlayerChange& outcome,
                         const Items* catalogue, bool russian) {
    if (roll.kind == "roulette") {
        std::string text = russian
                               ? "Прокрутка рулетки была прервана и завершена: "
                               : "Your last roulette spin was cut short and has been finished: ";
        // A roulette outcome that pays nothing is told as a loss.
        if (outcome.paid > 0)
            return text + (russian ? "вы выиграли +" : "you win +") + MoneyText(outcome.paid);
        return text + (russian ? "вы проиграли." : "you lost.");
    }
    std::string prize;
    // Without a catalogue, or with an id outside it, the sentence stands without the prize's name
    // and price. The check also guards the indexing below.
    if (!outcome.gained.empty() && catalogue && catalogue->Contains(outcome.gained[0].second)) {
        const auto& skin = catalogue->item[static_cast<std::size_t>(outcome.gained[0].second)];
        prize = ", " + skin.name + " (" + MoneyText(skin.itemsPricent) + "),";
    }
    return russian ? "Открытие кейса было прервано и завершено: ваш приз" + prize + " в инвентаре."
                   : "Your last case opening was cut short and has been finished: your prize" +
                         prize + " is in your inventory.";
}

// Entries without a readable id are passed over, and a file without skins gives 0.
int HighestSavedId(const pugi::xml_node& root) {
    int highest = 0;
    for (pugi::xml_node drop : root.children("InventoryDrop"))
        if (auto id = DropNumber(drop.attribute("id")); id && *id > highest) highest = *id;
    return highest;
}

// The saved ids of the file and the catalogue id of the first entry with each.
std::unordered_map<int, int> SavedIds(const pugi::xml_node& root) {
    // try_emplace keeps the first entry when an id occurs twice, the same one a sale removes. An
    // entry without a readable idItems maps to -1, which SellMany puts to Contains before using it
    // as an index.
    std::unordered_map<int, int> ids;
    for (pugi::xml_node drop : root.children("InventoryDrop"))
        if (auto id = DropNumber(drop.attribute("id")))
            ids.try_emplace(*id, DropNumber(drop.attribute("idItems")).value_or(-1));
    return ids;
}

// One pass over the file for an operation: which of the saved ids it names the file holds, and
// the highest saved id there. A sale in ten thousand skins needs no map of them all.
struct IdsInFile {
    std::vector<int> held;  // of the ids asked for
    int highest = 0;
};
IdsInFile FindIds(const pugi::xml_node& root, const std::vector<int>& wanted) {
    IdsInFile ids;
    for (pugi::xml_node drop : root.children("InventoryDrop")) {
        auto id = DropNumber(drop.attribute("id"));
        if (!id) continue;
        ids.highest = std::max(ids.highest, *id);
        // Each id is listed once even if the file repeats it: with 4, 7, 7, 9 in the file and 7
        // and 12 wanted, held is 7 alone and highest is 9.
        if (std::find(wanted.begin(), wanted.end(), *id) != wanted.end() &&
            std::find(ids.held.begin(), ids.held.end(), *id) == ids.held.end())
            ids.held.push_back(*id);
    }
    return ids;
}

bool HasSavedId(const pugi::xml_node& root, int id) {
    // An entry without a readable id gives an empty optional, which equals no number.
    for (pugi::xml_node drop : root.children("InventoryDrop"))
        if (DropNumber(drop.attribute("id")) == id) return true;
    return false;
}

}  // namespace

void Inventory::Awake() {
    path = (services().dataDir() / "Date.xml").string();
    Prefs& prefs = services().prefs();
    // A counter lost or behind the file would hand out saved ids that are taken.
    int highest = Reload() == FileState::Ready ? HighestSavedId(globalRoot) : 0;
    // With the counter at 5 and 9 the highest id in the file, it moves to 9 and the next new skin
    // gets 10. A new player's counter starts at 1. A counter ahead of the file stays, so ids of
    // skins already gone are not handed out again.
    if (!prefs.HasKey("id") || prefs.GetInt("id") < highest) {
        if (prefs.HasKey("id"))
            services().log.Warning(
                "inventory: the saved-id counter was behind the file; it goes on from " +
                std::to_string(highest));
        prefs.SetInt("id", std::max(highest, 1));
    }
    GameObject* list = scene().Find("ItemsList");
    // item may stay null; selling is then refused, and a finished roll is told without the prize's
    // name.
    item = list ? list->GetComponent<Items>() : nullptr;
    if (!item) services().log.Error("inventory: no catalogue on \"ItemsList\"");
}

Journal& Inventory::journal() {
    // Built on first use and then kept, so every operation goes through the same journal object.
    if (!journal_) journal_.emplace(services().dataDir(), services().prefs(), services().log);
    return *journal_;
}

void Inventory::Start() {
    const bool russian = IsRussian(services().prefs());
    if (auto problem = services().prefs().StartProblem(russian); !problem.empty())
        ShowMessage(problem, problem);
    Journal::Leftover left = journal().Read();
    if (left.failed) ShowMessage(kJournalUnreadable.ru, kJournalUnreadable.en);
    if (left.damaged) ShowMessage(kJournalDamaged.ru, kJournalDamaged.en);
    if (!left.change) return;
    PlayerChange& change = *left.change;
    // A change not yet done is applied again in full. Parts already written come out the same:
    // spent skins that are gone are passed over, gained ids already present are not added twice,
    // and coins is the new balance itself, not an amount to add.
    if (!journal().Done(change)) {
        if (ApplyToFiles(change) != Outcome::Done) return ShowMessage(kDeferred.ru, kDeferred.en);
        services().log.Info("journal: operation " + std::to_string(change.sequence) + " (" +
                            change.kind + ") completed at start");
        // A change with a pending outcome is only the start of a roll; FinishRoll tells the player
        // how it ended.
        if (change.pending.is_null())
            ShowMessage(CompletedText(change, true), CompletedText(change, false));
    }
    if (change.pending.is_null())
        journal().Clear();
    else
        FinishRoll(change);
}

void Inventory::FinishRoll(const PlayerChange& roll) {
    PlayerChange outcome;
    if (!FromJson(roll.pending, outcome)) {
        services().log.Error("journal: the roll under way has no outcome to finish it with");
        journal().Clear();
        return;
    }
    // The outcome is committed as an operation of its own, so it does not keep the number read
    // from the record.
    outcome.sequence = 0;
    // Has to be set before SettleRoll: when the outcome does not reach the files, Commit writes
    // this record back to the journal in place of the outcome's own.
    openRoll_ = roll;  // kept for the next start should this fail
    if (SettleRoll(outcome) != Outcome::Done) return;
    // StartRoll adds "shown" to the outcome it stores. A record without it carries a return of the
    // stake, which calls for a different message and has nothing to pass to the listeners.
    const bool given = !roll.pending.contains("shown");
    services().log.Info("journal: the " + roll.kind + " cut short was " +
                        (given ? "given back" : "finished as drawn"));
    if (given) return ShowMessage(GivenBackText(outcome, true), GivenBackText(outcome, false));
    ShowMessage(FinishedText(roll, outcome, item.get(), true),
                FinishedText(roll, outcome, item.get(), false));
    // The listeners run last, when the outcome is already in the files.
    for (auto& finished : rollFinished) finished(outcome, roll.pending["shown"]);
}

Inventory::Outcome Inventory::Commit(PlayerChange& change) {
    return Commit(change, false);
}

// With justRead the caller vouches that Reload has just run and that nothing has changed since;
// lastRead_ then stands in for reading and parsing the file again.
Inventory::Outcome Inventory::Commit(PlayerChange& change, bool justRead) {
    Prefs& prefs = services().prefs();
    // The new balance is fixed before the journal is written, so applying the change twice pays
    // once: 10 plus a sale of 2.50 is recorded as 12.50 and set to 12.50 each time.
    if (change.paid != 0) change.coins = prefs.GetFloat("Coins") + change.paid;
    if (!change.spent.empty() || !change.gained.empty()) {
        if ((justRead ? lastRead_ : Reload()) == FileState::Unreadable) return Outcome::NotSaved;
        const IdsInFile ids = FindIds(globalRoot, change.spent);
        // All the spent skins are checked before anything is written, so one that is gone refuses
        // the whole change.
        for (int id : change.spent)
            if (std::find(ids.held.begin(), ids.held.end(), id) == ids.held.end()) {
                services().log.Error("inventory: skin " + std::to_string(id) +
                                     " is no longer in the file; the " + change.kind +
                                     " is refused");
                return Outcome::NotSaved;
            }
        // With the counter at 7 and 9 the highest id in the file, two new skins get 10 and 11, and
        // lastSavedId becomes 11. A gained skin that already has an id keeps it.
        int next = std::max(prefs.GetInt("id"), ids.highest);
        for (auto& [id, idItems] : change.gained)
            if (id == 0) id = ++next;
        change.lastSavedId = next;
    }
    // The journal has to be written before the files: a stop between Date.xml and the settings
    // would otherwise leave half an operation and no record to complete it from.
    if (!journal().Write(change)) {
        ShowMessage(kNotSaved.ru, kNotSaved.en);
        return Outcome::NotSaved;
    }
    // The file was read above when the change touches it; the journal's write does not.
    Outcome outcome = ApplyToFiles(change, true);
    // Nothing reached the files: the intent goes too (a roll under way keeps its own record),
    // unless it cannot, and then it will be completed at the next start after all.
    if (outcome == Outcome::NotSaved &&
        !(openRoll_ ? journal().Write(*openRoll_) : journal().Clear()))
        outcome = Outcome::Deferred;
    if (outcome == Outcome::Done) {
        // A change with a pending outcome opens a roll, and StartRoll records it as open once this
        // returns.
        if (change.pending.is_null()) openRoll_.reset();
        journal().Settled(change);
    }
    if (outcome == Outcome::NotSaved) ShowMessage(kNotSaved.ru, kNotSaved.en);
    if (outcome == Outcome::Deferred) ShowMessage(kDeferred.ru, kDeferred.en);
    return outcome;
}

Inventory::Outcome Inventory::StartRoll(PlayerChange& change, PlayerChange outcome,
                                        nlohmann::json shown) {
    // The outcome is drawn before the roll starts and is stored in the same record as the stake,
    // so a roll cut short ends as it was drawn. SettleRoll, given that outcome, closes it.
    change.pending = ToJson(outcome);
    change.pending["shown"] = std::move(shown);
    Outcome result = Commit(change);
    // A deferred start counts as a start, because its record stays in the journal.
    if (result != Outcome::NotSaved) openRoll_ = change;
    return result;
}

Inventory::Outcome Inventory::SettleRoll(PlayerChange& change) {
    if (change.spent.empty() && change.gained.empty() && change.paid == 0) {
        // A roll that won nothing only needs its record gone.
        if (journal().Clear()) openRoll_.reset();
        return Outcome::Done;
    }
    return Commit(change);
}

Inventory::Outcome Inventory::ApplyToFiles(const PlayerChange& change, bool justRead) {
    // The inventory goes first: a failure here leaves the settings untouched, so Commit can still
    // withdraw the whole operation.
    if (!ApplyToInventory(change, justRead)) return Outcome::NotSaved;
    Prefs& prefs = services().prefs();
    // The balance, the id counter and the sequence number are set as one group, and the single
    // result of End decides between Done and Deferred.
    PrefsChanges settings(prefs);
    if (change.coins) prefs.SetFloat("Coins", *change.coins);
    // The counter only moves up, so completing an older record cannot bring back ids already
    // handed out.
    if (change.lastSavedId > prefs.GetInt("id")) prefs.SetInt("id", change.lastSavedId);
    prefs.SetInt(Journal::kSequenceKey, static_cast<int>(change.sequence));
    const bool saved = settings.End();
    RefreshWallet();
    if (!saved) services().log.Error("journal: the settings part of an operation was not saved");
    // Date.xml may already hold the operation, so from here it can only go forward.
    return saved ? Outcome::Done : Outcome::Deferred;
}

// One rewrite for the whole operation: the spent skins out, the gained ones in unless the file
// already has them (a second run of the same step). The document read is changed in place:
// every operation reads the file again before it looks at it.
bool Inventory::ApplyToInventory(const PlayerChange& change, bool justRead) {
    // A change of coins alone neither reads nor rewrites the inventory file.
    if (change.spent.empty() && change.gained.empty()) return true;
    FileState state = justRead ? lastRead_ : Reload();
    if (state == FileState::Unreadable) return false;
    if (state == FileState::Missing) {
        // A missing file counts as an empty inventory; the reset drops whatever an earlier read
        // left in the document.
        document_.reset();
        globalRoot = document_.append_child("root");
    }
    pugi::xml_node root = globalRoot;
    // Each spent id takes the first entry with it, once for every time it is named.
    std::unordered_map<int, int> spent;
    for (int id : change.spent) ++spent[id];
    for (pugi::xml_node old = root.first_child(); old;) {
        // Taken before the removal, since a removed node can no longer lead to its sibling.
        pugi::xml_node next = old.next_sibling();
        // Only the skins carry over; anything else under the root is dropped.
        const bool skin =
            old.type() == pugi::node_element && std::string_view(old.name()) == "InventoryDrop";
        auto id = skin ? DropNumber(old.attribute("id")) : std::nullopt;
        auto it = id ? spent.find(*id) : spent.end();
        // With 5 spent once and two entries numbered 5, the first goes and the second stays.
        const bool gone = it != spent.end() && it->second > 0;
        if (gone) --it->second;
        if (gone || !skin) root.remove_child(old);
        old = next;
    }
    for (auto [id, idItems] : change.gained) {
        if (HasSavedId(root, id)) continue;
        pugi::xml_node drop = root.append_child("InventoryDrop");
        drop.append_attribute("id") = id;
        drop.append_attribute("idItems") = idItems;
    }
    if (auto error = WriteQuietly(root); !error.empty()) {
        services().log.Error("inventory: " + error);
        return false;
    }
    return true;
}

void Inventory::RefreshWallet() {
    if (auto* coins = GetComponent<Coins>()) coins->RefreshLabel();
}

void Inventory::Load() {
    Reload();
}

Inventory::FileState Inventory::Reload() {
    // The result is kept so that a later step told justRead can use it instead of reading again.
    return lastRead_ = ReadInventoryFile();
}

Inventory::FileState Inventory::ReadInventoryFile() {
    FileRead read = ReadFile(path);
    // No file is the normal state of a new player, so it brings no message.
    if (read.status == FileRead::Status::Missing) return FileState::Missing;
    if (!read.ok()) {
        // Cleared so that nothing goes on working with skins from an earlier read.
        globalRoot = {};
        services().log.Error("inventory: " + read.error + "; it is left as it is");
        ShowMessage(kUnreadable.ru, kUnreadable.en);
        return FileState::Unreadable;
    }
    const std::string& text = read.bytes;
    pugi::xml_parse_result parsed = document_.load_buffer(text.data(), text.size());
    if (!parsed)
        return Recover(text, std::string("it cannot be parsed (") + parsed.description() +
                                 " at byte " + std::to_string(parsed.offset) + ")");
    pugi::xml_node top = document_.document_element();
    // Well-formed XML with another top element is treated as damage too, since the skins are
    // looked for directly under "root".
    if (std::string_view(top.name()) != "root")
        return Recover(text,
                       "its top element is \"" + std::string(top.name()) + "\", not \"root\"");
    globalRoot = top;
    return FileState::Ready;
}

// The damaged file moves aside untouched, and what still reads of it becomes the inventory.
Inventory::FileState Inventory::Recover(const std::string& text, const std::string& why) {
    // The node handle points into the document, so both are cleared together.
    document_.reset();
    globalRoot = {};
    // The damaged file has to be out of the way before anything is written, because the recovered
    // inventory goes to the same path and would replace it. The salvage works from the text
    // already in memory.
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
    // If the recovered skins cannot be written, globalRoot stays empty and the caller is told the
    // file is unreadable, so no operation builds on them.
    if (!WriteInventory(root)) return FileState::Unreadable;
    globalRoot = root;
    return FileState::Ready;
}

// Returns the error without telling the player: Commit chooses its message by the outcome, and
// WriteInventory adds one for direct writes.
std::string Inventory::WriteQuietly(const pugi::xml_node& root) {
    return WriteFileAtomic(path, InventoryText(root));
}

bool Inventory::WriteInventory(const pugi::xml_node& root) {
    // An empty node, as an unreadable file leaves in globalRoot, must not be written over the
    // inventory.
    if (!root) return false;
    if (auto error = WriteQuietly(root); !error.empty()) {
        services().log.Error("inventory: " + error);
        ShowMessage(kNotSaved.ru, kNotSaved.en);
        return false;
    }
    return true;
}

bool Inventory::SaveInventory(const pugi::xml_node& drop) {
    // The element has to belong to a document other than document_, because the Reload below
    // rebuilds that one before the element is copied.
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
    // Searches the latest read only, and returns an empty node when no entry matches.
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

// The skin leaves the file and its price reaches the wallet as one operation.
void Inventory::Sell(float factor) {
    // The card was remembered by WindowsSilling when the selling window opened; it may be gone by
    // now, and then nothing is sold.
    Drop* card = sillingBttnDrop ? sillingBttnDrop->GetComponent<Drop>() : nullptr;
    // Whether the file still holds the skin is checked as the sale is made.
    if (card && item && item->Contains(card->idItems)) {
        PlayerChange sale = MakeChange("sale", {card->idSaveItems});
        // A skin priced 3.06 pays 3.06 through SellingDrop and 6.12 through SellingDropX2.
        sale.paid = item->item[static_cast<std::size_t>(card->idItems)].itemsPricent * factor;
        // A deferred sale removes the card as well, since the journal will complete it at the next
        // start.
        if (Commit(sale) != Outcome::NotSaved) {
            if (view)
                view->RemoveSold(sale.spent);
            else
                scene().Destroy(card->gameObject());
        }
    }
    // The window closes whether or not the sale went through.
    if (windowsSilling.windows) windowsSilling.windows->SetActive(false);
}

Inventory::Outcome Inventory::SellMany(std::vector<int> savedIds) {
    // Repeated ids are dropped first, because the loop below would add the price once for each: 8,
    // 3, 8 becomes 3, 8.
    std::sort(savedIds.begin(), savedIds.end());
    savedIds.erase(std::unique(savedIds.begin(), savedIds.end()), savedIds.end());
    if (savedIds.empty() || !item || Reload() == FileState::Unreadable) return Outcome::NotSaved;
    // The prices are the catalogue's for what the file holds, not for what a card showed.
    const auto held = SavedIds(globalRoot);
    float paid = 0;
    // The whole sum is reckoned before anything is written, and one skin that cannot be sold
    // refuses the sale of all of them.
    for (int id : savedIds) {
        auto entry = held.find(id);
        if (entry == held.end() || !item->Contains(entry->second)) {
            services().log.Error("inventory: skin " + std::to_string(id) +
                                 " cannot be sold; the sale is refused");
            ShowMessage(kNotSaved.ru, kNotSaved.en);
            return Outcome::NotSaved;
        }
        paid += item->item[static_cast<std::size_t>(entry->second)].itemsPricent;
    }
    PlayerChange sale = MakeChange("sale", savedIds);
    sale.paid = paid;
    // The loop above only read the document, so the Reload before it still holds and the file need
    // not be parsed twice.
    Outcome outcome = Commit(sale, true);
    if (outcome != Outcome::NotSaved && view) view->RemoveSold(sale.spent);
    return outcome;
}

bool Inventory::CraftingDropDellit(int idSaveItems) {
    if (Reload() == FileState::Unreadable) return false;
    // An id the file does not hold is not an error; the inventory is then written back with the
    // same skins.
    if (pugi::xml_node entry = FindDrop(idSaveItems)) globalRoot.remove_child(entry);
    return WriteInventory(globalRoot);
}

void Inventory::WindowsSilling(GameObject& Bttn) {
    auto* card = Bttn.GetComponent<Drop>();
    auto& window = windowsSilling;
    // Everything Sell and the lines below depend on is checked before the remembered card changes,
    // so a refused opening leaves the earlier choice in place.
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
    // The card's own image carries the rarity colour, which the window takes over.
    if (auto* background = Bttn.GetComponent<Image>(); background && window.spriteColor)
        window.spriteColor->color = background->color;
    if (window.nameSkinsText) window.nameSkinsText->SetText(skin.name);
    if (window.pricent) window.pricent->SetText(MoneyText(skin.itemsPricent));
}

void Inventory::LoadInventory() {
    if (!view) {
        services().log.Error("inventory: the main view has no grid");
        return;
    }
    view->Refresh();
}

void Inventory::ShowMessage(const std::string& ru, const std::string& en) {
    std::string text = Localized(services().prefs(), ru, en);
    // While the window is open a new text joins the one shown after a blank line, so two problems
    // found at start can both be read. A text equal to the whole of what is shown is not added
    // again, and once the window is closed the next message replaces the old one.
    const bool open = messageWindow && messageWindow->activeSelf();
    if (messageText && !(open && messageText->text() == text))
        messageText->SetText(
            open && !messageText->text().empty() ? messageText->text() + "\n\n" + text : text);
    if (messageWindow) messageWindow->SetActive(true);
}

}  // namespace cr

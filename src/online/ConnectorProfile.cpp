// Connector: the own profile with its badge grids, the refreshed user record, the unlock
// notices, and another player's profile opened from the chat.
#include <algorithm>

#include "online/Connector.h"
#include "online/UpdatePin.h"
#include "online/UpdateStripe.h"
#include "online/models/ProfilMach.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

// These small overloads give pins and stripes, and their records, common names, so the templates
// below can serve both kinds although the fields are named differently.
int IdOf(const GPin& badge) {
    return badge.idPin;
}
int IdOf(const GStripe& badge) {
    return badge.idStripe;
}
int IdOf(const Pin& record) {
    return record.IdPin;
}
int IdOf(const Stripe& record) {
    return record.IdStripe;
}
bool OpenOf(const Pin& record) {
    return record.OpenPin;
}
bool OpenOf(const Stripe& record) {
    return record.OpenStripe;
}
void SetOpen(GPin& badge, bool open) {
    badge.OpenPin = open;
}
void SetOpen(GStripe& badge, bool open) {
    badge.OpenStripe = open;
}
// The cell gets a share of the list's own entry, not a copy, so later changes to the flag or text
// reach the cell.
void SetEntry(UpdatePin& cell, std::shared_ptr<GPin> badge) {
    cell.gPin = std::move(badge);
}
void SetEntry(UpdateStripe& cell, std::shared_ptr<GStripe> badge) {
    cell.gStripe = std::move(badge);
}
std::string NameOf(const GPin& badge) {
    return "Pin_" + std::to_string(badge.idPin);
}
std::string NameOf(const GStripe& badge) {
    return "Stripe_" + std::to_string(badge.idStripe);
}

// The first entry with this id, or none.
template <class T>
const T* FindById(const std::vector<T>& list, int id) {
    // The result points into the list passed in, so it must not be kept longer than that list.
    auto it = std::find_if(list.begin(), list.end(), [id](const T& e) { return IdOf(e) == id; });
    return it == list.end() ? nullptr : &*it;
}
// Chosen for the game's own lists, which hold shared pointers. Empty entries are skipped.
template <class T>
const T* FindById(const std::vector<std::shared_ptr<T>>& list, int id) {
    for (const auto& entry : list) {
        if (entry && IdOf(*entry) == id) return entry.get();
    }
    return nullptr;
}

// The player's record of a badge decides whether it is open and what it says when locked.
template <class Entry, class Record>
void TakeRecord(Entry& badge, const Record* record) {
    // No record means the player's data does not know the badge: it is locked and says so.
    if (!record) {
        SetOpen(badge, false);
        badge.textRequirement = "Не найдено в вашей базе данных!";
        return;
    }
    SetOpen(badge, OpenOf(*record));
    // A kind without a wording leaves the badge's earlier text in place.
    if (auto text = RequirementText(record->Requirements, record->QuantityRequirements))
        badge.textRequirement = *text;
}

// One badge grid: built at the first filling of a run, later only its unlock flags change.
template <class Cell, class Entry, class Record>
void FillGrid(Connector& c, const Template& cellTemplate, const Ref<GameObject>& spawnPoint,
              const std::vector<std::shared_ptr<Entry>>& list, std::vector<Ref<Cell>>& cells,
              const std::vector<Record>& records) {
    if (!cells.empty()) {
        // Cells and list are matched by position. This works because the cells were made from one
        // template in list order, so cell i shows entry i; reordering the list after the build
        // would break it.
        for (std::size_t i = 0; i < cells.size() && i < list.size(); ++i) {
            const Record* record = FindById(records, IdOf(*list[i]));
            // A badge missing from the records is locked again, which matters when another player
            // logs in.
            SetOpen(*list[i], record && OpenOf(*record));
            if (cells[i]) cells[i]->OnEnableProfil();
        }
        return;
    }
    // Nothing is built and cells stays empty, so the next opening tries again.
    if (!cellTemplate || !spawnPoint) return;
    for (const auto& badge : list) {
        GameObject& copy = c.scene().Instantiate(cellTemplate, *spawnPoint);
        copy.SetName(NameOf(*badge));
        Cell* cell = copy.GetComponent<Cell>();
        if (!cell) continue;
        // The cell's links, its entry and the entry's state are all set before OnEnableProfil is
        // called at the end, so the cell starts from complete data.
        cell->PanelError = c.errorPanel;
        cell->ErrorText = c.errorText;
        cell->ConnectorProp = c;
        SetEntry(*cell, badge);
        TakeRecord(*badge, FindById(records, IdOf(*badge)));
        cells.push_back(*cell);
        cell->OnEnableProfil();
    }
}

// An id that names no badge of the game leaves the picture as it is.
void ShowSprite(const Ref<Image>& image, const std::string* sprite) {
    if (image && sprite) image->sprite = *sprite;
}

void ShowCard(SmallProfilUI& ui, const IUserInfo& user) {
    // One value feeds both the text and the slider, so they agree: 250 shows as "250/1000" with
    // the slider at 250.
    const int xp = ProfilMach::UserXp(user.Xp);
    if (ui.nickname) ui.nickname->SetText(user.Nicename.value_or(""));
    if (ui.lvlText)
        ui.lvlText->SetText(FormatText("Lvl: {0}", std::to_string(ProfilMach::UserLvl(user.Xp))));
    if (ui.xpText) ui.xpText->SetText(FormatText("{0}/1000", std::to_string(xp)));
    if (ui.sliderLvl) ui.sliderLvl->SetValueWithoutNotify(static_cast<float>(xp));
}

void ShowNumber(const Ref<Text>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

// Shows one of two panels, the profile or the registration, depending on whether someone is logged
// in over a live connection.
void Connector::OpenProfil() {
    const bool online = Online();
    if (online) {
        if (panelProfil) panelProfil->SetActive(true);
        OpenMyProfil();
        if (panelRegistration) panelRegistration->SetActive(false);
    } else {
        if (panelRegistration) panelRegistration->SetActive(true);
        if (panelProfil) panelProfil->SetActive(false);
    }
}

void Connector::OpenMyProfil() {
    if (!myDateInfo) return;
    const User& user = *myDateInfo;
    ShowCard(smallProfilUI, user);
    // The small card's pin is set apart because ShowCard fills only the texts and the slider.
    ShowPinOf(smallProfilUI.pin, user.ActivePin);
    // The same record is passed twice: it serves as both the player's card data and the
    // statistics.
    ShowProfil(profilUI, user, user);
    // An absent badge list counts as an empty one, so every pin comes out locked. The temporary
    // list lives until FillGrid returns, and no pointer into it is kept.
    FillGrid(*this, pinTemplate, spawnPointPin, pinList, listUpdatePin,
             user.Pins().value_or(std::vector<Pin>{}));
    FillGrid(*this, stripeTemplate, spawnPointStripe, stripeList, listUpdateStripe,
             user.Stripes().value_or(std::vector<Stripe>{}));
}

// Fills whichever panel it is given: the player's own from a User, or another player's from a chat
// record.
void Connector::ShowProfil(ProfilUI& ui, const IUserInfo& user,
                           const IUserStatistick& statistics) const {
    ShowCard(ui, user);
    ShowPinOf(ui.pin, user.ActivePin);
    ShowStripeOf(ui.stripe, user.ActiveStripes);
    ShowNumber(ui.openCases, statistics.OpenCases);
    ShowNumber(ui.bettingRoulette, statistics.BettingRoulette);
    ShowNumber(ui.createdContracts, statistics.CreatedContracts);
    ShowNumber(ui.createdCase, statistics.CreatedCase);
    ShowNumber(ui.achievementsReceived, statistics.AchievementsReceived);
    if (ui.timeInGame) ui.timeInGame->SetText(ProfilMach::UserTime(statistics.TimeInGame));
}

// An unknown id gives a null sprite, which ShowSprite takes as "leave the picture alone".
void Connector::ShowPinOf(const Ref<Image>& image, int idPin) const {
    const GPin* badge = FindPin(idPin);
    ShowSprite(image, badge ? &badge->spritePin : nullptr);
}

void Connector::ShowStripeOf(const Ref<Image>& image, int idStripe) const {
    const GStripe* badge = FindStripe(idStripe);
    ShowSprite(image, badge ? &badge->spriteStripe : nullptr);
}

// The pointer is to the list's own entry and is good only while that entry exists.
const GPin* Connector::FindPin(int idPin) const {
    return FindById(pinList, idPin);
}

const GStripe* Connector::FindStripe(int idStripe) const {
    return FindById(stripeList, idStripe);
}

// Only the counter, the record and the badge pictures change now; the texts, statistics and
// grids wait for the profile's next opening.
void Connector::UpdateInfo(User user, int online) {
    if (onlineText) onlineText->SetText(FormatText("- {0}", std::to_string(online)));
    // Stored even when the profile is closed; OpenMyProfil then draws from the new record at the
    // next opening.
    myDateInfo = std::move(user);
    if (panelProfil && panelProfil->activeSelf()) {
        ShowPinOf(profilUI.pin, myDateInfo->ActivePin);
        ShowStripeOf(profilUI.stripe, myDateInfo->ActiveStripes);
        ShowPinOf(smallProfilUI.pin, myDateInfo->ActivePin);
    }
}

// Only shows the notice: the grid and the stored record are not touched. With an unknown id the
// panel still opens, with the picture it had before.
void Connector::OpenPin(Pin pin) {
    ShowPinOf(imageOpenPin, pin.IdPin);
    if (panelOpenPin) panelOpenPin->SetActive(true);
}

void Connector::OpenStripes(Stripe stripe) {
    ShowStripeOf(imageOpenStripes, stripe.IdStripe);
    if (panelOpenStripes) panelOpenStripes->SetActive(true);
}

void Connector::OpenProfilChat(const Chat& messageInfo) {
    // Kept because UserBanChat takes the id to ban from it, so a ban acts on the player whose
    // profile was opened last.
    userChatInfo = messageInfo;
    // A chat record carries both the sender's card data and the statistics, so it fills both
    // roles.
    ShowProfil(userProfilUI, messageInfo, messageInfo);
    // The viewer's own rank decides, not the sender's.
    auto status = myDateInfo ? myDateInfo->UserStatus() : std::nullopt;
    // With nobody logged in, or no rank in the record, the moderator's controls are hidden.
    if (panelModerationProfil) panelModerationProfil->SetActive(status && status->Moderation);
    if (panelUserProfil) panelUserProfil->SetActive(true);
}

}  // namespace cr

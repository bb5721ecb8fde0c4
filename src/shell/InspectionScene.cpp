/*
 * Builds the inspection view in code and opens it for one skin from the catalogue. A click on the
 * inspect control asks for the chosen card, turns it into a catalogue id and passes that to the
 * opener. The opener instantiates a view, then fills in its catalogue, picture address, model and
 * title. InspectionWeapons on the view takes over from there, reading the skin from the Items
 * beside it.
 */
#include "shell/InspectionScene.h"

#include "items/Drop.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/model3d/MeshRenderer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/InspectionWeapons.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

const Color kViewBackground = Color::Hex(0x0E1016);

Text& TwoLanguageText(Text& text, const char* ru, const char* en) {
    text.gameObject().AddComponent<Language>(ru, en);
    return text;
}

// Makes the view without any skin data: the title is empty, the model has no mesh and the
// catalogue is unfilled until Open sets them. The child names "Title", "Gun" and "SMDImport" are
// looked up later, so renaming one here means changing those lookups too.
void BuildView(GameObject& view) {
    view.rect().SetAnchors({0, 0}, {1, 1});
    view.rect().sizeDelta = {0, 0};
    // The background fills the parent and takes pointer hits, so that they do not reach the screen
    // beneath.
    view.AddComponent<Image>(kViewBackground).raycastTarget = true;
    view.AddComponent<Items>();
    auto& inspection = view.AddComponent<InspectionWeapons>();

    Text& title =
        ui::Label(view, "Title", "", ui::kSectionName, TextAlign::Center, ui::kText, true);
    title.gameObject().rect().Place({0.5f, 1}, {0, -220}, {1000, 90}, {0.5f, 1});

    GameObject& gun = view.AddChild("Gun");
    gun.rect().Place({0.5f, 0.5f}, {0, 40}, {1060, 1000});
    gun.AddComponent<Transform3D>();
    GameObject& model = ui::Fill(gun, "SMDImport");
    model.AddComponent<MeshRenderer>();
    inspection.gun = gun;

    Text& hint = TwoLanguageText(ui::Label(view, "Hint", "Drag sideways to turn the weapon",
                                           ui::kBody, TextAlign::Center, ui::kTextSecondary),
                                 "Ведите пальцем в сторону, чтобы повернуть оружие",
                                 "Drag sideways to turn the weapon");
    hint.gameObject().rect().Place({0.5f, 0}, {0, 330}, {1000, 70}, {0.5f, 0});

    Button& close = ui::MakeButton(view, "Close", "Close", ui::ButtonStyle::Secondary);
    close.Label()->gameObject().AddComponent<Language>("Закрыть", "Close");
    close.gameObject().rect().Place({0.5f, 0}, {0, 160}, {520, 120}, {0.5f, 0});
    close.AddListener([&view] {
        Drop::PlayClick(view.scene());
        view.scene().Destroy(view);
    });
}

// Gives -1 when there is no card or the card has no Drop; Open then puts that id through its
// Contains check.
int CatalogueIdOf(const GameObject* card) {
    const Drop* drop = card ? card->GetComponent<Drop>() : nullptr;
    return drop ? drop->idItems : -1;
}

}  // namespace

void InspectionOpener::Open(int catalogueId) {
    // The id is used directly as an index below, so it must pass Contains first.
    if (!catalogue || !parent || !catalogue->Contains(catalogueId)) return;
    const ItemsParanetrs& skin = catalogue->item[static_cast<std::size_t>(catalogueId)];
    GameObject& view = scene().Instantiate({"InspectionWeapons", BuildView}, *parent);
    // Set before the view's first frame, when it starts and asks for the picture.
    auto* own = view.GetComponent<Items>();
    own->colors = catalogue->colors;
    // Exactly one entry, because InspectionWeapons builds its picture address from the first item
    // of this list.
    own->item = {skin};
    view.GetComponent<InspectionWeapons>()->urlSite = urlSite;
    // The number of the gun selects the model: a value of 3 gives "models/gun_3".
    view.Find("Gun/SMDImport")->GetComponent<MeshRenderer>()->mesh =
        "models/gun_" + std::to_string(static_cast<int>(skin.objectGun));
    view.Find("Title")->GetComponent<Text>()->SetText(skin.name);
}

InspectionOpener& BuildInspection(GameObject& modals, Items& catalogue, std::string urlSite) {
    auto& opener = modals.AddComponent<InspectionOpener>();
    opener.catalogue = catalogue;
    opener.parent = modals;
    opener.urlSite = std::move(urlSite);
    return opener;
}

void AddInspectButton(GameObject& frame, InspectionOpener& opener,
                      std::function<const GameObject*()> chosenCard) {
    Button& inspect =
        ui::MakeButton(frame, "Inspect", "Inspect", ui::ButtonStyle::Secondary, ui::kSmall);
    inspect.Label()->gameObject().AddComponent<Language>("Осмотреть", "Inspect");
    inspect.gameObject().rect().Place({1, 0}, {-20, 20}, {230, 76}, {1, 0});
    // Held as a Ref and tested at each click, so the control does nothing more than play its sound
    // once the opener is gone.
    Ref<InspectionOpener> open = opener;
    inspect.AddListener([&frame, open, chosenCard = std::move(chosenCard)] {
        Drop::PlayClick(frame.scene());
        if (open) open->Open(CatalogueIdOf(chosenCard()));
    });
}

}  // namespace cr

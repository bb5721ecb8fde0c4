#pragma once

#include <cstdint>
#include <string>

namespace cr {

// One catalogue entry. Its index in the catalogue is the skin's catalogue id.
struct ItemsParanetrs {
    // Rarity, lowest to highest. 0 (or anything outside 1..5) means no rarity colour.
    enum class ComponentType : std::int32_t {
        Blue = 1,
        VioletBlue = 2,
        Purple = 3,
        Red = 4,
        Amber = 5
    };

    // Weapon model; catalogue data that no rule of the game reads.
    enum class ObjectGun : std::int32_t {
        Null,
        CZ75Auto,
        DesertEagle,
        DualBerettas,
        FiveSeveN,
        Glock18,
        P2000,
        P250,
        R8Revolver,
        Tec9,
        USPS,
        AK47,
        AUG,
        AWP,
        FAMAS,
        G3SG1,
        GalilAR,
        M4A1S,
        M4A4,
        SCAR20,
        SG553,
        SSG08,
        MAC10,
        MP5SD,
        MP7,
        MP9,
        PPBizon,
        P90,
        UMP45,
        MAG7,
        Nova,
        SawedOff,
        XM1014,
        M249,
        Negev
    };

    std::string name;
    std::string urlNameSkinsTexture;
    std::string items;  // the picture's sprite name
    float itemsPricent = 0;
    ComponentType color{0};
    ObjectGun objectGun = ObjectGun::Null;
};

// "Blue" ... "Amber", or empty for a value outside 1..5.
const char* RarityName(ItemsParanetrs::ComponentType rarity);

}  // namespace cr

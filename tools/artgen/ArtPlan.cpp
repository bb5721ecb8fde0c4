#include <utility>

#include "ArtGenerator.h"
#include "Finish.h"
#include "PngWriter.h"
#include "WeaponPainter.h"

namespace artgen {
namespace {

constexpr int kSkinWidth = 384;
constexpr int kSkinHeight = 256;

ArtJob pictureJob(std::string path, std::function<Image()> draw) {
    return {std::move(path), [draw = std::move(draw)](const std::filesystem::path& target) {
                std::string error;
                writePng(target, draw(), error);
                return error;
            }};
}

}  // namespace

std::vector<ArtJob> ArtGenerator::plan(const Content& content) {
    std::vector<ArtJob> jobs;
    for (const SkinEntry& skin : content.skins) {
        jobs.push_back(pictureJob("skins/" + skin.sprite + ".png", [skin] {
            const Finish finish = makeFinish(skin.sprite, skin.name, skin.rarity);
            return paintWeapon(weaponModel(skin.objectGun), finish, kSkinWidth, kSkinHeight);
        }));
    }
    return jobs;
}

}  // namespace artgen

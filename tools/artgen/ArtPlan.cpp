/*
 * Lists the output files as jobs, each a relative path with a closure that makes the file. Drawing
 * and synthesis wait until the closure is called, possibly on another thread, so the closures own
 * copies of the content they need. Choices that need the whole content, such as a case's plate,
 * and the sheets' JSON texts are settled while planning. The list order is the order in which
 * workers pick the jobs up.
 */
#include <utility>

#include "ArtGenerator.h"
#include "BadgePainter.h"
#include "CasePainter.h"
#include "FileWriter.h"
#include "Finish.h"
#include "FlagPainter.h"
#include "IconPainter.h"
#include "JpegWriter.h"
#include "Noise.h"
#include "PngWriter.h"
#include "SkinTexture.h"
#include "Sounds.h"
#include "SpriteSheet.h"
#include "WavWriter.h"
#include "WeaponMesh.h"
#include "WeaponPainter.h"

namespace artgen {
namespace {

// The picture is drawn inside the job and released once written, so a run holds about one picture
// per worker rather than the whole set. Success is judged by the error text alone, which must stay
// empty.
ArtJob pictureJob(std::string path, std::function<Image()> draw) {
    return {std::move(path), [draw = std::move(draw)](const std::filesystem::path& target) {
                std::string error;
                writePng(target, draw(), error);
                return error;
            }};
}

// The skin pictures the hub serves for the 3D models.
ArtJob jpegJob(std::string path, std::function<Image()> draw) {
    return {std::move(path), [draw = std::move(draw)](const std::filesystem::path& target) {
                std::string error;
                writeJpeg(target, draw(), error);
                return error;
            }};
}

// Takes a plain function pointer, so a synthesiser with a parameter has to be wrapped in a lambda
// that captures nothing, as plan does for closeSound.
ArtJob soundJob(std::string path, std::vector<float> (*synthesise)()) {
    return {std::move(path), [synthesise](const std::filesystem::path& target) {
                std::string error;
                writeWav(target, synthesise(), error);
                return error;
            }};
}

// Unlike the picture and sound jobs, the content is fixed at planning time: the text is copied
// into the closure as bytes.
ArtJob textJob(std::string path, std::string text) {
    return {std::move(path), [bytes = std::vector<std::uint8_t>(text.begin(), text.end())](
                                 const std::filesystem::path& target) {
                std::string error;
                writeBytes(target, bytes, error);
                return error;
            }};
}

// Both the flat skin picture and the 3D texture get their finish here, which keeps the two alike
// for one skin.
Finish skinFinish(const SkinEntry& skin) {
    return makeFinish(skin.texture, skin.name, skin.rarity);
}

// The plate of a case shows one of its rarest skins, picked by the case's name so that cases
// sharing their best skins still look apart.
Finish casePlate(const CaseEntry& c, const Content& content) {
    // Points into content.skins, which is fine because the chosen finish is returned by value
    // before content can go away.
    std::vector<const SkinEntry*> best;
    for (const int id : c.items) {
        for (const SkinEntry& skin : content.skins) {
            if (skin.catalogueId != id) continue;
            // A rarer skin throws out the ones gathered so far, and equals are appended: rarities
            // 2, 4, 3, 4 leave the two skins of rarity 4. Item ids without a matching skin add
            // nothing.
            if (!best.empty() && skin.rarity > best[0]->rarity) best.clear();
            if (best.empty() || skin.rarity == best[0]->rarity) best.push_back(&skin);
        }
    }
    // A case with no known skin still gets a plate, derived from its picture name at rarity 3.
    if (best.empty()) return makeFinish(c.picture, "", 3);
    // The same name and list give the same plate on each run; a hash of 7 with three candidates
    // picks index 1. Adding or removing a top skin can change the pick.
    return skinFinish(*best[hashText(c.picture) % best.size()]);
}

}  // namespace

std::vector<ArtJob> ArtGenerator::plan(const Content& content) {
    std::vector<ArtJob> jobs;
    // The music is the longest job: started first, it does not hold up the end of the run.
    jobs.push_back(soundJob("sounds/music.wav", musicLoop));
    jobs.push_back(soundJob("sounds/click.wav", clickSound));
    jobs.push_back(soundJob("sounds/tick.wav", stripTickSound));
    jobs.push_back(soundJob("sounds/close1.wav", [] { return closeSound(false); }));
    jobs.push_back(soundJob("sounds/close2.wav", [] { return closeSound(true); }));
    jobs.push_back(soundJob("sounds/wheel.wav", wheelTickSound));
    for (const SkinEntry& skin : content.skins) {
        // The entry is captured by value; a reference to the loop's skin would tie the job to the
        // life of content.
        jobs.push_back(pictureJob("skins/" + skin.sprite + ".png", [skin] {
            return paintWeapon(weaponModel(skin.objectGun), skinFinish(skin), kSkinWidth,
                               kSkinHeight);
        }));
    }
    for (const SkinEntry& skin : content.skins) {
        jobs.push_back(jpegJob("textures/" + skin.texture + ".jpg",
                               [skin] { return paintSkinTexture(skinFinish(skin)); }));
    }
    // Model 0 is included, so kWeaponModelCount + 1 files are planned.
    for (int gun = 0; gun <= kWeaponModelCount; ++gun) {
        jobs.push_back({"models/gun_" + std::to_string(gun) + ".obj",
                        [gun](const std::filesystem::path& target) {
                            const std::string text = meshObjText(extrudeWeapon(weaponModel(gun)));
                            std::string error;
                            writeBytes(target, {text.begin(), text.end()}, error);
                            return error;
                        }});
    }
    for (size_t i = 0; i < content.cases.size(); ++i) {
        const CaseEntry& c = content.cases[i];
        // The position in the content is passed to the painter as well as the name, so reordering
        // the cases can alter their pictures.
        jobs.push_back(pictureJob(
            "cases/" + c.picture + ".png",
            [name = c.picture, i, gilded = c.levelLocked, plate = casePlate(c, content)] {
                return paintCase(name, static_cast<int>(i), gilded, plate);
            }));
    }
    // The app icon borrows the plate of the first case; without cases no icons are planned, and
    // cases[0] would be out of range.
    if (!content.cases.empty()) {
        for (const int size : {32, 48, 64, 128, 192, 384}) {
            jobs.push_back(pictureJob("icons/caseroll-" + std::to_string(size) + ".png",
                                      [plate = casePlate(content.cases[0], content), size] {
                                          return paintAppIcon(plate, size);
                                      }));
        }
    }
    for (const BadgeEntry& badge : content.badges) {
        jobs.push_back(pictureJob("badges/" + badge.picture + ".png", [badge] {
            return badge.stripe ? paintStripe(badge.id) : paintPin(badge.id);
        }));
    }
    for (const char* language : {"ru", "en"}) {
        // Capturing the bare pointer is enough here, because string literals live as long as the
        // program.
        jobs.push_back(pictureJob(std::string("flags/") + language + ".png",
                                  [language] { return paintFlag(language); }));
    }
    for (const UiIcon& icon : uiIcons())
        jobs.push_back(pictureJob(std::string("ui/") + icon.name + ".png", icon.paint));
    jobs.push_back(pictureJob("sheets/status.png", paintStatusSheet));
    // The cell table comes from the sheet's own description and must be written beside its
    // picture.
    jobs.push_back(textJob("sheets/status.json", kStatusSheet.cellsJson()));
    jobs.push_back(pictureJob("sheets/smileys.png", paintSmileySheet));
    jobs.push_back(textJob("sheets/smileys.json", kSmileySheet.cellsJson()));

    return jobs;
}

}  // namespace artgen

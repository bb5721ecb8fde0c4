#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Http;
class Items;
class Material;
class Texture2D;

// The 3D preview of a skin: the weapon model wears the picture of the first skin of the
// catalogue on its own object, downloaded from the maker's web server each time the view
// starts, and turns as the player drags sideways.
class InspectionWeapons : public Component {
public:
    static constexpr float kNoiseValve = 0.5f;

    // The weapon; its child "SMDImport" carries the model's MeshRenderer.
    Ref<GameObject> gun;
    // The downloaded picture, once the download has finished.
    std::shared_ptr<Texture2D> test;
    // Where the pictures are: the web server and "/skins/".
    std::string urlSite = "http://127.0.0.1:5000/skins/";
    Ref<Items> items;
    std::shared_ptr<Material> materialGun;

    InspectionWeapons();
    ~InspectionWeapons() override;

    // The address of the picture this view downloads.
    std::string PictureUrl() const;

    void Start() override;
    void Update() override;

private:
    Routine LoadTexture();

    std::unique_ptr<Http> http_;
};

}  // namespace cr

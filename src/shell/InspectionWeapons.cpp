#include "shell/InspectionWeapons.h"

#include "items/Items.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/http/Http.h"
#include "platform/model3d/MeshRenderer.h"
#include "platform/model3d/Texture2D.h"

namespace cr {

InspectionWeapons::InspectionWeapons() = default;
InspectionWeapons::~InspectionWeapons() = default;

std::string InspectionWeapons::PictureUrl() const {
    if (!items || items->item.empty()) return {};
    return urlSite + items->item.front().urlNameSkinsTexture + ".jpg";
}

void InspectionWeapons::Start() {
    items = gameObject().GetComponent<Items>();
    StartRoutine(LoadTexture());
    if (GameObject* model = gun ? gun->Find("SMDImport") : nullptr)
        if (auto* renderer = model->GetComponent<MeshRenderer>())
            materialGun = renderer->material();
}

void InspectionWeapons::Update() {
    if (!gun) return;
    auto* turn = gun->GetComponent<Transform3D>();
    if (!turn) return;
    const float degrees = services().input.GetAxis("Mouse X");
    if (degrees != 0) turn->RotateWorld({0, 1, 0}, degrees);
}

// Whatever the download brought is applied: a failed or foreign reply leaves a texture without
// a picture, which the model's shader shows as a plain finish.
Routine InspectionWeapons::LoadTexture() {
    const std::string url = PictureUrl();
    if (url.empty()) co_return;
    if (!http_) http_ = std::make_unique<Http>(services().mainThread);
    const std::shared_ptr<HttpRequest> request = http_->Get(url);
    // Named, not a temporary in the co_await: GCC 12 would destroy the lambda twice.
    WaitCondition downloaded = WaitUntil([request] { return request->done(); });
    co_await downloaded;
    test = std::make_shared<Texture2D>(1024, 1024, TextureFormat::DXT1, false);
    test->LoadImage(request->bytes());
    if (!materialGun) co_return;
    materialGun->SetTexture("_Skins", test);
    materialGun->SetFloat("_NoiseValve", kNoiseValve);
}

}  // namespace cr

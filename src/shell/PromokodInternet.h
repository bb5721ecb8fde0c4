#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "shell/Promo.h"

namespace cr {

class GameObject;
class Http;
class HttpRequest;
class InputField;

// Redeems a typed promo code on the maker's web server: the server decides whether it is valid
// and what it is worth; the device remembers it so that it pays once here.
class PromokodInternet : public Component {
public:
    // Bound to the redeem button.
    void ChekKodStart();

    Ref<InputField> fieldText;
    // 0: the success panel, 1: the failure panel; each with a child "Panel/Nagrada" label.
    std::array<Ref<GameObject>, 2> trueEndFalseActive;
    // The server's address; the path is fixed.
    std::string serverUrl = "http://127.0.0.1:5000";
    static constexpr const char* kPath = "/kestrel/chekpromo.php";

    Promo test;
    bool activ = false;
    std::string textPromo;

    PromokodInternet();
    ~PromokodInternet() override;

private:
    Routine Check();
    void Show(int panel, const std::string& message);

    std::unique_ptr<Http> http_;
    std::shared_ptr<HttpRequest> request_;
};

}  // namespace cr

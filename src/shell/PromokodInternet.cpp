/*
 * Turns a typed code into one request to the promo server and its reply into a message, a stored
 * mark and coins. The button handler normalises the text, refuses codes already marked on the
 * device and starts a routine that waits for the answer. `activ` covers both halves, so a second
 * press does nothing until the first has ended.
 */
#include "shell/PromokodInternet.h"

#include "items/Coins.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/http/Http.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {

PromokodInternet::PromokodInternet() = default;
PromokodInternet::~PromokodInternet() = default;

void PromokodInternet::ChekKodStart() {
    // Checked before the code is taken: the running check owns `textPromo` until it ends.
    if (activ || !fieldText) return;
    textPromo = UpperCode(fieldText->text());
    activ = true;
    Prefs& prefs = services().prefs();
    // A redeemed code is itself the key, so finding it is enough to answer without a request.
    if (prefs.HasKey(textPromo)) {
        Show(1, Localized(prefs, "промокод был активирован ранее.",
                          "the promotional code has been activated previously."));
        activ = false;
        return;
    }
    if (!http_) http_ = std::make_unique<Http>(services().mainThread);
    request_ = http_->PostForm(serverUrl + kPath, {{"promo_kod", textPromo}});
    StartRoutine(Check());
}

Routine PromokodInternet::Check() {
    // The routine holds its own share of the request, which stays alive while it waits whatever
    // happens to `request_`.
    const auto request = request_;
    // Named, not a temporary in the co_await: GCC 12 would destroy the lambda twice.
    WaitCondition answered = WaitUntil([request] { return request->done(); });
    co_await answered;
    if (!request->ok()) {
        Show(1, request->error());
    } else {
        services().log.Info(request->text());
        auto promo = Promo::FromReply(request->text());
        if (!promo) {
            services().log.Error("promo code server " + serverUrl + ": the reply is not a Promo");
            Show(1, Localized(services().prefs(), "сервер промокодов ответил непонятно.",
                              "the promo code server sent a reply that cannot be read."));
        } else if (promo->error) {
            // A refusal stores no key, so the same code can be sent again.
            test = *promo;
            Show(1, test.errorText);
        } else {
            test = *promo;
            Prefs& prefs = services().prefs();
            Show(0, Localized(prefs, "вы получили ", "you have received ") +
                        std::to_string(test.amount) + " $");
            // Remembered under the code that was typed and sent, which is what the next
            // press looks up; the reply's own spelling may differ.
            prefs.SetString(textPromo, "true");
            if (GameObject* camera = scene().Find("Camera"))
                if (auto* coins = camera->GetComponent<Coins>())
                    coins->AddCoins(static_cast<float>(test.amount));
        }
    }
    // Each branch above falls through to here; leaving earlier would keep `activ` set and the
    // button dead.
    activ = false;
}

// `panel` indexes a two-element array unchecked, so it must be 0 or 1.
void PromokodInternet::Show(int panel, const std::string& message) {
    GameObject* window = trueEndFalseActive[static_cast<std::size_t>(panel)].get();
    if (!window) return;
    window->SetActive(true);
    if (GameObject* label = window->Find("Panel/Nagrada"))
        if (auto* text = label->GetComponent<Text>()) text->SetText(message);
}

}  // namespace cr

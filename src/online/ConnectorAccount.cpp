// Connector: registration, login with the remembered login, e-mail confirmation and resending
// the confirmation mail with its cool-down. The messages are the hub's own Russian texts, the
// working-indicator captions its English ones; neither follows the language setting.
#include <cmath>
#include <limits>
#include <map>

#include "online/Connector.h"
#include "online/models/EmailConfirmation.h"
#include "online/models/ReplyCodes.h"
#include "online/models/UserAuthorization.h"
#include "online/models/UserRegistration.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

// Seconds between two confirmation mails. The timer in the header starts at the same 300, so the
// first resend needs no wait.
constexpr float kResendCoolDown = 300;
// A request goes out this long after the connect routine starts, if the connection is up.
constexpr double kConnectWait = 5;

namespace registration = reply_codes::registration;
namespace authorization = reply_codes::authorization;
namespace confirmation = reply_codes::confirmation;
namespace resending = reply_codes::resending;

// One table per request, keyed by the hub's reply code. A code without a row makes Find return
// null, and each error handler decides what that means for the box and the indicator.
const std::map<int, const char*> kRegistrationErrors = {
    {registration::kBadMail, "Не верный Email!"},
    {registration::kShortPassword, "Слишком короткий пароль!"},
    {registration::kPasswordsDiffer, "Пароли не совпадают!"},
    {registration::kMailTaken, "Пользователь с такие Emal уже зарегистрирован!"},
    {registration::kNicenameRefused, "Пользователь с такие Nicename уже зарегистрирован!"},
    {registration::kMalformedMail, "Вы ввели не коректный Email!"},
};

const std::map<int, const char*> kAuthorizationErrors = {
    {authorization::kBadMail, "Не верный Email!"},
    {authorization::kBadPassword, "Не верный пароль!"},
    {authorization::kNoAccount, "Пользователь с таким Email не найден!"},
    {authorization::kWrongPassword, "Не правельный пароль!"},
};

const std::map<int, const char*> kConfirmationErrors = {
    {confirmation::kNoAccount, "Пользователь не найден!"},
    {confirmation::kWrongCode, "Не верный код!"},
};

const std::map<int, const char*> kResendingErrors = {
    {resending::kNoAccount, "Пользователь не найден!"},
    {resending::kRefused, "Не верные данные!"},
    {resending::kUndeliverable, "У вас не верный Email!"},
};

// The pointer is to a string literal, so it stays valid after the call; null means the code is not
// in the table.
const char* Find(const std::map<int, const char*>& table, int code) {
    auto found = table.find(code);
    return found == table.end() ? nullptr : found->second;
}

// The confirmation answers show the box whatever the code; a code without a message keeps the
// text the box showed last.
void ShowBoxForCode(const Ref<GameObject>& panel, const Ref<Text>& text, const char* message) {
    if (panel) panel->SetActive(true);
    if (message && text) text->SetText(message);
}

// A field that is not set reads as empty text, so the request is still built and sent with an
// empty value.
std::string TextOf(const Ref<InputField>& field) {
    return field ? field->text() : std::string();
}

bool IsBlank(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal whole number with an optional sign and blanks before or after it, within the
// signed 32-bit range.
std::optional<int> ParseCode(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // One sign at most is taken off; in "+-5" the second one reaches the digit loop and the text
    // is refused.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Refuses text that was only blanks, and a sign with no digits after it.
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is one above the largest int because the sign is applied later: "-2147483648"
        // must get through with 2147483648 here. Checking after each digit also keeps a very long
        // number from overflowing the long long.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative) value = -value;
    // Without a minus, 2147483648 passes the loop and is refused here, so the cast below cannot
    // change the value.
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

// Called from Start. It only fills in the login form; nothing goes to the hub until Authorization
// runs.
void Connector::LoadRememberedLogin() {
    Prefs& prefs = services().prefs();
    if (!prefs.HasKey("Rememble") && !prefs.GetBool("Rememble")) return;
    if (inputFieldAuthorizationMail) inputFieldAuthorizationMail->SetText(prefs.GetString("Mail"));
    if (inputFieldAuthorizationPassword)
        inputFieldAuthorizationPassword->SetText(prefs.GetString("Password"));
    if (remembleUser) remembleUser->SetIsOnWithoutNotify(prefs.GetBool("Rememble"));
}

void Connector::ShowWorking(const std::string& caption) {
    if (loadAnimation) loadAnimation->SetActive(true);
    if (loadText) loadText->SetText(caption);
}

void Connector::HideWorking() {
    if (loadAnimation) loadAnimation->SetActive(false);
}

void Connector::ShowMessage(const std::string& text) {
    if (errorText) errorText->SetText(text);
    if (errorPanel) errorPanel->SetActive(true);
}

// Both request routines call this after their wait. On success the working indicator is left up,
// because the hub's answer is what takes it down.
bool Connector::ConnectedOrSay(const std::string& notice) {
    if (Connection()) return true;
    HideWorking();
    ShowMessage(notice);
    return false;
}

void Connector::Registration() {
    StartRoutine(StartRegistration());
}

Routine Connector::StartRegistration() {
    ShowWorking("Registration!");
    // Runs beside this routine and gives no result, so the fixed wait below is what allows the
    // connection to come up. The wait is the same when the connection was already there.
    StartRoutine(Connect());
    co_await Wait(kConnectWait);
    if (!ConnectedOrSay("Не удалось подключиться к серверу!")) co_return;
    // The form is read after the wait, so the request carries what the fields hold at that moment,
    // not what they held at the tap.
    UserRegistration request;
    request.Mail = TextOf(inputFieldRegistrMail);
    request.Password = TextOf(inputFieldRegistrPassword1);
    request.Password2 = TextOf(inputFieldRegistrPassword2);
    request.Nicename = TextOf(inputFieldRegistrNickname);
    // Nothing is compared or measured here: short or differing passwords come back from the hub as
    // ErrorRegistration codes.
    SendToHub("Registration", request.ToJson());
}

void Connector::Authorization() {
    ShowWorking("Authorization!");
    StartRoutine(StartAuthorizationCroutine());
}

// Same course as StartRegistration, but the caller has already put up the working indicator.
Routine Connector::StartAuthorizationCroutine() {
    StartRoutine(Connect());
    co_await Wait(kConnectWait);
    if (!ConnectedOrSay("Сервер не отвечает!")) co_return;
    UserAuthorization request;
    request.Mail = TextOf(inputFieldAuthorizationMail);
    request.Password = TextOf(inputFieldAuthorizationPassword);
    SendToHub("Authorization", request.ToJson());
    // Remembered before the hub answers, whether or not the login then succeeds.
    if (remembleUser && remembleUser->isOn()) {
        Prefs& prefs = services().prefs();
        prefs.SetString("Mail", TextOf(inputFieldAuthorizationMail));
        prefs.SetString("Password", TextOf(inputFieldAuthorizationPassword));
        prefs.SetBool("Rememble", true);
    }
}

// Storing the record makes the player count as logged in. The subscribers are not told here and
// the profile is not opened; SuccessfulAuthorization does both.
void Connector::SuccessfulRegistration(User user) {
    myDateInfo = std::move(user);
    HideWorking();
}

// An unknown code changes nothing: the working indicator stays up.
void Connector::ErrorRegistration(int index) {
    const char* notice = Find(kRegistrationErrors, index);
    if (!notice) return;
    ShowMessage(notice);
    HideWorking();
}

void Connector::SuccessfulAuthorization(User user) {
    // Stored before anything else, since OpenProfil at the end checks Online(), and subscribers
    // may look at the record too.
    myDateInfo = std::move(user);
    if (myDateInfo->Confirmed()) {
        if (bttnConfirmation) bttnConfirmation->SetActive(false);
        if (successfulConfirmation) successfulConfirmation->SetActive(true);
    }
    HideWorking();
    // A copy: a subscriber may subscribe others while it is told.
    auto subscribers = ActionOnSuccessfulRegistration;
    // Calling an empty std::function would throw, so empty entries are passed over.
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber();
    OpenProfil();
}

// The indicator goes away whatever the code, so an unknown code ends the wait without a message;
// ErrorRegistration keeps it up in that case.
void Connector::ErrorAuthorization(int index) {
    HideWorking();
    if (const char* notice = Find(kAuthorizationErrors, index)) ShowMessage(notice);
}

void Connector::EmailConfirmation() {
    if (!myDateInfo) return;  // the confirmation panel is reached only while online
    const std::string typed = TextOf(inputFildKod);
    // Only spaces count as empty here. Other blanks, such as a lone tab, get past this test and
    // are turned down by ParseCode.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        ShowMessage("Код не может быть пустым!");
        return;
    }
    // " 0042 " becomes 42: outer blanks and leading zeros do not matter.
    std::optional<int> code = ParseCode(typed);
    if (!code) return;
    // The namespace is needed because inside the class the plain name means the method.
    cr::EmailConfirmation request;
    request.Mail = myDateInfo->Mail;
    request.Password = myDateInfo->Password;
    request.Kod = *code;
    SendToHub("EmailConfirmation", request.ToJson());
    // Stays up until one of the two confirmation answers arrives; both of their handlers take it
    // down.
    ShowWorking("Email Confirmation");
}

// The record that comes with it is not stored: myDateInfo keeps its Kod until the next one.
void Connector::SuccessfulEmailConfirmatione(User) {
    if (bttnConfirmation) bttnConfirmation->SetActive(false);
    if (successfulConfirmation) successfulConfirmation->SetActive(true);
    if (panelConfirmEmail) panelConfirmEmail->SetActive(false);
    HideWorking();
}

void Connector::ErrorEmailConfirmatione(int index) {
    ShowBoxForCode(errorPanel, errorText, Find(kConfirmationErrors, index));
    HideWorking();
}

// The request reuses the login record's form, with the mail and password of the stored user and
// not what the login fields now hold.
void Connector::ResendingTheEmail() {
    if (!myDateInfo) return;
    UserAuthorization request;
    request.Mail = myDateInfo->Mail;
    request.Password = myDateInfo->Password;
    SendToHub("ResendingTheEmail", request.ToJson());
    ShowWorking("Resending The Email");
}

void Connector::SuccessfulResendingTheEmail() {
    // Zero starts the cool-down. Only a successful resend does this; after a refused one the timer
    // keeps its value and the button is not held back.
    timerResendingTheEmail = 0;
    HideWorking();
}

void Connector::ErrorResendingTheEmail(int index) {
    ShowBoxForCode(errorPanel, errorText, Find(kResendingErrors, index));
    HideWorking();
}

// The timer runs whether or not the panel is shown, so a cool-down also passes while it is
// closed.
void Connector::ResendCoolDownStep(float dt) {
    // Counted before the early return below, which is what keeps the time running while the panel
    // is closed.
    timerResendingTheEmail += dt;
    if (!panelConfirmEmail || !panelConfirmEmail->activeSelf()) return;
    // At exactly 300 seconds the wait is over.
    const bool waiting = timerResendingTheEmail < kResendCoolDown;
    if (buttonResendingTheEmail) buttonResendingTheEmail->interactable = !waiting;
    if (!textResendingTheEmail) return;
    if (waiting) {
        // Cut down to whole seconds: with the timer at 12.5 there are 287.5 left and the text says
        // 287. During the last second it says 0.
        const auto left = static_cast<int>(std::trunc(kResendCoolDown - timerResendingTheEmail));
        textResendingTheEmail->SetText(
            FormatText("Отправить повторно письмо с кодом можно будет через {0} секунд!",
                       std::to_string(left)));
    } else {
        textResendingTheEmail->SetText("Отправить повторно письмо с кодом!");
    }
}

}  // namespace cr

// The Profile section: the registration/login panel until someone is online, then the profile.
#include "online/Connector.h"
#include "online/OnlineScreens.h"
#include "online/OnlineWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace cr {
namespace {

using namespace online_ui;

// A field with its name above it.
InputField& LabelledField(GameObject& form, const std::string& name, std::string ru, std::string en,
                          float top, bool password = false) {
    // The label takes 60 units and the field, 110 high, starts 70 below the label's top, so one
    // pair needs 180. Callers step by 210, which leaves 30 between pairs.
    Caption(form, name + "Label", std::move(ru), std::move(en), top, 60, ui::kSmall,
            ui::kTextSecondary);
    return Field(form, name, top + 70, password);
}

// The login button passes no values: the connector has the fields and the toggle through the
// handles stored here, so they must be set before the first click.
GameObject& LoginForm(Connector& c, GameObject& panel) {
    // The top inset of 220 keeps the form clear of the tabs, which end at 180.
    GameObject& form = ui::Fill(panel, "LoginForm", 0, 0, 0, 220);
    c.inputFieldAuthorizationMail = LabelledField(form, "Mail", "Электронная почта", "E-mail", 0);
    c.inputFieldAuthorizationPassword =
        LabelledField(form, "Password", "Пароль", "Password", 210, true);

    GameObject& remember = form.AddChild("Remember");
    // Pivoted at its left edge, the box covers -380 to -300. The caption is 840 wide and centred
    // at 120, so its left-aligned text starts at -300, right beside the box.
    remember.rect().Place({0.5f, 1}, {-380, -430}, {80, 80}, {0, 1});
    c.remembleUser = remember.AddComponent<Toggle>();
    Text& label = Caption(form, "RememberLabel", "Запомнить меня", "Remember me", 430, 80);
    label.align = TextAlign::Left;
    label.gameObject().rect().anchoredPosition.x = 120;

    Action(form, "LoginButton", "Войти", "Log in", 580).AddListener([&c] { c.Authorization(); });
    return form;
}

// Both passwords go to the connector as typed; nothing is compared here. The last field ends at
// 810, above the button at 860.
GameObject& RegistrationForm(Connector& c, GameObject& panel) {
    GameObject& form = ui::Fill(panel, "RegistrationForm", 0, 0, 0, 220);
    c.inputFieldRegistrMail = LabelledField(form, "Mail", "Электронная почта", "E-mail", 0);
    c.inputFieldRegistrPassword1 = LabelledField(form, "Password", "Пароль", "Password", 210, true);
    c.inputFieldRegistrPassword2 =
        LabelledField(form, "Password2", "Повторите пароль", "Repeat the password", 420, true);
    c.inputFieldRegistrNickname = LabelledField(form, "Nickname", "Никнейм", "Nickname", 630);
    Action(form, "RegisterButton", "Зарегистрироваться", "Create account", 860).AddListener([&c] {
        c.Registration();
    });
    return form;
}

// Two tabs over the two forms; the chosen tab is drawn in the accent colour.
void Tabs(GameObject& panel, GameObject& login, GameObject& registration) {
    Button& loginTab =
        Action(panel, "LoginTab", "Вход", "Sign in", 60, ui::ButtonStyle::Secondary, 400);
    Button& registerTab =
        Action(panel, "RegisterTab", "Регистрация", "Sign up", 60, ui::ButtonStyle::Secondary, 400);
    loginTab.rect().anchoredPosition.x = -210;
    registerTab.rect().anchoredPosition.x = 210;
    // The forms fill the same area, so one is always switched off as the other comes on. The
    // outline is set on the button's own Image, which must therefore exist on both tabs.
    auto choose = [&login, &registration, &loginTab, &registerTab](bool showLogin) {
        login.SetActive(showLogin);
        registration.SetActive(!showLogin);
        loginTab.gameObject().GetComponent<Image>()->outlineColor =
            showLogin ? ui::kAccent : ui::kOutline;
        registerTab.gameObject().GetComponent<Image>()->outlineColor =
            showLogin ? ui::kOutline : ui::kAccent;
    };
    loginTab.AddListener([choose] { choose(true); });
    registerTab.AddListener([choose] { choose(false); });
    // Both forms were created active, one over the other. This call hides the registration form
    // and marks the login tab before anything is shown.
    choose(true);
}

// The forms come first because the tabs need both of them. Unlike the profile panel, this one is
// left active, so it is what the section shows at the start.
void RegistrationPanel(Connector& c, GameObject& section) {
    GameObject& panel =
        ui::Fill(section, "Registration", ui::kMargin, ui::kMargin, ui::kMargin, ui::kMargin);
    panel.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    GameObject& login = LoginForm(c, panel);
    GameObject& registration = RegistrationForm(c, panel);
    Tabs(panel, login, registration);
    c.panelRegistration = panel;
}

}  // namespace

// Both panels fill the section with the same margins; the profile starts hidden, so they do not
// overlap on screen.
void BuildProfileSection(Connector& connector, GameObject& profileSection) {
    RegistrationPanel(connector, profileSection);
    BuildProfilePanel(connector, profileSection);
}

// The order of the two modal builders matters: the online modals are added last, which puts the
// message box above the unlock notices and the other player's profile as well.
void BuildOnlineScreens(Connector& connector, GameObject& profileSection, GameObject& modals) {
    BuildProfileSection(connector, profileSection);
    BuildProfileModals(connector, modals);
    BuildOnlineModals(connector, modals);
}

}  // namespace cr

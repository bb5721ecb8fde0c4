#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/BadgeLists.h"
#include "online/ProfilUI.h"
#include "online/models/Chat.h"
#include "online/models/Pin.h"
#include "online/models/Stripe.h"
#include "online/models/Update.h"
#include "online/models/User.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"
#include "platform/hub/HubLink.h"

namespace cr {

class Button;
class Coins;
class GameObject;
class HubConnection;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
class UpdatePin;
class UpdateStripe;

// The hub client of the game, on "Connecter": owns the one hub connection and the logged-in
// player's record, and carries the account, progress, profile and chat operations. Its
// operations are spread over one file per concern (hub, account, progress, profile, chat).
class Connector : public Component {
public:
    Connector();
    ~Connector() override;

    // --- hub connection ---
    std::string serverUrl = "http://127.0.0.1:5000/hub";
    std::string version = "1.0.0";
    // The application's id in the store; the update notice opens its page.
    std::string storeAppId = "com.caseroll.game";
    std::unique_ptr<HubConnection> hubConnection;
    std::optional<User> myDateInfo;
    Ref<GameObject> panelUpdate;
    Ref<Text> textUpdate;
    std::vector<std::function<void()>> ActionOnSuccessfulRegistration;
    std::function<void(const std::string&)> ActionDisconnect;
    Ref<Coins> coins;
    // Where new connections get their transport; empty means the real one. Tests script a hub.
    HubLinkFactory hubLinks;

    // The connection exists and is connected.
    bool Connection() const;
    // Connected and someone is logged in.
    bool Online() const { return Connection() && myDateInfo.has_value(); }
    // Makes a new connection unless one is connecting or connected; never waits for it.
    Routine Connect();
    void HubConnection_OnConnected();
    void Disconnect(const std::string& news);
    void OpenGooglePlay();

    // --- account ---
    Ref<GameObject> loadAnimation;
    Ref<Text> loadText;
    Ref<GameObject> errorPanel;
    Ref<Text> errorText;
    Ref<InputField> inputFieldRegistrMail, inputFieldRegistrPassword1, inputFieldRegistrPassword2,
        inputFieldRegistrNickname;
    Ref<InputField> inputFieldAuthorizationMail, inputFieldAuthorizationPassword;
    Ref<Toggle> remembleUser;
    Ref<GameObject> panelConfirmEmail;
    Ref<InputField> inputFildKod;
    Ref<GameObject> bttnConfirmation;
    Ref<GameObject> successfulConfirmation;
    Ref<Button> buttonResendingTheEmail;
    Ref<Text> textResendingTheEmail;
    float timerResendingTheEmail = 300;

    void Registration();
    void Authorization();
    void EmailConfirmation();
    void ResendingTheEmail();
    Routine StartRegistration();
    Routine StartAuthorizationCroutine();

    void ErrorRegistration(int index);
    void SuccessfulRegistration(User user);
    void ErrorAuthorization(int index);
    void SuccessfulAuthorization(User user);
    void ErrorEmailConfirmatione(int index);
    void SuccessfulEmailConfirmatione(User user);
    void ErrorResendingTheEmail(int index);
    void SuccessfulResendingTheEmail();

    // --- progress ---
    float timer = 0;
    Ref<GameObject> panelLevelUp;
    Ref<Text> textLevelUpMessage;
    Ref<Text> textLevelUp;
    Ref<GameObject> panelSetting, panelStatistic, buttonBackSetting, buttonBackProfil;
    Ref<Text> textSettingAndStatistic;

    // Reports one event to the hub when someone is logged in.
    void SetStatistick(cr::Update update);
    void LevelUp(int reward);

    // --- profile ---
    Ref<GameObject> panelProfil, panelRegistration;
    ProfilUI profilUI;
    SmallProfilUI smallProfilUI;
    Ref<Text> onlineText;
    // Every badge known to the game, in grid order; the entries carry the logged-in player's
    // unlock flags and requirement texts once the grids are built.
    PinList pinList;
    StripeList stripeList;
    // The cell templates (carrying UpdatePin, UpdateStripe) and the grids that receive them.
    Template pinTemplate, stripeTemplate;
    Ref<GameObject> spawnPointPin, spawnPointStripe;
    std::vector<Ref<UpdatePin>> listUpdatePin;
    std::vector<Ref<UpdateStripe>> listUpdateStripe;
    Ref<GameObject> panelOpenPin;
    Ref<Image> imageOpenPin;
    Ref<GameObject> panelOpenStripes;
    Ref<Image> imageOpenStripes;

    void OpenProfil();
    void OpenMyProfil();
    void UpdateInfo(User user, int online);
    void OpenPin(Pin pin);
    void OpenStripes(Stripe stripe);
    // The first badge of the list with this id, or none.
    const GPin* FindPin(int idPin) const;
    const GStripe* FindStripe(int idStripe) const;

    // --- another player's profile, opened from a chat message ---
    // The record whose sender was shown last: whom the moderator's controls act on.
    Chat userChatInfo;
    Ref<GameObject> panelUserProfil, panelModerationProfil;
    // The panel's widgets, laid out as the own profile's; the names below are the same widgets.
    ProfilUI userProfilUI;
    Ref<Text>& userNickname = userProfilUI.nickname;
    Ref<Text>& userLvlText = userProfilUI.lvlText;
    Ref<Text>& userXpText = userProfilUI.xpText;
    Ref<Slider>& userSliderLvl = userProfilUI.sliderLvl;
    Ref<Image>& userPin = userProfilUI.pin;
    Ref<Image>& userStripe = userProfilUI.stripe;
    Ref<Text>& userOpenCases = userProfilUI.openCases;
    Ref<Text>& userBettingRoulette = userProfilUI.bettingRoulette;
    Ref<Text>& userCreatedContracts = userProfilUI.createdContracts;
    Ref<Text>& userCreatedCase = userProfilUI.createdCase;
    Ref<Text>& userTimeInGame = userProfilUI.timeInGame;
    Ref<Text>& userAchievementsReceived = userProfilUI.achievementsReceived;

    void OpenProfilChat(const Chat& messageInfo);

    // --- chat ---
    // Most message objects shown at once; the oldest makes room for the next.
    static constexpr std::size_t kMaxMessages = 51;
    Template prefabLeftMessages, prefabRightMessages;
    Ref<GameObject> spawnPointMessage;
    Ref<InputField> message;
    Ref<GameObject> missedMessagesObj;
    Ref<Text> missedMessagesText;
    std::vector<Ref<GameObject>> listMessage;
    bool leftAndRightMessage = false;
    int missedMessages = 0;
    Ref<GameObject> panelChat;

    void OpenChat();
    void SendMessage();
    void AddSmail(int idSmail);
    void OnDisableChat();
    void UserBanChat(int secondsBan);
    void GetMessage(Chat chat);
    void UserChatBan(const std::string& notice);
    void ErrorSendMessage(const std::string& errorMessage);
    void AddMissedMessages();

protected:
    void Start() override;
    void Update() override;

private:
    // Invokes a hub method without waiting, whatever the state; the hub client drops it when
    // the connection is not up.
    void SendToHub(const std::string& method, Json argument);
    void RegisterHandlers();
    void TimeInGameStep(float dt);
    void ResendCoolDownStep(float dt);
    void LoadRememberedLogin();
    void ShowWorking(const std::string& caption);
    void HideWorking();
    void ShowMessage(const std::string& text);
    // True when connected; otherwise the working indicator gives way to the message.
    bool ConnectedOrSay(const std::string& notice);
    void ShowProfil(ProfilUI& ui, const IUserInfo& user, const IUserStatistick& statistics) const;
    void ShowPinOf(const Ref<Image>& image, int idPin) const;
    void ShowStripeOf(const Ref<Image>& image, int idStripe) const;
};

}  // namespace cr

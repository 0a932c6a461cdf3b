#pragma once
// The race's rules on every player's character. The copy owned by the local player applies the
// contacts (pickups, hazards, arrival), counts into the race manager and announces arriving,
// collecting everything and disqualification to every device by remote calls. Every copy on every
// device counts the signals of its own player and takes part in the end rule and the reward; the
// master client's copies decide when the race starts ("StartGame").

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "services/network/NetworkTypes.h"

namespace sk {
class Collider;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurBonus;

class PersonnageMultiplayer : public sk::Component {
public:
    PersonnageMultiplayer();
    ~PersonnageMultiplayer() override;

    bool Gagner = false;
    bool playerOut = false;
    bool Intouchable = false;
    sk::Ref<sk::GameObject> CanvasName;
    sk::Ref<sk::Text> PlayerNameUI;
    sk::Ref<GestionneurMultiplayer> gestionneur;
    sk::Ref<GestionneurBonus> gestionBonus;
    sk::Ref<GestionGame> gestionGame;
    std::string nomUser;
    int indexJoueurFinis = 0;
    bool finisDeRecolter = false;
    sk::Ref<sk::Text> TxtInfoGame;
    bool ready = false;
    int readyCount = 0;
    // This copy's network object; when unset, the movement controller's is used.
    sk::net::ViewId viewId;

    void ToucherFruit(sk::Collider& other);
    void ToucherParElementDestructeur();
    void PointArriverFranchis();
    void FinisDeToutRecolter();
    void InitializePlayer();
    void SetPlayerOut();
    // The end rule by room size; `value` is the number of players out.
    void VerifieFinPartie(int value);
    void SetKeysWinPerPlayers();
    // The master client's start check, every second until the race starts.
    void CheckReady();

    // Remote calls as they arrive on this copy.
    void StartGame();
    void RpcSignalPointArriver(const std::string& nom);
    void RpcSignalFiniRecolte(const std::string& nom);
    void RpcSignalDisqualifier(const std::string& nom);
    // A player's properties changed: counts the players out and runs the end rule.
    void PlayerPropertiesChanged();
    // A player left the room: runs the end rule again with the players left; the local player
    // left alone, and still in, wins the race.
    void PlayerLeftRoom();

    // The copy the local player owns (always, outside a network room).
    bool IsLocal() const;
    sk::net::ViewId View() const;
    bool startSent() const { return startSent_; }

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnCollisionEnter(sk::Collision& collision) override;
    void OnDestroy() override;

private:
    struct RaceListener;
    friend struct RaceListener;

    sk::net::NetworkService* Net() const;
    int RoomSize() const;
    void FindCollaborators();
    void Send(const char* method, sk::net::RpcTarget target, bool withName);
    void ShowInfo(const std::string& text);
    void Park(const glm::vec3& at);
    void StopMoving();
    void WatchTheRest();
    glm::vec3 FirstRespawnPoint() const;
    sk::Sequence ResetToucherCar();
    sk::Sequence ClearInfoLater();

    std::unique_ptr<RaceListener> listener_;
    bool startSent_ = false;
};

}  // namespace skarvel

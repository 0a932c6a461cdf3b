#pragma once
// Runs one online race in "MainGame" on every device of the room: the local player's counters
// (coins, stars, apples, bananas, lives) mirrored to the room as player properties, the challenge
// countdown (which only colours and stops), the shared stars (placed by the master client, one set
// per player), the local coin rows, the network spawn of the local character when the room's
// pre-race countdown runs out, and the hand-over to the result scene. Contacts, arrival,
// disqualification and the end rule live on the networked character, which calls in here.
//
// It sits on the scene object "GestionneurMultiplayer" and is switched on by the stage set-up in
// multiplayer; the set-up fills the level, the countdowns, the lives and the HUD counters.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "levels/ParametreLevels.h"
#include "services/network/NetworkTypes.h"

namespace sk {
class Image;
class Text;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurBooster;
class GestionneurBonus;
class GestionCamera;
class AnimationIcon;
class GestionSon;
class GestionAnim;

class GestionneurMultiplayer : public sk::Component {
public:
    GestionneurMultiplayer();
    ~GestionneurMultiplayer() override;

    LevelPtr LevelActuel;
    float decompte = 0.0f;
    float decompteGeneral = 0.0f;
    bool LancementChrono = false;   // set when the character's opening idle ends
    int vie = 0;
    int pieceRecolt = 0;
    int StarsRecolter = 0;
    int nombre_Pomme = 0;
    int nombre_Banane = 0;
    bool Lancer = false;            // launched and the local player still collects
    bool PartieLancer = false;      // launched: the per-frame work runs
    sk::Ref<sk::GameObject> player; // the local character
    sk::TemplateRef Piece;          // the coin, placed locally
    std::vector<glm::vec3> SpawnPiecesPosition;
    sk::TemplateRef StarsGO;        // the star, network-spawned by its name
    sk::Ref<sk::Text> TxtStars, TxtDecompte, TxtLevel, TxtInfoGame, TxtPiece, TxtPomme, TxtBanane, TxtVie;
    // The room's pre-race countdown, large in the middle of the screen; without it the info line
    // carries it.
    sk::Ref<sk::Text> TxtCountdown;
    sk::Ref<sk::GameObject> PanelCountdown;   // shown while it counts
    sk::Ref<sk::Image> PanelPommeColor, PanelBananeColor, PanelStarsColor;
    sk::Ref<sk::GameObject> CameraVue;   // the overview camera of a player who is done
    sk::Ref<GestionGame> GestionneurGame;
    sk::Ref<GestionCamera> GestionneurCameraEtautres;
    sk::Ref<GestionneurBooster> Boosters;
    sk::Ref<GestionneurBonus> GestionBonus;
    sk::Ref<AnimationIcon> AnimIcon;
    sk::Ref<GestionAnim> GAnim;
    sk::Ref<GestionSon> soundManager;
    bool sonTimerOff = false;
    bool CleanLife = false;
    bool CleanTime = false;
    float countdownSeconds = 5.0f;   // the room's pre-race countdown

    static constexpr sk::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr sk::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr sk::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

    // Launches the race once (the "StartGame" remote call on the characters).
    void Lancement();
    // Network-spawns the local character (the room countdown's expiry).
    void SpawnPlayer();
    void UpPieceRecolter();
    void SetStarsRecolter(int n);
    void SetPommeRecolter(int n);
    void SetBananeRecolter(int n);
    void SetVie(int n);
    // A respawn point and 5 s of invulnerability for the local character.
    glm::vec3 ReturnSpawnPointPlayer();
    // Ends the race and opens the result 1.5 s later.
    void StopGame();
    // Leaves the race at once for the room.
    void AbandonnerGame();
    void MessageDefis();
    void CustomMessage(const std::string& msg);
    void MasqueInfo();
    void AfficheFinish();

    // The local racer's outcome, published for everyone's standings: it reached the goal, it is
    // out, or the race ended (where it stood, how long it raced, the keys it is paid).
    void RecordFinish();
    void RecordOut();
    void RecordEnd();
    // Seconds since the race was launched on this device.
    float RaceSeconds() const;
    // The local character's distance to the nearest arrival flag; negative without a flag.
    float DistanceToFlag() const;

    // The master client's start rule: sets "StartTime" once every player has loaded the level,
    // ignoring changes that carry "PlayerLives" or lack "PlayerLoadedLevel". Returns whether it did.
    bool ExaminePlayerProperties(const std::vector<std::string>& changedKeys);
    // Scheduled by name: the master client's stars, `_NbStars` for each player of the room.
    void SpawnStars();
    int starsPlaced() const { return starsPlaced_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct RaceListener;
    friend struct RaceListener;

    sk::net::NetworkService* Net() const;
    bool IsMasterClient() const;
    int RoomSize() const;
    void FindCollaborators();
    void Decompte();
    void ShowDecompte();
    void ShowStartCountdown();
    void CheckStage();
    void Publish(const char* key, int value);
    sk::Sequence Coins();
    sk::Sequence StarsAfterDelay();
    sk::Sequence RespawnGrace();
    sk::Sequence StopAfterDelay();
    void SetPlayerUntouchable(bool on);

    void ResetOutcome();
    void CaptureStandings();
    void SettlePlace();
    void ClearRaceObjects();

    std::unique_ptr<RaceListener> listener_;
    int starsPlaced_ = 0;
    bool stopping_ = false;
    double launchedAt_ = -1.0;
    bool timeRecorded_ = false;
};

}  // namespace skarvel

#pragma once
// Runs one single-player level from the loaded stage to the result: spawns the chosen character,
// shows the challenge, launches control, music, coin lines, stars and ad arrows, runs the
// countdown, keeps the collected counts on the display, decides the win and the loss, handles
// lives, respawns and the last chance, and hands the outcome to the game state.
//
// It sits on the scene object "GestionneurOnePlayer" of "MainGame" and is switched on by the stage
// set-up in single-player mode. The set-up fills the level, the countdowns, the lives and the HUD
// counters it creates (stars, coins, fruit).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "levels/ParametreLevels.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurBooster;
class GestionCamera;
class AnimationIcon;
class GestionSon;
class GestionAnim;

class GestionneurOnePlayer : public sk::Component {
public:
    // Lives as a property: reading gives `vie`, writing runs the setter's display rules.
    class VieProperty {
    public:
        explicit VieProperty(GestionneurOnePlayer* owner) : owner_(owner) {}
        VieProperty(const VieProperty&) = delete;
        VieProperty& operator=(const VieProperty& other) { return *this = static_cast<int>(other); }
        VieProperty& operator=(int value);
        operator int() const;

    private:
        GestionneurOnePlayer* owner_;
    };

    GestionneurOnePlayer();

    sk::Ref<GestionGame> GestionneurGame;
    sk::Ref<GestionneurBooster> Boosters;
    sk::Ref<GestionCamera> GestionneurCameraEtautres;
    sk::Ref<AnimationIcon> AnimIcon;
    LevelPtr LevelActuel;
    int indexPerso = 0;
    int vie = 0;
    VieProperty Vie{this};
    sk::Ref<sk::GameObject> player;
    sk::Ref<sk::Text> TxtStars, TxtDecompte, TxtLevel, TxtInfoGame, TxtVie, TxtPiece;
    float decompte = 0.0f;
    float decompteGeneral = 0.0f;
    sk::Ref<sk::Text> TxtPomme, TxtBanane;
    int nombre_Banane = 0;
    int nombre_Pomme = 0;
    sk::Ref<sk::Image> PanelPommeColor, PanelBananeColor, PanelStarsColor;
    bool paramettreIdle = false;     // the character's opening idle is over: the clock may run
    bool PartieLancer = false;
    int pieceRecolt = 0;
    int starsRecolter = 0;
    sk::TemplateRef Stars;           // a star
    sk::TemplateRef Piece;           // a coin
    std::vector<glm::vec3> SpawnPiecesPosition;
    sk::Ref<sk::GameObject> PanelLose;
    bool DestinationAfficher = false;
    sk::Ref<GestionSon> soundManager;
    bool sonTimerOff = false;
    bool CleanLife = false;
    bool CleanTime = false;
    sk::Ref<GestionAnim> GAnim;
    bool rewardPrefabSpawned = false;
    sk::Ref<sk::GameObject> positionRewardPopup;
    sk::TemplateRef arrowRougeGO, arrowBleuGO;
    int timeToCheckArrow = 20;

    // The completion mark of the challenge panels, read by the win checks.
    static constexpr sk::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr sk::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    static bool IsGreen(const sk::Ref<sk::Image>& panel);

    // Spawns the chosen character at the first respawn point.
    void LoadJoueur();
    // Starts the level: challenge text, controls, music, coins, ad arrows, stars, the clock.
    void Lancement();
    // Writes the challenge text into the info line.
    void MessageDefis();
    // true: one coin more; false: one star more.
    void UpNombreStarsRecolter(bool pieceOrStars);
    void CustomMessage(const std::string& msg);
    void MasqueInfo();
    void SetVie(int value);
    // One respawn costing `_vie` lives; returns the lives left.
    int RespawnPlayer(int _vie);
    void PlayerLoser();
    void ContinuGame();
    void AfficheFinish();
    void GameOver();
    // Seconds of play since the countdown started (paused time does not count).
    float TempsJoue() const;
    void SaveElementRecolter();
    void CheckPointArriver();
    void CheckForReward(const std::string& booster);
    void BalanceRewardFB();

    // Scheduled by name.
    void SpawnStars();
    void CheckAdToSpawnArrow();

    void Awake() override;
    void Start() override;
    void Update() override;

    // How many respawns started their grace; tests read which points were picked through this.
    const std::vector<glm::vec3>& respawnHistory() const { return respawnHistory_; }

private:
    double lancement_ = -1.0;   // game time at which play started (-1: not yet)
    void Decompte();
    void CheckDefis();
    void StarWinCheck();
    void StarFlagCheck();
    void FruitWinCheck();
    bool FruitsComplete(bool requireOne) const;
    void ShowDecompteAfterFrame();
    void StarSetUp(bool flag);
    void UpdateFruitPanel(const sk::Ref<sk::Text>& txt, const sk::Ref<sk::Image>& panel, int got, int need);
    void Won();
    glm::vec3 RandomPointIn(sk::GameObject& field);
    std::vector<sk::GameObject*> StarFields() const;
    void SetPlayerUntouchable(bool on);
    sk::Sequence Coins();
    sk::Sequence RespawnGrace();
    void ShowControls(bool on);
    bool AdvertAvailable() const;
    void FindCollaborators();

    std::vector<glm::vec3> respawnHistory_;
};

}  // namespace skarvel

/*
 * Plays levels by feeding scripted input and pressing the game's own buttons. Each Sample call
 * first lets Think choose a phase from the loaded scenes and act on it, then passes the script on
 * to the input frame. In a level the steering drives the script; on the result screen and in the
 * menu the axes are cleared, and buttons or a launch request move the game on. A change of phase
 * resets the flags that keep a result from being reported, or a button from being pressed, twice.
 * Stop ends the run, sets the exit code and asks the game to quit.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "levels/LevelGame.h"
#include "levels/QuitRequest.h"
#include "player/GestionneurOnePlayer.h"
#include "stage/Finish.h"
#include "stage/Pause.h"

namespace skarvel {

namespace {

constexpr double kMenuSettle = 1.5;     // seconds in the menu before pressing a tile
constexpr double kResultSettle = 1.0;   // seconds on the result screen after the payout
constexpr double kButtonsLate = 12.0;   // no Next/Replay by then: the way back is the menu

GestionGame* State(sk::World& world) {
    if (GestionGame* g = GestionGame::Instance()) return g;
    return world.FindObjectOfType<GestionGame>(true);
}

// False covers a missing, inactive or refusing button alike; OnResult keeps the answer in pressed_
// and so tries again on the next frame.
bool Press(const sk::Ref<sk::GameObject>& object) {
    if (!object || !object->activeInHierarchy()) return false;
    auto* button = object->GetComponent<sk::Button>();
    return button && button->Press();
}

// What most likely cost the life just lost at `p`: the water, or the nearest hazard.
std::string WhatHit(sk::World& world, const glm::vec3& p) {
    // Height is tested first, so a life lost at y = -0.7 right beside a car still counts as the
    // water.
    if (p.y < -0.6f) return "the water";
    std::string best = "a fall";
    // A hazard must be closer than 6 units, and the limit shrinks to each nearer one: of two at 5
    // and 3 units the second is named, and with none in reach it stays a fall.
    float bestD = 6.0f;
    for (const char* tag : {"Animal", "Car", "ItemDestructeur", "Obstacle"})
        for (sk::GameObject* o : world.FindGameObjectsWithTag(tag)) {
            if (!o->activeInHierarchy()) continue;
            const float d = glm::length(o->transform.position() - p);
            if (d < bestD) {
                bestD = d;
                best = std::string(tag) + " " + o->name;
            }
        }
    return best;
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

Autopilot::Autopilot(sk::World& world, AutopilotOptions options)
    : world_(world), options_(std::move(options)), steering_(options_.seed) {}

double Autopilot::gameSecondsPerWallSecond() const {
    const double wall = std::chrono::duration<double>(lastSample_ - firstSample_).count();
    // 120 game seconds over 4 wall seconds give 30; a single sample spans no time and gives 0.
    return wall > 0.0 ? (world_.time().time - firstGameTime_) / wall : 0.0;
}

double Autopilot::Now() const { return world_.time().unscaledTime; }

void Autopilot::Sample(sk::InputFrame& frame) {
    const auto now = std::chrono::steady_clock::now();
    if (sampled_) {
        slowest_ = std::max(slowest_, std::chrono::duration<double>(now - lastSample_).count());
    } else {
        sampled_ = true;
        firstSample_ = now;
        firstGameTime_ = world_.time().time;
    }
    lastSample_ = now;
    // Thinking comes before the script is sampled, so a decision reaches this very frame; after a
    // stop the script is still sampled, with its axes cleared.
    if (!done_) Think();
    script_.Sample(frame);
}

void Autopilot::Stop(int code, const std::string& why) {
    // Without this the last steering direction would stay in the script, which Sample goes on
    // reading until the game has quit.
    script_.ClearAxes();
    done_ = true;
    exitCode_ = code;
    if (!why.empty() && options_.onMessage) options_.onMessage(why);
    if (auto* quit = world_.Get<QuitRequest>()) quit->requested = true;
}

void Autopilot::CloseAdverts() {
    adverts_.Update(world_, Now());
}

void Autopilot::Think() {
    CloseAdverts();
    sk::SceneManager& scenes = world_.scenes();
    Phase now = Phase::Menu;
    // The result scene is tested first, so it wins when the level's scene is loaded as well.
    if (scenes.IsLoaded("FinishLevel"))
        now = Phase::Result;
    else if (scenes.IsLoaded("MainGame"))
        now = Phase::Level;
    if (now != phase_) {
        phase_ = now;
        phaseSince_ = Now();
        reported_ = pressed_ = false;
        if (now == Phase::Level) {
            GestionGame* g = State(world_);
            level_ = g && g->Actuel_Level ? g->Actuel_Level->Level : std::string("?");
            levelStart_ = world_.time().time;
            wallStart_ = std::chrono::steady_clock::now();
            steering_.Reset();
            // -1 means no count yet: the first frame of a level only records its lives, so
            // starting with fewer than the previous level had is not taken for a loss.
            lastLives_ = -1;
            lastHit_.clear();
            const ParametreLevels* l = g && g->Actuel_Level ? g->Actuel_Level.get() : nullptr;
            // The deadline runs on unscaled time, so a paused level still reaches it; with level
            // clocks of 90 and 120 seconds it lies 120 seconds plus the slack ahead.
            limit_ = Now() + options_.levelSlack + (l ? std::max(l->decompte, l->decompteGeneral) : 0.0f);
            if (l && l->isComingSoon) {
                Stop(0, "reached the coming-soon entry");
                return;
            }
        }
    }
    switch (phase_) {
    case Phase::Level:
        InLevel();
        break;
    case Phase::Result:
        script_.ClearAxes();
        if (Finish* f = world_.FindObjectOfType<Finish>()) OnResult(*f);
        break;
    case Phase::Menu:
        script_.ClearAxes();
        InMenu();
        break;
    }
}

void Autopilot::InLevel() {
    if (Now() > limit_) {
        Stop(2, "level " + level_ + " never reached its result screen (the bot was heading for: " +
                    (goalSeen_.empty() ? std::string("nothing") : goalSeen_) + ")");
        return;
    }
    // Out of lives: once the lose panel offers its buttons, home to the result screen.
    if (Pause* pause = world_.FindObjectOfType<Pause>(); pause && !pause->FillAmout && pause->GO_BtnHome &&
                                                           pause->GO_BtnHome->activeInHierarchy()) {
        if (homeSince_ < 0.0) homeSince_ = Now();
        // Exit is the way out when the button does not take the press. homeSince_ is kept, so this
        // repeats each frame while the panel stays up.
        if (Now() - homeSince_ > kResultSettle && !Press(pause->GO_BtnHome)) pause->Exit();
        return;
    }
    homeSince_ = -1.0;
    auto* level = world_.FindObjectOfType<GestionneurOnePlayer>();
    if (!level) return;
    steering_.Drive(world_, *level, script_);
    if (level->player) {
        const glm::vec3 p = level->player->transform.position();
        if (lastLives_ >= 0 && level->vie < lastLives_) {
            char at[64];
            // Uses the previous frame's position, since the character may have been moved by the
            // time the lower count is seen.
            std::snprintf(at, sizeof at, " at x=%.0f z=%.0f", lastPos_.x, lastPos_.z);
            lastHit_ = WhatHit(world_, lastPos_) + at;
            if (std::getenv("SKARVEL_BOT_TRACE"))
                std::fprintf(stderr, "trace %s life lost to %s (%s)\n", level_.c_str(), lastHit_.c_str(),
                             steering_.debug().c_str());
        }
        lastLives_ = level->vie;
        lastPos_ = p;
    }
    if (!steering_.goal().empty() && level->player) {
        const glm::vec3 p = level->player->transform.position();
        char at[64];
        std::snprintf(at, sizeof at, " at x=%.0f z=%.0f", p.x, p.z);
        // Left alone while the steering has no goal, so the time-out and loss messages can name
        // the last one.
        goalSeen_ = steering_.goal() + at;
    }
    // SKARVEL_BOT_TRACE=1: one line a second of what the bot is at, for working on a map.
    static const bool trace = std::getenv("SKARVEL_BOT_TRACE") != nullptr;
    // The variable's value is also the interval in seconds: 0.5 traces twice a second, while 0, a
    // negative or text that is no number falls back to 1.
    static const double traceEvery = [] {
        const double every = trace ? std::atof(std::getenv("SKARVEL_BOT_TRACE")) : 0.0;
        return every > 0.0 ? every : 1.0;
    }();
    if (trace && level->player && world_.time().time >= nextTrace_) {
        nextTrace_ = world_.time().time + traceEvery;
        const glm::vec3 p = level->player->transform.position();
        std::fprintf(stderr, "trace %s t=%.1f pos=(%.1f,%.1f,%.1f) goal=%s lives=%d stars=%d pom=%d ban=%d clock=%.0f %s\n",
                     level_.c_str(), world_.time().time - levelStart_, p.x, p.y, p.z, steering_.goal().c_str(),
                     level->vie, level->starsRecolter, level->nombre_Pomme, level->nombre_Banane, level->decompte,
                     steering_.debug().c_str());
    }
}

void Autopilot::OnResult(Finish& finish) {
    GestionGame* g = State(world_);
    if (!g) return;
    if (!reported_) {
        // The settling second counts from the arrival on the result screen, so a payout that takes
        // longer adds no further wait.
        if (!finish.paid() || finish.countingUp() || Now() - phaseSince_ < kResultSettle) return;
        reported_ = true;
        // Counted once per result thanks to reported_; InMenu stays idle while this is 0.
        ++played_;
        const bool won = g->PlayerWinner;
        if (won)
            ++won_;
        else if (firstLoss_.empty()) {
            firstLoss_ = level_;
            firstLossGoal_ = goalSeen_;
            firstLossHit_ = lastHit_;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        // A loss prints stars=0 whatever the screen holds, and a life count of -1 prints as 0.
        lastLine_ = level_ + (won ? " won" : " lost") + " stars=" + std::to_string(won ? finish.etoiles() : 0) +
                    " coins=" + std::to_string(g->Piece_RecolterEnjeu) + " lives=" +
                    std::to_string(std::max(0, g->viePlayerAfterStage)) + " game_s=" +
                    Fixed(world_.time().time - levelStart_) + " wall_s=" + Fixed(wall);
        if (options_.onLine) options_.onLine(lastLine_);
        if (!won && options_.onMessage)
            options_.onMessage(level_ + " was lost while heading for " + goalSeen_ +
                               (lastHit_.empty() ? std::string() : "; last life lost to " + lastHit_));
        if (!options_.campaign) {
            // A lost level ends with code 0 too: the code says that a result was reached, the
            // printed line says which.
            Stop(0, "");
            return;
        }
    }
    if (pressed_) return;
    if (g->PlayerWinner) {
        pressed_ = Press(finish.BtnNext);
    } else if (g->nb_essai > 0) {
        pressed_ = finish.BtnReplay && Press(sk::Ref<sk::GameObject>(&finish.BtnReplay->gameObject()));
    } else {
        Stop(0, "no attempt left after " + level_);
        return;
    }
    // A screen that offers neither (the first-run welcome) leads on by itself; failing that, the menu.
    if (!pressed_ && Now() - phaseSince_ > kButtonsLate) pressed_ = Press(finish.BtnMenu);
}

void Autopilot::InMenu() {
    // The first level is started by the host; the bot picks up from the menu only between levels.
    if (!options_.campaign || played_ == 0 || pressed_ || Now() - phaseSince_ < kMenuSettle) return;
    GestionGame* g = State(world_);
    if (!g) return;
    const std::string next = g->SelectionMaxLevel();
    LevelGame* catalogue = g->TousLesLevels.get();
    if (LevelPtr l = catalogue ? catalogue->Find(next) : nullptr; !l || l->isComingSoon) {
        Stop(0, "reached the coming-soon entry");
        return;
    }
    std::string why;
    // pressed_ blocks a second launch while the menu is still up. Running out of attempts is a
    // normal end with code 0; other refusals end with 2.
    switch (LevelLaunchRequest(next).Start(world_, why)) {
    case LevelLaunchRequest::Outcome::Started:
        pressed_ = true;
        break;
    case LevelLaunchRequest::Outcome::NoAttempts:
        Stop(0, why);
        break;
    default:
        Stop(2, why);
        break;
    }
}

}  // namespace skarvel

/*
 * Draws the race standings into a pool of row objects and redraws them as the room changes. Start
 * hides the table outside a race; otherwise it subscribes to the network service and calls
 * Refresh, which the room callbacks then call again. Refresh captures the room into RaceStandings,
 * creates the rows it lacks and rewrites those in use. The service is handed a raw pointer to this
 * table, so the subscription has to end before the table does.
 */
#include "multiplayer/Classement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/ParametreLevels.h"
#include "multiplayer/ClassementRow.h"
#include "multiplayer/ProfilePhoto.h"
#include "multiplayer/RaceStandings.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
void Put(const sk::Ref<sk::Text>& t, const std::string& s, const sk::Color& c) {
    if (!t) return;
    t->text = s;
    t->color = c;
}
}  // namespace

// Covers a table destroyed without OnDestroy. When OnDestroy has run, listening_ is already null
// and nothing is removed a second time.
Classement::~Classement() {
    if (listening_) listening_->RemoveCallbacks(this);
}

sk::net::NetworkService* Classement::Net() const { return world().Get<sk::net::NetworkService>(); }

void Classement::Start() {
    GestionGame* g = GestionGame::Instance(world());
    // Returning before the subscription leaves listening_ null, so a hidden table gets no room
    // callbacks.
    if (!g || !g->Multijoueur || !RaceStandings::Of(world())) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* net = Net()) {
        listening_ = net;
        net->AddCallbacks(this);
    }
    Refresh();
}

void Classement::OnDestroy() {
    if (listening_) listening_->RemoveCallbacks(this);
    listening_ = nullptr;
}

void Classement::OnPlayerPropertiesUpdate(const sk::net::NetPlayer&, const std::vector<std::string>&) { Refresh(); }

void Classement::OnPlayerLeftRoom(const sk::net::NetPlayer&) { Refresh(); }

std::string Classement::Taken(const RacerStanding& r, const ParametreLevels* level) {
    if (!level) return std::to_string(r.taken());
    const bool stars = level->stars || level->CR_Stars || level->PA_Stars || level->CR_PA_Stars;
    // Panier gates the whole fruit goal, and each kind adds its number only when its own flag is
    // set. With 6 stars and 3 Pomme asked, a racer holding 4 stars and 2 pommes reads "4/6 2/3"; a
    // level asking for neither gives "-".
    const int fruitGoal = level->Panier ? (level->Pomme ? level->Nb_Pomme : 0) + (level->Banane ? level->Nb_Banane : 0) : 0;
    std::string s;
    if (stars) s = std::to_string(r.stars) + "/" + std::to_string(level->_NbStars);
    if (fruitGoal > 0) s += (s.empty() ? "" : " ") + std::to_string(r.pommes + r.bananes) + "/" + std::to_string(fruitGoal);
    return s.empty() ? "-" : s;
}

void Classement::Refresh() {
    RaceStandings* standings = RaceStandings::Of(world());
    if (!standings) return;
    // Outside a room nothing new is captured, and the table shows the rows RaceStandings already
    // holds.
    if (auto* net = Net(); net && net->InRoom()) standings->Capture(*net);
    const GestionGame* g = GestionGame::Instance(world());
    const ParametreLevels* level = g && g->Actuel_Level ? g->Actuel_Level.get() : nullptr;
    const int me = Net() ? Net()->LocalPlayer().actorNumber : 0;
    const auto& rows = standings->rows();
    sk::Transform* parent = content ? &content->transform : &transform();
    // Rows are only ever added, then reused by index on later calls; surplus ones are hidden
    // below, not destroyed. The RowPrefab test and the break stop the loop from running forever
    // when no row can be made.
    while (rows_.size() < rows.size() && RowPrefab) {
        sk::GameObject* row = world().Instantiate(RowPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        if (!row) break;
        row->transform.localScale = glm::vec3(1.0f);
        if (auto* rt = row->GetComponent<sk::RectTransform>()) rt->sizeDelta.y = rowHeight;
        rows_.emplace_back(row);
    }
    // Loaded once per refresh, ahead of the loop, because only the local racer's row uses it.
    const std::string photo = ProfilePhoto::Load(world(), 128);
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto* row = rows_[i] ? rows_[i]->GetComponent<ClassementRow>() : nullptr;
        if (!row) continue;
        if (i >= rows.size()) {
            row->gameObject().SetActive(false);
            continue;
        }
        const RacerStanding& r = rows[i];
        row->gameObject().SetActive(true);
        row->actor = r.actor;
        const sk::Color tint = RaceStandings::RacerColor(r.seat);
        const sk::Color white = sk::Color::White();
        Put(row->TxtPlace, RaceStandings::Ordinal(r.place), r.place == 1 && !r.out ? sk::Color::Green() : white);
        Put(row->TxtName, r.name, tint);
        Put(row->TxtTaken, Taken(r, level), white);
        Put(row->TxtTime, r.out ? "out" : r.finished ? RaceStandings::Clock(r.time) : "-", r.out ? sk::Color::Red() : white);
        // A negative number brings its own sign, so only zero and above get a plus: 2 reads "+2",
        // 0 reads "+0" and -1 reads "-1" in red.
        Put(row->TxtKeys, (r.keys >= 0 ? "+" : "") + std::to_string(r.keys), r.keys < 0 ? sk::Color::Red() : white);
        if (row->ImgProfil) {
            if (r.actor == me && !photo.empty()) {
                row->ImgProfil->sprite.name = photo;
                row->ImgProfil->color = white;
            } else {
                row->ImgProfil->color = tint;
            }
        }
        if (row->Background && r.actor == me) row->Background->color.a = 0.95f;
    }
    // The table is as tall as its rows.
    const auto* group = content ? content->GetComponent<sk::LayoutGroup>() : nullptr;
    // The height follows the layout group's own measure of the rows plus a margin of 12; without a
    // group on content the table keeps the size it has.
    if (auto* rt = GetComponent<sk::RectTransform>(); rt && group) rt->sizeDelta.y = group->PreferredLength() + 12.0f;
}

std::vector<ClassementRow*> Classement::Rows() const {
    std::vector<ClassementRow*> out;
    // Hidden surplus rows are passed over, so the result matches what the last Refresh put on
    // show.
    for (const auto& r : rows_)
        if (r && r->activeSelf())
            if (auto* row = r->GetComponent<ClassementRow>()) out.push_back(row);
    return out;
}

std::string Classement::Describe(const ClassementRow& row) {
    auto text = [](const sk::Ref<sk::Text>& t) { return t ? t->text : std::string("?"); };
    return text(row.TxtPlace) + " " + text(row.TxtName) + " " + text(row.TxtTaken) + " " + text(row.TxtTime) + " " +
           text(row.TxtKeys);
}

}  // namespace skarvel

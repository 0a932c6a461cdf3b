// The coin shop of the real menu: rows from the shipped article list, their tints, the
// confirmation, what each article buys, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/LoadContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/Menu.h"
#include "progression/Shopping.h"
#include "progression/prefabMarchandise.h"

namespace skarvel::test {
namespace {

// Open brings the menu to a shop with a known number of coins. Row, Article and Tint then look
// things up by the article's name, so no test depends on the order of the shipped list.
class Shop : public ::testing::Test {
protected:
    // Opens the menu with `coins` and shows the shop, which fills itself on its first frame.
    void Open(int coins) {
        // The coins are set after the first frame and before the shop is shown, because the rows
        // take their tints from the coins when they are filled.
        game.RunFrames(1);
        game.State().PieceTotal = coins;
        shop = game.World().FindObjectOfType<Shopping>(true);
        ASSERT_NE(shop, nullptr);
        game.World().FindObjectOfType<Menu>(true)->AfficheShop();
        game.RunFrames(2);
        // One row per article; the lookups by name below count on it.
        ASSERT_EQ(shop->rows().size(), shop->marchandises.size());
    }
    // A reference has to be returned even when no row matches, so the test is marked as failed and
    // the first row stands in. There must be at least one row.
    prefabMarchandise& Row(const std::string& nom) {
        for (auto& r : shop->rows())
            if (r && r->txtNom && r->txtNom->text == nom) return *r;
        ADD_FAILURE() << "no row " << nom;
        return *shop->rows().front();
    }
    // The name must be in the list, as the result of the search is used without a test for the
    // end.
    const Marchandises& Article(const std::string& nom) {
        return *std::find_if(shop->marchandises.begin(), shop->marchandises.end(),
                             [&](const Marchandises& m) { return m.Nom == nom; });
    }
    sk::Color Tint(const std::string& nom) { return Row(nom).gameObject().GetComponent<sk::Image>()->color; }
    bool ConfirmShown() { return shop->PanelConfirme && shop->PanelConfirme->activeSelf(); }
    // Counts the one-shot sounds of this name in the silent backend's whole log, so the number is
    // a total for the test so far and not for the last action.
    int Cues(const std::string& clip) {
        auto* silent = game.World().GetSystem<sk::AudioSystem>()->silent();
        return static_cast<int>(std::count_if(silent->log().begin(), silent->log().end(), [&](auto& e) {
            return e.event == sk::SilentAudioBackend::Event::OneShot && e.clip == clip;
        }));
    }

    // A returning player: no tutorial over the menu.
    static HeadlessOptions Returning() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}};
        return o;
    }
    HeadlessGame game{Returning()};
    Shopping* shop = nullptr;
};

TEST_F(Shop, ShipsTheSixArticlesEachWithAPriceAndAQuantity) {
    Open(0);
    std::vector<std::string> names;
    for (auto& m : shop->marchandises) {
        names.push_back(m.Nom);
        EXPECT_GT(m.nombre, 0) << m.Nom;
        EXPECT_GT(m.prix, 0) << m.Nom;
        EXPECT_FALSE(m.image.empty()) << m.Nom;
    }
    std::sort(names.begin(), names.end());
    // Compared in sorted order, so the shipped list may be rearranged without touching this test.
    EXPECT_EQ(names, (std::vector<std::string>{"Finder", "Keys", "Life", "Magic Box", "Magnet", "Turbo"}));
    EXPECT_EQ(Row("Turbo").txtprix->text, std::to_string(Article("Turbo").prix));
}

// One article and the counter it must raise. The name is kept apart from the article because a
// test name can't hold the space of "Magic Box".
struct BuyCase {
    const char* name;
    const char* article;
    // A pointer to member, so one test body can read a different counter of GestionGame for each
    // article.
    int GestionGame::*field;
};

// Shop is already a ::testing::Test, so only the parameter interface is added; TestWithParam would
// bring in that base a second time.
class ShopBuys : public Shop, public ::testing::WithParamInterface<BuyCase> {};

// Each article at exactly the player's coins: affordable tint, bought through its row, 0 left.
TEST_P(ShopBuys, AnArticleAtExactlyThePlayersCoinsIsBoughtAndLeavesNone) {
    const BuyCase& c = GetParam();
    game.RunFrames(1);
    // The price has to be known before Open, which takes the coins, and the shop member is still
    // null here, hence the separate lookup.
    const int price = [&] {
        Shopping* s = game.World().FindObjectOfType<Shopping>(true);
        for (auto& m : s->marchandises)
            if (m.Nom == c.article) return m.prix;
        return -1;
    }();
    Open(price);
    GestionGame& g = game.State();
    const int before = g.*c.field;
    const int attempts = g.nb_essai;
    // Coins equal to the price count as enough: the limit is "at least", not "more than".
    EXPECT_EQ(Tint(c.article), shop->Clrdispo);

    ASSERT_TRUE(Row(c.article).btn->Press());
    EXPECT_TRUE(ConfirmShown());
    // Buy is called directly here; ShopClicks goes through the button on the panel.
    shop->Buy();
    EXPECT_EQ(g.*c.field, before + Article(c.article).nombre);
    EXPECT_EQ(g.PieceTotal, 0);
    EXPECT_EQ(g.nb_essai, attempts);   // "Life" is crystals, never attempts
    EXPECT_EQ(game.Store().GetInt("Pieces"), 0);
    EXPECT_EQ(Cues("ui_buy_success"), 1);
    // The panel is given 1.2 seconds to close after a purchase.
    game.RunFor(1.2);
    EXPECT_FALSE(ConfirmShown());
}

std::vector<BuyCase> BuyCases() {
    return {{"Keys", "Keys", &GestionGame::Keys},           {"Turbo", "Turbo", &GestionGame::Turbo},
            {"Finder", "Finder", &GestionGame::Finder},     {"Magnet", "Magnet", &GestionGame::Magnet},
            {"Life", "Life", &GestionGame::CristalDeVie},   {"MagicBox", "Magic Box", &GestionGame::CubeMagic}};
}
INSTANTIATE_TEST_SUITE_P(Shop, ShopBuys, ::testing::ValuesIn(BuyCases()), [](auto& i) { return i.param.name; });

TEST_F(Shop, TooFewCoinsAtTheClickPlaysTheRefusalAndOpensNothing) {
    Open(10);
    EXPECT_EQ(Tint("Turbo"), shop->ClrNonDispo);
    // The card can still be pressed when the coins are short; the refusal is the sound and the
    // missing panel.
    Row("Turbo").btn->Press();
    EXPECT_FALSE(ConfirmShown());
    EXPECT_EQ(Cues("ui_denied"), 1);
    EXPECT_EQ(game.State().PieceTotal, 10);
}

TEST_F(Shop, AnUnknownArticleOpensTheConfirmationButBuyingLeavesEverythingAndThePanelOpen) {
    Open(1000);
    GestionGame& g = game.State();
    // Open changes the coins in memory only, so the stored amount is noted here and need not be
    // 1000.
    const int storedCoins = game.Store().GetInt("Pieces");
    // 100 is well within the 1000 coins, which leaves the unknown name as the one reason to
    // refuse.
    shop->ConfirmeAcheterAvecCoins(3, 100, "Gold");
    ASSERT_TRUE(ConfirmShown());
    shop->Buy();
    // Longer than the 1.2 seconds in which the panel closes elsewhere, so a late close would be
    // caught.
    game.RunFor(1.5);
    EXPECT_TRUE(ConfirmShown());
    EXPECT_EQ(g.PieceTotal, 1000);
    EXPECT_EQ(Cues("ui_buy_success"), 0);
    EXPECT_EQ(game.Store().GetInt("Pieces"), storedCoins);
}

TEST_F(Shop, RowTintsFollowTheCoinsLeftAfterAPurchase) {
    // Exactly one "Life" can be paid for, so the purchase leaves 0 coins and turns every row, its
    // own included, to the unaffordable tint.
    const int life = [&] {
        game.RunFrames(1);
        for (auto& m : game.World().FindObjectOfType<Shopping>(true)->marchandises)
            if (m.Nom == "Life") return m.prix;
        return 0;
    }();
    Open(life);
    EXPECT_EQ(Tint("Life"), shop->Clrdispo);
    Row("Life").btn->Press();
    shop->Buy();
    ASSERT_EQ(game.State().PieceTotal, 0);
    // Nothing is affordable any more, and every card says so at once.
    for (auto& r : shop->rows()) EXPECT_EQ(r->gameObject().GetComponent<sk::Image>()->color, shop->ClrNonDispo);
}

// What a person does with the mouse: a click on the card, then a double click, or ten fast clicks,
// on BUY. The confirmation asked once, so it buys once.
class ShopClicks : public Shop, public ::testing::WithParamInterface<int> {};

TEST_P(ShopClicks, ManyClicksOnOneConfirmationBuyOnce) {
    // Enough for ten purchases: another test here opens the confirmation for Turbo with 300 coins,
    // so ten cost at most 3000. Lack of coins can't be what stops the extra clicks.
    Open(5000);
    game.RunFor(0.6);   // the shop has slid in
    GestionGame& g = game.State();
    const int turbo = g.Turbo;
    auto& ui = sk::UISystem::Of(game.World());
    // The click goes through the UI system, as a mouse click does, and not straight to the
    // button's Press.
    ASSERT_TRUE(ui.Click(*Row("Turbo").btn));
    ASSERT_TRUE(ConfirmShown());
    EXPECT_EQ(shop->txtQuestion->text, Shopping::Question(Article("Turbo").nombre, Article("Turbo").prix, "Turbo"));
    EXPECT_NE(shop->txtQuestion->text.find(std::to_string(Article("Turbo").prix) + " coins"), std::string::npos);
    game.RunFor(0.5);   // the panel has slid in
    auto* confirm = game.World().Find("CanvasMenu/PanelShop/PanelConfirme/BtnConfirm");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(ui.Click(*confirm->GetComponent<sk::Button>()));
    const int clicks = GetParam();
    // The first click is already made, so the loop adds clicks - 1. For 2 the second lands in the
    // same frame; for 10 a frame runs after each of the nine others, while the panel is reacting.
    for (int i = 1; i < clicks; ++i) {
        // The result is ignored, since a later click may find the button no longer taking any.
        ui.Click(*confirm->GetComponent<sk::Button>());
        if (clicks > 2) game.RunFrames(1);   // ten clicks spread over a few frames
    }
    game.RunFor(1.5);
    EXPECT_EQ(g.Turbo, turbo + Article("Turbo").nombre);
    EXPECT_EQ(g.PieceTotal, 5000 - Article("Turbo").prix);
    EXPECT_EQ(Cues("ui_buy_success"), 1);
    EXPECT_FALSE(ConfirmShown());
}
INSTANTIATE_TEST_SUITE_P(Shop, ShopClicks, ::testing::Values(2, 10),
                         [](auto& i) { return i.param == 2 ? std::string("DoubleClick") : std::string("TenFastClicks"); });

TEST_F(Shop, TooFewCoinsSaysSoOnTheInfoLineThenPutsItBack) {
    Open(10);
    game.RunFor(0.6);
    const std::string info = shop->txtInfo->text;
    ASSERT_TRUE(sk::UISystem::Of(game.World()).Click(*Row("Turbo").btn));
    EXPECT_FALSE(ConfirmShown());
    // rfind with position 0 matches only at the start, so this asks whether the line begins with
    // these words.
    EXPECT_EQ(shop->txtInfo->text.rfind("Not enough coins", 0), 0u) << shop->txtInfo->text;
    EXPECT_NE(shop->txtInfo->text.find("you have 10"), std::string::npos);
    // The notice is temporary: after 3.2 seconds the line must hold the text noted before the
    // click.
    game.RunFor(3.2);
    EXPECT_EQ(shop->txtInfo->text, info);
}

// The coins are checked again in Buy, not only at the card. 300 is enough to open the confirmation
// and the 100 left after RemovePieces is not, so the test needs a price for Turbo from 101 to 300.
TEST_F(Shop, CoinsSpentWhileConfirmingBuyNothingAndSayNoButThePanelCloses) {
    Open(300);
    GestionGame& g = game.State();
    const int turbo = g.Turbo;
    Row("Turbo").btn->Press();
    ASSERT_TRUE(ConfirmShown());
    g.RemovePieces(200);   // spent elsewhere meanwhile
    shop->Buy();
    EXPECT_EQ(g.Turbo, turbo);
    EXPECT_EQ(g.PieceTotal, 100);
    EXPECT_EQ(game.Store().GetInt("Pieces"), 100);   // still saved
    EXPECT_EQ(Cues("ui_buy_success"), 0);
    EXPECT_EQ(Cues("ui_denied"), 1);
    game.RunFor(1.2);
    EXPECT_FALSE(ConfirmShown());
}

// Cancelling hides the panel but does not clear the article's name, so _nom must not be read as a
// sign that a confirmation is open.
TEST_F(Shop, CancellingClosesThePanelAndKeepsThePendingPurchase) {
    Open(1000);
    Row("Finder").btn->Press();
    shop->AnnuleConfirmation();
    game.RunFor(1.2);
    EXPECT_FALSE(ConfirmShown());
    EXPECT_EQ(shop->_nom, "Finder");
    EXPECT_EQ(game.State().PieceTotal, 1000);
}

struct ArticleFault {
    const char* name;
    const char* json;
    const char* mentions;   // what the error must name
};
class ShopArticleFaults : public ::testing::TestWithParam<ArticleFault> {};

// The field's registered reader is called directly on a Shopping that belongs to no world, with a
// list already in it. A refused list must leave that old list in place and name the faulty spot in
// err.
TEST_P(ShopArticleFaults, ABrokenArticleListIsRefusedWithWhereItIsBroken) {
    HeadlessOptions o;
    o.scene = "";
    HeadlessGame game(o);
    const sk::FieldInfo* field = sk::ComponentRegistry::Global().Find("Shopping")->FindField("marchandises");
    ASSERT_NE(field, nullptr);
    Shopping shop;
    shop.marchandises = {{"Keys", 1, 1, {}}};
    sk::LoadContext ctx;
    ctx.world = &game.World();
    std::string err;
    EXPECT_FALSE(field->read(shop, sk::Json::parse(GetParam().json), ctx, err));
    EXPECT_NE(err.find(GetParam().mentions), std::string::npos) << err;
    ASSERT_EQ(shop.marchandises.size(), 1u) << "nothing is half-read";
    EXPECT_EQ(shop.marchandises[0].Nom, "Keys");
}
// The field takes either the list itself or a string naming a file of the asset folder; the last
// two cases are such strings. Articles are counted from 0 in the messages, so "article 1" is the
// second one.
INSTANTIATE_TEST_SUITE_P(
    Shop, ShopArticleFaults,
    ::testing::Values(
        ArticleFault{"NegativePrice", R"([{"Nom": "Keys", "nombre": 1, "prix": 5}, {"Nom": "Turbo", "nombre": 2, "prix": -3}])",
                     "article 1 'Turbo': field 'prix'"},
        ArticleFault{"UnknownField", R"([{"Nom": "Keys", "nombre": 1, "prix": 5, "colour": 2}])", "unknown field 'colour'"},
        ArticleFault{"NoName", R"([{"nombre": 1, "prix": 5}])", "article 0: field 'Nom'"},
        ArticleFault{"MissingFile", R"("shop/none.json")", "shop/none.json"},
        ArticleFault{"OutsideTheAssets", R"("../settings.db")", "not a file of the asset folder"}),
    [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test

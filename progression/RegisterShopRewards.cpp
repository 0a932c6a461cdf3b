/*
 * Binds the members of the shop, reward, character choice, settings and social components to the
 * field names used in scene data. The shop's article list is the one field with a custom reader:
 * it is either written in the scene or named as a file, and both ways end in the same article
 * checks. Each step puts its place in front of the error text, so a message leads from the file to
 * the article and its field. Members without a field here, such as the state of a running offer,
 * are not filled by this registration.
 */
#include "progression/RegisterShopRewards.h"

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/LoadContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "progression/CalendarExample.h"
#include "progression/ChangeSkin.h"
#include "progression/ChoixPerso.h"
#include "progression/GestionReward.h"
#include "progression/PersonnageBloqueDebloquer.h"
#include "progression/Recompense.h"
#include "progression/RewardPopup.h"
#include "progression/SettingsScreen.h"
#include "progression/SettingsScreenAudio.h"
#include "progression/Shopping.h"
#include "progression/prefabMarchandise.h"
#include "services/FBShareCompteur.h"
#include "services/FBscript.h"
#include "services/GestionneurMusique.h"
#include "services/social/OfflineSocialClient.h"

namespace skarvel {

namespace {

// An article: { "Nom": "Turbo", "nombre": 5, "prix": 100, "image": "bolt" }.
bool ReadArticle(const sk::Json& j, Marchandises& m, sk::LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an article object", false;
    // Nom alone is mandatory: without their keys, nombre and prix stay 0 and the picture keeps its
    // default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const sk::Json& v = it.value();
        const std::string where = "field '" + k + "': ";
        if (k == "Nom") {
            if (!v.is_string()) return err = where + "expected a string", false;
            m.Nom = v.get<std::string>();
        } else if (k == "nombre" || k == "prix") {
            // The type is tested before the value is read as a number, and the range is tested as
            // long long before narrowing to int. 1000000000 fits a 32-bit int, which ends at
            // 2147483647; 3000000000 would not and is refused here.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000000)
                return err = where + "expected a whole number from 0 to 1000000000", false;
            (k == "nombre" ? m.nombre : m.prix) = v.get<int>();
        } else if (k == "image") {
            // The codec leaves its reason in err. The right-hand side is built before the
            // assignment, so that reason survives behind the field name.
            if (!sk::FieldCodec<sk::PictureRef>::Read(v, m.image, ctx, err)) return err = where + err, false;
        } else {
            // Stops the load on a misspelt key, which would otherwise leave a default such as a
            // price of 0 unnoticed.
            return err = "unknown field '" + k + "'", false;
        }
    }
    if (m.Nom.empty()) return err = "field 'Nom': every article needs a name", false;
    return true;
}

// Reads the whole list or changes nothing: out is touched after the last article has passed. An
// empty list is valid and empties out.
bool ReadArticles(const sk::Json& list, std::vector<Marchandises>& out, sk::LoadContext& ctx, std::string& err) {
    if (!list.is_array()) return err = "expected a list of articles", false;
    std::vector<Marchandises> articles(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (!ReadArticle(list[i], articles[i], ctx, err)) {
            // Used in the message only. The entry may be the very thing that is malformed, so it
            // is tested as an object, for the key and for a string before Nom is read. A negative
            // price in the third article gives "article 2 'Turbo': field 'prix': expected a whole
            // number from 0 to 1000000000".
            std::string name = list[i].is_object() && list[i].contains("Nom") && list[i]["Nom"].is_string()
                                   ? " '" + list[i]["Nom"].get<std::string>() + "'"
                                   : std::string();
            return err = "article " + std::to_string(i) + name + ": " + err, false;
        }
    out = std::move(articles);
    return true;
}

}  // namespace

void RegisterShopRewardsComponents(sk::ComponentRegistry& registry) {
    registry.Register<Shopping>("Shopping")
        // The list in the scene, or the name of an article file of the asset folder
        // ("shop/articles.json": { "articles": [ ... ] }).
        .Custom("marchandises",
                [](Shopping& c, const sk::Json& j, sk::LoadContext& ctx, std::string& err) {
                    // Whatever is not a string is taken as the inline list; ReadArticles turns
                    // down a value that is no list.
                    if (!j.is_string()) return ReadArticles(j, c.marchandises, ctx, err);
                    const std::string rel = j.get<std::string>();
                    // The asset folder is found through the world, so a load without a world, or a
                    // world without an AssetLibrary, cannot follow a file name. An inline list
                    // does not need either.
                    sk::AssetLibrary* assets = ctx.world ? ctx.world->Get<sk::AssetLibrary>() : nullptr;
                    if (!assets) return err = "no asset folder to read '" + rel + "' from", false;
                    // The name has to be relative to the asset folder. The search for ".." covers
                    // the whole text, so a name like "a..b.json" is refused too.
                    if (rel.find("..") != std::string::npos || rel.empty() || rel[0] == '/')
                        return err = "'" + rel + "' is not a file of the asset folder", false;
                    // Kept apart from err, so that the file's path can be put in front of what
                    // ReadArticles reports.
                    std::string ferr;
                    auto doc = sk::AssetLibrary::ReadJson(assets->Path(rel), ferr);
                    if (!doc) return err = ferr, false;
                    // A file wraps its list in an object. A bare list, accepted when written in
                    // the scene, is refused here, and the key is tested before it is indexed
                    // below.
                    if (!doc->is_object() || !doc->contains("articles"))
                        return err = assets->Path(rel) + ": expected an object with 'articles'", false;
                    if (!ReadArticles((*doc)["articles"], c.marchandises, ctx, ferr))
                        return err = assets->Path(rel) + ": " + ferr, false;
                    return true;
                })
        .Field("prefab", &Shopping::prefab)
        .Field("content", &Shopping::content)
        .Field("PanelConfirme", &Shopping::PanelConfirme)
        .Field("menuUI", &Shopping::menuUI)
        .Field("gestionneur", &Shopping::gestionneur)
        .Field("gestionSon", &Shopping::gestionSon)
        .Field("Clrdispo", &Shopping::Clrdispo)
        .Field("ClrNonDispo", &Shopping::ClrNonDispo)
        .Field("txtQuestion", &Shopping::txtQuestion)
        .Field("txtInfo", &Shopping::txtInfo);
    registry.Register<prefabMarchandise>("prefabMarchandise")
        .Field("txtNom", &prefabMarchandise::txtNom)
        .Field("txtnombre", &prefabMarchandise::txtnombre)
        .Field("txtprix", &prefabMarchandise::txtprix)
        .Field("img", &prefabMarchandise::img)
        .Field("btn", &prefabMarchandise::btn)
        .Field("shop", &prefabMarchandise::shop);

    // Onep and objetReward describe the offer being made and have no field here.
    registry.Register<GestionReward>("GestionReward")
        .Field("GestionneurGame", &GestionReward::GestionneurGame)
        .Field("rewardPopupPrefab", &GestionReward::rewardPopupPrefab)
        .Field("rewardQuantite", &GestionReward::rewardQuantite)
        .Field("spawnPosition", &GestionReward::spawnPosition)
        .Field("SpriteLife", &GestionReward::SpriteLife);
    // The link back to GestionReward is set on spawn and detruit is closing state, so neither is a
    // field. Without a life in the data the popup keeps its default of 10 seconds.
    registry.Register<RewardPopup>("RewardPopup")
        .Field("TxtQuantite", &RewardPopup::TxtQuantite)
        .Field("imgReward", &RewardPopup::imgReward)
        .Field("life", &RewardPopup::life)
        .Field("txtLife", &RewardPopup::txtLife)
        .Field("isAdReward", &RewardPopup::isAdReward)
        .Field("AdContentReward", &RewardPopup::AdContentReward)
        .Field("FbContentRewards", &RewardPopup::FbContentRewards)
        .Field("txtFBMagnet", &RewardPopup::txtFBMagnet)
        .Field("txtFBFinder", &RewardPopup::txtFBFinder)
        .Field("txtFBTurbo", &RewardPopup::txtFBTurbo);
    registry.Register<Recompense>("Recompense")
        .Field("mainImage", &Recompense::mainImage)
        .Field("image2", &Recompense::image2)
        .Field("image3", &Recompense::image3)
        .Field("mainText", &Recompense::mainText)
        .Field("txt2", &Recompense::txt2)
        .Field("txt3", &Recompense::txt3);
    registry.Register<CalendarExample>("CalendarExample")
        .Field("gestion", &CalendarExample::gestion)
        .Field("popup", &CalendarExample::popup)
        .Field("centerOfScreen", &CalendarExample::centerOfScreen)
        .Field("calendarPanel", &CalendarExample::calendarPanel);

    registry.Register<ChoixPerso>("ChoixPerso")
        .Field("ListePersonnages", &ChoixPerso::ListePersonnages)
        .Field("index", &ChoixPerso::index)
        .Field("Cadenat", &ChoixPerso::Cadenat)
        .Field("BtnPlay", &ChoixPerso::BtnPlay)
        .Field("ElementDecort", &ChoixPerso::ElementDecort);
    // The name on the card is no field: InfoPerso takes the object's own name, so renaming the
    // object in the scene changes what the player reads. The texts of saut and glisser are put in
    // capitals when the card is written, so their case in the data makes no difference.
    registry.Register<PersonnageBloqueDebloquer>("PersonnageBloqueDebloquer")
        .Field("Disponible", &PersonnageBloqueDebloquer::Disponible)
        .Field("index", &PersonnageBloqueDebloquer::index)
        .Field("vitesse", &PersonnageBloqueDebloquer::vitesse)
        .Field("saut", &PersonnageBloqueDebloquer::saut)
        .Field("glisser", &PersonnageBloqueDebloquer::glisser)
        .Field("infoTxT", &PersonnageBloqueDebloquer::infoTxT);
    registry.Register<ChangeSkin>("ChangeSkin")
        .Field("skin", &ChangeSkin::skin)
        .Field("mesh", &ChangeSkin::mesh);

    // The volumes and the fullscreen state are left out because SettingsScreen::Load takes them
    // from the settings store. SettingsScreen::Start tests each slider and toggle before using it,
    // so a scene may leave some out.
    registry.Register<SettingsScreen>("SettingsScreen")
        .Field("panel", &SettingsScreen::panel)
        .Field("musicSlider", &SettingsScreen::musicSlider)
        .Field("effectsSlider", &SettingsScreen::effectsSlider)
        .Field("fullscreenToggle", &SettingsScreen::fullscreenToggle)
        .Field("advertsToggle", &SettingsScreen::advertsToggle)
        .Field("touchToggle", &SettingsScreen::touchToggle)
        .Field("qualitySlider", &SettingsScreen::qualitySlider)
        .Field("qualityText", &SettingsScreen::qualityText)
        .Field("bindingList", &SettingsScreen::bindingList)
        .Field("bindingRow", &SettingsScreen::bindingRow)
        .Field("txtMessage", &SettingsScreen::txtMessage);

    // Has no fields; registering the type is what lets scene data name it.
    registry.Register<SettingsScreenAudio>("SettingsScreenAudio");

    registry.Register<OfflineSocialClient>("OfflineSocialClient")
        .Field("profileName", &OfflineSocialClient::profileName)
        .Field("loginPanel", &OfflineSocialClient::loginPanel)
        .Field("nameField", &OfflineSocialClient::nameField)
        .Field("sharePanel", &OfflineSocialClient::sharePanel);
    registry.Register<FBscript>("FBscript")
        .Field("nameUser", &FBscript::nameUser)
        .Field("ImgProfil", &FBscript::ImgProfil)
        .Field("EtatConnection", &FBscript::EtatConnection)
        .Field("clrConnected", &FBscript::clrConnected)
        .Field("clrDiconnected", &FBscript::clrDiconnected)
        .Field("Gestion", &FBscript::Gestion)
        .Field("menu", &FBscript::menu)
        .Field("storeLink", &FBscript::storeLink)
        .Field("sharePicture", &FBscript::sharePicture);
    // buttonID is written in data as one of these two names, not as a number.
    registry.Register<FBShareCompteur>("FBShareCompteur")
        .Enum("buttonID", &FBShareCompteur::buttonID,
              {{"CompteurShareFB", TimerButtonIDs::CompteurShareFB}, {"RateUs", TimerButtonIDs::RateUs}})
        .Field("buttonScript", &FBShareCompteur::buttonScript)
        .Field("buttonText", &FBShareCompteur::buttonText)
        .Field("fb", &FBShareCompteur::fb)
        .Field("PanelFbShare", &FBShareCompteur::PanelFbShare);
}

}  // namespace skarvel

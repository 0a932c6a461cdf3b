#pragma once
// One level tile of the selection strip: the level's name, picture, feature icons and best stars;
// pressing it starts the level (an attempt is spent). The furthest level's tile gets coloured
// borders.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/PictureRef.h"
#include "levels/ParametreLevels.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionNiveau;
class LevelGame;

class Level : public sk::Component {
public:
    Level();

    std::string NomLevel;                 // the tile's name ("A3")
    bool maxLevel = false;                // editor value on the template
    sk::Ref<sk::Text> TxtLvl;
    sk::Ref<GestionGame> gestionneur;
    sk::Ref<sk::Image> ImgBackGround;
    sk::Ref<sk::GameObject> Parent;       // container of the feature icons
    sk::PictureRef ImgVie;
    sk::PictureRef ImgCoins;
    sk::PictureRef ImgChrono;
    sk::PictureRef ImgStars;
    sk::PictureRef ImgPanier;
    sk::PictureRef ImgFinish;
    sk::TemplateRef TemplateType;         // feature icon (carries ContentTypeStage)
    sk::Ref<LevelGame> Lvl_concerner;
    sk::Ref<sk::Image> Etoile1;
    sk::Ref<sk::Image> Etoile2;
    sk::Ref<sk::Image> Etoile3;
    LevelPtr paramettre;
    sk::Color clrDenierlvl{1.0f, 0.78f, 0.15f, 1.0f};
    sk::Ref<sk::Image> Bordure1;
    sk::Ref<sk::Image> Bordure2;
    bool isDernierLevel = false;

    // Fills the tile for `paramLevels` named `_nom` and adds its stars to the floor total of `niv`.
    void SetLevel(GestionGame* gestion, const LevelPtr& paramLevels, const std::string& _nom, GestionNiveau* niv);
    // The tile's button: choose this level and start it, spending an attempt.
    void LancerLevel();
    // Removes every feature icon.
    void VideContent();
    // Marks the furthest level's tile.
    void SetDernierlvl();

private:
    void AddIcon(const sk::PictureRef& img, const std::string& quantite);
};

}  // namespace skarvel

/*
 * Ties the UI's C++ types to the names used in data and brings the UI up in a world. For each
 * component type a builder is obtained from the registry and given its plain fields, its enums
 * with their accepted names, and custom JSON readers where a value must go through a method.
 * Fields declared on a shared base class are added by the small helper templates, so the widgets
 * built on it expose them under the same keys. Component registration ends by filling the global
 * call registry, while InstallUI is a separate step that works on a World and touches neither
 * registry. The quoted names are the data format: renaming a C++ member is harmless, but changing
 * a string breaks the scenes that use it.
 */
#include "engine/ui/RegisterUI.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/PointerButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TransitionEffect.h"
#include "engine/ui/TweenSystem.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/UISystem.h"

namespace sk {

namespace {

// A field declared on a base class, registered on the derived type.
template <class T, class B, class V>
void Inherited(TypeBuilder<T>& b, std::string name, V B::*member) {
    // The address of an inherited member has the base's type, so it is converted to the type of
    // the builder. For a Button, `interactable` arrives as bool Selectable::* and leaves as bool
    // Button::*. T must derive from B, or this does not compile.
    b.Field(std::move(name), static_cast<V T::*>(member));
}

// For types derived from Graphic. Call it once per type, before or beside the type's own fields.
template <class T>
void GraphicFields(TypeBuilder<T>& b) {
    Inherited(b, "color", &Graphic::color);
    Inherited(b, "raycastTarget", &Graphic::raycastTarget);
}

// For types derived from Selectable; a field added here appears on every widget that calls this
// helper, including both kinds of button through ButtonFields.
template <class T>
void SelectableFields(TypeBuilder<T>& b) {
    Inherited(b, "interactable", &Selectable::interactable);
    Inherited(b, "colors", &Selectable::colors);
    Inherited(b, "targetGraphic", &Selectable::targetGraphic);
    // Inherited only forwards to Field, so an inherited enum needs the same member-pointer cast
    // written out here, together with its list of names.
    b.Enum("transition", static_cast<SelectableTransition T::*>(&Selectable::transition),
           {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
}

// For Button and types derived from it. It already includes the Selectable fields, so a caller
// must not add those again.
template <class T>
void ButtonFields(TypeBuilder<T>& b) {
    SelectableFields(b);
    Inherited(b, "onClick", &Button::onClick);
}

// One list for Slider and Scrollbar, so both accept the same four names. It is built on the first
// call and lives until the program ends, which keeps the returned reference valid.
const std::vector<std::pair<std::string, SlideDirection>>& Directions() {
    static const std::vector<std::pair<std::string, SlideDirection>> d = {
        {"LeftToRight", SlideDirection::LeftToRight},
        {"RightToLeft", SlideDirection::RightToLeft},
        {"BottomToTop", SlideDirection::BottomToTop},
        {"TopToBottom", SlideDirection::TopToBottom}};
    return d;
}

}  // namespace

// Types with inherited fields keep their builder in a local variable, because the helpers take it
// by reference and the type's own fields are then added to the same builder. Types without them
// are registered in a single chain.
void RegisterUIComponents(ComponentRegistry& r) {
    // An enum value can be named in data only if it is listed here, so a new enumerator needs its
    // own entry.
    r.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Enum("scaleMode", &Canvas::scaleMode,
              {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
               {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
               {"Expand", CanvasScaleMode::Expand}})
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Enum("renderMode", &Canvas::renderMode,
              {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}})
        .Field("worldScale", &Canvas::worldScale);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Only the authored values are fields; the frame and the synced positions belong to the layout
    // pass. A new RectTransform is a 100 by 100 rect centred on its parent, since anchors and
    // pivot start at 0.5 and the offset at zero.
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Custom("stretch", [](RectTransform& rt, const Json& j, LoadContext&, std::string& err) {
            // The comma operator sets the message first and then yields false as the result, so a
            // wrong type reports an error and leaves the component unchanged. The other custom
            // readers use the same form.
            if (!j.is_boolean()) return err = "expected true or false", false;
            // This is an action, not a stored flag: false is accepted and does nothing, and it
            // does not undo an earlier stretch. Stretch() writes the same anchors and size as the
            // fields above, so if data gives both, whichever is applied last wins.
            if (j.get<bool>()) rt.Stretch();
            return true;
        });

    auto image = r.Register<Image>("Image");
    GraphicFields(image);
    image.Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Enum("fillMethod", &Image::fillMethod,
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);

    // The constructor has already set a dark grey colour, which stays unless data gives another.
    // Writing `text` directly skips nothing, as SetText is a plain assignment too.
    auto text = r.Register<Text>("Text");
    GraphicFields(text);
    text.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}});

    auto button = r.Register<Button>("Button");
    ButtonFields(button);
    r.Register<BackAction>("BackAction").Field("onBack", &BackAction::onBack).Field("navigable", &BackAction::navigable)
        .Field("firstFocus", &BackAction::firstFocus);
    // Takes onClick from Button as well, so a PointerButton reacts to clicks in addition to its
    // own down and up events.
    auto pointerButton = r.Register<PointerButton>("PointerButton");
    ButtonFields(pointerButton);
    pointerButton.Field("onPointerDown", &PointerButton::onPointerDown).Field("onPointerUp", &PointerButton::onPointerUp);

    auto slider = r.Register<Slider>("Slider");
    SelectableFields(slider);
    slider.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Enum("direction", &Slider::direction, Directions())
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Custom("value", [](Slider& s, const Json& j, LoadContext&, std::string& err) {
            if (!j.is_number()) return err = "expected a number", false;
            // Stored unclamped so that the order of keys does not matter. With maxValue 10 and
            // value 7, clamping here before maxValue was read would use the default maximum of 1
            // and turn 7 into 1. The slider clamps when it wakes, and no event runs here.
            s.InitValue(j.get<float>());
            return true;
        });

    auto scrollbar = r.Register<Scrollbar>("Scrollbar");
    SelectableFields(scrollbar);
    scrollbar.Enum("direction", &Scrollbar::direction, Directions())
        .Field("size", &Scrollbar::size)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Custom("value", [](Scrollbar& s, const Json& j, LoadContext&, std::string& err) {
            if (!j.is_number()) return err = "expected a number", false;
            // Writes the stored value only: it is not clamped at this point, the handle does not
            // move and onValueChanged does not run.
            s.InitValue(j.get<float>());
            return true;
        });

    auto toggle = r.Register<Toggle>("Toggle");
    SelectableFields(toggle);
    toggle.Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Custom("isOn", [](Toggle& t, const Json& j, LoadContext&, std::string& err) {
            if (!j.is_boolean()) return err = "expected true or false", false;
            // Sets the bare state, without the group's rule or an event, because toggles join
            // their group only once enabled. A toggle with no `isOn` key starts on, the member's
            // default.
            t.InitIsOn(j.get<bool>());
            return true;
        });
    // The member list is not data: each toggle names its group through its own `group` field and
    // registers itself.
    r.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);

    auto dropdown = r.Register<Dropdown>("Dropdown");
    SelectableFields(dropdown);
    dropdown.Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listColor", &Dropdown::listColor)
        .Field("selectedItemColor", &Dropdown::selectedItemColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Custom("value", [](Dropdown& d, const Json& j, LoadContext&, std::string& err) {
            // Stricter than the sliders' check: 2 is accepted, but 2.0 is a floating-point number
            // in JSON terms and is refused.
            if (!j.is_number_integer()) return err = "expected a whole number", false;
            // The number is not compared with the options here, as they may not have been read
            // yet.
            d.InitValue(j.get<int>());
            return true;
        });

    auto field = r.Register<InputField>("InputField");
    SelectableFields(field);
    field.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Enum("contentType", &InputField::contentType,
              {{"Standard", InputContent::Standard}, {"IntegerNumber", InputContent::IntegerNumber},
               {"DecimalNumber", InputContent::DecimalNumber}, {"Alphanumeric", InputContent::Alphanumeric}})
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit)
        .Custom("text", [](InputField& f, const Json& j, LoadContext&, std::string& err) {
            if (!j.is_string()) return err = "expected a string", false;
            // Uses InitText, not the SetText that events call. This reader itself applies neither
            // characterLimit nor contentType.
            f.InitText(j.get<std::string>());
            return true;
        });

    r.Register<LayoutGroup>("LayoutGroup")
        .Enum("axis", &LayoutGroup::axis, {{"Vertical", LayoutAxis::Vertical}, {"Horizontal", LayoutAxis::Horizontal}})
        .Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("expandCrossAxis", &LayoutGroup::expandCrossAxis)
        .Field("fitContent", &LayoutGroup::fitContent);
    // The scroll position has no key; it starts at (0, 1), the left end and the top.
    r.Register<ScrollList>("ScrollList")
        .Field("content", &ScrollList::content)
        .Field("horizontal", &ScrollList::horizontal)
        .Field("vertical", &ScrollList::vertical)
        .Field("clipContent", &ScrollList::clipContent)
        .Field("scrollSensitivity", &ScrollList::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollList::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollList::verticalScrollbar);

    // The data keys `in` and `out` differ from the member names inMotion and outMotion.
    r.Register<PanelAnimation>("PanelAnimation")
        .Field("in", &PanelAnimation::inMotion)
        .Field("out", &PanelAnimation::outMotion)
        .Field("playInOnEnable", &PanelAnimation::playInOnEnable)
        .Field("deactivateAfterOut", &PanelAnimation::deactivateAfterOut)
        .Field("unscaledTime", &PanelAnimation::unscaledTime)
        .Field("onInComplete", &PanelAnimation::onInComplete)
        .Field("onOutComplete", &PanelAnimation::onOutComplete);
    r.Register<TransitionEffect>("TransitionEffect")
        .Enum("effect", &TransitionEffect::effect,
              {{"Fade", TransitionKind::Fade}, {"Fill", TransitionKind::Fill}, {"Scale", TransitionKind::Scale},
               {"Wipe", TransitionKind::Wipe}})
        .Enum("edge", &TransitionEffect::edge,
              {{"None", ScreenEdge::None}, {"Left", ScreenEdge::Left}, {"Right", ScreenEdge::Right},
               {"Top", ScreenEdge::Top}, {"Bottom", ScreenEdge::Bottom}})
        .Field("wipeDistance", &TransitionEffect::wipeDistance)
        .Field("duration", &TransitionEffect::duration)
        .Field("delay", &TransitionEffect::delay)
        .Enum("ease", &TransitionEffect::ease, EaseNames())
        .Field("hiddenAtStart", &TransitionEffect::hiddenAtStart)
        .Field("showOnEnable", &TransitionEffect::showOnEnable)
        .Field("unscaledTime", &TransitionEffect::unscaledTime)
        .Field("onShown", &TransitionEffect::onShown)
        .Field("onHidden", &TransitionEffect::onHidden);

    // The methods go into the global registry whichever ComponentRegistry was passed in. To fill
    // another CallRegistry, call RegisterUICalls directly.
    RegisterUICalls(CallRegistry::Global());
}

void RegisterUICalls(CallRegistry& c) {
    // SetActive belongs to the GameObject, so it has no component name. The argument kind is
    // stated by hand and must agree with the type the lambda unpacks, here bool for both.
    c.AddObjectMethod("SetActive", CallArgKind::Bool,
                      [](GameObject& o, const CallValue& v) { o.SetActive(CallArg<bool>::From(v)); });
    // The setters offered are the notifying ones, so a call made by one widget's event can run the
    // target's own onValueChanged in turn.
    c.Add("Toggle", "SetIsOn", &Toggle::SetIsOn);
    // The component name is part of the key, which lets several types share a method name. The
    // argument type comes with the member pointer: float here, bool for SetIsOn.
    c.Add("Slider", "SetValue", &Slider::SetValue);
    c.Add("Scrollbar", "SetValue", &Scrollbar::SetValue);
    c.Add("Dropdown", "SetValue", &Dropdown::SetValue);
    c.Add("Dropdown", "Show", &Dropdown::Show);
    c.Add("Dropdown", "Hide", &Dropdown::Hide);
    c.Add("Text", "SetText", &Text::SetText);
    c.Add("InputField", "SetText", &InputField::SetText);
    c.Add("InputField", "ActivateInputField", &InputField::ActivateInputField);
    c.Add("Image", "SetFillAmount", &Image::SetFillAmount);
    c.Add("PanelAnimation", "PlayIn", &PanelAnimation::PlayIn);
    c.Add("PanelAnimation", "PlayOut", &PanelAnimation::PlayOut);
    c.Add("PanelAnimation", "Reset", &PanelAnimation::Reset);
    c.Add("PanelAnimation", "PlayInAll", &PanelAnimation::PlayInAll);
    c.Add("PanelAnimation", "PlayOutAll", &PanelAnimation::PlayOutAll);
    c.Add("PanelAnimation", "ResetAll", &PanelAnimation::ResetAll);
    c.Add("TransitionEffect", "Show", &TransitionEffect::Show);
    c.Add("TransitionEffect", "Hide", &TransitionEffect::Hide);
}

// The order of these calls matters, since each system relies on what the earlier ones prepared for
// the frame. An Input already in the world is kept, so there is no second one sampling the
// pointers.
void InstallUI(World& world) {
    // Input first: the UI reads the pointers Input sampled for the same frame.
    if (!Input::Find(world)) world.AddSystem<Input>();
    // Called for its effect of adding the system to the world; the returned system is not needed
    // here.
    UISystem::Of(world);
    UINavigator::Of(world);   // after the UI: it reads the frame's layout and pointers
    TweenSystem::Of(world);
}

}  // namespace sk

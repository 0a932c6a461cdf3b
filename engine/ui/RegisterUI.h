#pragma once
// Makes the UI loadable from scene data: every widget and effect component with its fields, and
// the UI methods that widget events may name (UICall.h).

namespace sk {

class ComponentRegistry;
class CallRegistry;
class World;

// Registers Canvas, CanvasGroup, RectTransform, Image, Text, Button, PointerButton, Slider,
// Scrollbar, Toggle, ToggleGroup, Dropdown, InputField, LayoutGroup, ScrollList, PanelAnimation and
// TransitionEffect, and the UI's named methods in CallRegistry::Global().
void RegisterUIComponents(ComponentRegistry& registry);
// The UI's named methods alone (GameObject.SetActive, Toggle.SetIsOn, Slider.SetValue, ...).
void RegisterUICalls(CallRegistry& calls);
// Adds the Input system when the world has none yet, then the UI and tween systems (call once
// at start-up, before anything runs).
void InstallUI(World& world);

}  // namespace sk

#include "engine/ui/UINavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"

namespace sk {

namespace {
constexpr int kFrameSortingOrder = 5000;   // above every game and overlay canvas
constexpr float kEdge = 4.0f;              // frame thickness, pixels
constexpr float kStickOn = 0.6f;           // a stick pushed this far counts as one step

glm::vec2 CentreOf(const Selectable& s) {
    auto* rt = s.GetComponent<RectTransform>();
    return rt && rt->laidOut() ? rt->screenRect().center() : glm::vec2(0.0f);
}

bool AnyPad(const Input& in, GamepadButton b) {
    for (int slot = 0; slot < kMaxGamepads; ++slot)
        if (in.GetGamepadButtonDown(slot, b)) return true;
    return false;
}

glm::vec2 Stick(const Input& in) {
    glm::vec2 v{0.0f};
    for (int slot = 0; slot < kMaxGamepads; ++slot) {
        if (!in.IsGamepadConnected(slot)) continue;
        const glm::vec2 s{in.GetGamepadAxis(slot, GamepadAxis::LeftX), -in.GetGamepadAxis(slot, GamepadAxis::LeftY)};
        if (glm::length(s) > glm::length(v)) v = s;
    }
    return v;
}

// One step of a stick: the dominant axis, once as it crosses the threshold.
glm::vec2 StickStep(glm::vec2 now, glm::vec2 was) {
    auto dir = [](glm::vec2 v) -> glm::vec2 {
        if (std::max(std::abs(v.x), std::abs(v.y)) < kStickOn) return glm::vec2(0.0f);
        return std::abs(v.x) > std::abs(v.y) ? glm::vec2(v.x > 0 ? 1.0f : -1.0f, 0.0f)
                                             : glm::vec2(0.0f, v.y > 0 ? 1.0f : -1.0f);
    };
    const glm::vec2 d = dir(now);
    return d != dir(was) ? d : glm::vec2(0.0f);
}
}  // namespace

UINavigator& UINavigator::Of(World& world) {
    if (auto* n = world.GetSystem<UINavigator>()) return *n;
    UISystem::Of(world);
    return world.AddSystem<UINavigator>(world);
}

UINavigator* UINavigator::Find(const World& world) { return world.GetSystem<UINavigator>(); }

bool UINavigator::backTakenThisFrame() const { return backFrame_ == world_.time().frameCount; }

BackAction* UINavigator::TopBackAction() const {
    const auto* ui = world_.GetSystem<UISystem>();
    if (!ui) return nullptr;
    const auto& nodes = ui->nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* o = it->object;
        if (!o || !o->Alive() || !o->activeInHierarchy()) continue;
        if (auto* b = o->GetComponent<BackAction>(); b && b->enabled()) return b;
    }
    return nullptr;
}

bool UINavigator::Reachable(Selectable& s) const {
    auto* ui = world_.GetSystem<UISystem>();
    auto* rt = s.GetComponent<RectTransform>();
    if (!ui || !rt || !rt->laidOut()) return false;
    GameObject* hit = ui->Raycast(rt->screenRect().center());
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
        if (&t->gameObject() == &s.gameObject()) return true;
    return false;
}

std::vector<Selectable*> UINavigator::Candidates() const {
    std::vector<Selectable*> out;
    const auto* ui = world_.GetSystem<UISystem>();
    if (!ui) return out;
    for (const UINode& n : ui->nodes()) {
        if (!n.object || !n.object->Alive() || !n.object->activeInHierarchy()) continue;
        auto* s = n.object->GetComponent<Selectable>();
        // A list's scrollbar goes with the list: the wheel and the arrows of the list move it.
        if (!s || !s->isActiveAndEnabled() || !s->IsInteractable() || dynamic_cast<Scrollbar*>(s)) continue;
        if (Reachable(*s) && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const glm::vec2 pa = CentreOf(*a), pb = CentreOf(*b);
        if (std::abs(pa.y - pb.y) > 12.0f) return pa.y > pb.y;   // rows from the top
        return pa.x < pb.x;
    });
    return out;
}

void UINavigator::Focus(Selectable* s) {
    focused_.Reset(s);
    shown_ = s != nullptr;
}

void UINavigator::FocusFirst(const std::vector<Selectable*>& all) {
    // Where the eye is: the widget still focused from before, else the one nearest the middle of
    // the screen (a menu's main button, the centred tile of a strip, a popup's answer).
    if (Selectable* cur = focused_.get(); cur && std::find(all.begin(), all.end(), cur) != all.end()) {
        Focus(cur);
        return;
    }
    if (BackAction* top = TopBackAction(); top && top->firstFocus)
        if (auto* s = top->firstFocus->GetComponent<Selectable>(); s && std::find(all.begin(), all.end(), s) != all.end()) {
            Focus(s);
            return;
        }
    const auto* ui = world_.GetSystem<UISystem>();
    const glm::vec2 middle = ui ? ui->screenSize() * 0.5f : glm::vec2(640.0f, 360.0f);
    Selectable* best = nullptr;
    for (Selectable* s : all)
        if (!best || glm::length(CentreOf(*s) - middle) < glm::length(CentreOf(*best) - middle)) best = s;
    Focus(best);
}

void UINavigator::Step(int by) {
    const auto all = Candidates();
    if (all.empty()) return;
    auto it = std::find(all.begin(), all.end(), focused_.get());
    if (it == all.end() || !shown_) {
        FocusFirst(all);
        return;
    }
    const int n = static_cast<int>(all.size());
    const int at = static_cast<int>(it - all.begin());
    Focus(all[static_cast<size_t>(((at + by) % n + n) % n)]);
}

void UINavigator::Move(glm::vec2 dir) {
    const auto all = Candidates();
    if (all.empty()) return;
    Selectable* cur = focused_.get();
    if (!cur || !shown_ || std::find(all.begin(), all.end(), cur) == all.end()) {
        FocusFirst(all);
        return;
    }
    // A slider takes left and right for its value.
    if (auto* slider = dynamic_cast<Slider*>(cur); slider && dir.y == 0.0f) {
        // A tenth of the range a press; a slider of whole numbers moves by at least one.
        float step = (slider->maxValue - slider->minValue) * 0.1f;
        if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->value() + dir.x * step);
        return;
    }
    // The nearest widget within 45 degrees of the key's direction; only when there is none, the
    // nearest anywhere on that side.
    const glm::vec2 from = CentreOf(*cur);
    for (const bool cone : {true, false}) {
        Selectable* best = nullptr;
        float bestScore = 0.0f;
        for (Selectable* s : all) {
            if (s == cur) continue;
            const glm::vec2 d = CentreOf(*s) - from;
            const float along = glm::dot(d, dir);
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            if (along <= 1.0f || (cone && across > along)) continue;
            const float score = along + 2.0f * across;
            if (!best || score < bestScore) {
                best = s;
                bestScore = score;
            }
        }
        if (best) {
            Focus(best);
            return;
        }
    }
}

void UINavigator::PressFocused() {
    Selectable* s = focused_.get();
    if (!s || !shown_ || !Reachable(*s)) return;
    if (auto* click = dynamic_cast<PointerClickHandler*>(s)) {
        PointerEvent e;
        e.pointerId = -2;   // neither the mouse nor a finger
        e.position = e.pressPosition = CentreOf(*s);
        e.pressTime = world_.time().unscaledTime;
        e.target = &s->gameObject();
        click->OnPointerClick(e);
    }
}

void UINavigator::SampleInput(World& world) {
    const Input* in = Input::Find(world);
    auto* ui = world.GetSystem<UISystem>();
    if (!in || !ui) return;

    // The mouse took over: the frame goes until a key moves it again.
    if (in->mousePresent() && in->mousePosition() != mouseWas_) {
        if (mouseWas_.x >= 0.0f) shown_ = false;
        mouseWas_ = in->mousePosition();
    }
    if (in->GetMouseButtonDown(MouseButton::Left) || in->touchCount() > 0) shown_ = false;
    // A widget holding the keyboard keeps every key (Escape ends a text field or a rebind).
    if (ui->selected()) return;

    // Most frames nobody touches a key: the layout (fresh at the end of the last frame, but a
    // scene may have gone since) is only made again when one did.
    const glm::vec2 stick = Stick(*in);
    const glm::vec2 stickStep = StickStep(stick, stickWas_);
    stickWas_ = stick;
    const bool any = in->anyKeyDown() || stickStep != glm::vec2(0.0f) || AnyPad(*in, GamepadButton::East) ||
                     AnyPad(*in, GamepadButton::South) || AnyPad(*in, GamepadButton::DpadUp) ||
                     AnyPad(*in, GamepadButton::DpadDown) || AnyPad(*in, GamepadButton::DpadLeft) ||
                     AnyPad(*in, GamepadButton::DpadRight);
    if (!any) return;
    ui->Layout();

    BackAction* top = TopBackAction();
    const bool navigable = !top || top->navigable;
    const bool back = in->GetKeyDown(Key::Escape) || (navigable && AnyPad(*in, GamepadButton::East));
    if (back && top) {
        backFrame_ = world.time().frameCount;
        top->Back();
        return;
    }
    if (!navigable) {
        shown_ = false;
        return;
    }

    glm::vec2 dir{0.0f};
    if (in->GetKeyDown(Key::Up) || AnyPad(*in, GamepadButton::DpadUp)) dir = {0, 1};
    else if (in->GetKeyDown(Key::Down) || AnyPad(*in, GamepadButton::DpadDown)) dir = {0, -1};
    else if (in->GetKeyDown(Key::Left) || AnyPad(*in, GamepadButton::DpadLeft)) dir = {-1, 0};
    else if (in->GetKeyDown(Key::Right) || AnyPad(*in, GamepadButton::DpadRight)) dir = {1, 0};
    else dir = stickStep;
    if (dir != glm::vec2(0.0f)) Move(dir);
    if (in->GetKeyDown(Key::Tab)) Step(in->GetKey(Key::LeftShift) || in->GetKey(Key::RightShift) ? -1 : 1);
    if (in->GetKeyDown(Key::Enter) || in->GetKeyDown(Key::KeypadEnter) || AnyPad(*in, GamepadButton::South)) {
        if (!shown_ || !focused_) Step(1);   // the first press shows where it is
        else PressFocused();
    }
}

void UINavigator::EndFrame(World&) {
    // The focused widget may have gone (a panel closed, a scene changed).
    if (focused_ && (!focused_->isActiveAndEnabled() || !focused_->IsInteractable())) focused_.Reset();
    PlaceFrame();
}

void UINavigator::PlaceFrame() {
    Selectable* s = focused_.get();
    const bool show = shown_ && s && Reachable(*s);
    if (!show) {
        if (frame_) frame_->SetActive(false);
        return;
    }
    if (!frame_) {
        edges_.clear();
        GameObject* root = world_.CreateObject("UIFocusFrame");
        root->AddComponent<RectTransform>()->Stretch();
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = kFrameSortingOrder;
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
            GameObject* e = world_.CreateObject(name, &root->transform);
            auto* rt = e->AddComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
            auto* img = e->AddComponent<Image>();
            img->color = {1.0f, 0.84f, 0.2f, 1.0f};
            img->raycastTarget = false;
            edges_.emplace_back(img);
        }
        frame_.Reset(root);
    }
    frame_->SetActive(true);
    const UIRect r = s->GetComponent<RectTransform>()->screenRect();
    const glm::vec2 lo = r.min - glm::vec2(kEdge), hi = r.max + glm::vec2(kEdge);
    const UIRect sides[4] = {{{lo.x, r.max.y}, hi}, {lo, {hi.x, r.min.y}}, {{lo.x, r.min.y}, {r.min.x, r.max.y}},
                             {{r.max.x, r.min.y}, {hi.x, r.max.y}}};
    for (size_t k = 0; k < edges_.size() && k < 4; ++k) {
        if (!edges_[k]) continue;
        auto* rt = edges_[k]->GetComponent<RectTransform>();
        rt->anchoredPosition = sides[k].min;
        rt->sizeDelta = sides[k].size();
    }
}

}  // namespace sk

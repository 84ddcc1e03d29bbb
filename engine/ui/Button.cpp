/*
 * Turns pointer events into clicks and a tint. The handlers only move pressed_, and RefreshTint
 * works the colour out again from interactable and pressed_; LateUpdate repeats that every frame
 * because interactable and the colours are plain fields that can change without a call.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace bf {

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    Canvas* c = Canvas::RootOf(gameObject());
    // Without a canvas above it there is nothing more to ask, so the button's own state decides.
    return !c || c->interactable;
}

Graphic* Button::graphic() const {
    return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Start() {
    RefreshTint();
}
void Button::LateUpdate() {
    RefreshTint();
}

void Button::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

void Button::RefreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    if (!interactable)
        g->tint = disabledColor;
    else if (pressed_)
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace bf

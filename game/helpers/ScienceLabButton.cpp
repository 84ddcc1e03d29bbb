/*
 * Keeps a two-state button in step with the entry that owns it: a click flips the flag, SetState
 * imposes a value, and both tell the owner before redrawing the sprite.
 */
#include "game/helpers/ScienceLabButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/helpers/HelperUI.h"
#include "game/services/AudioManager.h"

namespace bf::game {

void ScienceLabButton::Initialize(HelperUI* entry) {
    owner = entry;
    if (!scienceButton) return;
    // Clearing first keeps a repeated Initialize from stacking listeners, where two flips per
    // click would cancel out.
    scienceButton->onClick.RemoveAllListeners();
    scienceButton->onClick.AddListener([this] {
        if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
        OnClick();
    });
}

void ScienceLabButton::OnClick() {
    isOn = !isOn;
    if (owner) owner->ScienceLabButtonChange(isOn);
    Show();
}

void ScienceLabButton::SetState(bool monumentRoute) {
    isOn = monumentRoute;
    if (owner) owner->ScienceLabButtonChange(isOn);
    Show();
}

void ScienceLabButton::Show() {
    if (buttonImage) buttonImage->sprite = isOn ? onSprite : offSprite;
}

}  // namespace bf::game

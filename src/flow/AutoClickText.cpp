/*
 * Resets the label's colour at each enable; without a label it does nothing.
 */
#include "flow/AutoClickText.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

void AutoClickText::OnEnable() {
    if (auto* label = gameObject().GetComponentInChildren<TextLabel>(true)) label->color = Color::White();
}

}  // namespace nc

#include "flow/ClickText.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

void ClickText::OnEnable() {
    if (auto* label = gameObject().GetComponentInChildren<TextLabel>(true)) label->color = Color::White();
}

}  // namespace nc

// On the pooled gold text of a tap: every time the pool hands the label out it starts opaque
// white again (the text fades its colour while shown).
#pragma once

#include "platform/Component.h"

namespace nc {

class ClickText : public ComponentOf<ClickText> {
public:
    void OnEnable() override;
};

}  // namespace nc

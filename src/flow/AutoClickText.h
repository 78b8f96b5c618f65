// On the pooled gold text of the idle income: every time the pool hands the label out it starts
// opaque white again (the text fades its colour while shown).
#pragma once

#include "platform/Component.h"

namespace nc {

class AutoClickText : public ComponentOf<AutoClickText> {
public:
    void OnEnable() override;
};

}  // namespace nc

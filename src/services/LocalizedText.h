// Binds a static label to one text key: when the label is first activated it shows the key's
// text of the loaded language in that language's dynamic font, and keeps it from then on.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class LocalizedText : public ComponentOf<LocalizedText> {
public:
    std::string key;

    void Awake() override;
};

}  // namespace nc

// One slot of the collection grid: pressing it opens the artifact box for the slot's artifact
// (the window shows nothing for an artifact never found). Hooks itself to the Button on its
// object when it wakes, so a press after a scroll drag opens nothing.
#pragma once

#include "platform/Component.h"

namespace nc {

class CollectionWindow;

class CollectionItemButton : public ComponentOf<CollectionItemButton> {
public:
    int _itemID = 5;
    CollectionWindow* _collectionWindow = nullptr;

    void OnButton_Click();
    void Awake() override;
};

}  // namespace nc

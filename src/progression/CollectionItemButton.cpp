/*
 * Ties the button on its own object to the artifact box: waking adds one listener, and a press
 * passes the slot's artifact id on to the window.
 */
#include "progression/CollectionItemButton.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"

namespace nc {

void CollectionItemButton::Awake() {
    auto* button = gameObject().GetComponent<Button>();
    if (!button) {
        Log::Warning("[CollectionItemButton] " + gameObject().name() +
                     " has no Button; it cannot be pressed");
        return;
    }
    button->onClick.AddListener([this] { OnButton_Click(); });
}

void CollectionItemButton::OnButton_Click() {
    // With no window set, a press does nothing.
    if (_collectionWindow) _collectionWindow->Show_ItemMsgBox(_itemID);
}

}  // namespace nc

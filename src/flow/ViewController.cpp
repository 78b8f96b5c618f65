/*
 * Caches the layout rectangle; a failed lookup stays null and is retried next call.
 */
#include "flow/ViewController.h"

#include "platform/GameObject.h"
#include "platform/UIRect.h"

namespace nc {

UIRect* ViewController::cachedRectTransform() {
    if (!_cachedRectTransform) _cachedRectTransform = gameObject().GetComponent<UIRect>();
    return _cachedRectTransform;
}

}  // namespace nc

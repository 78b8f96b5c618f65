#include "flow/CanvasScaleController.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

float CanvasScaleController::ComputeScale(const Camera& camera, float match, Vector2 referenceSize) {
    if (!(referenceSize.x > 0) || !(referenceSize.y > 0)) return 1.0f;
    const float byWidth = 2.0f * camera.halfWidth() / referenceSize.x;
    const float byHeight = 2.0f * camera.gameHalfHeight() / referenceSize.y;
    if (!(byWidth > 0) || !(byHeight > 0)) return 1.0f;
    // Between the two, the blend is taken in log space, as a canvas scaler does.
    const float t = Clamp01(match);
    return std::exp(std::log(byWidth) * (1 - t) + std::log(byHeight) * t);
}

void CanvasScaleController::Awake() {
    _aspect = world().camera().gameAspect();
    matchWidthOrHeight = ChooseMatch(_aspect);
    Apply();
}

void CanvasScaleController::Start() {
    // The scene's interface is built by now; Awake came before its children.
    for (const std::string& path : bottomAnchored) {
        if (Transform* t = transform().Find(path))
            _anchored.push_back({t, t->localPosition().y});
        else
            Log::Info("[CanvasScaleController] no " + path + " under " + gameObject().name() +
                      " to keep at the bottom edge");
    }
    Apply();
}

void CanvasScaleController::LateUpdate(float /*deltaSeconds*/) {
    const float aspect = world().camera().gameAspect();
    if (aspect != _aspect) {
        _aspect = aspect;
        matchWidthOrHeight = ChooseMatch(aspect);
    }
    Apply();
}

void CanvasScaleController::Apply() {
    const Camera& camera = world().camera();
    const float scale = ComputeScale(camera, matchWidthOrHeight, referenceSize);
    Transform& t = gameObject().transform();
    t.SetLocalScale({scale, scale, 1});
    // Like a screen overlay the interface stays centred on what the camera shows.
    const Vector3 p = t.position();
    // Above a banner strip: the centre of the area the strip leaves.
    t.SetPosition(
        {camera.position.x, camera.position.y + camera.halfHeight() - camera.gameHalfHeight(), p.z});
    // The room the screen shows below the reference box, in the canvas's own units.
    const float below = std::max(0.0f, camera.gameHalfHeight() / scale - referenceSize.y * 0.5f);
    for (const Anchored& a : _anchored) {
        Vector3 local = a.transform->localPosition();
        local.y = a.builtY - below;
        a.transform->SetLocalPosition(local);
    }
}

}  // namespace nc

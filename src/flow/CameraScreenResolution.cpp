/*
 * Fits an orthographic camera to the screen's shape: ComputeFit works out the fit without touching
 * anything, and Apply writes it to the camera and the map. Start has to come first, because it
 * keeps the camera's own size and position. Each fit is worked out from those kept values and not
 * from the current camera, so repeated resizing does not drift. LateUpdate asks for a new fit when
 * the pixel size or the banner strip changes.
 */
#include "flow/CameraScreenResolution.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

CameraScreenResolution::Fit CameraScreenResolution::ComputeFit(float aspect, bool flexible,
                                                               bool maintainWidth, float adaptPosition,
                                                               float defaultWidth, float defaultHeight,
                                                               Vector3 cameraPos) {
    Fit fit;
    fit.maintainWidth = maintainWidth;
    fit.orthographicSize = defaultHeight;
    fit.position = cameraPos;
    if (!(aspect > 0)) return fit;  // no screen to fit yet
    if (flexible) {
        if (aspect > kReferenceAspect) {
            fit.maintainWidth = false;
        } else {
            fit.maintainWidth = true;
            fit.tallMap = aspect < kTallAspect;
        }
    }
    if (fit.maintainWidth) {
        // The orthographic size is half the visible height. With a kept half height of 5 and half
        // width of 2.8125, an aspect of 0.45 gives 2.8125 / 0.45 = 6.25; adaptPosition 1 then
        // lowers the camera by 1.25, which leaves the top edge where it was.
        fit.orthographicSize = defaultWidth / aspect;
        fit.position.y = cameraPos.y + adaptPosition * (defaultHeight - fit.orthographicSize);
    } else {
        fit.position.x = cameraPos.x + adaptPosition * (defaultWidth - fit.orthographicSize * aspect);
    }
    return fit;
}

void CameraScreenResolution::Start() {
    Camera& camera = world().camera();
    CameraPos = camera.position;
    defaultHeight = camera.orthographicSize;
    defaultWidth = defaultHeight * kReferenceAspect;
    if (_map) _mapScale = _map->transform().localScale();
    _fitted = true;
    Apply();
}

void CameraScreenResolution::LateUpdate(float /*deltaSeconds*/) {
    const Camera& camera = world().camera();
    if (camera.pixelWidth() != _pixelWidth || camera.pixelHeight() != _pixelHeight ||
        camera.bottomInset != _bottomInset)
        Apply();
}

void CameraScreenResolution::Apply() {
    Camera& camera = world().camera();
    _pixelWidth = camera.pixelWidth();
    _pixelHeight = camera.pixelHeight();
    _bottomInset = camera.bottomInset;
    // The field is fitted to the area above a banner strip; the camera shows that much more
    // below it, with the top edge where the fit put it.
    const Fit fit = ComputeFit(camera.gameAspect(), flexible, maintainWidth, adaptPosition, defaultWidth,
                               defaultHeight, CameraPos);
    maintainWidth = fit.maintainWidth;
    camera.orthographicSize = fit.orthographicSize / (1.0f - _bottomInset);
    camera.position = fit.position;
    // With a strip of 0.1 and a fitted size of 5 the camera's size becomes about 5.56, so it moves
    // down by 0.56.
    camera.position.y += fit.orthographicSize - camera.orthographicSize;
    if (_map && flexible) _map->transform().SetLocalScale(fit.tallMap ? kTallMapScale : _mapScale);
    Log::Info("[CameraScreenResolution] " + std::to_string(_pixelWidth) + " x " +
              std::to_string(_pixelHeight) + ": orthographic size " + std::to_string(fit.orthographicSize) +
              (fit.maintainWidth ? ", width kept" : ", height kept"));
}

void CameraScreenResolution::OnDestroy() {
    // Before Start the kept size is still 0, and writing that back would spoil the camera for the
    // next scene.
    if (!_fitted) return;
    // The next scene finds the camera as this one did.
    Camera& camera = world().camera();
    camera.orthographicSize = defaultHeight;
    camera.position = CameraPos;
    if (_map) _map->transform().SetLocalScale(_mapScale);
}

}  // namespace nc

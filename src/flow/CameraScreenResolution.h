// Fits the camera to the screen when the main scene starts, so that the field drawn for a 9:16
// portrait screen stays whole on any other shape: on a narrower screen the width is kept (the
// camera shows more height, and on a very tall one the map is enlarged to fill it), on a wider
// one the height is kept (more width shows). adaptPosition shifts the camera towards one edge of
// the extra room (0 keeps the field centred).
//
// A desktop window can change shape while the game runs; the fit is then made again from the
// values kept at start. The camera belongs to the world and outlives the scene, so it is put
// back as it was found when the component goes.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class GameObject;

class CameraScreenResolution : public ComponentOf<CameraScreenResolution> {
public:
    static constexpr float kReferenceAspect = 0.5625f;  // 9:16
    static constexpr float kTallAspect = 0.476f;        // below this the map is enlarged
    static constexpr Vector3 kTallMapScale{3.1f, 3.1f, 1.0f};

    bool flexible = true;
    bool maintainWidth = true;
    float adaptPosition = 0.0f;
    GameObject* _map = nullptr;
    float defaultWidth = 0.0f;   // half the reference width: defaultHeight x 0.5625
    float defaultHeight = 0.0f;  // the camera's orthographic size at start
    Vector3 CameraPos;           // the camera's position at start

    // The camera for a screen of the given aspect (width / height), from the values at start.
    struct Fit {
        bool maintainWidth = true;
        bool tallMap = false;  // the map is scaled to kTallMapScale
        float orthographicSize = 0;
        Vector3 position;
    };
    static Fit ComputeFit(float aspect, bool flexible, bool maintainWidth, float adaptPosition,
                          float defaultWidth, float defaultHeight, Vector3 cameraPos);

    void Start() override;
    void LateUpdate(float deltaSeconds) override;
    void OnDestroy() override;

private:
    void Apply();

    bool _fitted = false;
    int _pixelWidth = 0, _pixelHeight = 0;  // the screen the last fit was made for
    float _bottomInset = 0.0f;              // ... and the banner strip it left
    Vector3 _mapScale{1, 1, 1};             // the map's own scale, for screens that are not tall
};

}  // namespace nc

/*
 * Turns the taco's data into a manager and two templates, the taco and its spark. ReadTacoData
 * pulls the values through a DataReader, and CheckTacoData runs the same reads for their failures
 * alone. BuildTacoField creates the manager first, then fills it if the data is good or disables
 * it if not. The spark is built before the taco, whose MagicTaco refers to it, and the finished
 * taco goes to the manager last.
 */
#include "scenes/TacoField.h"

#include <memory>

#include "field/MagicTaco.h"
#include "field/TacoManager.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "scenes/SceneKit.h"

namespace nc {

namespace {

// The idle wobble, and the burst that a press starts (again at each press) and that ends idle.
std::shared_ptr<const AnimatorController> TacoController(const TacoValues& v) {
    // At the default speeds the two idle frames loop in 2 / 3 = 0.67 seconds and the three burst
    // frames play once in 3 / 10 = 0.3 seconds.
    AnimatorControllerData data;
    data.states.push_back(
        {MagicTaco::kIdleState, AnimationClip::SpriteSequence(v.idle, v.idleFramesPerSecond, true)});
    data.states.push_back({MagicTaco::kBurstState,
                           AnimationClip::SpriteSequence(v.burst, v.burstFramesPerSecond, false),
                           {{MagicTaco::kIdleState, {}, true}}});
    // Listed under anyState rather than under idle, so the trigger also works during a burst: a
    // press 0.2 seconds into a 0.3 second burst makes it end at 0.5.
    data.anyState.push_back({MagicTaco::kBurstState,
                             {{AnimatorCondition::Mode::Trigger, MagicTaco::kBurstTrigger}},
                             false,
                             true});
    data.defaultState = MagicTaco::kIdleState;
    return AnimatorController::Build(std::move(data));
}

}  // namespace

TacoValues ReadTacoData(DataReader& data) {
    TacoValues v;
    v.spawnDelay = data.Float("spawnDelay", 1, 3600);
    v.position = data.Vec("taco.position");
    v.size = data.Size("taco.size", 3);
    v.touchSize = data.Size("taco.touchSize", 3);
    v.sortingOrder = data.Int("taco.sortingOrder", -1000, 1000);
    // The lower bound keeps the frame rate above zero, so a frame lasts two seconds at the
    // longest.
    v.idleFramesPerSecond = data.Float("taco.idleFramesPerSecond", 0.5f, 60);
    v.burstFramesPerSecond = data.Float("taco.burstFramesPerSecond", 0.5f, 60);
    v.idle = data.Sprites("taco.idle", kTacoIdleFrames);
    v.burst = data.Sprites("taco.burst", kTacoBurstFrames);
    v.spark = data.Sprite("spark.sprite");
    v.sparkSize = data.Size("spark.size", 2);
    v.sparkOrder = data.Int("spark.sortingOrder", -1000, 1000);
    data.RejectUnread();
    return v;
}

void CheckTacoData(DataReader& data) {
    ReadTacoData(data);
}

void BuildTacoField(World& world, const std::vector<GameObject*>& chests) {
    auto* manager = world.CreateObject(TacoManager::kObjectName)->AddComponent<TacoManager>();
    DataReader data(kTacoDataFile);
    const TacoValues v = ReadTacoData(data);
    // Must come before the values are used: idle[0] below needs a frame list that was read in
    // full.
    if (!data.ok()) {
        Log::Error("[MainScene] " + data.error() + "; no taco comes");
        // The manager object stays in the world for lookups by name, but disabled and without a
        // template.
        manager->SetEnabled(false);
        return;
    }
    manager->_spawnDelay = v.spawnDelay;

    // The spark is not named after the taco: whatever presses tacos by name leaves it alone.
    GameObject* spark = kit::SpriteTemplate(world, "Shower_Spark", v.spark, v.sparkSize, v.sparkOrder);
    GameObject* taco = kit::SpriteTemplate(world, "MagicTaco", v.idle[0], v.size, v.sortingOrder);
    taco->transform().SetPosition(v.position);
    // The touch area has its own size, so it can differ from the picture's without changing the
    // look.
    taco->AddComponent<BoxCollider2D>()->size = v.touchSize;
    taco->AddComponent<Animator>()->controller = TacoController(v);
    auto* magic = taco->AddComponent<MagicTaco>();
    magic->_template_Effect = spark;
    // Null chests are skipped. The others are kept as plain pointers to their transforms, so the
    // chests must outlive the taco's use of them.
    for (GameObject* chest : chests)
        if (chest) magic->_transform_Chests.push_back(&chest->transform());
    manager->_template_Taco = taco;
}

}  // namespace nc

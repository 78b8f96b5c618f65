/*
 * Reads the enemy table, checks it against the enemy pools and the artifact pictures, and dresses
 * each pool's template as one enemy kind. ReadEnemyData serves both the data check and the scene:
 * CheckEnemyData takes the pool names from the pool file, BuildEnemyField from the hub already in
 * the world, so the pools must be built before the enemies. Templates are changed after the whole
 * table has passed. The manager then receives its lists in table order, one entry for each kind.
 */
#include "scenes/EnemyField.h"

#include <algorithm>
#include <map>
#include <memory>

#include "economy/ChestData.h"
#include "field/NPCManager.h"
#include "field/Npc.h"
#include "field/ProgressBar.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "scenes/Pools.h"
#include "scenes/ProgressionScreens.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr const char* kWalkState = "Walk";
constexpr const char* kDieState = "Die";
constexpr const char* kDieTrigger = "Die";
constexpr const char* kNpcPoolKind = "npc";
// The bar's back shows this much around its fill.
constexpr float kBarBackPadding = 0.04f;
// The touch area's width as a share of the picture's: the creatures do not fill their pictures.
constexpr float kTouchWidth = 0.7f;

// An artifact a kind drops: -1 for none, else an id with a picture, at most three kinds to an id.
int ReadDrop(DataReader& data, const std::string& path, const std::vector<std::string>& pictures,
             std::map<int, int>& kindsDropping) {
    // Int falls back to 0 after a problem, and 0 is also a valid id, so ok() is tested before the
    // id is looked up or counted.
    const int id = data.Int(path, -1, ChestData::kItemSlots - 1);
    if (!data.ok() || id < 0) return id;
    if (static_cast<size_t>(id) >= pictures.size() || pictures[static_cast<size_t>(id)].empty()) {
        data.Fail(path,
                  "is artifact " + std::to_string(id) + ", which has no picture in " + kChestItemDataFile);
        return -1;
    }
    // Puts the artifact's name among the text keys, which the data check then looks up in the
    // language files.
    data.NoteTextKey(ChestData::ItemNameKey(id));
    // The count is raised before the comparison, so exactly kKindsPerArtifact kinds pass and the
    // next one fails.
    if (++kindsDropping[id] > kKindsPerArtifact)
        data.Fail(path, "makes artifact " + std::to_string(id) + " dropped by more than " +
                            std::to_string(kKindsPerArtifact) + " kinds");
    return id;
}

std::vector<std::string> NpcPoolNames(const std::vector<PoolValues>& pools) {
    std::vector<std::string> names;
    for (const PoolValues& p : pools)
        if (p.kind == kNpcPoolKind) names.push_back(p.name);
    return names;
}

// The walking loop and the fall that the trigger "Die" starts; one per kind, shared by its copies.
std::shared_ptr<const AnimatorController> KindController(const EnemyValues& v, const EnemyKindValues& k) {
    // Both clips are given Npc::kBodyName, the name under which DressKind creates the picture's
    // object; the two must stay the same.
    AnimatorControllerData data;
    data.states.push_back(
        {kWalkState, AnimationClip::SpriteSequence(k.walk, v.walkFramesPerSecond, true, Npc::kBodyName)});
    data.states.push_back(
        {kDieState, AnimationClip::SpriteSequence(k.die, v.dieFramesPerSecond, false, Npc::kBodyName)});
    data.anyState.push_back({kDieState, {{AnimatorCondition::Mode::Trigger, kDieTrigger}}});
    data.defaultState = kWalkState;
    return AnimatorController::Build(std::move(data));
}

// Dresses the pool's template as one enemy kind. The enemy's position is where its feet touch
// the lane: the picture stands above it, the touch area reaches from the feet to the bar.
void DressKind(World& world, GameObject& t, const EnemyValues& v, const EnemyKindValues& k) {
    GameObject* bodyObject = world.CreateObject(Npc::kBodyName, &t);
    // Puts the ground line of the picture at height 0. With size 2 and groundLine 0.1 the centre
    // is at 0.8, so the picture starts at -0.2 and its ground line, 0.2 higher, lies at 0.
    bodyObject->transform().SetLocalPosition({0, k.size * (0.5f - v.groundLine), 0});
    auto* body = bodyObject->AddComponent<SpriteRenderer>();
    body->sprite = k.walk.empty() ? std::string() : k.walk[0];
    body->size = {k.size, k.size};
    auto* touch = t.AddComponent<BoxCollider2D>();
    touch->size = {k.size * kTouchWidth, k.barHeight};
    // Half the height, so the box runs from 0 up to barHeight instead of being centred on the
    // feet.
    touch->offset = {0, k.barHeight * 0.5f};
    auto* animator = t.AddComponent<Animator>();
    animator->controller = KindController(v, k);

    // The health bar over the head; the enemy sets the sorting orders as it enters.
    const Vector3 barCentre{0, k.barHeight, 0};
    GameObject* bar = world.CreateObject("ProgressBar", &t);
    bar->transform().SetLocalPosition(barCentre);
    auto* back = bar->AddComponent<SpriteRenderer>();
    back->sprite = v.barBack;
    // The padding is added once to each dimension and both pictures share a centre, so 0.02 shows
    // on each side.
    back->size = {v.barSize.x + kBarBackPadding, v.barSize.y + kBarBackPadding};
    // barCentre served above as a position local to the template and goes here to SetPosition, so
    // the two agree while the template stands at the origin.
    ProgressBar* gage = BuildLeftEndBar(world, bar, "gage", barCentre, v.barFill, v.barSize, 0);

    // Templates picked by BuildEnemyField already have an Npc, which is filled in here rather than
    // joined by a second one.
    Npc* npc = t.GetComponent<Npc>();
    if (!npc) npc = t.AddComponent<Npc>();
    npc->_level = k.level;
    npc->_maxHp = k.hp;
    npc->_touchDamage = k.touchDamage;
    npc->_itemID1 = k.itemID1;
    npc->_itemID2 = k.itemID2;
    npc->_progressBar = gage;
}

}  // namespace

// After a problem the result may hold fallback values, missing kinds or empty frame lists, so use
// it only if data.ok().
EnemyValues ReadEnemyData(DataReader& data, const std::vector<std::string>& npcPools,
                          const std::vector<std::string>& artifactPictures) {
    EnemyValues v;
    v.spawnDelay = data.Float("spawnDelay", 0, 600);
    v.walkFramesPerSecond = data.Float("walkFramesPerSecond", 0.5f, 60);
    v.dieFramesPerSecond = data.Float("dieFramesPerSecond", 0.5f, 60);
    v.barBack = data.Sprite("bar.back");
    v.barFill = data.Sprite("bar.fill");
    v.barSize = data.Size("bar.size", 3);
    v.groundLine = data.Float("groundLine", 0, 0.5f);
    std::map<int, int> kindsDropping;
    // The table needs exactly MAX_NPC kinds; with any other number the loop does not run.
    const size_t n = data.ArraySize("kinds", NPCManager::MAX_NPC);
    for (size_t i = 0; i < n; ++i) {
        const std::string at = "kinds[" + std::to_string(i) + "]";
        EnemyKindValues k;
        k.pool = data.String(at + ".pool");
        if (data.ok() && std::find(npcPools.begin(), npcPools.end(), k.pool) == npcPools.end())
            data.Fail(at + ".pool",
                      "names '" + k.pool + "', which is no pool of kind \"npc\" in " + kPoolDataFile);
        for (const EnemyKindValues& other : v.kinds)
            if (data.ok() && other.pool == k.pool)
                data.Fail(at + ".pool", "repeats the pool '" + k.pool + "'");
        k.level = data.Int(at + ".level", 1, NPCManager::MAX_NPC);
        k.hp = data.Float(at + ".hp", 0.1f, 1e6f);
        k.touchDamage = data.Float(at + ".touchDamage", 0.01f, 1e6f);
        k.itemID1 = ReadDrop(data, at + ".itemID1", artifactPictures, kindsDropping);
        // Read once here just to compare. With drops 5 and 5 the artifact is counted once; with 5
        // and 7 ReadDrop reads the second again, checks its picture and counts it. Two values of
        // -1 also match and need no check.
        const int second = data.Int(at + ".itemID2", -1, ChestData::kItemSlots - 1);
        // A kind that drops one artifact twice is still one kind dropping it.
        k.itemID2 =
            second == k.itemID1 ? second : ReadDrop(data, at + ".itemID2", artifactPictures, kindsDropping);
        k.size = data.Float(at + ".size", 0.1f, 3);
        k.barHeight = data.Float(at + ".barHeight", 0.1f, 3);
        k.walk = data.Sprites(at + ".walk", kEnemyWalkFrames);
        k.die = data.Sprites(at + ".die", kEnemyDieFrames);
        v.kinds.push_back(std::move(k));
    }
    // The kinds name distinct, known pools by now, so a pool left over here means that there are
    // more enemy pools than kinds.
    for (const std::string& pool : npcPools)
        if (data.ok() && std::none_of(v.kinds.begin(), v.kinds.end(),
                                      [&](const EnemyKindValues& k) { return k.pool == pool; }))
            data.Fail("kinds", "has no kind for the enemy pool '" + pool + "' of " + kPoolDataFile);
    data.RejectUnread();
    return v;
}

// Problems in the pool and chest files are not passed on from here. CheckGameData reads both files
// before this one and stops at the first problem, so they have been reported by then. The probe
// just receives the chest values and is dropped.
void CheckEnemyData(DataReader& data) {
    DataReader pools(kPoolDataFile);
    const std::vector<std::string> npcPools = NpcPoolNames(ReadPoolData(pools));
    DataReader tables(kChestItemDataFile);
    ChestData probe;
    const std::vector<std::string> pictures = ReadChestItemData(tables, probe);
    ReadEnemyData(data, npcPools, pictures);
}

// The returned bar's object sits at the left end and the fill hangs from it at the centre, so
// scaling the bar in x keeps the left edge in place. With centre 0 and width 1 the bar is at -0.5;
// at half scale the fill runs from -0.5 to 0. The bar is placed before its child, because moving
// it later would carry the fill along.
ProgressBar* BuildLeftEndBar(World& world, GameObject* parent, std::string_view name, Vector3 centre,
                             std::string_view fill, Vector2 size, int order) {
    GameObject* bar = world.CreateObject(name, parent);
    bar->transform().SetPosition(centre - Vector3{size.x * 0.5f, 0, 0});
    GameObject* fillObject = world.CreateObject("Fill", bar);
    fillObject->transform().SetPosition(centre);
    auto* r = fillObject->AddComponent<SpriteRenderer>();
    r->sprite.assign(fill);
    r->size = size;
    r->sortingOrder = order;
    return bar->AddComponent<ProgressBar>();
}

void BuildEnemyField(World& world, CollectionWindow* collection,
                     const std::vector<std::string>& artifactPictures) {
    auto* manager = world.CreateObject("NPC Manager")->AddComponent<NPCManager>();
    // Linked before the table is read, so the collection has its manager even when the enemies are
    // switched off below.
    if (collection) collection->_npcManager = manager;

    // The enemy pools' templates, by pool name.
    std::map<std::string, GameObject*, std::less<>> templates;
    std::vector<std::string> npcPools;
    // Without a hub npcPools stays empty, so the kinds name unknown pools and the reader reports a
    // problem.
    if (GameObject* hubObject = world.Find("ObjectPoolHub"))
        if (auto* hub = hubObject->GetComponent<ObjectPoolHub>())
            for (const PoolInfo& info : hub->poolInfo)
                if (info.templateObject && info.templateObject->GetComponent<Npc>()) {
                    templates[info.poolName] = info.templateObject;
                    npcPools.push_back(info.poolName);
                }

    DataReader data(kEnemyDataFile);
    const EnemyValues v = ReadEnemyData(data, npcPools, artifactPictures);
    // Nothing has been dressed yet, so a broken table leaves the templates as they were and the
    // manager disabled.
    if (!data.ok()) {
        Log::Error("[MainScene] " + data.error() + "; no enemies walk");
        manager->SetEnabled(false);
        return;
    }
    manager->_spawnDelay = v.spawnDelay;
    for (const EnemyKindValues& k : v.kinds) {
        GameObject* t = templates.at(k.pool);  // the reader checked that each names a pool
        DressKind(world, *t, v, k);
        // These lists run in parallel: the same index must mean the same kind in each, so add to
        // all of them together.
        manager->_templates_NPC.push_back(t);
        manager->_objectPoolName_NPC.push_back(k.pool);
        // One value, read once: the manager's drop table and the template's agree.
        manager->_npcItemID.push_back({k.itemID1, k.itemID2});
        // The first walking frame stands for the kind; the reader has already checked the number
        // of frames.
        manager->_sprite_Npc.push_back(k.walk[0]);
    }
}

}  // namespace nc

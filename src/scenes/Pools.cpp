/*
 * Turns the pool list into templates and one hub that holds them. Reading and building are two
 * passes joined by PoolValues: ReadPoolData takes the fields shared by all entries, then lets the
 * entry's kind read its own, and BuildPools later runs the same kind's maker on a new template.
 * Both look the kind up in one table, so a reader and its maker have to agree on which PoolValues
 * fields they use. Problems found while reading stay in the DataReader, to be checked before
 * building.
 */
#include "scenes/Pools.h"

#include <string_view>

#include "field/BoxOpenItem.h"
#include "field/Bullet.h"
#include "field/Coin.h"
#include "field/EffectBurst.h"
#include "field/MagicKey.h"
#include "field/Npc.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

void ReadText(DataReader& data, const std::string& at, PoolValues& out) {
    out.color = data.ColorHex(at + ".color");
    out.height = data.Float(at + ".height", 0.05f, 2.0f);
}

void MakeText(World&, GameObject& t, const PoolValues& v) {
    auto* label = t.AddComponent<TextLabel>();
    label->isWorldText = true;
    label->color = v.color;
    label->fontSize = v.height;
    // Above the pickups (20) and the effects that keep the default order of 30.
    label->sortingOrder = 40;
}

void ReadEffect(DataReader& data, const std::string& at, PoolValues& out) {
    out.sprite = data.Sprite(at + ".sprite");
    // Only two parts of the vector count: x is the scale at the start and y the one at the end, so
    // 0.5 and 1.2 make a burst that grows.
    const Vector3 scale = data.Vec(at + ".scale");
    out.startScale = scale.x;
    out.endScale = scale.y;
    out.life = data.Float(at + ".life", 0.05f, 10.0f);
    // An absent loop means false; the Has test comes first so that leaving the key out is not a
    // problem. An absent order likewise keeps the 30 from PoolValues.
    out.loop = data.Has(at + ".loop") && data.Bool(at + ".loop");
    if (data.Has(at + ".order")) out.order = data.Int(at + ".order", -1000, 1000);
}

// The same burst component goes on either kind of picture. The sorting order is used on the field
// only; in the interface branch v.order has no effect.
void MakeEffect(World&, GameObject& t, const PoolValues& v) {
    if (v.ui) {
        // Drawn with the interface, over the windows that show it.
        EnsureRect(t, {1, 1})->raycastTarget = false;
        t.AddComponent<Image>()->sprite = v.sprite;
    } else {
        auto* r = t.AddComponent<SpriteRenderer>();
        r->sprite = v.sprite;
        r->size = {1, 1};
        r->sortingOrder = v.order;
    }
    auto* e = t.AddComponent<EffectBurst>();
    e->_startScale = v.startScale;
    e->_endScale = v.endScale;
    e->_life = v.life;
    e->_loop = v.loop;
}

void ReadSpriteOnly(DataReader& data, const std::string& at, PoolValues& out) {
    out.sprite = data.Sprite(at + ".sprite");
}

// A pickup that falls out of a chest: a coin or a magic key.
template <typename Pickup>
void MakePickup(World&, GameObject& t, const PoolValues& v, Vector2 size) {
    auto* r = t.AddComponent<SpriteRenderer>();
    r->sprite = v.sprite;
    r->size = size;
    r->sortingOrder = 20;
    t.AddComponent<Rigidbody2D>()->gravityScale = 1.0f;
    t.AddComponent<Pickup>();
}

// Coin and key differ only in the component and the size of the picture; the rest is in
// MakePickup.
void MakeCoin(World& world, GameObject& t, const PoolValues& v) {
    MakePickup<Coin>(world, t, v, {0.34f, 0.34f});
}

void MakeKey(World& world, GameObject& t, const PoolValues& v) {
    MakePickup<MagicKey>(world, t, v, {0.5f, 0.5f});
}

// The reward popup of an opened chest; the item one adds its effect line and luck badge.
void MakePopupParts(World& world, GameObject& t, const PoolValues& v, bool item) {
    // The popup is built from interface parts whatever v.ui says; the flag only tells BuildPools
    // which container to use and how to mark the pool. No part takes touches, so the popup does
    // not block what lies under it.
    EnsureRect(t, {1.6f, 0.9f})->raycastTarget = false;
    auto* icon = world.CreateObject("Image", &t);
    icon->transform().SetLocalPosition({0, 0.2f, 0});
    EnsureRect(*icon, item ? Vector2{0.7f, 0.7f} : Vector2{0.55f, 0.55f})->raycastTarget = false;
    auto* img = icon->AddComponent<Image>();
    img->sprite = v.sprite;
    img->preserveAspect = true;
    auto label = [&](const char* name, Vector3 pos, float height, Color color) {
        GameObject* o = world.CreateObject(name, &t);
        o->transform().SetLocalPosition(pos);
        EnsureRect(*o, {2.6f, height * 1.4f})->raycastTarget = false;
        auto* l = o->AddComponent<TextLabel>();
        l->fontSize = height;
        l->color = color;
    };
    label("Text_01", {0, -0.22f, 0}, 0.3f, Color::White());
    label("Text_RebirthGold", {0, -0.52f, 0}, 0.22f, Color{1, 0.972549f, 0, 1});
    if (item) {
        label("Text_02", {0, -0.5f, 0}, 0.22f, Color{0, 1, 1, 1});
        label("Text_03", {0.5f, 0.45f, 0}, 0.26f, Color{0, 1, 0, 1});
        GameObject* lucky = world.CreateObject("Image_Lucky", &t);
        lucky->transform().SetLocalPosition({-0.5f, 0.45f, 0});
        EnsureRect(*lucky, {0.4f, 0.4f})->raycastTarget = false;
        lucky->AddComponent<Image>()->sprite = "popup/lucky";
    }
    t.AddComponent<BoxOpenItem>();
}

void MakePopup(World& world, GameObject& t, const PoolValues& v) {
    MakePopupParts(world, t, v, false);
}

void MakePopupItem(World& world, GameObject& t, const PoolValues& v) {
    MakePopupParts(world, t, v, true);
}

// An enemy pool must grow with a long wave, and its copies' names must say "NPC": an area
// shell picks the enemies in its blast by name.
void ReadNpc(DataReader& data, const std::string& at, PoolValues& out) {
    // Reads nothing of its own: it judges the name and the fixed flag, so ReadPoolData must have
    // read both before it calls this.
    if (data.ok() && out.fixed)
        data.Fail(at + ".fixed", "must be false for an enemy pool: a wave may need more");
    if (data.ok() && out.name.find(Npc::kTag) == std::string::npos)
        data.Fail(at + ".name", std::string("must contain \"") + Npc::kTag +
                                    "\" for an enemy pool: area shells find enemies by name");
}

// An enemy kind's pool: the template is marked here and dressed by the enemy field from its own
// data (the kind's pictures, health and drops).
void MakeNpc(World&, GameObject& t, const PoolValues&) {
    t.SetTag(Npc::kTag);
    t.AddComponent<Npc>();
}

void ReadBullet(DataReader& data, const std::string& at, PoolValues& out) {
    out.sprite = data.Sprite(at + ".sprite");
    out.tail = data.Sprite(at + ".tail");
    // A bullet has no start and end scale, so startScale holds the size of its picture here;
    // MakeBullet uses it for both edges.
    out.startScale = data.Float(at + ".spriteSize", 0.01f, 5.0f);
    out.speed = data.Float(at + ".speed", 0.1f, 1000.0f);
    out.radius = data.Float(at + ".explosionRadius", 0.0f, 10.0f);
    out.impact = data.String(at + ".impactEffect", true);
}

// A guardian's bullet with its trail dot behind it, drawn over the enemies and the guardians
// (those sort up to 253 and at 260).
void MakeBullet(World& world, GameObject& t, const PoolValues& v) {
    auto* r = t.AddComponent<SpriteRenderer>();
    r->sprite = v.sprite;
    r->size = {v.startScale, v.startScale};
    r->sortingOrder = 280;
    GameObject* tail = world.CreateObject("Tail", &t);
    auto* trail = tail->AddComponent<SpriteRenderer>();
    trail->sprite = v.tail;
    // Smaller and paler than the bullet: a bullet of 0.5 gets a trail dot of 0.4, drawn one step
    // below it.
    trail->size = {v.startScale * 0.8f, v.startScale * 0.8f};
    trail->color = Color{1, 1, 1, 0.6f};
    trail->sortingOrder = 279;
    auto* bullet = t.AddComponent<Bullet>();
    bullet->_speed = v.speed;
    bullet->_explosionRadius = v.radius;
    bullet->_impactEffect = v.impact;
}

// One row of the table. read fills the kind's own fields from the entry at the given path; make
// adds the components to a new template.
struct PoolKind {
    std::string_view kind;
    void (*read)(DataReader&, const std::string& at, PoolValues&);
    void (*make)(World&, GameObject& templateObject, const PoolValues&);
};

// Coins, keys and popups need just a picture, so they share one reader; what sets them apart is
// the maker.
constexpr PoolKind kKinds[] = {
    {"text", ReadText, MakeText},
    {"effect", ReadEffect, MakeEffect},
    {"coin", ReadSpriteOnly, MakeCoin},
    {"key", ReadSpriteOnly, MakeKey},
    {"popup", ReadSpriteOnly, MakePopup},
    {"popup_item", ReadSpriteOnly, MakePopupItem},
    {"npc", ReadNpc, MakeNpc},
    {"bullet", ReadBullet, MakeBullet},
};

const PoolKind* FindKind(std::string_view kind) {
    for (const PoolKind& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

std::vector<PoolValues> ReadPoolData(DataReader& data) {
    std::vector<PoolValues> pools;
    const size_t n = data.ArraySize("pools");
    for (size_t i = 0; i < n; ++i) {
        const std::string at = "pools[" + std::to_string(i) + "]";
        PoolValues v;
        v.name = data.String(at + ".name");
        // Compared with the entries before it, so the second of two equal names is the one
        // reported.
        for (const PoolValues& other : pools)
            if (other.name == v.name) data.Fail(at + ".name", "repeats the pool name '" + v.name + "'");
        v.kind = data.String(at + ".kind");
        v.size = data.Int(at + ".size", 0, 10000);
        v.fixed = data.Bool(at + ".fixed");
        v.ui = data.Bool(at + ".ui");
        if (const PoolKind* kind = FindKind(v.kind))
            kind->read(data, at, v);
        else if (data.ok()) {
            // Builds the list for the message from the table, so a new row appears in it by
            // itself: text, effect, coin and so on. Skipped after an earlier problem, when the
            // kind may not be a real value.
            std::string known;
            for (const PoolKind& k : kKinds) known += (known.empty() ? "" : ", ") + std::string(k.kind);
            data.Fail(at + ".kind", "is not one of " + known);
        }
        pools.push_back(std::move(v));
    }
    // Keys of another kind are caught here too: a speed in a coin entry is read by nobody and
    // becomes the problem.
    data.RejectUnread();
    return pools;
}

void BuildPools(World& world, GameObject* canvas, const std::vector<PoolValues>& pools) {
    GameObject* worldContainer = world.CreateObject("Pool_World");
    GameObject* uiContainer = world.CreateObject("Pool_UI", canvas);
    auto* hub = world.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
    for (const PoolValues& v : pools) {
        const PoolKind* kind = FindKind(v.kind);
        if (!kind) continue;  // reported by the reader
        PoolInfo info;
        info.poolName = v.name;
        // The template takes the pool's name, which ties in with the name test in ReadNpc.
        info.templateObject = world.CreateTemplate(v.name);
        kind->make(world, *info.templateObject, v);
        info.poolSize = v.size;
        info.fixedSize = v.fixed;
        info.isUiObject = v.ui;
        info.parentObject = v.ui ? uiContainer : worldContainer;
        hub->poolInfo.push_back(std::move(info));
    }
}

}  // namespace nc

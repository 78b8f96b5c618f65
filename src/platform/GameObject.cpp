/*
 * Keeps the handle table in step with the lives of objects and does the arithmetic and ordering of
 * the transform tree. A new object takes a slot in the table and its destructor gives it back
 * under a new generation, which is what makes old handles read as null. World position, rotation
 * and scale are not stored: each call works them out from the local values along the parent chain.
 * Changes of parent, name, tag, active state and components are passed to the World.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/World.h"

namespace nc {

// --- handles -------------------------------------------------------------------
namespace {
// Indexes of slots without an object. The last one freed is reused first, and the table grows only
// when this list is empty.
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
ObjectHandle RegisterObject(GameObject* o) {
    auto& slots = detail::g_handleSlots;
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = o;
    // The generation was already moved on when the slot was freed. If slot 4 was lent as {4, 1},
    // its next object gets {4, 2} and the old handle no longer matches.
    return {index, slots[index].generation};
}
void UnregisterObject(ObjectHandle h) {
    auto& slots = detail::g_handleSlots;
    // A handle that is already out of date is ignored, so a slot can't enter the free list twice.
    if (h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].object = nullptr;
    // Generation 0 marks an empty handle, so a counter that wraps skips to 1.
    if (++slots[h.index].generation == 0) slots[h.index].generation = 1;
    FreeSlots().push_back(h.index);
}
}  // namespace

// --- transform -----------------------------------------------------------------

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Turns about z only, counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->_owner : nullptr;
    if (target == _owner._parent) return;
    // The walk starts at the new parent itself, so an object can't become its own parent either.
    for (GameObject* p = target; p; p = p->_parent)
        if (p == &_owner) return;  // never under itself
    // Read before the move, since all three are worked out through the parent the object has now.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    _owner.world().Reparent(_owner, target);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // The local scale is the world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. On an axis where the parent's scale is 0 the world scale is taken as it is.
        Vector3 ps = target ? target->_transform.lossyScale() : Vector3::One();
        _localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
}

int Transform::childCount() const {
    return static_cast<int>(_owner._children.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &_owner._children[static_cast<size_t>(index)]->_transform;
}

// Each name is matched against direct children only, inactive ones included. When the rest of the
// path fails under one child, later siblings of the same name are still tried.
Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : _owner._children) {
        if (child->_name != head) continue;
        if (slash == std::string_view::npos) return &child->_transform;
        if (Transform* t = child->_transform.Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

namespace {
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject& o) {
    // Top-level objects keep their order in the world's list.
    return o.parentObject()
               ? const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.parentObject()->children())
               : const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.world().roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    // From the end: the objects moved about (floating texts, effects) were mostly last moved to
    // the end a moment ago, among siblings that can number hundreds.
    auto* list = SiblingList(_owner);
    for (size_t i = list->size(); i-- > 0;)
        if ((*list)[i].get() == &_owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(_owner);
    int from = GetSiblingIndex();
    if (from < 0) return;
    int last = static_cast<int>(list->size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == from) return;
    auto b = list->begin();
    // Rotating only the span between the two places keeps the others in order. In A B C D, moving
    // B to 3 gives A C D B, and moving D to 1 gives A D B C.
    if (index > from)
        std::rotate(b + from, b + from + 1, b + index + 1);
    else
        std::rotate(b + index, b + from, b + from + 1);
}

void Transform::SetAsLastSibling() {
    // Larger than any real index; the clamp brings it down to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Scale, then rotation, then offset, then the same in each parent. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p{local.x * _localScale.x, local.y * _localScale.y, local.z * _localScale.z};
    p = Rotate(p, _localRotation.zDegrees) + _localPosition;
    if (Transform* up = parent()) return up->TransformPoint(p);
    return p;
}

namespace {
// p / s, with 0 for a scale of 0; over a scale of exactly 1 the divide would change nothing.
float Unscale(float p, float s) {
    if (s == 1) return p;
    return s != 0 ? p / s : 0;
}
}  // namespace

// Undoes TransformPoint in reverse, outermost parent first: (5, 2) from the example there goes to
// (0, 2), (2, 0) and back to (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    p = Rotate(p - _localPosition, -_localRotation.zDegrees);
    return {Unscale(p.x, _localScale.x), Unscale(p.y, _localScale.y), Unscale(p.z, _localScale.z)};
}

Vector3 Transform::position() const {
    // The local position is a point in the parent's space, so the object's own scale and rotation
    // play no part.
    if (Transform* up = parent()) return up->TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    _localPosition = parent() ? parent()->InverseTransformPoint(worldPosition) : worldPosition;
}

// Angles are summed without wrapping: 270 under 180 reads 450.
Quaternion Transform::rotation() const {
    float z = _localRotation.zDegrees;
    for (Transform* up = parent(); up; up = up->parent()) z += up->_localRotation.zDegrees;
    return {z};
}

void Transform::SetRotation(Quaternion worldRotation) {
    float z = worldRotation.zDegrees;
    for (Transform* up = parent(); up; up = up->parent()) z -= up->_localRotation.zDegrees;
    _localRotation = {z};
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* up = parent(); up; up = up->parent()) {
        Vector3 u = up->_localScale;
        s = {s.x * u.x, s.y * u.y, s.z * u.z};
    }
    return s;
}

// --- objects -------------------------------------------------------------------

GameObject::GameObject(World& world, std::string_view name) : _world(&world), _name(name) {
    _handle = RegisterObject(this);
}

GameObject::~GameObject() {
    // From here on handles and Refs to this object read as empty, even inside its components'
    // destructors.
    UnregisterObject(_handle);
    // Components go before children so that a component's destructor may still look at them.
    _components.clear();
    _children.clear();
}

void GameObject::SetName(std::string_view name) {
    if (name == _name) return;
    std::string old = std::move(_name);
    _name.assign(name);
    _world->Renamed(*this, old);
}

void GameObject::SetTag(std::string_view tag) {
    if (tag == _tag) return;
    std::string old = std::move(_tag);
    _tag.assign(tag);
    _world->Retagged(*this, old);
}

void GameObject::SetActive(bool active) {
    _world->SetActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before the World is told, so a component woken by
    // that call can reach its object and be found by GetComponent.
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    _world->Attached(*this, raw);
}

}  // namespace nc

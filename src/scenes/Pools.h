// The object pools of the main scene, from data/pools.json: each entry names a pool, its size
// and its kind; the kind picks the reader of the kind's own fields and the maker of the pool's
// template. A new kind (enemies, bullets, birds) is one more row in the kinds table.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

struct PoolValues {
    std::string name, kind;
    int size = 0;
    bool fixed = false;
    bool ui = false;
    // Fields of some kinds only.
    std::string sprite;
    Color color = Color::White();
    float height = 0;
    float startScale = 1, endScale = 1, life = 1;
    bool loop = false;
    int order = 30;  // an effect's sorting order on the field
    // Bullets: flight speed, blast radius (0: one target), the burst where they hit, the trail.
    float speed = 0, radius = 0;
    std::string impact, tail;
};

constexpr const char* kPoolDataFile = "data/pools.json";

// Every pool entry, its kind's fields included; then any key nothing read is the problem.
std::vector<PoolValues> ReadPoolData(DataReader& data);

// The pool containers, the templates and the pool hub, from the values read.
void BuildPools(World& world, GameObject* canvas, const std::vector<PoolValues>& pools);

}  // namespace nc

#pragma once

#include <vector>

namespace engine {

// A built navigation mesh as bytes: the tile Detour reads, and the cost per metre of each area
// index it uses (area 0 is plain floor; links with a cost override get areas of their own).
struct NavMeshBlob {
    std::vector<unsigned char> detourData;
    std::vector<float> areaCosts;
};

} // namespace engine

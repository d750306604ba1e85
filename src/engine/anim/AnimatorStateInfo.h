#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where one layer of an animator is: the state it plays and how far into it. normalizedTime
// counts whole passes, so it keeps growing past 1 while a looping state repeats (and past 1 for a
// state that has ended and holds its last pose).
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one pass
    float speed = 1.0f;  // the state's speed with its speed parameter applied
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

} // namespace engine

#pragma once

#include <functional>
#include <string>

namespace cr {

class GameObject;

// A template ("prefab"): a function that fills a fresh object with its components and children.
// Scene::Instantiate builds the copy off-stage and then attaches it, so its components wake up
// with every field already set.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace cr

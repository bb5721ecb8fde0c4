#pragma once

#include <map>
#include <memory>
#include <string>

namespace cr {

class Texture2D;

// The named inputs of a model's shader. Copying makes an instance of its own: a texture or
// value set on the copy leaves the original as it was.
class Material {
public:
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
        textures_[name] = std::move(texture);
    }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const {
        auto it = textures_.find(name);
        return it == textures_.end() ? nullptr : it->second;
    }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }

private:
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, float> floats_;
};

}  // namespace cr

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cr {

// What a part of a weapon model is made of; the shader paints the skin on the finish only.
enum class MeshSurface : std::uint8_t { Finish, Accent, Dark, Metal, Grip };

struct Mesh {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;  // v down, as the picture's rows
        MeshSurface surface = MeshSurface::Finish;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise from outside
};

// Reads a Wavefront OBJ whose objects are named after their surface ("Finish", "Metal", ...).
// Returns an error text, or empty with `mesh` filled.
std::string LoadObjMesh(const std::filesystem::path& file, Mesh& mesh);

}  // namespace cr

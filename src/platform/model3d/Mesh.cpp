/*
 * Loads a Wavefront OBJ file into one indexed triangle mesh. The shapes are joined in a single
 * vertex and index list, and a shape's name picks the surface stored in its vertices. The result
 * is built aside and moved out at the end, so a failed load, reported as text, leaves the caller's
 * mesh as it was.
 */
#include "platform/model3d/Mesh.h"

#include <tiny_obj_loader.h>

#include <map>

namespace cr {
namespace {

// Names match by exact case; an unknown one falls back to Finish.
MeshSurface SurfaceNamed(const std::string& name) {
    static const std::map<std::string, MeshSurface> kNames{{"Finish", MeshSurface::Finish},
                                                           {"Accent", MeshSurface::Accent},
                                                           {"Dark", MeshSurface::Dark},
                                                           {"Metal", MeshSurface::Metal},
                                                           {"Grip", MeshSurface::Grip}};
    auto it = kNames.find(name);
    return it == kNames.end() ? MeshSurface::Finish : it->second;
}

glm::vec3 At3(const std::vector<tinyobj::real_t>& values, int index) {
    // Nothing is checked here, so the caller tests the index with Within first. Index 2 reads
    // values 6, 7 and 8.
    const auto i = static_cast<std::size_t>(index) * 3;
    return {values[i], values[i + 1], values[i + 2]};
}

bool Within(int index, const std::vector<tinyobj::real_t>& values, std::size_t stride) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() / stride;
}

}  // namespace

std::string LoadObjMesh(const std::filesystem::path& file, Mesh& mesh) {
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    if (!reader.ParseFromFile(file.string(), config))
        return file.string() + ": " + (reader.Error().empty() ? "cannot be read" : reader.Error());
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    Mesh loaded;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        // The map below starts anew for each shape because its key leaves out the surface: a
        // corner used by two shapes needs a vertex in each.
        const MeshSurface surface = SurfaceNamed(shape.name);
        // Corners that share all three indices share a vertex.
        std::map<std::tuple<int, int, int>, std::uint32_t> shared;
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            const std::tuple key{index.vertex_index, index.normal_index, index.texcoord_index};
            auto [it, fresh] = shared.try_emplace(key, 0u);
            if (fresh) {
                Mesh::Vertex v;
                // A position is required; a negative normal or texture index means that the face
                // gives none.
                if (!Within(index.vertex_index, attrib.vertices, 3) ||
                    (index.normal_index >= 0 && !Within(index.normal_index, attrib.normals, 3)) ||
                    (index.texcoord_index >= 0 &&
                     !Within(index.texcoord_index, attrib.texcoords, 2)))
                    return file.string() + ": a face refers to a point that is not there";
                v.position = At3(attrib.vertices, index.vertex_index);
                v.normal = index.normal_index >= 0 ? At3(attrib.normals, index.normal_index)
                                                   : glm::vec3{0, 0, 1};
                if (index.texcoord_index >= 0) {
                    const auto t = static_cast<std::size_t>(index.texcoord_index) * 2;
                    // OBJ counts v from the bottom, so it is flipped: 0.25 becomes 0.75.
                    v.uv = {attrib.texcoords[t], 1 - attrib.texcoords[t + 1]};
                }
                v.surface = surface;
                // The size before push_back is the new vertex's index. Two triangles sharing an
                // edge take 6 indices but can do with 4 vertices.
                it->second = static_cast<std::uint32_t>(loaded.vertices.size());
                loaded.vertices.push_back(v);
            }
            loaded.indices.push_back(it->second);
        }
    }
    if (loaded.indices.empty()) return file.string() + ": no triangles";
    mesh = std::move(loaded);
    return {};
}

}  // namespace cr

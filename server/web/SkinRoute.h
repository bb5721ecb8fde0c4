#pragma once

#include <filesystem>
#include <string>

namespace cr::hub {

class HttpRoutes;

// GET /skins/NAME.jpg: the skin pictures of the 3D preview. A route is made for each picture
// name of the catalogue whose file is in `folder`; the files are read once, here, so no request
// ever names a file. Anything else under /skins/ is a plain 404 (405 for other methods).
// Returns how many pictures are served.
int AddSkinRoutes(HttpRoutes& routes, const std::filesystem::path& catalogue,
                  const std::filesystem::path& folder);

}  // namespace cr::hub

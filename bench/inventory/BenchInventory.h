/*
 * Gives a benchmark a throwaway folder and fills it with an inventory of a chosen size; the folder
 * lasts only as long as its DataDir.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "items/InventoryXml.h"
#include "platform/store/AtomicFile.h"

namespace bench {

// A data folder of the benchmark's own, removed afterwards.
class DataDir {
public:
    DataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "caseroll-bench-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~DataDir() {
        // With an error_code a failed removal can't throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would delete the folder while the other still uses it.
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes "Date.xml" with `skins` entries: saved ids 2, 3, ... over the catalogue in turn.
inline void WriteSkins(const std::filesystem::path& dir, int skins, int catalogueSize) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    for (int i = 0; i < skins; ++i) {
        pugi::xml_node drop = root.append_child("InventoryDrop");
        drop.append_attribute("id") = i + 2;
        // For catalogueSize 3, i = 4 gives id 6, idItems 1; catalogueSize 0 would divide by zero.
        drop.append_attribute("idItems") = i % catalogueSize;
    }
    if (auto error = cr::WriteFileAtomic(dir / "Date.xml", cr::InventoryText(root)); !error.empty())
        throw std::runtime_error(error);
}

}  // namespace bench

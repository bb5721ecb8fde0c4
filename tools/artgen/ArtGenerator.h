#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Content.h"

namespace artgen {

// One file of the output; write returns an empty string or what went wrong.
struct ArtJob {
    std::string path;  // relative to the output folder
    std::function<std::string(const std::filesystem::path&)> write;
};

struct RunSummary {
    bool ok = false;
    bool upToDate = false;
    size_t written = 0;
    double milliseconds = 0;
};

// Plans every picture and sound for the content and writes them, skipping the work when the
// stamp says the same inputs and generator already produced this folder.
class ArtGenerator {
public:
    ArtGenerator(std::filesystem::path contentDir, std::filesystem::path outDir,
                 std::string toolPath);

    RunSummary run(unsigned threads);
    // Lines worth telling the author about (skipped entries, failures).
    const std::vector<std::string>& problems() const { return problems_; }

    static std::vector<ArtJob> plan(const Content& content);

private:
    std::string inputHash(const Content& content) const;
    bool stampMatches(const std::string& stamp, const std::vector<ArtJob>& jobs) const;
    void runJobs(const std::vector<ArtJob>& jobs, unsigned threads, RunSummary& summary);

    std::filesystem::path contentDir_;
    std::filesystem::path outDir_;
    std::string toolPath_;
    std::vector<std::string> problems_;
};

}  // namespace artgen

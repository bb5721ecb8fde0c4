/*
 * Brings the output folder up to date with the content: the content is loaded, turned into jobs
 * and hashed into a stamp, and the jobs run only if the stored stamp differs or an output is
 * missing. Worker threads take jobs from one shared counter and gather failures in problems_. The
 * old stamp goes before the first write and a new one comes only after full success, so an
 * interrupted or failed run is repeated in full.
 */
#include "ArtGenerator.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "Noise.h"

namespace artgen {
namespace {

// Bump when the look changes in a way the tool's own bytes would not show.
constexpr const char* kGeneratorVersion = "artgen 2";

// A file that cannot be opened reads as an empty string. For the stamp that means a mismatch,
// because a real stamp is never empty.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hexOf(std::uint64_t v) {
    // Sixteen digits and the terminating zero; leading zeros are kept, so 255 gives
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

ArtGenerator::ArtGenerator(std::filesystem::path contentDir, std::filesystem::path outDir,
                           std::string toolPath)
    : contentDir_(std::move(contentDir)),
      outDir_(std::move(outDir)),
      toolPath_(std::move(toolPath)) {}

std::string ArtGenerator::inputHash(const Content& content) const {
    std::uint64_t h = hashText(kGeneratorVersion);
    // The tool's own bytes: a rebuilt generator draws anew.
    if (!toolPath_.empty()) h = hashMix(h, hashText(readAll(toolPath_)));
    for (const std::filesystem::path& file : content.inputFiles) {
        // Only the name is hashed, not the folder, so moving the content elsewhere keeps the hash
        // while renaming a file is meant to change it.
        h = hashMix(h, hashText(file.filename().string()));
        h = hashMix(h, hashText(readAll(file)));
    }
    return hexOf(h);
}

bool ArtGenerator::stampMatches(const std::string& stamp, const std::vector<ArtJob>& jobs) const {
    if (readAll(outDir_ / ".stamp") != stamp) return false;
    // Looks only for existence, not contents: deleting one picture forces a full run, editing one
    // by hand goes unnoticed.
    for (const ArtJob& job : jobs) {
        if (!std::filesystem::exists(outDir_ / job.path)) return false;
    }
    return true;
}

void ArtGenerator::runJobs(const std::vector<ArtJob>& jobs, unsigned threads, RunSummary& summary) {
    std::atomic<size_t> next{0};
    std::atomic<size_t> written{0};
    std::mutex problemsLock;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread, so slow jobs do not hold up
        // the others.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const std::filesystem::path target = outDir_ / jobs[i].path;
            // With an error code a failed folder does not throw; an exception leaving a pool
            // thread would end the program.
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            const std::string error = jobs[i].write(target);
            if (error.empty()) {
                ++written;
            } else {
                const std::lock_guard lock(problemsLock);
                problems_.push_back(jobs[i].path + ": " + error);
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with threads = 1 the pool stays empty.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    summary.written = written;
}

RunSummary ArtGenerator::run(unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    RunSummary summary;
    Content content;
    if (!loadContent(contentDir_, content, problems_)) return summary;

    const std::vector<ArtJob> jobs = plan(content);
    const std::string stamp =
        std::string(kGeneratorVersion) + "\ninputs " + inputHash(content) + "\n";
    if (stampMatches(stamp, jobs)) {
        // Fresh time on the stamp, so the build sees its output newer than the rebuilt tool.
        std::error_code touched;
        std::filesystem::last_write_time(outDir_ / ".stamp",
                                         std::filesystem::file_time_type::clock::now(), touched);
        summary.ok = true;
        summary.upToDate = true;
        // On this path written and milliseconds stay 0.
        return summary;
    }

    std::error_code ec;
    std::filesystem::create_directories(outDir_, ec);
    std::filesystem::remove(outDir_ / ".stamp", ec);  // no stamp until every file is written
    runJobs(jobs, std::max(1u, threads), summary);
    summary.ok = summary.written == jobs.size();
    if (summary.ok) {
        std::ofstream out(outDir_ / ".stamp", std::ios::binary | std::ios::trunc);
        out << stamp;
        summary.ok = static_cast<bool>(out);
        if (!summary.ok) problems_.push_back("cannot write the stamp in " + outDir_.string());
    }
    summary.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

}  // namespace artgen

// artgen: draws every picture and synthesises every sound of the game from content/.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ArtGenerator.h"

// Reads the folders and thread count from the command line, runs the generator and reports the
// outcome, returning 1 when the run fails.
int main(int argc, char** argv) {
    CLI::App app{"Caseroll art and sound generator"};
    std::string contentDir;
    std::string outDir;
    // The library may report 0 when the number of cores is unknown, so at least one thread is
    // used.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--content", contentDir,
                   "folder with catalogue.json (cases.json, badges.json optional)")
        ->required();
    app.add_option("--out", outDir, "output folder")->required();
    app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1u, 64u));
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // Linux exposes the running program through this link. Passing ec avoids an exception
    // elsewhere, and the name from the command line is used instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = argv[0];

    artgen::ArtGenerator generator(contentDir, outDir, self.string());
    const artgen::RunSummary summary = generator.run(threads);
    // Problems are printed before the result is checked, so they also appear after a successful
    // run.
    for (const std::string& line : generator.problems())
        std::fprintf(stderr, "artgen: %s\n", line.c_str());
    if (!summary.ok) {
        std::fprintf(stderr, "artgen: failed\n");
        return 1;
    }
    if (summary.upToDate) {
        std::printf("artgen: %s is up to date\n", outDir.c_str());
    } else {
        std::printf("artgen: wrote %zu files to %s in %.0f ms\n", summary.written, outDir.c_str(),
                    summary.milliseconds);
    }
    return 0;
}

// Frame times of the game's scenes in the window back end, each scene in a fresh process, a
// few runs each; prints per scene the median, p99 and worst frame (medians over the runs, with
// the runs' p99 spread), the one-off event it times (start to first frame, opening a screen),
// and the process's peak RSS. Run it through bench/frames/run.sh, which sets the display, the
// renderer and the cores.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameScenes.h"

namespace {

using cr::bench::SceneResult;

// The child subtracts this number from its own clock reading. That works across processes because
// on Linux the steady clock counts from one origin for the whole machine.
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nearest-rank quantile, so the result is a measured frame and not a blend of two. The tiny
// subtraction moves an exact product down to the index before it: for 100 values and q 0.99, 99
// becomes just under 99 and truncates to index 98, the 99th smallest. An empty list gives -1.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::max(0.0, q * static_cast<double>(v.size()) - 1e-9));
    return v[std::min(i, v.size() - 1)];
}

// Unlike Quantile, averages the two middle values of an even count: runs of 4 and 6 ms give 5.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One run of a scene as the child printed it.
struct Run {
    // -1 means not measured, and Cell prints it as a dash.
    double median = -1, p99 = -1, worst = -1, event = -1;
    double rssMb = 0;
    std::size_t frames = 0;
    std::string error;
};

// Writes the single line that Spawn parses: "ok", the event time and then the frame times, or
// "error" and a message.
int Child(const std::string& scene, long long since, const std::string& shots) {
    SceneResult r = cr::bench::RunScene(scene, {since, shots});
    if (!r.error.empty()) {
        std::cout << "error " << r.error << '\n';
        return 1;
    }
    std::cout << "ok " << r.eventMs;
    for (double f : r.framesMs) std::cout << ' ' << f;
    std::cout << '\n';
    return 0;
}

Run Spawn(const std::string& self, const std::string& scene, const std::string& shots) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return {.error = "no pipe"};
    // Read before the fork, so the start-up time includes creating the process and loading the
    // program.
    const long long since = NowNs();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::string sinceText = std::to_string(since);
        std::vector<const char*> args{self.c_str(), "--child", scene.c_str(), "--since",
                                      sinceText.c_str()};
        if (!shots.empty()) args.insert(args.end(), {"--shots", shots.c_str()});
        args.push_back(nullptr);
        execv(self.c_str(), const_cast<char* const*>(args.data()));
        // Reached only if execv fails. _exit skips flushing the output buffers copied from the
        // parent, whose text would otherwise land in the pipe.
        _exit(127);
    }
    // While the parent holds a write end, the read loop below would never see end of file.
    close(out[1]);
    std::string text;
    char buffer[65536];
    // Drained before waiting: a child whose output overfills the pipe blocks until someone reads
    // it, so waiting first could hang both.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, so an earlier, larger scene can't raise its peak.
    // Linux counts ru_maxrss in kilobytes, hence the division.
    wait4(pid, &status, 0, &usage);
    run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024;
    std::istringstream in(text);
    std::string word;
    in >> word;
    // A child that died before printing leaves the word and the message empty, so the wait status
    // stands in as the error.
    if (word != "ok") {
        std::getline(in, run.error);
        if (run.error.empty()) run.error = "exit status " + std::to_string(status);
        return run;
    }
    in >> run.event;
    std::vector<double> frames;
    for (double f; in >> f;) frames.push_back(f);
    run.frames = frames.size();
    run.median = Quantile(frames, 0.5);
    run.p99 = Quantile(frames, 0.99);
    run.worst = frames.empty() ? -1 : *std::max_element(frames.begin(), frames.end());
    return run;
}

std::string Cell(double v, int width = 8) {
    std::ostringstream s;
    if (v < 0)
        s << std::setw(width) << "-";
    else
        s << std::setw(width) << std::fixed << std::setprecision(v < 100 ? 2 : 1) << v;
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Frame times of the game's scenes in a window"};
    std::vector<std::string> scenes;
    int runs = 3;
    std::string shots, child;
    long long since = 0;
    app.add_option("--scene", scenes, "Scenes to run (default: all)");
    app.add_option("--runs", runs, "Runs of each scene, each in a fresh process");
    app.add_option(
        "--shots", shots,
        "Folder for the pictures of the menu, strip, inventory, wheel and mini-game lists");
    // The empty group hides this option and the next from the help; only Spawn passes them.
    app.add_option("--child", child)->group("");
    app.add_option("--since", since)->group("");
    CLI11_PARSE(app, argc, argv);
    if (!child.empty()) return Child(child, since, shots);
    if (scenes.empty()) scenes = cr::bench::SceneNames();

    char self[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;

    std::cout << "scene               median     p99   worst   event  rss_MB  frames  "
                 "p99 of each run (ms)\n";
    int failures = 0;
    for (const std::string& scene : scenes) {
        std::vector<Run> done;
        // Runs go one after another, since Spawn returns only once its child has ended. Only the
        // first run takes pictures.
        for (int i = 0; i < runs; ++i) done.push_back(Spawn(self, scene, i == 0 ? shots : ""));
        std::vector<double> medians, p99s, worsts, events, rss;
        std::string spread, error;
        for (const Run& r : done) {
            if (!r.error.empty()) {
                error = r.error;
                continue;
            }
            medians.push_back(r.median);
            p99s.push_back(r.p99);
            worsts.push_back(r.worst);
            events.push_back(r.event);
            rss.push_back(r.rssMb);
            spread += Cell(r.p99, 6);
        }
        std::cout << std::left << std::setw(18) << scene << std::right;
        // One failed run fails the whole scene: its figures are dropped even if other runs
        // succeeded, and the next scene still runs.
        if (!error.empty()) {
            ++failures;
            std::cout << "  failed: " << error << '\n';
            continue;
        }
        std::cout << Cell(Median(medians)) << Cell(Median(p99s)) << Cell(Median(worsts))
                  << Cell(Median(events)) << Cell(Median(rss)) << std::setw(8)
                  << done.front().frames << "  " << spread << '\n';
    }
    return failures ? 1 : 0;
}

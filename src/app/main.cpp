// The game's entry point: parses the command line, builds the scene and runs it in a window or
// headless, optionally driven by a script.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/DataDir.h"
#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/ScriptRunner.h"
#include "platform/Services.h"
#include "platform/ads/house/HouseAdNetwork.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/http/Url.h"
#include "platform/install/InstallDirs.h"
#ifdef CASEROLL_HAVE_SDL
#include "platform/sdl/SdlFrontend.h"
#endif
#include "scene/MainScene.h"

namespace {

// The defaults here are what a run gets for each option missing from the command line, because the
// parser writes straight into these fields.
struct Options {
    bool headless = false;
    std::string dataDir;
    // Negative means no seed was asked for; 0 is a usable seed.
    long long seed = -1;
    std::string script;
    bool dumpScene = false;
    // Handed unchanged to whichever frontend is created.
    long frames = -1;
    std::string art = (cr::ShareDir("caseroll") / "art").string();
    cr::SceneConfig scene;
};

// Null, with the reason on standard error, when the window cannot open.
std::unique_ptr<cr::Frontend> MakeFrontend(const Options& options, cr::Scene& scene) {
    if (options.headless) return std::make_unique<cr::HeadlessFrontend>(scene, options.frames);
#ifdef CASEROLL_HAVE_SDL
    cr::SdlOptions window;
    window.artDir = options.art;
    window.maxFrames = options.frames;
    std::string error;
    if (auto sdl = cr::SdlFrontend::Open(scene, window, error)) return sdl;
    std::cerr << "caseroll: " << error << " (--headless runs without a window)\n";
#else
    std::cerr << "caseroll: this build has no window back end; run it with --headless\n";
#endif
    return nullptr;
}

// Returns the process exit code: 1 when the scene or window cannot be set up, 2 when the script
// file cannot be read, otherwise the script's own result or 0. The locals are declared in order of
// dependence, so on return the frontend goes before the scene it draws, and the scene before the
// services it uses.
int Run(const Options& options) {
    auto services = cr::Services::OnDisk(
        options.dataDir.empty() ? cr::DefaultDataDir() : std::filesystem::path(options.dataDir));
    // Seeded before the scene is built, so that random numbers drawn during building or the first
    // frame repeat as well.
    if (options.seed >= 0) services->random.Seed(static_cast<std::uint64_t>(options.seed));
    // Our house ads are served by the hub's own server.
    services->SetAds(std::make_unique<cr::HouseAdNetwork>(services->mainThread, services->log,
                                                          cr::WebOrigin(options.scene)));
    // No browser without a window: the address goes to the log, where scripts can find it.
    if (options.headless)
        services->application.urlOpener = [&log = services->log](const std::string& url) {
            log.Info("open " + url);
        };
    cr::Scene scene(*services);
    if (auto error = cr::BuildMainScene(scene, options.scene); !error.empty()) {
        std::cerr << "caseroll: " << error << '\n';
        return 1;
    }
    auto frontend = MakeFrontend(options, scene);
    if (!frontend) return 1;
    // This frame has to come before the dump and the script, which would otherwise meet a scene
    // whose components have not started.
    frontend->Frame(cr::ScriptRunner::kFrameStep);  // the scene wakes up and starts
    if (options.dumpScene) cr::DumpScene(scene, std::cout);

    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "caseroll: cannot read the script " << options.script << '\n';
            return 2;
        }
        std::stringstream text;
        // An empty script file sets the stream's fail bit here, but str() still gives an empty
        // text, so it runs as a script without commands.
        text << in.rdbuf();
        cr::ScriptRunner runner(*frontend, std::cout, std::cerr);
        return runner.Run(text.str(), options.script);
    }
    // A dump without a script ends the run after that single frame. With a script, the dump is
    // printed first and the script then decides the exit code.
    if (options.dumpScene) return 0;
    frontend->RunUntilQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Caseroll: open cases of weapon skins"};
    app.add_flag("--headless", options.headless,
                 "Run without window or sound, at a fixed 1/60 s step");
    app.add_option("--data-dir", options.dataDir, "Where every file of the player lives");
    app.add_option("--seed", options.seed, "Seed of the random numbers, for repeatable runs");
    app.add_option("--script", options.script, "Drive the game from a script file, then exit");
    app.add_flag("--dump-scene", options.dumpScene, "Print the scene tree after the first frame");
    app.add_option("--frames", options.frames, "Stop after this many frames");
    // Follows the CLI11 validator convention: an empty string accepts the value, any other text is
    // the message shown to the user.
    auto isUrl = [](const std::string& url) {
        std::string error;
        return cr::Url::Parse(url, &error) ? std::string() : error;
    };
    app.add_option("--hub", options.scene.hubUrl, "Address of the hub service")->check(isUrl);
    app.add_option("--web", options.scene.webUrl,
                   "Address of the web server of the time, promo code and picture services "
                   "(default: the hub's server)")
        ->check(isUrl);
    app.add_option("--content", options.scene.contentDir, "The content folder");
    // A zero or negative interval is turned down while parsing, so the scene does not have to
    // handle one from the command line.
    app.add_option("--time-vote", options.scene.timeVote,
                   "Seconds of play between two prompts to rate the game")
        ->check(CLI::PositiveNumber);
    app.add_option("--art", options.art, "The folder of generated pictures and sounds");
    app.set_version_flag("--version", "caseroll " CASEROLL_VERSION);
    // The macro returns from main itself, on a bad argument and also after printing the help or
    // the version, so Run starts only with options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    return Run(options);
}

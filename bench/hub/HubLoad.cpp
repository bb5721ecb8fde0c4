// Load generator for caseroll-hub: starts the hub as its own process on a temporary store,
// connects N clients (negotiate, WebSocket, handshake), registers each, then has every client
// report a statistics update at a fixed interval and times the "UpdateInfo" reply. Prints
// updates per second, reply latency (median, p99) and the hub's memory per connection.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Settings {
    int clients = 1000;
    double seconds = 20;
    int intervalMs = 1000;
    int threads = 2;
    int hubThreads = 0;  // 0: the hub's own default
    std::string hub = CASEROLL_HUB_BINARY;
};

// What all clients share; each client's coroutine runs on one of the load threads.
struct Run {
    Settings settings;
    unsigned short port = 0;
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<long> updates{0};
    std::vector<std::vector<double>> latencies;  // per client, in milliseconds
};

const std::string kSeparator(1, '\x1e');

// Reads messages until one holds a record containing marker.
asio::awaitable<bool> ReadUntil(websocket::stream<beast::tcp_stream>& ws, const std::string& marker,
                                std::string* record = nullptr) {
    beast::flat_buffer buffer;
    for (;;) {
        beast::error_code ec;
        co_await ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return false;
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        if (text.find(marker) != std::string::npos) {
            if (record) *record = std::move(text);
            co_return true;
        }
    }
}

asio::awaitable<void> Client(Run& run, int index) {
    auto executor = co_await asio::this_coro::executor;
    websocket::stream<beast::tcp_stream> ws(executor);
    auto& stream = beast::get_lowest_layer(ws);
    beast::error_code ec;
    auto fail = [&](const char* step) {
        if (run.failed++ < 5) std::fprintf(stderr, "client %d: %s failed\n", index, step);
    };
    co_await stream.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), run.port),
                                  asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return fail("connect");

    // Negotiate, then upgrade the same connection.
    http::request<http::string_body> negotiate{http::verb::post,
                                               "/hub/negotiate?negotiateVersion=1", 11};
    negotiate.set(http::field::host, "127.0.0.1");
    negotiate.prepare_payload();
    co_await http::async_write(stream, negotiate, asio::redirect_error(asio::use_awaitable, ec));
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    co_await http::async_read(stream, buffer, response,
                              asio::redirect_error(asio::use_awaitable, ec));
    std::smatch token;
    std::string body = response.body();
    if (ec || !std::regex_search(body, token, std::regex("\"connectionToken\":\"([0-9a-f]+)\""))) {
        co_return fail("negotiate");
    }
    co_await ws.async_handshake("127.0.0.1", "/hub?id=" + token[1].str(),
                                asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return fail("upgrade");
    ws.text(true);
    auto send = [&](const std::string& text) -> asio::awaitable<bool> {
        beast::error_code e;
        co_await ws.async_write(asio::buffer(text), asio::redirect_error(asio::use_awaitable, e));
        co_return !e;
    };
    co_await send(R"({"protocol":"json","version":1})" + kSeparator);
    if (!co_await ReadUntil(ws, "{}")) co_return fail("handshake");

    std::string name = "load" + std::to_string(index);
    co_await send(
        R"({"type":1,"target":"Registration","arguments":[{"Password2":"load password","Nicename":")" +
        name + R"(","Mail":")" + name + R"(@example.com","Password":"load password"}]})" +
        kSeparator);
    std::string record;
    if (!co_await ReadUntil(ws, "SuccessfulRegistration", &record)) co_return fail("register");
    std::smatch id;
    if (!std::regex_search(record, id, std::regex("\"Id\":([0-9]+)"))) co_return fail("user id");
    ++run.ready;

    // Wait for every client, with a ping now and then so the hub keeps this one.
    asio::steady_timer timer(executor);
    auto lastPing = Clock::now();
    while (!run.measuring && !run.stop) {
        timer.expires_after(100ms);
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        if (Clock::now() - lastPing > 5s) {
            lastPing = Clock::now();
            if (!co_await send(R"({"type":6})" + kSeparator)) co_return fail("ping");
        }
    }
    std::string update = R"({"type":1,"target":"UpdateInfo","arguments":[{"IdUser":)" +
                         id[1].str() + R"(,"InfoUpdate":0,"ActivePin":0,"ActiveStripe":0}]})" +
                         kSeparator;
    // Spread the first reports over one interval so the load is even.
    timer.expires_after(std::chrono::milliseconds(index * run.settings.intervalMs /
                                                  std::max(1, run.settings.clients)));
    co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    auto& latencies = run.latencies[static_cast<std::size_t>(index)];
    while (!run.stop) {
        auto next = Clock::now() + std::chrono::milliseconds(run.settings.intervalMs);
        auto sent = Clock::now();
        if (!co_await send(update) || !co_await ReadUntil(ws, R"("target":"UpdateInfo")")) {
            co_return fail("update");
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        ++run.updates;
        timer.expires_at(next);
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }
    co_await ws.async_close(websocket::close_code::normal,
                            asio::redirect_error(asio::use_awaitable, ec));
}

long RssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Starts caseroll-hub on a free port with a fresh data folder; its log goes to a file.
pid_t StartHub(const Settings& settings, const std::filesystem::path& data, unsigned short& port) {
    auto log = data / "hub.log";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::string threads = std::to_string(settings.hubThreads);
        execl(settings.hub.c_str(), settings.hub.c_str(), "--listen", "127.0.0.1:0", "--data-dir",
              data.c_str(), "--hash-cost", "minimal", "--threads", threads.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 100 && port == 0; ++i) {
        std::this_thread::sleep_for(50ms);
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (std::regex_search(text, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
            port = static_cast<unsigned short>(std::stoi(match[1]));
        }
    }
    return pid;
}

double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[rank];
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    CLI::App app{"hub_load: N clients log in to caseroll-hub and report statistics."};
    app.add_option("--clients", run.settings.clients, "Connections")->capture_default_str();
    app.add_option("--seconds", run.settings.seconds, "Measured time")->capture_default_str();
    app.add_option("--interval-ms", run.settings.intervalMs, "Time between one client's updates")
        ->capture_default_str();
    app.add_option("--threads", run.settings.threads, "Load threads")->capture_default_str();
    app.add_option("--hub-threads", run.settings.hubThreads,
                   "The hub's network threads (0: its default)");
    app.add_option("--hub", run.settings.hub, "The caseroll-hub program")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Every client holds a descriptor here and one in the hub, which inherits this limit.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < static_cast<rlim_t>(run.settings.clients) + 100) {
        std::fprintf(stderr, "descriptor limit %lu is too low for %d clients\n",
                     static_cast<unsigned long>(limit.rlim_cur), run.settings.clients);
        return 1;
    }

    auto data = std::filesystem::temp_directory_path() / ("hub-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    pid_t hub = StartHub(run.settings, data, run.port);
    if (run.port == 0) {
        std::fprintf(stderr, "caseroll-hub did not start (see %s)\n", (data / "hub.log").c_str());
        return 1;
    }
    std::this_thread::sleep_for(200ms);
    long idleKb = RssKb(hub);

    run.latencies.resize(static_cast<std::size_t>(run.settings.clients));
    asio::io_context io(run.settings.threads);
    auto start = Clock::now();
    for (int i = 0; i < run.settings.clients; ++i) {
        asio::co_spawn(io, Client(run, i), asio::detached);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < run.settings.threads; ++i) threads.emplace_back([&] { io.run(); });

    while (run.ready + run.failed < run.settings.clients) std::this_thread::sleep_for(50ms);
    double connectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(500ms);
    long loadedKb = RssKb(hub);

    run.measuring = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(run.settings.intervalMs));  // ramp up
    long before = run.updates;
    auto measureStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(run.settings.seconds));
    long done = run.updates - before;
    double measured = std::chrono::duration<double>(Clock::now() - measureStart).count();
    long peakKb = RssKb(hub);
    run.stop = true;
    for (auto& thread : threads) thread.join();

    std::vector<double> all;
    for (auto& list : run.latencies) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    int connected = run.ready.load();
    std::printf("clients %d (failed %d), connected and registered in %.1f s\n", connected,
                run.failed.load(), connectSeconds);
    std::printf("updates/s %.0f (one per client every %d ms, %.0f s measured)\n",
                static_cast<double>(done) / measured, run.settings.intervalMs, measured);
    std::printf("UpdateInfo latency ms: median %.2f, p99 %.2f, max %.2f (%zu replies)\n",
                Percentile(all, 0.5), Percentile(all, 0.99), all.empty() ? 0 : all.back(),
                all.size());
    std::printf(
        "hub memory: %ld KB idle, %ld KB with clients, %ld KB under load: %.1f KB per "
        "connection\n",
        idleKb, loadedKb, peakKb,
        connected ? static_cast<double>(loadedKb - idleKb) / connected : 0.0);

    kill(hub, SIGTERM);
    waitpid(hub, nullptr, 0);
    std::filesystem::remove_all(data);
    return run.failed ? 1 : 0;
}

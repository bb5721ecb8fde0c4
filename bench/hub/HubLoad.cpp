// Load generator for a hub server: starts the server as its own process (or loads one already
// running, such as a balancer in front of several nodes, with --port and --watch), connects
// clients from several 127.0.0.x addresses (negotiate, WebSocket, handshake, registration), then
// runs the chosen measurement:
//   idle       memory per logged-in connection, and how long a fresh login then takes
//   rates      "UpdateInfo" at each rate of a list, sent on schedule (open loop): reply
//              median and p99 per rate
//   broadcast  one chat line to 1k, 5k, 10k... logged-in clients: delivery p50/p95/max and
//              the server's CPU time
//   storm      a burst of new logins while every client keeps updating: update p99 during
//              the burst and the logins' own times
// Every result line starts with "result " and is key=value, for scripts to read.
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
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <regex>
#include <sstream>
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
    std::string mode = "rates";
    int clients = 1000;
    double seconds = 5;
    std::vector<double> rates{1000};
    std::vector<int> broadcastSizes{1000};
    int stormLogins = 1000;
    double stormRate = 5000;
    // A step whose reply p99 goes beyond this ends the rate list (0: every rate is tried): past
    // saturation each further step only piles up a backlog the server must work off.
    double giveUpMs = 0;
    // Client addresses 127.0.0.2 onwards: enough that no address goes beyond the hub's burst
    // of negotiations per address (100) when 20,000 join at once.
    int sources = 250;
    int threads = 2;
    // A shell command that starts the server with PORT replaced by 0 (or a port) and prints
    // "listening on 127.0.0.1:N" to standard error; it should exec the server.
    std::string server;
    // Or the port of a server already running, which is left running.
    unsigned short port = 0;
};

// Processes whose memory and CPU time are measured, under one name: the hub nodes, the
// balancer, the store. Without --watch, the one server started.
struct Watched {
    std::string name;
    std::vector<pid_t> pids;
    // With the processes they have started by the time of each reading (a database server
    // starts one for each connection of the hubs' pools as they open them).
    bool withChildren = false;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Latencies gathered from every client thread.
class Samples {
public:
    void Add(double ms) {
        std::lock_guard lock(mutex_);
        values_.push_back(ms);
    }
    std::vector<double> Take() {
        std::lock_guard lock(mutex_);
        std::vector<double> out;
        out.swap(values_);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<double> values_;
};

double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[rank];
}

// What all clients share; each client's coroutines run on one of the load threads.
struct Run {
    Settings settings;
    std::vector<Watched> watched;
    unsigned short port = 0;
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    // Joins whose negotiation and upgrade both named a node, and those where the two differed.
    std::atomic<int> named{0};
    std::atomic<int> crossed{0};
    std::atomic<bool> stop{false};
    // Time between one client's updates; 0: send none.
    std::atomic<int> intervalUs{0};
    std::atomic<long> replies{0};
    std::atomic<long> skipped{0};  // sends left out because too many were unanswered
    Samples updateLatency;
    Samples loginLatency;
    std::atomic<long> broadcastSent{0};  // steady clock ticks of the last chat line
    std::atomic<int> broadcastReceived{0};
    Samples broadcastLatency;
};

const std::string kSeparator(1, '\x1e');
constexpr std::string_view kServedBy = "X-Served-By";

struct Connection {
    explicit Connection(asio::any_io_executor executor) : ws(executor) {}
    websocket::stream<beast::tcp_stream> ws;
    int userId = 0;
};

asio::awaitable<bool> Send(Connection& c, const std::string& text) {
    beast::error_code e;
    co_await c.ws.async_write(asio::buffer(text), asio::redirect_error(asio::use_awaitable, e));
    co_return !e;
}

// Reads messages until one holds a record containing marker.
asio::awaitable<bool> ReadUntil(Connection& c, const std::string& marker,
                                std::string* record = nullptr) {
    beast::flat_buffer buffer;
    for (;;) {
        beast::error_code ec;
        co_await c.ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return false;
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        if (text.find(marker) != std::string::npos) {
            if (record) *record = std::move(text);
            co_return true;
        }
    }
}

// Connects from one of the source addresses, negotiates, upgrades, shakes hands and
// registers. Null with a message on failure.
asio::awaitable<std::unique_ptr<Connection>> Join(Run& run, int index, const char*& failure) {
    auto executor = co_await asio::this_coro::executor;
    auto c = std::make_unique<Connection>(executor);
    auto& stream = beast::get_lowest_layer(c->ws);
    beast::error_code ec;
    auto source = asio::ip::make_address_v4("127.0.0.2").to_uint() +
                  static_cast<unsigned>(index % std::max(1, run.settings.sources));
    tcp::socket& socket = stream.socket();
    socket.open(tcp::v4(), ec);
    socket.bind(tcp::endpoint(asio::ip::address_v4(source), 0), ec);
    if (ec) co_return failure = "bind", nullptr;
    co_await stream.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), run.port),
                                  asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return failure = "connect", nullptr;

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
    if (ec || !std::regex_search(body, token, std::regex("\"connectionToken\":\"([0-9a-f.]+)\""))) {
        co_return failure = "negotiate", nullptr;
    }
    websocket::response_type upgraded;
    co_await c->ws.async_handshake(upgraded, "127.0.0.1", "/hub?id=" + token[1].str(),
                                   asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return failure = "upgrade", nullptr;
    // A balancer that names the node it chose (X-Served-By) shows the connection token at work.
    auto negotiatedOn = response[kServedBy];
    if (!negotiatedOn.empty()) {
        ++run.named;
        if (negotiatedOn != upgraded[kServedBy]) ++run.crossed;
    }
    c->ws.text(true);
    co_await Send(*c, R"({"protocol":"json","version":1})" + kSeparator);
    if (!co_await ReadUntil(*c, "{}")) co_return failure = "handshake", nullptr;

    std::string name = "load" + std::to_string(index);
    co_await Send(
        *c,
        R"({"type":1,"target":"Registration","arguments":[{"Password2":"load password","Nicename":")" +
            name + R"(","Mail":")" + name + R"(@example.com","Password":"load password"}]})" +
            kSeparator);
    std::string record;
    if (!co_await ReadUntil(*c, "SuccessfulRegistration", &record)) {
        co_return failure = "register", nullptr;
    }
    std::smatch id;
    if (!std::regex_search(record, id, std::regex("\"Id\":([0-9]+)"))) {
        co_return failure = "user id", nullptr;
    }
    c->userId = std::stoi(id[1].str());
    co_return c;
}

// Times replies in order of their updates, and chat lines from the moment they were sent.
asio::awaitable<void> Reader(Run& run, Connection& c, std::deque<Clock::time_point>& sent) {
    beast::flat_buffer buffer;
    for (;;) {
        beast::error_code ec;
        co_await c.ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return;
        std::string_view text(static_cast<const char*>(buffer.cdata().data()), buffer.size());
        auto now = Clock::now();
        if (text.find(R"("target":"UpdateInfo")") != std::string_view::npos && !sent.empty()) {
            run.updateLatency.Add(Ms(now - sent.front()));
            sent.pop_front();
            ++run.replies;
        } else if (text.find(R"("target":"GetMessage")") != std::string_view::npos) {
            Clock::time_point at{Clock::duration(run.broadcastSent.load())};
            run.broadcastLatency.Add(Ms(now - at));
            ++run.broadcastReceived;
        }
        buffer.consume(buffer.size());
    }
}

// Sends updates on this client's schedule while an interval is set, and pings otherwise.
asio::awaitable<void> Client(Run& run, int index) {
    const char* failure = nullptr;
    auto c = co_await Join(run, index, failure);
    if (!c) {
        if (run.failed++ < 5) std::fprintf(stderr, "client %d: %s failed\n", index, failure);
        co_return;
    }
    ++run.ready;
    std::deque<Clock::time_point> sent;
    asio::co_spawn(co_await asio::this_coro::executor, Reader(run, *c, sent), asio::detached);

    const std::string update = R"({"type":1,"target":"UpdateInfo","arguments":[{"IdUser":)" +
                               std::to_string(c->userId) +
                               R"(,"InfoUpdate":0,"ActivePin":0,"ActiveStripe":0}]})" + kSeparator;
    asio::steady_timer timer(co_await asio::this_coro::executor);
    beast::error_code ec;
    auto lastSend = Clock::now();
    int interval = 0;
    auto next = Clock::now();
    while (!run.stop) {
        int wanted = run.intervalUs;
        if (wanted != interval) {
            // A new rate: start at an even offset within one interval.
            interval = wanted;
            next = Clock::now() +
                   std::chrono::microseconds(static_cast<long>(interval) * (index % 1000) / 1000);
        }
        if (interval == 0) {
            next = Clock::now() + 100ms;
            if (Clock::now() - lastSend > 5s) {
                lastSend = Clock::now();
                if (!co_await Send(*c, R"({"type":6})" + kSeparator)) break;
            }
        } else if (Clock::now() >= next) {
            if (sent.size() < 8) {
                sent.push_back(Clock::now());
                lastSend = sent.back();
                if (!co_await Send(*c, update)) break;
            } else {
                ++run.skipped;
            }
            next += std::chrono::microseconds(interval);
        }
        // A new rate is seen within a quarter second, however long this client's interval was:
        // at 10,000 clients and 1,000 updates/s it is ten seconds.
        timer.expires_at(std::min(next, Clock::now() + 250ms));
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }
    co_await c->ws.async_close(websocket::close_code::normal,
                               asio::redirect_error(asio::use_awaitable, ec));
}

// One client that registers and is done: the time its login took.
asio::awaitable<void> Login(Run& run, int index) {
    auto start = Clock::now();
    const char* failure = nullptr;
    auto c = co_await Join(run, index, failure);
    if (!c) {
        if (run.failed++ < 5) std::fprintf(stderr, "login %d: %s failed\n", index, failure);
        co_return;
    }
    run.loginLatency.Add(Ms(Clock::now() - start));
    beast::error_code ec;
    co_await c->ws.async_close(websocket::close_code::normal,
                               asio::redirect_error(asio::use_awaitable, ec));
}

// One chat line from a client of its own, to everyone logged in.
asio::awaitable<void> Chat(Run& run, int index) {
    const char* failure = nullptr;
    auto c = co_await Join(run, index, failure);
    if (c) {
        run.broadcastSent = Clock::now().time_since_epoch().count();
        co_await Send(*c, R"({"type":1,"target":"SendMessage","arguments":[{"Id":)" +
                              std::to_string(c->userId) +
                              R"(,"Messages":"hello everyone, good luck with the cases"}]})" +
                              kSeparator);
        std::deque<Clock::time_point> none;
        asio::co_spawn(co_await asio::this_coro::executor, Reader(run, *c, none), asio::detached);
        asio::steady_timer hold(co_await asio::this_coro::executor);
        while (!run.stop) {
            hold.expires_after(100ms);
            beast::error_code ec;
            co_await hold.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        }
        beast::error_code ec;
        co_await c->ws.async_close(websocket::close_code::normal,
                                   asio::redirect_error(asio::use_awaitable, ec));
    } else {
        std::fprintf(stderr, "chat sender: %s failed\n", failure);
    }
}

long RssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// User and system time the process has used, in milliseconds (0 once it is gone).
double CpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void AddWithChildren(pid_t pid, std::vector<pid_t>& out) {
    out.push_back(pid);
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    for (pid_t child = 0; children >> child;) AddWithChildren(child, out);
}

// One figure per watched group, summed over its processes.
template <class Measure>
std::vector<double> PerGroup(const std::vector<Watched>& watched, Measure measure) {
    std::vector<double> values;
    for (const auto& group : watched) {
        std::vector<pid_t> pids;
        for (pid_t pid : group.pids) {
            if (group.withChildren) {
                AddWithChildren(pid, pids);
            } else {
                pids.push_back(pid);
            }
        }
        double sum = 0;
        for (pid_t pid : pids) sum += static_cast<double>(measure(pid));
        values.push_back(sum);
    }
    return values;
}

std::vector<double> Minus(std::vector<double> after, const std::vector<double>& before) {
    for (std::size_t i = 0; i < after.size(); ++i) after[i] -= before[i];
    return after;
}

double Sum(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// " KEY_NAME=VALUE" for each group, when there is more than one.
std::string EachGroup(const std::vector<Watched>& watched, const char* key,
                      const std::vector<double>& values, int decimals, const char* unit = "") {
    std::string out;
    if (watched.size() < 2) return out;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%.*f%s", decimals, values[i], unit);
        out += " " + std::string(key) + "_" + watched[i].name + "=" + number;
    }
    return out;
}

// Starts the server through the shell; its standard error goes to a file.
pid_t StartServer(const Settings& settings, const std::filesystem::path& log,
                  unsigned short& port) {
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        execl("/bin/sh", "sh", "-c", settings.server.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 200 && port == 0; ++i) {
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

template <class T>
std::vector<T> ParseList(const std::string& text) {
    std::vector<T> values;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(static_cast<T>(std::stod(item)));
    return values;
}

class Bench {
public:
    // server: the process started, ended at the finish; 0 when the server was running already.
    Bench(Run& run, pid_t server) : run_(run), server_(server), io_(run.settings.threads) {}

    void Start() {
        for (int i = 0; i < run_.settings.threads; ++i)
            threads_.emplace_back([this] { io_.run(); });
    }
    // Ends the clients and the server.
    void Finish() {
        run_.stop = true;
        if (server_ > 0) kill(server_, SIGTERM);
        work_.reset();
        for (auto& thread : threads_) thread.join();
    }

    // Connects clients until count are logged in; the seconds it took.
    double Grow(int count) {
        auto start = Clock::now();
        int target = count - started_;
        int base = run_.ready + run_.failed;
        // A few hundred joining at once: what a listen queue is sized for.
        constexpr int kJoining = 256;
        while (started_ < count) {
            if (started_ - (run_.ready + run_.failed) >= kJoining) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            asio::co_spawn(Strand(), Client(run_, started_++), asio::detached);
        }
        while (run_.ready + run_.failed - base < target) std::this_thread::sleep_for(20ms);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    void Idle() {
        std::this_thread::sleep_for(300ms);
        auto before = PerGroup(run_.watched, RssKb);
        double seconds = Grow(run_.settings.clients);
        std::this_thread::sleep_for(1s);
        auto after = PerGroup(run_.watched, RssKb);
        double fresh = FreshLogin();
        int connected = run_.ready;
        auto each = Minus(after, before);
        for (double& kb : each) kb /= std::max(1, connected);
        std::printf(
            "result mode=idle clients=%d failed=%d connect_s=%.1f rss_before_kb=%.0f "
            "rss_after_kb=%.0f kb_per_connection=%.2f fresh_login_ms=%.1f named=%d "
            "opened_elsewhere=%d%s\n",
            connected, run_.failed.load(), seconds, Sum(before), Sum(after), Sum(each), fresh,
            run_.named.load(), run_.crossed.load(), EachGroup(run_.watched, "kb", each, 2).c_str());
    }

    void Rates() {
        Grow(run_.settings.clients);
        for (double rate : run_.settings.rates) {
            SetRate(rate);
            std::this_thread::sleep_for(1s);  // the new rate settles
            run_.updateLatency.Take();
            long replies = run_.replies, skipped = run_.skipped;
            auto cpu = PerGroup(run_.watched, CpuMs);
            auto start = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(run_.settings.seconds));
            double measured = std::chrono::duration<double>(Clock::now() - start).count();
            auto percent = Minus(PerGroup(run_.watched, CpuMs), cpu);
            for (double& share : percent) share /= measured * 10.0;
            auto latencies = run_.updateLatency.Take();
            std::printf(
                "result mode=rate target=%.0f achieved=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f "
                "skipped=%ld cpu=%.0f%%%s\n",
                rate, static_cast<double>(run_.replies - replies) / measured,
                Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                latencies.empty() ? 0 : latencies.back(), run_.skipped - skipped, Sum(percent),
                EachGroup(run_.watched, "cpu", percent, 0, "%").c_str());
            std::fflush(stdout);
            if (run_.settings.giveUpMs > 0 && Percentile(latencies, 0.99) > run_.settings.giveUpMs)
                break;
        }
        SetRate(0);
    }

    void Broadcasts() {
        for (int size : run_.settings.broadcastSizes) {
            Grow(size);
            std::this_thread::sleep_for(500ms);
            // Three lines each, from senders of their own (the hub spaces one writer's lines).
            std::vector<double> all;
            std::vector<double> cpuTotal(run_.watched.size());
            for (int line = 0; line < 3; ++line) {
                run_.broadcastReceived = 0;
                run_.broadcastLatency.Take();
                auto cpu = PerGroup(run_.watched, CpuMs);
                asio::co_spawn(Strand(), Chat(run_, 1000000 + size * 10 + line), asio::detached);
                auto deadline = Clock::now() + 20s;
                // Every receiver, and the sender its own copy.
                while (run_.broadcastReceived < run_.ready + 1 && Clock::now() < deadline) {
                    std::this_thread::sleep_for(5ms);
                }
                std::this_thread::sleep_for(100ms);
                auto used = Minus(PerGroup(run_.watched, CpuMs), cpu);
                for (std::size_t i = 0; i < used.size(); ++i) cpuTotal[i] += used[i] / 3;
                auto latencies = run_.broadcastLatency.Take();
                all.insert(all.end(), latencies.begin(), latencies.end());
            }
            std::sort(all.begin(), all.end());
            std::printf(
                "result mode=broadcast receivers=%d delivered=%zu p50_ms=%.1f p95_ms=%.1f "
                "max_ms=%.1f cpu_ms=%.1f%s\n",
                run_.ready.load(), all.size() / 3, Percentile(all, 0.5), Percentile(all, 0.95),
                all.empty() ? 0 : all.back(), Sum(cpuTotal),
                EachGroup(run_.watched, "cpu_ms", cpuTotal, 1).c_str());
            std::fflush(stdout);
        }
    }

    void Storm() {
        Grow(run_.settings.clients);
        SetRate(run_.settings.stormRate);
        std::this_thread::sleep_for(2s);
        auto calm = run_.updateLatency.Take();
        for (int i = 0; i < run_.settings.stormLogins; ++i) {
            asio::co_spawn(Strand(), Login(run_, 2000000 + i), asio::detached);
        }
        auto start = Clock::now();
        std::vector<double> logins;
        while (static_cast<int>(logins.size()) < run_.settings.stormLogins &&
               Clock::now() - start < 60s) {
            std::this_thread::sleep_for(50ms);
            auto batch = run_.loginLatency.Take();
            logins.insert(logins.end(), batch.begin(), batch.end());
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        auto during = run_.updateLatency.Take();
        std::sort(logins.begin(), logins.end());
        SetRate(0);
        std::printf(
            "result mode=storm logins=%zu storm_s=%.2f login_p50_ms=%.1f login_p99_ms=%.1f "
            "update_rate=%.0f update_p99_before_ms=%.2f update_p99_during_ms=%.2f "
            "update_max_during_ms=%.2f\n",
            logins.size(), seconds, Percentile(logins, 0.5), Percentile(logins, 0.99),
            run_.settings.stormRate, Percentile(calm, 0.99), Percentile(during, 0.99),
            during.empty() ? 0 : during.back());
    }

private:
    // One per client: its reader and its sender share the connection, and run on two load
    // threads otherwise.
    asio::strand<asio::io_context::executor_type> Strand() { return asio::make_strand(io_); }

    void SetRate(double rate) {
        run_.intervalUs = rate > 0 ? static_cast<int>(1e6 * run_.ready / rate) : 0;
    }

    double FreshLogin() {
        auto before = run_.loginLatency.Take();
        asio::co_spawn(Strand(), Login(run_, 3000000), asio::detached);
        for (int i = 0; i < 500; ++i) {
            std::this_thread::sleep_for(10ms);
            auto done = run_.loginLatency.Take();
            if (!done.empty()) return done.front();
        }
        return -1;
    }

    Run& run_;
    pid_t server_;
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{
        io_.get_executor()};
    std::vector<std::thread> threads_;
    int started_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Run run;
    std::string rates = "1000", sizes = "1000";
    CLI::App app{"hub_load: clients log in to a hub server and load it."};
    std::vector<std::string> watch, watchTrees;
    auto* server =
        app.add_option("--server", run.settings.server, "Shell command starting the server");
    app.add_option("--port", run.settings.port, "Or the port of a server running on 127.0.0.1")
        ->excludes(server);
    app.add_option("--watch", watch,
                   "NAME=PID[,PID...]: processes measured together (repeatable; default: the "
                   "server started)");
    app.add_option("--watch-tree", watchTrees,
                   "NAME=PID[,PID...]: processes measured together with their children "
                   "(repeatable)");
    app.add_option("--mode", run.settings.mode, "idle, rates, broadcast or storm")
        ->check(CLI::IsMember({"idle", "rates", "broadcast", "storm"}))
        ->capture_default_str();
    app.add_option("--clients", run.settings.clients, "Connections")->capture_default_str();
    app.add_option("--seconds", run.settings.seconds, "Measured time per rate")
        ->capture_default_str();
    app.add_option("--rates", rates, "Updates per second to step through, comma separated")
        ->capture_default_str();
    app.add_option("--give-up-ms", run.settings.giveUpMs,
                   "End the rate list after a step with a reply p99 beyond this (0: never)")
        ->capture_default_str();
    app.add_option("--broadcast-sizes", sizes, "Receivers of each chat line, comma separated")
        ->capture_default_str();
    app.add_option("--storm-logins", run.settings.stormLogins, "Logins of the storm")
        ->capture_default_str();
    app.add_option("--storm-rate", run.settings.stormRate, "Updates per second meanwhile")
        ->capture_default_str();
    app.add_option("--sources", run.settings.sources, "Client addresses from 127.0.0.2")
        ->capture_default_str();
    app.add_option("--threads", run.settings.threads, "Load threads")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    run.settings.rates = ParseList<double>(rates);
    run.settings.broadcastSizes = ParseList<int>(sizes);
    if (run.settings.server.empty() && run.settings.port == 0) {
        std::fprintf(stderr, "--server or --port is needed\n");
        return 2;
    }
    for (const auto* list : {&watch, &watchTrees}) {
        for (const auto& item : *list) {
            auto equals = item.find('=');
            if (equals == std::string::npos || equals == 0) {
                std::fprintf(stderr, "--watch %s: NAME=PID[,PID...] expected\n", item.c_str());
                return 2;
            }
            run.watched.push_back({item.substr(0, equals),
                                   ParseList<pid_t>(item.substr(equals + 1)), list == &watchTrees});
        }
    }

    // Every client holds a descriptor here.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    int most = run.settings.clients + run.settings.stormLogins;
    if (limit.rlim_cur < static_cast<rlim_t>(most) + 100) {
        std::fprintf(stderr, "descriptor limit %lu is too low for %d clients\n",
                     static_cast<unsigned long>(limit.rlim_cur), most);
        return 1;
    }

    auto log =
        std::filesystem::temp_directory_path() / ("hub-load-" + std::to_string(getpid()) + ".log");
    pid_t started = 0;
    if (run.settings.port != 0) {
        run.port = run.settings.port;
    } else {
        started = StartServer(run.settings, log, run.port);
        if (run.port == 0) {
            std::fprintf(stderr, "the server did not start (see %s)\n", log.c_str());
            kill(started, SIGTERM);
            return 1;
        }
    }
    if (run.watched.empty()) run.watched.push_back({"server", {started}});
    Bench bench(run, started);
    bench.Start();
    if (run.settings.mode == "idle") bench.Idle();
    if (run.settings.mode == "rates") bench.Rates();
    if (run.settings.mode == "broadcast") bench.Broadcasts();
    if (run.settings.mode == "storm") bench.Storm();
    bench.Finish();
    if (started > 0) {
        waitpid(started, nullptr, 0);
        std::filesystem::remove(log);
    }
    if (run.failed) std::fprintf(stderr, "%d clients failed\n", run.failed.load());
    return run.failed ? 1 : 0;
}

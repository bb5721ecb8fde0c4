/*
 * Joins this node to the others through Redis over three connections. Publish puts a message on
 * queue_, which the publisher thread empties between heartbeats that store this node's players and
 * read the cluster's total; the subscriber thread blocks on the channel and hands what other nodes
 * sent to deliver_. Count, Add and Clear run on their caller's thread, over a connection with a
 * mutex of its own. mutex_ guards the queue, the subscriber's context and the logging flags, and
 * must not be held when SetLink or Pause is called, since both lock it.
 */
#include "cluster/RedisBackplane.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "log/Log.h"

namespace cr::hub {
namespace {

constexpr const char* kChannel = "caseroll:hub";
constexpr const char* kNodes = "caseroll:nodes";  // node id by the time of its last heartbeat
constexpr const char* kOnlinePrefix = "caseroll:online:";
// Well below kNodeLifetime, so a few late beats do not drop a live node from the count.
constexpr auto kHeartbeat = std::chrono::seconds(1);
// A node silent this long (killed, cut off) no longer counts.
constexpr auto kNodeLifetime = std::chrono::seconds(5);
// Doubled after each failed connect up to kLongestPause: 100, 200, 400, 800, 1600, then 2000 ms.
constexpr auto kFirstPause = std::chrono::milliseconds(100);
constexpr auto kLongestPause = std::chrono::seconds(2);
// Past this a slow Redis loses messages rather than the hub its memory.
constexpr std::size_t kMaxQueued = 100'000;

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Explicit lengths let a word hold spaces or zero bytes. This only fills the output buffer;
// redisGetReply sends it, and each appended command owes one reply that must be read before the
// link is used for anything else.
bool Append(redisContext& redis, const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& word : words) {
        argv.push_back(word.data());
        lengths.push_back(word.size());
    }
    return redisAppendCommandArgv(&redis, static_cast<int>(argv.size()), argv.data(),
                                  lengths.data()) == REDIS_OK;
}

// Null means the link failed. An error answered by Redis is a reply like any other, which is why
// callers test with Fine.
Reply Command(redisContext& redis, const std::vector<std::string>& words) {
    void* raw = nullptr;
    if (!Append(redis, words) || redisGetReply(&redis, &raw) != REDIS_OK) return nullptr;
    return Reply(static_cast<redisReply*>(raw));
}

bool Fine(const Reply& reply) {
    return reply && reply->type != REDIS_REPLY_ERROR;
}

// Sixteen hex digits and no space, so that Receive can take the first space as the end of the id.
std::string RandomNodeId() {
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> pick;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", pick(random));
    return text;
}

// redis://HOST:PORT; throws std::invalid_argument for anything else.
void ParseUrl(const std::string& url, std::string& host, int& port) {
    const std::string scheme = "redis://";
    // Without the scheme rest stays empty, and the empty host is then refused below.
    std::string rest = url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : "";
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    const auto colon = rest.rfind(':');
    host = rest.substr(0, colon);
    port = 6379;
    if (colon != std::string::npos) {
        const std::string digits = rest.substr(colon + 1);
        // Five digits at most keep stoi from overflowing. A malformed port becomes 0, which the
        // range check refuses together with values such as 70000.
        port = digits.empty() || digits.size() > 5 ||
                       !std::all_of(digits.begin(), digits.end(), ::isdigit)
                   ? 0
                   : std::stoi(digits);
    }
    if (host.empty() || port <= 0 || port > 65535 ||
        host.find_first_of("/@?") != std::string::npos) {
        throw std::invalid_argument("unsupported backplane \"" + url +
                                    "\" (expected redis://HOST:PORT)");
    }
}

redisContext* ConnectTo(const std::string& host, int port, std::string& why) {
    // The one-second limit also bounds how long a connect in progress can hold up the destructor's
    // join.
    redisContext* redis = redisConnectWithTimeout(host.c_str(), port, timeval{1, 0});
    // hiredis reports a failed connect in a context that must still be freed, so the reason is
    // copied out first.
    if (!redis || redis->err) {
        why = redis ? redis->errstr : "out of memory";
        redisFree(redis);
        return nullptr;
    }
    // The subscriber reads without a timeout, so these probes are what ends its read when the
    // other side vanishes without closing.
    redisEnableKeepAlive(redis);
    return redis;
}

// Wall-clock time, because nodes compare each other's heartbeats and a steady clock has no common
// zero across machines.
std::int64_t UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RedisBackplane::RedisBackplane(const std::string& url, Deliver deliver, LocalUsers localUsers)
    : url_(url),
      node_(RandomNodeId()),
      deliver_(std::move(deliver)),
      localUsers_(std::move(localUsers)) {
    // Must come before the threads start: a throw with a thread running would destroy a joinable
    // std::thread and end the process.
    ParseUrl(url, host_, port_);
    publisherThread_ = std::thread([this] { RunPublisher(); });
    subscriberThread_ = std::thread([this] { RunSubscriber(); });
}

// stopping_ is set under mutex_ so that a thread about to wait cannot miss the wake-up. No Count,
// Add or Clear may still be running, since counter_ is freed without its mutex.
RedisBackplane::~RedisBackplane() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes the subscriber from its read.
        if (subscriber_) ::shutdown(subscriber_->fd, SHUT_RDWR);
    }
    wake_.notify_all();
    publisherThread_.join();
    subscriberThread_.join();
    redisFree(counter_);
}

void RedisBackplane::Publish(const Json& message) {
    // While the link is down messages are dropped, not saved up for its return.
    if (!publisherUp_) return;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kMaxQueued) return;
        // The sender's id goes in front so that each node can skip its own messages when the
        // channel brings them back.
        queue_.push_back(node_ + " " + message.dump());
    }
    wake_.notify_all();
}

std::optional<int> RedisBackplane::OnlineUsers() const {
    // Read once, so that the value tested is the value returned even if a heartbeat changes it in
    // between. It is -1 until the first count and after a lost link.
    const int users = clusterUsers_;
    if (!Up() || users < 0) return std::nullopt;
    return users;
}

redisContext* RedisBackplane::Connect(std::string& why) const {
    return ConnectTo(host_, port_, why);
}

std::optional<int> RedisBackplane::PublishOnce(const std::string& url, const Json& message,
                                               std::string& why) {
    std::string host;
    int port = 0;
    ParseUrl(url, host, port);
    std::unique_ptr<redisContext, decltype(&redisFree)> redis(ConnectTo(host, port, why),
                                                              redisFree);
    if (!redis) return std::nullopt;
    redisSetTimeout(redis.get(), timeval{2, 0});
    // A fresh id matches no running node, so none takes the message for its own and skips it.
    Reply reply = Command(*redis, {"PUBLISH", kChannel, RandomNodeId() + " " + message.dump()});
    if (!Fine(reply) || reply->type != REDIS_REPLY_INTEGER) {
        why = redis->err ? redis->errstr : "refused";
        return std::nullopt;
    }
    // Redis answers PUBLISH with the number of subscribers that received it.
    return static_cast<int>(reply->integer);
}

// Called by both threads. loggedDown_ keeps two broken links and their retries to one error line,
// and the return is logged only when both links are up again.
void RedisBackplane::SetLink(std::atomic<bool>& link, bool up, const std::string& why) {
    std::lock_guard lock(mutex_);
    link = up;
    // Links cut by the destructor are no news for the log.
    if (stopping_) return;
    if (!up && !loggedDown_) {
        loggedDown_ = true;
        Log::Error("backplane " + url_ + " unreachable (" + why +
                   "): delivering to this node's connections only until it is back");
    } else if (up && Up()) {
        if (loggedDown_) {
            Log::Info("backplane " + url_ + " reachable again: delivering to every node");
        } else if (!everUp_) {
            Log::Info("backplane " + url_ + " joined as node " + node_);
        }
        loggedDown_ = false;
        everUp_ = true;
    }
}

std::optional<std::vector<std::string>> RedisBackplane::OnCounter(
    const std::vector<std::vector<std::string>>& commands) {
    std::lock_guard lock(counterMutex_);
    if (!counter_) {
        if (Clock::now() < counterRetry_) return std::nullopt;
        std::string why;
        counter_ = Connect(why);
        // The mutex is held during the wait and other callers queue behind it, so each read gives
        // up after 0.3 seconds.
        if (counter_) redisSetTimeout(counter_, timeval{0, 300'000});
    }
    std::vector<std::string> replies;
    bool fine = counter_ != nullptr;
    // Pipelined: one round trip however many commands.
    for (std::size_t i = 0; fine && i < commands.size(); ++i) fine = Append(*counter_, commands[i]);
    for (std::size_t i = 0; fine && i < commands.size(); ++i) {
        void* raw = nullptr;
        fine = redisGetReply(counter_, &raw) == REDIS_OK;
        // Wrapped before the check, so that an error reply is freed too; raw is still null if the
        // read failed.
        Reply reply(static_cast<redisReply*>(raw));
        fine = fine && Fine(reply);
        if (!fine) break;
        // Integers become their digits; a nil reply, as GET gives for a missing key, becomes an
        // empty string.
        replies.push_back(reply->type == REDIS_REPLY_INTEGER  ? std::to_string(reply->integer)
                          : reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len)
                                                              : "");
    }
    if (!fine) {
        // A link with replies still owed cannot be used again.
        redisFree(counter_);
        counter_ = nullptr;
        counterRetry_ = Clock::now() + std::chrono::seconds(1);
        if (!counterDownLogged_)
            Log::Error("backplane " + url_ +
                       ": failed logins and attempts per address counted per node until it is "
                       "back");
        counterDownLogged_ = true;
        return std::nullopt;
    }
    if (counterDownLogged_)
        Log::Info("backplane " + url_ +
                  ": failed logins and attempts per address counted across nodes again");
    counterDownLogged_ = false;
    return replies;
}

std::optional<int> RedisBackplane::Count(const std::string& key) {
    auto replies = OnCounter({{"GET", key}});
    if (!replies) return std::nullopt;
    const std::string& count = replies->front();
    // A missing key arrives empty and counts as 0. Nine digits are sure to fit an int, so stoi
    // cannot throw.
    if (count.empty() || count.size() > 9 || !std::all_of(count.begin(), count.end(), ::isdigit))
        return 0;
    return std::stoi(count);
}

std::optional<int> RedisBackplane::Add(const std::string& key, std::int64_t windowSeconds) {
    // The window starts with the first failure, as on a node alone.
    auto replies = OnCounter(
        {{"SET", key, "0", "EX", std::to_string(std::max<std::int64_t>(1, windowSeconds)), "NX"},
         {"INCR", key}});
    if (!replies) return std::nullopt;
    // The last reply is INCR's; the cap keeps it within an int.
    return static_cast<int>(std::min<long long>(std::stoll(replies->back()), 1'000'000));
}

void RedisBackplane::Clear(const std::string& key) {
    OnCounter({{"DEL", key}});
}

void RedisBackplane::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    // Publish notifies wake_ as well, so the predicate lets only stopping end the pause early.
    wake_.wait_for(lock, pause, [this] { return stopping_.load(); });
}

void RedisBackplane::RunPublisher() {
    redisContext* redis = nullptr;
    auto pause = kFirstPause;
    auto nextBeat = Clock::now();
    while (!stopping_) {
        if (!redis) {
            std::string why;
            redis = Connect(why);
            if (!redis) {
                SetLink(publisherUp_, false, why);
                Pause(pause);
                pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
                continue;
            }
            redisSetTimeout(redis, timeval{2, 0});
            pause = kFirstPause;
            // Makes a beat due at once, so that a new link announces this node's players without
            // waiting a second.
            nextBeat = Clock::now();
            SetLink(publisherUp_, true, "");
        }
        {
            std::unique_lock lock(mutex_);
            // Ends at the next beat, a queued message or a stop, whichever comes first. The lock
            // is released before any talk with Redis, so Publish never waits for the network.
            wake_.wait_until(lock, nextBeat, [this] { return stopping_ || !queue_.empty(); });
        }
        bool fine = PublishQueued(*redis);
        if (fine && Clock::now() >= nextBeat) {
            fine = Heartbeat(*redis);
            nextBeat = Clock::now() + kHeartbeat;
        }
        if (!fine) {
            redisFree(redis);
            redis = nullptr;
            // The last total is stale once the link is gone, so OnlineUsers goes back to giving
            // nothing.
            clusterUsers_ = -1;
            // Stands before the lock below because SetLink takes the same mutex, which is not
            // recursive.
            SetLink(publisherUp_, false, "link lost");
            std::lock_guard lock(mutex_);
            queue_.clear();  // delivered here already; the other nodes cannot be reached
        }
    }
    if (redis) {
        // Leaves the count at once instead of after the node's lifetime.
        Command(*redis, {"DEL", kOnlinePrefix + node_});
        Command(*redis, {"ZREM", kNodes, node_});
        redisFree(redis);
    }
}

bool RedisBackplane::PublishQueued(redisContext& redis) {
    std::deque<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole queue in one swap, so the mutex is not held while the batch is sent.
        batch.swap(queue_);
    }
    if (batch.empty()) return true;
    // Pipelined: all commands go out before the first answer is read.
    for (const auto& payload : batch) {
        // %b takes a pointer and a length, so the payload stays one argument despite its spaces.
        if (redisAppendCommand(&redis, "PUBLISH %s %b", kChannel, payload.data(), payload.size()) !=
            REDIS_OK) {
            return false;
        }
    }
    // Reads one answer per command; any left over would be taken for the answer to the next
    // heartbeat command. An error answer is dropped, and only a broken link returns false.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(&redis, &raw) != REDIS_OK) return false;
        freeReplyObject(raw);
    }
    return true;
}

bool RedisBackplane::Heartbeat(redisContext& redis) {
    const std::string key = kOnlinePrefix + node_;
    const std::int64_t now = UnixMillis();
    const auto lifetime = std::chrono::duration_cast<std::chrono::milliseconds>(kNodeLifetime);
    std::vector<std::string> add{"SADD", key};
    for (int user : localUsers_()) add.push_back(std::to_string(user));

    // The transaction replaces the set in one step, so another node's count never meets it deleted
    // but not yet refilled.
    if (!Fine(Command(redis, {"MULTI"}))) return false;
    // Until EXEC Redis only acknowledges each command as queued. One it cannot queue makes EXEC
    // fail, and so does a broken link, so checking EXEC covers them all.
    Command(redis, {"DEL", key});
    // SADD needs a member, and add holds two words before the first user. With nobody logged in
    // the key stays deleted.
    if (add.size() > 2) Command(redis, add);
    Command(redis, {"PEXPIRE", key, std::to_string(lifetime.count())});
    Command(redis, {"ZADD", kNodes, std::to_string(now), node_});
    // Removes nodes whose last beat is 5000 ms old or more: at 100000 all scores up to 95000 go.
    Command(redis, {"ZREMRANGEBYSCORE", kNodes, "-inf", std::to_string(now - lifetime.count())});
    if (!Fine(Command(redis, {"EXEC"}))) return false;

    Reply nodes = Command(redis, {"ZRANGE", kNodes, "0", "-1"});
    if (!Fine(nodes) || nodes->type != REDIS_REPLY_ARRAY) return false;
    // A union counts a player logged in on two nodes once: {4, 7} and {7, 9} make 3.
    std::vector<std::string> onlineKeys{"SUNION"};
    for (std::size_t i = 0; i < nodes->elements; ++i) {
        onlineKeys.push_back(kOnlinePrefix +
                             std::string(nodes->element[i]->str, nodes->element[i]->len));
    }
    Reply users = Command(redis, onlineKeys);
    if (!Fine(users) || users->type != REDIS_REPLY_ARRAY) return false;
    clusterUsers_ = static_cast<int>(users->elements);
    return true;
}

void RedisBackplane::RunSubscriber() {
    auto pause = kFirstPause;
    while (!stopping_) {
        std::string why = "link lost";
        redisContext* redis = Connect(why);
        if (!redis) {
            SetLink(subscriberUp_, false, why);
            Pause(pause);
            pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
            continue;
        }
        if (Fine(Command(*redis, {"SUBSCRIBE", kChannel}))) {
            bool subscribed = false;
            {
                std::lock_guard lock(mutex_);
                // Checked under the lock the destructor holds while setting stopping_: either it
                // finds subscriber_ and shuts the socket, or this thread sees the stop and never
                // enters the blocking read.
                subscribed = !stopping_;
                if (subscribed) subscriber_ = redis;
            }
            if (subscribed) {
                pause = kFirstPause;
                SetLink(subscriberUp_, true, "");
                void* raw = nullptr;
                // Blocks until a message comes, the link breaks or the destructor shuts the
                // socket.
                while (redisGetReply(redis, &raw) == REDIS_OK) {
                    Reply reply(static_cast<redisReply*>(raw));
                    // ["message", channel, payload]
                    if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 3 &&
                        reply->element[2]->type == REDIS_REPLY_STRING) {
                        Receive(std::string(reply->element[2]->str, reply->element[2]->len));
                    }
                }
                std::lock_guard lock(mutex_);
                // Cleared under the lock before the context is freed, so that the destructor
                // cannot touch a freed one.
                subscriber_ = nullptr;
            }
        }
        redisFree(redis);
        SetLink(subscriberUp_, false, "link lost");
    }
}

void RedisBackplane::Receive(const std::string& payload) const {
    const auto space = payload.find(' ');
    if (space == std::string::npos || payload.compare(0, space, node_) == 0) return;
    // The last argument turns exceptions off: a damaged payload gives a discarded value instead of
    // a throw that would escape the thread and end the process.
    Json message = Json::parse(payload.begin() + static_cast<std::ptrdiff_t>(space) + 1,
                               payload.end(), nullptr, false);
    if (message.is_discarded()) return;
    // Runs on the subscriber thread, so a slow deliver_ holds up the messages behind it.
    deliver_(message);
}

}  // namespace cr::hub

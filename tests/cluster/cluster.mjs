// Three caseroll-hub nodes on one PostgreSQL and one Redis behind HAProxy, driven by the official
// SignalR JavaScript client: some players on a node of their own, others through the balancer,
// which may negotiate with one node and open the WebSocket on another.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import assert from "node:assert/strict";

const require = createRequire(process.env.INTEROP_DIR + "/cluster.cjs");
const signalR = require("@microsoft/signalr");

const state = process.env.CLUSTER_STATE;
const env = Object.fromEntries(
    readFileSync(`${state}/env`, "utf8").split("\n").filter(Boolean)
        .map((line) => line.split(/=(.*)/s).slice(0, 2)));
const viaBalancer = `${env.LB_URL}/hub`;
const onNode = (n) => `http://127.0.0.1:${env[`NODE${n}_PORT`]}/hub`;
const cluster = (...args) => execFileSync("bash", [process.env.CLUSTER_SCRIPT, ...args]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Until GET /healthz of each node answers the status.
async function health(nodes, status) {
    for (let i = 0; i < 100; ++i) {
        const got = await Promise.all(nodes.map((n) =>
            fetch(`http://127.0.0.1:${env[`NODE${n}_PORT`]}/healthz`).then((r) => r.status, () => 0)));
        if (got.every((s) => s === status)) return;
        await sleep(100);
    }
    throw new Error(`nodes ${nodes} never answered ${status}`);
}

// Calls of each client method as they come, so a test can ask for the next one or count them.
class Player {
    constructor(url) {
        this.url = url;
        this.calls = {};
        // The methods in the order they came, for checks of what comes first.
        this.sequence = [];
        this.connection = new signalR.HubConnectionBuilder()
            .withUrl(url, { transport: signalR.HttpTransportType.WebSockets })
            .configureLogging(signalR.LogLevel.None)
            .build();
        this.closed = new Promise((resolve) => this.connection.onclose(resolve));
        for (const method of ["SuccessfulRegistration", "SuccessfulAuthorization", "GetMessage",
                              "UserChatBan", "ErrorSendMessage", "UpdateInfo", "LevelUp",
                              "Disconnect"]) {
            this.calls[method] = [];
            this.connection.on(method, (...args) => {
                this.calls[method].push(args);
                this.sequence.push([method, args]);
            });
        }
    }
    async start() {
        await this.connection.start();
        await this.connection.send("OnConnected", "1.0.0");
        return this;
    }
    // The arguments of call number `index` of a method, waiting up to five seconds for it.
    async nth(method, index = 0, timeout = 5000) {
        for (let waited = 0; this.calls[method].length <= index; waited += 20) {
            if (waited > timeout) throw new Error(`no ${method} #${index} on ${this.url}`);
            await sleep(20);
        }
        return this.calls[method][index];
    }
    lines() {
        return this.calls.GetMessage.map(([chat]) => chat.Messages);
    }
    async register(name) {
        this.mail = `${name.toLowerCase()}${stamp}@example.com`;
        await this.connection.invoke("Registration", {
            Password2: password, Nicename: `${name}${stamp}`.slice(0, 16), Mail: this.mail,
            Password: password,
        });
        [this.user] = await this.nth("SuccessfulRegistration");
        return this;
    }
    async say(text) {
        const chat = { ...this.user, Messages: text };
        delete chat.Mail;
        delete chat.Password;
        await this.connection.send("SendMessage", chat);
    }
    async update(kind) {
        await this.connection.send("UpdateInfo",
            { IdUser: this.user.Id, InfoUpdate: kind, ActivePin: 0, ActiveStripe: 0 });
    }
    stop() {
        return this.connection.stop();
    }
}

const stamp = Date.now().toString(36).slice(-5);
const password = "cluster-password";
const results = [];
async function check(name, body) {
    try {
        await body();
        results.push([name, true]);
    } catch (e) {
        results.push([name, false]);
        console.error(`FAILED ${name}: ${e.stack ?? e}`);
    }
}
// Waits until every player got the line, then a little longer to see no one gets it twice.
async function everyoneGets(players, line) {
    for (const player of players) {
        for (let waited = 0; !player.lines().includes(line); waited += 20) {
            if (waited > 5000) throw new Error(`"${line}" never reached ${player.url}`);
            await sleep(20);
        }
    }
    await sleep(300);
    for (const player of players) {
        assert.equal(player.lines().filter((l) => l === line).length, 1, `"${line}" twice`);
    }
}

const anna = await (await new Player(onNode(1)).start()).register("Anna");
const boris = await (await new Player(onNode(2)).start()).register("Boris");
const carl = await (await new Player(onNode(3)).start()).register("Carl");
// Through the balancer: negotiation and WebSocket are spread over the nodes.
const balanced = [];
for (let i = 0; i < 4; ++i) {
    balanced.push(await (await new Player(viaBalancer).start()).register(`Lb${i}`));
}
const everyone = [anna, boris, carl, ...balanced];

await check("a player registered through node 1 logs in through node 2", async () => {
    const again = await new Player(onNode(2)).start();
    await again.connection.invoke("Authorization", { Mail: anna.mail, Password: password });
    const [user] = await again.nth("SuccessfulAuthorization");
    assert.equal(user.Id, anna.user.Id);
    await again.stop();
});

await check("a chat line from each node reaches every player exactly once", async () => {
    await anna.say("from node 1");
    await everyoneGets(everyone, "from node 1");
    await carl.say("from node 3");
    await balanced[1].say("through the balancer");
    await everyoneGets(everyone, "from node 3");
    await everyoneGets(everyone, "through the balancer");
});

await check("the online count counts the players of every node", async () => {
    let online = 0;
    for (let i = 0; i < 30 && online < everyone.length; ++i) {
        const before = boris.calls.UpdateInfo.length;
        await boris.connection.send("UpdateInfo",
            { IdUser: boris.user.Id, InfoUpdate: 0, ActivePin: 0, ActiveStripe: 0 });
        [, online] = await boris.nth("UpdateInfo", before);
        if (online < everyone.length) await sleep(200);
    }
    assert.equal(online, everyone.length);
});

await check("20 redemptions at once of a code with 5 uses, over the three nodes, grant 5", async () => {
    const code = `RUSH-${stamp}`.toUpperCase();
    execFileSync(env.HUB, ["promo", "--store", env.STORE, "add", code, "50", "5"],
                 { stdio: "ignore" });
    const sites = [1, 2, 3].map((n) => `http://127.0.0.1:${env[`NODE${n}_PORT`]}`);
    sites.push(env.LB_URL);
    // Twenty players, each from an address of its own: the nodes take this proxy's word for it
    // (--trusted-proxy), so no answer below is the limit of attempts per address.
    const replies = await Promise.all(Array.from({ length: 20 }, (_, i) =>
        fetch(`${sites[i % sites.length]}/kestrel/chekpromo.php`, {
            method: "POST",
            headers: { "Content-Type": "application/x-www-form-urlencoded",
                       "X-Forwarded-For": `198.51.100.${i + 1}` },
            body: `promo_kod=${code}`,
        }).then(async (r) => {
            assert.equal(r.status, 200);
            // Six bytes the game skips, then its JSON with '+' for every double quote.
            return JSON.parse((await r.text()).slice(6).replaceAll("+", '"'));
        })));
    const granted = replies.filter((reply) => !reply.error);
    const refusals = replies.filter((reply) => reply.error).map((reply) => reply.errorText);
    assert.equal(granted.length, 5, `granted ${granted.length}: ${refusals.join(" | ")}`);
    assert.deepEqual(refusals, Array(15).fill("промокод закончился."));
    assert.deepEqual(granted.map((reply) => reply.quantity).sort(), [0, 1, 2, 3, 4]);
    assert.ok(granted.every((reply) => reply.amount === 50 && reply.promo_kod === code));
});

await check("\"LevelUp\" reaches the connection whose update raised the level", async () => {
    // Registered through node 1, playing on node 3, and still logged in on node 1 too.
    const home = await (await new Player(onNode(1)).start()).register("Climb");
    const playing = await new Player(onNode(3)).start();
    await playing.connection.invoke("Authorization", { Mail: home.mail, Password: password });
    [playing.user] = await playing.nth("SuccessfulAuthorization");
    // 20 experience a contract; level 2 begins above 1000.
    for (let i = 0; i < 51; ++i) await playing.update(3);
    const [reward] = await playing.nth("LevelUp");
    assert.equal(reward, 200);
    await playing.nth("UpdateInfo", 50);
    // The game shows the level of its last record plus one: the notice comes before the record
    // that carries the new experience.
    const records = playing.sequence.filter(([method]) => method === "UpdateInfo" ||
                                                          method === "LevelUp");
    const notice = records.findIndex(([method]) => method === "LevelUp");
    assert.ok(records.slice(0, notice).every(([, [user]]) => user.Xp <= 1000));
    assert.equal(records[notice + 1][1][0].Xp, 1020);
    // The reward is paid by the game that earned it, once: the other connection hears nothing.
    await sleep(300);
    assert.equal(home.calls.LevelUp.length, 0, "the reward reached another connection too");
    assert.equal(playing.calls.LevelUp.length, 1);
    await playing.stop();
    await home.stop();
});

await check("a moderator's ban on node 1 notifies and silences the player on node 3", async () => {
    execFileSync(env.HUB, ["--store", env.STORE, "--grant-moderator", anna.mail],
                 { stdio: "ignore" });
    await anna.connection.send("UserChatBan", {
        Mail: anna.mail, Password: anna.user.Password, UserBanId: carl.user.Id, SecondsBan: 120,
    });
    const [notice] = await carl.nth("UserChatBan");
    assert.match(notice, /120/);
    await carl.say("still here?");
    const [refusal] = await carl.nth("ErrorSendMessage");
    assert.match(refusal, /заблокированы/);
    await sleep(300);
    assert.ok(!anna.lines().includes("still here?"));
});

await check("the operator's disconnect ends a player's connection on the node that holds it", async () => {
    const player = await (await new Player(onNode(2)).start()).register("Kick");
    execFileSync(env.HUB, ["disconnect", "--store", env.STORE, "--redis", env.REDIS,
                           "--notice", "come back later", player.mail], { stdio: "ignore" });
    const [notice] = await player.nth("Disconnect");
    assert.equal(notice, "come back later");
    await player.closed;
    assert.equal(boris.connection.state, "Connected", "another player on node 2 was dropped");
});

await check("a node killed with SIGKILL loses only its own players, who come back", async () => {
    cluster("kill-node", state, "3");
    await carl.closed;
    // The balancer's players on node 3 lost their link at the same moment.
    await sleep(500);
    const survivors = everyone.filter((p) => p.connection.state === "Connected");
    assert.ok(!survivors.includes(carl));
    assert.ok(survivors.includes(anna) && survivors.includes(boris));
    assert.ok(survivors.length >= everyone.length - 3, "more than node 3's players were lost");
    await boris.say("after the crash");
    await everyoneGets(survivors, "after the crash");
    // Carl again, through the balancer, which no longer sends anyone to node 3.
    const back = await new Player(viaBalancer).start();
    await back.connection.invoke("Authorization", { Mail: carl.mail, Password: password });
    await back.nth("SuccessfulAuthorization");
    await anna.say("welcome back");
    await everyoneGets([back, anna, boris], "welcome back");
    await back.stop();
    cluster("start-node", state, "3");
    await health([3], 200);
});

await check("with Redis stopped each node delivers to its own; all again once it is back", async () => {
    cluster("stop-redis", state);
    await health([1, 2], 503);
    const neighbour = await (await new Player(onNode(1)).start()).register("Near");
    await anna.say("redis is away");
    await everyoneGets([anna, neighbour], "redis is away");
    assert.ok(!boris.lines().includes("redis is away"), "node 2 got it without Redis");
    cluster("start-redis", state);
    await health([1, 2], 200);
    await neighbour.say("redis is back");
    await everyoneGets([anna, boris, neighbour], "redis is back");
    await neighbour.stop();
});

for (const player of everyone) await player.stop().catch(() => {});
const failed = results.filter(([, ok]) => !ok).length;
console.log(`cluster: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// Drives caseroll-hub with the official SignalR JavaScript client: negotiate, WebSocket,
// handshake, invocations both ways, completions, close. Exits non-zero on the first fault.
import { createRequire } from "node:module";
import assert from "node:assert/strict";

const require = createRequire(process.env.INTEROP_DIR + "/interop.cjs");
const signalR = require("@microsoft/signalr");
const url = process.env.HUB_URL;

function connect(options = {}) {
    return new signalR.HubConnectionBuilder()
        .withUrl(url, { transport: signalR.HttpTransportType.WebSockets, ...options })
        .configureLogging(signalR.LogLevel.Warning)
        .build();
}

// Resolves with the arguments of the next call of a client method.
function next(connection, method) {
    return new Promise((resolve) => {
        const handler = (...args) => {
            connection.off(method, handler);
            resolve(args);
        };
        connection.on(method, handler);
    });
}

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

const stamp = Date.now().toString(36);
const mail = `interop${stamp}@example.com`;
const password = "interop-password";

await check("register, then statistics come back as UpdateInfo", async () => {
    const connection = connect();
    await connection.start();
    assert.equal(connection.state, signalR.HubConnectionState.Connected);
    await connection.send("OnConnected", "1.0.0");

    const registered = next(connection, "SuccessfulRegistration");
    // invoke waits for the hub's completion of a void method.
    await connection.invoke("Registration", {
        Password2: password, Nicename: `js${stamp}`.slice(0, 16), Mail: mail, Password: password,
    });
    const [user] = await registered;
    assert.equal(user.Mail, mail);
    assert.equal(user.Kod, 0);
    assert.notEqual(user.Password, password, "the hub never echoes the password");
    assert.equal(typeof user.Pin, "string");
    assert.ok(Array.isArray(user.Pins));

    const updated = next(connection, "UpdateInfo");
    await connection.send("UpdateInfo", { IdUser: user.Id, InfoUpdate: 0, ActivePin: 0, ActiveStripe: 0 });
    const [record, online] = await updated;
    assert.equal(record.OpenCases, 1);
    assert.ok(record.Xp > 0);
    assert.ok(online >= 1);
    await connection.stop();
});

await check("login with the session credential the hub handed out", async () => {
    const first = connect();
    await first.start();
    const answered = next(first, "SuccessfulAuthorization");
    await first.invoke("Authorization", { Mail: mail, Password: password });
    const [user] = await answered;
    await first.stop();

    const second = connect();
    await second.start();
    const again = next(second, "SuccessfulAuthorization");
    await second.invoke("Authorization", { Mail: mail, Password: user.Password });
    const [same] = await again;
    assert.equal(same.Id, user.Id);
    await second.stop();
});

await check("wrong password gets ErrorAuthorization 3", async () => {
    const connection = connect({ skipNegotiation: true });
    await connection.start();
    const refused = next(connection, "ErrorAuthorization");
    await connection.send("Authorization", { Mail: mail, Password: "not-the-password" });
    assert.deepEqual(await refused, [3]);
    await connection.stop();
});

await check("unknown method and wrong arguments are errors of the invocation only", async () => {
    const connection = connect();
    await connection.start();
    await assert.rejects(connection.invoke("NoSuchMethod", 1), /Unknown hub method/);
    await assert.rejects(connection.invoke("Authorization", 1, 2), /argument/);
    await assert.rejects(connection.invoke("Authorization", "text"), /Failed to invoke/);
    assert.equal(connection.state, signalR.HubConnectionState.Connected);
    await connection.stop();
});

await check("an old version is told to update and closed", async () => {
    const connection = connect();
    const closed = new Promise((resolve) => connection.onclose(resolve));
    await connection.start();
    const notice = next(connection, "Disconnect");
    await connection.send("OnConnected", "0.0.1");
    const [text] = await notice;
    assert.equal(typeof text, "string");
    assert.ok(text.length > 0);
    await closed;
    assert.equal(connection.state, signalR.HubConnectionState.Disconnected);
});

const failed = results.filter(([, ok]) => !ok).length;
console.log(`interop: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// A minimal hub on Node.js `ws` for side-by-side load runs: negotiate, the JSON hub protocol
// handshake, and the records the load generator uses (Registration, UpdateInfo, SendMessage),
// answered from memory in the shapes caseroll-hub sends. Usage: node server.mjs BADGES PORT
import { createServer } from "node:http";
import { randomBytes, scrypt } from "node:crypto";
import { readFileSync } from "node:fs";
import { WebSocketServer } from "ws";

const [badgesFile, portText] = process.argv.slice(2);
const book = JSON.parse(readFileSync(badgesFile, "utf8"));
const requirementCodes = {
  DefaultNull: 0, OpenCases: 1, BettingRoulette: 2, CreatedContracts: 3, CreatedCraft: 4,
  TimeInGame: 5, Level: 6,
};
const SEP = "\x1e";
const users = new Map();
const sockets = new Set();
let nextId = 1;

function badgeList(kind, open) {
  const prefix = kind === "pins" ? "Pin" : "Stripe";
  return book[kind].map((b) => ({
    [`Id${prefix}`]: b.id,
    [`Open${prefix}`]: b.requirement === "DefaultNull" || open.has(b.id),
    Requirements: requirementCodes[b.requirement] ?? 0,
    QuantityRequirements: b.quantity,
  }));
}

function userRecord(u, connectionId) {
  const pins = badgeList("pins", u.pins);
  const stripes = badgeList("stripes", u.stripes);
  const status = { Vip: 0, SuperVip: 0, Moderation: false, Administration: false };
  return {
    Mail: u.mail, Password: u.credential, Kod: 0, Id: u.id, ConnectionId: connectionId,
    Nicename: u.nicename, ActivePin: 0, Pin: JSON.stringify(pins), Pins: pins,
    ActiveStripes: 0, Stripe: JSON.stringify(stripes), Stripes: stripes, Xp: u.xp,
    Status: JSON.stringify(status), UserStatus: status, ChatBlocking: 0,
    OpenCases: u.openCases, BettingRoulette: 0, CreatedContracts: 0, CreatedCraft: 0,
    CreatedCase: 0, TimeInGame: 0, AchievementsReceived: 0,
  };
}

const invocation = (target, args) => JSON.stringify({ type: 1, target, arguments: args }) + SEP;

function onInvocation(ws, message) {
  const [arg] = message.arguments ?? [];
  switch (message.target) {
    case "Registration": {
      // A salted hash off the main thread, as a real login would have.
      scrypt(arg.Password, randomBytes(16), 32, { N: 1024 }, () => {
        const u = {
          id: nextId++, mail: arg.Mail, nicename: arg.Nicename,
          credential: randomBytes(32).toString("hex"), xp: 0, openCases: 0,
          pins: new Set(), stripes: new Set(),
        };
        users.set(u.id, u);
        ws.user = u;
        ws.send(invocation("SuccessfulRegistration", [userRecord(u, ws.connectionId)]));
      });
      break;
    }
    case "UpdateInfo": {
      const u = ws.user;
      if (!u || arg.IdUser !== u.id) return;
      u.openCases += 1;
      u.xp += 10;
      ws.send(invocation("UpdateInfo", [userRecord(u, ws.connectionId), users.size]));
      break;
    }
    case "SendMessage": {
      const u = ws.user;
      if (!u) return;
      const chat = userRecord(u, null);
      delete chat.Mail; delete chat.Password; delete chat.Kod;
      chat.Messages = arg.Messages;
      const record = invocation("GetMessage", [chat]);
      for (const peer of sockets) if (peer.user) peer.send(record);
      break;
    }
  }
}

const http = createServer((req, res) => {
  if (req.method === "POST" && req.url.startsWith("/hub/negotiate")) {
    const id = randomBytes(16).toString("hex");
    res.setHeader("Content-Type", "application/json");
    res.end(JSON.stringify({
      negotiateVersion: 1, connectionId: id, connectionToken: id,
      availableTransports: [{ transport: "WebSockets", transferFormats: ["Text"] }],
    }));
    return;
  }
  res.statusCode = 404;
  res.end();
});
const wss = new WebSocketServer({ noServer: true, perMessageDeflate: false });
http.on("upgrade", (req, socket, head) => {
  const url = new URL(req.url, "http://x");
  if (url.pathname !== "/hub") return socket.destroy();
  wss.handleUpgrade(req, socket, head, (ws) => {
    ws.connectionId = url.searchParams.get("id");
    ws.handshaken = false;
    sockets.add(ws);
    ws.on("close", () => sockets.delete(ws));
    ws.on("message", (data) => {
      for (const text of data.toString().split(SEP)) {
        if (!text) continue;
        if (!ws.handshaken) {
          ws.handshaken = true;
          ws.send("{}" + SEP);
          continue;
        }
        const message = JSON.parse(text);
        if (message.type === 1) onInvocation(ws, message);
      }
    });
  });
});
http.listen(Number(portText), "127.0.0.1", () => {
  console.error(`listening on 127.0.0.1:${http.address().port}`);
});

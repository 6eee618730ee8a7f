// The page in a real browser: headless Chromium (Debian's) driven by
// playwright-core, the page served on 127.0.0.1. Prints one line per test
// and "web: N passed, M failed" last; exits non-zero on a failure.
//   node web-tests.mjs --root REPO --page DIR --cli TAVOLET_CLI [--only NAME]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { bmp, noise, pattern, png, seeThrough, withOrientation } from "./fixtures.mjs";

const args = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const root = path.resolve(args.root);
const pageDir = path.resolve(args.page);
const cli = path.resolve(args.cli);
const catalogue = path.join(root, "examples/devices.ini");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tavolet-web-"));
const shots = path.join(pageDir, "screenshots");
fs.mkdirSync(shots, { recursive: true });

// ---- fixtures ----
const fixtures = path.join(work, "fixtures");
fs.mkdirSync(fixtures);
const fixture = (name, bytes) => { const file = path.join(fixtures, name); fs.writeFileSync(file, bytes); return file; };
const pictures = {
    png: fixture("ramp.png", png(900, 700, pattern)),
    bmp: fixture("ramp.bmp", bmp(500, 380, pattern)),
    exampleBmp: path.join(root, "examples/example-shutdown.bmp"),
    alpha: fixture("see-through.png", png(640, 480, seeThrough, { colourType: 6 })),
    noisy: fixture("noise.png", png(700, 900, noise)),
    photo: path.join(root, "examples/example-startup.jpg"),
    turnedPhoto: fixture("turned.jpg", withOrientation(fs.readFileSync(path.join(root, "examples/example-startup.jpg")), 6)),
    garbage: fixture("damaged.png", Buffer.from("this is not a picture at all, only some words in a file")),
    truncated: fixture("truncated.png", png(300, 200, pattern).subarray(0, 90)),
    // 20000 × 18000 points, above the desktop's limit of (2^30)/3, as a
    // small black and white file.
    huge: fixture("huge.png", png(20000, 18000, null, { colourType: 0, bitDepth: 1 })),
    // A valid PNG far above the limit, which the browser itself will not open.
    giant: fixture("giant.png", png(30000, 30000, null, { colourType: 0, bitDepth: 1 })),
    // Within the limit, but far more than the page keeps whole.
    big: fixture("big.png", png(16000, 16000, null, { colourType: 0, bitDepth: 1 })),
    // Kinds this browser does not decode, known by their first bytes.
    heic: fixture("photo.heic", Buffer.concat([Buffer.from("\0\0\0\x18ftypheic\0\0\0\0mif1heic", "latin1"), Buffer.alloc(200, 7)])),
    tiff: fixture("scan.tif", Buffer.concat([Buffer.from("II*\0\x08\0\0\0", "latin1"), Buffer.alloc(200)])),
    jxl: fixture("logo.jxl", Buffer.concat([Buffer.from([0xFF, 0x0A]), Buffer.alloc(200, 3)])),
    svg: fixture("logo.svg", '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">' +
        '<rect width="300" height="200" fill="#fff"/><rect x="50" y="50" width="200" height="100" fill="#000"/></svg>\n'),
};
const tinyPackage = fixture("devices.ini", "Tiny package 600x800:600:800:2:1:40000:0:770:600:30\n");
// Four depths, each writing logo.bin, whose frames the tests read directly.
const depthsCatalogue = fixture("depths.ini", [1, 2, 4, 8].map((bits) => `Depth ${bits}:480:640:${bits}:0:0:0:600:480:40`).join("\n") + "\n");
// A model with its panel's measured grays, and the same screen without.
const calibratedCatalogue = fixture("calibrated.ini",
    "Calibrated:300:400:4:0:0:10:350:100:30:grays=0,30,45,70,100\nPlain:300:400:4:0:0:10:350:100:30\n");
const commentsCatalogue = fixture("comments.ini", "# my readers\n; none yet\n\n");
const emptyCatalogue = fixture("empty.ini", "");
const badCatalogue = fixture("bad-devices.ini",
    "Good one:600:800:4:0:0:0:760:600:40\nBroken line:600:800\nNot numbers:wide:800:4:0:0:0:0:0:0\n");

// ---- the page, served ----
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
    ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };
const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });

// ---- harness ----
const tests = [];
const test = (name, body) => tests.push({ name, body });
function check(condition, what) { if (!condition) throw new Error(what); }
function equalBytes(a, b) { return Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0; }

async function openPage({ locale = "en-US", viewport = { width: 1280, height: 800 }, url = base + "tavolet.html", ready = true, hasTouch = false } = {}) {
    const context = await browser.newContext({ locale, viewport, acceptDownloads: true, hasTouch });
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("dialog", (dialog) => dialog.accept());
    await page.goto(url);
    if (ready) await page.waitForSelector("body[data-ready=true]", { timeout: 20000 });
    page.problems = problems;
    return { context, page };
}

const view = (page) => page.evaluate(() => window.tavolet.view());

async function chooseModel(page, index) {
    await page.selectOption("#model", String(index));
    check((await view(page)).modelIndex === index, `model ${index} not chosen`);
}

async function openPicture(page, file, slot = 0) {
    await page.setInputFiles("#picture", file);
    await page.waitForFunction((s) => window.tavolet.view().hasPicture[s], slot, { timeout: 20000 });
}

// Drags the current preview by (dx, dy) view pixels with the mouse.
async function drag(page, dx, dy) {
    const v = await view(page);
    const box = await page.locator("#screen").boundingBox();
    const toView = (r) => Math.floor((r * v.zoomNum) / v.zoomDen);
    const x = box.x + toView(v.left + v.previewWidth / 2);
    const y = box.y + toView(v.top + v.previewHeight / 2);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + dx / 2, y + dy / 2, { steps: 3 });
    await page.mouse.move(x + dx, y + dy, { steps: 3 });
    await page.mouse.up();
}

function runCli(cardArgs) {
    const card = fs.mkdtempSync(path.join(work, "card-"));
    execFileSync(cli, ["make", "--catalogue", catalogue, "--card", card, ...cardArgs],
        { env: { ...process.env, TAVOLET_LANG: "en" }, stdio: ["ignore", "ignore", "pipe"] });
    const files = {};
    for (const name of ["jinke/logo/logo.bin", "jinke/logo/logo.md5", "ZOVIDERE.PAK"]) {
        const file = path.join(card, name);
        if (fs.existsSync(file)) files[name] = fs.readFileSync(file);
    }
    return files;
}

// The writer through the "Write to card" button, onto a folder of the
// origin-private file system standing in for the card's root.
async function writeThroughPicker(page, folder) {
    await page.evaluate(async (name) => {
        const opfs = await navigator.storage.getDirectory();
        window.showDirectoryPicker = async () => opfs.getDirectoryHandle(name, { create: true });
        // The messages of this write, not of an earlier one.
        for (const shown of document.querySelectorAll("#messages p")) shown.remove();
    }, folder);
    await page.click("#write");
    await page.waitForFunction(() => document.querySelector("#messages p"), null, { timeout: 20000 });
    return page.evaluate(async (name) => {
        const opfs = await navigator.storage.getDirectory();
        const card = await opfs.getDirectoryHandle(name, { create: true });
        const files = {};
        async function walk(folder, prefix) {
            for await (const [entry, handle] of folder.entries()) {
                if (handle.kind === "directory") await walk(handle, prefix + entry + "/");
                else {
                    // As base64: a long array of numbers crosses into Node slowly.
                    const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
                    let text = "";
                    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                    files[prefix + entry] = btoa(text);
                }
            }
        }
        await walk(card, "");
        const messages = Array.from(document.querySelectorAll("#messages p"), (p) => ({ kind: p.className, text: p.textContent }));
        return { files, messages };
    }, folder).then((result) => ({
        messages: result.messages,
        files: Object.fromEntries(Object.entries(result.files).map(([name, text]) => [name, Buffer.from(text, "base64")])),
    }));
}

async function saveThroughDownloads(page, count) {
    const downloads = [];
    const collected = new Promise((resolve) => {
        page.on("download", async function onDownload(download) {
            downloads.push({ name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) });
            if (downloads.length === count) { page.off("download", onDownload); resolve(); }
        });
    });
    await page.click("#save");
    await Promise.race([collected, new Promise((_, reject) => setTimeout(() => reject(new Error("downloads missing")), 15000))]);
    return downloads;
}

function compareFiles(expected, got, how) {
    const names = Object.keys(expected).sort();
    check(names.length > 0, "the command line wrote nothing");
    check(JSON.stringify(Object.keys(got).sort()) === JSON.stringify(names), `${how}: files ${Object.keys(got)} instead of ${names}`);
    for (const name of names) check(equalBytes(expected[name], got[name]), `${how}: ${name} differs from tavolet-cli's`);
}

// ---- same bytes as the command line ----
// model (1-based, examples/devices.ini), slots: picture, dither, drag by view pixels.
const table = [
    { model: 1, startup: { picture: "png", dither: false }, shutdown: { picture: "bmp", dither: true, drag: [40, -25] } },
    { model: 1, startup: { picture: "bmp", dither: true, drag: [-60, 30] } },
    { model: 2, startup: { picture: "png", dither: true } },
    { model: 2, startup: { picture: "bmp", dither: false, drag: [35, 50] } },
    { model: 3, startup: { picture: "exampleBmp", dither: true, drag: [120, 200] }, shutdown: { picture: "png", dither: false } },
    { model: 4, startup: { picture: "png", dither: true, drag: [15, 90] } },
    { model: 4, startup: { picture: "alpha", dither: false } },
    { model: 1, startup: { picture: "alpha", dither: true, drag: [10, 10] } },
    { model: 6, startup: { picture: "png", dither: true, best: true, fit: "whole", turn: 1 }, shutdown: { picture: "bmp", dither: false, fit: "fill", turn: -1 } },
    { model: 2, startup: { picture: "alpha", dither: true, best: true, fit: "fill" } },
    { model: 5, startup: { picture: "png", dither: false, drag: [-20, 10] } },
    { model: 5, startup: { picture: "bmp", dither: true } },
    { model: 6, startup: { picture: "bmp", dither: true, drag: [300, 400] }, shutdown: { picture: "png", dither: true } },
    { model: 1, startup: { picture: "png", method: "atkinson", serpentine: true }, shutdown: { picture: "bmp", method: "bayer-4" } },
    { model: 2, startup: { picture: "png", method: "bayer-8", best: true } },
    { model: 5, startup: { picture: "bmp", method: "blue-noise", drag: [5, 20] } },
    { model: 3, startup: { picture: "alpha", method: "jarvis", serpentine: true, best: true } },
    { model: 4, startup: { picture: "png", method: "sierra-lite" } },
    { model: 1, startup: { picture: "noisy", dither: true, tone: { autoLevels: true, sharpen: 300 } }, shutdown: { picture: "png", tone: { gamma: 0.5, invert: true } } },
    { model: 6, startup: { picture: "exampleBmp", method: "atkinson", tone: { autoLevels: true, gamma: 1.35, sharpen: 200, invert: true } } },
    { model: 2, startup: { picture: "bmp", best: true, tone: { gamma: 4, sharpen: 50 } } },
];
// The boxes of settings that start folded, opened as the user opens them.
async function openFolds(page) {
    for (const summary of await page.$$("details.box:not([open]) > summary")) await summary.click();
}
// The tone tools as the page's controls set them, and as the command line's options.
async function setTone(page, tone) {
    await openFolds(page);
    if (tone.autoLevels) await page.check("#auto-levels");
    if (tone.invert) await page.check("#invert");
    if (tone.gamma !== undefined) {
        await page.fill("#gamma-value", String(tone.gamma));
        await page.press("#gamma-value", "Enter");
    }
    if (tone.sharpen !== undefined) {
        await page.$eval("#sharpen", (e, v) => { e.value = String(v); e.dispatchEvent(new Event("input")); }, tone.sharpen);
    }
}
function toneArgs(slot, tone) {
    const args = [];
    if (tone.autoLevels) args.push(`--${slot}-auto-levels`);
    if (tone.invert) args.push(`--${slot}-invert`);
    if (tone.gamma !== undefined) args.push(`--${slot}-gamma`, String(tone.gamma));
    if (tone.sharpen !== undefined) args.push(`--${slot}-sharpen`, String(tone.sharpen));
    return args;
}
table.forEach((row, i) => {
    const describe = ["startup", "shutdown"].filter((s) => row[s])
        .map((s) => `${s} ${row[s].picture}${row[s].dither ? " dithered" : ""}${row[s].drag ? " dragged" : ""}` +
            `${row[s].best ? " best quality" : ""}${row[s].fit ? " fit " + row[s].fit : ""}${row[s].turn ? " turned" : ""}` +
            `${row[s].method ? " " + row[s].method : ""}${row[s].serpentine ? " serpentine" : ""}` +
            `${row[s].tone ? " " + Object.keys(row[s].tone).join(" ") : ""}`).join(", ");
    test(`same bytes: model ${row.model}, ${describe}`, async () => {
        const { context, page } = await openPage();
        try {
            await chooseModel(page, row.model);
            const cliArgs = ["--model-index", String(row.model)];
            for (const [slotIndex, slot] of [[0, "startup"], [1, "shutdown"]]) {
                const wish = row[slot];
                if (!wish) continue;
                if (slotIndex === 1) await page.check("#slot-shutdown");
                await openPicture(page, pictures[wish.picture], slotIndex);
                if (wish.dither) await page.check("#dither");
                if (wish.method) await page.selectOption("#dither-method", wish.method);
                if (wish.serpentine) await page.check("#serpentine");
                if (wish.best) await page.check("#best-quality");
                if (wish.fit) await page.selectOption("#fit", wish.fit);
                if (wish.tone) await setTone(page, wish.tone);
                if (wish.turn) await page.click(wish.turn > 0 ? "#turn-right" : "#turn-left");
                if (wish.drag) await drag(page, wish.drag[0], wish.drag[1]);
                const v = await view(page);
                cliArgs.push(`--${slot}`, pictures[wish.picture], `--${slot}-pos`, `${v.left},${v.top}`);
                if (wish.dither) cliArgs.push(`--${slot}-dither`);
                if (wish.method) cliArgs.push(`--${slot}-dither-method`, wish.method);
                if (wish.serpentine) cliArgs.push(`--${slot}-serpentine`);
                if (wish.best) cliArgs.push(`--${slot}-scale`, "smooth", `--${slot}-tone`, "accurate");
                if (wish.fit) cliArgs.push(`--${slot}-fit`, wish.fit);
                if (wish.turn) cliArgs.push(`--${slot}-rotate`, String((wish.turn + 4) % 4 * 90));
                if (wish.tone) cliArgs.push(...toneArgs(slot, wish.tone));
                if (wish.drag) check(v.left !== 0 || v.top !== 0, "the drag did not move the picture");
            }
            const expected = runCli(cliArgs);
            const written = await writeThroughPicker(page, `card-${i}`);
            check(written.messages.every((m) => m.kind === "info"), "writer: " + JSON.stringify(written.messages));
            compareFiles(expected, written.files, "writer");
            const saved = await saveThroughDownloads(page, Object.keys(expected).length);
            compareFiles(
                Object.fromEntries(Object.entries(expected).map(([k, v]) => [k.split("/").pop(), v])),
                Object.fromEntries(saved.map((d) => [d.name, d.bytes])), "Save files");
            check(page.problems.length === 0, page.problems.join("; "));
        } finally {
            await context.close();
        }
    });
});

test("writer: an old logo on the card is kept in the browser first, and an old package beside new logo files is named and removed", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        const old = { "jinke/logo/logo.bin": Buffer.from("old logo.bin"), "jinke/logo/logo.md5": Buffer.from("old logo.md5"),
            "ZOVIDERE.PAK": Buffer.from("old ZOVIDERE.PAK"), "ZOVIDERE.LST": Buffer.from("old ZOVIDERE.LST") };
        await fillCard(page, "old-card", old);
        const downloads = [];
        page.on("download", (d) => downloads.push(d.suggestedFilename()));
        const written = await writeThroughPicker(page, "old-card");
        check(downloads.length === 0, "downloads offered: " + downloads);
        const texts = written.messages.map((m) => m.text).join(" | ");
        check(/written/.test(texts) && /kept in the browser/.test(texts) && /ZOVIDERE\.PAK is still/.test(texts) && /deleted from the card/.test(texts), texts);
        check(!written.files["ZOVIDERE.PAK"] && !written.files["ZOVIDERE.LST"], "old package still there");
        check(written.files["jinke/logo/logo.bin"].length === 2 * 600 * 800 / 2, "logo.bin not replaced");
        // Both kinds of old logo, as the desktop keeps them before a write.
        const kept = await keptBackups(page);
        check(kept.length === 1, "backups: " + kept.length);
        check(JSON.stringify(Object.keys(kept[0].files).sort()) === '["ZOVIDERE.PAK","jinke/logo/logo.bin","jinke/logo/logo.md5"]', "kept: " + Object.keys(kept[0].files));
        for (const [name, bytes] of Object.entries(kept[0].files)) check(equalBytes(bytes, old[name]), name + " not kept byte for byte");
    } finally {
        await context.close();
    }
});

// What the page does to a card folder of the origin-private file system,
// seen through handles that pass every call on and note its effect: a folder
// made, a file removed, written (when its writer closes), read, or moved.
async function recordedCard(page, name) {
    await page.evaluate(async (folder) => {
        const done = [];
        const real = new WeakMap();
        const wrapFile = (handle, path) => {
            const file = {
                kind: "file", name: handle.name,
                getFile: async () => { const got = await handle.getFile(); done.push("read " + path); return got; },
                createWritable: async (options) => {
                    const writer = await handle.createWritable(options);
                    return {
                        write: (data) => writer.write(data),
                        close: async () => { await writer.close(); done.push("write " + path); },
                        abort: () => writer.abort(),
                    };
                },
                move: async (to, newName) => {
                    await handle.move(real.get(to).handle, newName);
                    done.push(`move ${path} -> ${real.get(to).prefix}${newName}`);
                },
            };
            return file;
        };
        const wrapFolder = (handle, prefix) => {
            const wrapper = {
                kind: "directory", name: handle.name,
                getDirectoryHandle: async (part, options) => {
                    let made = false;
                    if (options && options.create) made = await handle.getDirectoryHandle(part).then(() => false, () => true);
                    const inner = await handle.getDirectoryHandle(part, options);
                    if (made) done.push("make-folder " + prefix + part);
                    return wrapFolder(inner, prefix + part + "/");
                },
                getFileHandle: async (part, options) => wrapFile(await handle.getFileHandle(part, options), prefix + part),
                removeEntry: async (part) => { done.push("remove " + prefix + part); return handle.removeEntry(part); },
            };
            real.set(wrapper, { handle, prefix });
            return wrapper;
        };
        const card = await (await navigator.storage.getDirectory()).getDirectoryHandle(folder, { create: true });
        window.recorded = { card: wrapFolder(card, ""), done };
    }, name);
}

// model, its kind's steps as the desktop takes them (tests/output pins them
// byte for byte), the card: the page reads the old logo there, then does
// exactly the plan's steps in the plan's order, then removes an old package
// when asked, and leaves only the logo on the card.
const oldCard = { "jinke/logo/logo.bin": Buffer.from("old bin"), "jinke/logo/logo.md5": Buffer.from("0".repeat(32)),
    "ZOVIDERE.PAK": Buffer.from("old package"), "ZOVIDERE.LST": Buffer.from("ZOVIDERE.PAK") };
for (const [model, actions, old, after] of [
    [1, "make-folder,make-folder,remove,remove,stage,verify,stage,verify,replace,replace", {}, ["jinke/logo/logo.bin", "jinke/logo/logo.md5"]],
    [1, "make-folder,make-folder,remove,remove,stage,verify,stage,verify,replace,replace", oldCard, ["jinke/logo/logo.bin", "jinke/logo/logo.md5"]],
    // The list goes only once the new package has its name.
    [2, "remove,stage,verify,replace,remove", oldCard, ["ZOVIDERE.PAK", "jinke/logo/logo.bin", "jinke/logo/logo.md5"]],
]) {
    const over = Object.keys(old).length ? "over an old logo of both kinds" : "on an empty card";
    test(`writer: the page carries out the desktop's card plan step by step, model ${model}, ${over}`, async () => {
        const { context, page } = await openPage();
        try {
            await chooseModel(page, model);
            await openPicture(page, pictures.png);
            const folder = `plan-${model}-${Object.keys(old).length}`;
            await fillCard(page, folder, old);
            await recordedCard(page, folder);
            const plan = await page.evaluate(() => {
                const p = window.tavolet.cardPlan();
                return { keep: p.keep, steps: p.steps, removable: p.removableOnRequest, files: p.files.map((f) => f.path) };
            });
            check(plan.steps.map((s) => s.action).join() === actions, "the plan's steps: " + plan.steps.map((s) => s.action));
            const expected = plan.keep.flat().filter((path) => old[path]).map((path) => "read " + path);
            for (const step of plan.steps) {
                if (step.action === "make-folder" || step.action === "remove") expected.push(`${step.action} ${step.path}`);
                if (step.action === "stage") expected.push("write " + step.temporary);
                if (step.action === "verify") expected.push("read " + step.temporary);
                if (step.action === "replace") expected.push(`move ${step.temporary} -> ${step.path}`);
            }
            if (old["ZOVIDERE.PAK"]) for (const path of plan.removable) expected.push("remove " + path);
            const messages = await page.evaluate(() => window.tavolet.writeToCard(window.recorded.card));
            check(messages.every((m) => m.kind === "info"), JSON.stringify(messages));
            const done = await page.evaluate(() => window.recorded.done);
            // A folder already there is not made again.
            const effects = expected.filter((e) => !(e.startsWith("make-folder") && old["jinke/logo/logo.bin"]));
            check(JSON.stringify(done) === JSON.stringify(effects), "the page did:\n  " + done.join("\n  ") + "\ninstead of:\n  " + effects.join("\n  "));
            const left = await page.evaluate(async (name) => {
                const names = [];
                async function walk(folder, prefix) {
                    for await (const [entry, handle] of folder.entries()) {
                        if (handle.kind === "directory") await walk(handle, prefix + entry + "/");
                        else names.push(prefix + entry);
                    }
                }
                await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle(name), "");
                return names.sort();
            }, folder);
            check(JSON.stringify(left) === JSON.stringify(after), "left on the card: " + left);
        } finally {
            await context.close();
        }
    });
}

test("a picture of over 4 MP at best quality: fitted on the page's one thread, written", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await page.check("#best-quality");
        const opened = await page.evaluate(async () => {
            const canvas = new OffscreenCanvas(2400, 1800);
            const context = canvas.getContext("2d");
            const gradient = context.createLinearGradient(0, 0, 2400, 1800);
            gradient.addColorStop(0, "#000");
            gradient.addColorStop(1, "#fff");
            context.fillStyle = gradient;
            context.fillRect(0, 0, 2400, 1800);
            const blob = await canvas.convertToBlob({ type: "image/png" });
            return window.tavolet.openPicture(new File([blob], "large.png", { type: "image/png" }));
        });
        check(opened && (await view(page)).previewWidth === 600, "not opened and fitted");
        const made = await page.evaluate(() => window.tavolet.makeFiles().ok);
        check(made, "no files made");
    } finally {
        await context.close();
    }
});

test("a phone photo comes upright by its orientation", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.turnedPhoto);
        const v = await view(page);
        // 900 × 1200 turned to 1200 × 900, then fitted to the width of 600.
        check(v.previewWidth === 600 && v.previewHeight === 450, `fitted to ${v.previewWidth} x ${v.previewHeight}`);
    } finally {
        await context.close();
    }
});

// A card that fails in one way, as a directory handle of the page's own
// making: the writer's message for each, and no file reported as written.
for (const [fault, expected] of [
    ["create", /Cannot create the file/],
    ["write", /Cannot write the file/],
    ["alter", /differs from what was written/],
]) {
    test(`writer: a card that fails to ${fault} gets its own message`, async () => {
        const { context, page } = await openPage();
        try {
            await chooseModel(page, 2);
            await openPicture(page, pictures.png);
            const messages = await page.evaluate(async (how) => {
                const stored = {};
                const file = (name) => ({
                    kind: "file",
                    async createWritable() {
                        if (how === "create") throw new DOMException("protected", "NotAllowedError");
                        const parts = [];
                        return {
                            async write(bytes) { if (how === "write") throw new DOMException("full", "QuotaExceededError"); parts.push(bytes); },
                            async close() { stored[name] = new Uint8Array(parts[0]); if (how === "alter") stored[name][0] ^= 1; },
                            async abort() {},
                        };
                    },
                    async getFile() {
                        if (!stored[name]) throw new DOMException("missing", "NotFoundError");
                        return new Blob([stored[name]]);
                    },
                });
                const card = {
                    kind: "directory",
                    async getDirectoryHandle() { return card; },
                    async getFileHandle(name, options) {
                        if (!stored[name] && !(options && options.create)) throw new DOMException("missing", "NotFoundError");
                        return file(name);
                    },
                    async removeEntry() {},
                };
                return window.tavolet.writeToCard(card);
            }, fault);
            check(messages.length === 1 && messages[0].kind === "warning" && expected.test(messages[0].text), JSON.stringify(messages));
        } finally {
            await context.close();
        }
    });
}

// ---- a card that fails half way ----
// A card folder of the origin-private file system behind handles that fail
// the `at`-th call of one kind (create: a file, folder or writer asked for;
// write; close; remove; read; move), count every call, and keep a writer's
// bytes in NAME.crswap until it closes, as Chromium does on a real disk: a
// close that fails leaves the swap file and changes nothing. `canMove`: the
// handles have move(); without it the page writes over the final names.
async function faultyCard(page, folder, fault, canMove) {
    await page.evaluate(async ([name, failing, movable]) => {
        const counts = { create: 0, write: 0, close: 0, remove: 0, read: 0, move: 0 };
        const state = { counts, openWriters: 0 };
        const failNow = (kind) => ++counts[kind] === (failing && failing.kind === kind ? failing.at : -1);
        const fail = (kind) => { throw new DOMException(`${kind} failed`, kind === "read" ? "NotReadableError" : "InvalidModificationError"); };
        const real = new WeakMap();
        const wrapFile = (handle, folder, fileName) => {
            const file = {
                kind: "file", name: fileName,
                getFile: async () => { if (failNow("read")) fail("read"); return handle.getFile(); },
                createWritable: async (options) => {
                    if (failNow("create")) fail("create");
                    const swap = fileName + ".crswap";
                    await folder.getFileHandle(swap, { create: true });
                    const writer = await handle.createWritable(options);
                    ++state.openWriters;
                    let ended = false;
                    const end = () => { if (!ended) { ended = true; --state.openWriters; } };
                    return {
                        write: async (data) => { if (failNow("write")) fail("write"); await writer.write(data); },
                        close: async () => {
                            if (failNow("close")) { await writer.abort(); fail("close"); }
                            await writer.close();
                            await folder.removeEntry(swap);
                            end();
                        },
                        // The swap file of a writer that failed to close stays behind.
                        abort: async () => { await writer.abort().catch(() => {}); end(); },
                    };
                },
            };
            if (movable) {
                file.move = async (to, newName) => {
                    if (failNow("move")) fail("move");
                    await handle.move(real.get(to), newName);
                };
            }
            return file;
        };
        const wrapFolder = (handle) => {
            const wrapper = {
                kind: "directory", name: handle.name,
                getDirectoryHandle: async (part, options) => {
                    if (options && options.create && failNow("create")) fail("create");
                    return wrapFolder(await handle.getDirectoryHandle(part, options));
                },
                getFileHandle: async (part, options) => {
                    if (options && options.create && failNow("create")) fail("create");
                    return wrapFile(await handle.getFileHandle(part, options), handle, part);
                },
                removeEntry: async (part) => { if (failNow("remove")) fail("remove"); return handle.removeEntry(part); },
            };
            real.set(wrapper, handle);
            return wrapper;
        };
        const card = await (await navigator.storage.getDirectory()).getDirectoryHandle(name, { create: true });
        window.faulty = { card: wrapFolder(card), state };
    }, [folder, fault, canMove]);
}

// Every file under a folder of the origin-private file system, path -> bytes.
async function cardFiles(page, folder) {
    const files = await page.evaluate(async (name) => {
        const out = {};
        async function walk(at, prefix) {
            for await (const [entry, handle] of at.entries()) {
                if (handle.kind === "directory") { await walk(handle, prefix + entry + "/"); continue; }
                const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
                let text = "";
                for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                out[prefix + entry] = btoa(text);
            }
        }
        await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle(name, { create: true }), "");
        return out;
    }, folder);
    return Object.fromEntries(Object.entries(files).map(([n, t]) => [n, Buffer.from(t, "base64")]));
}

async function clearCard(page, folder) {
    await page.evaluate((name) => navigator.storage.getDirectory().then((d) => d.removeEntry(name, { recursive: true })).catch(() => {}), folder);
}

// model (1: logo files, 2: a package), handles with or without move(): the
// card's old logo of both kinds, then the write failing at every call of
// every kind in turn. After each, each of the card's logos is its old files
// whole or its new files whole, no swap or temporary file is left, no writer
// is left open, and the first message is the failure's own text (or the
// success text where the failure passes unsaid).
const cardLogos = [["jinke/logo/logo.bin", "jinke/logo/logo.md5"], ["ZOVIDERE.PAK"]];
for (const [model, canMove] of [[1, true], [1, false], [2, true], [2, false]]) {
    test(`writer: a card failing at every step in turn keeps a whole logo, model ${model}, ${canMove ? "files moved" : "no move, files written over"}`, async () => {
        const { context, page } = await openPage();
        try {
            await chooseModel(page, model);
            await openPicture(page, pictures.png);
            const plan = await page.evaluate(() => {
                const p = window.tavolet.cardPlan();
                return { texts: p.texts, failures: p.files.map((f) => f.writeFailure) };
            });
            const failureTexts = [plan.texts.createFailed, plan.texts.verifyFailed, plan.texts.verifyUnreadable, ...plan.failures];
            const write = async (fault) => {
                await clearCard(page, "faulty");
                await fillCard(page, "faulty", oldCard);
                await faultyCard(page, "faulty", fault, canMove);
                const messages = await page.evaluate(() => window.tavolet.writeToCard(window.faulty.card));
                const state = await page.evaluate(() => window.faulty.state);
                return { messages, state, files: await cardFiles(page, "faulty") };
            };
            const whole = await write(null);
            check(whole.messages[0].kind === "info", "uninterrupted: " + JSON.stringify(whole.messages));
            const same = (a, b) => (a === undefined ? b === undefined : b !== undefined && equalBytes(a, b));
            let failures = 0;
            let putBack = 0;
            for (const [kind, calls] of Object.entries(whole.state.counts)) {
                for (let at = 1; at <= calls; ++at) {
                    const context = `${kind} #${at} of ${calls}`;
                    const run = await write({ kind, at });
                    check(run.state.counts[kind] >= at, `${context}: never reached`);
                    const names = Object.keys(run.files);
                    check(!names.some((n) => n.endsWith(".crswap")), `${context}: swap files left: ${names}`);
                    // A card that refuses to delete a temporary keeps it until
                    // the next write, which removes it before anything else.
                    const left = names.filter((n) => n.endsWith(".tavolet.tmp"));
                    check(left.length === 0 || kind === "remove", `${context}: left on the card: ${left}`);
                    check(run.state.openWriters === 0, `${context}: ${run.state.openWriters} writer(s) left open`);
                    const isNew = (group) => group.every((n) => same(run.files[n], whole.files[n]));
                    for (const group of cardLogos) {
                        const isOld = group.every((n) => same(run.files[n], oldCard[n]));
                        check(isOld || isNew(group), `${context}: ${group} neither the old nor the new logo whole`);
                    }
                    const first = run.messages[0];
                    if (isNew(cardLogos[model === 1 ? 0 : 1])) {
                        // A package that fails its read-back still takes its name, and says so.
                        const told = first.kind === "info" || [plan.texts.verifyFailed, plan.texts.verifyUnreadable].includes(first.text);
                        check(told, `${context}: the new logo, but ${JSON.stringify(run.messages)}`);
                    } else {
                        ++failures;
                        check(first.kind === "warning" && failureTexts.includes(first.text), `${context}: ${JSON.stringify(run.messages)}`);
                    }
                    if (run.messages.some((m) => /put back onto the card and checked/.test(m.text))) ++putBack;
                    if (left.length) {
                        await faultyCard(page, "faulty", null, canMove);
                        await page.evaluate(() => window.tavolet.writeToCard(window.faulty.card));
                        const after = Object.keys(await cardFiles(page, "faulty"));
                        check(!after.some((n) => n.endsWith(".tavolet.tmp")), `${context}: the next write left ${after}`);
                    }
                }
            }
            console.log(`  ${Object.entries(whole.state.counts).map(([k, n]) => `${k} ${n}`).join(", ")} calls; ${failures} failed writes, ${putBack} put the old logo back`);
            check(failures > 0, "no failure ever stopped the write");
            // Without move() the second file of logo.bin and logo.md5 can fail
            // after the first took its place: the old pair comes back.
            if (model === 1 && !canMove) check(putBack > 0, "the old pair was never put back");
            check(page.problems.length === 0, page.problems.join("; "));
        } finally {
            await context.close();
        }
    });
}

// ---- opened from disk ----
test("opened from disk: file:// loads and lists the models, asking for nothing else", async () => {
    const { context, page } = await openPage({ url: "file://" + path.join(pageDir, "tavolet.html") });
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    try {
        check(requests.every((url) => url.startsWith("file:") || url.startsWith("data:") || url.startsWith("blob:")), "fetched: " + requests);
        // Neither installable nor kept by a service worker: the one file works as it is.
        const installing = await page.evaluate(async () => ({
            manifest: document.querySelectorAll("link[rel=manifest]").length,
            workers: navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations().catch(() => [])).length : 0,
        }));
        check(installing.manifest === 0 && installing.workers === 0, "from disk: " + JSON.stringify(installing));
        const names = await page.$$eval("#model option", (options) => options.map((o) => o.textContent));
        const expected = fs.readFileSync(catalogue, "latin1").split("\n").filter(Boolean).map((l) => l.split(":")[0]);
        check(JSON.stringify(names.slice(1)) === JSON.stringify(expected), "models: " + names);
    } finally {
        await context.close();
    }
});

// ---- bad input ----
for (const [name, file, pattern_, locale = "en-US"] of [
    ["a damaged picture", "garbage", /could not read it/],
    ["a truncated picture", "truncated", /could not read it/],
    ["a picture above the size limit", "huge", /too large: 20000 × 18000/],
    ["a valid PNG the browser will not open, far above the size limit", "giant", /too large: 30000 × 30000/],
    ["a HEIC photo", "heic", /cannot open HEIC; on the iPhone choose Settings → Camera → Formats → Most Compatible, or share the photo as JPEG/],
    ["a HEIC photo, in Russian", "heic", /не открывает HEIC; на iPhone выберите Настройки → Камера → Форматы → Наиболее совместимый/, "ru-RU"],
    ["a TIFF", "tiff", /cannot open TIFF pictures; save it as PNG or JPEG/],
    ["a JPEG XL", "jxl", /cannot open JPEG XL pictures/],
    ["a JPEG XL, in Russian", "jxl", /не открывает картинки JPEG XL; сохраните её как PNG или JPEG/, "ru-RU"],
]) {
    test(`bad input: ${name} gives a clear message and nothing is taken`, async () => {
        const { context, page } = await openPage({ locale });
        try {
            await chooseModel(page, 1);
            await page.setInputFiles("#picture", pictures[file]);
            await page.waitForSelector("#messages p.warning", { timeout: 20000 });
            const text = await page.textContent("#messages");
            check(pattern_.test(text), "message: " + text);
            const v = await view(page);
            check(!v.hasPicture[0] && !v.canCreate, "a picture was taken");
            check(await page.isDisabled("#write") && await page.isDisabled("#save"), "writing is offered");
        } finally {
            await context.close();
        }
    });
}

test("bad input: a bad catalogue line is named and its model left out", async () => {
    const { context, page } = await openPage();
    try {
        await page.setInputFiles("#catalogue", badCatalogue);
        await page.waitForSelector("#messages p.warning");
        const text = await page.textContent("#messages");
        check(/line 2/i.test(text) && /line 3/i.test(text), "message: " + text);
        const names = await page.$$eval("#model option", (options) => options.map((o) => o.textContent));
        check(JSON.stringify(names.slice(1)) === '["Good one"]', "models: " + names);
    } finally {
        await context.close();
    }
});

test("bad input: a package over its limit is refused and nothing is written", async () => {
    const { context, page } = await openPage();
    try {
        await page.setInputFiles("#catalogue", tinyPackage);
        await page.waitForFunction(() => document.querySelectorAll("#model option").length === 2);
        await chooseModel(page, 1);
        await openPicture(page, pictures.noisy);
        await page.check("#dither");
        check(await page.locator("#budget.too-large").count() === 1, "budget line not red: " + await page.textContent("#budget"));
        const written = await writeThroughPicker(page, "full-card");
        check(Object.keys(written.files).length === 0, "written: " + Object.keys(written.files));
        check(written.messages.some((m) => m.kind === "warning" && /memory/.test(m.text)), JSON.stringify(written.messages));
    } finally {
        await context.close();
    }
});

// ---- pictures the browser opens, large ones, and a module that fails ----
test("pictures: an SVG opens at its own size, a WebP by its own header", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.svg);
        const v = await view(page);
        check(v.previewWidth === 300 && v.previewHeight === 200, `SVG fitted to ${v.previewWidth} x ${v.previewHeight}`);
        await page.check("#slot-shutdown");
        const opened = await page.evaluate(async () => {
            const canvas = new OffscreenCanvas(1000, 800);
            const context = canvas.getContext("2d");
            context.fillStyle = "#888";
            context.fillRect(0, 0, 1000, 800);
            const blob = await canvas.convertToBlob({ type: "image/webp" });
            return window.tavolet.openPicture(new File([blob], "photo.webp", { type: "image/webp" }));
        });
        const after = await view(page);
        check(opened && after.previewWidth === 600 && after.previewHeight === 480, `WebP fitted to ${after.previewWidth} x ${after.previewHeight}`);
        check(page.problems.length === 0, page.problems.join("; "));
    } finally {
        await context.close();
    }
});

test("pictures: a 16000 × 16000 picture shows its progress, opens reduced, and the module's memory stays small", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        for (const slot of [0, 1]) {
            if (slot === 1) await page.check("#slot-shutdown");
            const progress = page.waitForSelector("#progress:not([hidden])", { timeout: 20000 });
            await page.setInputFiles("#picture", pictures.big);
            await progress;
            const told = await page.textContent("#progress-text");
            check(/Reading the picture, 16,000 × 16,000/.test(told), "progress: " + told);
            await page.waitForFunction((s) => window.tavolet.view().hasPicture[s], slot, { timeout: 120000 });
            check(await page.isHidden("#progress"), "the progress stays after the picture opened");
            const v = await view(page);
            check(v.previewWidth === 600 && v.previewHeight === 600, `fitted to ${v.previewWidth} x ${v.previewHeight}`);
            const memory = await page.evaluate(() => window.tavolet.memory());
            console.log(`  module memory after picture ${slot + 1}: ${(memory / 1048576).toFixed(0)} MB`);
            check(memory <= 400 * 1048576, `the module holds ${memory} bytes`);
        }
        check((await page.evaluate(() => window.tavolet.makeFiles().ok)), "no files made");
    } finally {
        await context.close();
    }
});

test("a module that fails is started again with the model shown, says so, and the page goes on", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 2);
        await openPicture(page, pictures.png);
        // More than the module can hold: it aborts, as it does when memory runs out.
        await page.evaluate(() => {
            const editor = window.tavolet.editor();
            try { editor.reservePicture(18000, 19000); editor.putPicture(); } catch (e) { /* the module is gone */ }
        });
        await page.waitForFunction(() => /had to start again/.test(document.getElementById("messages").textContent), null, { timeout: 60000 });
        const v = await view(page);
        check(v.modelIndex === 2 && !v.hasPicture[0], `after the start: model ${v.modelIndex}, picture ${v.hasPicture[0]}`);
        await openPicture(page, pictures.png);
        check(await page.evaluate(() => window.tavolet.makeFiles().ok), "no files made after the start");
    } finally {
        await context.close();
    }
});

test("text layer: a text that does not fit is refused by both actions, with its message, and nothing is made", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        await openTextPanel(page);
        await page.fill("#text-size", "400");
        await page.fill("#text-text", "A line far too long for any reader's screen");
        check(/does not fit/.test(await page.textContent("#text-status")), "no refusal shown");
        const downloads = [];
        page.on("download", (d) => downloads.push(d.suggestedFilename()));
        await page.click("#save");
        await page.waitForSelector("#messages p.warning");
        check(/does not fit/.test(await page.textContent("#messages")), "Save files: " + await page.textContent("#messages"));
        const written = await writeThroughPicker(page, "text-card");
        check(Object.keys(written.files).length === 0, "written: " + Object.keys(written.files));
        check(written.messages.length === 1 && /does not fit/.test(written.messages[0].text), JSON.stringify(written.messages));
        check(downloads.length === 0, "downloaded: " + downloads);
    } finally {
        await context.close();
    }
});

// ---- catalogues ----
for (const [what, file, locale, pattern_] of [
    ["only comments", commentsCatalogue, "en-US", /There are no models in comments\.ini: the model list stays as it was/],
    ["empty", emptyCatalogue, "ru-RU", /В файле empty\.ini нет ни одной модели: список моделей остался прежним/],
]) {
    test(`catalogue: a devices.ini with ${what} is told, and the list stays`, async () => {
        const { context, page } = await openPage({ locale });
        try {
            await page.setInputFiles("#catalogue", file);
            await page.waitForSelector("#messages p.warning");
            const text = await page.textContent("#messages");
            check(pattern_.test(text), "message: " + text);
            check(await page.locator("#model option").count() === 7, "the list changed");
            await page.reload();
            await page.waitForSelector("body[data-ready=true]");
            check(await page.locator("#model option").count() === 7, "the empty list was remembered");
        } finally {
            await context.close();
        }
    });
}

test("catalogue: another list while a picture is open asks first; no keeps the list and the picture", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        await page.evaluate(() => { window.asked = []; window.confirm = (text) => { window.asked.push(text); return window.answer; }; window.answer = false; });
        await page.setInputFiles("#catalogue", tinyPackage);
        await page.waitForFunction(() => window.asked.length === 1);
        check(/Open another model list anyway/.test((await page.evaluate(() => window.asked))[0]), "asked: " + await page.evaluate(() => window.asked));
        check(await page.locator("#model option").count() === 7 && (await view(page)).hasPicture[0], "the answer no was not kept to");
        // A file without models changes nothing, so nothing is asked.
        await page.setInputFiles("#catalogue", commentsCatalogue);
        await page.waitForSelector("#messages p.warning");
        check((await page.evaluate(() => window.asked.length)) === 1, "asked for a file without models");
        await page.evaluate(() => { window.answer = true; });
        await page.setInputFiles("#catalogue", tinyPackage);
        await page.waitForFunction(() => document.querySelectorAll("#model option").length === 2);
    } finally {
        await context.close();
    }
});

// ---- the card's old logos, kept in the browser ----
// Sets the directory picker to hand over the origin-private folder `folder`.
async function pickerGives(page, folder) {
    await page.evaluate((name) => {
        window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle(name, { create: true });
    }, folder);
}

// Changes one byte of the first file of backup `id`, as a storage gone bad would.
async function damageBackup(page, id) {
    await page.evaluate((key) => new Promise((resolve, reject) => {
        const open = indexedDB.open("tavolet-backups");
        open.onsuccess = () => {
            const store = open.result.transaction("backups", "readwrite").objectStore("backups");
            const get = store.get(key);
            get.onsuccess = () => {
                const record = get.result;
                record.files[0].bytes[0] ^= 0xFF;
                store.put(record).onsuccess = () => { open.result.close(); resolve(); };
            };
            get.onerror = reject;
        };
        open.onerror = reject;
    }), id);
}

test("backups: the card's old logo is kept, listed with its frames, restored byte for byte after keeping the present one; a damaged one is shown and refused", async () => {
    const { context, page } = await openPage();
    try {
        const old = runCli(["--model-index", "1", "--startup", pictures.bmp, "--startup-dither", "--shutdown", pictures.png]);
        await chooseModel(page, 1);
        await fillCard(page, "kept-card", old);
        await openPicture(page, pictures.png);
        await page.evaluate(() => {
            window.persistAsked = 0;
            navigator.storage.persist = async () => { ++window.persistAsked; return true; };
        });
        const written = await writeThroughPicker(page, "kept-card");
        check(await page.evaluate(() => window.persistAsked) === 1, "persistent storage not asked for");
        check(written.messages[0].kind === "info" && /kept in the browser/.test(written.messages[1].text), JSON.stringify(written.messages));
        let kept = await keptBackups(page);
        check(kept.length === 1 && /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(kept[0].date), "kept: " + JSON.stringify(kept.map((k) => k.date)));
        check(kept[0].model.startsWith(fs.readFileSync(catalogue, "latin1").split("\n")[0].split(":")[0] + ":"), "model line: " + kept[0].model);
        compareFiles(old, kept[0].files, "kept");
        // Written again, the card's logo is now the page's own, kept too;
        // once more, it is already kept.
        const again = await writeThroughPicker(page, "kept-card");
        check(/kept in the browser/.test(again.messages[1].text), JSON.stringify(again.messages));
        const thrice = await writeThroughPicker(page, "kept-card");
        check(/already been kept/.test(thrice.messages[1].text), JSON.stringify(thrice.messages));
        kept = await keptBackups(page);
        check(kept.length === 2, "backups: " + kept.length);
        compareFiles(written.files, kept[0].files, "the newest backup");

        await page.click("#backups-open");
        await page.waitForFunction(() => document.querySelectorAll("#backups-list li.backup").length === 2);
        check(await page.locator("#backups-list li").first().locator("canvas.frame").count() === 2, "no frames shown");
        // The older one, the card's first logo, restored through its button.
        await pickerGives(page, "kept-card");
        await page.locator("#backups-list li").nth(1).locator("button.restore").click();
        await page.waitForSelector("#backups-status p");
        const told = await page.textContent("#backups-status");
        check(/written/.test(told) && /already been kept/.test(told), "restore: " + told);
        compareFiles(old, await cardFiles(page, "kept-card"), "restored");

        // Downloads: the zip holds each file as it is and backup.ini.
        const entry = page.locator("#backups-list li").nth(1);
        const zip = page.waitForEvent("download");
        await entry.locator("button.download-zip").click();
        const zipBytes = fs.readFileSync(await (await zip).path());
        check(zipBytes.subarray(0, 4).equals(Buffer.from("PK\x03\x04", "latin1")), "no zip");
        for (const [name, bytes] of Object.entries(old)) check(zipBytes.includes(Buffer.from(name)) && zipBytes.includes(bytes), name + " not in the zip");
        check(zipBytes.includes(Buffer.from("[backup]")), "no backup.ini in the zip");
        const one = page.waitForEvent("download");
        await entry.locator("button.download-file", { hasText: "logo.md5" }).click();
        check(fs.readFileSync(await (await one).path()).equals(old["jinke/logo/logo.md5"]), "logo.md5 not downloaded as kept");

        // A backup whose bytes changed is shown as damaged and never written.
        kept = await keptBackups(page);
        await damageBackup(page, kept[1].id);
        await page.click("#backups-close");
        await page.click("#backups-open");
        await page.waitForSelector("#backups-list li.damaged");
        const damaged = page.locator("#backups-list li.damaged");
        check(await damaged.locator("button.restore").isDisabled(), "a damaged backup can be restored");
        check(/Damaged/.test(await damaged.textContent()), "not said to be damaged");
        const before = await cardFiles(page, "kept-card");
        const refused = await page.evaluate(async ([id, name]) => window.tavolet.restoreBackup(id,
            await (await navigator.storage.getDirectory()).getDirectoryHandle(name)), [kept[1].id, "kept-card"]);
        check(refused.length === 1 && /damaged/.test(refused[0].text), JSON.stringify(refused));
        compareFiles(before, await cardFiles(page, "kept-card"), "after the refusal");
        await damaged.locator("button.delete").click();
        await page.waitForFunction(() => !document.querySelector("#backups-list li.damaged"));
        check((await keptBackups(page)).length === 1, "not deleted");
        check(page.problems.length === 0, page.problems.join("; "));
    } finally {
        await context.close();
    }
});

test("backups: the dialog in Russian, and without backups", async () => {
    const { context, page } = await openPage({ locale: "ru-RU" });
    try {
        check(await page.textContent("#backups-open") === "Прежние заставки…", "button: " + await page.textContent("#backups-open"));
        await page.click("#backups-open");
        await page.waitForSelector("#backups-none:not([hidden])");
        check(await page.textContent("#backups-title") === "Прежние заставки с карты", "title");
        check(/ещё не сохранил ни одной заставки/.test(await page.textContent("#backups-none")), "no backups not told");
        check(await page.getByRole("dialog", { name: "Прежние заставки с карты" }).count() === 1, "dialog not named");
    } finally {
        await context.close();
    }
});

// ---- installing ----
test("served: the page installs (manifest, icons, service worker) and reloads offline", async () => {
    const { context, page } = await openPage();
    try {
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        const manifest = await page.evaluate(async () => {
            const link = document.querySelector("link[rel=manifest]");
            const json = await (await fetch(link.href)).json();
            const icons = await Promise.all(json.icons.map(async (icon) => (await fetch(new URL(icon.src, link.href))).ok));
            return { name: json.name, start: json.start_url, display: json.display, icons, sizes: json.icons.map((i) => i.sizes) };
        });
        check(manifest.name === "Tavolet" && manifest.start === "tavolet.html" && manifest.display === "standalone", JSON.stringify(manifest));
        check(manifest.icons.length >= 2 && manifest.icons.every(Boolean) && manifest.sizes.includes("256x256"), "icons: " + JSON.stringify(manifest));
        await context.setOffline(true);
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        check(await page.locator("#model option").count() === 7, "offline: no models");
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        check(await page.evaluate(() => window.tavolet.makeFiles().ok), "offline: no files made");
    } finally {
        await context.close();
    }
});

test("served: a new version of the page replaces the cached one at the next visit", async () => {
    // A host of its own (another origin, another service worker) whose
    // tavolet.html can change.
    const original = fs.readFileSync(path.join(pageDir, "tavolet.html"), "utf8");
    let html = original;
    const host = http.createServer((request, response) => {
        const name = new URL(request.url, "http://x").pathname.replace(/^\/+/, "");
        if (name === "tavolet.html") { response.writeHead(200, { "Content-Type": types[".html"] }).end(html); return; }
        const file = path.join(pageDir, path.normalize(name));
        if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { response.writeHead(404).end(); return; }
        response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => host.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${host.address().port}/tavolet.html`;
    const { context, page } = await openPage({ url });
    const version = () => page.evaluate(() => document.querySelector("meta[name=tavolet-test]")?.content || "first");
    try {
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        html = original.replace("<head>", '<head>\n<meta name="tavolet-test" content="second">');
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        check(await version() === "first", "the cached page was not shown first");
        // The new one reaches the cache while the old one is shown.
        for (let cached = ""; !cached.includes("tavolet-test");) {
            cached = await page.evaluate(async (u) => { const r = await caches.match(u); return r ? r.text() : ""; }, url);
        }
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        check(await version() === "second", "the new version did not replace the cached one");
    } finally {
        await context.close();
        host.close();
    }
});

// ---- language, names, keyboard ----
test("accessible names in English, every control labelled, and Russian for a Russian browser", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        const names = [["combobox", "Reader model"], ["button", "Open picture"], ["radio", "Startup logo"], ["radio", "Shutdown logo"],
            ["slider", "Brightness"], ["slider", "Contrast"], ["checkbox", "Dithering"], ["button", "Write to card"], ["button", "Save files"]];
        for (const [role, name] of names) {
            const count = role === "button" && name === "Open picture"
                ? await page.getByLabel(name, { exact: true }).count()
                : await page.getByRole(role, { name, exact: true }).count();
            check(count === 1, `no ${role} named "${name}"`);
        }
        check(await page.getByLabel("Open picture", { exact: true }).getAttribute("type") === "file", "Open picture is no file input");
        const unlabelled = await page.evaluate(() => Array.from(document.querySelectorAll("input, select, button, textarea"))
            .filter((e) => !e.hidden && !(e.labels && e.labels.length && e.labels[0].textContent.trim()) && !e.textContent.trim() && !e.getAttribute("aria-label"))
            .map((e) => e.id));
        check(unlabelled.length === 0, "unlabelled: " + unlabelled);
    } finally {
        await context.close();
    }
    const russian = await openPage({ locale: "ru-RU" });
    try {
        check(await russian.page.getByRole("combobox", { name: "Модель книги" }).count() === 1, "no Russian model list");
        check(await russian.page.textContent("#save") === "Сохранить файлы", "save button not Russian");
    } finally {
        await russian.context.close();
    }
});

test("keyboard: Tab reaches every control; arrows move, keys zoom", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 6);
        await openPicture(page, pictures.png);
        const wanted = ["model", "catalogue", "example-catalogue", "slot-startup", "picture", "brightness", "contrast", "dither", "dither-method", "serpentine", "fit",
            "best-quality", "smooth", "accurate", "test-pattern", "open-card-logo", "turn-left", "turn-right", "text-toggle", "text-text", "text-font", "text-size", "text-bold",
            "text-align", "text-ink", "text-plate", "text-place", "write", "save", "zoom-fit", "zoom-1", "zoom-in", "zoom-out", "scroller"];
        // The text panel opens from the keyboard.
        await page.focus("#text-toggle");
        await page.keyboard.press("Enter");
        check(await page.$eval("#text-panel", (d) => d.open), "Enter does not open the text panel");
        await page.focus("#model");
        const reached = new Set();
        for (let i = 0; i < 60; ++i) {
            reached.add(await page.evaluate(() => document.activeElement.id));
            await page.keyboard.press("Tab");
        }
        const missing = wanted.filter((id) => !reached.has(id));
        check(missing.length === 0, "not reached: " + missing);
        await page.focus("#scroller");
        const before = await view(page);
        await page.keyboard.press("ArrowRight");
        await page.keyboard.press("ArrowRight");
        await page.keyboard.press("Shift+ArrowDown");
        await page.keyboard.press("ArrowUp");
        const after = await view(page);
        check(after.left === before.left + 2 && after.top === before.top + 9, `moved to ${after.left},${after.top} from ${before.left},${before.top}`);
        await page.keyboard.press("1");
        check((await view(page)).zoomNum === (await view(page)).zoomDen, "1 is not 1:1");
        await page.keyboard.press("+");
        check((await view(page)).zoomNum === 2, "+ is not the next step");
        await page.keyboard.press("0");
        check((await view(page)).zoomFits, "0 does not fit");
        await page.keyboard.press("Control+d");
        check((await view(page)).settings[0].dither, "Ctrl+D does not dither");
    } finally {
        await context.close();
    }
});

test("zoom and drag wiring: steps, blocks on the canvas, a drag that follows the zoom", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.bmp);
        await page.click("#zoom-1");
        let v = await view(page);
        check(v.zoomNum === 1 && v.zoomDen === 1 && !v.zoomFits, "1:1 button");
        await page.click("#zoom-in");
        await page.click("#zoom-in");
        v = await view(page);
        check(v.zoomNum === 3 && v.zoomDen === 1, `zoom in twice gave ${v.zoomNum}/${v.zoomDen}`);
        const css = await page.$eval("#screen", (c) => [c.width, c.style.width]);
        check(css[0] === 600 && css[1] === "1800px", "canvas not 3 × 3 blocks: " + css);
        await page.click("#zoom-out");
        await page.click("#zoom-out");
        await page.click("#zoom-out");
        v = await view(page);
        check(v.zoomNum * 3 === v.zoomDen * 2, `zoom out thrice gave ${v.zoomNum}/${v.zoomDen}`);
        const width = await page.$eval("#screen", (c) => c.width);
        check(width === 400, "reduced canvas width " + width);
        const start = { left: v.left, top: v.top };
        await drag(page, 30, 60);
        v = await view(page);
        check(v.left === start.left + 45 && v.top === start.top + 90, `drag at 2/3 moved to ${v.left},${v.top} from ${start.left},${start.top}`);
        await page.click("#zoom-fit");
        check((await view(page)).zoomFits, "fit button");
    } finally {
        await context.close();
    }
});

// The gray of relative lightness `l` (0..100) in sRGB, as the core shows it.
function srgbOfLightness(l) {
    const y = l > 8 ? ((l + 16) / 116) ** 3 : l / 903.3;
    const v = y <= 0.0031308 ? 12.92 * y : 1.055 * y ** (1 / 2.4) - 0.055;
    return Math.round(255 * v);
}

test("as on the reader's screen: each level at its measured gray, disabled without grays, remembered", async () => {
    const { context, page } = await openPage();
    try {
        await page.setInputFiles("#catalogue", calibratedCatalogue);
        await page.waitForFunction(() => document.querySelectorAll("#model option").length === 3, null, { timeout: 20000 });
        await chooseModel(page, 2);
        let v = await view(page);
        check(await page.$eval("#reader-view", (b) => b.disabled), "the view is offered without grays");
        const tip = await page.$eval("#reader-view-label", (l) => l.title);
        check(tip.includes("tavolet-cli calibrate"), "the tip does not say how to calibrate: " + tip);
        check(v.viewNote === "View: even grays", "note " + v.viewNote);
        await chooseModel(page, 1);
        await openPicture(page, pictures.bmp);
        await page.click("#zoom-1");
        const grays = () => page.$eval("#screen", (c) => Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data.filter((_, i) => i % 4 === 0)));
        const off = await grays();
        await page.screenshot({ path: path.join(shots, "reader-view-off.png") });
        await page.check("#reader-view");
        v = await view(page);
        check(v.shownView === "reader" && v.viewNote === "View: as on the reader's screen", `shown ${v.shownView}, note ${v.viewNote}`);
        await page.waitForFunction(() => document.getElementById("view-shown").textContent.includes("reader"));
        const on = await grays();
        await page.screenshot({ path: path.join(shots, "reader-view-on.png") });
        const points = [0, 30, 45, 70, 100];
        let changed = 0;
        for (let i = 0; i < off.length; ++i) {
            const level = off[i] / 17;
            const at = (level * (points.length - 1)) / 15;
            const below = Math.min(Math.floor(at), points.length - 2);
            const wanted = srgbOfLightness(points[below] + (points[below + 1] - points[below]) * (at - below));
            if (Math.abs(on[i] - wanted) > 1) throw new Error(`pixel ${i}: ${on[i]} for level ${level}, not ${wanted}`);
            if (on[i] !== off[i]) ++changed;
        }
        check(changed > 0, "nothing changed");
        await page.reload();
        await page.waitForSelector("body[data-ready=true]", { timeout: 20000 });
        check((await view(page)).chosenView === "reader", "the choice is not remembered");
        check(page.problems.length === 0, page.problems.join("; "));
    } finally {
        await context.close();
    }
});

// The reader pixel under point `at` of the view (view pixels from the
// scroller's inner top left corner).
const readerUnder = (page, at) => page.evaluate((p) => {
    const v = window.tavolet.view();
    const s = document.getElementById("scroller");
    const c = document.getElementById("screen");
    return [Math.floor(((s.scrollLeft + p.x - c.offsetLeft) * v.zoomDen) / v.zoomNum),
        Math.floor(((s.scrollTop + p.y - c.offsetTop) * v.zoomDen) / v.zoomNum)];
}, at);

test("zoom keeps the reader pixel under the pointer for Ctrl+wheel, and under the view's centre for the buttons", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 6);
        await openPicture(page, pictures.photo);
        await page.click("#zoom-1");
        await page.$eval("#scroller", (s) => { s.scrollLeft = 200; s.scrollTop = 300; });
        // Where the pointer is in the view, as its events tell the page.
        await page.$eval("#scroller", (s) => s.addEventListener("mousemove", (e) => {
            const r = s.getBoundingClientRect();
            window.pointerAt = { x: Math.floor(e.clientX - r.left - s.clientLeft), y: Math.floor(e.clientY - r.top - s.clientTop) };
        }));
        const box = await page.locator("#scroller").boundingBox();
        await page.mouse.move(box.x + 150, box.y + 120);
        const pointer = await page.evaluate(() => window.pointerAt);
        const before = await readerUnder(page, pointer);
        await page.keyboard.down("Control");
        await page.mouse.wheel(0, -100);
        await page.keyboard.up("Control");
        await page.waitForFunction(() => window.tavolet.view().zoomNum === 2);
        const after = await readerUnder(page, pointer);
        check(JSON.stringify(after) === JSON.stringify(before), `under the pointer ${after} instead of ${before}`);
        const centre = await page.$eval("#scroller", (s) => ({ x: Math.floor(s.clientWidth / 2), y: Math.floor(s.clientHeight / 2) }));
        const middle = await readerUnder(page, centre);
        await page.click("#zoom-in");
        check((await view(page)).zoomNum === 3, "zoom in did not step");
        const still = await readerUnder(page, centre);
        check(JSON.stringify(still) === JSON.stringify(middle), `under the centre ${still} instead of ${middle}`);
    } finally {
        await context.close();
    }
});

test("drag by touch: a finger moves the picture as the mouse does", async () => {
    const { context, page } = await openPage({ viewport: { width: 390, height: 844 }, hasTouch: true });
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.bmp);
        await page.locator("#scroller").scrollIntoViewIfNeeded();
        const v = await view(page);
        const box = await page.locator("#screen").boundingBox();
        const toView = (r) => (r * v.zoomNum) / v.zoomDen;
        const x = Math.round(box.x + toView(v.left + v.previewWidth / 2));
        const y = Math.round(box.y + toView(v.top + v.previewHeight / 2));
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
        await touch("touchStart", [{ x, y }]);
        for (let step = 1; step <= 4; ++step) await touch("touchMove", [{ x: x + 5 * step, y: y + 15 * step }]);
        await touch("touchEnd", []);
        const after = await view(page);
        const dx = after.left - v.left;
        const dy = after.top - v.top;
        check(Math.abs(dx - toReaderDelta(20, v)) <= 1 && Math.abs(dy - toReaderDelta(60, v)) <= 1, `moved by ${dx},${dy}`);
    } finally {
        await context.close();
    }
});

// A drag of `viewPixels` as reader pixels at the view's zoom; the grab
// point's rounding may give one pixel more or less.
function toReaderDelta(viewPixels, v) {
    return Math.round((viewPixels * v.zoomDen) / v.zoomNum);
}

test("pictures dropped and pasted go into the current slot", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        const bytes = fs.readFileSync(pictures.png).toString("base64");
        const send = (kind) => page.evaluate(([data, how]) => {
            const file = new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], "dropped.png", { type: "image/png" });
            const transfer = new DataTransfer();
            transfer.items.add(file);
            if (how === "drop") document.getElementById("scroller").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
            else document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
        }, [bytes, kind]);
        await send("drop");
        await page.waitForFunction(() => window.tavolet.view().hasPicture[0]);
        await page.check("#slot-shutdown");
        await send("paste");
        await page.waitForFunction(() => window.tavolet.view().hasPicture[1]);
    } finally {
        await context.close();
    }
});

test("a catalogue the user opens is remembered by the browser", async () => {
    const { context, page } = await openPage();
    try {
        await page.setInputFiles("#catalogue", tinyPackage);
        await page.waitForFunction(() => document.querySelectorAll("#model option").length === 2);
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        const names = await page.$$eval("#model option", (options) => options.map((o) => o.textContent));
        check(JSON.stringify(names.slice(1)) === '["Tiny package 600x800"]', "after a reload: " + names);
        await page.click("#example-catalogue");
        check(await page.locator("#model option").count() === 7, "the built-in list did not come back");
    } finally {
        await context.close();
    }
});

// ---- dithering methods ----
test("dithering methods: the budget line follows the method, which turns dithering on and is remembered", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 2);
        await openPicture(page, pictures.photo);
        const options = await page.$$eval("#dither-method option", (o) => o.map((x) => x.value));
        check(options.length === 12 && options[0] === "floyd-steinberg" && options.includes("blue-noise"), "methods: " + options);
        await page.check("#dither");
        const size = async () => Number((await page.textContent("#budget")).match(/([\d,]+) of/)[1].replace(/,/g, ""));
        const diffused = await size();
        await page.selectOption("#dither-method", "bayer-8");
        const ordered = await size();
        check(ordered < diffused, `package with bayer-8 ${ordered}, with floyd-steinberg ${diffused}`);
        check(await page.isDisabled("#serpentine"), "serpentine offered for an ordered screen");
        await page.selectOption("#dither-method", "stucki");
        await page.check("#serpentine");
        await page.uncheck("#dither");
        await page.selectOption("#dither-method", "burkes");
        check((await view(page)).settings[0].dither, "choosing a method does not turn dithering on");
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        const settings = (await view(page)).settings[0];
        check(settings.ditherMethod === "burkes" && settings.serpentine, "not remembered: " + JSON.stringify(settings));
        check(await page.inputValue("#dither-method") === "burkes" && await page.isChecked("#serpentine"), "the controls do not show it");
    } finally {
        await context.close();
    }
});

// ---- the slot settings ----
test("slot settings: a control for every row of the core's table, each setting the editor's value", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        const rows = await page.evaluate(() => window.tavolet.slotSettings());
        check(rows.length >= 8, "rows: " + rows.map((r) => r.id));
        await openFolds(page);
        const value = async (row) => (await view(page)).settings[0][row.id];
        for (const row of rows) {
            const control = "#" + row.control;
            check(await page.locator(control).count() === 1, `no control for ${row.id}`);
            const type = await page.$eval(control, (e) => e.type);
            const label = await page.$eval(control, (e) => e.labels[0].textContent);
            check(label === row.label.trim(), `${row.id} labelled "${label}"`);
            check(await page.$eval(control, (e) => e.title) === row.tip, `${row.id} without its tip`);
            const section = await page.$eval(control, (e) => e.closest(".settings[data-section]").dataset.section);
            check(section === row.section, `${row.id} listed with the ${section} settings, not the ${row.section} ones`);
            if (row.kind === "onOff" || row.toggle) {
                check(type === "checkbox", `${row.id} is a ${type}`);
                const on = row.toggle ? row.choices[row.choices.length - 1].name : true;
                const off = row.toggle ? row.choices[0].name : false;
                await page.check(control);
                check(await value(row) === on, `${row.id} not on`);
                await page.uncheck(control);
                check(await value(row) === off, `${row.id} not off`);
            } else if (row.kind === "choice") {
                check(type === "select-one", `${row.id} is a ${type}`);
                const names = await page.$$eval(control + " option", (o) => o.map((x) => x.value));
                check(names.join() === row.choices.map((c) => c.name).join(), `${row.id} lists ${names}`);
                const sections = [...new Set(row.choices.map((c) => c.section).filter(Boolean))];
                const groups = await page.$$eval(control + " optgroup", (g) => g.map((x) => x.label));
                check(groups.join() === sections.join(), `${row.id} grouped under ${groups}`);
                for (const name of [names[names.length - 1], names[0]]) {
                    await page.selectOption(control, name);
                    check(await value(row) === name, `${row.id} not ${name}`);
                }
            } else {
                check(type === "range", `${row.id} is a ${type}`);
                const range = await page.$eval(control, (e) => [Number(e.min), Number(e.max), Number(e.step)]);
                check(range.join() === [row.min, row.max, row.step].join(), `${row.id} ranges ${range}`);
                for (const wanted of [row.max, row.min]) {
                    await page.$eval(control, (e, v) => { e.value = String(v); e.dispatchEvent(new Event("input")); }, wanted);
                    check(await value(row) === wanted, `${row.id} not ${wanted}`);
                    check(Number(await page.$eval(control + "-value", (e) => e.value)) === wanted, `${row.id} shows another value`);
                }
            }
        }
        check(page.problems.length === 0, page.problems.join("; "));
    } finally {
        await context.close();
    }
});

// ---- the tone tools and the settings remembered per model ----
test("tone tools: one box of their own, each remembered with its model after a reload, and reset", async () => {
    const { context, page } = await openPage();
    try {
        const legend = await page.textContent("#tone-tools-group > summary");
        check(legend === "Tone", "the box is titled " + legend);
        const inBox = await page.$$eval("#tone-tools-group input", (inputs) => inputs.map((i) => i.id));
        check(["auto-levels", "gamma", "gamma-value", "sharpen", "invert"].every((id) => inBox.includes(id)), "in the box: " + inBox);
        await chooseModel(page, 1);
        check(await page.isDisabled("#gamma-value"), "gamma taken before a picture");
        await openPicture(page, pictures.png);
        await setTone(page, { gamma: 2.5, invert: true });
        check((await page.inputValue("#gamma")) === "2.5", "the slider does not follow the field");
        const one = (await view(page)).settings[0];
        check(one.gamma === 2.5 && one.invert, "not set: " + JSON.stringify(one));
        await chooseModel(page, 3);
        await page.$eval("#brightness", (e) => { e.value = "4"; e.dispatchEvent(new Event("input")); });
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        await chooseModel(page, 1);
        const back = (await view(page)).settings[0];
        check(back.gamma === 2.5 && back.invert && back.brightness === 15, "model 1 came back with " + JSON.stringify(back));
        check(await page.inputValue("#gamma-value") === "2.5" && await page.isChecked("#invert"), "the controls do not show it");
        await chooseModel(page, 3);
        check((await view(page)).settings[0].brightness === 4, "model 3 did not come back");
        await openPicture(page, pictures.png);
        await page.click("#reset-settings");
        const reset = (await view(page)).settings[0];
        check(reset.brightness === 15 && reset.gamma === 1 && !reset.invert && !reset.dither, "not reset: " + JSON.stringify(reset));
        check(page.problems.length === 0, page.problems.join("; "));
    } finally {
        await context.close();
    }
});

// ---- the text layer ----
// The level of pixel (x, y) of the first frame of logo.bin, `bits` per pixel,
// the first pixel of a byte in its high bits.
function levelAt(frame, width, bits, x, y) {
    const position = y * width + x;
    const perByte = 8 / bits;
    const shift = (perByte - 1 - (position % perByte)) * bits;
    return (frame[Math.floor(position / perByte)] >> shift) & ((1 << bits) - 1);
}

async function openTextPanel(page) {
    if (!(await page.$eval("#text-panel", (d) => d.open))) await page.click("#text-toggle");
}

const screenPixels = (page) => page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data.filter((_, i) => i % 4 === 0)).join("");
});

// depth, ink, plate: the written frame holds the ink's exact level on every
// glyph core, the plate's level around the glyphs, and at one bit only the
// two levels in the box.
for (const [bits, ink, plate] of [[1, "black", "white"], [2, "white", "black"], [4, "black", "none"], [8, "white", "black"], [1, "black", "none"]]) {
    test(`text layer at ${bits} bit(s), ${ink} on ${plate}: typing redraws the preview, the glyph cores are the ink's level in the written frame`, async () => {
        const { context, page } = await openPage();
        try {
            await page.setInputFiles("#catalogue", depthsCatalogue);
            await page.waitForFunction(() => document.querySelectorAll("#model option").length === 5);
            await chooseModel(page, [1, 2, 4, 8].indexOf(bits) + 1);
            await openPicture(page, pictures.photo);
            await page.check("#dither");
            await openTextPanel(page);
            await page.selectOption("#text-ink", ink);
            await page.selectOption("#text-plate", plate);
            let before = await screenPixels(page);
            for (const key of "Тел. +7 900 Ivan") {
                await page.type("#text-text", key);
                const now = await screenPixels(page);
                if (key !== " ") check(now !== before, `typing "${key}" left the preview as it was`);
                before = now;
            }
            const v = await view(page);
            check(v.hasText && v.text.text === "Тел. +7 900 Ivan" && !v.textProblem, "text layer: " + JSON.stringify(v.text));
            const layer = await page.evaluate(() => window.tavolet.textLayer());
            const coverage = Buffer.from(Object.values(layer.coverage));
            const saved = await saveThroughDownloads(page, 2);
            const frame = saved.find((d) => d.name === "logo.bin").bytes;
            const top = (1 << bits) - 1;
            const inkLevel = ink === "black" ? 0 : top;
            const plateLevel = plate === "white" ? top : plate === "black" ? 0 : null;
            let cores = 0;
            const levels = new Set();
            for (let y = 0; y < layer.height; ++y) {
                for (let x = 0; x < layer.width; ++x) {
                    const c = coverage[y * layer.width + x];
                    const level = levelAt(frame, 480, bits, layer.left + x, layer.top + y);
                    levels.add(level);
                    if (bits === 1) check(c === 0 || c === 255, `coverage ${c} at one bit`);
                    if (c === 255) {
                        ++cores;
                        check(level === inkLevel, `core pixel ${x},${y} is level ${level}, not ${inkLevel}`);
                    } else if (c === 0 && plateLevel !== null) {
                        check(level === plateLevel, `plate pixel ${x},${y} is level ${level}, not ${plateLevel}`);
                    }
                }
            }
            check(cores > 300, `only ${cores} core pixels`);
            if (bits === 1 && plate !== "none") check(levels.size === 2, `levels in the box: ${[...levels]}`);
            check(page.problems.length === 0, page.problems.join("; "));
        } finally {
            await context.close();
        }
    });
}

test("text layer: a text typed and taken away again leaves tavolet-cli's bytes", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.png);
        await page.check("#dither");
        await openTextPanel(page);
        await page.fill("#text-text", "Ivan\n+7 900");
        await page.selectOption("#text-plate", "white");
        check((await view(page)).hasText, "no text layer");
        await page.fill("#text-text", "");
        const v = await view(page);
        check(!v.hasText, "the text layer stayed");
        const expected = runCli(["--model-index", "1", "--startup", pictures.png, "--startup-pos", `${v.left},${v.top}`, "--startup-dither"]);
        const saved = await saveThroughDownloads(page, 2);
        compareFiles(Object.fromEntries(Object.entries(expected).map(([k, b]) => [k.split("/").pop(), b])),
            Object.fromEntries(saved.map((d) => [d.name, d.bytes])), "Save files");
    } finally {
        await context.close();
    }
});

test("text layer: dragged on the canvas and moved with Alt+arrows within the clamps; a text too large is refused", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await openPicture(page, pictures.bmp);
        await page.click("#zoom-1");
        await openTextPanel(page);
        await page.fill("#text-text", "Ivan");
        let v = await view(page);
        check(v.text.anchor === "standard" && v.textTop + v.textHeight + 8 === 760, `placed at ${v.textLeft},${v.textTop}`);
        const picture = { left: v.left, top: v.top };
        await page.locator("#scroller").evaluate((s) => { s.scrollTop = s.scrollHeight; });
        const box = await page.locator("#screen").boundingBox();
        const x = box.x + v.textLeft + v.textWidth / 2;
        const y = box.y + v.textTop + v.textHeight / 2;
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.move(x - 20, y - 15, { steps: 3 });
        await page.mouse.move(x - 40, y - 30, { steps: 3 });
        await page.mouse.up();
        const dragged = await view(page);
        check(dragged.textLeft === v.textLeft - 40 && dragged.textTop === v.textTop - 30, `dragged to ${dragged.textLeft},${dragged.textTop}`);
        check(dragged.left === picture.left && dragged.top === picture.top, "the picture moved with the text");
        check(await page.inputValue("#text-place") === "free", "the place does not say it was dragged");
        await page.focus("#scroller");
        await page.keyboard.press("Alt+ArrowRight");
        await page.keyboard.press("Alt+Shift+ArrowUp");
        v = await view(page);
        check(v.textLeft === dragged.textLeft + 1 && v.textTop === dragged.textTop - 10, `Alt+arrows moved to ${v.textLeft},${v.textTop}`);
        await page.keyboard.press("ArrowDown");
        const after = await view(page);
        check(after.top === picture.top + 1 && after.textTop === v.textTop, "a plain arrow did not move only the picture");
        for (let i = 0; i < 80; ++i) await page.keyboard.press("Alt+Shift+ArrowLeft");
        check((await view(page)).textLeft === 0, "the text went past the left edge");
        await page.selectOption("#text-place", "top");
        check((await view(page)).textTop === 8, "top does not place the text at the top");
        await page.fill("#text-size", "400");
        await page.fill("#text-text", "A line far too long for any reader's screen");
        v = await view(page);
        check(!v.hasText && /does not fit/.test(await page.textContent("#text-status")), "too large: " + await page.textContent("#text-status"));
        check(await page.isVisible("#text-status"), "the refusal is not shown");
    } finally {
        await context.close();
    }
});

// ---- card tools ----
// model, slots given the pattern: the files equal tavolet-cli's with --SLOT-pattern.
for (const [model, slots] of [[1, ["startup", "shutdown"]], [3, ["shutdown"]], [4, ["startup"]], [5, ["startup"]], [6, ["startup"]]]) {
    test(`test pattern: model ${model}, ${slots.join(" and ")}: the same bytes as tavolet-cli's`, async () => {
        const { context, page } = await openPage();
        try {
            await chooseModel(page, model);
            const cliArgs = ["--model-index", String(model)];
            for (const slot of slots) {
                if (slot === "shutdown") await page.check("#slot-shutdown");
                await page.click("#test-pattern");
                check((await view(page)).hasPicture[slot === "startup" ? 0 : 1], "no pattern in the " + slot + " slot");
                cliArgs.push(`--${slot}-pattern`);
            }
            check(await page.isDisabled("#turn-left"), "a pattern can be turned");
            const expected = runCli(cliArgs);
            const saved = await saveThroughDownloads(page, Object.keys(expected).length);
            compareFiles(Object.fromEntries(Object.entries(expected).map(([k, b]) => [k.split("/").pop(), b])),
                Object.fromEntries(saved.map((d) => [d.name, d.bytes])), "Save files");
        } finally {
            await context.close();
        }
    });
}

// Puts `files` (card path -> bytes) onto a folder of the origin-private file system.
async function fillCard(page, folder, files) {
    await page.evaluate(async ([name, entries]) => {
        const card = await (await navigator.storage.getDirectory()).getDirectoryHandle(name, { create: true });
        for (const [path, text] of entries) {
            let at = card;
            const parts = path.split("/");
            for (const part of parts.slice(0, -1)) at = await at.getDirectoryHandle(part, { create: true });
            const writer = await (await at.getFileHandle(parts[parts.length - 1], { create: true })).createWritable();
            await writer.write(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
            await writer.close();
        }
    }, [folder, Object.entries(files).map(([k, b]) => [k, Buffer.from(b).toString("base64")])]);
}

// The backups the page keeps, newest first, each file's bytes as a Buffer.
async function keptBackups(page) {
    const listed = await page.evaluate(async () => (await window.tavolet.backups()).map((b) => ({
        id: b.id, date: b.date, model: b.model, damaged: b.damaged,
        files: Object.fromEntries(b.files.map((f) => {
            let text = "";
            for (let i = 0; f.bytes && i < f.bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, f.bytes.subarray(i, i + 0x8000));
            return [f.name, btoa(text)];
        })),
    })));
    return listed.map((b) => ({ ...b, files: Object.fromEntries(Object.entries(b.files).map(([n, t]) => [n, Buffer.from(t, "base64")])) }));
}

async function openCardThroughPicker(page, folder) {
    await page.evaluate((name) => {
        window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle(name, { create: true });
    }, folder);
    const revision = (await view(page)).revision;
    // The click clears the last action's messages; what the opening tells comes after.
    await page.click("#open-card-logo");
    await page.waitForFunction((r) => window.tavolet.view().revision !== r || document.querySelector("#messages p"), revision);
}

// model, pictures per slot: the logo tavolet-cli makes, opened from the card,
// written again byte for byte. The 3-bit model's pictures fill the screen:
// its writer leaves the white around a picture as the field 15, which reads
// back as level 7 and is written again as 14.
for (const [model, slots, fit] of [[1, { startup: "png", shutdown: "bmp" }], [3, { startup: "bmp", shutdown: "png" }, "fill"], [2, { startup: "png" }], [5, { startup: "bmp" }]]) {
    test(`the card's logo opened: model ${model}, written again gives the same files`, async () => {
        const { context, page } = await openPage();
        try {
            const cliArgs = ["--model-index", String(model)];
            for (const [slot, picture] of Object.entries(slots)) {
                cliArgs.push(`--${slot}`, pictures[picture], `--${slot}-dither`);
                if (fit) cliArgs.push(`--${slot}-fit`, fit);
            }
            const made = runCli(cliArgs);
            await chooseModel(page, model);
            await fillCard(page, `opened-${model}`, made);
            await openCardThroughPicker(page, `opened-${model}`);
            const v = await view(page);
            check(Object.keys(slots).every((slot, i) => v.hasPicture[i]), "slots not filled: " + v.hasPicture);
            check(v.left === 0 && v.top === 0 && v.previewWidth === v.screenWidth && v.previewHeight === v.screenHeight, "not the whole screen at 0,0");
            const saved = await saveThroughDownloads(page, Object.keys(made).length);
            compareFiles(Object.fromEntries(Object.entries(made).map(([k, b]) => [k.split("/").pop(), b])),
                Object.fromEntries(saved.map((d) => [d.name, d.bytes])), "written again");
        } finally {
            await context.close();
        }
    });
}

test("the card's logo opened: a folder picked where the browser has no directory picker", async () => {
    const { context, page } = await openPage();
    try {
        await page.evaluate(() => { delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker; });
        const made = runCli(["--model-index", "1", "--startup", pictures.png]);
        const folder = fs.mkdtempSync(path.join(work, "picked-"));
        for (const [name, bytes] of Object.entries(made)) {
            fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
            fs.writeFileSync(path.join(folder, name), bytes);
        }
        await chooseModel(page, 1);
        const chooser = page.waitForEvent("filechooser");
        await page.click("#open-card-logo");
        await (await chooser).setFiles(folder);
        await page.waitForFunction(() => window.tavolet.view().hasPicture[0]);
        const saved = await saveThroughDownloads(page, 2);
        compareFiles({ "logo.bin": made["jinke/logo/logo.bin"], "logo.md5": made["jinke/logo/logo.md5"] },
            Object.fromEntries(saved.map((d) => [d.name, d.bytes])), "written again");
    } finally {
        await context.close();
    }
});

test("the card's logo opened: a file that does not fit the model is refused with the checker's words, and nothing changes", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        await fillCard(page, "short-card", { "jinke/logo/logo.bin": Buffer.alloc(1000, 0x55), "jinke/logo/logo.md5": Buffer.from("0".repeat(32)) });
        await openCardThroughPicker(page, "short-card");
        const text = await page.textContent("#messages");
        check(/cannot be opened for this model/i.test(text) && /1,?000/.test(text), "message: " + text);
        check(!(await view(page)).hasPicture[0], "a picture was taken");
        await openCardThroughPicker(page, "empty-card");
        check(/no logo for this model/i.test(await page.textContent("#messages")), "empty card: " + await page.textContent("#messages"));
    } finally {
        await context.close();
    }
});

// ---- layout ----
// Where `selector`'s first element lies against the viewport, and whether
// it is in view whole.
const placeOf = (page, selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    const shown = r.width > 0 && r.height > 0;
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, shown,
        inView: shown && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth };
});
// The page itself does not scroll: its parts scroll on their own.
const pageScrolls = (page) => page.evaluate(() =>
    document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth);

const laptops = [{ width: 1280, height: 800 }, { width: 1366, height: 768 }];
const languages = [["en", "en-US"], ["ru", "ru-RU"]];
for (const viewport of laptops) {
    for (const [language, locale] of languages) {
        test(`layout at ${viewport.width} × ${viewport.height} in ${language}: with a model and a picture the actions, the zoom, the preview and a first logo's controls are in view; a refused picture's message too, in a live region`, async () => {
            const { context, page } = await openPage({ viewport, locale });
            try {
                await chooseModel(page, 1);
                await openPicture(page, pictures.png);
                check(!(await pageScrolls(page)), "the page scrolls");
                // The toolbar is one row: nothing pushes the actions onto a second.
                const toolbar = await placeOf(page, "#toolbar");
                check(toolbar.bottom - toolbar.top < 60, `the toolbar is ${toolbar.bottom - toolbar.top} high`);
                const wanted = ["#write", "#save", "#zoom-fit", "#zoom-1", "#zoom-in", "#zoom-out", "#scroller", "#screen", "#budget",
                    "#model", "label[for=picture]", "#slot-shutdown", "#best-quality", "#turn-left", "#turn-right"];
                // Each setting by itself, and the folded box of each group.
                const rows = await page.evaluate(() => window.tavolet.slotSettings());
                for (const row of rows) wanted.push(row.group ? `details.box:has(#${row.control}) > summary` : "#" + row.control);
                for (const selector of wanted) {
                    const place = await placeOf(page, selector);
                    check(place.inView, `${selector} not in view: ${JSON.stringify(place)}`);
                }
                // The canvas at fit lies inside its view.
                const scroller = await placeOf(page, "#scroller");
                const screen = await placeOf(page, "#screen");
                check(screen.top >= scroller.top && screen.bottom <= scroller.bottom && screen.right <= scroller.right, "the preview is cut");

                await page.setInputFiles("#picture", pictures.huge);
                await page.waitForSelector("#messages p.warning", { timeout: 20000 });
                const refused = await placeOf(page, "#messages p.warning");
                check(refused.inView, "the refusal is out of view: " + JSON.stringify(refused));
                check(await page.$eval("#messages p.warning", (p) => Boolean(p.closest("[role=alert]"))), "the refusal is in no alert region");
                // It stays while the picture is adjusted, and goes with the next action.
                await page.$eval("#brightness", (e) => { e.value = "20"; e.dispatchEvent(new Event("input")); });
                await page.check("#dither");
                check(await page.locator("#messages p.warning").count() === 1, "the refusal went with an adjustment");
                await saveThroughDownloads(page, 2);
                check(await page.locator("#messages p.warning").count() === 0, "the refusal stayed after the next action");
                const told = await placeOf(page, "#messages p.info");
                check(told.inView && await page.$eval("#messages p.info", (p) => Boolean(p.closest("[role=status]"))), "the saved files' message");
                await page.click("#dismiss");
                check(await page.locator("#messages p").count() === 0 && await page.isHidden("#dismiss"), "not dismissed");
                check(page.problems.length === 0, page.problems.join("; "));
            } finally {
                await context.close();
            }
        });
    }
}

for (const [language, locale] of languages) {
    test(`layout on a phone in ${language}: the preview starts in the first screen, the controls below it, the actions fixed at the bottom`, async () => {
        const { context, page } = await openPage({ viewport: { width: 390, height: 844 }, locale, hasTouch: true });
        try {
            await chooseModel(page, 6);
            await openPicture(page, pictures.photo);
            await page.evaluate(() => window.scrollTo(0, 0));
            const scroller = await placeOf(page, "#scroller");
            const screen = await placeOf(page, "#screen");
            const controls = await placeOf(page, "#controls");
            check(scroller.top < 200 && screen.shown && screen.top < 844, `the preview starts at ${scroller.top}`);
            check(controls.top >= scroller.bottom, "the controls are above the preview");
            for (const scroll of [0, 100000]) {
                await page.evaluate((y) => window.scrollTo(0, y), scroll);
                for (const selector of ["#write", "#save"]) {
                    const place = await placeOf(page, selector);
                    check(place.inView && place.bottom > 844 - 70, `${selector} at ${place.top} scrolled to ${scroll}`);
                }
            }
            // The preview whole above the actions, and a message in view wherever the page is.
            const actions = await placeOf(page, "#actions");
            await page.evaluate(() => window.scrollTo(0, 0));
            check((await placeOf(page, "#scroller")).bottom <= actions.top, "the actions cover the preview");
            await page.evaluate(() => window.scrollTo(0, 100000));
            await page.setInputFiles("#picture", pictures.garbage);
            await page.waitForSelector("#messages p.warning", { timeout: 20000 });
            const refused = await placeOf(page, "#messages p.warning");
            check(refused.inView && refused.bottom <= actions.top, "the refusal is out of view: " + JSON.stringify(refused));
        } finally {
            await context.close();
        }
    });
}

test("instructions: open on a first visit, folded away and opened again as the user left them", async () => {
    const { context, page } = await openPage();
    try {
        check(await page.isVisible("#instructions") && await page.getAttribute("#help-toggle", "aria-expanded") === "true", "closed on a first visit");
        await page.click("#help-fold");
        check(await page.isHidden("#help") && await page.getAttribute("#help-toggle", "aria-expanded") === "false", "not folded");
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        check(await page.isHidden("#help"), "opened again after a reload");
        await page.click("#help-toggle");
        check(await page.isVisible("#help"), "the switch does not open it");
        // A section folded stays folded.
        await page.click("#group-tone > summary");
        // The toggle is told after the click, in a task of its own.
        await page.waitForFunction(() => (JSON.parse(localStorage.getItem("tavolet.layout")).folds || {})["group-tone"] === false);
        await page.reload();
        await page.waitForSelector("body[data-ready=true]");
        check(await page.isVisible("#help"), "folded after a reload");
        check(!(await page.$eval("#group-tone", (d) => d.open)), "the folded section opened again");
    } finally {
        await context.close();
    }
});

// The instructions name this page's controls, by their labels, in both
// languages; none of the window's own buttons.
for (const [language, locale, windowNames] of [["en", "en-US", ["Open file", "Create logo", "Smooth colours"]],
    ["ru", "ru-RU", ["Открыть файл", "Создать заставку", "Сглаживание цветов"]]]) {
    test(`instructions in ${language}: the page's own steps, naming its real controls`, async () => {
        const { context, page } = await openPage({ locale });
        try {
            const label = (selector) => page.$eval(selector, (e) => (e.labels && e.labels.length ? e.labels[0] : e).textContent.trim());
            const start = await page.textContent("#instructions");
            check(start === start.trim() && start.includes(await label("#model")) && start.includes(await page.textContent("label[for=catalogue]")),
                "the start: " + JSON.stringify(start));
            for (const [model, names] of [[1, ["#slot-shutdown", "#write", "#save"]], [2, ["#write", "#save"]]]) {
                await chooseModel(page, model);
                const steps = await page.$$eval("#instructions li", (items) => items.map((i) => i.textContent));
                const text = steps.join("\n");
                check(steps.length >= 7, "steps: " + steps.length);
                const rows = (await page.evaluate(() => window.tavolet.slotSettings())).filter((row) => row.atHand);
                check(rows.length >= 3, "adjustments named: " + rows.length);
                for (const selector of ["#picture", ...names, ...rows.map((row) => "#" + row.control)]) {
                    const name = selector === "#slot-shutdown" ? await page.textContent("#slot-shutdown + span") : await label(selector);
                    check(text.includes(name), `the steps do not name ${selector} ("${name}")`);
                }
                for (const name of windowNames) check(!text.includes(name), `the steps name the window's "${name}"`);
                // They promise only what a browser opens.
                check(/PNG/.test(steps[0]) && !text.includes("TIFF"), "what to prepare: " + steps[0]);
            }
            // Where the browser cannot write to the card, the steps say to save the files.
            await page.evaluate(() => { delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker; });
            await chooseModel(page, 1);
            const saving = await page.textContent("#instructions");
            check(saving.includes(await label("#save")) && !saving.includes(await label("#write")), "steps without a card picker: " + saving);
        } finally {
            await context.close();
        }
    });
}

// model, the budget line in Russian and in English: a count of bytes in its
// plural form.
for (const [model, russian, english] of [
    [1, "logo.bin: 480 000 байт, logo.md5: 32 байта", "logo.bin: 480,000 bytes, logo.md5: 32 bytes"],
    [3, "logo.bin: 786 432 байта, logo.md5: 32 байта", "logo.bin: 786,432 bytes, logo.md5: 32 bytes"],
]) {
    test(`budget line, model ${model}: the byte counts in Russian plural forms`, async () => {
        for (const [locale, expected] of [["ru-RU", russian], ["en-US", english]]) {
            const { context, page } = await openPage({ locale });
            try {
                await chooseModel(page, model);
                await openPicture(page, pictures.png);
                check(await page.textContent("#budget") === expected, `${locale}: ${await page.textContent("#budget")}`);
            } finally {
                await context.close();
            }
        }
    });
}

test("the screen before a picture is labelled, and a long model name is shown whole", async () => {
    const { context, page } = await openPage();
    try {
        await chooseModel(page, 1);
        const label = await placeOf(page, "#empty-label");
        const screen = await placeOf(page, "#screen");
        check(label.inView && label.top >= screen.top && label.bottom <= screen.bottom, "the label is not on the screen");
        check((await page.textContent("#empty-label")).includes("Open picture"), "label: " + await page.textContent("#empty-label"));
        check(await page.isHidden("#model-name"), "a short name is shown twice");
        await openPicture(page, pictures.png);
        check(await page.isHidden("#empty-label"), "the label stays over the picture");
        const long = "Reader with a remarkably long model name that no list is wide enough for, 600x800";
        await page.setInputFiles("#catalogue", fixture("long-names.ini", `${long}:600:800:4:0:0:0:760:600:40\nShort:600:800:4:0:0:0:760:600:40\n`));
        await page.waitForFunction(() => document.querySelectorAll("#model option").length === 3);
        await chooseModel(page, 1);
        check(await page.textContent("#model-name") === long && (await placeOf(page, "#model-name")).inView, "the long name is not shown whole");
        await chooseModel(page, 2);
        check(await page.isHidden("#model-name"), "the short name is shown twice");
    } finally {
        await context.close();
    }
});

// ---- screenshots ----
// After two frames, so that the marks over the canvas are painted too.
async function screenshot(page, file, fullPage = false) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.screenshot({ path: path.join(shots, file), fullPage });
}
// The page and the controls scrolled back to their tops, where checking a
// box scrolled them.
const scrolledBack = (page) => page.evaluate(() => { window.scrollTo(0, 0); document.getElementById("controls").scrollTop = 0; });
const screens = [["1280x800", { width: 1280, height: 800 }], ["1366x768", { width: 1366, height: 768 }], ["390x844", { width: 390, height: 844 }]];
for (const [label, viewport] of screens) {
    for (const [language, locale] of [["en", "en-US"], ["ru", "ru-RU"]]) {
        const name = (scene) => `${scene}-${label}-${language}.png`;
        test(`screenshots at ${label} in ${language}: start, a model without a picture, a photo on the 10-inch model, the text panel, a package over its limit, a refused picture, the test pattern`, async () => {
            const { context, page } = await openPage({ viewport, locale });
            try {
                await screenshot(page, name("start"));
                await chooseModel(page, 6);
                await screenshot(page, name("model-without-picture"));
                await openPicture(page, pictures.photo);
                await page.click("#zoom-fit");
                await page.check("#dither");
                await scrolledBack(page);
                await screenshot(page, name("photo-10inch"));
                await openTextPanel(page);
                await page.fill("#text-text", "Эта книга принадлежит\nИвану Петрову, +7 900 123-45-67");
                await page.fill("#text-size", "64");
                await page.check("#text-bold");
                await page.selectOption("#text-plate", "white");
                await page.selectOption("#text-place", "middle");
                await page.locator("#text-panel").scrollIntoViewIfNeeded();
                await screenshot(page, name("text-panel"));
                await page.setInputFiles("#catalogue", tinyPackage);
                await page.waitForFunction(() => document.querySelectorAll("#model option").length === 2);
                await chooseModel(page, 1);
                await openPicture(page, pictures.noisy);
                await page.check("#dither");
                await page.click("#text-toggle");
                await scrolledBack(page);
                await screenshot(page, name("package-over-limit"));
                await page.setInputFiles("#picture", pictures.huge);
                await page.waitForSelector("#messages p.warning", { timeout: 20000 });
                await screenshot(page, name("refused-picture"));
                await page.click("#test-pattern");
                await page.click("#zoom-fit");
                await screenshot(page, name("test-pattern"));
            } finally {
                await context.close();
            }
        });
    }
}

for (const [label, viewport] of [["1280x800", { width: 1280, height: 800 }], ["1366x768", { width: 1366, height: 768 }], ["390x844", { width: 390, height: 844 }]]) {
    for (const locale of ["en-US", "ru-RU"]) {
        const language = locale.slice(0, 2);
        test(`screenshots at ${label} in ${language}: the earlier logos dialog, a write put back, a HEIC refused, a large picture read`, async () => {
            const { context, page } = await openPage({ viewport, locale });
            try {
                await chooseModel(page, 1);
                // Two kept logos, the older one damaged.
                await fillCard(page, "shots-card", runCli(["--model-index", "1", "--startup", pictures.bmp, "--startup-dither", "--shutdown", pictures.png]));
                await page.click("#test-pattern");
                await pickerGives(page, "shots-card");
                await page.evaluate(async () => window.tavolet.writeToCard(await (await navigator.storage.getDirectory()).getDirectoryHandle("shots-card")));
                await openPicture(page, pictures.photo);
                await page.evaluate(async () => window.tavolet.writeToCard(await (await navigator.storage.getDirectory()).getDirectoryHandle("shots-card")));
                await damageBackup(page, (await keptBackups(page))[1].id);
                await page.click("#backups-open");
                await page.waitForFunction(() => document.querySelectorAll("#backups-list li.backup").length === 2);
                await screenshot(page, `backups-${label}-${language}.png`);
                await page.click("#backups-close");
                // A write whose second file fails after the first took its place.
                await faultyCard(page, "shots-card", { kind: "close", at: 4 }, false);
                await page.evaluate(() => window.tavolet.writeToCard(window.faulty.card));
                await page.locator("#messages").scrollIntoViewIfNeeded();
                await screenshot(page, `write-put-back-${label}-${language}.png`);
                await page.setInputFiles("#picture", pictures.heic);
                await page.waitForSelector("#messages p.warning");
                await page.locator("#messages").scrollIntoViewIfNeeded();
                await screenshot(page, `heic-refused-${label}-${language}.png`);
                const progress = page.waitForSelector("#progress:not([hidden])", { timeout: 20000 });
                await page.setInputFiles("#picture", pictures.big);
                await progress;
                await page.locator("#progress").scrollIntoViewIfNeeded();
                await page.screenshot({ path: path.join(shots, `large-picture-read-${label}-${language}.png`) });
                await page.waitForFunction(() => document.querySelector("#progress").hidden, null, { timeout: 120000 });
            } finally {
                await context.close();
            }
        });
    }
}

// ---- size ----
test("tavolet.html is at most 2 MB", async () => {
    const size = fs.statSync(path.join(pageDir, "tavolet.html")).size;
    console.log(`  tavolet.html: ${size} bytes`);
    check(size <= 2 * 1024 * 1024, `${size} bytes`);
});

// ---- the benchmark page ----
test("benchmark page: 24 MP JPEG to first preview, slider steps and text keystrokes at 1404 × 1872 with dithering", async () => {
    const { context, page } = await openPage({ url: base + "bench.html", ready: false });
    try {
        await page.waitForFunction(() => document.title === "done" || document.title === "failed", null, { timeout: 120000 });
        const figures = JSON.parse(await page.textContent("#results"));
        // The figures are read against their targets by a person: a busy
        // machine slows them, and a test must not fail for that.
        const targets = { firstPreviewMs: 1500, sliderStepMedianMs: 16, textKeystrokeMedianMs: 16 };
        for (const [key, value] of Object.entries(figures)) {
            console.log(`  ${key}: ${value}${key in targets ? ` (target ${targets[key]})` : ""}`);
        }
        for (const key of Object.keys(targets)) check(Number.isFinite(figures[key]), `${key}: ${figures[key]}`);
        check(figures.textDrawn, "the text was drawn");
    } finally {
        await context.close();
    }
});

// ---- run ----
let passed = 0;
let failed = 0;
for (const { name, body } of tests) {
    if (args.only && !name.includes(args.only)) continue;
    const started = Date.now();
    try {
        await body();
        ++passed;
        console.log(`ok    ${name} (${Date.now() - started} ms)`);
    } catch (error) {
        ++failed;
        console.log(`FAIL  ${name}: ${error.message}`);
    }
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);

// The card's old logos kept in the browser's own storage (IndexedDB), as
// the desktop keeps them in its backups folder: before every write onto a
// card with a logo, its files as they were, with the desktop's backup.ini
// beside them (the date, the model line, each file's size and SHA-256),
// which the core writes and reads. "Earlier logos…" lists them, newest
// first, and writes one back through the same safe write. Put before
// app.mjs into the page.

const kBackupDatabase = "tavolet-backups";
const kBackupStore = "backups";

function done(request) {
    return new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

function openBackupDatabase() {
    const request = indexedDB.open(kBackupDatabase, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kBackupStore, { keyPath: "id", autoIncrement: true });
    return done(request);
}

// `work(store)` in one transaction; its result once the transaction is done.
async function withBackupStore(mode, work) {
    const database = await openBackupDatabase();
    try {
        const transaction = database.transaction(kBackupStore, mode);
        const finished = new Promise((resolve, reject) => {
            transaction.oncomplete = resolve;
            transaction.onerror = transaction.onabort = () => reject(transaction.error);
        });
        const result = await work(transaction.objectStore(kBackupStore));
        await finished;
        return result;
    } finally {
        database.close();
    }
}

// "2027-01-03 05:51:05", the local time, as backup.ini has it.
function backupDate(now = new Date()) {
    const two = (n) => String(n).padStart(2, "0");
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())} ` +
        `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`;
}

// A stored backup as the dialog shows it: backup.ini's facts, its files
// with their bytes, and whether they still match backup.ini (a damaged
// backup is never written back).
function describeBackup(record) {
    const ini = core.parseBackupIni(record.ini);
    const stored = new Map(record.files.map((f) => [f.name, f.bytes]));
    const files = ini.files.map((f) => ({ ...f, bytes: stored.get(f.name) || null }));
    const whole = (f) => f.cardFile && f.bytes && f.bytes.length === f.size && core.sha256Hex(f.bytes) === f.sha256;
    const damaged = files.length === 0 || files.length !== record.files.length || !files.every(whole);
    return { id: record.id, date: ini.date, model: ini.model, ini: record.ini, files, damaged };
}

// Every backup, newest first.
async function listBackups() {
    const records = await withBackupStore("readonly", (store) => done(store.getAll()));
    return records.map(describeBackup).sort((a, b) => (a.date !== b.date ? (a.date < b.date ? 1 : -1) : b.id - a.id));
}

async function findBackup(id) {
    const record = await withBackupStore("readonly", (store) => done(store.get(id)));
    return record ? describeBackup(record) : null;
}

function deleteBackup(id) {
    return withBackupStore("readwrite", (store) => done(store.delete(id)));
}

// Asked once: the browser then keeps the backups when it runs short of room.
let persistenceAsked = false;
function askToPersist() {
    if (persistenceAsked || !navigator.storage || !navigator.storage.persist) return;
    persistenceAsked = true;
    navigator.storage.persist().catch(() => {});
}

// Keeps the card's logo before a write: `old` as readCardLogo read it,
// `groups` the plan's keep, `modelLine` for backup.ini. { result: "made" |
// "kept" (the newest backup holds the same bytes) | "nothing" (no logo on
// the card) | "failed", problem }.
async function keepCardLogo(old, groups, modelLine) {
    const files = [];
    for (const group of groups) {
        const unreadable = group.find((path) => old.get(path) === undefined);
        if (unreadable) return { result: "failed", problem: fill(tr(T.backupUnreadable), unreadable) };
        if (group.every((path) => old.get(path))) for (const path of group) files.push({ name: path, bytes: old.get(path) });
    }
    if (!files.length) return { result: "nothing" };
    try {
        askToPersist();
        const newest = (await listBackups())[0];
        const same = newest && !newest.damaged && newest.files.length === files.length &&
            files.every((f) => newest.files.some((n) => n.name === f.name && sameBytes(n.bytes, f.bytes)));
        if (same) return { result: "kept", id: newest.id };
        const ini = core.backupIniText({
            date: backupDate(), model: modelLine,
            files: files.map((f) => ({ name: f.name, size: f.bytes.length, sha256: core.sha256Hex(f.bytes) })),
        });
        const id = await withBackupStore("readwrite", (store) => done(store.add({ ini, files })));
        return { result: "made", id };
    } catch (e) {
        return { result: "failed", problem: tr(T.backupNoStorage) };
    }
}

// Writes `plan` onto the card `root` as every write goes: the card's logo
// kept first (a failure asks whether to write anyway), then the plan carried
// out. The messages to show.
async function writePlanKeepingLogo(root, plan, modelLine) {
    if (!plan.steps.length) return [];
    if (plan.steps[0].action === "refuse") return [warning(plan.refusal)];
    const old = await readCardLogo(root, plan.keep);
    const kept = await keepCardLogo(old, plan.keep, modelLine);
    if (kept.result === "failed" && !window.confirm(fill(tr(T.backupFailedAsk), kept.problem))) {
        return [warning(fill(tr(T.backupFailed), kept.problem))];
    }
    const messages = await carryOutPlan(root, plan, old);
    const note = { made: T.backupMade, kept: T.backupAlreadyKept }[kept.result];
    if (note && messages[0].kind === "info") messages.splice(1, 0, info(tr(note)));
    if (kept.result !== "nothing" && kept.result !== "failed") refreshBackupsDialog();
    return messages;
}

// Writes backup `id` back onto the card `root`, after keeping what the card
// holds now; a damaged backup is refused before the card is touched.
async function restoreBackup(id, root) {
    const entry = await findBackup(id);
    if (!entry || entry.damaged) return [warning(core.backupTexts().damaged)];
    const plan = core.restorePlan(entry.files.map((f) => ({ path: f.name, bytes: f.bytes })));
    return writePlanKeepingLogo(root, plan, entry.model);
}

// ---- the files of a backup as downloads ----

const kCrcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
}

// A zip archive of `files` ([{ name, bytes }], names with '/' between
// folders), stored as they are.
function zipArchive(files) {
    const parts = [];
    const directory = [];
    let offset = 0;
    for (const file of files) {
        const name = new TextEncoder().encode(file.name);
        const crc = crc32(file.bytes);
        const header = (signature, extra) => {
            const view = new DataView(new ArrayBuffer(extra + name.length));
            view.setUint32(0, signature, true);
            return view;
        };
        const local = header(0x04034B50, 30);
        // version 2.0, no flags, stored, no date; crc, sizes, name length
        for (const [at, value] of [[4, 20], [8, 0], [26, name.length]]) local.setUint16(at, value, true);
        local.setUint32(14, crc, true);
        local.setUint32(18, file.bytes.length, true);
        local.setUint32(22, file.bytes.length, true);
        new Uint8Array(local.buffer).set(name, 30);
        const central = header(0x02014B50, 46);
        for (const [at, value] of [[4, 20], [6, 20], [28, name.length]]) central.setUint16(at, value, true);
        central.setUint32(16, crc, true);
        central.setUint32(20, file.bytes.length, true);
        central.setUint32(24, file.bytes.length, true);
        central.setUint32(42, offset, true);
        new Uint8Array(central.buffer).set(name, 46);
        parts.push(local, file.bytes);
        directory.push(central);
        offset += local.byteLength + file.bytes.length;
    }
    const size = directory.reduce((sum, d) => sum + d.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, end], { type: "application/zip" });
}

// "tavolet-2027-01-03_05-51-05": the backup's date in a file name.
function backupFileStem(entry) {
    return "tavolet-" + entry.date.replace(" ", "_").replace(/:/g, "-");
}

function downloadBackup(entry) {
    const files = entry.files.filter((f) => f.bytes).map((f) => ({ name: f.name, bytes: f.bytes }));
    files.push({ name: "backup.ini", bytes: new TextEncoder().encode(entry.ini) });
    download(backupFileStem(entry) + ".zip", zipArchive(files));
}

// ---- the dialog ----

let backupsUi = null;  // the dialog's elements, once wired

// The model's name: the first field of its catalogue line.
const modelName = (line) => line.split(":")[0];

// A frame as a small picture: the reader's grays, scaled down in the page.
function frameThumbnail(frame) {
    const full = new OffscreenCanvas(frame.width, frame.height);
    const rgba = new Uint8ClampedArray(frame.width * frame.height * 4);
    for (let i = 0; i < frame.grays.length; ++i) {
        rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = frame.grays[i];
        rgba[4 * i + 3] = 255;
    }
    full.getContext("2d").putImageData(new ImageData(rgba, frame.width, frame.height), 0, 0);
    const height = 96;
    const canvas = document.createElement("canvas");
    canvas.height = height;
    canvas.width = Math.max(1, Math.round((frame.width * height) / frame.height));
    const context = canvas.getContext("2d");
    context.imageSmoothingQuality = "high";
    context.drawImage(full, 0, 0, canvas.width, canvas.height);
    canvas.className = "frame";
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", tr(frame.name === "shutdown" ? T.shutdown : T.startup).trim());
    return canvas;
}

function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
}

function backupItem(entry) {
    const item = element("li", entry.damaged ? "backup damaged" : "backup");
    item.dataset.id = String(entry.id);
    const frames = element("div", "frames");
    if (!entry.damaged) {
        const files = entry.files.map((f) => ({ path: f.name, bytes: f.bytes }));
        for (const frame of core.backupFrames(files, entry.model)) frames.append(frameThumbnail(frame));
    }
    const facts = element("div", "facts");
    facts.append(element("strong", "date", entry.date), element("span", "model", modelName(entry.model)));
    facts.append(element("span", "files", entry.files.map((f) => fill(tr(T.backupFile), baseName(f.name), number(f.size))).join(", ")));
    if (entry.damaged) facts.append(element("span", "damaged-note", tr(T.backupDamagedNote)));
    const actions = element("div", "buttons");
    const restore = element("button", "restore", tr(T.restore));
    restore.type = "button";
    restore.disabled = entry.damaged || !window.showDirectoryPicker;
    restore.addEventListener("click", () => pickCardAndRestore(entry.id));
    const zip = element("button", "download-zip", tr(T.downloadZip));
    zip.type = "button";
    zip.addEventListener("click", () => downloadBackup(entry));
    actions.append(restore, zip);
    for (const file of entry.files.filter((f) => f.bytes)) {
        const one = element("button", "download-file", baseName(file.name));
        one.type = "button";
        one.title = fill(tr(T.downloadFile), file.name);
        one.addEventListener("click", () => download(baseName(file.name), file.bytes));
        actions.append(one);
    }
    const remove = element("button", "delete", tr(T.deleteBackup));
    remove.type = "button";
    remove.addEventListener("click", async () => {
        if (!window.confirm(fill(tr(T.confirmDeleteBackup), entry.date))) return;
        await deleteBackup(entry.id);
        await refreshBackupsDialog();
    });
    actions.append(remove);
    item.append(frames, facts, actions);
    return item;
}

async function refreshBackupsDialog() {
    if (!backupsUi || !backupsUi.dialog.open) return;
    let entries = [];
    try {
        entries = await listBackups();
    } catch (e) {
        showBackupsStatus([warning(tr(T.backupNoStorage))]);
    }
    backupsUi.list.replaceChildren(...entries.map(backupItem));
    backupsUi.none.hidden = entries.length > 0;
}

function showBackupsStatus(messages) {
    backupsUi.status.replaceChildren(...messages.map(messageElement));
}

async function openBackupsDialog() {
    showBackupsStatus([]);
    backupsUi.dialog.showModal();
    await refreshBackupsDialog();
}

async function pickCardAndRestore(id) {
    let root;
    try {
        root = await window.showDirectoryPicker({ id: "tavolet-card", mode: "readwrite" });
    } catch (e) {
        return;  // the user cancelled
    }
    await whileBusy(tr(T.writingCard), async () => {
        const messages = await restoreBackup(id, root);
        showBackupsStatus(messages);
        showMessages(messages);
    });
}

function wireBackups() {
    backupsUi = {
        dialog: $("backups-dialog"), list: $("backups-list"), none: $("backups-none"), status: $("backups-status"),
        open: $("backups-open"), close: $("backups-close"),
    };
    backupsUi.open.addEventListener("click", () => openBackupsDialog());
    backupsUi.close.addEventListener("click", () => backupsUi.dialog.close());
}

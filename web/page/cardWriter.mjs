// The card written through the File System Access API: the core's card plan
// carried out step by step in the desktop's order, under the desktop's rule
// that after any failure the card holds its old logo whole or the new one
// whole, and nothing else. What the browser adds to that: a writer that
// fails is aborted, and the swap file the browser keeps a writer's bytes in
// until it closes is removed; a failure after the first file of a logo took
// its place puts the old files back, read before anything was written.
// Put before app.mjs into the page.

// Chromium writes a file's bytes into NAME.crswap beside it and moves that
// over NAME when the writer closes.
const kSwapEnding = ".crswap";

// The folder that holds card path `path` under `root`, and the name in it;
// `create` makes the folders on the way.
async function folderOf(root, path, create) {
    let folder = root;
    const parts = path.split("/");
    for (const part of parts.slice(0, -1)) folder = await folder.getDirectoryHandle(part, { create });
    return { folder, name: parts[parts.length - 1] };
}

async function readCardFile(root, path) {
    try {
        const { folder, name } = await folderOf(root, path, false);
        const file = await (await folder.getFileHandle(name)).getFile();
        return new Uint8Array(await file.arrayBuffer());
    } catch (e) {
        return null;
    }
}

function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
}

// True when the file is gone, or was never there.
async function removeCardFile(root, path) {
    try {
        const { folder, name } = await folderOf(root, path, false);
        await folder.removeEntry(name);
        return true;
    } catch (e) {
        return e.name === "NotFoundError";
    }
}

async function isOnCard(root, path) {
    try {
        const { folder, name } = await folderOf(root, path, false);
        await folder.getFileHandle(name);
        return true;
    } catch (e) {
        return false;
    }
}

// The card's logo files of `groups` (the plan's keep): each path to its
// bytes, or to null where it is not on the card; a file there that cannot be
// read is left out.
async function readCardLogo(root, groups) {
    const files = new Map();
    for (const path of groups.flat()) {
        const bytes = await readCardFile(root, path);
        if (bytes) files.set(path, bytes);
        else if (!(await isOnCard(root, path))) files.set(path, null);
    }
    return files;
}

// One run of a plan on one card. `old`: the card's logo files as
// readCardLogo found them before the run.
class CardRun {
    constructor(root, plan, old) {
        this.root = root;
        this.plan = plan;
        this.old = old;
        this.texts = plan.texts;
        this.staged = [];  // written under their temporary names, not yet in place
        this.replaced = [];  // final names that took their new file in this run
        this.opened = new Set();  // paths a writer was opened on
        this.toldLater = null;  // a failed check told after the replace
    }

    // `bytes` written whole as `path`: the browser keeps them aside until the
    // writer closes, and only then is the file replaced. The text of the
    // failure, if any: createFailed when the file cannot be had, `writeFailed`
    // when its bytes do not reach the card.
    async writeWhole(path, bytes, writeFailed) {
        let writer;
        let made = false;  // the file is new, and goes again if it cannot be written
        try {
            const { folder, name } = await folderOf(this.root, path, true);
            made = !(await folder.getFileHandle(name).then(() => true, () => false));
            const handle = await folder.getFileHandle(name, { create: true });
            writer = await handle.createWritable({ keepExistingData: false });
        } catch (e) {
            if (made) await removeCardFile(this.root, path);
            return this.texts.createFailed;
        }
        this.opened.add(path);
        try {
            await writer.write(bytes);
            await writer.close();
            // Closed in good order: the browser took its swap file away.
            this.opened.delete(path);
            return null;
        } catch (e) {
            await Promise.resolve().then(() => writer.abort()).catch(() => {});
            if (made) await removeCardFile(this.root, path);
            return writeFailed;
        }
    }

    // The file at `path` holds `bytes`: read back; the text when it does not.
    async check(path, bytes) {
        const back = await readCardFile(this.root, path);
        return back === null ? this.texts.verifyUnreadable : sameBytes(back, bytes) ? null : this.texts.verifyFailed;
    }

    // `temporary` takes the place of `path`: moved where the browser can
    // move it over a file, else its bytes, already checked, written over
    // `path`, read back (unless `checked` is false: a file that takes its
    // place whatever its check said), and the temporary removed. The text of
    // the failure, if any; the temporary is gone either way.
    async replace(temporary, path, bytes, writeFailed, checked = true) {
        try {
            const from = await folderOf(this.root, temporary, false);
            const to = await folderOf(this.root, path, false);
            const handle = await from.folder.getFileHandle(from.name);
            if (typeof handle.move === "function") {
                try {
                    await handle.move(to.folder, to.name);
                    return null;
                } catch (e) { /* written over instead */ }
            }
        } catch (e) {
            await removeCardFile(this.root, temporary);
            return this.texts.createFailed;
        }
        const problem = (await this.writeWhole(path, bytes, writeFailed)) || (checked ? await this.check(path, bytes) : null);
        await removeCardFile(this.root, temporary);
        return problem;
    }

    // Whatever this run left that is neither an old file nor a new one in
    // place: the files staged, the browser's swap files.
    async clearUp() {
        for (const path of this.staged) await removeCardFile(this.root, path);
        this.staged = [];
        for (const path of this.opened) await removeCardFile(this.root, path + kSwapEnding);
    }

    // After a replace of `path` failed: the files of its logo that took their
    // new bytes before it, and `path` itself where the failure may have
    // reached it, go back to the old ones (or away, where the card had none),
    // each by the same safe steps and read back. The messages that say so.
    async putBack(path) {
        const group = this.plan.keep.find((g) => g.includes(path)) || [path];
        const undo = [path, ...this.replaced.filter((p) => group.includes(p)).reverse()];
        let changed = false;
        let whole = true;
        for (const done of undo) {
            const old = this.old.get(done);
            const now = await readCardFile(this.root, done);
            if (old !== undefined && (old === null ? now === null && !(await isOnCard(this.root, done)) : sameBytes(now, old))) continue;
            changed = true;
            if (old === undefined) { whole = false; continue; }
            if (old === null) { whole = (await removeCardFile(this.root, done)) && whole; continue; }
            const temporary = this.plan.steps.find((s) => s.action === "replace" && s.path === done).temporary;
            const problem = (await this.writeWhole(temporary, old, this.texts.createFailed)) || (await this.check(temporary, old)) ||
                (await this.replace(temporary, done, old, this.texts.createFailed)) || (await this.check(done, old));
            if (problem) whole = false;
        }
        if (!changed) return [];
        return [whole ? info(tr(T.oldLogoPutBack)) : warning(tr(T.oldLogoNotPutBack))];
    }

    async giveUp(text, more = []) {
        await this.clearUp();
        return [warning(text), ...more];
    }

    async run() {
        const { plan, root } = this;
        for (const step of plan.steps) {
            const file = plan.files[step.file];
            if (step.action === "make-folder") {
                await folderOf(root, step.path + "/", true).catch(() => {});
            } else if (step.action === "remove") {
                await removeCardFile(root, step.path);
            } else if (step.action === "stage") {
                const problem = await this.writeWhole(step.temporary, file.bytes, file.writeFailure);
                if (problem) return this.giveUp(problem);
                this.staged.push(step.temporary);
            } else if (step.action === "verify") {
                const problem = await this.check(step.temporary, file.bytes);
                if (problem && !step.replaceAnyway) return this.giveUp(problem);
                if (problem) this.toldLater = problem;
            } else if (step.action === "replace") {
                this.staged = this.staged.filter((p) => p !== step.temporary);
                const anyway = plan.steps.some((s) => s.action === "verify" && s.file === step.file && s.replaceAnyway);
                const problem = await this.replace(step.temporary, step.path, file.bytes, file.writeFailure, !anyway);
                if (problem) {
                    const back = await this.putBack(step.path);
                    return this.giveUp(this.toldLater || problem, back);
                }
                this.replaced.push(step.path);
            } else {
                return this.giveUp(step.refusal);
            }
        }
        await this.clearUp();
        return this.toldLater ? [warning(this.toldLater)] : [info(this.texts.written)];
    }
}

// Carries out the core's plan on the card folder `root` (a directory
// handle); `old` as readCardLogo gives it. The messages to show: the
// success text or the failure's, then what the failure left; after a write
// that went through, an old package left beside new logo files is named and
// removed on request.
async function carryOutPlan(root, plan, old) {
    const messages = await new CardRun(root, plan, old).run();
    if (messages[0].kind !== "info") return messages;
    const left = plan.removableOnRequest;
    if (left.length && (await isOnCard(root, left[left.length - 1]))) {
        messages.push(info(plan.texts.oldPackageLeft));
        if (window.confirm(tr(T.removeOldPackage))) {
            let removed = true;
            for (const path of left) removed = (await removeCardFile(root, path)) && removed;
            messages.push(removed ? info(plan.texts.oldPackageRemoved) : warning(plan.texts.oldPackageNotRemoved));
        }
    }
    return messages;
}

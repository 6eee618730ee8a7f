// The page: a third front end over the core's LogoEditor. It only passes the
// user's wishes to the editor and shows the view the editor returns; pictures
// come decoded by the browser, the card is written through the File System
// Access API, and everything that decides bytes or pixels runs in the core.
// A module script, inlined; texts.js has set T and the core TavoletCore.

const englishTexts = typeof TAVOLET_ENGLISH === "object" ? TAVOLET_ENGLISH : {};
// Russian where the browser prefers it, English otherwise.
const pageLanguage = (function () {
    const forced = new URLSearchParams(location.search).get("lang");
    if (forced === "ru" || forced === "en") return forced;
    const preferred = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return preferred.toLowerCase().startsWith("ru") ? "ru" : "en";
})();

function tr(text) {
    if (pageLanguage !== "en") return text;
    return Object.prototype.hasOwnProperty.call(englishTexts, text) ? englishTexts[text] : text;
}

// %1 .. %9 filled in order, as the core's FillText does.
function fill(pattern, ...args) {
    return pattern.replace(/%([1-9])/g, function (whole, n) { return n <= args.length ? String(args[n - 1]) : whole; });
}

// "262 144" in Russian, "262,144" in English, as the window writes numbers.
function number(value) {
    const digits = String(Math.round(value));
    if (pageLanguage === "en") return digits.replace(/\B(?=(\d{3})+$)/g, ",");
    return digits.replace(/\B(?=(\d{3})+$)/g, " ");
}

const $ = (id) => document.getElementById(id);
const ui = {
    model: $("model"), modelName: $("model-name"), catalogue: $("catalogue"), exampleCatalogue: $("example-catalogue"),
    instructions: $("instructions"), help: $("help"), helpToggle: $("help-toggle"), helpFold: $("help-fold"),
    slots: $("slots"), slotStartup: $("slot-startup"), slotShutdown: $("slot-shutdown"),
    markStartup: $("mark-startup"), markShutdown: $("mark-shutdown"), picture: $("picture"),
    bestQuality: $("best-quality"), turnLeft: $("turn-left"), turnRight: $("turn-right"),
    write: $("write"), save: $("save"), messages: $("messages"), banner: $("banner"), messageStatus: $("message-status"),
    messageAlert: $("message-alert"), dismiss: $("dismiss"), zoomFit: $("zoom-fit"), zoom1: $("zoom-1"),
    zoomIn: $("zoom-in"), zoomOut: $("zoom-out"), zoomShown: $("zoom-shown"), scroller: $("scroller"),
    stage: $("stage"), screen: $("screen"), messageArea: $("message-area"), emptyPreview: $("empty-preview"), emptyLabel: $("empty-label"), startHint: $("start-hint"),
    budget: $("budget"), textPanel: $("text-panel"), textText: $("text-text"), textFont: $("text-font"),
    textSize: $("text-size"), textBold: $("text-bold"), textAlign: $("text-align"), textInk: $("text-ink"),
    textPlate: $("text-plate"), textPlace: $("text-place"), textStatus: $("text-status"), textBox: $("text-box"),
    textKeysHint: $("text-keys-hint"), testPattern: $("test-pattern"), openCardLogo: $("open-card-logo"),
    cardFolder: $("card-folder"), resetSettings: $("reset-settings"),
    progress: $("progress"), progressText: $("progress-text"), backupsOpen: $("backups-open"),
};
const textFields = [ui.textText, ui.textFont, ui.textSize, ui.textBold, ui.textAlign, ui.textInk, ui.textPlate, ui.textPlace];

let core = null;
let editor = null;
let textRasterizer = null;
let catalogueName = "devices.ini";
let shown = null;  // the view last shown
let drawnKey = "";
let drawnZoom = null;  // the model and the zoom the canvas was last drawn at
let planKey = "";
let instructionsKey = "";
let busy = false;
let keptModelSettings = "";  // the text of each model's slot settings, as last kept
// The controls of the slot settings, made from the core's table: by row id,
// { row, input, output }.
const settingControls = new Map();
// Resolved after each repaint; the benchmark and the tests wait on it.
const paintListeners = [];

const questions = {
    confirmClearPictures: () => window.confirm(tr(T.clearPictures)),
    confirmDropShutdown: (name) => window.confirm(fill(tr(T.dropShutdown), name)),
};

// ---- messages ----

function messageElement(message) {
    const p = document.createElement("p");
    p.className = message.kind;
    if (message.kind === "warning") p.setAttribute("role", "alert");
    p.textContent = message.text;
    return p;
}

// The banner over the preview: information in its status region, warnings
// in its alert region, both there from the start so that screen readers
// follow them. What it shows stays until dismissed or the next action.
function showMessages(messages) {
    const paragraphs = { info: [], warning: [] };
    for (const message of messages) {
        const p = messageElement(message);
        p.removeAttribute("role");  // its region's
        paragraphs[message.kind === "info" ? "info" : "warning"].push(p);
    }
    ui.messageStatus.replaceChildren(...paragraphs.info);
    ui.messageAlert.replaceChildren(...paragraphs.warning);
    ui.banner.classList.toggle("empty", messages.length === 0);
    ui.dismiss.hidden = messages.length === 0;
}
const clearMessages = () => showMessages([]);
const info = (text) => ({ kind: "info", text });
const warning = (text) => ({ kind: "warning", text });

// `work` with the page busy and `text` shown beside a progress bar; the
// bar is painted before the work starts.
async function whileBusy(text, work) {
    busy = true;
    showMessages([]);
    ui.progressText.textContent = text;
    ui.progress.hidden = false;
    refresh();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    try {
        return await work();
    } finally {
        busy = false;
        ui.progress.hidden = true;
        refresh();
    }
}

// ---- showing the view ----

function setTexts() {
    document.documentElement.lang = pageLanguage;
    for (const element of document.querySelectorAll("[data-text]")) {
        element.textContent = tr(T[element.dataset.text]).trim();
    }
    // Buttons that show a sign: their text is their name and tip.
    for (const element of document.querySelectorAll("[data-label]")) {
        element.title = tr(T[element.dataset.label]).trim();
        element.setAttribute("aria-label", element.title);
    }
    ui.scroller.setAttribute("aria-label", tr(T.view));
    ui.scroller.title = tr(T.keys);
    ui.zoomShown.setAttribute("aria-label", tr(T.zoomLabel));
    ui.textText.title = tr(T.textTip);
    ui.textSize.title = tr(T.textSizeTip);
    ui.textPlace.title = tr(T.textKeys);
    ui.testPattern.title = tr(T.testPatternTip);
    ui.emptyLabel.textContent = fill(tr(T.emptyScreen), quoted(tr(T.open)));
    ui.resetSettings.title = tr(T.resetSettingsTip);
    if (!window.showDirectoryPicker) {
        ui.write.hidden = true;
    }
}

function fillModelList() {
    const models = editor.models();
    const options = [new Option(tr(T.placeholder), "0")];
    models.forEach((model, i) => options.push(new Option(model.name, String(i + 1))));
    ui.model.replaceChildren(...options);
    ui.model.title = fill(tr(T.modelListTip), catalogueName);
}

// The chosen model's whole name under the list, where the closed list cuts it.
let nameMeasure = null;
function showWholeModelName() {
    const option = ui.model.selectedIndex > 0 ? ui.model.options[ui.model.selectedIndex] : null;
    let cut = false;
    if (option && ui.model.clientWidth > 0) {
        const style = getComputedStyle(ui.model);
        nameMeasure = nameMeasure || document.createElement("canvas").getContext("2d");
        nameMeasure.font = style.font;
        const room = ui.model.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        cut = nameMeasure.measureText(option.text).width > room;
    }
    ui.modelName.hidden = !cut;
    ui.modelName.textContent = cut ? option.text : "";
}

function refresh() {
    const view = editor.view();
    shown = view;
    ui.model.value = String(view.modelIndex);
    showWholeModelName();
    showInstructions(view);
    ui.slots.hidden = !view.twoLogos;
    ui.slotStartup.checked = view.currentSlot === 0;
    ui.slotShutdown.checked = view.currentSlot === 1;
    ui.slotStartup.disabled = ui.slotShutdown.disabled = !view.twoLogos;
    ui.markStartup.textContent = view.hasPicture[0] ? "✓" : "";
    ui.markShutdown.textContent = view.hasPicture[1] ? "✓" : "";
    ui.picture.disabled = ui.testPattern.disabled = !view.canOpen;
    ui.openCardLogo.disabled = !view.canOpen || busy;
    showSettings(view);
    ui.bestQuality.disabled = !view.canChoose;
    ui.bestQuality.checked = view.bestQuality === "on";
    ui.bestQuality.indeterminate = view.bestQuality === "partly";
    ui.turnLeft.disabled = ui.turnRight.disabled = !view.canTurn;
    ui.resetSettings.disabled = !view.canChoose;
    ui.write.disabled = ui.save.disabled = !view.canCreate || busy;
    showText(view);
    for (const control of [ui.zoomFit, ui.zoom1, ui.zoomIn, ui.zoomOut]) control.disabled = !view.canvasShown;
    showPreviewView(view);
    const percent = Math.round((100 * view.zoomNum) / view.zoomDen);
    ui.zoomShown.textContent = view.canvasShown ? (view.zoomFits ? fill(tr(T.zoomFitShown), percent) : percent + " %") : "";
    // Read before the canvas changes its size, which may cut the scroll back.
    const scrolled = { x: ui.scroller.scrollLeft, y: ui.scroller.scrollTop };
    drawScreen(view);
    keepZoomAnchor(view, scrolled);
    showBudget(view);
    rememberModelSettings();
}

// The view of the levels: a box under the preview, made here since the
// editor names it, and the note saying which view is shown.
const previewViewControl = (() => {
    const label = document.createElement("label");
    label.id = "reader-view-label";
    const box = document.createElement("input");
    box.type = "checkbox";
    box.id = "reader-view";
    const name = document.createElement("span");
    label.append(box, name);
    const note = document.createElement("span");
    note.id = "view-shown";
    note.setAttribute("aria-live", "polite");
    $("view-choice").append(label, note);
    return { label, box, name, note };
})();

function showPreviewView(view) {
    const control = previewViewControl;
    control.name.textContent = view.readerViewText;
    control.box.disabled = !view.canShowReaderView;
    control.box.checked = view.shownView === "reader";
    control.label.title = view.readerViewTip;
    control.note.textContent = view.viewNote;
}

function choosePreviewView() {
    const name = previewViewControl.box.checked ? "reader" : "ideal";
    editor.chooseView(name);
    try {
        localStorage.setItem("tavolet.previewView", name);
    } catch (e) { /* a browser that keeps nothing */ }
}

// The current slot's text layer in the panel, as the view holds it.
function showText(view) {
    const text = view.text;
    for (const field of textFields) field.disabled = !view.canEditText;
    // Setting the same text again would move the caret to the end.
    if (ui.textText.value !== text.text) ui.textText.value = text.text;
    if (![...ui.textFont.options].some((o) => o.value === text.family)) ui.textFont.append(new Option(text.family, text.family));
    ui.textFont.value = text.family;
    // A field being typed into keeps what it shows while it says the same.
    if (Number(ui.textSize.value) !== text.size) ui.textSize.value = text.size;
    ui.textBold.checked = text.bold;
    ui.textAlign.value = text.align;
    ui.textInk.value = text.ink;
    ui.textPlate.value = text.plate;
    ui.textPlace.value = text.anchor;
    const status = view.textProblem || (view.textFamilyMissing ? tr(T.textFamilyMissing) : "");
    ui.textStatus.textContent = status;
    ui.textStatus.hidden = !status;
    ui.textKeysHint.hidden = !view.hasText;
}

// The panel's fields, as the user left them, to the editor.
function reportText() {
    editor.setText({
        text: ui.textText.value, family: ui.textFont.value, size: ui.textSize.value === "" ? 0 : Number(ui.textSize.value),
        bold: ui.textBold.checked, align: ui.textAlign.value, ink: ui.textInk.value, plate: ui.textPlate.value,
        anchor: ui.textPlace.value,
    });
    refresh();
}

// ---- the instructions ----

const quoted = (name) => fill(tr(T.quoted), name.trim());

// The page's own steps between the core's first (what to prepare) and its
// steps at the reader, naming the page's controls as they are labelled (the
// adjustments: the rows the window keeps at hand).
function showInstructions(view) {
    const key = String(view.modelIndex);
    if (key === instructionsKey) return;
    instructionsKey = key;
    // Before a model, the first step shows in the preview's place too.
    ui.startHint.hidden = view.modelIndex !== 0;
    if (view.modelIndex === 0) {
        const start = document.createElement("p");
        start.textContent = ui.startHint.textContent = fill(tr(T.stepModel), quoted(tr(T.model)), quoted(tr(T.catalogue)));
        ui.instructions.replaceChildren(start);
        return;
    }
    const model = editor.models()[view.modelIndex - 1];
    const common = core.commonSteps(model.package);
    const open = quoted(tr(T.open));
    const steps = [common.prepare, fill(tr(view.twoLogos ? T.stepOpenStartup : T.stepOpen), open)];
    const adjustments = [...settingControls.values()].filter(({ row }) => row.atHand).map(({ row }) => quoted(row.label));
    steps.push(fill(tr(T.stepAdjust), adjustments.join(", "), quoted(tr(T.messageArea))));
    if (view.twoLogos) steps.push(fill(tr(T.stepShutdown), quoted(tr(T.shutdown))));
    if (window.showDirectoryPicker) {
        steps.push(fill(tr(model.package ? T.stepWritePackage : T.stepWriteFiles), quoted(tr(T.write))) + " " +
            fill(tr(T.stepOrSave), quoted(tr(T.save))));
    } else {
        steps.push(fill(tr(model.package ? T.stepSavePackage : T.stepSaveFiles), quoted(tr(T.save))));
    }
    steps.push(...common.atReader);
    const list = document.createElement("ol");
    list.append(...steps.map((step) => Object.assign(document.createElement("li"), { textContent: step })));
    ui.instructions.replaceChildren(list);
}

// ---- the layout as the user left it ----

// The instructions' panel (open on a first visit) and the folded sections.
function keptLayout() {
    try {
        const kept = JSON.parse(localStorage.getItem("tavolet.layout") || "{}");
        return kept && typeof kept === "object" ? kept : {};
    } catch (e) {
        return {};
    }
}
function keepLayout(change) {
    try {
        localStorage.setItem("tavolet.layout", JSON.stringify({ ...keptLayout(), ...change }));
    } catch (e) { /* a browser that keeps nothing */ }
}
function showHelp(open) {
    ui.help.hidden = !open;
    ui.helpToggle.setAttribute("aria-expanded", String(open));
}
function restoreLayout() {
    const kept = keptLayout();
    showHelp(kept.instructions !== false);
    const folds = kept.folds && typeof kept.folds === "object" ? kept.folds : {};
    for (const section of document.querySelectorAll("details.group, details.box")) {
        if (typeof folds[section.id] === "boolean") section.open = folds[section.id];
    }
}
// A section that folds, opened or folded again as the user leaves it.
function keepFolded(section) {
    section.addEventListener("toggle", () => keepLayout({ folds: { ...keptLayout().folds, [section.id]: section.open } }));
}
function wireLayout() {
    ui.helpToggle.addEventListener("click", () => {
        const open = ui.help.hidden;
        showHelp(open);
        keepLayout({ instructions: open });
        // On a phone the panel is below the controls.
        if (open) ui.help.scrollIntoView({ block: "nearest" });
    });
    ui.helpFold.addEventListener("click", () => {
        showHelp(false);
        keepLayout({ instructions: false });
        ui.helpToggle.focus();
    });
    for (const section of document.querySelectorAll("details.group")) keepFolded(section);
    ui.dismiss.addEventListener("click", () => {
        clearMessages();
        ui.scroller.focus({ preventScroll: true });
    });
}

// ---- the slot settings ----

// The page's name of a row's control: the second choice's for a check box
// that stands for it ("smooth"), else the row's id in the page's own style
// ("ditherMethod" is "dither-method").
function controlId(row) {
    return row.toggle ? row.choices[1].name : row.id.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase());
}

// A control for each row, in the page's section of the row: a slider with
// its value for a number (in a field to type into where its steps are finer
// than one), a check box for on/off (and for a choice of two that stands for
// its second choice), a list for a choice, under the headings of its choices
// where they have them. The rows of a group share a box under its title,
// folded until opened: a first logo needs none of them.
function buildSettingControls() {
    const sections = new Map([...document.querySelectorAll(".settings[data-section]")].map((s) => [s.dataset.section, s]));
    for (const section of sections.values()) section.replaceChildren();
    const groups = new Map();
    const boxOf = (row) => {
        const section = sections.get(row.section) || [...sections.values()].pop();
        if (!row.group) return section;
        if (!groups.has(row.group)) {
            const box = Object.assign(document.createElement("details"), { className: "box", id: controlId({ id: row.group }) + "-group" });
            box.append(Object.assign(document.createElement("summary"), { textContent: row.groupTitle }));
            keepFolded(box);
            section.append(box);
            groups.set(row.group, box);
        }
        return groups.get(row.group);
    };
    for (const row of core.slotSettings()) {
        const field = document.createElement("div");
        const label = document.createElement("label");
        const id = controlId(row);
        label.htmlFor = id;
        label.textContent = row.label.trim();
        let input;
        let output = null;
        if (row.kind === "onOff" || row.toggle) {
            field.className = "field check";
            input = Object.assign(document.createElement("input"), { type: "checkbox" });
            field.append(input, label);
            input.addEventListener("change", () => changeSetting(row, input.checked));
        } else if (row.kind === "choice") {
            field.className = "field inline";
            input = document.createElement("select");
            let group = input;
            for (const choice of row.choices) {
                if (choice.section && (group === input || group.label !== choice.section)) {
                    group = Object.assign(document.createElement("optgroup"), { label: choice.section });
                    input.append(group);
                }
                group.append(new Option(choice.title, choice.name));
            }
            field.append(label, input);
            input.addEventListener("change", () => changeSetting(row, input.value));
        } else {
            field.className = "field range";
            input = Object.assign(document.createElement("input"), { type: "range", min: row.min, max: row.max, step: row.step });
            if (row.kind === "number") {
                // Typed in, taken once the typing ends.
                output = Object.assign(document.createElement("input"), { type: "number", min: row.min, max: row.max, step: row.step });
                output.addEventListener("change", () => changeSetting(row, Number(output.value)));
                output.setAttribute("aria-label", row.label.trim());
                if (row.tip) output.title = row.tip;
            } else {
                output = document.createElement("output");
                output.htmlFor = id;
            }
            output.id = id + "-value";
            field.append(label, input, output);
            input.addEventListener("input", () => changeSetting(row, Number(input.value)));
        }
        input.id = id;
        if (row.tip) input.title = row.tip;
        boxOf(row).append(field);
        settingControls.set(row.id, { row, input, output });
    }
}

function showSettings(view) {
    const settings = view.settings[view.currentSlot];
    for (const { row, input, output } of settingControls.values()) {
        const value = settings[row.id];
        input.disabled = !view.changeable[row.id];
        if (row.toggle) input.checked = value === row.choices[1].name;
        else if (row.kind === "onOff") input.checked = value;
        else input.value = value;
        if (output && output.tagName === "INPUT") {
            output.disabled = input.disabled;
            // What is being typed stays until it is taken.
            if (document.activeElement !== output) output.value = value;
        } else if (output) {
            output.textContent = value;
        }
    }
}

function changeSetting(row, value) {
    editor.set(row.id, value);
    refresh();
    if (row.rememberedAs) rememberSetting(row);
}

// The settings whose rows say so, as the window remembers them.
function keptSettings() {
    try {
        const kept = JSON.parse(localStorage.getItem("tavolet.settings") || "{}");
        return kept && typeof kept === "object" ? kept : {};
    } catch (e) {
        return {};  // nothing kept, or something else under the name
    }
}
function rememberSetting(row) {
    const kept = keptSettings();
    kept[row.rememberedAs] = shown.settings[shown.currentSlot][row.id];
    try {
        localStorage.setItem("tavolet.settings", JSON.stringify(kept));
    } catch (e) { /* a browser that keeps nothing */ }
}
function restoreSettings() {
    try {
        const view = localStorage.getItem("tavolet.previewView");
        if (view) editor.chooseView(view);
    } catch (e) { /* a browser that keeps nothing */ }
    const kept = keptSettings();
    for (const { row } of settingControls.values()) {
        if (row.rememberedAs && Object.prototype.hasOwnProperty.call(kept, row.rememberedAs)) {
            editor.restoreSetting(row.id, kept[row.rememberedAs]);
        }
    }
    // Each model's own, for when it is chosen again.
    keptModelSettings = typeof kept.perModel === "string" ? kept.perModel : "";
    editor.restoreRememberedSettings(keptModelSettings);
}

// Each model's slot settings as last used with it, kept whenever they change.
function rememberModelSettings() {
    const text = editor.rememberedSettings();
    if (text === keptModelSettings) return;
    keptModelSettings = text;
    const kept = keptSettings();
    kept.perModel = text;
    try {
        localStorage.setItem("tavolet.settings", JSON.stringify(kept));
    } catch (e) { /* a browser that keeps nothing */ }
}

// A setting's keys ("Ctrl+D"): Ctrl or Cmd with the letter, on any keyboard
// layout; the on/off setting goes the other way.
function toggleByKeys(event) {
    for (const { row } of settingControls.values()) {
        const letter = /^Ctrl\+([A-Z])$/.exec(row.keys);
        if (!letter || row.kind !== "onOff") continue;
        if (event.key.toLowerCase() === letter[1].toLowerCase() || event.code === "Key" + letter[1]) {
            editor.set(row.id, !shown.settings[shown.currentSlot][row.id]);
            return true;
        }
    }
    return false;
}

function fillFontList() {
    ui.textFont.replaceChildren(...textRasterizer.families().map((f) => new Option(f.shown, f.value)));
}

function toView(reader, view) { return Math.floor((reader * view.zoomNum) / view.zoomDen); }
function toReader(viewPixels, view) { return Math.floor((viewPixels * view.zoomDen) / view.zoomNum); }

function drawScreen(view) {
    ui.stage.hidden = !view.canvasShown;
    if (!view.canvasShown) { drawnKey = ""; return; }
    const key = [view.revision, view.currentSlot].join(":");
    if (key !== drawnKey) {
        drawnKey = key;
        const image = editor.drawScreen();
        if (image.width > 0) {
            if (ui.screen.width !== image.width || ui.screen.height !== image.height) {
                ui.screen.width = image.width;
                ui.screen.height = image.height;
            }
            const pixels = new ImageData(new Uint8ClampedArray(image.pixels.buffer, image.pixels.byteOffset, image.pixels.length), image.width, image.height);
            ui.screen.getContext("2d").putImageData(pixels, 0, 0);
            ui.screen.style.width = image.width * image.blockFactor + "px";
            ui.screen.style.height = image.height * image.blockFactor + "px";
        }
    }
    const area = view.messageArea;
    const margin = 5;
    if (area && area.width > 0 && area.height > 0) {
        Object.assign(ui.messageArea.style, {
            display: "block", left: margin + toView(area.left, view) + "px", top: margin + toView(area.top, view) + "px",
            width: toView(area.width, view) + "px", height: toView(area.height, view) + "px",
        });
        ui.messageArea.classList.toggle("covered", view.coversMessageArea);
        ui.messageArea.firstElementChild.textContent = tr(view.coversMessageArea ? T.messageAreaCovered : T.messageArea);
    } else {
        ui.messageArea.style.display = "none";
    }
    Object.assign(ui.textBox.style, {
        display: view.hasText ? "block" : "none", left: margin + toView(view.textLeft, view) + "px", top: margin + toView(view.textTop, view) + "px",
        width: toView(view.textWidth, view) + "px", height: toView(view.textHeight, view) + "px",
    });
    const empty = !view.hasPicture[view.currentSlot];
    ui.emptyLabel.hidden = !empty;
    if (empty) ui.scroller.setAttribute("aria-describedby", "empty-label");
    else ui.scroller.removeAttribute("aria-describedby");
    Object.assign(ui.emptyPreview.style, {
        display: empty ? "block" : "none", left: margin + toView(view.left, view) + "px", top: margin + toView(view.top, view) + "px",
        width: toView(view.previewWidth, view) + "px", height: toView(view.previewHeight, view) + "px",
    });
    while (paintListeners.length) paintListeners.shift()();
}

// After a zoom change the view scrolls so that the zoom's anchor (the point
// under the wheel), or the view's centre, shows what it showed before; a
// new model starts where it is.
function keepZoomAnchor(view, scrolled) {
    const from = drawnZoom;
    drawnZoom = view.canvasShown ? { model: view.modelIndex, num: view.zoomNum, den: view.zoomDen } : null;
    if (!from || !drawnZoom || from.model !== view.modelIndex || from.num * view.zoomDen === view.zoomNum * from.den) return;
    const scroller = ui.scroller;
    const to = editor.zoomScroll({
        from, scroll: scrolled, centre: { x: Math.floor(scroller.clientWidth / 2), y: Math.floor(scroller.clientHeight / 2) },
        canvas: { x: ui.screen.offsetLeft, y: ui.screen.offsetTop },
    });
    scroller.scrollLeft = to.x;
    scroller.scrollTop = to.y;
}

// A count of bytes in words: Russian says "2 байта" but "5 байт" and
// "21 байт"; English tells only one from many, and both its texts for
// more than one say "bytes".
const russianPlural = new Intl.PluralRules("ru");
function byteCount(count) {
    if (count === 1) return tr(T.oneByte);
    return fill(tr(russianPlural.select(count) === "few" ? T.bytesFew : T.bytes), number(count));
}

function showBudget(view) {
    const key = String(view.revision);
    if (key === planKey) return;
    planKey = key;
    if (!view.canvasShown) { ui.budget.textContent = ""; return; }
    const plan = editor.plan();
    const oneLine = (text) => tr(text).replace(/\n/g, " ");
    let text;
    if (plan.package) {
        const limit = number(Math.max(plan.limit, 0));
        if (plan.tooLarge && plan.packageSize === 0) text = fill(plan.texts.packageTooLarge, limit);
        else if (plan.problem && !plan.tooLarge) text = oneLine(plan.problem);
        else text = fill(plan.texts.package, number(plan.packageSize), limit);
    } else if (plan.problem) {
        text = oneLine(plan.problem);
    } else {
        text = plan.files.map((file) => baseName(file.path) + ": " + byteCount(file.size)).join(", ");
    }
    ui.budget.textContent = text;
    ui.budget.classList.toggle("too-large", plan.tooLarge);
    ui.budget.title = plan.tooLarge ? tr(plan.problem) : "";
}

// ---- catalogue ----

function bytesToBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
}
function base64ToBytes(text) { return Uint8Array.from(atob(text), (c) => c.charCodeAt(0)); }

// Reads a catalogue; true when it gave models (they replace the list).
// Open pictures go with the old list: the user is asked first.
function loadCatalogue(bytes, name, quiet) {
    const found = editor.readCatalogue(bytes, name);
    const picturesOpen = shown && shown.hasPicture.some(Boolean);
    if (found.names.length > 0 && picturesOpen && !window.confirm(tr(T.confirmOtherCatalogue))) return false;
    const result = found.names.length > 0 ? editor.loadCatalogue(bytes, name) : found;
    const messages = [];
    if (result.fatal) messages.push(warning(result.fatal));
    if (result.warning) messages.push(warning(result.warning));
    if (result.names.length === 0 && !result.fatal) messages.push(warning(fill(tr(T.noModels), name)));
    if (result.names.length > 0) {
        // A fresh editor: it learns the view's room again.
        catalogueName = name;
        drawnKey = planKey = instructionsKey = "";  // its revisions start again
        drawnZoom = null;
        editor.setViewportSize(ui.scroller.clientWidth, ui.scroller.clientHeight);
        restoreSettings();
        fillModelList();
    }
    if (messages.length || !quiet) showMessages(messages);
    refresh();
    return result.names.length > 0;
}

async function openCatalogueFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (loadCatalogue(bytes, file.name, false)) {
        try {
            localStorage.setItem("tavolet.catalogue", JSON.stringify({ name: file.name, bytes: bytesToBase64(bytes) }));
            if (!ui.messages.querySelector(".warning")) showMessages([info(fill(tr(T.catalogueRemembered), file.name))]);
        } catch (e) { /* a browser that keeps nothing still shows the list */ }
    }
}

function loadStartCatalogue() {
    try {
        const kept = JSON.parse(localStorage.getItem("tavolet.catalogue") || "null");
        if (kept && loadCatalogue(base64ToBytes(kept.bytes), kept.name, true)) return;
    } catch (e) { /* fall back to the example */ }
    loadCatalogue(base64ToBytes(TAVOLET_EXAMPLE_CATALOGUE), "devices.ini", true);
}

// ---- pictures ----

// The longest side of any screen of the list: a picture decoded reduced
// still covers it, whichever model and turn it is fitted to.
function longestScreenSide() {
    return Math.max(1, ...editor.models().map((model) => Math.max(model.width, model.height)));
}

// Why the browser could not give the picture's pixels: the kind named
// where the file's first bytes tell it, with what to do.
function notDecodedReason(kind) {
    if (kind === "HEIC") return tr(T.heicNotDecoded);
    if (kind && !["JPEG", "PNG", "GIF", "BMP", "WebP"].includes(kind)) return fill(tr(T.kindNotDecoded), kind);
    return tr(T.notDecoded);
}

// An SVG drawn by the browser at its own size.
function svgBitmap(blob) {
    return new Promise((resolve) => {
        const image = new Image();
        const url = URL.createObjectURL(blob);
        image.onload = () => { createImageBitmap(image).then(resolve, () => resolve(null)).finally(() => URL.revokeObjectURL(url)); };
        image.onerror = () => { URL.revokeObjectURL(url); resolve(null); };
        image.src = url;
    });
}

// Decoded by the browser: upright by its orientation, in sRGB, a large
// picture straight at a reduced size. Hands the RGBA pixels to the core,
// which puts them on white paper.
async function openPicture(blob) {
    if (!shown || !shown.canOpen || busy) return false;
    const failed = (reason) => { showMessages([warning(fill(tr(T.pictureFailed), reason))]); return false; };
    const { kind, size } = await examinePicture(blob).catch(() => ({ kind: "", size: null }));
    if (!size) return failed(notDecodedReason(kind));
    const refusal = core.pictureSizeRefusal(size.width, size.height);
    if (refusal) return failed(refusal);
    let problem;
    try {
        problem = await whileBusy(fill(tr(T.readingPicture), number(size.width), number(size.height)), () => takePicture(blob, kind, size));
    } catch (e) {
        // The module failed on it: a fresh one takes its place, and says so.
        await restartCore();
        return false;
    }
    if (problem) return failed(problem);
    showMessages([]);
    return true;
}

// The picture's pixels into the current slot; why not, if they were not.
async function takePicture(blob, kind, size) {
    const scale = decodeScale(size, longestScreenSide());
    const bitmap = (await decodePicture(blob, size, scale)) || (kind === "SVG" ? await svgBitmap(blob) : null);
    if (!bitmap) return notDecodedReason(kind);
    try {
        const again = editor.reservePicture(bitmap.width, bitmap.height);
        if (again) return again;
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d", { willReadFrequently: true, alpha: true });
        context.drawImage(bitmap, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        canvas.width = canvas.height = 1;
        editor.pictureBuffer().set(pixels);
        return editor.putPicture() ? null : tr(T.notDecoded);
    } finally {
        bitmap.close();
    }
}

function pictureFrom(items) {
    for (const item of items) {
        if (item.kind === "file" && item.type.startsWith("image/")) return item.getAsFile();
    }
    for (const item of items) if (item.kind === "file") return item.getAsFile();
    return null;
}

// ---- the card ----

// The card's logo for the current model, from `read(path)` (a card-relative
// path to its bytes, or null), into the slots exactly as the reader shows it.
async function openCardLogo(read) {
    const files = [];
    for (const path of core.cardLogoFiles()) {
        const bytes = await read(path);
        if (bytes) files.push({ path, bytes });
    }
    const messages = editor.openCardLogo(files).map((m) => ({ kind: m.kind, text: tr(m.text) }));
    showMessages(messages);
    refresh();
    return messages;
}

// A card file's bytes; past the core's limit only enough for it to refuse the file.
async function fileBytes(file) {
    return new Uint8Array(await file.slice(0, core.cardFileLimit() + 1).arrayBuffer());
}

async function pickCardAndOpen() {
    if (!window.showDirectoryPicker) { ui.cardFolder.click(); return; }
    let root;
    try {
        root = await window.showDirectoryPicker({ id: "tavolet-card", mode: "read" });
    } catch (e) {
        return;  // the user cancelled
    }
    busy = true;
    refresh();
    try {
        await openCardLogo(async (path) => {
            try {
                const { folder, name } = await folderOf(root, path, false);
                return await fileBytes(await (await folder.getFileHandle(name)).getFile());
            } catch (e) {
                return null;
            }
        });
    } finally { busy = false; refresh(); }
}

// The folder picked where no directory picker exists: its files, each
// path starting with the folder's own name.
async function openCardFolder(fileList) {
    const byPath = new Map();
    for (const file of fileList) byPath.set(file.webkitRelativePath.split("/").slice(1).join("/"), file);
    busy = true;
    refresh();
    try {
        await openCardLogo(async (path) => (byPath.has(path) ? fileBytes(byPath.get(path)) : null));
    } finally { busy = false; refresh(); }
}

function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The core's plan of writing what is shown, with its files' bytes; its
// refusal, if any, as the messages to show.
function makeFiles() {
    const plan = editor.cardPlan();
    const messages = plan.refusal ? [warning(plan.refusal)] : [];
    return { ok: !plan.refusal, plan, files: plan.files, messages };
}

function baseName(path) { return path.split("/").pop(); }

function saveFiles() {
    const made = makeFiles();
    if (!made.ok) { showMessages(made.messages); return; }
    for (const file of made.files) download(baseName(file.path), file.bytes);
    const hint = window.showDirectoryPicker ? [] : [info(tr(T.noPickerHint))];
    showMessages([info(made.plan.texts.savedWhere)].concat(hint));
}

// Writes the logo onto the card whose root folder is `root` (a directory
// handle: the user's pick, or the origin-private file system in tests): the
// card's old logo kept in the browser first, then the core's plan carried
// out. The messages shown.
async function writeToCard(root) {
    return finishWrite(await writePlanKeepingLogo(root, editor.cardPlan(), editor.modelLine()));
}

function finishWrite(messages) {
    showMessages(messages);
    return messages;
}

async function pickCardAndWrite() {
    let root;
    try {
        root = await window.showDirectoryPicker({ id: "tavolet-card", mode: "readwrite" });
    } catch (e) {
        return;  // the user cancelled
    }
    await whileBusy(tr(T.writingCard), () => writeToCard(root));
}

// ---- input ----

function command(action) {
    return function (event) {
        action(event);
        refresh();
    };
}

// An action of the user's: what the banner told of the last one goes.
// (Adjusting a setting, the view or the text is no new action.)
function action(body) {
    return function (event) {
        clearMessages();
        return body(event);
    };
}

function wire() {
    wireLayout();
    ui.model.addEventListener("change", action(() => {
        editor.chooseModel(Number(ui.model.value), questions);
        refresh();
    }));
    ui.catalogue.addEventListener("change", () => {
        const file = ui.catalogue.files[0];
        ui.catalogue.value = "";
        if (file) action(() => openCatalogueFile(file))();
    });
    ui.exampleCatalogue.addEventListener("click", action(() => {
        if (!loadCatalogue(base64ToBytes(TAVOLET_EXAMPLE_CATALOGUE), "devices.ini", false)) return;
        try { localStorage.removeItem("tavolet.catalogue"); } catch (e) { /* nothing kept */ }
    }));
    ui.slotStartup.addEventListener("change", action(command(() => editor.selectSlot(0))));
    ui.slotShutdown.addEventListener("change", action(command(() => editor.selectSlot(1))));
    ui.picture.addEventListener("change", () => {
        const file = ui.picture.files[0];
        ui.picture.value = "";
        if (file) action(() => openPicture(file))();
    });
    ui.bestQuality.addEventListener("change", command(() => editor.toggleBestQuality()));
    ui.testPattern.addEventListener("click", command(() => {
        showMessages(editor.putTestPattern() ? [] : [warning(tr(T.noTestPattern))]);
    }));
    ui.openCardLogo.addEventListener("click", action(() => pickCardAndOpen()));
    ui.cardFolder.addEventListener("change", () => {
        const files = Array.from(ui.cardFolder.files);
        ui.cardFolder.value = "";
        if (files.length) openCardFolder(files);
    });
    ui.resetSettings.addEventListener("click", command(() => editor.resetSettings()));
    ui.turnLeft.addEventListener("click", action(command(() => editor.turn(-1))));
    ui.turnRight.addEventListener("click", action(command(() => editor.turn(1))));
    ui.zoomFit.addEventListener("click", command(() => editor.zoomFit()));
    ui.zoom1.addEventListener("click", command(() => editor.zoomTo(1, 1)));
    ui.zoomIn.addEventListener("click", command(() => editor.zoomIn()));
    ui.zoomOut.addEventListener("click", command(() => editor.zoomOut()));
    previewViewControl.box.addEventListener("change", command(choosePreviewView));
    ui.save.addEventListener("click", action(() => saveFiles()));
    ui.textText.addEventListener("input", reportText);
    ui.textSize.addEventListener("input", reportText);
    for (const field of [ui.textFont, ui.textBold, ui.textAlign, ui.textInk, ui.textPlate, ui.textPlace]) field.addEventListener("change", reportText);
    ui.write.addEventListener("click", action(() => pickCardAndWrite()));

    // Dragging with the mouse or a finger: reader pixels relative to the
    // preview's top left corner, as the window passes them.
    const readerOffset = (event) => {
        const box = ui.screen.getBoundingClientRect();
        const x = toReader(Math.floor(event.clientX - box.left), shown);
        const y = toReader(Math.floor(event.clientY - box.top), shown);
        return { x: x - shown.left, y: y - shown.top };
    };
    let dragging = false;
    ui.screen.addEventListener("pointerdown", (event) => {
        if (!shown || !shown.canvasShown) return;
        const at = readerOffset(event);
        const onPicture = at.x >= 0 && at.y >= 0 && at.x < shown.previewWidth && at.y < shown.previewHeight;
        // The text's box, which may lie beside the picture, takes the press first.
        const x = at.x + shown.left - shown.textLeft;
        const y = at.y + shown.top - shown.textTop;
        const onText = shown.hasText && x >= 0 && y >= 0 && x < shown.textWidth && y < shown.textHeight;
        if (!onPicture && !onText) return;
        dragging = true;
        ui.screen.setPointerCapture(event.pointerId);
        editor.dragPress(event.button === 0, at.x, at.y);
        event.preventDefault();
        ui.scroller.focus({ preventScroll: true });
    });
    ui.screen.addEventListener("pointermove", (event) => {
        if (!dragging) return;
        const at = readerOffset(event);
        if (editor.dragMove(at.x, at.y)) refresh();
    });
    const release = () => {
        if (!dragging) return;
        dragging = false;
        editor.dragRelease();
        refresh();
    };
    ui.screen.addEventListener("pointerup", release);
    ui.screen.addEventListener("pointercancel", release);

    ui.scroller.addEventListener("keydown", (event) => {
        const step = event.shiftKey ? 10 : 1;
        const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
        if (moves[event.key] && !event.ctrlKey && !event.metaKey) {
            // Alt moves the text layer, as in the window.
            if (event.altKey) editor.moveTextBy(moves[event.key][0], moves[event.key][1]);
            else editor.moveBy(moves[event.key][0], moves[event.key][1]);
        } else if (event.key === "+" || event.key === "=") {
            editor.zoomIn();
        } else if (event.key === "-") {
            editor.zoomOut();
        } else if (event.key === "0") {
            editor.zoomFit();
        } else if (event.key === "1") {
            editor.zoomTo(1, 1);
        } else {
            return;
        }
        event.preventDefault();
        refresh();
    });
    ui.scroller.addEventListener("wheel", (event) => {
        if (!event.ctrlKey) return;
        event.preventDefault();
        const box = ui.scroller.getBoundingClientRect();
        editor.zoomWheel(event.deltaY < 0 ? 1 : -1, Math.floor(event.clientX - box.left - ui.scroller.clientLeft),
            Math.floor(event.clientY - box.top - ui.scroller.clientTop));
        refresh();
    }, { passive: false });
    document.addEventListener("keydown", (event) => {
        if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
        const key = event.key.toLowerCase();
        if (key === "o" || key === "щ") {
            if (!ui.picture.disabled) ui.picture.click();
        } else if (event.key === "Tab" && shown.twoLogos) {
            editor.switchSlot();
        } else if (!toggleByKeys(event)) {
            return;
        }
        event.preventDefault();
        refresh();
    });

    // Dropped and pasted pictures.
    const column = $("view-column");
    column.addEventListener("dragover", (event) => { event.preventDefault(); });
    column.addEventListener("drop", (event) => {
        event.preventDefault();
        const file = pictureFrom(event.dataTransfer.items);
        if (file) action(() => openPicture(file))();
    });
    document.addEventListener("paste", (event) => {
        // Text pasted into the text layer's field is the field's.
        if (event.target instanceof HTMLTextAreaElement || (event.target instanceof HTMLInputElement && event.target.type === "text")) return;
        const file = pictureFrom(event.clipboardData.items);
        if (file) { event.preventDefault(); action(() => openPicture(file))(); } else if (shown && shown.canOpen) showMessages([info(tr(T.nothingToPaste))]);
    });

    new ResizeObserver(() => {
        editor.setViewportSize(ui.scroller.clientWidth, ui.scroller.clientHeight);
        refresh();
    }).observe(ui.scroller);
}

// ---- start ----

// A module of the core with its editor over the remembered model list,
// `modelIndex` chosen there if given.
async function startCore(modelIndex = 0) {
    core = await TavoletCore({ onAbort: () => { restartCore(); } });
    if (pageLanguage === "en") {
        for (const source of Object.keys(englishTexts)) core.setTranslation(source, englishTexts[source]);
    }
    editor = guarded(new core.Editor());
    shown = null;
    drawnKey = planKey = "";
    drawnZoom = null;
    textRasterizer = makeTextRasterizer(core.defaultTextFamily());
    editor.setTextRasterizer(textRasterizer);
    fillFontList();
    buildSettingControls();
    restoreLayout();
    editor.setViewportSize(ui.scroller.clientWidth, ui.scroller.clientHeight);
    loadStartCatalogue();
    if (modelIndex > 0 && modelIndex <= editor.models().length) editor.chooseModel(modelIndex, questions);
}

// The editor whose every command that fails (the module throws when its
// memory runs out) starts the module again.
function guarded(target) {
    return new Proxy(target, {
        get(object, name) {
            const value = object[name];
            if (typeof value !== "function") return value;
            return (...args) => {
                try {
                    return value.apply(object, args);
                } catch (e) {
                    restartCore();
                    throw e;
                }
            };
        },
    });
}

// The module failed (out of memory, or a fault of its own): a fresh one
// takes its place with the model shown, the pictures gone, and the user is
// told. Asked for again while it starts, the same start.
let restarting = null;
function restartCore() {
    if (!restarting) {
        const modelIndex = shown ? shown.modelIndex : 0;
        restarting = (async () => {
            // Let the failing call unwind first.
            await new Promise((resolve) => setTimeout(resolve, 0));
            await startCore(modelIndex);
            busy = false;
            ui.progress.hidden = true;
            refresh();
            showMessages([warning(tr(T.coreRestarted))]);
        })().finally(() => { restarting = null; });
    }
    return restarting;
}

async function start() {
    setTexts();
    await startCore();
    wire();
    wireBackups();
    refresh();
    becomeInstallable();
    document.body.dataset.ready = "true";
}

// For the tests and the benchmark page: the same commands the controls give.
window.tavolet = {
    openPicture,
    writeToCard,
    openCardLogo,
    restoreBackup,
    backups: () => listBackups(),
    view: () => editor.view(),
    nextPaint: () => new Promise((resolve) => paintListeners.push(resolve)),
    makeFiles: () => makeFiles(),
    cardPlan: () => editor.cardPlan(),
    textLayer: () => editor.textLayer(),
    // The core's slot settings table, each row with the id of its control.
    slotSettings: () => [...settingControls.values()].map(({ row, input }) => ({ ...row, control: input.id })),
    // The module and its editor as they are now, and the bytes its memory holds.
    core: () => core,
    editor: () => editor,
    memory: () => core.HEAPU8.length,
};

start().catch(() => showMessages([warning(tr(T.cannotStart))]));

// Puts the page together into one file that works from disk, from any
// static host and offline: the style, the compiled core (its WebAssembly
// already inlined by Emscripten), the English texts taken from
// translations/tavolet_en.ts, the example catalogue and the page's scripts.
// Beside it goes what installing it from a host needs: the web app
// manifest, the icons and the service worker that keeps them.
//   node assemble.mjs ROOT CORE_JS OUTPUT_HTML
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [root, coreFile, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(path.join(root, file), "utf8");

function decodeEntities(text) {
    return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|lt|gt|amp|apos|quot);/g, (_, entity) => {
        if (entity[0] === "#") {
            const code = entity[1] === "x" ? parseInt(entity.slice(2), 16) : parseInt(entity.slice(1), 10);
            return String.fromCodePoint(code);
        }
        return { lt: "<", gt: ">", amp: "&", apos: "'", quot: '"' }[entity];
    });
}

// Russian source text -> English, from every context of the catalogue;
// unfinished entries are left out, so the page shows their source.
function englishTexts() {
    const ts = read("translations/tavolet_en.ts");
    const texts = {};
    for (const [, body] of ts.matchAll(/<message>([\s\S]*?)<\/message>/g)) {
        const source = body.match(/<source>([\s\S]*?)<\/source>/);
        const translation = body.match(/<translation(?![^>]*unfinished)[^>]*>([\s\S]*?)<\/translation>/);
        if (!source || !translation || translation[1] === "") continue;
        texts[decodeEntities(source[1])] = decodeEntities(translation[1]);
    }
    return texts;
}

// Text that may sit inside a <script> element as it is.
function scriptSafe(text) {
    return text.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "<\\!--");
}

const pieces = {
    STYLE: read("web/page/style.css"),
    CORE: scriptSafe(fs.readFileSync(coreFile, "utf8")),
    TEXTS: scriptSafe(
        "const TAVOLET_ENGLISH = " + JSON.stringify(englishTexts()) + ";\n" +
        "const TAVOLET_EXAMPLE_CATALOGUE = \"" +
        fs.readFileSync(path.join(root, "examples/devices.ini")).toString("base64") + "\";\n" +
        read("web/page/texts.js")),
    APP: scriptSafe(["textRasterizer", "pictureReading", "cardWriter", "backups", "install", "app"]
        .map((name) => read(`web/page/${name}.mjs`)).join("")),
};
let html = read("web/page/index.html");
for (const [name, text] of Object.entries(pieces)) {
    const mark = `/*${name}*/`;
    if (!html.includes(mark)) throw new Error(`index.html lacks ${mark}`);
    html = html.replace(mark, () => text);
}
fs.writeFileSync(output, html);

// ---- installing ----
const folder = path.dirname(output);
const icons = [48, 128, 256].map((size) => ({ file: `org.tavolet.Tavolet-${size}.png`, sizes: `${size}x${size}`, type: "image/png" }))
    .concat([{ file: "org.tavolet.Tavolet.svg", sizes: "any", type: "image/svg+xml" }]);
fs.mkdirSync(path.join(folder, "icons"), { recursive: true });
for (const icon of icons) fs.copyFileSync(path.join(root, "packaging/icons", icon.file), path.join(folder, "icons", icon.file));
const manifest = {
    name: "Tavolet",
    short_name: "Tavolet",
    start_url: "tavolet.html",
    scope: "./",
    display: "standalone",
    background_color: "#f4f4f2",
    theme_color: "#3a6ea5",
    icons: icons.map((icon) => ({ src: "icons/" + icon.file, sizes: icon.sizes, type: icon.type })),
};
fs.writeFileSync(path.join(folder, "tavolet.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");
// A new page is a new worker, which replaces the cache of the old one.
const version = crypto.createHash("sha256").update(html).digest("hex").slice(0, 16);
const kept = ["tavolet.html", "tavolet.webmanifest", ...icons.map((icon) => "icons/" + icon.file)];
fs.writeFileSync(path.join(folder, "sw.js"),
    read("web/page/sw.js.in").replace("/*VERSION*/", version).replace("[/*FILES*/]", JSON.stringify(kept)));

// Puts the page together into one file that works from disk, from any
// static host and offline: the style, the compiled core (its WebAssembly
// already inlined by Emscripten), the English texts taken from
// translations/tavolet_en.ts, the example catalogue and the page's scripts.
//   node assemble.mjs ROOT CORE_JS OUTPUT_HTML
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
    APP: scriptSafe(read("web/page/textRasterizer.mjs") + read("web/page/app.mjs")),
};
let html = read("web/page/index.html");
for (const [name, text] of Object.entries(pieces)) {
    const mark = `/*${name}*/`;
    if (!html.includes(mark)) throw new Error(`index.html lacks ${mark}`);
    html = html.replace(mark, () => text);
}
fs.writeFileSync(output, html);

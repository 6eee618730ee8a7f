// The core's TextRasterizer in the browser: the browser shapes the text and
// draws it with its own fonts on a canvas at the reader's resolution; the
// alpha of black glyphs on a clear canvas is the coverage the core lays onto
// the screen. A canvas always antialiases, so where the core asks for none
// (one bit per pixel) the coverage is taken to 0 or 255 at half, the
// threshold the core's stamping uses. Put before app.mjs into the page.

const kGenericFamilies = ["sans-serif", "serif", "monospace", "system-ui"];
// Families worth offering when the browser has them: the common ones of
// Windows, macOS, Linux, Android and iOS.
const kOfferedFamilies = ["DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
    "Liberation Mono", "Noto Sans", "Noto Serif", "Arial", "Verdana", "Tahoma", "Segoe UI", "Calibri", "Trebuchet MS",
    "Times New Roman", "Georgia", "Cambria", "Courier New", "Consolas", "Helvetica", "Helvetica Neue", "Roboto",
    "Ubuntu", "Open Sans", "PT Sans", "PT Serif"];
// Past these sizes a canvas draws nothing; no reader screen comes near them.
const kCanvasSideLimit = 16384;
const kCanvasAreaLimit = 64 * 1024 * 1024;

function quoteFamily(family) {
    return kGenericFamilies.includes(family) ? family : '"' + family.replace(/["\\]/g, "\\$&") + '"';
}

// `defaultFamily`: the family a layer is drawn in when none is given or the
// one asked for is missing; the browser's sans font where it lacks that one.
function makeTextRasterizer(defaultFamily) {
    const probe = new OffscreenCanvas(8, 8).getContext("2d");
    const known = new Map();

    // A family the browser has draws a sample wider or narrower than both
    // fallbacks do on their own.
    function has(family) {
        if (kGenericFamilies.includes(family)) return true;
        if (!known.has(family)) {
            const sample = "mmmmmmmmmmlli WЖжйЯ 0123456789";
            const widthIn = (font) => { probe.font = "72px " + font; return probe.measureText(sample).width; };
            known.set(family, ["monospace", "serif"].some((generic) => widthIn(quoteFamily(family) + ", " + generic) !== widthIn(generic)));
        }
        return known.get(family);
    }

    const defaultShown = has(defaultFamily) ? defaultFamily : "sans-serif";

    // The family drawn for the one asked for, and whether that one was missing.
    function resolve(family) {
        if (!family || family === defaultFamily) return { family: defaultShown, missing: false };
        if (has(family)) return { family, missing: false };
        return { family: defaultShown, missing: true };
    }

    function rasterize(request) {
        const drawn = resolve(String(request.family || ""));
        const refused = { width: 0, height: 0, alpha: null, tooLarge: true, familyMissing: drawn.missing };
        const size = request.size;
        if (!(size > 0)) return { ...refused, tooLarge: false };
        const canvas = new OffscreenCanvas(1, 1);
        const context = canvas.getContext("2d", { willReadFrequently: true });
        const font = (request.bold ? "bold " : "") + size + "px " + quoteFamily(drawn.family) + ", sans-serif";
        context.font = font;
        const lines = String(request.text).replace(/\r\n/g, "\n").split("\n");
        const metrics = context.measureText("Hg");
        const ascent = Math.round(metrics.fontBoundingBoxAscent ?? size * 0.93);
        const descent = Math.round(metrics.fontBoundingBoxDescent ?? size * 0.24);
        const lineHeight = Math.max(1, ascent + descent);
        // Ink may reach a little past the advance (italic overhangs, 'j', 'f').
        const overhang = Math.max(1, Math.floor(size / 8));
        const height = lineHeight * lines.length;
        if (height > request.maxHeight) return refused;
        const widths = lines.map((line) => context.measureText(line).width);
        const widest = Math.max(0, ...widths);
        const width = Math.ceil(widest) + 2 * overhang;
        if (width > request.maxWidth) return refused;
        if (widest === 0) return { ...refused, tooLarge: false };
        if (width > kCanvasSideLimit || height > kCanvasSideLimit || width * height > kCanvasAreaLimit) return refused;

        canvas.width = width;
        canvas.height = height;
        context.font = font;  // a resized canvas forgets its state
        context.fillStyle = "#000";
        context.textBaseline = "alphabetic";
        context.textAlign = "left";
        lines.forEach((line, i) => {
            const room = widest - widths[i];
            const shift = request.align === "left" ? 0 : request.align === "right" ? room : Math.round(room / 2);
            context.fillText(line, overhang + shift, i * lineHeight + ascent);
        });
        const rgba = context.getImageData(0, 0, width, height).data;
        const alpha = new Uint8Array(width * height);
        for (let i = 0, j = 3; i < alpha.length; ++i, j += 4) alpha[i] = rgba[j];
        if (!request.antialiased) {
            for (let i = 0; i < alpha.length; ++i) alpha[i] = alpha[i] >= 128 ? 255 : 0;
        }
        return { width, height, alpha, tooLarge: false, familyMissing: drawn.missing };
    }

    return {
        // Never throws: the core calls it in the middle of its own work.
        rasterize(request) {
            try {
                return rasterize(request);
            } catch (e) {
                return { width: 0, height: 0, alpha: null, tooLarge: true, familyMissing: false };
            }
        },
        // The families to offer, the default first, as { value, shown }.
        families() {
            const offered = [{ value: defaultFamily, shown: defaultShown }];
            for (const family of kOfferedFamilies.concat(kGenericFamilies)) {
                if (family !== defaultFamily && family !== defaultShown && has(family)) offered.push({ value: family, shown: family });
            }
            return offered;
        },
    };
}

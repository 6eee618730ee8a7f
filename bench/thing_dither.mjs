// The quality benchmark's JavaScript anchor: dithers one gray PGM with the
// kernels of @thi.ng/pixel-dither (two levels only, as the library does) and
// its ordered Bayer 8 x 8 screen (any number of levels), writing one PGM each.
//
//   node thing_dither.mjs IN.pgm OUT_PREFIX LEVELS
//
// Run from beside the node_modules it imports.
import { readFileSync, writeFileSync } from "node:fs";
import { intBuffer, GRAY8 } from "@thi.ng/pixel";
import {
    ditherWith,
    orderedDither,
    ATKINSON,
    BURKES,
    FLOYD_STEINBERG,
    JARVIS_JUDICE_NINKE,
    SIERRA2,
    STUCKI,
} from "@thi.ng/pixel-dither";

const [input, prefix, levelsText] = process.argv.slice(2);
const levels = Number(levelsText);

function readPgm(path) {
    const bytes = readFileSync(path);
    const header = bytes.toString("latin1", 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error(`${path}: not a binary 8-bit PGM`);
    return { width: Number(header[1]), height: Number(header[2]), pixels: bytes.subarray(header[0].length) };
}

function load(picture) {
    const img = intBuffer(picture.width, picture.height, GRAY8);
    img.data.set(picture.pixels);
    return img;
}

function writePgm(path, img) {
    const header = Buffer.from(`P5\n${img.width} ${img.height}\n255\n`, "latin1");
    writeFileSync(path, Buffer.concat([header, Buffer.from(Uint8Array.from(img.data))]));
}

const picture = readPgm(input);
const run = (name, dither) => {
    const started = process.hrtime.bigint();
    const img = dither(load(picture));
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    writePgm(`${prefix}${name}.pgm`, img);
    console.log(`${name} ${ms.toFixed(1)}`);
};
if (levels === 2) {
    const kernels = {
        "floyd-steinberg": FLOYD_STEINBERG,
        atkinson: ATKINSON,
        jarvis: JARVIS_JUDICE_NINKE,
        stucki: STUCKI,
        burkes: BURKES,
        "sierra-2": SIERRA2,
    };
    for (const [name, kernel] of Object.entries(kernels)) run(name, (img) => ditherWith(kernel, img));
}
run("bayer-8", (img) => orderedDither(img, 8, levels));

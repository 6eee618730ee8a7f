// Test pictures made here, byte for byte: PNG and BMP with nothing but
// pixels (no colour profile, no gamma), so that the browser's decode and the
// command line's are the same pixels.
import zlib from "node:zlib";

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "latin1");
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

// colourType 2: RGB rows of `pixel(x, y) -> [r, g, b]`, 6: RGBA rows of
// `pixel(x, y) -> [r, g, b, a]`; 0 with bitDepth 1:
// a black and white picture given only by its size (all white).
export function png(width, height, pixel, { colourType = 2, bitDepth = 8 } = {}) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = bitDepth;
    header[9] = colourType;
    let raw;
    if (colourType === 2 || colourType === 6) {
        const channels = colourType === 6 ? 4 : 3;
        const row = 1 + width * channels;
        raw = Buffer.alloc(row * height);
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const values = pixel(x, y);
                for (let c = 0; c < channels; ++c) raw[y * row + 1 + channels * x + c] = values[c];
            }
        }
    } else {
        raw = Buffer.alloc((1 + Math.ceil((width * bitDepth) / 8)) * height, 0xff);
        for (let y = 0, row = raw.length / height; y < height; ++y) raw[y * row] = 0;
    }
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        chunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

// 24-bit BI_RGB, bottom-up rows padded to four bytes.
export function bmp(width, height, pixel) {
    const row = (width * 3 + 3) & ~3;
    const out = Buffer.alloc(54 + row * height);
    out.write("BM", 0, "latin1");
    out.writeUInt32LE(out.length, 2);
    out.writeUInt32LE(54, 10);
    out.writeUInt32LE(40, 14);
    out.writeInt32LE(width, 18);
    out.writeInt32LE(height, 22);
    out.writeUInt16LE(1, 26);
    out.writeUInt16LE(24, 28);
    out.writeUInt32LE(row * height, 34);
    for (let y = 0; y < height; ++y) {
        const at = 54 + (height - 1 - y) * row;
        for (let x = 0; x < width; ++x) {
            const [r, g, b] = pixel(x, y);
            out[at + 3 * x] = b;
            out[at + 3 * x + 1] = g;
            out[at + 3 * x + 2] = r;
        }
    }
    return out;
}

// Ramps and a checker: every gray level, fine detail for the fit, areas
// where dithering matters.
export function pattern(x, y) {
    if ((x >> 4) % 5 === 0 && (y >> 4) % 5 === 0) return ((x ^ y) & 1) ? [0, 0, 0] : [255, 255, 255];
    return [(x * 7 + y * 3) & 255, (x + 2 * y) & 255, ((x * y) >> 5) & 255];
}

// A photo-like picture, busy everywhere, so that a package grows large.
export function noise(x, y) {
    const h = Math.imul(x * 73856093 ^ y * 19349663, 0x9e3779b1) >>> 24;
    return [h, (h * 3 + x) & 255, (h * 5 + y) & 255];
}

// The pattern over every transparency from clear to opaque.
export function seeThrough(x, y) {
    return [...pattern(x, y), (x * 5 + y) & 255];
}

// A JPEG with an EXIF block saying how it is to be turned (6: a quarter
// turn clockwise), put right after its start marker.
export function withOrientation(jpeg, orientation) {
    const tiff = Buffer.from([0x49, 0x49, 0x2a, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, orientation, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00]);
    const body = Buffer.concat([Buffer.from("Exif\0\0", "latin1"), tiff]);
    const segment = Buffer.alloc(4);
    segment.writeUInt16BE(0xffe1, 0);
    segment.writeUInt16BE(body.length + 2, 2);
    return Buffer.concat([jpeg.subarray(0, 2), segment, body, jpeg.subarray(2)]);
}

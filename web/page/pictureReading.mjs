// A picture as the browser reads it for the core: its kind (by the core)
// and size told from its first bytes before anything is decoded, so that a
// picture the core would refuse, or one this browser cannot open, is named
// for what it is; a large one decoded straight to a size the core can hold,
// so that the module's memory stays small. Put before app.mjs into the page.

// Past this many pixels a picture is decoded reduced: whole, it would take
// eight bytes a pixel in the module while it is taken in, and three for as
// long as it is open.
const kWholePicturePixels = 16 * 1024 * 1024;
// A JPEG's frame header may follow a large Exif block.
const kJpegHeaderSearch = 1024 * 1024;

function startsWith(bytes, at, text) {
    if (bytes.length < at + text.length) return false;
    for (let i = 0; i < text.length; ++i) if (bytes[at + i] !== text.charCodeAt(i)) return false;
    return true;
}
const u16be = (b, at) => (b[at] << 8) | b[at + 1];
const u16le = (b, at) => b[at] | (b[at + 1] << 8);
const u24le = (b, at) => b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);
const u32be = (b, at) => ((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]) >>> 0;
const u32le = (b, at) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;

function webpSize(head) {
    if (startsWith(head, 12, "VP8X") && head.length >= 30) return { width: u24le(head, 24) + 1, height: u24le(head, 27) + 1 };
    if (startsWith(head, 12, "VP8L") && head.length >= 25 && head[20] === 0x2F) {
        const bits = u32le(head, 21);
        return { width: (bits & 0x3FFF) + 1, height: ((bits >>> 14) & 0x3FFF) + 1 };
    }
    if (startsWith(head, 12, "VP8 ") && head.length >= 30 && head[23] === 0x9D && head[24] === 0x01 && head[25] === 0x2A) {
        return { width: u16le(head, 26) & 0x3FFF, height: u16le(head, 28) & 0x3FFF };
    }
    return null;
}

function bmpSize(head) {
    if (head.length < 26) return null;
    if (u32le(head, 14) === 12) return { width: u16le(head, 18), height: u16le(head, 20) };
    const signed = (value) => (value > 0x7FFFFFFF ? value - 0x100000000 : value);
    return { width: Math.abs(signed(u32le(head, 18))), height: Math.abs(signed(u32le(head, 22))) };
}

// The orientation tag of a JPEG's Exif block (1 when there is none): 5 to 8
// stand the picture on its side.
function exifOrientation(bytes, at, end) {
    if (!startsWith(bytes, at, "Exif\0\0")) return 1;
    const tiff = at + 6;
    const little = startsWith(bytes, tiff, "II");
    const u16 = (p) => (little ? u16le(bytes, p) : u16be(bytes, p));
    const u32 = (p) => (little ? u32le(bytes, p) : u32be(bytes, p));
    const ifd = tiff + u32(tiff + 4);
    if (ifd + 2 > end) return 1;
    const count = u16(ifd);
    for (let i = 0; i < count && ifd + 2 + 12 * i + 12 <= end; ++i) {
        const entry = ifd + 2 + 12 * i;
        if (u16(entry) === 0x0112) return u16(entry + 8);
    }
    return 1;
}

// A JPEG's size from its frame header, upright by its Exif orientation.
function jpegSize(bytes) {
    let orientation = 1;
    let at = 2;
    while (at + 9 < bytes.length) {
        if (bytes[at] !== 0xFF) return null;
        const marker = bytes[at + 1];
        if (marker === 0xFF) { ++at; continue; }
        const length = u16be(bytes, at + 2);
        if (marker === 0xE1) orientation = exifOrientation(bytes, at + 4, Math.min(at + 2 + length, bytes.length));
        const frame = marker >= 0xC0 && marker <= 0xCF && marker !== 0xC4 && marker !== 0xC8 && marker !== 0xCC;
        if (frame) {
            const height = u16be(bytes, at + 5);
            const width = u16be(bytes, at + 7);
            return orientation >= 5 && orientation <= 8 ? { width: height, height: width } : { width, height };
        }
        at += 2 + length;
    }
    return null;
}

// The picture's size (upright) from its header, where its kind has one the
// page reads; null otherwise.
async function headerSize(blob, kind, head) {
    if (kind === "PNG" && head.length >= 24 && startsWith(head, 12, "IHDR")) return { width: u32be(head, 16), height: u32be(head, 20) };
    if (kind === "GIF" && head.length >= 10) return { width: u16le(head, 6), height: u16le(head, 8) };
    if (kind === "BMP") return bmpSize(head);
    if (kind === "WebP") return webpSize(head);
    if (kind === "JPEG") return jpegSize(new Uint8Array(await blob.slice(0, kJpegHeaderSearch).arrayBuffer()));
    return null;
}

// The size the browser gives an image element, upright.
function decodedSize(blob) {
    return new Promise((resolve, reject) => {
        const image = new Image();
        const url = URL.createObjectURL(blob);
        image.onload = () => { URL.revokeObjectURL(url); resolve({ width: image.naturalWidth, height: image.naturalHeight }); };
        image.onerror = () => { URL.revokeObjectURL(url); reject(new Error("undecodable")); };
        image.src = url;
    });
}

// What the page knows of a picture file before it decodes it: its kind
// ("" when none it knows) and its upright size (null when it cannot tell).
async function examinePicture(blob) {
    // The core tells the kind, as it does for the desktop's files.
    const head = new Uint8Array(await blob.slice(0, core.pictureKindHeadBytes()).arrayBuffer());
    const kind = core.pictureKindOf(head);
    let size = await headerSize(blob, kind, head).catch(() => null);
    if (!size || !(size.width > 0 && size.height > 0)) size = await decodedSize(blob).catch(() => null);
    return { kind, size };
}

// The scale a picture of `size` is decoded at: whole up to the budget,
// else as small as the budget asks while its shorter side still covers
// `screenSide` (the longest side of any screen it may be fitted to).
function decodeScale(size, screenSide) {
    const pixels = size.width * size.height;
    if (pixels <= kWholePicturePixels) return 1;
    const byBudget = Math.sqrt(kWholePicturePixels / pixels);
    const byScreen = screenSide / Math.min(size.width, size.height);
    return Math.min(1, Math.max(byBudget, byScreen));
}

// The picture decoded by the browser, upright and in sRGB, at `size` scaled
// by `scale`: an ImageBitmap, or null when the browser cannot decode it.
async function decodePicture(blob, size, scale) {
    const options = { imageOrientation: "from-image", premultiplyAlpha: "none", colorSpaceConversion: "default" };
    if (scale < 1) {
        options.resizeWidth = Math.max(1, Math.round(size.width * scale));
        options.resizeHeight = Math.max(1, Math.round(size.height * scale));
        options.resizeQuality = "high";
    }
    try {
        return await createImageBitmap(blob, options);
    } catch (e) {
        return null;
    }
}

// The page's module, taken out of the built page as the page's script
// takes it (base64, then deflate), and instantiated with no imports.
import fs from "node:fs";
import zlib from "node:zlib";

// The module's bytes in the page at `pagePath`.
export function moduleBytes(pagePath) {
  const page = fs.readFileSync(pagePath, "utf8");
  const found = page.match(/const moduleText = "([A-Za-z0-9+/=]*)"/);
  if (!found) throw new Error(`${pagePath}: no module in the page's script`);
  const bytes = zlib.inflateRawSync(Buffer.from(found[1], "base64"));
  const size = page.match(/const moduleSize = (\d+);/);
  if (!size || Number(size[1]) !== bytes.length) throw new Error(`${pagePath}: the module's size is not ${bytes.length}`);
  return bytes;
}

// The module's exports, with helpers on its buffers: write(text) puts a
// text into the field buffer and gives its length; utf16(pointer, length)
// reads one out.
export async function instantiate(bytes) {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  const e = instance.exports;
  if (e._initialize) e._initialize();
  const write = (text) => {
    const field = new Uint16Array(e.memory.buffer, e.field(), e.field_capacity());
    for (let i = 0; i < text.length; ++i) field[i] = text.charCodeAt(i);
    return text.length;
  };
  const utf16 = (pointer, length) => {
    const units = new Uint16Array(e.memory.buffer, pointer, length);
    let s = "";
    for (let i = 0; i < units.length; i += 4096) s += String.fromCharCode.apply(null, units.subarray(i, i + 4096));
    return s;
  };
  return { e, write, utf16 };
}

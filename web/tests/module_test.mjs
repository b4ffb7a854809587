// The page's module under Node:
//   module_test.mjs imports PAGE             it imports nothing, and the
//                                            page's field takes no more
//                                            than the module's buffer
//   module_test.mjs same PAGE NATIVE_TEXTS   for seeded random texts and
//                                            values, its reading, writing
//                                            and Calculate give what the
//                                            native build gives
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { instantiate, moduleBytes } from "./page_module.mjs";

const [mode, pagePath, nativeTexts] = process.argv.slice(2);
const bytes = moduleBytes(pagePath);

if (mode === "imports") {
  const imports = WebAssembly.Module.imports(new WebAssembly.Module(bytes));
  assert.deepEqual(imports, [], `the module imports ${JSON.stringify(imports)}`);
  const { e } = await instantiate(bytes);
  const maxlength = fs.readFileSync(pagePath, "utf8").match(/<input [^>]*maxlength="(\d+)"/);
  assert.ok(maxlength, "the entry field has no maxlength");
  assert.equal(Number(maxlength[1]), e.field_capacity(), "the field's limit and the module's buffer differ");
  console.log(`module: ${bytes.length} bytes, no imports; field of ${e.field_capacity()} units`);
} else if (mode === "same") {
  const { e, write, utf16 } = await instantiate(bytes);
  // Seeds and counts: about 8,000 texts (both separators) and 4,000 values.
  let texts = 0, values = 0, mismatches = 0;
  for (const seed of [20270104, 7050]) {
    const out = execFileSync(nativeTexts, ["2000", String(seed)], { maxBuffer: 1 << 30 }).toString("utf8");
    for (const line of out.split("\n")) {
      if (line === "") continue;
      const f = line.split("\t");
      const report = (what, got, want) => {
        if (++mismatches <= 10) console.error(`differs: ${what}\n  module: ${JSON.stringify(got)}\n  native: ${JSON.stringify(want)}`);
      };
      if (f[0] === "t") {
        const [, separator, text, read, answer] = f;
        const sep = separator.charCodeAt(0);
        let length = write(text);
        let got = "-";
        if (e.number_text_read(length, sep) === 1) {
          const view = new DataView(e.memory.buffer, e.read_value(), 12);
          got = view.getBigUint64(0, true).toString(16).padStart(16, "0") + ":" +
                view.getUint32(8, true).toString(16).padStart(4, "0");
        }
        if (got !== read) report(`reading ${JSON.stringify(text.slice(0, 80))} with ${separator}`, got, read);
        length = write(text);
        e.calculate(length, sep);
        const texts_ = utf16(e.answer(), e.answer_length());
        if (texts_ !== answer) report(`Calculate on ${JSON.stringify(text.slice(0, 80))} with ${separator}`, texts_, answer);
        ++texts;
      } else if (f[0] === "w") {
        const [, bits, point, comma] = f;
        const value = new DataView(new BigUint64Array([BigInt("0x" + bits)]).buffer).getFloat64(0, true);
        for (const [sep, want] of [[".", point], [",", comma]]) {
          const got = utf16(e.written(), e.number_text_write(value, sep.charCodeAt(0)));
          if (got !== want) report(`writing the double ${bits} with ${sep}`, got, want);
        }
        ++values;
      } else {
        throw new Error(`native_texts printed: ${line.slice(0, 80)}`);
      }
    }
  }
  assert.ok(texts >= 8000 && values >= 4000, `only ${texts} texts and ${values} values compared`);
  assert.equal(mismatches, 0, `${mismatches} of ${texts} texts and ${values} values differ`);
  console.log(`the same as the native build: ${texts} texts, ${values} values`);
} else {
  throw new Error("usage: module_test.mjs imports PAGE | same PAGE NATIVE_TEXTS");
}

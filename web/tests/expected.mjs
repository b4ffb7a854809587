// The window's results as the tests expect them, read from their one
// hand-written home, window/tests/expected_results.txt (the C++ tests read
// it through the window's test kit, the Python ones through
// window/testkit/expected.py).
//   results("7050", ",")       -> ["L: 40,49 m.", "A: 30,37 m.", "B: 10,12 m.", "R = 75 Om."]
//   announcement("7050", ",")  -> "Частота 7050 кГц: L: 40,49 m. ... R = 75 Om."
// A key or frequency the file lacks, or holds twice, throws.
import fs from "node:fs";

const file = new URL("../../window/tests/expected_results.txt", import.meta.url);
const lines = fs.readFileSync(file, "utf8").split("\n")
  .filter((line) => line.trim() !== "" && !line.startsWith("#"))
  .map((line) => line.split("\t"));

export function results(frequency, separator) {
  const found = lines.filter((f) => f[0] === "results" && f[1] === frequency && f[2] === separator);
  if (found.length !== 1 || found[0].length !== 7) {
    throw new Error(`${file.pathname}: no one line of four results for ${frequency} kHz with "${separator}"`);
  }
  return found[0].slice(3);
}

// `typed`: the frequency as typed, blanks dropped, where it differs from
// `frequency` but has the same results ("7050,5").
export function announcement(frequency, separator, typed = frequency) {
  const forms = lines.filter((f) => f[0] === "announcement");
  if (forms.length !== 1) throw new Error(`${file.pathname}: ${forms.length} announcement lines, one expected`);
  return forms[0][1].replace("{typed}", typed).replace("{results}", results(frequency, separator).join(" "));
}

// The page's script: the window's two commands over the WebAssembly
// module (web/src/module.cpp), which the build puts below, deflated and
// in base64. Nothing is fetched: the module comes from this text.
"use strict";
(() => {
  const moduleText = "@MODULE@";
  const moduleSize = @MODULE_SIZE@;

  // The module's exports, once it is compiled: started at once, from the
  // page's head, while the browser reads and lays out the rest.
  let exports = null;
  async function loadModule() {
    let deflated;
    if (Uint8Array.fromBase64) {
      deflated = Uint8Array.fromBase64(moduleText);
    } else {
      const bytes = atob(moduleText);
      deflated = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; ++i) deflated[i] = bytes.charCodeAt(i);
    }
    // A stream of the page's own bytes (a Blob's would be read through the
    // browser's other processes).
    const stream = new ReadableStream({
      start(controller) {
        controller.enqueue(deflated);
        controller.close();
      },
    }).pipeThrough(new DecompressionStream("deflate-raw"));
    const bytes = await new Response(stream).arrayBuffer();
    if (bytes.byteLength !== moduleSize) throw new Error("the module's data is damaged");
    // Compiled at once: it is small.
    const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), {});
    if (instance.exports._initialize) instance.exports._initialize();
    exports = instance.exports;
  }
  const loaded = loadModule();

  // The decimal separator of the browser's language, read once: that of
  // its number format, "." when the language is unknown or its separator
  // is not a single character.
  const separator = (() => {
    try {
      const part = new Intl.NumberFormat(navigator.language || undefined)
        .formatToParts(1.5).find((p) => p.type === "decimal");
      if (part && part.value.length === 1) return part.value;
    } catch (e) {
      // an unknown language tag
    }
    return ".";
  })();
  const parsed = new Promise((resolve) => document.addEventListener("DOMContentLoaded", resolve, { once: true }));
  parsed.then(bindControls);
  Promise.all([loaded, parsed]).then(() => {
    // Ready for a calculation: the moment the benchmark measures.
    performance.mark("ready");
    document.documentElement.dataset.ready = "";
  });

  function bindControls() {
    const $ = (id) => document.getElementById(id);
    const edit = $("Edit1");
    const results = ["Label3", "Label4", "Label6", "Label7"].map($);
    const announcement = $("announcement");
    const errorBox = $("errorBox");

    // The texts of a Calculate on `text` (see calculate.h): the answer's
    // texts, and whether the text was a number.
    function calculate(text) {
      const capacity = exports.field_capacity();
      const length = Math.min(text.length, capacity);
      const field = new Uint16Array(exports.memory.buffer, exports.field(), capacity);
      for (let i = 0; i < length; ++i) field[i] = text.charCodeAt(i);
      const isNumber = exports.calculate(length, separator.charCodeAt(0)) === 1;
      const answer = new Uint16Array(exports.memory.buffer, exports.answer(), exports.answer_length());
      let joined = "";
      for (let i = 0; i < answer.length; i += 4096) {
        joined += String.fromCharCode.apply(null, answer.subarray(i, i + 4096));
      }
      return { isNumber, texts: joined.split("\0").slice(0, -1) };
    }

    // The control that had the focus before the error box, given it back
    // when the box closes.
    let focusBeforeError = null;
    function showError(message) {
      focusBeforeError = document.activeElement;
      $("errorText").textContent = message;
      errorBox.showModal();
      $("errorOk").focus();
    }
    $("errorOk").addEventListener("click", () => errorBox.close());
    errorBox.addEventListener("close", () => {
      if (focusBeforeError) focusBeforeError.focus();
    });

    function button1Click() {
      const { isNumber, texts } = calculate(edit.value);
      if (!isNumber) {
        showError(texts[0]);
        return;
      }
      results.forEach((label, i) => { label.textContent = texts[i]; });
      // Heard at each Calculate, the same text twice included: the region
      // is emptied first, and filled in the next frame.
      announcement.textContent = "";
      requestAnimationFrame(() => { announcement.textContent = texts[4]; });
    }
    $("Button1").addEventListener("click", () => {
      if (exports) button1Click();
      else loaded.then(button1Click);
    });

    // A page may close its own tab only where the browser lets it (a tab
    // opened by a script, or one that has shown nothing else); otherwise
    // the user is told so.
    $("Button2").addEventListener("click", () => {
      window.close();
      if (!window.closed) $("closeNote").hidden = false;
    });
  }
})();

#!/usr/bin/env python3
"""Makes the web page, one self-contained HTML file, from the window's own
sources: the title, the size, the controls' places, texts, colours,
accessible names and the Tab order from window/Unit1.ui, the drawing from
window/resources/antenna.svg, the page's frame, style and script from
web/page/, and the built module, deflated (RFC 1951) and in base64, inside the script.
The Content-Security-Policy names the hashes of the one style and the one
script and allows nothing else: no request of any kind.

    make_page.py UI SVG ICON PAGE_DIR MODULE OUTPUT

ICON is the program's icon (window/resources/icon/sloperwin.svg), the
page's icon too, so that no browser asks a server for one.

The same inputs give the same bytes.
"""
import base64
import hashlib
import html
import re
import sys
import xml.etree.ElementTree as ET
import zlib


def prop(widget, name):
    return widget.find(f"./property[@name='{name}']")


def string_prop(widget, name):
    p = prop(widget, name)
    if p is None:
        return None
    s = p.find("string")
    return (s.text or "") if s is not None else None


def bool_prop(widget, name):
    p = prop(widget, name)
    return p is not None and p.find("bool").text == "true"


def colour(widget):
    """The text colour of the active palette, as #rrggbb; None for the style's."""
    c = widget.find("./property[@name='palette']/palette/active/colorrole[@role='WindowText']/brush/color")
    if c is None:
        return None
    return "#" + "".join(f"{int(c.find(k).text):02x}" for k in ("red", "green", "blue"))


def geometry(widget):
    r = prop(widget, "geometry").find("rect")
    return [int(r.find(k).text) for k in ("x", "y", "width", "height")]


def u(n):
    """`n` pixels of the description in the face's unit."""
    return f"calc({n} * var(--u) / 100)"


def picture(svg_text, box_width, box_height):
    """The drawing fitted into the image's box as the window shows it: one
    factor for both directions, so that it fits whole, centred, its edges
    on whole pixels."""
    svg = re.sub(r"<\?xml[^>]*\?>\s*", "", svg_text).strip()
    svg = re.sub(r"<title>.*?</title>\s*", "", svg, flags=re.S)
    root = ET.fromstring(svg_text.encode())
    width, height = float(root.get("width")), float(root.get("height"))
    factor = min(box_width / width, box_height / height)
    shown_width, shown_height = round(width * factor), round(height * factor)
    left, top = (box_width - shown_width) // 2, (box_height - shown_height) // 2
    svg = svg.replace("<svg ", '<svg aria-hidden="true" focusable="false" ', 1)
    svg = re.sub(r' width="[^"]*" height="[^"]*"', f' width="{shown_width}" height="{shown_height}"', svg, count=1)
    # Blank runs between elements carry nothing.
    svg = re.sub(r">\s+<", "><", svg)
    return svg, left, top, shown_width, shown_height


def main():
    ui_path, svg_path, icon_path, page_dir, module_path, output = sys.argv[1:7]
    form = ET.parse(ui_path).getroot().find("widget")
    title = string_prop(form, "windowTitle")
    _, _, form_width, form_height = geometry(form)
    # The face's unit: one pixel of the description, less on a screen too
    # small for the face, more on one held upright (a phone), whose width
    # the face then fills; every place and size below is in it.
    # (It is a hundred of them: Firefox rounds the unit itself to a
    # sixtieth of a pixel, which a hundred pixels of the face make up to
    # a pixel and more.)
    rules = [f":root {{ --u: min(100px, calc(10000vw / {form_width}), calc(10000vh / {form_height})); }}",
             f"@media (orientation: portrait) {{ :root {{ --u: min(calc(10000vw / {form_width}), "
             f"calc(10000vh / {form_height})); }} }}",
             f"#TForm1 {{ width: {u(form_width)}; height: {u(form_height)}; }}"]
    controls = []
    for widget in form.findall("widget"):
        kind, name = widget.get("class"), widget.get("name")
        x, y, width, height = geometry(widget)
        text = string_prop(widget, "text") or ""
        accessible_name = string_prop(widget, "accessibleName")
        description = string_prop(widget, "accessibleDescription")
        rule = f"left: {u(x)}; top: {u(y)}; "
        attributes = f'id="{name}"'
        if description:
            attributes += f' aria-description="{html.escape(description)}"'
        if kind.endswith("TLabel"):
            autosize = bool_prop(widget, "autoSize")
            rule += f"height: {u(height)};" + ("" if autosize else f" width: {u(width)};")
            if colour(widget):
                rule += f" color: {colour(widget)};"
            classes = "control label" + (" autosize" if autosize else "")
            controls.append(f'<div {attributes} class="{classes}">{html.escape(text)}</div>')
        elif kind.endswith("TButton"):
            rule += f"width: {u(width)}; height: {u(height)};"
            label = f' aria-label="{html.escape(accessible_name)}"' if accessible_name else ""
            controls.append(f'<button {attributes} class="control" type="button"{label}>{html.escape(text)}</button>')
        elif kind == "QLineEdit":
            rule += f"width: {u(width)}; height: {u(height)};"
            limit = prop(widget, "maxLength")
            maxlength = f' maxlength="{limit.find("number").text}"' if limit is not None else ""
            label = f' aria-label="{html.escape(accessible_name)}"' if accessible_name else ""
            controls.append(f'<input {attributes} class="control" type="text" autocomplete="off" '
                            f'spellcheck="false"{maxlength}{label}>')
        elif kind.endswith("TImage"):
            rule += f"width: {u(width)}; height: {u(height)};"
            with open(svg_path, encoding="utf-8") as f:
                svg, left, top, shown_width, shown_height = picture(f.read(), width, height)
            rules.append(f"#{name} svg {{ left: {u(left)}; top: {u(top)}; width: {u(shown_width)}; "
                         f"height: {u(shown_height)}; }}")
            label = f' aria-label="{html.escape(accessible_name)}"' if accessible_name else ""
            controls.append(f'<div {attributes} class="control image" role="img"{label}>{svg}</div>')
        else:
            sys.exit(f"make_page: a control of a kind the page does not draw: {kind} {name}")
        rules.append(f"#{name} {{ {rule} }}")
    # The Tab order is the order of the focusable controls in the page,
    # which is the order in which the description creates them.
    focusable = [w.get("name") for w in form.findall("widget")
                 if w.get("class").endswith("TButton") or w.get("class") == "QLineEdit"]
    tab_order = [t.text for t in ET.parse(ui_path).getroot().findall("./tabstops/tabstop")]
    if tab_order and focusable != tab_order:
        sys.exit(f"make_page: the description's Tab order {tab_order} is not its order of creation {focusable}")

    def read(name):
        with open(f"{page_dir}/{name}", encoding="utf-8") as f:
            return f.read()

    style = read("page.css").strip() + "\n" + "\n".join(rules) + "\n"
    with open(module_path, "rb") as f:
        module = f.read()
    deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = base64.b64encode(deflater.compress(module) + deflater.flush()).decode()
    script = (read("sloper.js").replace('"@MODULE@"', f'"{deflated}"')
              .replace("@MODULE_SIZE@", str(len(module))))

    def sha256(text):
        return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"

    csp = (f"default-src 'none'; script-src {sha256(script)} 'wasm-unsafe-eval'; style-src {sha256(style)}; "
           "img-src data:; base-uri 'none'; form-action 'none'")
    with open(icon_path, "rb") as f:
        icon = "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode()
    page = (read("page.html").replace("@CSP@", csp).replace("@TITLE@", html.escape(title)).replace("@ICON@", icon)
            .replace("@STYLE@", style).replace("@CONTROLS@", "\n".join(controls)).replace("@SCRIPT@", script))
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes the office test documents from the .txt files next to this script.

Run: /usr/bin/python3 make_fixtures.py [hyphen]   (needs LibreOffice,
python3-uno and hyphen-hu; "hyphen" makes the hyphenated documents only)
It starts its own headless LibreOffice with a throw-away profile, opens each
UTF-8 text file, sets fonts and page headers, and saves the documents here.
"""

import os
import sys
import shutil
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))


def props(**kw):
    out = []
    for name, value in kw.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        out.append(p)
    return tuple(out)


def url(name):
    return uno.systemPathToFileUrl(os.path.join(HERE, name))


def load_text(desktop, name):
    return desktop.loadComponentFromURL(
        url(name), "_blank", 0,
        props(Hidden=True, FilterName="Text (encoded)", FilterOptions="UTF8,LF"))


def set_font(doc, font, size):
    cursor = doc.getText().createTextCursor()
    cursor.gotoStart(False)
    cursor.gotoEnd(True)
    cursor.CharFontName = font
    cursor.CharHeight = size


def justify(doc):
    cursor = doc.getText().createTextCursor()
    cursor.gotoStart(False)
    cursor.gotoEnd(True)
    cursor.ParaAdjust = 2  # BLOCK: both edges even


def hyphenate(doc):
    """Hungarian text with the word processor's automatic hyphenation on."""
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    locale.Language = "hu"
    locale.Country = "HU"
    cursor = doc.getText().createTextCursor()
    cursor.gotoStart(False)
    cursor.gotoEnd(True)
    cursor.CharLocale = locale
    cursor.ParaIsHyphenation = True


def make_hyphenated(desktop):
    doc = load_text(desktop, "hyphen.txt")
    hyphenate(doc)
    # In this font the justified first line ends "kilencedi -": the hyphen
    # drawn apart from its word.
    set_font(doc, "DejaVu Sans", 10.0)
    save(doc, "hyphen_left.docx", "MS Word 2007 XML")
    justify(doc)
    save(doc, "hyphen_justified.docx", "MS Word 2007 XML")
    doc.close(True)


def set_header(doc, lines):
    style = doc.StyleFamilies.getByName("PageStyles").getByName("Standard")
    style.HeaderIsOn = True
    style.HeaderText.setString("\n".join(lines))


def save(doc, name, filter_name, **extra):
    doc.storeToURL(url(name), props(FilterName=filter_name, Overwrite=True, **extra))


def main():
    profile = tempfile.mkdtemp(prefix="billora-fixtures-")
    pipe = "billorafixtures%d" % os.getpid()
    proc = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "--accept=pipe,name=%s;urp;" % pipe])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(600):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except Exception:
            time.sleep(0.1)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    try:
        make_hyphenated(desktop)
        if sys.argv[1:] == ["hyphen"]:
            return
        doc = load_text(desktop, "plain.txt")
        save(doc, "plain.docx", "MS Word 2007 XML")
        save(doc, "plain.odt", "writer8")
        # The password goes in as the document's encryption on saving.
        save(doc, "locked.odt", "writer8", Password="titok")
        save(doc, "plain.doc", "MS Word 97")
        save(doc, "locked.doc", "MS Word 97", Password="titok")
        doc.close(True)

        doc = load_text(desktop, "courier.txt")
        set_font(doc, "Courier New", 12.0)
        set_header(doc, ["Kiss Anna 9.A", "2026.12.13."])
        save(doc, "courier.odt", "writer8")
        doc.close(True)

        doc = load_text(desktop, "header.txt")
        set_header(doc, ["Nagy Péter 10.B", "2026.12.13."])
        save(doc, "header.docx", "MS Word 2007 XML")
        doc.close(True)

        doc = load_text(desktop, "header.txt")
        justify(doc)
        save(doc, "justified.docx", "MS Word 2007 XML")
        doc.close(True)

        doc = load_text(desktop, "long.txt")
        set_header(doc, ["Kiss Anna 9.A", "2026.12.13."])
        save(doc, "long.docx", "MS Word 2007 XML")
        doc.close(True)

        with open(os.path.join(HERE, "plain.docx"), "rb") as f:
            data = f.read()
        with open(os.path.join(HERE, "broken.docx"), "wb") as f:
            f.write(data[: len(data) // 3])
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        proc.wait(timeout=30)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()

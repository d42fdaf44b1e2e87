#!/usr/bin/python3
"""Serves document conversions from one headless LibreOffice over UNO.

Usage: billora-office-worker.py SOFFICE PROFILE_DIR START_TIMEOUT_MS

Protocol: one request per line on stdin, one answer per line on stdout.
Fields are separated by TAB; text fields are the hex of their UTF-8 bytes, so
no path or message can break a line.
  start-up answer   READY <version> | ERR <kind> <detail>
  CONVERT <source> <n> then n triples
                    <export path> <page: - | l,r,t,b in cm> <page headers and footers: 1 | 0>
  answer            OK <version> <left mm/100> <right mm/100> <courier 0|1> <header>
                    | ERR <kind> <detail>
  kinds: NotStarted TimedOut Crashed Unreadable PasswordProtected CannotWrite
On end of input the instance is closed and the worker exits.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

import uno
from com.sun.star.beans import PropertyValue


def enc(text):
    return text.encode("utf-8", "replace").hex()


def dec(field):
    return bytes.fromhex(field).decode("utf-8", "replace")


class CallerGone(Exception):
    """Nobody reads the answers any more."""


def say(*fields):
    try:
        sys.stdout.write("\t".join(fields) + "\n")
        sys.stdout.flush()
    except (BrokenPipeError, OSError) as e:
        raise CallerGone() from e


def watch_caller(office):
    """Ends LibreOffice and the whole group once the caller is gone, even
    when it was killed outright in the middle of a job."""
    caller = os.getppid()
    while True:
        time.sleep(0.5)
        if os.getppid() == caller:
            continue
        try:
            office.kill()
        finally:
            # Only a group of our own is ended, never a shell's.
            if os.getpgid(0) == os.getpid():
                os.killpg(0, signal.SIGKILL)
            os._exit(1)


def props(**kw):
    out = []
    for name, value in kw.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        out.append(p)
    return tuple(out)


FILTERS = {
    ".rtf": ("Rich Text Format", None),
    ".pdf": ("writer_pdf_Export", None),
    ".txt": ("Text (encoded)", "UTF8,LF"),
    ".odt": ("writer8", None),
    ".docx": ("MS Word 2007 XML", None),
}


class Failure(Exception):
    def __init__(self, kind, detail):
        super().__init__(detail)
        self.kind = kind
        self.detail = detail


def is_rtf(head):
    """Whether the file's first bytes are RTF; it may start with a byte-order
    mark or blank lines, which LibreOffice's own detection does not pass."""
    start = head[3:] if head.startswith(b"\xef\xbb\xbf") else head
    return start.lstrip().startswith(b"{\\rtf")


def read_head(path):
    try:
        with open(path, "rb") as f:
            return f.read(1 << 16)
    except OSError:
        return b""


def plain_text_charset(path):
    """The character set to read a plain-text file in ("UTF8" or "MS_1250"),
    or None when the file is not plain text."""
    try:
        with open(path, "rb") as f:
            head = f.read(1 << 20)
    except OSError:
        return None
    if not head or b"\0" in head:
        return None
    if is_rtf(head):
        return None
    if head.startswith(b"PK\x03\x04") or head.startswith(b"\xd0\xcf\x11\xe0"):
        return None
    lowered = head.lstrip().lower()
    if lowered.startswith(b"<") or lowered.startswith(b"\xef\xbb\xbf<"):
        return None  # HTML or XML: LibreOffice's own detection knows better
    try:
        head.decode("utf-8")
        return "UTF8"
    except UnicodeDecodeError as e:
        # A file cut inside a multi-byte letter is still UTF-8.
        if e.start >= len(head) - 3 and len(head) == (1 << 20):
            return "UTF8"
        return "MS_1250"


def word97_encrypted(data):
    """Whether an OLE file holds a Word 97-2003 document whose file
    information block says it is encrypted (fEncrypted)."""
    try:
        sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        fat_sectors = struct.unpack_from("<I", data, 0x2C)[0]
        first_dir = struct.unpack_from("<I", data, 0x30)[0]
        mini_cutoff = struct.unpack_from("<I", data, 0x38)[0]
        difat = struct.unpack_from("<109I", data, 0x4C)[:min(fat_sectors, 109)]
        fat = []
        for s in difat:
            at = (s + 1) * sector
            fat.extend(struct.unpack_from("<%dI" % (sector // 4), data, at))
        mini_shift = struct.unpack_from("<H", data, 0x20)[0]

        def chain(first):
            out, at = [], first
            while at < len(fat) and at not in out:
                out.append(at)
                at = fat[at]
            return out

        root_chain = None
        current, seen = first_dir, set()
        while current < 0xFFFFFFFA and current not in seen:
            seen.add(current)
            base = (current + 1) * sector
            for k in range(sector // 128):
                entry = base + 128 * k
                length = struct.unpack_from("<H", data, entry + 0x40)[0]
                name = data[entry:entry + max(0, length - 2)].decode("utf-16-le", "replace")
                start, size = struct.unpack_from("<II", data, entry + 0x74)
                if root_chain is None:
                    root_chain = chain(start)  # the first entry: the mini stream
                if name != "WordDocument":
                    continue
                if size < mini_cutoff:
                    # A small document lives in the mini stream.
                    offset = start << mini_shift
                    fib = (root_chain[offset // sector] + 1) * sector + offset % sector
                else:
                    fib = (start + 1) * sector
                ident, = struct.unpack_from("<H", data, fib)
                flags, = struct.unpack_from("<H", data, fib + 0x0A)
                return ident == 0xA5EC and bool(flags & 0x0100)
            current = fat[current] if current < len(fat) else 0xFFFFFFFE
    except (struct.error, IndexError):
        pass
    return False


def looks_encrypted(path):
    """Whether the file is a password-protected document."""
    try:
        with open(path, "rb") as f:
            head = f.read(8)
            if head == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
                # OOXML with a password is an OLE file holding these streams.
                data = head + f.read()
                return ("EncryptedPackage".encode("utf-16-le") in data or
                        "EncryptionInfo".encode("utf-16-le") in data or
                        word97_encrypted(data))
        if zipfile.is_zipfile(path):
            with zipfile.ZipFile(path) as z:
                if "META-INF/manifest.xml" in z.namelist():
                    return b"encryption-data" in z.read("META-INF/manifest.xml")
    except Exception:
        pass
    return False


class Office:
    def __init__(self, soffice, profile, start_timeout_ms):
        self.soffice = soffice
        self.profile = profile
        self.start_timeout = start_timeout_ms / 1000.0
        self.proc = None
        self.desktop = None
        self.version = ""

    def start(self):
        self.stop()
        pipe = "billora%d_%d" % (os.getpid(), int(time.time() * 1000) % 1000000)
        os.makedirs(self.profile, exist_ok=True)
        profile_url = uno.systemPathToFileUrl(os.path.abspath(self.profile))
        try:
            self.proc = subprocess.Popen(
                [self.soffice, "-env:UserInstallation=" + profile_url, "--headless",
                 "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                 "--accept=pipe,name=%s;urp;" % pipe],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
        except OSError as e:
            raise Failure("NotStarted", "cannot run %s: %s" % (self.soffice, e))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + self.start_timeout
        ctx = None
        while ctx is None:
            try:
                ctx = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                # The launcher stays until LibreOffice itself ends, so once it
                # is gone nothing will ever answer.
                if self.proc.poll() is not None:
                    raise Failure("NotStarted",
                                  "LibreOffice ended at start (%d)" % self.proc.returncode)
                if time.monotonic() > deadline:
                    raise Failure("NotStarted", "LibreOffice did not start in time")
                time.sleep(0.1)
        smgr = ctx.ServiceManager
        self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        try:
            cp = smgr.createInstanceWithContext(
                "com.sun.star.configuration.ConfigurationProvider", ctx)
            access = cp.createInstanceWithArguments(
                "com.sun.star.configuration.ConfigurationAccess",
                props(nodepath="/org.openoffice.Setup/Product"))
            self.version = access.getByName("ooSetupVersionAboutBox") or ""
            extension = access.getByName("ooSetupExtension") or ""
            if extension and not extension.startswith("."):
                extension = "." + extension
            if extension and self.version.count(".") < 2:
                self.version += extension
        except Exception:
            self.version = ""

    def alive(self):
        if self.desktop is None:
            return False
        try:
            self.desktop.getComponents()
            return True
        except Exception:
            return False

    def kill(self):
        proc = self.proc
        if proc is not None:
            try:
                proc.kill()
            except Exception:
                pass

    def stop(self):
        polite = False
        if self.desktop is not None:
            try:
                self.desktop.terminate()
                polite = True
            except Exception:
                pass
        self.desktop = None
        if self.proc is not None:
            try:
                if not polite:
                    self.proc.kill()
                self.proc.wait(timeout=5)
            except Exception:
                self.proc.kill()
                try:
                    self.proc.wait(timeout=5)
                except Exception:
                    pass
        self.proc = None

    def convert(self, source, exports):
        if not self.alive():
            self.start()
        if not os.path.isfile(source):
            raise Failure("Unreadable", "no such file: " + source)
        if looks_encrypted(source):
            raise Failure("PasswordProtected", "the document is password protected")
        head = read_head(source)
        if is_rtf(head) and not head.startswith(b"{\\rtf"):
            # LibreOffice reads RTF only from its first byte: it gets a copy
            # without what comes before.
            aside = tempfile.mkdtemp(prefix="billora-rtf-")
            try:
                with open(source, "rb") as f:
                    data = f.read()
                copy = os.path.join(aside, "source.rtf")
                with open(copy, "wb") as f:
                    f.write(data[data.index(b"{\\rtf"):])
                return self.open_and_store(copy, exports)
            finally:
                shutil.rmtree(aside, ignore_errors=True)
        return self.open_and_store(source, exports)

    def open_and_store(self, source, exports):
        url = uno.systemPathToFileUrl(os.path.abspath(source))
        load_props = dict(Hidden=True, ReadOnly=True, Password="", MacroExecutionMode=0,
                          UpdateDocMode=0)
        text_charset = plain_text_charset(source)
        if text_charset:
            # LibreOffice would read a plain text in the locale's character
            # set; Hungarian texts from Windows are CP1250.
            load_props.update(FilterName="Text (encoded)",
                              FilterOptions=text_charset + ",CRLF,,,")
        try:
            # An empty password and no interaction handler: a protected file
            # fails to load instead of asking. Students' documents run no
            # macros and fetch no linked content.
            doc = self.desktop.loadComponentFromURL(
                url, "_blank", 0, props(**load_props))
        except Exception as e:
            if not self.alive():
                raise Failure("Crashed", "LibreOffice ended while opening: %s" % e)
            text = str(e).lower()
            if "password" in text or "encrypt" in text:
                raise Failure("PasswordProtected", "the document is password protected")
            raise Failure("Unreadable", "cannot open: %s" % type(e).__name__)
        if doc is None or not hasattr(doc, "getText") or not hasattr(doc, "StyleFamilies"):
            if doc is not None:
                try:
                    doc.close(True)
                except Exception:
                    pass
            if not self.alive():
                raise Failure("Crashed", "LibreOffice ended while opening")
            raise Failure("Unreadable", "not a text document")
        try:
            facts = self.facts(doc)
            for path, page, headers in exports:
                if page is not None:
                    self.set_page(doc, page)
                if headers:
                    self.store(doc, path)
                else:
                    kept = self.hide_headers(doc)
                    try:
                        self.store(doc, path)
                    finally:
                        self.show_headers(doc, kept)
            return facts
        finally:
            try:
                doc.close(True)
            except Exception:
                pass

    def facts(self, doc):
        text = doc.getText()
        cursor = text.createTextCursor()
        cursor.gotoStart(False)
        styles = doc.StyleFamilies.getByName("PageStyles")
        style_name = cursor.PageStyleName or "Standard"
        style = styles.getByName(style_name)
        left, right = style.LeftMargin, style.RightMargin
        header = ""
        if style.HeaderIsOn:
            header = style.HeaderText.getString().replace("\r\n", "\n").replace("\r", "\n")
        whole = text.getString()
        courier = True
        if len(whole) > 2:
            cursor.gotoEnd(False)
            cursor.goLeft(2, False)
            cursor.goRight(1, True)
            name = cursor.CharFontName or ""
            courier = "Courier New" in name and abs(cursor.CharHeight - 12.0) < 0.01
        return left, right, courier, header

    def set_page(self, doc, page):
        l, r, t, b = page
        styles = doc.StyleFamilies.getByName("PageStyles")
        for name in styles.getElementNames():
            style = styles.getByName(name)
            style.IsLandscape = False
            style.Width = 21000
            style.Height = 29700
            style.LeftMargin = int(round(l * 1000))
            style.RightMargin = int(round(r * 1000))
            style.TopMargin = int(round(t * 1000))
            style.BottomMargin = int(round(b * 1000))

    def hide_headers(self, doc):
        """Turns page headers and footers off on every page style; returns
        what was on, for show_headers."""
        kept = []
        styles = doc.StyleFamilies.getByName("PageStyles")
        for name in styles.getElementNames():
            style = styles.getByName(name)
            kept.append((style, style.HeaderIsOn, style.FooterIsOn))
            style.HeaderIsOn = False
            style.FooterIsOn = False
        return kept

    def show_headers(self, doc, kept):
        for style, header, footer in kept:
            style.HeaderIsOn = header
            style.FooterIsOn = footer

    def store(self, doc, path):
        ext = os.path.splitext(path)[1].lower()
        if ext not in FILTERS:
            raise Failure("CannotWrite", "unknown export format: " + path)
        name, options = FILTERS[ext]
        kw = {"FilterName": name, "Overwrite": True}
        if options:
            kw["FilterOptions"] = options
        try:
            doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)), props(**kw))
        except Exception as e:
            if not self.alive():
                raise Failure("Crashed", "LibreOffice ended while saving")
            raise Failure("CannotWrite", "cannot write %s: %s" % (path, type(e).__name__))


def parse_page(field):
    if field == "-":
        return None
    return tuple(float(x) for x in field.split(","))


def main():
    if len(sys.argv) != 4:
        say("ERR", "NotStarted", enc("usage: worker SOFFICE PROFILE START_TIMEOUT_MS"))
        return 2
    office = Office(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    threading.Thread(target=watch_caller, args=(office,), daemon=True).start()
    try:
        try:
            office.start()
            say("READY", enc(office.version))
        except Failure as f:
            say("ERR", f.kind, enc(f.detail))
            return 1
        for line in sys.stdin:
            serve(office, line)
    except CallerGone:
        return 1
    finally:
        office.stop()
    return 0


def serve(office, line):
    fields = line.rstrip("\n").split("\t")
    try:
        if fields[0] != "CONVERT":
            raise Failure("Unreadable", "unknown request")
        source = dec(fields[1])
        count = int(fields[2])
        exports = []
        for i in range(count):
            at = 3 + 3 * i
            exports.append((dec(fields[at]), parse_page(fields[at + 1]), fields[at + 2] != "0"))
        left, right, courier, header = office.convert(source, exports)
        answer = ("OK", enc(office.version), "%d" % left, "%d" % right,
                  "1" if courier else "0", enc(header))
    except Failure as f:
        answer = ("ERR", f.kind, enc(f.detail.replace("\n", " ")))
    except Exception as e:
        kind = "Crashed" if not office.alive() else "Unreadable"
        answer = ("ERR", kind, enc("%s: %s" % (type(e).__name__, str(e).replace("\n", " "))))
    say(*answer)


if __name__ == "__main__":
    sys.exit(main())

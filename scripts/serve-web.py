#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder on 127.0.0.1 as a static host should serve the game:
HTTP/1.1, .wasm as application/wasm, text compressed with gzip when the
browser takes it, and every response revalidated by an ETag made from the
file's bytes, so a new version is seen at once, even one written under the
same date, and an unchanged file is not sent twice.
Only regular files inside the folder are served, never a link out of it or
a folder's listing; a bad request gets a 4xx, and a client that leaves early
is no news. Every request is bounded: its head in bytes and in time, and a
body sent with a GET is read and dropped, never taken for a request.
A signal ends it quietly; --parent PID ends it when that process is gone,
however it went, and --remove-folder removes the folder when it ends.
Usage: serve-web.py [--intro TEXT] [--parent PID] [--remove-folder] <folder> <port>
(port 0 picks a free one). The first line printed is the address, after TEXT
if given."""
import os
import signal
import sys


def quit_at_once(number, _frame):
    os._exit(128 + number)


# Until the server runs there is nothing to clean up: a signal just ends it.
for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(number, quit_at_once)

import argparse  # noqa: E402
import errno  # noqa: E402
import gzip  # noqa: E402
import hashlib  # noqa: E402
import html  # noqa: E402
import http.client  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import socket  # noqa: E402
import stat  # noqa: E402
import time  # noqa: E402
from functools import lru_cache, partial  # noqa: E402
from http import HTTPStatus  # noqa: E402
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer  # noqa: E402
from urllib.parse import unquote, urlsplit  # noqa: E402

COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".txt", ".svg"}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png", ".webp": "image/webp",
         ".ico": "image/x-icon"}


# A browser's head is a few kilobytes; one far larger is refused, not held.
HEAD_BYTES = 64 * 1024
# From its first byte, a request's head must arrive within this time.
HEAD_SECONDS = 10
# A GET's body, which means nothing here, is read and dropped up to this size.
BODY_BYTES = 64 * 1024


class HeadTooLarge(http.client.LineTooLong):
    def __init__(self):
        http.client.HTTPException.__init__(self, f"a head over {HEAD_BYTES} bytes")


class Reader:
    """The connection's input, read against a deadline and a byte budget
    while a request's head arrives: no single slow byte resets the clock."""

    def __init__(self, stream, connection):
        self.stream, self.connection = stream, connection
        self.deadline, self.budget = None, None

    def begin(self):
        self.deadline = time.monotonic() + HEAD_SECONDS

    def count(self):
        # The request line has a limit of its own; the budget is for the headers.
        self.budget = HEAD_BYTES

    def end(self):
        self.deadline, self.budget = None, None

    def _wait(self):
        if self.deadline is not None:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the request's head took too long")
            self.connection.settimeout(left)
        return self.stream.peek(1)

    def peek(self, size=1):
        return self.stream.peek(size)

    def readline(self, limit=-1):
        line = bytearray()
        while limit < 0 or len(line) < limit:
            data = self._wait()
            if not data:
                break
            if limit >= 0:
                data = data[:limit - len(line)]
            newline = data.find(b"\n")
            line += self.stream.read(len(data) if newline < 0 else newline + 1)
            if newline >= 0:
                break
        if self.budget is not None:
            self.budget -= len(line)
            if self.budget < 0:
                raise HeadTooLarge()
        return bytes(line)

    def read(self, size):
        data = bytearray()
        while len(data) < size:
            chunk = self._wait() and self.stream.read1(size - len(data))
            if not chunk:
                break
            data += chunk
        return bytes(data)

    def close(self):
        self.stream.close()


@lru_cache(maxsize=64)
def compressed(digest, body):
    """A file's gzip body, made once per version of its bytes."""
    return gzip.compress(body, 9, mtime=0)


def takes_gzip(accepted):
    """Whether an Accept-Encoding value takes gzip: named, or by *, with a q above 0."""
    weights = {}
    for item in accepted.split(","):
        name, *parameters = [part.strip() for part in item.split(";")]
        weight = 1.0
        for parameter in parameters:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if name:
            weights[name.lower()] = weight
    for name in ("gzip", "x-gzip", "*"):
        if name in weights:
            return weights[name] > 0
    return False


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # A request without a version still gets a status line with its error.
    default_request_version = "HTTP/1.0"
    server_version = "serve-web"
    # An idle connection is closed, so keep-alive holds no thread for long.
    timeout = 30

    def __init__(self, *args, folder, **kwargs):
        self.folder = folder
        super().__init__(*args, **kwargs)

    def setup(self):
        super().setup()
        self.rfile = Reader(self.rfile, self.connection)

    def handle_one_request(self):
        # Idle between requests for up to the timeout; once a request has
        # begun, its head has its own deadline and budget.
        self.connection.settimeout(self.timeout)
        try:
            begun = self.rfile.peek()
        except OSError:
            begun = b""
        if not begun:
            self.close_connection = True
            return
        self.rfile.begin()
        super().handle_one_request()

    def parse_request(self):
        self.rfile.count()
        if not super().parse_request():
            return False
        if self.command not in ("GET", "HEAD"):
            self.send_error(HTTPStatus.METHOD_NOT_ALLOWED, headers={"Allow": "GET, HEAD"})
            return False
        if not self.drop_body():
            return False
        self.rfile.end()
        self.connection.settimeout(self.timeout)
        return True

    def drop_body(self):
        """Reads a GET's body, if it has one, so it is not taken for the next request."""
        lengths = self.headers.get_all("Content-Length", [])
        if "Transfer-Encoding" in self.headers or len(lengths) > 1 or \
                (lengths and not re.fullmatch(r"[0-9]{1,18}", lengths[0].strip())):
            self.send_error(HTTPStatus.BAD_REQUEST, "No body is taken with a GET")
            return False
        size = int(lengths[0]) if lengths else 0
        if size > BODY_BYTES:
            self.send_error(HTTPStatus.REQUEST_ENTITY_TOO_LARGE)
            return False
        if len(self.rfile.read(size)) < size:
            self.close_connection = True
            return False
        return True

    def send_error(self, code, message=None, explain=None, headers=None):
        self.error_headers = headers or {}
        if code != HTTPStatus.NOT_FOUND:
            super().send_error(code, message, explain)
            return
        # A missing file is an answer like any other: the connection stays.
        short, long = self.responses[code]
        body = (self.error_message_format % {"code": code, "message": html.escape(message or short),
                                             "explain": html.escape(explain or long)}).encode()
        self.send_response(code, message)
        self.send_header("Content-Type", self.error_content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def end_headers(self):
        for name, value in getattr(self, "error_headers", {}).items():
            self.send_header(name, value)
        self.error_headers = {}
        super().end_headers()

    def file(self):
        """The regular file inside the folder the request names, or None."""
        target = urlsplit(self.path)
        if not self.path.startswith("/"):
            return None
        name = unquote(target.path, errors="strict")
        if "\0" in name:
            raise ValueError("a NUL in the path")
        if "\\" in name:
            return None
        parts = [part for part in name.split("/") if part]
        if any(part in (".", "..") for part in parts):
            return None
        if name.endswith("/"):
            parts.append("index.html")
        path = os.path.join(self.folder, *parts)
        # No link is followed: the path must be itself, inside the folder.
        if os.path.realpath(path) != path:
            return None
        try:
            status = os.lstat(path)
        except OSError:
            return None
        return path if stat.S_ISREG(status.st_mode) else None

    def do_GET(self, body=True):
        try:
            path = self.file()
        except (UnicodeDecodeError, ValueError):
            self.send_error(HTTPStatus.BAD_REQUEST)
            return
        if path is None:
            self.send_error(HTTPStatus.NOT_FOUND)
            return
        try:
            with open(path, "rb") as handle:
                content = handle.read()
        except OSError as error:
            # Out of descriptors the file is there all the same: try again soon.
            if error.errno in (errno.EMFILE, errno.ENFILE):
                self.send_error(HTTPStatus.SERVICE_UNAVAILABLE, headers={"Retry-After": "1"})
            else:
                self.send_error(HTTPStatus.NOT_FOUND)
            return
        digest = hashlib.sha256(content).hexdigest()
        extension = os.path.splitext(path)[1]
        encoding = None
        if extension in COMPRESSIBLE and takes_gzip(self.headers.get("Accept-Encoding", "")):
            content, encoding = compressed(digest, content), "gzip"
        tag = f'"{digest[:24]}{"-gz" if encoding else ""}"'
        # If-None-Match compares weakly: W/"x" matches "x".
        matching = [value.strip().removeprefix("W/") for value in self.headers.get("If-None-Match", "").split(",")]
        if tag in matching or "*" in matching:
            self.send_response(HTTPStatus.NOT_MODIFIED)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(content)))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if extension in COMPRESSIBLE:
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(content)

    def do_HEAD(self):
        self.do_GET(body=False)

    def log_message(self, *args):
        pass


class Stop(BaseException):
    """A signal or the parent's end: the server stops serving and cleans up.
    Not an Exception, which the server would take for a request's error."""


stopping = False


def stop(_number, _frame):
    # Once is enough: a second signal never breaks into the clean-up. A
    # handler runs between two steps of the main thread, so a flag will do.
    global stopping
    if not stopping:
        stopping = True
        raise Stop


class Server(ThreadingHTTPServer):
    daemon_threads = True
    # Connections a crowd opens at once wait to be taken, not dropped.
    request_queue_size = 128
    parent = None

    def service_actions(self):
        super().service_actions()
        if self.parent is not None and os.getppid() != self.parent:
            stop(None, None)

    def handle_error(self, request, client_address):
        # A browser that closes a connection early is ordinary; anything else is told in one line.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, socket.timeout, TimeoutError)):
            return
        print(f"serve-web: {client_address[0]}: {error!r}", file=sys.stderr, flush=True)


def say(line):
    # With no one reading the output, the server serves on all the same.
    try:
        print(line, flush=True)
    except OSError:
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())


def main():
    global stopping
    parser = argparse.ArgumentParser(description="Serves a folder of the browser game on 127.0.0.1.")
    parser.add_argument("--intro", help="a line printed before the address")
    parser.add_argument("--parent", type=int, help="a process whose end ends the server")
    parser.add_argument("--remove-folder", action="store_true", help="removes the folder when the server ends")
    parser.add_argument("folder")
    parser.add_argument("port")
    args = parser.parse_args()
    folder = os.path.realpath(args.folder)
    if not os.path.isdir(folder):
        sys.exit(f"serve-web: {args.folder} is not a folder")
    try:
        port = int(args.port)
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.exit(f"serve-web: {args.port} is not a port (0 to 65535; 0 picks a free one)")
    try:
        server = Server(("127.0.0.1", port), partial(Handler, folder=folder))
    except OSError as error:
        sys.exit(f"serve-web: port {port} cannot be used: {error.strerror or error}")
    server.parent = args.parent
    try:
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, stop)
        if args.intro:
            say(args.intro)
        say(f"http://127.0.0.1:{server.server_address[1]}/")
        server.serve_forever(poll_interval=0.25)
    except Stop:
        pass
    finally:
        stopping = True
        server.server_close()
        if args.remove_folder:
            shutil.rmtree(folder, ignore_errors=True)
    # Handlers' threads may be mid-answer: they end with the process, and a
    # late signal finds nothing left to interrupt.
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()

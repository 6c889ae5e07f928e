#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder on 127.0.0.1 as a static host should serve the game:
HTTP/1.1, .wasm as application/wasm, text compressed with gzip when the
browser takes it, and every response revalidated by an ETag made from the
file's bytes, so a new version is seen at once, even one written under the
same date, and an unchanged file is not sent twice.
Only regular files inside the folder are served, never a link out of it or
a folder's listing; a bad request gets a 4xx, and a client that leaves early
is no news.
Usage: serve-web.py [--intro TEXT] <folder> <port>   (port 0 picks a free one)
The first line printed is the address, after TEXT if given."""
import argparse
import gzip
import hashlib
import os
import signal
import socket
import stat
import sys
from functools import lru_cache, partial
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".txt", ".svg"}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png", ".webp": "image/webp",
         ".ico": "image/x-icon"}


@lru_cache(maxsize=64)
def compressed(digest, body):
    """A file's gzip body, made once per version of its bytes."""
    return gzip.compress(body, 9, mtime=0)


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

    def parse_request(self):
        if not super().parse_request():
            return False
        if self.command not in ("GET", "HEAD"):
            self.send_error(HTTPStatus.METHOD_NOT_ALLOWED, headers={"Allow": "GET, HEAD"})
            return False
        return True

    def send_error(self, code, message=None, explain=None, headers=None):
        self.error_headers = headers or {}
        super().send_error(code, message, explain)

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
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND)
            return
        digest = hashlib.sha256(content).hexdigest()
        extension = os.path.splitext(path)[1]
        encoding = None
        if extension in COMPRESSIBLE and "gzip" in self.headers.get("Accept-Encoding", ""):
            content, encoding = compressed(digest, content), "gzip"
        tag = f'"{digest[:24]}{"-gz" if encoding else ""}"'
        matching = [value.strip() for value in self.headers.get("If-None-Match", "").split(",")]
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


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that closes a connection early is ordinary; anything else is told in one line.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, socket.timeout, TimeoutError)):
            return
        print(f"serve-web: {client_address[0]}: {error!r}", file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser(description="Serves a folder of the browser game on 127.0.0.1.")
    parser.add_argument("--intro", help="a line printed before the address")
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
    # Stopped by its script or by the system, it ends as it does on Ctrl+C.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if args.intro:
        print(args.intro)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder on 127.0.0.1 as a static host should serve the game:
.wasm as application/wasm, text compressed with gzip when the browser takes
it, and every response revalidated (ETag or date), so a new version is seen
at once and an unchanged file is not sent twice.
Usage: serve-web.py <folder> <port>   (port 0 picks a free one)
The first line printed is the address."""
import gzip
import hashlib
import io
import os
import sys
from functools import lru_cache, partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".txt", ".svg"}


@lru_cache(maxsize=64)
def compressed(path, modified, size):
    """A file's gzip body and its ETag, made once per version of the file."""
    with open(path, "rb") as file:
        body = gzip.compress(file.read(), 9, mtime=0)
    return body, '"' + hashlib.sha256(body).hexdigest()[:20] + '"'


class Handler(SimpleHTTPRequestHandler):
    extensions_map = {**SimpleHTTPRequestHandler.extensions_map,
                      ".html": "text/html; charset=utf-8", ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".webp": "image/webp"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if os.path.splitext(path)[1] not in COMPRESSIBLE or not wants_gzip:
            return super().send_head()
        try:
            status = os.stat(path)
            body, tag = compressed(path, status.st_mtime_ns, status.st_size)
        except OSError:
            return super().send_head()
        # Revalidation answers 304, so the service worker's copy costs no second download.
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = ThreadingHTTPServer(("127.0.0.1", port), partial(Handler, directory=folder))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

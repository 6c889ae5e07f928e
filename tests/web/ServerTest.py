#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/serve-web.sh and serve-web.py as a player and a hostile client
meet them: HTTP/1.1 with revalidation by the bytes (a file changed under the
same date gets a new ETag), only regular files inside the site (a link out of
it is not followed), a 4xx for every bad request, a plain line for a port that
cannot be used, nothing written when clients leave early, a zip path taken
relative to where the script runs, and the server gone with its script.
Usage: ServerTest.py <scripts folder> <zip>"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

scripts, zip_path = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def raw(port, request, read=True):
    """Sends bytes as they are and returns the status line and the headers."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        connection.sendall(request)
        if not read:
            return ""
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = connection.recv(65536)
            if not chunk:
                break
            answer += chunk
        return answer.decode("latin-1")


def status(answer):
    return answer.split("\r\n", 1)[0]


def header(answer, name):
    for line in answer.split("\r\n")[1:]:
        key, _, value = line.partition(":")
        if key.lower() == name.lower():
            return value.strip()
    return None


def get(port, path, *headers):
    lines = [f"GET {path} HTTP/1.1", "Host: 127.0.0.1", *headers, "Connection: close", "", ""]
    return raw(port, "\r\n".join(lines).encode("latin-1"))


def start(command, cwd):
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               start_new_session=True)
    lines = []
    while True:
        line = process.stdout.readline()
        if not line:
            raise SystemExit(f"FAIL: {command} ended: {process.stderr.read()}")
        lines.append(line.strip())
        if line.startswith("http://"):
            return process, int(line.strip().rsplit(":", 1)[1].rstrip("/")), lines


work = Path(tempfile.mkdtemp(prefix="verdania-server-"))
try:
    # --- The server itself, on a folder with a link out of it ---
    site = work / "site"
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(site)
    (site / "passwd").symlink_to("/etc/passwd")
    (site / "inside").symlink_to(site / "index.html")
    (site / "folder").mkdir()
    server, port, _ = start([sys.executable, str(scripts / "serve-web.py"), str(site), "0"], work)

    first = get(port, "/", "Accept-Encoding: gzip")
    check(status(first) == "HTTP/1.1 200 OK", f"/ answers {status(first)}")
    check(header(first, "Content-Encoding") == "gzip", "the page is not sent compressed")
    tag = header(first, "ETag")
    again = get(port, "/", "Accept-Encoding: gzip", f"If-None-Match: {tag}")
    check(status(again) == "HTTP/1.1 304 Not Modified", f"revalidating / answers {status(again)}")
    wasm_type = header(get(port, "/flower1.webp"), "Content-Type")
    check(wasm_type == "image/webp", f"a picture is sent as {wasm_type}")

    # A picture changed under the same date and size gets another ETag.
    picture = site / "flower1.webp"
    before = header(get(port, "/flower1.webp"), "ETag")
    times = picture.stat()
    data = bytearray(picture.read_bytes())
    data[-1] ^= 0xFF
    picture.write_bytes(data)
    os.utime(picture, ns=(times.st_atime_ns, times.st_mtime_ns))
    changed = get(port, "/flower1.webp", f"If-None-Match: {before}")
    check(status(changed) == "HTTP/1.1 200 OK" and header(changed, "ETag") != before,
          f"a picture changed under the same date answers {status(changed)} with the old ETag")

    # Bad and hostile requests: every one a 4xx, and the server still serves.
    cases = [
        (b"GET /%00 HTTP/1.1\r\nHost: x\r\n\r\n", "400"),
        (b"GET /index.html%00.png HTTP/1.1\r\nHost: x\r\n\r\n", "400"),
        (b"GET /\x00 HTTP/1.1\r\nHost: x\r\n\r\n", "400"),
        (b"GET /passwd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /inside HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /folder/ HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /folder HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /../../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /..%2f..%2fetc%2fpasswd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /..%5c..%5cetc%5cpasswd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"GET /%c0%ae%c0%ae/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "400"),
        (b"GET http://127.0.0.1/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "404"),
        (b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "405"),
        (b"BREW / HTTP/1.1\r\nHost: x\r\n\r\n", "405"),
        (b"GARBAGE\r\n\r\n", "400"),
        # The one 5xx: a version the server does not speak, as HTTP asks.
        (b"GET / HTTP/9.9\r\nHost: x\r\n\r\n", "505"),
        (b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\n\r\n", "414"),
        (b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 200 + b"\r\n", "431"),
    ]
    for request, wanted in cases:
        answer = status(raw(port, request))
        code = answer.split(" ")[1] if " " in answer else answer
        check(code == wanted, f"{request[:60]!r} answers {answer!r}, not {wanted}")
    head = raw(port, b"HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    check(status(head) == "HTTP/1.1 200 OK" and header(head, "Content-Length"), "HEAD / is not answered")

    # Clients that leave: before the answer, and in the middle of one.
    for _ in range(50):
        raw(port, b"GET /flower2.webp HTTP/1.1\r\nHost: x\r\n\r\n", read=False)
        with socket.create_connection(("127.0.0.1", port)) as connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            connection.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n")
    time.sleep(0.5)
    check(status(get(port, "/")) == "HTTP/1.1 200 OK", "the server stopped serving after clients left")

    # A port already taken, and one that is no port.
    for bad, said in ((str(port), f"port {port} cannot be used"), ("99999", "is not a port")):
        taken = subprocess.run([sys.executable, str(scripts / "serve-web.py"), str(site), bad],
                               capture_output=True, text=True, timeout=30)
        check(taken.returncode != 0 and said in taken.stderr and "Traceback" not in taken.stderr
              and not taken.stdout, f"port {bad}: {taken.returncode}, {taken.stdout!r}, {taken.stderr!r}")

    server.send_signal(signal.SIGTERM)
    _, quiet = server.communicate(timeout=10)
    check(quiet == "", f"the server wrote: {quiet[:400]}")

    # --- The script: a zip path relative to where it runs, and stopped with it ---
    elsewhere = work / "elsewhere"
    elsewhere.mkdir()
    shutil.copy(zip_path, elsewhere / "game.zip")
    script, port, lines = start(["bash", str(scripts / "serve-web.sh"), "game.zip", "0"], elsewhere)
    check(lines[0] == "Verdania is served (Ctrl+C stops it) at:", f"the script first says {lines[0]}")
    check(status(get(port, "/")) == "HTTP/1.1 200 OK", "the script's server does not serve the zip")
    os.kill(script.pid, signal.SIGTERM)
    script.wait(timeout=10)
    time.sleep(0.3)
    try:
        socket.create_connection(("127.0.0.1", port), timeout=2).close()
        failures.append("the server still answers after its script was stopped")
    except OSError:
        pass
    leftover = subprocess.run(["pgrep", "-g", str(script.pid)], capture_output=True, text=True).stdout.strip()
    check(not leftover, f"processes of the script are left: {leftover}")
    missing = subprocess.run(["bash", str(scripts / "serve-web.sh"), "no-such.zip", "0"], cwd=elsewhere,
                             capture_output=True, text=True, timeout=30)
    check(missing.returncode != 0 and "no zip at no-such.zip" in missing.stderr, f"a missing zip: {missing.stderr!r}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("FAIL: " + "\nFAIL: ".join(failures))
    sys.exit(1)
print("PASS: the server serves the site alone, says why it cannot, and stops with its script")

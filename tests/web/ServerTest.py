#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/serve-web.sh and serve-web.py as a player and a hostile client
meet them: HTTP/1.1 with revalidation by the bytes (a file changed under the
same date gets a new ETag), only regular files inside the site (a link out of
it is not followed), a 4xx for every bad request, a plain line for a port that
cannot be used, nothing written when clients leave early, a zip path taken
relative to where the script runs, and the server gone with its script.
Every request is bounded: its head in bytes, in time and in the memory it
takes, a GET's body is never taken for a request; Accept-Encoding's q and
weak ETags are honoured, a 404 keeps the connection, a file that cannot be
opened for want of descriptors is a 503, no signal prints a traceback, and
the server and its copy of the site go with the script however it ends.
Usage: ServerTest.py <scripts folder> <zip>"""
import http.client
import io
import os
import resource
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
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


def responses(port, data):
    """Sends bytes on one connection and reads every answer until the server
    closes it: a list of (status, headers, body)."""
    received = b""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        connection.sendall(data)
        while chunk := connection.recv(65536):
            received += chunk

    class Stream(io.BytesIO):
        def close(self):
            pass  # each answer would close it; the next one follows
    stream = Stream(received)
    answers = []
    while stream.tell() < len(received):
        answer = http.client.HTTPResponse(type("One", (), {"makefile": lambda *_: stream})())
        answer.begin()
        answers.append((answer.status, answer.headers, answer.read()))
    return answers


def memory(pid, field):
    """A line of /proc/PID/status in megabytes (VmRSS now, VmHWM its peak), or a count (Threads)."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            value = int(line.split()[1])
            return value / 1024 if line.endswith("kB") else value
    raise SystemExit(f"FAIL: no {field} for {pid}")


def until(condition, seconds):
    """Waits for a condition, up to a bound; whether it came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def closed(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=2).close()
        return False
    except OSError:
        return True


def start(command, cwd, **options):
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               start_new_session=True, **options)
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
        # Few headers, each within its line's limit, but far too many bytes in all.
        (b"GET / HTTP/1.1\r\n" + (b"X: " + b"y" * 1000 + b"\r\n") * 90 + b"\r\n", "431"),
        (b"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "400"),
        (b"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", "400"),
        (b"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "400"),
        (b"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n", "413"),
    ]
    # Every way up and out of the site, plain and encoded: none reaches a file.
    ups = ["..", "%2e%2e", "%2E%2E", ".%2e", "%2e.", "%252e%252e", "%c0%ae%c0%ae", "..%00", "...."]
    separators = ["/", "%2f", "%2F", "%5c"]
    targets = [f"/{up}{separator}" * 6 + file for up in ups for separator in separators
               for file in ("etc/passwd", "proc/self/environ")] + ["//etc/passwd", "/%2fetc/passwd"]
    for target in targets:
        answer = raw(port, f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
        check(status(answer).split(" ")[1:2] in (["400"], ["404"]), f"{target} answers {status(answer)}")
    for request, wanted in cases:
        answer = status(raw(port, request))
        code = answer.split(" ")[1] if " " in answer else answer
        check(code == wanted, f"{request[:60]!r} answers {answer!r}, not {wanted}")
    head = raw(port, b"HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    check(status(head) == "HTTP/1.1 200 OK" and header(head, "Content-Length"), "HEAD / is not answered")

    # gzip only where the browser takes it, a q of 0 refusing it.
    for accepted, wanted in (("gzip", "gzip"), ("gzip;q=0", None), ("gzip; q=0.000", None), ("*", "gzip"),
                             ("br, *;q=0", None), ("identity", None), ("deflate, gzip;q=0.5", "gzip"),
                             ("*;q=0.5, gzip;q=0", None), ("x-gzip", "gzip")):
        encoding = header(get(port, "/", f"Accept-Encoding: {accepted}"), "Content-Encoding")
        check(encoding == wanted, f"Accept-Encoding: {accepted} gets {encoding}, not {wanted}")
    # A weak ETag matches as well, alone or in a list.
    plain = header(get(port, "/verdania-32.png"), "ETag")
    for matching in (f"W/{plain}", f'"other", W/{plain}'):
        answer = get(port, "/verdania-32.png", f"If-None-Match: {matching}")
        check(status(answer) == "HTTP/1.1 304 Not Modified", f"If-None-Match: {matching} answers {status(answer)}")

    # One connection: a 404 keeps it, and a GET's body is read and dropped,
    # never answered as a request of its own.
    inner = b"GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n"
    answers = responses(port, b"GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n"
                        b"GET /verdania-32.png HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n\r\n" % len(inner)
                        + inner + b"GET /flower2.webp HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    check([code for code, _, _ in answers] == [404, 200, 200],
          f"a 404, a GET with a body and a GET on one connection answer {[code for code, _, _ in answers]}")

    # A head that never completes is cut off, however steadily it trickles.
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        connection.sendall(b"GET / HTTP/1.1\r\n")
        began, ended = time.monotonic(), None
        while time.monotonic() - began < 25:
            if select.select([connection], [], [], 0.5)[0]:
                ended = time.monotonic() - began
                break
            try:
                connection.sendall(b"X: y\r\n")
            except OSError:
                ended = time.monotonic() - began
                break
        check(ended is not None and ended < 15, f"a head trickling in for 25 s was not cut off: {ended}")

    # 40 heads of 6 MB at once, within the limits of a line and of a count,
    # half of them abandoned: the memory stays bounded and is given back.
    threads_before = memory(server.pid, "Threads")
    start_rss = memory(server.pid, "VmRSS")
    huge = b"GET / HTTP/1.1\r\nHost: x\r\n" + (b"X-Big: " + b"b" * 65000 + b"\r\n") * 95

    def flood(finish):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=30) as connection:
                connection.sendall(huge)
                if finish:
                    connection.sendall(b"\r\n")
                    connection.recv(1024)
        except OSError:
            pass
    flooders = [threading.Thread(target=flood, args=(index % 2 == 0,)) for index in range(40)]
    for flooder in flooders:
        flooder.start()
    for flooder in flooders:
        flooder.join(60)
    until(lambda: memory(server.pid, "Threads") <= threads_before, 30)
    peak, after = memory(server.pid, "VmHWM"), memory(server.pid, "VmRSS")
    print(f"memory under 40 heads of 6 MB: {start_rss:.1f} MB at the start, {peak:.1f} MB at the peak,"
          f" {after:.1f} MB after")
    check(peak < 100, f"40 heads of 6 MB took the server to {peak:.1f} MB")
    check(after - start_rss < 10, f"after 40 heads of 6 MB the server holds {after:.1f} MB, from {start_rss:.1f} MB")

    # A crowd the server keeps serving beside: idle keep-alive connections and slow heads.
    crowd = []
    for index in range(800):
        connection = socket.create_connection(("127.0.0.1", port), timeout=10)
        connection.sendall(b"GET /verdania-32.png HTTP/1.1\r\nHost: x\r\n\r\n" if index < 500
                           else b"GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ")
        crowd.append(connection)
    crowd_answer = get(port, "/")
    check(status(crowd_answer) == "HTTP/1.1 200 OK",
          f"beside 500 idle keep-alive and 300 slow clients / answers {status(crowd_answer)}")
    for connection in crowd:
        connection.close()

    # Clients that leave: before the answer, and in the middle of one.
    for _ in range(300):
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

    # Out of descriptors, a file that is there is unavailable for now, not missing.
    def few_descriptors():
        resource.setrlimit(resource.RLIMIT_NOFILE, (32, 32))
    limited, limited_port, _ = start([sys.executable, str(scripts / "serve-web.py"), str(site), "0"], work,
                                     preexec_fn=few_descriptors)
    held, seen = [], []
    try:
        for _ in range(40):
            connection = socket.create_connection(("127.0.0.1", limited_port), timeout=3)
            held.append(connection)
            connection.sendall(b"GET /verdania-32.png HTTP/1.1\r\nHost: x\r\n\r\n")
            try:
                answer = connection.recv(65536).decode("latin-1")
            except OSError:
                break
            seen.append(status(answer).split(" ")[1] if " " in status(answer) else answer)
            if seen[-1] != "200":
                break
        check(seen and seen[-1] == "503", f"with descriptors running out the answers are {seen}")
    finally:
        for connection in held:
            connection.close()
        limited.kill()
        limited.communicate()

    # Signals: twice in a row, or one of each, and nothing is written.
    for pair in ((signal.SIGTERM, signal.SIGTERM), (signal.SIGINT, signal.SIGTERM), (signal.SIGHUP, signal.SIGINT)):
        for _ in range(5):
            stopped, stopped_port, _ = start([sys.executable, str(scripts / "serve-web.py"), str(site), "0"], work)
            get(stopped_port, "/")
            for number in pair:
                stopped.send_signal(number)
            _, said = stopped.communicate(timeout=10)
            check("Traceback" not in said and said == "", f"after {pair} the server wrote: {said[:300]}")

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

    # A port alone: the script serves the zip the packaging left in its tree.
    tree = work / "tree"
    (tree / "build" / "web").mkdir(parents=True)
    shutil.copytree(scripts, tree / "scripts")
    shutil.copy(zip_path, tree / "build" / "web" / "verdania-0-web.zip")
    temporary = work / "temporary"
    temporary.mkdir()
    environment = {**os.environ, "TMPDIR": str(temporary)}
    try:
        alone, alone_port, _ = start(["bash", str(tree / "scripts" / "serve-web.sh"), "0"], elsewhere)
        check(status(get(alone_port, "/")) == "HTTP/1.1 200 OK", "with a port alone the script does not serve")
        os.killpg(alone.pid, signal.SIGTERM)
        alone.communicate(timeout=10)
    except SystemExit as refused:
        failures.append(f"a port alone: {refused}")

    # Killed outright, the script leaves neither a server nor its copy of the site.
    killed, killed_port, _ = start(["bash", str(scripts / "serve-web.sh"), "game.zip", "0"], elsewhere,
                                   env=environment)
    os.kill(killed.pid, signal.SIGKILL)
    killed.wait(timeout=10)
    check(until(lambda: closed(killed_port) and not any(temporary.iterdir()), 10),
          f"after the script was killed the server answers: {not closed(killed_port)},"
          f" its copy is left: {[path.name for path in temporary.iterdir()]}")
    try:
        os.killpg(killed.pid, signal.SIGKILL)  # whatever was left of it
    except ProcessLookupError:
        pass

    # A stop to the whole group, as a terminal's Ctrl+C or a session's end gives, never prints a traceback.
    for number in [signal.SIGTERM] * 12 + [signal.SIGINT] * 4 + [signal.SIGHUP] * 4:
        group, group_port, _ = start(["bash", str(scripts / "serve-web.sh"), "game.zip", "0"], elsewhere,
                                     env=environment)
        get(group_port, "/")
        os.killpg(group.pid, number)
        _, said = group.communicate(timeout=10)
        check("Traceback" not in said, f"{signal.Signals(number).name} to the group printed: {said[:300]}")
        check(until(lambda: closed(group_port) and not any(temporary.iterdir()), 10),
              f"after {signal.Signals(number).name} to the group something is left")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("FAIL: " + "\nFAIL: ".join(failures))
    sys.exit(1)
print("PASS: the server serves the site alone, says why it cannot, and stops with its script")

#!/usr/bin/env python3
"""A loopback stand-in for the public BIC directory service, for tests.

It answers the form POST on /biconline/index.cfm the way the directory
service would: an HTML page with "Query results" and "<b>N</b> Record(s)".
What it answers is switched through /_control, so tests can check every
result of the BIC test. Every request is recorded, with its body.

With --proxy it acts as a plain HTTP forward proxy instead (for loopback
targets only) and records what it forwarded.

On start it prints one line "PORT <number>" to standard output. It stops on
SIGTERM or SIGINT, on GET /_shutdown, when its parent process goes away, or
after --lifetime seconds. (--dir is accepted for the common test launcher
and not used.)

Control (server mode), all GET with query parameters:
  /_control?mode=count&count=TEXT     page whose count cell holds TEXT (default
                                      mode, count 1); TEXT may be 0, a word,
                                      a huge number
  /_control?mode=page&body=TEXT       exactly TEXT as the page (e.g. without
                                      the markers)
  /_control?mode=error&status=CODE    that status with a short page
  /_control?mode=slow&delay=S[&count=TEXT]
                                      wait S seconds (at most 60), then the
                                      count page
  /_control?mode=trickle&delay=S      send the header, then one byte of a
                                      page every S seconds (at most 60 bytes)
  /_control?mode=silent               read the request, never answer (until
                                      60 seconds passed or the client left)
  /_control?mode=oversize&size=BYTES  a page of BYTES bytes (at most 8 MiB)
                                      with both markers at its end
  /_control?mode=bic                  the BIC sent chooses the answer:
                                      COUNT<text> the count page with <text>,
                                      PLAIN a page without the markers,
                                      STATUS<code> that error status,
                                      SLOW<s> the count 1 after s seconds,
                                      BIG a page of 2 MiB, anything else
                                      the count 1
  /_log                               JSON list of the requests received
  /_shutdown                          stop

--mode NAME starts in that mode. --run COMMAND... starts the server, runs
COMMAND with VELCHECK_BIC_URL naming the server's form, stops the server
and exits with the command's exit status (for tests that cannot start the
server themselves, such as the plain-C tests).
"""

import argparse
import http.client
import http.server
import ipaddress
import json
import os
import select
import signal
import socket
import subprocess
import sys
import threading
import time
import urllib.parse

FORM_PATH = "/biconline/index.cfm"
MAX_WAIT_SECONDS = 60.0
MAX_PAGE_BYTES = 8 << 20
HOP_BY_HOP = {
    "connection", "keep-alive", "proxy-authenticate", "proxy-authorization",
    "proxy-connection", "te", "trailers", "transfer-encoding", "upgrade",
}


def is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host.strip("[]")).is_loopback
    except ValueError:
        return False


def count_page(count):
    return ("<html><head><title>BIC Directory</title></head><body>"
            "<h2>Query results</h2><table><tr><td><b>%s</b> Record(s)</td>"
            "</tr></table></body></html>\n" % count)


def settings_for_bic(bic):
    """The control settings that mode=bic takes from the BIC sent."""
    if bic.startswith("COUNT"):
        return {"mode": "count", "count": bic[5:]}
    if bic == "PLAIN":
        return {"mode": "page", "body": "<html>Wartungsarbeiten</html>"}
    if bic.startswith("STATUS") and bic[6:].isdigit():
        return {"mode": "error", "status": bic[6:]}
    if bic.startswith("SLOW") and bic[4:].isdigit():
        return {"mode": "slow", "delay": bic[4:], "count": "1"}
    if bic == "BIG":
        return {"mode": "oversize", "size": str(2 << 20)}
    return {"mode": "count", "count": "1"}


class State:
    def __init__(self, mode):
        self.lock = threading.Lock()
        self.settings = {"mode": mode, "count": "1"}
        self.log = []

    def record(self, handler, body):
        entry = {
            "method": handler.command,
            "path": handler.path,
            "headers": {k: v for k, v in handler.headers.items()},
            "body": body.decode("latin-1"),
        }
        with self.lock:
            self.log.append(entry)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "bic-test-server"
    sys_version = ""

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    @property
    def state(self):
        return self.server.state

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def send_page(self, status, page, content_type="text/html"):
        body = page.encode("latin-1", "replace") if isinstance(page, str) \
            else page
        self.send_response(status)
        self.send_header("Content-Type", content_type + "; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/_control":
            with self.state.lock:
                self.state.settings = query
            return self.send_page(200, "ok\n", "text/plain")
        if url.path == "/_log":
            with self.state.lock:
                text = json.dumps(self.state.log)
            return self.send_page(200, text, "application/json")
        if url.path == "/_shutdown":
            self.send_page(200, "bye\n", "text/plain")
            threading.Thread(target=self.server.shutdown, daemon=True).start()
            return None
        self.state.record(self, b"")
        return self.send_page(405, "Nur POST\n", "text/plain")

    def do_POST(self):
        body = self.read_body()
        self.state.record(self, body)
        if urllib.parse.urlsplit(self.path).path != FORM_PATH:
            return self.send_page(404, "Not found\n", "text/plain")
        with self.state.lock:
            settings = dict(self.state.settings)
        if settings.get("mode") == "bic":
            form = dict(urllib.parse.parse_qsl(body.decode("latin-1"),
                                               keep_blank_values=True,
                                               encoding="latin-1"))
            settings = settings_for_bic(form.get("selected_bic", ""))
        mode = settings.get("mode", "count")
        delay = min(float(settings.get("delay", "5")), MAX_WAIT_SECONDS)
        if mode == "page":
            return self.send_page(200, settings.get("body", ""))
        if mode == "error":
            return self.send_page(int(settings.get("status", "500")),
                                  "<html>Fehler</html>\n")
        if mode == "slow":
            time.sleep(delay)
        elif mode == "trickle":
            return self.trickle(delay)
        elif mode == "silent":
            return self.stay_silent()
        elif mode == "oversize":
            size = min(int(settings.get("size", str(2 << 20))), MAX_PAGE_BYTES)
            tail = count_page(7).encode("latin-1")
            filler = b"x" * max(0, size - len(tail))
            return self.send_page(200, filler + tail)
        return self.send_page(200, count_page(settings.get("count", "1")))

    def trickle(self, delay):
        page = count_page(3).encode("latin-1")
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.flush()
        for i in range(min(len(page), 60)):
            try:
                self.wfile.write(page[i:i + 1])
                self.wfile.flush()
            except OSError:
                return None
            time.sleep(delay)
        self.close_connection = True
        return None

    def stay_silent(self):
        # Waits until the client closes the connection (or time is up).
        deadline = time.monotonic() + MAX_WAIT_SECONDS
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.connection], [], [], 0.2)
            if ready and not self.connection.recv(1, socket.MSG_PEEK):
                break
        self.close_connection = True
        return None


class ProxyHandler(Handler):
    """Forwards absolute-URI requests to loopback servers and logs them."""

    def do_GET(self):
        if not self.path.startswith("http://"):
            return super().do_GET()  # the proxy's own /_log and /_shutdown
        return self.forward(b"")

    def do_POST(self):
        return self.forward(self.read_body())

    def forward(self, body):
        self.state.record(self, body)
        target = urllib.parse.urlsplit(self.path)
        if not target.hostname or not is_loopback(target.hostname):
            return self.send_page(403, "Only loopback targets\n", "text/plain")
        path = target.path + ("?" + target.query if target.query else "")
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in HOP_BY_HOP}
        headers["Via"] = "1.1 bic-test-proxy"
        connection = http.client.HTTPConnection(
            target.hostname, target.port or 80, timeout=MAX_WAIT_SECONDS + 5)
        try:
            connection.request(self.command, path, body=body or None,
                               headers=headers)
            answer = connection.getresponse()
            data = answer.read()
        except OSError as error:
            return self.send_page(502, "Proxy error: %s\n" % error,
                                  "text/plain")
        finally:
            connection.close()
        self.send_response(answer.status, answer.reason)
        for key, value in answer.getheaders():
            if key.lower() not in HOP_BY_HOP and key.lower() != "content-length":
                self.send_header(key, value)
        self.send_header("Via", "1.1 bic-test-proxy")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        return None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, state):
        self.address_family = (socket.AF_INET6 if ":" in address[0]
                               else socket.AF_INET)
        super().__init__(address, handler)
        self.state = state


def watch_parent(server, parent, deadline):
    while True:
        time.sleep(0.5)
        if os.getppid() != parent or time.monotonic() > deadline:
            server.shutdown()
            return


def run_command(server, command):
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2},
                     daemon=True).start()
    env = dict(os.environ)
    host = server.server_address[0]
    if ":" in host:
        host = "[%s]" % host
    env["VELCHECK_BIC_URL"] = "http://%s:%d%s" % (
        host, server.server_address[1], FORM_PATH)
    try:
        status = subprocess.call(command, env=env)
    finally:
        server.shutdown()
        server.server_close()
    return status if status >= 0 else 128 - status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--dir", default=".")
    parser.add_argument("--lifetime", type=float, default=600.0)
    parser.add_argument("--proxy", action="store_true")
    parser.add_argument("--mode", default="count")
    parser.add_argument("--run", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not is_loopback(args.host):
        parser.error("the server listens on loopback addresses only")
    server = Server((args.host, args.port),
                    ProxyHandler if args.proxy else Handler, State(args.mode))
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(
        target=server.shutdown, daemon=True).start())
    threading.Thread(target=watch_parent, daemon=True,
                     args=(server, os.getppid(),
                           time.monotonic() + args.lifetime)).start()
    if args.run:
        return run_command(server, args.run)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

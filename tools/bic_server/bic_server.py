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
import os
import select
import socket
import subprocess
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, "loopback_http"))
import loopback_server  # noqa: E402  (found through the path set above)

FORM_PATH = "/biconline/index.cfm"
MAX_WAIT_SECONDS = 60.0
MAX_PAGE_BYTES = 8 << 20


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


class Handler(loopback_server.Handler):
    server_version = "bic-test-server"
    log_type = "application/json"

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def send_page(self, status, page, content_type="text/html"):
        return self.send_text(status, page, content_type)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if self.answer_control(url, query):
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
        return self.proxy_request(body, "bic-test-proxy", MAX_WAIT_SECONDS + 5)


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
    parser = loopback_server.argument_parser(__doc__)
    parser.add_argument("--mode", default="count")
    parser.add_argument("--run", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    state = loopback_server.State({"mode": args.mode, "count": "1"})
    server = loopback_server.open_server(
        parser, args, ProxyHandler if args.proxy else Handler, state)
    loopback_server.stop_when_asked(server, args.lifetime)
    if args.run:
        return run_command(server, args.run)
    return loopback_server.serve(server)


if __name__ == "__main__":
    sys.exit(main())

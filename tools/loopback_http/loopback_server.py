"""The frame the loopback test servers share (tools/update_server,
tools/bic_server): command line, listening on a loopback address only, the
"PORT <number>" line, stopping, request log, the control paths and the plain
HTTP forward proxy. Each server adds its own answers and control modes.

Only Python's standard library is used. The servers import this file
through their own directory's parent, so they run from the source tree as
they are.
"""

import argparse
import http.client
import http.server
import ipaddress
import json
import os
import signal
import socket
import threading
import time
import urllib.parse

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


class State:
    """What /_control set and the log of the requests, behind one lock."""

    def __init__(self, settings):
        self.lock = threading.Lock()
        self.settings = settings
        self.log = []

    def record(self, handler, body=None):
        """Logs the request; its body (as Latin-1 text) only when given."""
        entry = {
            "method": handler.command,
            "path": handler.path,
            "headers": {k: v for k, v in handler.headers.items()},
        }
        if body is not None:
            entry["body"] = body.decode("latin-1")
        with self.lock:
            self.log.append(entry)


class Handler(http.server.BaseHTTPRequestHandler):
    """Quiet HTTP/1.1 handler with the control paths /_control, /_log and
    /_shutdown. A server sets server_version and, when its log is not
    plain text, log_type."""

    protocol_version = "HTTP/1.1"
    sys_version = ""
    log_type = "text/plain"

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    @property
    def state(self):
        return self.server.state

    def send_text(self, status, text, content_type="text/plain", reason=None):
        """Answers with `text` (str, sent as Latin-1, or bytes) and its
        length; no body for HEAD."""
        body = text.encode("latin-1", "replace") if isinstance(text, str) \
            else text
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type + "; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer_control(self, url, query):
        """Answers a request for a control path and returns True; returns
        False for any other path."""
        if url.path == "/_control":
            with self.state.lock:
                self.state.settings = query
            self.send_text(200, "ok\n")
            return True
        if url.path == "/_log":
            with self.state.lock:
                text = json.dumps(self.state.log)
            self.send_text(200, text, self.log_type)
            return True
        if url.path == "/_shutdown":
            self.send_text(200, "bye\n")
            threading.Thread(target=self.server.shutdown, daemon=True).start()
            return True
        return False

    def proxy_request(self, body, via, timeout):
        """As a forward proxy: sends the request, with `body` (none when
        empty), to its loopback target and the answer back, both marked with
        "Via: 1.1 <via>". The caller logs the request."""
        target = urllib.parse.urlsplit(self.path)
        if not target.hostname or not is_loopback(target.hostname):
            return self.send_text(403, "Only loopback targets\n")
        path = target.path + ("?" + target.query if target.query else "")
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in HOP_BY_HOP}
        headers["Via"] = "1.1 " + via
        connection = http.client.HTTPConnection(
            target.hostname, target.port or 80, timeout=timeout)
        try:
            connection.request(self.command, path, body=body or None,
                               headers=headers)
            answer = connection.getresponse()
            data = answer.read()
        except OSError as error:
            return self.send_text(502, "Proxy error: %s\n" % error)
        finally:
            connection.close()
        self.send_response(answer.status, answer.reason)
        for key, value in answer.getheaders():
            if key.lower() not in HOP_BY_HOP and key.lower() != "content-length":
                self.send_header(key, value)
        self.send_header("Via", "1.1 " + via)
        length = answer.getheader("Content-Length")
        self.send_header("Content-Length",
                         length if self.command == "HEAD" and length
                         else str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        return None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, state):
        self.address_family = (socket.AF_INET6 if ":" in address[0]
                               else socket.AF_INET)
        super().__init__(address, handler)
        self.state = state


def argument_parser(doc):
    """The options every server takes: --host, --port, --dir, --lifetime
    and --proxy; the description is the first paragraph of `doc`."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--dir", default=".")
    parser.add_argument("--lifetime", type=float, default=600.0)
    parser.add_argument("--proxy", action="store_true")
    return parser


def open_server(parser, args, handler, state):
    """Listens on --host and --port; any host but a loopback one is an
    error of the command line."""
    if not is_loopback(args.host):
        parser.error("the server listens on loopback addresses only")
    return Server((args.host, args.port), handler, state)


def _watch_parent(server, parent, deadline):
    while True:
        time.sleep(0.5)
        if os.getppid() != parent or time.monotonic() > deadline:
            server.shutdown()
            return


def stop_when_asked(server, lifetime):
    """Makes the server stop on SIGTERM, when the process that started it
    goes away, or after `lifetime` seconds."""
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(
        target=server.shutdown, daemon=True).start())
    threading.Thread(target=_watch_parent, daemon=True,
                     args=(server, os.getppid(),
                           time.monotonic() + lifetime)).start()


def serve(server):
    """Prints "PORT <number>" and serves until stopped (SIGINT too);
    returns the exit status 0."""
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0

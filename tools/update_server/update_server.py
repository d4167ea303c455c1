#!/usr/bin/env python3
"""A small update server for tests and local use, loopback only.

It answers HEAD and GET on /download the way the update client expects:
status 200, content type application/octet-stream and a Content-Disposition
header with the file name of a package from the served directory. Every
failure form of the protocol can be switched on through /_control, so tests
can check each answer of the client.

A request with what=signature and file=NAME (a package of the directory)
is answered with the signature file NAME.sig of the directory in the same
form (file name NAME.sig), or 404 when there is none; requests with
what=data, the only ones older clients send, are unchanged by it.

With --tls-cert and --tls-key it speaks HTTPS with that certificate.

With --proxy it acts as a plain HTTP forward proxy instead (for loopback
targets only) and records what it forwarded.

On start it prints one line "PORT <number>" to standard output. It stops on
SIGTERM or SIGINT, on GET /_shutdown, when its parent process goes away, or
after --lifetime seconds.

Control (server mode), all GET with query parameters:
  /_control?mode=package[&file=NAME]   serve NAME (default: the last *.lbz
                                       of the directory in name order)
  /_control?mode=custom&status=CODE[&reason=TEXT][&type=TYPE]
           [&disposition=VALUE][&file=NAME]
                                       answer with exactly these parts; a
                                       missing type or disposition is left out
                                       (type=- as well); the body is the file
                                       NAME or a short text
  /_control?mode=stall&delay=SECONDS   wait before answering (at most 30 s)
  /_control?mode=truncate[&file=NAME]  announce the full length, send half
                                       the body, close the connection
  /_control?mode=trickle&rate=BYTES[&length=N][&file=NAME]
                                       offer NAME (default SERV9999.lbz) with
                                       Content-Length N (default 10**9) and
                                       send BYTES zero bytes a second until
                                       N are sent or the client goes away
  /_log                                JSON list of the requests received
  /_shutdown                           stop
"""

import argparse
import http.client
import http.server
import ipaddress
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time
import urllib.parse

MAX_STALL_SECONDS = 30.0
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
    def __init__(self, directory):
        self.lock = threading.Lock()
        self.directory = directory
        self.settings = {"mode": "package"}
        self.log = []

    def record(self, handler):
        entry = {
            "method": handler.command,
            "path": handler.path,
            "headers": {k: v for k, v in handler.headers.items()},
        }
        with self.lock:
            self.log.append(entry)

    def newest_package(self):
        names = sorted(n for n in os.listdir(self.directory)
                       if n.endswith(".lbz")
                       and os.path.isfile(os.path.join(self.directory, n)))
        return names[-1] if names else None

    def read_file(self, name):
        # Only plain names inside the served directory.
        if not name or "/" in name or name.startswith("."):
            return None
        path = os.path.join(self.directory, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "update-test-server"
    sys_version = ""

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    @property
    def state(self):
        return self.server.state

    def send_plain(self, status, text, reason=None):
        body = text.encode("latin-1", "replace")
        self.send_response(status, reason)
        self.send_header("Content-Type", "text/plain; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.dispatch()

    def do_GET(self):
        self.dispatch()

    def dispatch(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/_control":
            with self.state.lock:
                self.state.settings = query
            return self.send_plain(200, "ok\n")
        if url.path == "/_log":
            with self.state.lock:
                text = json.dumps(self.state.log)
            return self.send_plain(200, text)
        if url.path == "/_shutdown":
            self.send_plain(200, "bye\n")
            threading.Thread(target=self.server.shutdown, daemon=True).start()
            return None
        self.state.record(self)
        if url.path != "/download":
            return self.send_plain(404, "Not found\n")
        with self.state.lock:
            settings = dict(self.state.settings)
        if query.get("what") == "signature":
            return self.serve_signature(query.get("file", ""))
        mode = settings.get("mode", "package")
        if mode == "stall":
            delay = min(float(settings.get("delay", "5")), MAX_STALL_SECONDS)
            time.sleep(delay)
            return self.serve_package(settings.get("file"))
        if mode == "custom":
            return self.serve_custom(settings)
        if mode == "truncate":
            return self.serve_package(settings.get("file"), truncate=True)
        if mode == "trickle":
            return self.serve_trickle(settings)
        return self.serve_package(settings.get("file"))

    def serve_package(self, name, truncate=False):
        name = name or self.state.newest_package()
        data = self.state.read_file(name) if name else None
        if data is None:
            return self.send_plain(404, "Keine Datei\n")
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Disposition",
                         'attachment; filename="%s"' % name)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command == "HEAD":
            return None
        if truncate:
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return None
        self.wfile.write(data)
        return None

    def serve_signature(self, package_name):
        # The signature of a package only; never any other file.
        if not package_name.lower().endswith(".lbz"):
            return self.send_plain(404, "Keine Signatur\n")
        name = package_name + ".sig"
        data = self.state.read_file(name)
        if data is None:
            return self.send_plain(404, "Keine Signatur\n")
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Disposition",
                         'attachment; filename="%s"' % name)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        return None

    def serve_trickle(self, settings):
        rate = max(1, int(settings.get("rate", "2")))
        length = int(settings.get("length", str(10 ** 9)))
        name = settings.get("file", "SERV9999.lbz")
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Disposition",
                         'attachment; filename="%s"' % name)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        if self.command == "HEAD":
            return None
        self.wfile.flush()
        sent = 0
        # Ten portions a second, so that the rate is steady.
        portion = max(1, rate // 10)
        pause = portion / rate
        try:
            while sent < length:
                chunk = min(portion, length - sent)
                self.wfile.write(b"\0" * chunk)
                self.wfile.flush()
                sent += chunk
                time.sleep(pause)
        except OSError:
            pass  # the client gave up
        self.close_connection = True
        return None

    def serve_custom(self, settings):
        status = int(settings.get("status", "200"))
        reason = settings.get("reason")
        name = settings.get("file")
        data = self.state.read_file(name) if name else None
        if data is None:
            data = b"Erklaerender Text des Servers\n"
        self.send_response(status, reason)
        content_type = settings.get("type")
        if content_type and content_type != "-":
            self.send_header("Content-Type", content_type)
        if "disposition" in settings:
            self.send_header("Content-Disposition", settings["disposition"])
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        return None


class ProxyHandler(Handler):
    """Forwards absolute-URI requests to loopback servers and logs them."""

    def dispatch(self):
        if not self.path.startswith("http://"):
            return super().dispatch()  # the proxy's own /_log and /_shutdown
        target = urllib.parse.urlsplit(self.path)
        self.state.record(self)
        if not target.hostname or not is_loopback(target.hostname):
            return self.send_plain(403, "Only loopback targets\n")
        path = target.path + ("?" + target.query if target.query else "")
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in HOP_BY_HOP}
        headers["Via"] = "1.1 update-test-proxy"
        connection = http.client.HTTPConnection(
            target.hostname, target.port or 80, timeout=MAX_STALL_SECONDS + 5)
        try:
            connection.request(self.command, path, headers=headers)
            answer = connection.getresponse()
            body = answer.read()
        except OSError as error:
            return self.send_plain(502, "Proxy error: %s\n" % error)
        finally:
            connection.close()
        self.send_response(answer.status, answer.reason)
        for key, value in answer.getheaders():
            if key.lower() not in HOP_BY_HOP and key.lower() != "content-length":
                self.send_header(key, value)
        self.send_header("Via", "1.1 update-test-proxy")
        length = answer.getheader("Content-Length")
        self.send_header("Content-Length",
                         length if self.command == "HEAD" and length
                         else str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--dir", default=".")
    parser.add_argument("--lifetime", type=float, default=600.0)
    parser.add_argument("--proxy", action="store_true")
    parser.add_argument("--tls-cert", help="certificate (PEM) for HTTPS")
    parser.add_argument("--tls-key", help="private key (PEM) of --tls-cert")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    if not is_loopback(args.host):
        parser.error("the server listens on loopback addresses only")
    state = State(os.path.abspath(args.dir))
    server = Server((args.host, args.port),
                    ProxyHandler if args.proxy else Handler, state)
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(
        target=server.shutdown, daemon=True).start())
    threading.Thread(target=watch_parent, daemon=True,
                     args=(server, os.getppid(),
                           time.monotonic() + args.lifetime)).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

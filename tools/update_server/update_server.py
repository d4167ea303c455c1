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

import os
import socket
import ssl
import sys
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, "loopback_http"))
import loopback_server  # noqa: E402  (found through the path set above)

MAX_STALL_SECONDS = 30.0


class State(loopback_server.State):
    def __init__(self, directory):
        super().__init__({"mode": "package"})
        self.directory = directory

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


class Handler(loopback_server.Handler):
    server_version = "update-test-server"

    def do_HEAD(self):
        self.dispatch()

    def do_GET(self):
        self.dispatch()

    def dispatch(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if self.answer_control(url, query):
            return None
        self.state.record(self)
        if url.path != "/download":
            return self.send_text(404, "Not found\n")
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
            return self.send_text(404, "Keine Datei\n")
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
            return self.send_text(404, "Keine Signatur\n")
        name = package_name + ".sig"
        data = self.state.read_file(name)
        if data is None:
            return self.send_text(404, "Keine Signatur\n")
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
        self.state.record(self)
        return self.proxy_request(b"", "update-test-proxy",
                                  MAX_STALL_SECONDS + 5)


def main():
    parser = loopback_server.argument_parser(__doc__)
    parser.add_argument("--tls-cert", help="certificate (PEM) for HTTPS")
    parser.add_argument("--tls-key", help="private key (PEM) of --tls-cert")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    state = State(os.path.abspath(args.dir))
    server = loopback_server.open_server(
        parser, args, ProxyHandler if args.proxy else Handler, state)
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    loopback_server.stop_when_asked(server, args.lifetime)
    return loopback_server.serve(server)


if __name__ == "__main__":
    sys.exit(main())

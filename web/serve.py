#!/usr/bin/env python3
"""Serves the browser build on this machine only.

    python3 web/serve.py SITE [PORT]

Prints the address to open. PORT 0 (the default is 8028) takes any free one.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # Each build's files are new: the service worker keeps them, not the HTTP cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py SITE [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8028
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print("lifesim: serving %s at http://127.0.0.1:%d/ (Ctrl+C stops)" % (sys.argv[1], server.server_address[1]),
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A local update server for the update notice's tests: the files of one folder over HTTP on
127.0.0.1, with "slow.run" sent as its first 4 KiB of a long length and then held back, so that a
test can stop a download part way. Prints the port it listens on, then serves until killed."""
import functools
import http.server
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if not self.path.endswith('/slow.run'):
            return super().do_GET()
        self.send_response(200)
        self.send_header('Content-Length', str(10 * 1024 * 1024))
        self.end_headers()
        try:
            self.wfile.write(b'x' * 4096)
            self.wfile.flush()
            time.sleep(30)
        except OSError:
            pass

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                         functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()

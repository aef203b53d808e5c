"""Serves the web build's folder on loopback, compressed as the browser asks (brotli, else
gzip), the way a host should serve it:  python3 web/serve.py SITE [PORT]

Every file is compressed at the start, in the background, and kept. The worker script is never kept
by the browser's HTTP cache, so that a new build is found at the next start."""
import gzip
import http.server
import os
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

try:
    import brotli  # Debian's python3-brotli
except ImportError:
    brotli = None

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
         '.png': 'image/png', '.svg': 'image/svg+xml'}
packed = {}
pool = ThreadPoolExecutor(max_workers=4)
lock = threading.Lock()


def compress(raw, coding):
    return brotli.compress(raw, quality=11) if coding == 'br' else gzip.compress(raw, 9)


def packing(path, coding):
    """The file being compressed, or compressed: made once (brotli's best takes seconds for
    the code)."""
    key = (path, os.path.getmtime(path), coding)
    with lock:
        if key not in packed:
            packed[key] = pool.submit(compress, open(path, 'rb').read(), coding)
        return packed[key]


def pack(path, coding):
    return packing(path, coding).result()


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404)
            return
        asked = self.headers.get('Accept-Encoding', '')
        coding = 'br' if brotli and 'br' in asked else 'gzip' if 'gzip' in asked else None
        if path.endswith('.png'):
            coding = None  # compressed already
        body = pack(path, coding) if coding else open(path, 'rb').read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        if coding:
            self.send_header('Content-Encoding', coding)
        if os.path.basename(path) == 'sw.js':
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        self.wfile.write(body)


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8765
    handler = lambda *a, **kw: Handler(*a, directory=site, **kw)
    for name in sorted(os.listdir(site)):
        if not name.endswith('.png'):
            for coding in (['br'] if brotli else []) + ['gzip']:
                packing(os.path.join(site, name), coding)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    print('serving %s on http://127.0.0.1:%d/ (%s; Ctrl-C stops)'
          % (site, port, 'brotli or gzip' if brotli else 'gzip'), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()

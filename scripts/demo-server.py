#!/usr/bin/python3
"""A demo FTP site on loopback: anonymous, read-only, serving one folder.

Usage: demo-server.py FOLDER [PORT]
Prints "listening on 127.0.0.1:PORT" once it accepts connections.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(folder, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "Velmora demo site ready."
    server = FTPServer(("127.0.0.1", port), handler)
    print("listening on 127.0.0.1:%d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()

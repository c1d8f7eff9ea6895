#!/usr/bin/python3
"""The scripted community server with a community's client settings in its
hello reply, logging every client message after the hello (type and bytes in
hex) so that a test can see what the chat client sent.

    community_peer.py [--port N] [--name TEXT] [--words LIST] [--script STEPS]
                      [--directory URL] [--tracker-services]

The port is printed on the first line of stdout; the server runs until its
stdin closes. Steps are those of tests/server/script.py plus "log", which
logs client messages until the client ends. --directory names the
community's directory page (an empty URL: none); --tracker-services offers
the services the buddy tracker signs in to (buddy list, list storage,
conference rooms, e-mail relay), as its tests' community does.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "server"))

import hello  # noqa: E402
import listener  # noqa: E402
import zuserver  # noqa: E402
from ndr import ShortInput, read_header  # noqa: E402
from peer import Closed  # noqa: E402
from script import Runner  # noqa: E402


# The services of the hello reply the tracker asks for once signed on (id:
# type); without the buddy-list service (289) it cannot sign in.
TRACKER_SERVICES = ["7289:289", "7327:327", "7329:329", "7330:330", "7334:334", "7335:335"]


class LoggingRunner(Runner):
    def step(self, name, arg):
        if name != "log":
            return super().step(name, arg)
        while True:
            payload = self.read_message()
            try:
                msg_type, _ = read_header(payload)
            except ShortInput:
                msg_type = -1
            self.log("client message type %d: %s" % (msg_type, payload.hex()))


class CommunityServer(zuserver.Server):
    def run_script(self, stream, addr):
        number = next(self.connections)
        log = lambda text: self.log("conn %d: %s" % (number, text))
        log("from %s:%d" % addr)
        LoggingRunner(self, stream, addr[0], number, log).run(self.script_for(number))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--name", default="Test Community")
    p.add_argument("--words", default="darn,heck")
    p.add_argument("--script", action="append")
    p.add_argument("--directory", default="http://127.0.0.1/directory.htm",
                   help="the community's directory page; empty: none")
    p.add_argument("--tracker-services", action="store_true",
                   help="offer the services the buddy tracker signs in to")
    args = p.parse_args()
    server_args = argparse.Namespace(script=args.script or ["greet+hello+log"], no_seq=False, http11=False,
                                     quiet=False, service=TRACKER_SERVICES if args.tracker_services else [])
    server = CommunityServer(server_args)
    server.attributes = [(hello.KIND_STRING, 1000, args.name)] + (
        [(hello.KIND_STRING, 1002, args.directory)] if args.directory else []) + [
        (hello.KIND_STRING, 1013, args.words),
        (hello.KIND_U32, 1019, 0),
    ]
    listener.serve(args.port, lambda sock, addr, number: server.serve(sock, addr))


if __name__ == "__main__":
    main()

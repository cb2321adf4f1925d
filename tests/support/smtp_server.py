#!/usr/bin/env python3
"""A real SMTP server on loopback for the mail tests.

STARTTLS is required before AUTH (LOGIN or PLAIN) and AUTH before MAIL. Every accepted
message is written to OUT/<n>.json with its envelope, its decoded subject and body and the
raw message. Prints "READY <port>" once it listens. Stops on SIGTERM, or when the test
process that started it is gone; either way it is out within a few seconds, because a stop
that does not finish in time is abandoned and the process simply exits.
"""
import argparse
import email
import email.policy
import json
import os
import shutil
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Recorder:
    def __init__(self, out):
        self.out = out
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        payload = msg.get_payload(decode=True) or b""
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth_user": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            "tls": session.ssl is not None,
            "subject": str(msg["Subject"] or ""),
            "from": str(msg["From"] or ""),
            "to": str(msg["To"] or ""),
            "body": payload.decode("utf-8", "replace").replace("\r\n", "\n"),
            "raw": raw.decode("utf-8", "replace"),
        }
        with self.lock:
            self.count += 1
            n = self.count
        tmp = os.path.join(self.out, f".{n}.json.tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(tmp, os.path.join(self.out, f"{n}.json"))
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--no-tls", action="store_true", help="offer no STARTTLS at all")
    p.add_argument("--ignore-term", action="store_true",
                   help="never stop on SIGTERM (lets a test check that the starter kills a stuck server)")
    a = p.parse_args()

    user, password = a.user.encode(), a.password.encode()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    # Bounded start: the controller gives up (and the process exits non-zero) after this long.
    kwargs = dict(hostname="127.0.0.1", port=free_port(), authenticator=authenticator, auth_required=True,
                  ready_timeout=10.0)
    if a.no_tls:
        kwargs.update(auth_require_tls=False)
    else:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
        kwargs.update(tls_context=ctx, require_starttls=True, auth_require_tls=True)

    parent = os.getppid()
    stop = threading.Event()
    signal.signal(signal.SIGTERM, signal.SIG_IGN if a.ignore_term else lambda *_: stop.set())
    controller = Controller(Recorder(a.out), **kwargs)
    controller.start()
    print(f"READY {controller.port}", flush=True)
    while not stop.wait(0.2):
        if os.getppid() != parent:
            # The test process died without stopping us: nobody else will clear the folder.
            shutil.rmtree(a.out, ignore_errors=True)
            break
    # The controller's own stop joins its loop thread with no time limit; a session stuck in
    # a handshake would hold this process for ever. Give it a moment, then leave regardless.
    stopper = threading.Thread(target=controller.stop, kwargs={"no_assert": True}, daemon=True)
    stopper.start()
    stopper.join(3.0)
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())

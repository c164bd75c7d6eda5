"""A local SMTP server for the mail tests: listens on a free port of 127.0.0.1, prints
"PORT <n>" once it accepts connections, and keeps every message it accepts as N.json (sender,
recipients, whether AUTH was used, the decoded headers, text and attachments) with the
attachments beside it as N-<i>.bin. Recipients named with --reject are refused with 550.
With --auth USER:PASSWORD it offers AUTH (also without TLS) and accepts only that login; every
login tried is noted in auth.log. With --tls CERT KEY it offers STARTTLS and requires it
before anything else."""

import argparse
import asyncio
import email
import email.policy
import json
import os
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


LOGINS = {}


class Sink:
    def __init__(self, outdir, reject):
        self.outdir = outdir
        self.reject = set(reject)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.reject:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        attachments = []
        text = ""
        for i, part in enumerate(msg.walk()):
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name is None and part.get_content_type() == "text/plain" and not text:
                text = part.get_content()
                continue
            path = os.path.join(self.outdir, "%d-%d.bin" % (n, i))
            with open(path, "wb") as f:
                f.write(part.get_payload(decode=True))
            attachments.append({"name": name, "type": part.get_content_type(),
                                "encoding": part.get("Content-Transfer-Encoding", ""),
                                "path": path})
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "authenticated": bool(session.authenticated),
            "tls": bool(session.ssl),
            "auth_login": LOGINS.get(id(session), ""),
            "from": str(msg["From"]), "to": str(msg["To"]), "subject": str(msg["Subject"]),
            "date": str(msg["Date"] or ""), "message_id": str(msg["Message-ID"] or ""),
            "text": text, "attachments": attachments,
        }
        tmp = os.path.join(self.outdir, "%d.tmp" % n)
        with open(tmp, "w") as f:
            json.dump(record, f)
        os.rename(tmp, os.path.join(self.outdir, "%d.json" % n))
        return "250 Message accepted"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--outdir", required=True)
    ap.add_argument("--reject", action="append", default=[])
    ap.add_argument("--auth", default="")
    ap.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = ap.parse_args()

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()

    kwargs = {}
    if args.auth:
        user, password = args.auth.split(":", 1)

        def authenticator(server, session, envelope, mechanism, auth_data):
            with open(os.path.join(args.outdir, "auth.log"), "a") as log:
                log.write("%s tls=%s\n" % (mechanism, bool(session.ssl)))
            ok = isinstance(auth_data, LoginPassword) and \
                auth_data.login.decode() == user and auth_data.password.decode() == password
            if ok:
                LOGINS[id(session)] = user
            return AuthResult(success=ok)

        kwargs = {"authenticator": authenticator, "auth_require_tls": False}
    if args.tls:
        import ssl
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
        kwargs.update({"tls_context": context, "require_starttls": True})
    controller = Controller(Sink(args.outdir, args.reject), hostname="127.0.0.1", port=port,
                            server_kwargs=kwargs)
    controller.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()  # runs until the test closes our standard input
    finally:
        controller.stop()


if __name__ == "__main__":
    main()

"""A throwaway SMTP server on loopback for the mail tests.

Four listeners on consecutive ports: plain SMTP, SMTP that requires
STARTTLS, SMTP over TLS from the first byte, and plain SMTP for large
messages (up to 256 MiB, into a Maildir of its own, so that the other tests
never read through them). Every accepted message is written into its
Maildir before the server answers 250, headed by the
envelope as a delivery agent would record it (Return-Path, X-Envelope-To).
Recipients whose address holds "refuse" are refused with 550; a message
from a sender whose address holds "policy" is refused with 554 and one from
"later" deferred with 451, each after DATA. The TLS
listeners also take AUTH PLAIN/LOGIN for the user and password given on the
command line; mail is accepted there with or without login.

usage: smtp-test-server.py <dir> <first port> <certificate> <key> <user> <password> <size limit>
"""

import mailbox
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class MaildirHandler:
    def __init__(self, path):
        self.box = mailbox.Maildir(path, create=True)
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "refuse" in address.lower():
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if "policy" in envelope.mail_from.lower():
            return "554 5.7.1 Message refused by local policy"
        if "later" in envelope.mail_from.lower():
            return "451 4.3.0 Mailbox busy, try again later"
        head = "Return-Path: <%s>\r\nX-Envelope-To: %s\r\n" % (
            envelope.mail_from, ", ".join("<%s>" % a for a in envelope.rcpt_tos))
        with self.lock:
            self.box.add(head.encode("ascii", "replace") + envelope.original_content)
        return "250 Message accepted for delivery"


def main():
    folder, port, cert, key, user, password, size_limit = sys.argv[1:8]
    port = int(port)
    handler = MaildirHandler(os.path.join(folder, "Maildir"))

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False)

    common = dict(hostname="127.0.0.1", data_size_limit=int(size_limit), ready_timeout=30)
    large = dict(common, data_size_limit=256 * 1024 * 1024)
    controllers = [
        Controller(handler, port=port, **common),
        Controller(MaildirHandler(os.path.join(folder, "LargeMaildir")), port=port + 3, **large),
        Controller(handler, port=port + 1, tls_context=context, require_starttls=True,
                   authenticator=authenticator, **common),
        Controller(handler, port=port + 2, ssl_context=context,
                   authenticator=authenticator, auth_require_tls=False, **common),
    ]
    for c in controllers:
        c.start()

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    with open(os.path.join(folder, "ready"), "w") as f:
        f.write("%d\n" % os.getpid())
    stop.wait()
    for c in controllers:
        c.stop()


if __name__ == "__main__":
    main()

"""An SMTP sink for the hub's tests: prints its port, stores each message as DIR/N.eml, and
exits after COUNT messages or TIMEOUT seconds."""
import pathlib
import socket
import sys
import threading
import time

from aiosmtpd.controller import Controller


class Store:
    def __init__(self, folder, count, done):
        self.folder, self.count, self.done, self.seen = folder, count, done, 0

    async def handle_DATA(self, server, session, envelope):
        self.seen += 1
        header = f"X-Envelope-From: {envelope.mail_from}\r\nX-Envelope-To: {','.join(envelope.rcpt_tos)}\r\n"
        (self.folder / f"{self.seen}.eml").write_bytes(header.encode() + envelope.original_content)
        if self.seen >= self.count:
            self.done.set()
        return "250 OK"


def main(folder, count, timeout):
    done = threading.Event()  # set from the controller's own thread
    with socket.socket() as probe:  # a free port: the controller checks it by connecting
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Store(pathlib.Path(folder), count, done), hostname="127.0.0.1", port=port)
    controller.start()
    print(port, flush=True)
    if done.wait(timeout):
        time.sleep(0.5)  # let the client say goodbye
    controller.stop()


main(sys.argv[1], int(sys.argv[2]), float(sys.argv[3]))

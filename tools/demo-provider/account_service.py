#!/usr/bin/env python3
"""The demo provider's web side: the account web service and a few plain pages.

Answers /customer/GetAccountInfo.aspx with the credit of the demo account and every other page
of the provider with a short page of its own. Binds to 127.0.0.1 only.
"""
import argparse
import html
import http.server
import urllib.parse

DEMO_CREDIT = "25.00"
DEMO_CURRENCY = "USD"

PAGES = {
    "/": "Norvexa demo provider",
    "/international_tariff.asp": "International rates",
    "/auth/ClientEdit.aspx": "Your account",
    "/auth/topup.aspx": "Top up your credit",
    "/customer/GetCallHistory.aspx": "Your call history",
    "/sip-softphone-user_guide.pdf": "Norvexa Softphone user guide",
    "/support/feedbackmail.html": "Tell us what you think",
    "/promo/dialer_offer.swf": "Calls to 555 are free this week",
}


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "NorvexaDemo/1.0"

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/customer/GetAccountInfo.aspx":
            self.account_info(query)
        elif url.path in PAGES:
            self.page(PAGES[url.path])
        else:
            self.reply(404, "text/plain", b"not found\n")

    def account_info(self, query):
        pin = query.get("pin", [""])[0]
        password = query.get("password", [""])[0]
        if (pin, password) == (self.server.demo_user, self.server.demo_password):
            body = "<AccountInfo><credit>%s</credit><currency>%s</currency></AccountInfo>" % (
                DEMO_CREDIT, DEMO_CURRENCY)
        else:
            body = "<AccountInfo><error>unknown account</error></AccountInfo>"
        self.reply(200, "text/xml", body.encode())

    def page(self, title):
        body = "<html><head><title>%s</title></head><body style='font-family:sans-serif'>" \
               "<h3>%s</h3><p>This page is served by the local demo provider.</p></body></html>"
        text = html.escape(title)
        self.reply(200, "text/html", (body % (text, text)).encode())

    def reply(self, status, content_type, body):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        # The password travels in the query; keep request lines out of the demo's output.
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8088)
    parser.add_argument("--user", default="demo")
    parser.add_argument("--password", default="demo1234")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.demo_user = args.user
    server.demo_password = args.password
    server.serve_forever()


if __name__ == "__main__":
    main()

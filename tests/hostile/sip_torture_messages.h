#pragma once

#include <QString>
#include <ostream>
#include <string>
#include <vector>

// The torture messages of SIP (our own, written after RFC 4475's), our hostile ones and every
// request that once crashed, wedged or spun the dialer, with what a user agent is to make of each
// when it comes in a datagram.
enum class Expect {
    Rings,             // a valid call: the window announces `caller`; the test refuses it
    Answered,          // a final response with one of `statuses`
    RefusedOrDropped,  // nothing, or only final responses of 400 and above
    Ignored,           // a response for no transaction: nothing comes back
    Survives,          // a message that once ended the dialer: anything but that
};

struct TortureCase {
    std::string name;
    QString file;  // below tests/fixtures/sip/
    Expect expect;
    std::vector<int> statuses = {};
    QString caller = {};
};

void PrintTo(const TortureCase& c, std::ostream* out);

// The torture and hostile messages of tests/fixtures/sip/torture/ and hostile/.
std::vector<TortureCase> TortureMessages();
// Every request of tests/fixtures/sip/crashers/requests/, as it is there now.
std::vector<TortureCase> CrashingRequests();
// Both.
std::vector<TortureCase> AllTortureMessages();

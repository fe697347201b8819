#pragma once

// The link's time-outs and retry counts in one place, so that tests can
// shorten them.
struct LinkTimings {
    int TCPTimeOut = 3000;      // connect and reply time-out of one request, ms
    int ResponseTimeOut = 7000; // wait for an expected listener message, ms
    int MaxSendTries = 5;       // attempts per request
    int MaxWriteTries = 3;      // write-and-verify attempts per chunk
};

#pragma once

// Threading contract: used on the thread of the job that owns the link
// session (the programming job's worker thread); it touches the session and
// the job's copy of the project only there (see JobProject for how results
// reach the project).
#include "common/Bytes.h"

class JobProject;
class LinkSession;

// The pauses of a verified write, in one place so that tests and benchmarks
// can shorten them.
struct WriteTimings {
    int AfterWrite = 250;    // before the read-back, ms
    int BusReadBack = 500;   // further wait before a bus device's read-back, ms
    int AddressSettle = 750; // after a device took a new address or before its ID read, ms
    int RetryPause = 100;    // before a further attempt, ms
};

// Writes a packet, reads the same bytes back and compares them; only a write
// that verified is recorded in the active copy (in sync, or not in sync for
// the zeroing pass) and marks the project modified. Made without a project
// (the relay boards' maintenance) it records nothing.
class VerifiedWrite {
public:
    VerifiedWrite(LinkSession& link, JobProject& project, const WriteTimings& timings = {});
    explicit VerifiedWrite(LinkSession& link, const WriteTimings& timings = {});

    // One write and read-back. `direct` writes the connection device's own
    // memory; otherwise the packet is a bus write to the device it addresses.
    bool WriteAndVerify(const Bytes& packet, bool direct, int device, bool zeroing);
    // Up to MaxWriteTries attempts; before each further one the listener's
    // registration is checked and, when it is gone, the connection is made
    // anew. A stop ends the attempts after the current one.
    bool TryWriteAndVerify(const Bytes& packet, bool direct, int device, bool zeroing);

private:
    LinkSession& Link;
    JobProject* const Proj;
    const WriteTimings Timings;
};

/*
 * Writes a packet over the link, waits, then reads the written range back and compares it. The
 * read-back goes straight to the connection device or over the bus. The retry wrapper repeats this
 * and, between attempts, checks the listener's registration and reconnects. A verified write is
 * recorded in the project copy only when one was given.
 */
#include "link/session/VerifiedWrite.h"

#include "link/frames/WritePacket.h"
#include "link/session/JobProject.h"
#include "link/session/LinkSession.h"

VerifiedWrite::VerifiedWrite(LinkSession& link, JobProject& project, const WriteTimings& timings)
    : Link(link)
    , Proj(&project)
    , Timings(timings) {}

VerifiedWrite::VerifiedWrite(LinkSession& link, const WriteTimings& timings)
    : Link(link)
    , Proj(nullptr)
    , Timings(timings) {}

bool VerifiedWrite::WriteAndVerify(const Bytes& packet, bool direct, int device, bool zeroing) {
    const std::optional<WritePacket::Range> range = WritePacket::range(packet, direct);
    // A packet whose written range cannot be worked out is refused before anything is sent.
    if (!range)
        return false;
    // A send that reports 0 counts as a failed write.
    if (Link.TrySend(packet) == 0)
        return false;
    Link.Delay(Timings.AfterWrite);
    bool verified = false;
    if (direct) {
        verified =
            Link.TrySendAndRespect(WritePacket::directReadBack(packet), WritePacket::directExpected(packet));
    } else {
        Link.Delay(Timings.BusReadBack);
        // Awaited before the request goes out, so an early answer still counts.
        Link.WaitFor = WritePacket::busExpected(packet);
        verified = Link.TrySendAndRespect(WritePacket::busReadBack(packet), Bytes{});
    }
    if (verified && Proj)
        Proj->recordWritten(device, *range, zeroing);
    return verified;
}

bool VerifiedWrite::TryWriteAndVerify(const Bytes& packet, bool direct, int device, bool zeroing) {
    if (packet.empty())
        return false;
    const int maxTries = Link.timings().effectiveMaxWriteTries();
    bool written = false;
    int attempts = 0;
    do {
        if (attempts > 0) {
            Link.Delay(Timings.RetryPause);
            // Only attempts after the first do this check; each writes only if the listener is
            // still registered or a new connection could be made.
            const bool registered = Link.CheckListenerAlive() || Link.EstablishConnection();
            written = registered && WriteAndVerify(packet, direct, device, zeroing);
        } else {
            written = WriteAndVerify(packet, direct, device, zeroing);
        }
        ++attempts;
    } while (!written && attempts != maxTries && !Link.StopProg);
    return written;
}

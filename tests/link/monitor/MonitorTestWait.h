#pragma once

// What the monitor's link and window tests share: bytes from hex text, and a
// wait that serves the GUI thread's events (where the hand-overs arrive).
#include "common/Bytes.h"
#include "support/HexBytes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace monitortest {

// Serves the GUI thread's events until `done` holds or the time runs out.
template <typename F> bool waitUntil(F done, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace monitortest

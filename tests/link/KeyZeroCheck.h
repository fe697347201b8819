#pragma once

// The key texts that are no hex number, sent as key 0 by every window that
// carries a link.
#include "ConnectionDeviceSim.h"
#include "support/ModalWatch.h"
#include "support/TypeInto.h"

#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// For the empty text and "XYZ" in turn: types it into `key` as a user does,
// runs `send` (which returns once the window is done with what it sent) and
// checks that one request went out, `command` with key 0, and that the boxes
// shown said `boxes`; `after` then checks the window.
inline void expectSentWithKeyZero(ConnectionDeviceSim& sim, QLineEdit* key,
                                  const ConnectionDeviceSim::Bytes& command, const QStringList& boxes,
                                  const std::function<void()>& send, const std::function<void()>& after) {
    for (const char* typed : {"", "XYZ"}) {
        SCOPED_TRACE(typed);
        sim.clearLog();
        typeInto(key, QString::fromLatin1(typed));
        ASSERT_EQ(key->text(), typed);
        const ModalWatch watch;
        send();
        const auto requests = sim.requests();
        ASSERT_EQ(requests.size(), 1u); // a refusal is an answer: not tried again
        EXPECT_EQ(requests[0].key, 0u);
        EXPECT_EQ(requests[0].command, command);
        EXPECT_EQ(watch.texts(), boxes);
        after();
    }
}

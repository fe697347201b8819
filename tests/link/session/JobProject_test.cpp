/*
 * Checks that recording a written range sets the 0x80 mark only on bytes inside the device image,
 * that a range past its end is cut off, and that recording with true clears the mark again.
 */
#include "link/ProgTestProject.h"

#include "link/session/JobProject.h"

#include <gtest/gtest.h>

using namespace progtest;

TEST(JobProject, RecordingSetsOrClearsSyncWithinTheImageOnly) {
    Project p;
    addDefinition(p, "Lamp", 12, "Protocols=tvnw1");
    const int d = addDevice(p, "Lamp", 12, {1, 2, 3});
    JobProject job = JobProject::take(p);
    job.recordWritten(d, {10, 5}, false); // 10..14, the image ends at 11
    EXPECT_EQ(state(p, d, 9), 0x03);
    EXPECT_EQ(state(p, d, 10), 0x83);
    EXPECT_EQ(state(p, d, 11), 0x83);
    EXPECT_TRUE(p.isModified());
    job.recordWritten(d, {11, 1}, true);
    EXPECT_EQ(state(p, d, 11), 0x03);
    EXPECT_EQ(state(p, d, 10), 0x83);
}

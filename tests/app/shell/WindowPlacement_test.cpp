#include "app/shell/WindowPlacement.h"
#include "editor/settings/AppSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

// A maximized window keeps its restored geometry in the settings, so the
// next run can read on past the window values.
TEST(WindowPlacement, RoundTripNormalAndMaximized) {
    for (const bool maximized : {false, true}) {
        AppSettings in;
        in.MaximizedWindow = maximized;
        in.WindowRect = QRect(50, 60, 720, 610);
        QWidget window;
        showWithPlacement(window, in);
        EXPECT_EQ(window.isMaximized(), maximized);

        AppSettings out;
        storePlacement(window, out);
        EXPECT_EQ(out.MaximizedWindow, maximized);
        ASSERT_TRUE(out.WindowRect.has_value());
        EXPECT_EQ(out.WindowRect->size(), QSize(720, 610)) << maximized;
        EXPECT_EQ(out.WindowRect->topLeft(), QPoint(50, 60)) << maximized;
    }
}

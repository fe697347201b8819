#pragma once

// The application object that the units under fuzzing expect (fonts for the
// tree's icons, the program's folder for the formula helper), made once.
#include <QGuiApplication>

inline void makeFuzzApplication() {
    static int argc = 1;
    static char name[] = "ovira-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

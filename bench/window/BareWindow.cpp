// ovira-bench-window WIDTH HEIGHT: the floor under Ovira's start-up, a bare
// Qt main window of the same size with a status line and nothing else. It
// says "painted NS" once its first frame is drawn, and ends.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QMainWindow window;
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // A size that is no number would leave the window without a frame to draw.
    const int width = args.value(1).toInt(), height = args.value(2).toInt();
    window.resize(width > 0 ? width : 700, height > 0 ? height : 600);
    const FirstPaint paint(window, [](long long ns) {
        std::printf("painted %lld\n", ns);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}

#pragma once

// When a window's first frame is complete, on the system's monotonic clock
// (the clock the benchmark that started the process reads too): its first
// paint has begun, and the frame it belongs to is drawn by the time the
// event loop comes back.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <functional>

inline long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The CPU time this thread has used, in nanoseconds.
inline long long threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class FirstPaint : public QObject {
public:
    using Painted = std::function<void(long long ns)>;
    using WindowTest = std::function<bool(const QWidget& window)>;

    // `painted` runs once, with the time, after `window`'s first frame.
    FirstPaint(const QWidget& window, Painted painted)
        : FirstPaint([&window](const QWidget& w) { return &w == &window; }, std::move(painted)) {}
    // The same for the first window that passes `test` (one not made yet).
    FirstPaint(WindowTest test, Painted painted)
        : Test(std::move(test))
        , Done(std::move(painted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!Seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            Test(*static_cast<QWidget*>(watched)->window())) {
            Seen = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Done(monotonicNs()); });
        }
        return false;
    }

private:
    WindowTest Test;
    Painted Done;
    bool Seen = false;
};

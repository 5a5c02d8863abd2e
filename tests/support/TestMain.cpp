#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>
#include <QApplication>

// One application object for every test binary, so that widgets, timers and event pumping work.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    SeamGuard::install();
    return RUN_ALL_TESTS();
}

/*
 * Keeps one process-wide title and falls back to the application name while it is empty.
 */
#include "services/ProgramTitle.h"

#include <QCoreApplication>

namespace {
QString& title() {
    static QString text;
    return text;
}
}  // namespace

QString ProgramTitle() {
    return title().isEmpty() ? QCoreApplication::applicationName() : title();
}

void SetProgramTitle(const QString& text) {
    title() = text;
}

#pragma once

#include <QString>
#include <QStringList>

// The process-wide setters the program's headers declare: a free function or a static member named
// set... (or Set...), qualified by its namespace and class ("fs::setSyncHook",
// "jet::RowLane::setEnabled"). Each is a seam a test may replace, unless it is listed as none.
class SeamSetters {
public:
    // The setters one header declares.
    static QStringList declaredIn(const QString& headerText);
    // The setters of every header below the fenced folders of `root`, less those that are no seam.
    static QStringList all(const QString& root);
};

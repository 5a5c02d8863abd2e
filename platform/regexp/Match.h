#pragma once

#include <QString>
#include <QStringList>

namespace rx {

// One match as the scripting runtime reports it: FirstIndex is 0-based, in UTF-16 units.
class Match {
public:
    Match(int firstIndex, QString value, QStringList subMatches)
        : firstIndex_(firstIndex), value_(std::move(value)), subMatches_(std::move(subMatches)) {}

    int FirstIndex() const { return firstIndex_; }
    int Length() const { return static_cast<int>(value_.size()); }
    const QString& Value() const { return value_; }
    // One text per capturing group, in order; a group that took no part is the empty text.
    const QStringList& SubMatches() const { return subMatches_; }

private:
    int firstIndex_;
    QString value_;
    QStringList subMatches_;
};

}  // namespace rx

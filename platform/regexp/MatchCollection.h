#pragma once

#include "platform/regexp/Match.h"

#include <QList>

namespace rx {

// The matches of one Execute, in order.
class MatchCollection {
public:
    MatchCollection() = default;
    explicit MatchCollection(QList<Match> matches) : matches_(std::move(matches)) {}

    int Count() const { return static_cast<int>(matches_.size()); }
    // Raises error 5 for an index outside 0..Count()-1, as the runtime does.
    const Match& Item(int index) const;

    QList<Match>::const_iterator begin() const { return matches_.cbegin(); }
    QList<Match>::const_iterator end() const { return matches_.cend(); }

private:
    QList<Match> matches_;
};

}  // namespace rx

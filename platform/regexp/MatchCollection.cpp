/*
 * Checks the index before touching the list, since QList's at() requires one within range.
 */
#include "platform/regexp/MatchCollection.h"

#include "platform/vb/VbError.h"

namespace rx {

const Match& MatchCollection::Item(int index) const {
    if (index < 0 || index >= matches_.size()) vb::raise(5, QStringLiteral("MatchCollection"));
    return matches_.at(index);
}

}  // namespace rx

#pragma once

#include <QString>
#include <QStringList>

namespace rx {

// A quick test that a text cannot match a pattern: the ASCII literal runs that every match must
// contain, read from the pattern's top-level sequence and the groups that must take part. A text
// lacking one of them is refused without running the engine; anything the reading does not know for
// sure (alternation at the top, an escape it cannot size, a stray bracket) leaves the filter empty,
// so that it passes everything.
class LiteralFilter {
public:
    LiteralFilter() = default;
    LiteralFilter(const QString& pattern, bool ignoreCase);

    // False only when no match of the pattern can exist in the text.
    bool mayMatch(const QString& text) const;
    // False only when no match can exist in any text whose part before its last backslash is folder:
    // a run that every match has before a later backslash must lie in that part. Many paths share
    // one folder, so a whole folder's files are refused with one test.
    bool mayMatchFolder(QStringView folder) const;
    // The runs every match contains, the most telling (last) first.
    const QStringList& runs() const { return runs_; }

private:
    QStringList runs_;
    QStringList folderRuns_;
    bool ignoreCase_ = false;
};

}  // namespace rx

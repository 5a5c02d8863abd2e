#pragma once

#include <QString>
#include <QStringList>

// The result text is read in a box that keeps its lines whole and scrolls sideways (the wizard's
// result page is about 60 columns wide at its size, a full-width character taking two): what is
// written for it after a failure or a stop comes in lines that fit, so that nothing is reached only
// by scrolling.
namespace ResultLines {

// Columns a line of the result text may take: room for the proportional Latin letters of names and
// paths, which run a little wider than half a full-width character.
constexpr int kColumns = 56;

// Whether the line fits in `columns` columns (as in the system code page). A closing mark that ends
// it may hang past them, as in Japanese setting, rather than take a character down to a line of its
// own; the columns leave room for it.
bool Fits(const QString& line, int columns = kColumns);

// The text in lines of at most `columns` columns (as in the system code page), each beginning with
// `indent`, and the lines after the first also with `hanging`. A line is broken after "、", "。" or "：",
// else before an opening bracket, else at a blank, where that leaves it at least half full; else between two
// full-width characters, never before a closing mark. A path, or a run of half-width characters (a name),
// is broken only after "/" or "\", and only when nothing else fits; inside a name only when the name
// alone is wider than the line. A text that fits is one line.
QStringList Fold(const QString& text, const QString& indent = QString(), const QString& hanging = QString(),
                 int columns = kColumns);

// The result text as its box shows it: paths in native form, each line folded to the columns with
// its own leading blanks as its indent. Every line the run wrote is read through this, whoever wrote it.
QString Shown(const QString& text);

}  // namespace ResultLines

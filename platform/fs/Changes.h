#pragma once

#include <QString>

// Helpers of the file layer's own sources: the change counts and the case-blind lookups kept in step
// with this layer's own changes.
namespace fs::detail {

// Keeps the case-blind lookups and the change counts in step with this layer's own changes.
void noteAdded(const QString& nativePath);
void noteRemoved(const QString& nativePath);
// A file's contents changed, no name: a file lengthened.
void noteChanged();

}  // namespace fs::detail

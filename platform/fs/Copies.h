#pragma once

#include <sys/stat.h>
#include <QtGlobal>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Target.h"

// Helpers of the file layer's own sources: one file's bytes copied into another.
namespace fs::detail {

// Copies everything readable from one descriptor to another, the source looked at as expected bytes
// long; returns how many bytes.
qint64 pump(int from, int to, qint64 expected, const Target& source, const Target& target);

// The source opened, a file as it was when looked at; st tells what the look saw. In a held folder
// it is opened relative to it.
int openLookedAtIn(int held, const Target& from, const FileStatus& look, struct stat& st);

// What a copy of copied bytes leaves both statuses telling, st being what the source was when opened.
void noteCopied(FileStatus& source, FileStatus& target, const struct stat& st, qint64 copied);

}  // namespace fs::detail

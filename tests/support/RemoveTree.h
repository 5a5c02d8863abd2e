#pragma once

#include <QByteArray>

// Removes a folder and everything in it by the bytes of its names, so that a name that is no text in
// the system's encoding (which QDir cannot name back) goes too; a folder without rights to enter
// is given them first. True when nothing is left.
bool removeTree(const QByteArray& nativePath);

#pragma once

#include "platform/win/StartResult.h"

#include <QString>
#include <QStringList>

namespace win {

// The shell services the program uses, behind an interface so that tests put a fake in their place.
// Paths are Windows-form.
class IShell {
public:
    // Codes of the shell's execute: above 32 is success.
    static constexpr int kSuccess = 42;
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kNoAssociation = 31;

    virtual ~IShell() = default;

    // Opens a file or folder with its associated program for a verb ("open", "edit", "explore",
    // "print", "properties", or the empty text for the default one). Returns a shell code.
    virtual int execute(const QString& verb, const QString& path, const QString& parameters) = 0;
    // Starts a program with its arguments, not waiting for it and never through a command shell.
    virtual StartResult startDetached(const QString& program, const QStringList& arguments) = 0;

    // The shell in use: the system's unless a test has put another in place.
    static IShell& current();
    // Puts a shell in place (not owned); nullptr restores the system's.
    static void setCurrent(IShell* shell);
};

}  // namespace win

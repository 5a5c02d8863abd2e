/*
 * Turns the argument list into a GeneratorOptions in one pass: options fill their fields as they
 * appear, and words that do not start with two dashes are collected as folders. parse() hands
 * number() its own loop index, which number() moves onto the value, so the loop does not read that
 * value as a folder. Only the form of the arguments is judged here; limits such as the highest
 * branch count are checked by InstallationGenerator before it writes.
 */
#include "tools/mkinstall/CommandLine.h"

#include "platform/fs/FileSystem.h"

#include <QDir>

#include <stdexcept>

namespace {

qulonglong number(const QStringList& arguments, int& i) {
    const QString option = arguments.at(i);
    if (++i >= arguments.size()) throw std::runtime_error((option + " needs a number").toStdString());
    bool ok = false;
    const qulonglong value = arguments.at(i).toULongLong(&ok);
    // Fields other than the seed are int, so a larger value would change in the cast: 2147483647
    // passes for --scale and 2147483648 is refused. The seed is 64 bits wide and keeps the full
    // range.
    if (!ok || (value > 0x7FFFFFFFull && option != u"--seed"))
        throw std::runtime_error((option + " needs a number, not " + arguments.at(i)).toStdString());
    return value;
}

QString windowsFolder(const QString& native) {
    return fs::toWindows(QDir::cleanPath(QDir::current().absoluteFilePath(native)));
}

}  // namespace

QString CommandLine::usage() {
    return QStringLiteral(
        "usage: mkinstall OLD_DIR NEW_DIR [--branches N] [--scale S] [--seed K] [--overwrite] [--early]\n"
        "                [--zone-edges]\n"
        "  writes a sample old installation into OLD_DIR and a fresh new one into NEW_DIR\n"
        "  --branches N  branch offices of the old installation (default 3)\n"
        "  --scale S     1: about 500 properties, 500 customers and 500 files; 100: a hundred times that\n"
        "  --seed K      the same seed gives the same installation (default 1)\n"
        "  --overwrite   replace installations this tool wrote before; other non-empty folders are "
        "refused\n"
        "  --early       an early old version, without the tables and columns later versions added\n"
        "  --zone-edges  dates on the days clocks moved for summer time (Japan 1948-1951, New York)\n"
        "                in the first rows of every table\n");
}

GeneratorOptions CommandLine::parse(const QStringList& arguments) {
    GeneratorOptions options;
    QStringList folders;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--branches")
            options.branches = static_cast<int>(number(arguments, i));
        else if (a == u"--scale")
            options.scale = static_cast<int>(number(arguments, i));
        else if (a == u"--seed")
            options.seed = number(arguments, i);
        else if (a == u"--overwrite")
            options.overwrite = true;
        else if (a == u"--early")
            options.early = true;
        else if (a == u"--zone-edges")
            options.zoneEdges = true;
        else if (a.startsWith(u"--"))
            throw std::runtime_error(("unknown option " + a).toStdString());
        else
            folders << a;
    }
    // Counted after the loop, so the folders may stand before, between or behind the options; the
    // first is the old one.
    if (folders.size() != 2) throw std::runtime_error("give the old and the new folder");
    options.oldFolder = windowsFolder(folders.at(0));
    options.newFolder = windowsFolder(folders.at(1));
    return options;
}

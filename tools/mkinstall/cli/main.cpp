/*
 * Runs the generator from the command line and prints the counts and the login of the new
 * installation to standard output. Errors go to standard error with exit code 1, so a script can
 * tell them from a result.
 */
#include "platform/vb/VbError.h"
#include "tools/mkinstall/CommandLine.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // Looked for before parsing, so help appears even beside arguments that would not parse.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(CommandLine::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    try {
        // Parsing is inside the try block, so a runtime error it throws is reported together with
        // the usage text.
        const GeneratorReport report = InstallationGenerator::run(CommandLine::parse(arguments));
        std::printf("properties %d, customers %d, files %d, %lld ms\n", report.properties, report.customers,
                    report.files, static_cast<long long>(report.milliseconds));
        std::printf("login name: %s\npassword:   %s\n", report.adminName.toUtf8().constData(),
                    report.adminPassword.toUtf8().constData());
        return 0;
    } catch (const vb::VbError& e) {
        std::fprintf(stderr, "mkinstall: error %ld: %s (%s)\n", e.number(),
                     e.description().toUtf8().constData(), e.source().toUtf8().constData());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "mkinstall: %s\n%s", e.what(), CommandLine::usage().toUtf8().constData());
    }
    // Reached only after an error was printed; the other ways out return 0.
    return 1;
}

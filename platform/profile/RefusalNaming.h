#pragma once

#include "platform/vb/VbError.h"

#include <QString>

namespace profile {

// A document's refusal (error 5: a name, key or value that would read back as something else) names
// only what it refused; the log and the result text must also tell the file, natively, and the section
// and key where given. Errors of the file layer name their file already and pass unchanged.
class RefusalNaming {
public:
    [[noreturn]] static void raiseAbout(const vb::VbError& error, const QString& file, const QString& section,
                                        const QString& key = QString());

    template <class Operation>
    static auto run(const QString& file, const QString& section, const QString& key, Operation operation) {
        try {
            return operation();
        } catch (const vb::VbError& error) {
            raiseAbout(error, file, section, key);
        }
    }
};

}  // namespace profile

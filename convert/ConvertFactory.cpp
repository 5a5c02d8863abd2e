/*
 * Keeps two process-wide factories, an optional override and the program's own, and answers with
 * the override while one is set.
 */
#include "convert/ConvertFactory.h"

namespace {

std::optional<ConvertFactory>& installed() {
    static std::optional<ConvertFactory> factory;
    return factory;
}

ConvertFactory& program() {
    static ConvertFactory factory;
    return factory;
}

}  // namespace

const ConvertFactory& CurrentConvertFactory() {
    // The override wins whole: a maker it leaves empty is not filled in from the program's
    // factory.
    return installed() ? *installed() : program();
}

void SetConvertFactory(std::optional<ConvertFactory> factory) {
    installed() = std::move(factory);
}

std::optional<ConvertFactory> InstalledConvertFactory() {
    return installed();
}

void SetProgramConvertFactory(ConvertFactory factory) {
    program() = std::move(factory);
}

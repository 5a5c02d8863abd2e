#include "convert/ConvertFactory.h"

namespace {

std::optional<ConvertFactory>& installed() {
    static std::optional<ConvertFactory> factory;
    return factory;
}

}  // namespace

ConvertFactory DefaultConvertFactory() {
    // The conversion cores and the database set are not part of this build yet.
    return {};
}

const ConvertFactory& CurrentConvertFactory() {
    static const ConvertFactory defaults = DefaultConvertFactory();
    return installed() ? *installed() : defaults;
}

void SetConvertFactory(std::optional<ConvertFactory> factory) {
    installed() = std::move(factory);
}

#include "convert/ConvertFactory.h"

#include "convert/cDbCommonSet.h"

namespace {

std::optional<ConvertFactory>& installed() {
    static std::optional<ConvertFactory> factory;
    return factory;
}

}  // namespace

ConvertFactory DefaultConvertFactory() {
    ConvertFactory factory;
    // The conversion cores are not part of this build yet: every key is passed over.
    factory.databaseSet = [] { return std::make_unique<cDbCommonSet>(); };
    return factory;
}

const ConvertFactory& CurrentConvertFactory() {
    static const ConvertFactory defaults = DefaultConvertFactory();
    return installed() ? *installed() : defaults;
}

void SetConvertFactory(std::optional<ConvertFactory> factory) {
    installed() = std::move(factory);
}

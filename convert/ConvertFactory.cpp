#include "convert/ConvertFactory.h"

#include "convert/cDbCommonSet.h"
#include "dbconv/cZelkDbConvertCore.h"
#include "fileconv/cZelkFileConvertCore.h"

namespace {

std::optional<ConvertFactory>& installed() {
    static std::optional<ConvertFactory> factory;
    return factory;
}

}  // namespace

ConvertFactory DefaultConvertFactory() {
    ConvertFactory factory;
    factory.dbCore = [] { return std::make_unique<cZelkDbConvertCore>(); };
    factory.fileCore = [] { return std::make_unique<cZelkFileConvertCore>(); };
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

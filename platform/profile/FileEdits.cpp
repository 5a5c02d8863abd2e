#include "platform/profile/FileEdits.h"

#include "platform/profile/ProfileCache.h"
#include "platform/profile/RefusalNaming.h"

namespace profile {

FileEdits::FileEdits(const QString& file) : file_(file), doc_(ProfileCache::shared().document(file)) {}

void FileEdits::apply(const QString& file, const std::function<void(FileEdits&)>& edits) {
    FileEdits batch(file);
    try {
        edits(batch);
    } catch (...) {
        batch.write();
        throw;
    }
    batch.write();
}

void FileEdits::gather(const QString& file, const std::function<void()>& work) {
    ProfileCache& cache = ProfileCache::shared();
    cache.gather(file);
    try {
        work();
    } catch (...) {
        cache.finishGathering(file);
        throw;
    }
    cache.finishGathering(file);
}

QStringList FileEdits::sectionLines(const QString& section) const {
    return RefusalNaming::run(file_, section, QString(), [&] { return doc_.sectionLines(section); });
}

void FileEdits::writeString(const QString& section, const QString& key, const QString& value) {
    if (RefusalNaming::run(file_, section, key, [&] { return doc_.setValue(section, key, value); }))
        changed_ = true;
}

void FileEdits::writeSection(const QString& section, const QStringList& lines) {
    if (RefusalNaming::run(file_, section, QString(), [&] { return doc_.setSectionLines(section, lines); }))
        changed_ = true;
}

void FileEdits::write() {
    if (!changed_) return;
    changed_ = false;
    ProfileCache::shared().write(file_, doc_);
}

}  // namespace profile

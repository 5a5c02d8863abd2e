#include "platform/profile/FileEdits.h"

#include "platform/profile/ProfileCache.h"
#include "platform/profile/RefusalNaming.h"

#include <exception>

namespace profile {

namespace {

// Writes made while work runs go to the cache; the file is replaced once at the end. Work that raises
// has what it wrote written, or dropped.
void gatherEdits(const QString& file, const std::function<void()>& work, bool writeOnFailure) {
    ProfileCache& cache = ProfileCache::shared();
    cache.gather(file);
    try {
        work();
    } catch (...) {
        if (writeOnFailure)
            cache.finishGathering(file);
        else
            cache.abandonGathering(file);
        throw;
    }
    cache.finishGathering(file);
}

}  // namespace

FileEdits::FileEdits(const QString& file)
    : file_(file), read_(ProfileCache::shared().document(file)), doc_(read_) {}

FileEdits::FileEdits(const QString& file, IniDocument& gathered) : file_(file), doc_(gathered) {}

void FileEdits::apply(const QString& file, const std::function<void(FileEdits&)>& edits) {
    if (applyGathered(file, edits)) return;
    FileEdits batch(file);
    try {
        edits(batch);
    } catch (...) {
        batch.write();
        throw;
    }
    batch.write();
}

// A copy of a gathered document per batch, made whole again at its first edit, cost the layouts as much
// as their edits. Edits that raise keep what the earlier ones changed, as the gathering's writes do.
bool FileEdits::applyGathered(const QString& file, const std::function<void(FileEdits&)>& edits) {
    std::exception_ptr failure;
    const bool gathered = ProfileCache::shared().editGathered(file, [&](IniDocument& doc) {
        FileEdits batch(file, doc);
        try {
            edits(batch);
        } catch (...) {
            failure = std::current_exception();
        }
        return batch.changed_;
    });
    if (failure) std::rethrow_exception(failure);
    return gathered;
}

void FileEdits::gather(const QString& file, const std::function<void()>& work) {
    gatherEdits(file, work, true);
}

void FileEdits::gatherWhole(const QString& file, const std::function<void()>& work) {
    gatherEdits(file, work, false);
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

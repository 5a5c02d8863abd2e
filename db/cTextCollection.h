#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// An ordered collection of texts under unique keys compared without regard to case, with the errors of
// the runtime's collection: 457 for a key added twice, 5 for an absent key or position.
class cTextCollection {
public:
    int Count() const { return int(keys_.size()); }
    void Add(const QString& key, const QString& text);
    void Remove(const QString& key);
    // A number is a position counted from 1; anything else is a key.
    QString Item(const QVariant& keyOrPosition) const;
    QString Item(const QString& key) const;

private:
    qsizetype indexOf(const QString& key) const;

    QStringList keys_;
    QStringList texts_;
};

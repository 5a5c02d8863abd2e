#pragma once

#include "platform/jet/Database.h"
#include "tools/mkinstall/Prng.h"
#include "tools/mkinstall/SchemaBuilder.h"
#include "tools/mkinstall/TableFiller.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Fills the old main database: masters, properties with their costs, pictures and map positions,
// buildings, agents, the customers, wishes, sent lists and schedules of every branch, step mails,
// the branch network with its login users, and a few rows in every other table.
class OldMainData {
public:
    struct Login {
        QString name;
        QString password;
        int rights = 0;
    };

    OldMainData(jet::Database& db, const SchemaBuilder& schema, int branches, int scale, Prng rng);

    void fill();

    // The administrator whose name and password the tool prints, and every login row written.
    static Login administrator();
    const QList<Login>& logins() const { return logins_; }
    // Files the property rows refer to (pictures, movies, drawings, plans), relative to the old folder.
    const QStringList& propertyFiles() const { return files_; }
    int properties() const { return properties_; }
    int customers() const { return customers_; }

private:
    int fillTable(const QString& name, int rows, const TableFiller::Customise& customise = {});
    int fillBranches(const QString& name, int rowsPerBranch, const TableFiller::Customise& customise = {});

    void fillNumbering();
    void fillStations();
    void fillKindsAndLayouts();
    void fillRanks();
    void fillProperties();
    void fillPropertyRows(const QString& table, int first, int count);
    void fillPictures(int number, bool published, bool members);
    void fillBuildings();
    void fillAgents();
    void fillCustomers();
    void fillSearches();
    void fillStepMail();
    void fillBranchNetwork();
    void fillLayouts();
    void fillTheRest();

    jet::Database& db_;
    const SchemaBuilder& schema_;
    int branches_;
    int scale_;
    Prng rng_;
    int currentBranch_ = 0;
    int properties_ = 0;
    int customers_ = 0;
    int agents_ = 0;
    QSet<QString> done_;
    QStringList files_;
    QList<Login> logins_;
    struct PictureRow {
        int number;
        int kind;
        int order;
        int published;
        QString fileName;
    };
    QList<PictureRow> pictures_;
};

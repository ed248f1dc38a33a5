/*
 * Gives each test a newly created crossing table and street table, both already open, and readable
 * prints of their records. SetUp goes from the base store through the doubles and the attacher to
 * creating the tables and only then opens them; TearDown releases them in the opposite direction.
 * Every request for a documents table is noted in DocsAsked and answered with the one shared
 * double. Crossing() and Street() build records with just the identifying fields set, for tests to
 * complete.
 */
#pragma once
// The crossing and street tables on the real store of the street-lap
// fixture, opened as the program opens them, with the street-network layer
// double in the layer manager and a documents-link attacher that hands out
// a double; the attacher is put back at the end.
#include "StreetLapFixture.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"

#include <ostream>

// googletest looks this up through the argument's type, so it has to stay in the record's own
// namespace. Being inline lets several test units include the header.
inline void PrintTo(const TCrossingRec& R, std::ostream* os)
{
    *os << "crossing " << R.CrossingNumber << " idt " << R.Idt.ToString().toStdString() << " \""
        << R.Name.toStdString() << "\" streets " << R.MainStreetNumber << "/" << R.SecondStreetNumber << " type "
        << int(R.CrossingType) << " history " << R.History.CreationTime << "/" << R.History.CreationUser << "/"
        << R.History.UpdateTime << "/" << R.History.UpdateUser;
}

inline void PrintTo(const TStreetRec& R, std::ostream* os)
{
    *os << "street " << R.StreetNumber << " \"" << R.Name.toStdString() << "\" rise " << R.RiseDate << " history "
        << R.History.CreationTime << "/" << R.History.CreationUser << "/" << R.History.UpdateTime << "/"
        << R.History.UpdateUser;
}

namespace street_tables_fixture {

class StreetTablesStore : public StreetLapStore
{
protected:
    // A failed ASSERT here leaves SetUp at once and the test body is skipped, but TearDown still
    // runs, perhaps with Crossings or Streets empty.
    void SetUp() override
    {
        StreetLapStore::SetUp();
        Stn = std::make_shared<TStnDouble>();
        Layers->SetLayer(ltStn, Stn);
        Docs = std::make_shared<TDocsDouble>();
        // In place before the files are opened; the procedure captures this fixture, so it must
        // not outlive it.
        FAttach = std::make_unique<TAttachGuard>(
            [this](const QString&, const QString& Database, const QString& Table, const QString&) -> IDocumentLinkFilePtr {
                DocsAsked << Database + u'/' + Table;
                return Docs;
            });
        ASSERT_TRUE(Ida->TableCreate(Session, Db, CrossingTableName, QString(), CrossingFields(), CrossingIndices(),
                                     TCrossingFile::TableInfo(7, QStringLiteral("Karbolinex")), false, QString()))
            << Ida->GetLastErrorText().toStdString();
        ASSERT_TRUE(Ida->TableCreate(Session, Db, StreetTableName, QString(), StreetFields(), StreetIndices(),
                                     TStreetFile::TableInfo(7, QStringLiteral("Karbolinex")), false, QString()))
            << Ida->GetLastErrorText().toStdString();
        TIdaError e;
        Crossings = TCrossingFile::Open(Db, CrossingTableName, e);
        ASSERT_TRUE(Crossings) << IdaErrorToStr(e).toStdString();
        Streets = TStreetFile::Open(Db, StreetTableName, e);
        ASSERT_TRUE(Streets) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The files go first, while the attacher and the store they were opened with still exist;
        // the base is torn down last.
        Crossings.reset();
        Streets.reset();
        FAttach.reset();
        StreetLapStore::TearDown();
    }

    // Takes the crossing number and the object number separately, so a test can make them differ
    // and see which one is used.
    static TCrossingRec Crossing(int32_t Number, int32_t IdtNumber, const char* Name = "")
    {
        TCrossingRec r;
        r.Idt = TGrfIdt::Make(1, 3, 0, IdtNumber);
        r.CrossingNumber = Number;
        r.Name = QString::fromUtf8(Name);
        return r;
    }
    static TStreetRec Street(int32_t Number, const char* Name)
    {
        TStreetRec r;
        r.StreetNumber = Number;
        r.Name = QString::fromUtf8(Name);
        return r;
    }
    QString ActiveIndex(const IidaFilePtr& File) const { return File->GetDataSource()->GetActiveIndex(); }

    std::shared_ptr<TStnDouble> Stn;
    std::shared_ptr<TDocsDouble> Docs;
    // One "database/table" entry per request, in the order asked; repeated requests are kept.
    QStringList DocsAsked;
    ICrossingFilePtr Crossings;
    IStreetFilePtr Streets;

private:
    // Held by pointer because it is made in SetUp, not with the fixture, and is released in
    // TearDown before the base store.
    std::unique_ptr<TAttachGuard> FAttach;
};

} // namespace street_tables_fixture
using namespace street_tables_fixture;

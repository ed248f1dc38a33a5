#pragma once
// Link files of real document stores for the tests: the store world with
// the stores' link file installed as the one every file attaches and opens,
// an archive that also tells which changes came as arrays, and a few
// helpers to lay out documents and link sites.
#include "StoreWorld.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/ShownMessages.h"

namespace karbo::test::store {

inline TGrfIdt Obj(int32_t Number, uint8_t Kind = 1)
{
    TGrfIdt i;
    i.Kind = Kind;
    i.Level = 10;
    i.Specif = 0;
    i.Number = Number;
    return i;
}

// Each change as it came: one row, or an array of rows under one identity.
struct TArchivedChange
{
    QString TableName;
    TGrfIdt Idt;
    bool Array = false;
    int OldCount = 0;
    int NewCount = 0;
};

class TChangesArchive : public TMarkingArchive
{
public:
    QList<TArchivedChange> Changes;
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override
    {
        if (!FInArray)
            Changes << TArchivedChange{Table ? Table->GetName() : QString(), Idt, false, OldRec ? 1 : 0,
                                       NewRec ? 1 : 0};
        TMarkingArchive::MemoryDb(Table, Idt, OldRec, NewRec);
    }
    void MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                       const QList<const void*>& OldRecs, const QList<const void*>& NewRecs) override
    {
        Changes << TArchivedChange{Table ? Table->GetName() : QString(), Idt, true, int(OldRecs.size()),
                                   int(NewRecs.size())};
        FInArray = true;
        TMarkingArchive::MemoryDbArray(Table, Idt, OldRecs, NewRecs);
        FInArray = false;
    }

private:
    bool FInArray = false;
};

// Counts the outermost progress runs.
class TCountingProgress : public TStoreProgress
{
public:
    int Runs = 0;
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        ++Runs;
        return TStoreProgress::CreateDialog();
    }
};

// Puts back what the tests install: the attacher, the opener, the
// conversion and the seams.
class TInstalledLinks
{
public:
    TInstalledLinks()
        : FAttach(TDocumentLinkFile::SetAttach(nullptr)), FOpen(TDocumentLinkFile::SetOpen(nullptr)),
          FConverter(TDocumentLinkTable::Converter), FPicker(DocumentStorageFolderPicker)
    {
        TDocumentStoreLinks::Install();
    }
    ~TInstalledLinks()
    {
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
        TDocumentLinkTable::Converter = FConverter;
        TDocumentLinkTable::BeforeRowsAdded = nullptr;
        DocumentStorageFolderPicker = FPicker;
    }
    TInstalledLinks(const TInstalledLinks&) = delete;
    TInstalledLinks& operator=(const TInstalledLinks&) = delete;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
    TDocumentStoreConverter FConverter;
    std::function<QString(const QString&)> FPicker;
};

class TLinksWorld : public TStoreWorld
{
public:
    TLinksWorld()
    {
        Changes = std::make_shared<TChangesArchive>();
        Archive = Changes;
        Map->SetArchive(Changes);
        Counting = std::make_shared<TCountingProgress>();
        Progress = Counting;
        FCountingScope = std::make_unique<TProgressPresenterScope>(Counting);
    }

    std::shared_ptr<TDocumentStoreLinks> Links(const QString& Base = u("MAPA_Doc"), bool CanCreate = true,
                                               TIdaError* Error = nullptr)
    {
        TIdaError error;
        auto f = TDocumentStoreLinks::Open(Applic, Db, Base, QString(), CanCreate, error);
        if (Error)
            *Error = error;
        return f;
    }
    // A document of the store with a content of its own.
    static int32_t AddDoc(const IDocumentSiteFilePtr& Store, const QString& Name, TDocumentType Type = dtPicture,
                          const QString& Topic = QString(), TDateTime Date = 45000.25)
    {
        TDocumentSiteRec h = Head(Store->UniqueDocId(), Type, Name);
        h.Topic = Store->WriteTopic(Topic);
        h.AcquisitionDate = Date;
        EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream(Name.toUtf8() + QByteArray(" content")), pmNone, QString()),
                  lrOK)
            << Store->GetLastErrorStr().toStdString();
        return h.DocId;
    }
    // The progress's lines without the icon before each.
    QStringList Lines() const
    {
        QStringList lines;
        for (QString l : Progress->Lines)
            lines << (l.startsWith(u("<icon=")) ? l.mid(l.indexOf(QLatin1Char('>')) + 2) : l);
        return lines;
    }
    bool TableExists(const QString& Name) { return Ida->TableExists(Applic, Db, Name); }
    // A link-site list of (name, table) rows in the world's database.
    static std::shared_ptr<IObjLinkTable> Sites(const QList<QPair<QString, QString>>& Rows)
    {
        const auto list = NewMapObject<TObjLinkDocSite>();
        for (const auto& r : Rows)
            list->LinkAdd(r.first, Db, r.second, QString());
        return list;
    }

    // A table of object identifiers (a selection) with the objects.
    void Selection(const QString& Name, const QList<TGrfIdt>& Idts)
    {
        const TidaFields fields{TidaField::Make(u("Kind"), QString(), idaByte, 0, fmData, QString()),
                                TidaField::Make(u("Level"), QString(), idaWord16, 0, fmData, QString()),
                                TidaField::Make(u("Specif"), QString(), idaInt32, 0, fmData, QString()),
                                TidaField::Make(u("Number"), QString(), idaInt32, 0, fmData, QString())};
        const TidaIndices indices{TidaIndex::Make(u("Id"), u("Kind;Level;Specif;Number"), QString(), true, true,
                                                  false, false)};
        const IidaTablePtr t = Ida->TableOpen(Applic, Db, Name, QString(), fields, indices,
                                              TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 0), 11),
                                              TidaTableOpenOptions{ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t);
        for (const TGrfIdt& i : Idts) {
            TidaRecordBuffer rec(t);
            rec.Set(u("Kind"), uint32_t(i.Kind));
            rec.Set(u("Level"), uint32_t(i.Level));
            rec.Set(u("Specif"), i.Specif);
            rec.Set(u("Number"), i.Number);
            ASSERT_TRUE(t->RecordAdd(rec.Data()));
        }
        t->Close();
    }

    std::shared_ptr<TChangesArchive> Changes;
    std::shared_ptr<TCountingProgress> Counting;
    TInstalledLinks Installed;

private:
    std::unique_ptr<TProgressPresenterScope> FCountingScope;
};

} // namespace karbo::test::store

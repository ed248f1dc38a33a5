#pragma once
// The event register's tables on a real store of the embedded engine,
// reached as the program reaches them: through the thread's registry with
// the database manager, the stand-in application-server client (whose
// synchronisation a test may switch on or make refuse) and administration
// with a logged-in user, and an archive that records what it is handed.
#include "kernel/base/MapServices.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace register_fixture {

inline const QString AppName = QStringLiteral("Karbolinex");
inline const QString Db = QStringLiteral("AppData");

// What the archive was handed: the steps opened and the changes, each as
// the key values of the old and new records ("-" for none).
class TRecordingArchive : public IArchiveMgr
{
public:
    QStringList Steps;
    int Open = 0;
    struct TChange
    {
        QString Old;
        QString New;
        TGrfIdt Idt;
        QString Table;
    };
    QList<TChange> Changes;
    QString KeyField = QStringLiteral("Id");

    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString& Caption, const QStringList& Databases, uint32_t, TDateTime) override
    {
        Steps << Caption + u'@' + Databases.join(u',');
        ++Open;
    }
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override
    {
        // Tables of other kinds (document links) by the name of the table alone.
        const bool keyed = Table->FieldIndex(KeyField) >= 0;
        auto text = [&](const void* Rec) {
            return !Rec ? QStringLiteral("-") : keyed ? Table->GetTrueValue(Rec, KeyField).toString() : QStringLiteral("?");
        };
        const auto table = std::dynamic_pointer_cast<IidaTable>(Table);
        Changes.append({text(OldRec), text(NewRec), Idt, table ? table->GetName() : QString()});
    }
    void MemoryEnd() override { --Open; }
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const QString&, const void*,
                   const void*) override
    {
    }
};

// A client whose synchronisation a test decides.
class TSyncAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    bool Synchronised = false;
    QString ExistsError;
    QString AccessError;
    QString NumberError;
    int32_t ServerNumber = 500;
    int32_t LastMin = 0;
    QString LastKey;

    bool SyncTableExists(const QString&, const QString&, bool& Exists, QString& Error) override
    {
        Exists = Synchronised;
        Error = ExistsError;
        return ExistsError.isEmpty();
    }
    bool SyncTableAccess(const QString&, const QString&, bool, QString& Msg) override
    {
        Msg = AccessError;
        return AccessError.isEmpty();
    }
    bool SyncUniqueNumber(const QString&, const QString& Key, int32_t Min, int32_t, int32_t& Number,
                          TMsgType& MsgType, QString& Msg) override
    {
        LastKey = Key;
        LastMin = Min;
        if (!NumberError.isEmpty()) {
            MsgType = mtErr;
            Msg = NumberError;
            return false;
        }
        Number = std::max(ServerNumber, Min);
        return true;
    }
};

// An administration whose rights a test may deny.
class TDenyingRights : public IRightsMgr
{
public:
    QStringList Denied;
    bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

class TRightsSysAdmin : public TStandInSysAdminMgr
{
public:
    std::shared_ptr<TDenyingRights> Denying = std::make_shared<TDenyingRights>();
    IRightsMgrPtr Rights() override { return Denying; }
};

class RegisterWorld : public testing::Test, protected karbo::test::TStandInWorld<TSyncAsc, TRightsSysAdmin>
{
protected:
    RegisterWorld() : TStandInWorld(AppName, Db) { App.AppDbName = Db; }

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{3, QStringLiteral("novak")}, {4, QStringLiteral("svoboda")}}, 3));
        Install();
        Archive = std::make_shared<TRecordingArchive>();
        Map->SetArchive(Archive);
    }
    void TearDown() override { Stop(); }

    std::shared_ptr<TRecordingArchive> Archive;
};

// The documents subsystem's link tables for the time of a test.
class TDocumentLinksInstalled
{
public:
    TDocumentLinksInstalled()
        : FAttach(TDocumentLinkFile::SetAttach(nullptr)), FOpen(TDocumentLinkFile::SetOpen(nullptr))
    {
        TDocumentStoreLinks::Install();
    }
    ~TDocumentLinksInstalled()
    {
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
    }
    TDocumentLinksInstalled(const TDocumentLinksInstalled&) = delete;
    TDocumentLinksInstalled& operator=(const TDocumentLinksInstalled&) = delete;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
};

// A document of the store that the link file keeps beside it.
inline int32_t AddDoc(const IDocumentSiteFilePtr& Store, const QString& Name)
{
    TDocumentSiteRec h;
    h.DocId = Store->UniqueDocId();
    h.DocType = dtPicture;
    h.SourceName = Name;
    h.Caption = Name;
    h.AcquisitionDate = 45000.25;
    h.Topic = Store->WriteTopic(QString());
    EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream(Name.toUtf8()), pmNone, QString()), lrOK)
        << Store->GetLastErrorStr().toStdString();
    return h.DocId;
}

} // namespace register_fixture
using namespace register_fixture;

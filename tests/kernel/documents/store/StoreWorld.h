#pragma once
// Real document stores for the tests: the embedded engine's sessions
// "applic" and "local", each with a database in a temporary folder, and the
// thread's registry holding the database manager, an archive that records
// (with marks), a server client whose part downloads the test scripts, a
// logged-in user and the user's document settings. A progress display
// keeps the run's messages, answers the collision questions from a list
// and breaks the run off at a chosen step.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/display/MapInterface.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "support/ArchiveRecorder.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <memory>

namespace karbo::test::store {

inline QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// Records every change and drops those after the last mark when asked.
class TMarkingArchive : public TArchiveRecorder, public IArchiveMarks
{
public:
    qsizetype Mark = 0;
    int Marks = 0;
    int BacksToMark = 0;
    void MemoryMark() override
    {
        Mark = Rows.size();
        ++Marks;
    }
    void MemoryBackToMark() override
    {
        Rows.erase(Rows.begin() + std::min(Mark, Rows.size()), Rows.end());
        ++BacksToMark;
    }
};

// The server client of a local replica: each request for a part takes the
// next scripted answer; a successful one calls Bring, which puts the part
// back into the store.
class TPartServer : public TAscDouble
{
public:
    struct TAnswer
    {
        bool Ok;
        TMsgType Type;
        QString Message;
    };
    QList<TAnswer> Answers;
    std::function<void(int32_t DocId, int32_t Part)> Bring;
    // Called at every request, before its answer.
    std::function<void()> OnAsk;
    int Asked = 0;
    QString AskedTable;
    bool Proxy = false;

    bool SyncDownloadDocPart(const QString&, const QString& TableName, int32_t DocId, int32_t Part,
                             TMsgType& MsgType, QString& Msg) override
    {
        ++Asked;
        AskedTable = TableName;
        if (OnAsk)
            OnAsk();
        const TAnswer a = Answers.isEmpty() ? TAnswer{false, mtErr, u("nic")} : Answers.takeFirst();
        MsgType = a.Type;
        Msg = a.Message;
        if (a.Ok && Bring)
            Bring(DocId, Part);
        return a.Ok;
    }
    bool IsProxy(const QString&) override { return Proxy; }
};

class TDocumentSettings : public ICfgMgr
{
public:
    TDocumentCfg Doc;
    TJpegQuality Quality = 90;
    TDocumentCfg GetDocument() override { return Doc; }
    TJpegQuality GetJpegQuality() override { return Quality; }
};

// The progress display of the tests.
class TStoreProgress : public TProgressPresenter
{
public:
    struct TQuestion
    {
        QString Caption, Table, Info;
        TCollisionSolutions Enabled;
        QStringList Names;
    };
    QStringList Lines;
    QList<TQuestion> Questions;
    QList<TCollisionSolution> Answers;
    int Steps = 0;
    int ZeroSteps = 0;
    // Breaks the run off when the steps reach this number (0: never).
    int InterruptAt = 0;

    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TStoreProgress& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FOwner.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FOwner.Lines.isEmpty(); }
        void ProgressMessagesClear() override { FOwner.Lines.clear(); }
        void ProgressIncrement(int Step) override
        {
            if (Step == 0) {
                ++FOwner.ZeroSteps;
                return;
            }
            FOwner.Steps += Step;
            if (FOwner.InterruptAt > 0 && FOwner.Steps >= FOwner.InterruptAt)
                ::ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TStoreProgress& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions SolEnabled, const QStringList& SolNames) override
    {
        Questions << TQuestion{WndCaption, TableName, Info, SolEnabled, SolNames};
        return Answers.isEmpty() ? csAbort : Answers.takeFirst();
    }
};

// Bytes that do not compress: a fixed pseudo-random run.
inline QByteArray NoiseBytes(qsizetype Size, quint32 Seed = 7)
{
    QRandomGenerator g(Seed);
    QByteArray b(Size, Qt::Uninitialized);
    for (qsizetype i = 0; i < Size; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

class TStoreWorld
{
public:
    static inline const QString Applic = QStringLiteral("applic");
    static inline const QString Local = QStringLiteral("local");
    static inline const QString Db = QStringLiteral("Dokumenty");
    static inline const QString LocalDb = QStringLiteral("Soubory");

    TStoreWorld()
    {
        Ida = std::make_shared<TidaManager>();
        EXPECT_TRUE(AddEngineSession(*Ida, Applic, QStringLiteral("MaxRAM=64")));
        EXPECT_TRUE(AddEngineSession(*Ida, Local, QStringLiteral("MaxRAM=64")));
        EXPECT_TRUE(Ida->GetSession(Applic)->DatabaseCreate(Db, {FApplicDir.path()}));
        EXPECT_TRUE(Ida->GetSession(Local)->DatabaseCreate(LocalDb, {FLocalDir.path()}));
        Archive = std::make_shared<TMarkingArchive>();
        Asc = std::make_shared<TPartServer>();
        Asc->AppName = u("Karbolinex");
        Asc->AppOwner = 7;
        Asc->Time = 46000.5;
        Admin = std::make_shared<TSysAdminDouble>(12);
        Cfg = std::make_shared<TDocumentSettings>();
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetArchive(Archive);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(Admin);
        Map->SetCfg(Cfg);
        Progress = std::make_shared<TStoreProgress>();
        FScope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    ~TStoreWorld()
    {
        FScope.reset();
        Map.reset();
        Ida->GetSession(Applic)->DatabaseDelete(Db);
        Ida->GetSession(Local)->DatabaseDelete(LocalDb);
    }
    TStoreWorld(const TStoreWorld&) = delete;
    TStoreWorld& operator=(const TStoreWorld&) = delete;

    IDocumentSiteFilePtr Open(const QString& Name = u("MAPA_Doc"), const QString& Session = Applic)
    {
        TIdaError error;
        IDocumentSiteFilePtr f =
            TDocumentSiteFile::Open(Session, Session == Applic ? Db : LocalDb, Name, QString(), true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    static TDocumentSiteFile& Store(const IDocumentSiteFilePtr& File)
    {
        return *dynamic_cast<TDocumentSiteFile*>(File.get());
    }
    // The content of a document, read back whole.
    static QByteArray Content(const IDocumentSiteFilePtr& File, int32_t DocId, TReadResult* Result = nullptr)
    {
        const IStreamPtr s = NewMemoryIStream();
        const TReadResult r = File->ReadDocData(DocId, s, pmNone, QString(), nullptr);
        if (Result)
            *Result = r;
        return s->AsMemory()->Data();
    }
    static TDocumentSiteRec Head(int32_t DocId, TDocumentType Type, const QString& Name)
    {
        TDocumentSiteRec h;
        h.DocId = DocId;
        h.DocType = Type;
        h.SourceName = Name;
        h.Caption = Name;
        h.AcquisitionDate = 45000.25;
        return h;
    }
    // Every part of the store as (document, part).
    static QList<QPair<int32_t, int32_t>> Parts(const IDocumentSiteFilePtr& File)
    {
        QList<QPair<int32_t, int32_t>> parts;
        File->ReadParts(pmNone, QString(), QString(), [&](const TDocumentPartRec& P) { parts << qMakePair(P.DocId, P.Part); });
        return parts;
    }
    static QList<int32_t> Heads(const IDocumentSiteFilePtr& File)
    {
        QList<int32_t> ids;
        File->ReadDocs(pmNone, QString(), QString(), [&](const TDocumentSiteRec& H) { ids << H.DocId; });
        return ids;
    }

    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TMarkingArchive> Archive;
    std::shared_ptr<TPartServer> Asc;
    std::shared_ptr<TSysAdminDouble> Admin;
    std::shared_ptr<TDocumentSettings> Cfg;
    std::shared_ptr<TStoreProgress> Progress;

private:
    TempDir FApplicDir, FLocalDir;
    std::unique_ptr<TProgressPresenterScope> FScope;
};

} // namespace karbo::test::store

#pragma once
// The RZV import over real stores: the police import's world (database
// "Nehody", the active file "MAPA", the stand-in archive and server) with an
// application that registers the collision places for level 11, the session
// "local" in which the archives' stores are opened, packages made by the test
// as the provider makes them (a store of the embedded engine with the graphic
// file "NEHODY" and the tables "NEHODY_NehRzv" and "NEHODY_PopRzv", zipped
// with libzip), a progress service that keeps its log and can interrupt, and
// the answers to the questions the import asks.
#include "accidents/data/RzvPackage.h"
#include "accidents/import/ImportRZVController.h"
#include "kernel/base/Paths.h"
#include "kernel/gui/ProgressService.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/accidents/import/PolImportWorld.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QCoreApplication>

namespace rzvimport_world {

using namespace polimport_world;

// The collision places of level 11, as the accident application registers them.
class TRzvApp : public TGrfAppInterface
{
public:
    TRzvApp()
    {
        CDbFile = TDaradDbFile::ClassDbFile();
        RegisterDatabase(11, cNehRzvSuffix, cNehodaRzvVersion, cNehodaRzvRecordSize, tNehodaRzvDef::Fields(),
                         tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), QString());
    }
};

// A progress service without a dialog: it keeps the steps and the log, and
// interrupts after InterruptAfter increments (0: never).
class TRecordingProgress : public IProgress
{
public:
    QStringList Steps;
    QStringList Log;
    int InterruptAfter = 0;
    int Increments = 0;
    bool Stopped = false;
    // Called with the count after each increment.
    std::function<void(int)> OnIncrement;

    void SetValue(int) override {}
    int GetValue() const override { return Increments; }
    bool Interrupted() const override { return Stopped; }
    QString TerminateMsg() const override { return {}; }
    void SetTerminateMsg(const QString&) override {}
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    void Execute(int, const QString& aCaption, bool) override { Steps << aCaption; }
    void Execute(const QString&, const QString& aProcessCaption, bool) override { Steps << aProcessCaption; }
    void ExecuteMultiple(int, const QString&, bool) override {}
    void ExecuteSubProcess(int, const QString&) override {}
    void ShowLog() override {}
    bool LogIsEmpty() const override { return Log.isEmpty(); }
    void Terminate() override {}
    void Increment(int) override
    {
        ++Increments;
        if (InterruptAfter > 0 && Increments >= InterruptAfter)
            Stopped = true;
        if (OnIncrement)
            OnIncrement(Increments);
    }
    void IncrementMutliple(int) override {}
    void AddMsgToLog(const QString& aText) override { Log << aText; }
};

// A collision place of a package: its record and its point.
struct TPackPlace
{
    QString IdNeh;
    TGrfIdt Idt;
    double X = 0;
    double Y = 0;
    QString ObjNeh;
    TDateTime DatumNeh = 0;
    bool WithObject = true;
};

struct TPackDescription
{
    QString IdNeh;
    TDateTime DatumNeh = 0;
    QString Popis;
    QString Vozidlo;
    uint8_t StavNeh = 0;
};

inline TPackPlace Place(const QString& IdNeh, int32_t Number, double X, double Y, const QString& ObjNeh = QString(),
                        TDateTime DatumNeh = 0, bool WithObject = true)
{
    TPackPlace p;
    p.IdNeh = IdNeh;
    p.Idt = TGrfIdt::Make(1, 11, 0, Number);
    p.X = X;
    p.Y = Y;
    p.ObjNeh = ObjNeh;
    p.DatumNeh = DatumNeh;
    p.WithObject = WithObject;
    return p;
}

inline TPackDescription Description(const QString& IdNeh, TDateTime DatumNeh, const QString& Popis = QString(),
                                    const QString& Vozidlo = QString(), uint8_t StavNeh = 0)
{
    TPackDescription d;
    d.IdNeh = IdNeh;
    d.DatumNeh = DatumNeh;
    d.Popis = Popis;
    d.Vozidlo = Vozidlo;
    d.StavNeh = StavNeh;
    return d;
}

// Points and areas lie from this corner on.
constexpr double cBase = 10000;

inline TDynCoordFArray Square(double X, double Y)
{
    X += cBase;
    Y += cBase;
    return {TMapCoordF(Y, X), TMapCoordF(Y, X + 100), TMapCoordF(Y + 100, X + 100), TMapCoordF(Y + 100, X),
            TMapCoordF(Y, X)};
}

class RzvImportWorld : public PolImportWorld
{
protected:
    void SetUp() override
    {
        PolImportWorld::SetUp();
        RegisterGrfObjectClasses();
        Layers->Grf->App = std::make_shared<TRzvApp>();
        TidaSessionConfig local;
        local.Name = TImportRZVController::LocalSession;
        local.DBType = stNexus4;
        local.ConnType = ctLocalServer;
        local.AutoStart = true;
        local.Params = u("MaxRAM=50");
        if (!World.Ida->SessionExists(local.Name)) {
            ASSERT_TRUE(World.Ida->SessionAdd(local));
        }
        FAnswers = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << (Kind == dtWRN   ? u("W: ")
                          : Kind == dtERR ? u("E: ")
                          : Kind == dtQST ? u("Q: ")
                                          : u("I: ")) +
                             Msg;
                return Kind == dtQST ? Answer : true;
            });
        Prog = std::make_shared<TRecordingProgress>();
        FOldProgress = TImportRZVController::MakeProgress;
        TImportRZVController::MakeProgress = [this] { return Prog; };
        Temp = GetAppTempDir();
        Tag = QString::number(QCoreApplication::applicationPid()) + u("_") +
              QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())
                  .replace(u'/', u'_');
    }
    void TearDown() override
    {
        TImportRZVController::MakeProgress = FOldProgress;
        FAnswers.reset();
        PolImportWorld::TearDown();
    }

    // ---- the packages

    // A package store in Folder: the graphic file "NEHODY" with the places'
    // points, "NEHODY_NehRzv" with their records, "NEHODY_PopRzv" with the
    // descriptions; both tables are created also when empty.
    void MakeStore(const QString& Folder, const QList<TPackPlace>& Places, const QList<TPackDescription>& Descriptions,
                   bool WithPlaces = true, bool WithDescriptions = true)
    {
        const QString dbName = u("RZVPACK");
        const IidaSessionPtr local = World.Ida->SessionOpen(TImportRZVController::LocalSession);
        ASSERT_TRUE(local);
        if (local->DatabaseExists(dbName))
            local->DatabaseDelete(dbName);
        ASSERT_TRUE(local->DatabaseCreate(dbName, {Folder}));
        // What the package holds is no change of the program's.
        Map->SetArchive(nullptr);
        const auto archive = qScopeGuard([this] { Map->SetArchive(Archive); });
        if (WithPlaces) {
            TIdaError error;
            IGrfFilePtr grf = TGrfFile::FreeOpen(ltGrf, TImportRZVController::LocalSession, dbName, u("NEHODY"), QString(),
                                                 7, u("Karbolinex"), TidaTableOpenOptions{ooCanCreate}, error);
            ASSERT_TRUE(grf) << IdaErrorToStr(error).toStdString();
            INehodaRZVPtr col = TNehodaRZV::Open(local, dbName, u("NEHODY_NehRzv"), true, error);
            ASSERT_TRUE(col) << IdaErrorToStr(error).toStdString();
            for (const TPackPlace& p : Places) {
                if (p.WithObject) {
                    auto point = NewMapObject<TObjPoint>();
                    point->SetIdt(p.Idt);
                    point->SetOrigin(TMapCoordF(cBase + p.Y, cBase + p.X));
                    ASSERT_TRUE(grf->ObjectInsert(point, false));
                }
                TNehodaRzvRec r;
                r.Idt = p.Idt;
                r.IdNeh = p.IdNeh;
                r.ObjNeh = p.ObjNeh;
                r.DatumNeh = p.DatumNeh;
                r.PorCisNeh = 7;
                r.Vina = u("řidič");
                r.Red1 = 999; // the receiver localises anew
                ASSERT_TRUE(col->RecordAdd(r)) << col->GetLastErrorStr().toStdString();
            }
            col->Close();
            grf->Close();
        }
        if (WithDescriptions) {
            TIdaError error;
            INehodaPopisPtr pop = TNehodaPopis::Open(local, dbName, u("NEHODY_PopRzv"), true, error);
            ASSERT_TRUE(pop) << IdaErrorToStr(error).toStdString();
            for (const TPackDescription& d : Descriptions) {
                tNehodaPopisRec r;
                r.IdNeh = d.IdNeh;
                r.DatumNeh = d.DatumNeh;
                r.Popis = d.Popis;
                r.Vozidlo = d.Vozidlo;
                r.StavNeh = d.StavNeh;
                r.SpecMista = u("Praha");
                ASSERT_TRUE(pop->RecordAdd(r)) << pop->GetLastErrorStr().toStdString();
            }
            pop->Close();
        }
        local->DatabaseClose(dbName);
        local->DatabaseDelete(dbName);
    }

    // The package's files, as the provider zips them.
    static QStringList StoreFiles(const QString& Folder)
    {
        QStringList files;
        for (const QFileInfo& f : QDir(Folder).entryInfoList(QDir::Files))
            if (f.fileName().startsWith(EngineStoreFileName))
                files << f.absoluteFilePath();
        return files;
    }

    // A package archive named Name (in the test's temporary folder).
    QString MakeArchive(const QString& Name, const QList<TPackPlace>& Places,
                        const QList<TPackDescription>& Descriptions)
    {
        karbo::test::TempDir store;
        MakeStore(store.path(), Places, Descriptions);
        const QString zip = Files.file(Name);
        QString error;
        EXPECT_TRUE(RzvPack(zip, StoreFiles(store.path()), error)) << error.toStdString();
        return zip;
    }

    // The archive put where a download leaves it.
    QString Downloaded(const QString& Zip)
    {
        const QString target = Temp + QFileInfo(Zip).fileName();
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(Zip, target));
        return QFileInfo(Zip).fileName();
    }

    // An archive name of the newer form, unique to the test.
    QString ColName(const QString& Suffix = QString()) const
    {
        return u("STRET2010_QVM_") + Tag + Suffix + u(".zip");
    }
    QString AccName(const QString& Suffix = QString()) const
    {
        return u("NEHODY2010_QVM_") + Tag + Suffix + u(".zip");
    }

    // ---- the destination

    INehodaRZVPtr OpenPlaces(bool CanCreate = true)
    {
        TIdaError error;
        return TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, Grf + cNehRzvSuffix, CanCreate, error);
    }
    INehodaPopisPtr OpenDescriptions()
    {
        TIdaError error;
        return TNehodaPopis::Open(World.Ida->GetSession(World.Session), Db, Grf + cPopRzvSuffix, true, error);
    }
    // Every collision-place record of the destination, by its number.
    QList<TNehodaRzvRec> Places()
    {
        QList<TNehodaRzvRec> out;
        const INehodaRZVPtr t = OpenPlaces(false);
        if (!t)
            return out;
        t->ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* Rec) {
            TNehodaRzvRec r;
            if (ReadRow(tNehodaRzvDef::Fields(), Rec, r))
                out << r;
        });
        t->Close();
        std::sort(out.begin(), out.end(), [](const TNehodaRzvRec& A, const TNehodaRzvRec& B) { return A.IdNeh < B.IdNeh; });
        return out;
    }
    QList<tNehodaPopisRec> Descriptions()
    {
        QList<tNehodaPopisRec> out;
        const INehodaPopisPtr t = OpenDescriptions();
        if (!t)
            return out;
        t->ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* Rec) {
            tNehodaPopisRec r;
            if (ReadRow(tNehodaPopisDef::Fields(), Rec, r))
                out << r;
        });
        t->Close();
        std::sort(out.begin(), out.end(),
                  [](const tNehodaPopisRec& A, const tNehodaPopisRec& B) { return A.IdNeh < B.IdNeh; });
        return out;
    }
    // Objects of level 11 of the active file as "number:label:style".
    QStringList PlacePoints()
    {
        QStringList out;
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        if (!grf)
            return out;
        grf->ReadObjects(pmNone, QString(), TGrfIdt::Make(1, 11, 0, 0),
                         TGrfIdt::Make(1, 11, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()),
                         QString(), [&](const IGrfObjectPtr& O) {
                             out << QString::number(O->GetIdt().Number) + u(":") + O->GetLabelText(0) + u(":") +
                                        O->GetStyle(0);
                         });
        return out;
    }
    void PutActivePoint(uint16_t Level, int32_t Number, int32_t Specif = 0)
    {
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        ASSERT_TRUE(grf);
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, Level, Specif, Number));
        p->SetOrigin(TMapCoordF(cBase + 5000, cBase + 5000));
        ASSERT_TRUE(grf->ObjectInsert(p, false));
    }
    void PutArea(uint16_t Level, int32_t Number, int32_t Store1, int32_t Store2, const TDynCoordFArray& Ring)
    {
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        ASSERT_TRUE(grf);
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
        a->ElementAdd(Ring);
        a->SetStore1(Store1);
        a->SetStore2(Store2);
        ASSERT_TRUE(grf->ObjectInsert(a, false));
    }
    // Reads by area go by the file's statistics, made when it closes.
    void ReopenActive()
    {
        if (Layers->Grf->Active)
            Layers->Grf->Active->Close();
        Layers->Grf->Active.reset();
    }
    // What the program's temporary folder holds of this test's archives.
    QStringList TempLeftovers() const
    {
        QStringList out;
        QDirIterator it(Temp, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        while (it.hasNext()) {
            const QString n = QFileInfo(it.next()).fileName();
            if (n.contains(Tag))
                out << n;
        }
        return out;
    }

    std::shared_ptr<TRecordingProgress> Prog;
    bool Answer = true;
    QString Temp;
    QString Tag;

private:
    std::unique_ptr<TMessagePresenterScope> FAnswers;
    std::function<IProgressPtr()> FOldProgress;
};

} // namespace rzvimport_world

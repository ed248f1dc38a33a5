#pragma once
// Imports into real graphic files of a real store: the stand-in application
// server's world with its database of graphic files in a temporary folder,
// the stand-in archive of changes, the user's configuration in memory, a
// graphic-file layer whose application interface records what it is asked
// and answers level by level, and a test controller whose run writes points
// through the import bracket and ends as the test scripts it.
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/import/ImportController.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/TestObjects.h"
#include "support/LogCapture.h"
#include "support/StandInWorld.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace importtest {

inline QString u(const char* s) { return QString::fromUtf8(s); }

inline const QString Db = QStringLiteral("ImportData");
inline const QString Tbl = QStringLiteral("Cil");

// The user's configuration, recording the order of its writes (every typed
// write ends in WriteString).
class TRecordingStorage : public TMapCfgStorage
{
public:
    QStringList Written;
    using TMapCfgStorage::WriteString;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override
    {
        Written << Section + u("|") + Ident;
        TMapCfgStorage::WriteString(Section, Ident, Value);
    }
};

class TUserCfg : public ICfgMgr
{
public:
    std::shared_ptr<TRecordingStorage> Dyn = std::make_shared<TRecordingStorage>();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// The application as the wizard asks it about the destination's levels.
class TRecordingApp : public TGrfAppInterface
{
public:
    QSet<uint16_t> ActionRefused;
    QSet<uint16_t> AccessRefused;
    QStringList Asked;
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        Asked << u("action %1 %2").arg(int(Action)).arg(Level);
        return !ActionRefused.contains(Level);
    }
    bool FileAccessAction(const QString& TableName, uint16_t Level, TDBAction Action, QString& LogText) override
    {
        Asked << u("access %1 %2 %3 [%4]").arg(TableName).arg(Level).arg(int(Action)).arg(LogText);
        LogText = AccessRefused.contains(Level) ? u("Soubor nelze měnit.") : QString();
        return !AccessRefused.contains(Level);
    }
};

class TGrfLayer : public ILayerGRF
{
public:
    IGrfAppInterfacePtr App;
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrfLayer> Grf = std::make_shared<TGrfLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// How the test controller's run ends after it wrote its points.
// reCancel raises EAbort, as a run the user cancelled outright.
enum TRunEnd { reNormal, reAbort, reUnreadable, reRaise, reCancel };

// Writes Points points (numbers 101 on, level 1) through the bracket inside
// one undo block of the archive, then ends as End says.
class TTestController : public TImportController
{
public:
    static inline int Points = 3;
    static inline TRunEnd End = reNormal;
    // The changes the archive held when the run's work ended.
    static inline int ArchivedInRun = 0;
    static inline TTestController* Last = nullptr;

    explicit TTestController(TLayerType aLayerType) : TImportController(aLayerType) { Last = this; }
    ~TTestController() override
    {
        if (Last == this)
            Last = nullptr;
    }

    int Runs = 0;
    TReadResult Result = lrOK;
    const IGrfFilePtr& HeldDestFile() const { return FDestFile; }

    static int ArchivedChanges()
    {
        const auto archive = std::dynamic_pointer_cast<TStandInArchiveMgr>(Map->GetArchive());
        return archive ? int(archive->StepsOf(TStandInArchiveStep::skObj).size()) : 0;
    }

protected:
    void PerformProcessing_Internal() override
    {
        ++Runs;
        const IArchiveMgrPtr archive = Map->GetArchive();
        if (archive)
            archive->MemoryBegin(u("import zkoušky"), {Db}, 5, 0);
        struct TEnd
        {
            IArchiveMgrPtr A;
            ~TEnd()
            {
                if (A)
                    A->MemoryEnd();
            }
        } end{archive};
        Result = RunOnDestFile([](const IGrfFilePtr& Dest) {
            for (int i = 1; i <= Points; ++i) {
                auto p = NewMapObject<TTestPoint>();
                p->SetIdt(TGrfIdt::Make(1, 1, 0, 100 + i));
                p->Position = TMapCoordF(1000 + i, 2000 + i);
                p->Size = 1;
                if (!Dest->ObjectInsert(p, true))
                    throw Exception(u("bod nelze zapsat"));
            }
            ArchivedInRun = ArchivedChanges();
            switch (End) {
            case reNormal:
                return lrOK;
            case reAbort:
                return lrAbort;
            case reUnreadable:
                return lrError;
            case reRaise:
                break;
            case reCancel:
                Abort();
            }
            throw Exception(u("zdroj je poškozen"));
        });
    }
};

class TTestImportDlg : public TfrmImport
{
public:
    using TfrmImport::TfrmImport;
    using TfrmImport::LastPageIndex;
    // The destination as the browse button leaves it.
    void PickDestination(const QString& Database, const QString& Table)
    {
        FDatabaseName = Database;
        FTableName = Table;
        FChangeDestFileName = true;
    }

protected:
    TImportControllerClass ControllerClass() const override { return ImportControllerClassOf<TTestController>(); }
};

// What is in a graphic file, row for row: the count and a digest of every
// row with its blobs, in index order, and of the stored statistics.
struct TFileState
{
    int Rows = 0;
    QByteArray Digest;
    friend bool operator==(const TFileState&, const TFileState&) = default;
};

class ImportWorld : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    ImportWorld() : TStandInWorld(u("Karbolinex"), Db) { App.AppDbName = Db; }

    void SetUp() override
    {
        FOldMap = Map;
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{5, u("eva")}}, 5));
        Install();
        RegisterMapObjectClass<TTestPoint>(1);
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
        Cfg = std::make_shared<TUserCfg>();
        Map->SetCfg(Cfg);
        GrfApp = std::make_shared<TRecordingApp>();
        Layers = std::make_shared<TLayers>();
        Layers->Grf->App = GrfApp;
        Map->SetLayers(Layers);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << (Kind == dtWRN ? u("W: ") : Kind == dtERR ? u("E: ") : u("I: ")) + Msg;
                return true;
            });
        TTestController::Points = 3;
        TTestController::End = reNormal;
        TTestController::ArchivedInRun = 0;
        for (const QString& kind : {u("Shp"), u("DGN"), u("Grf"), u("App")})
            GrantImport(kind, true);
    }
    // The right to number imported objects freely: held by the logged-in
    // user (a user) or by administrators only.
    void GrantFreeNumbering(bool Granted) { GrantImportRight(u("AddNewIdt"), u("Nový identifikátor"), Granted); }
    // The right of one import into the active file, "Shp", "DGN", "Grf" or
    // "App", which its wizard asks when the layer opens it by class name.
    void GrantImport(const QString& Kind, bool Granted) { GrantImportRight(Kind, Kind, Granted); }
    void GrantImportRight(const QString& Name, const QString& Caption, bool Granted)
    {
        SysAdmin->RightsReg()->RegisterRight(
            {u("Tools"), u("Grf"), u("ActiveFile"), u("Import"), Name}, Granted ? sgUsers : sgAdministrators,
            {u("Nástroje"), u("Grafika"), u("Aktivní soubor"), u("Import"), Caption});
    }
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        TfrmProcessing::OnShownForTest = nullptr;
        Presenter.reset();
        Map->SetLayers(nullptr);
        Stop();
        Map = FOldMap;
    }

    // A graphic file with Count points (numbers 1 on) and a levels table of
    // these levels, under that password.
    void MakeFile(const QString& Table, int Count, const QList<tGrfLevelRec>& Levels = {},
                  const QString& Password = QString())
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Table, Password, true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        for (int i = 1; i <= Count; ++i) {
            auto p = NewMapObject<TTestPoint>();
            p->SetIdt(TGrfIdt::Make(1, 1, 0, i));
            p->Position = TMapCoordF(1000 + 10 * i, 2000 + 10 * i);
            p->Size = 1;
            ASSERT_TRUE(file->ObjectInsert(p, true));
        }
        if (!Levels.isEmpty()) {
            auto levels = NewMapObject<TObjLevels>();
            levels->SetLayerType(ltGrf);
            for (const tGrfLevelRec& l : Levels)
                ASSERT_TRUE(levels->AddLevel(l.Number, l.Name));
            ASSERT_TRUE(file->ObjectWrite(levels, false));
        }
        file->Close();
    }

    static bool Exists(const QString& Table) { return TGrfFile::Exists(Db, Table); }

    static TFileState StateOf(const QString& Table, const QString& Password = QString())
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Table, Password, false, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        TFileState state;
        if (!file)
            return state;
        const IidaDataSourcePtr ds = file->GetDataSource();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        file->ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* Rec) {
            ++state.Rows;
            hash.addData(ds->RecordToXMLText(Rec, true, false).toUtf8());
        });
        // The stored statistics belong to the file as much as its rows.
        if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(ds)) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (table->TableStreamRead(GrfSystemInfoStreamName, buffer))
                hash.addData(bytes);
        }
        state.Digest = hash.result();
        file->Close();
        return state;
    }

    // The points of a file, by number.
    static QList<int32_t> Numbers(const QString& Table)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Table, QString(), false, error);
        QList<int32_t> out;
        if (!file)
            return out;
        file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { out << O->GetIdt().Number; });
        file->Close();
        return out;
    }

    // Answers every password prompt with the next of Answers (an empty
    // optional cancels), noting each prompt in Shown as "P: caption|row|
    // width|masked".
    void AnswerPasswords(const QList<std::optional<QString>>& Answers)
    {
        PasswordAnswers = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            QString row;
            for (const QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    row = l->text();
            Shown << u("P: ") + d.windowTitle() + u("|") + row + u("|") +
                         (edit ? QString::number(edit->width()) : u("-")) + u("|") +
                         (edit && edit->echoMode() == QLineEdit::Password ? u("masked") : u("plain"));
            const std::optional<QString> answer =
                PasswordAnswers.isEmpty() ? std::optional<QString>() : PasswordAnswers.takeFirst();
            if (answer && edit) {
                edit->setText(*answer);
                QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
            } else {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
            }
        };
    }
    static QString Prompt() { return u("P: Zadejte přístupové heslo|Heslo|120|masked"); }

    // The whole log, every level.
    static QStringList AllLogLines(const karbo::test::LogCapture& Log)
    {
        QStringList out;
        for (TMsgType t : {mtSec, mtErr, mtWrn, mtInf, mtDbg})
            out << Log.Lines(t);
        return out;
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TStandInArchiveMgr> Archive;
    std::shared_ptr<TUserCfg> Cfg;
    std::shared_ptr<TRecordingApp> GrfApp;
    std::shared_ptr<TLayers> Layers;
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Shown;
    QList<std::optional<QString>> PasswordAnswers;

private:
    IMapInterfacePtr FOldMap;
};

} // namespace importtest

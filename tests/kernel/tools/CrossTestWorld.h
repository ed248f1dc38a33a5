#pragma once
// The cross test on real stores: a graphic file of the embedded engine with
// its level list, two primary databases (levels 1 and 2) beside it in the
// same database, its document links, and the archive, reached as the dialog
// reaches them: the graphic-file layer (a double with the file, its
// selection and an application interface over the two databases), the
// user's configuration in memory, the map windows, and the progress and
// message presenters answering for the user. Doubles stand for the layers of
// other pieces (street network, cadastre, areas) and for the database tools.
#include "kernel/attributes/SelectWorld.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/tools/CrossTestDlg.h"
#include "support/ProgressLines.h"
#include "StoreProcess.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <sqlite3.h>
#include <QRegularExpression>
#include <QLayout>

namespace crosstest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The columns of both primary databases: the identifier, a name and a value.
inline const TidaFields& DbFields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Nazev", "", idaUniString, 40, fmData, ""),
                                                   TidaField::Make("Hodnota", "", idaInt32, 0, fmData, "")});
    return fields;
}
inline const TidaIndices& DbIndices()
{
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make(QStringLiteral("Idt"), "Kind;Level;Specif;Number", "", true, true, false, false)});
    return indices;
}
inline TWizardFields DbWizard(const QStringList& Columns)
{
    TWizardFields wizard;
    for (const QString& c : Columns) {
        TWizardField w;
        w.Name = c;
        wizard << w;
    }
    return wizard;
}

// The primary database of a level: the graphic table's name and "_L" + level.
inline QString DbTable(uint16_t Level)
{
    return grftest::Tbl + QStringLiteral("_L") + QString::number(Level);
}

// The application with the primary databases of levels 1 and 2, in this
// order; Opened counts the openings of each level's database.
class TCrossApp : public TGrfAppInterface
{
public:
    QList<uint16_t> DbLevels{1, 2};
    // The columns the wizard of each level names.
    QMap<uint16_t, QStringList> WizardColumns{{1, {u("Nazev"), u("Hodnota")}}, {2, {u("Nazev")}}};
    QMap<uint16_t, int> Opened;

    int GetDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return int(DbLevels.indexOf(Level)); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = DbLevels.value(Index);
        rec.SuffixName = QStringLiteral("_L") + QString::number(rec.LevelNumber);
        rec.Version = TVersion::Make(1, 0);
        rec.FieldDef = DbFields();
        rec.IndexDef = DbIndices();
        rec.RecordSize = IdaRecordSize(DbFields());
        rec.WizardDef = DbWizard(WizardColumns.value(rec.LevelNumber));
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool) override
    {
        if (!DbLevels.contains(Level))
            return nullptr;
        ++Opened[Level];
        TIdaError error;
        return TDbFile::Open(grftest::Db, grftest::Tbl, DbTable(Level), QString(), DbFields(), DbIndices(),
                             TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(DbFields()), CanCreate, error);
    }
};

class TCrossLayer : public seltest::TLayerDouble
{
public:
    std::shared_ptr<TCrossApp> App = std::make_shared<TCrossApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// The layers of other pieces, as far as the registration asks them.
class TStnDouble : public ILayerStn
{
public:
    bool Obj = false, Location = false, Crossing = false;
    bool ExistsObjFile() override { return Obj; }
    bool ExistsLocationFile() override { return Location; }
    bool ExistsCrossingFile() override { return Crossing; }
};
// An area layer that names and picks nothing: the registration only asks
// whether it is there.
template <class Base>
class TAreaNamesDouble : public Base
{
public:
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
};
template <class Base>
class TAreaSelectDouble : public TAreaNamesDouble<Base>
{
public:
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return false; }
};
using TCadDouble = TAreaSelectDouble<ILayerCad>;
using TVlgDouble = TAreaSelectDouble<ILayerVlg>;
using TRegDouble = TAreaNamesDouble<ILayerReg>;
using TTwsDouble = TAreaNamesDouble<ILayerTws>;
class TDstDouble : public TAreaNamesDouble<ILayerDst>
{
public:
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
};
class TSecDouble : public ILayerSec
{
public:
    QString Name(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
};

class TCrossLayers : public ILayerMgr
{
public:
    std::shared_ptr<TCrossLayer> Grf = std::make_shared<TCrossLayer>();
    std::shared_ptr<ILayerStn> Stn;
    QMap<TLayerType, std::shared_ptr<ILayerComm>> Others;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        if (Type == ltGrf)
            return Grf;
        return Others.value(Type);
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
};

class TToolsDouble : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> CodeBook;
    std::shared_ptr<ICompanyFile> Company;
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return CodeBook; }
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return Company; }
};

// The file's working bounds and the database of the styles.
class TCrossAsc : public grftest::TAscDouble
{
public:
    TCrossAsc() { Working = TMapRectF{{1000, 2000}, {5000, 9000}, 0}; }
    QString GetDbProxy(TLayerType) override { return grftest::Db; }
};

// The dialog with the answers of a person: the message presenter says Yes
// (or Answer), the progress presenter keeps the lines.
class CrossTestWorld : public seltest::SelectWorld
{
public:
    void SetUp() override
    {
        SelectWorld::SetUp();
        RegisterMapObjectClass<TObjLevels>(128);
        TDocumentStoreLinks::Install();
        CrossAsc = std::make_shared<TCrossAsc>();
        Map->SetAsc(CrossAsc);
        CrossLayers = std::make_shared<TCrossLayers>();
        Grf = CrossLayers->Grf;
        Map->SetLayers(CrossLayers);
        Lines = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Lines);
        ResetOptionalMsgs();
    }
    void TearDown() override
    {
        ProgressScope.reset();
        Map->SetLayers(nullptr);
        SelectWorld::TearDown();
    }

    // The level list of the file: levels 1 to 4.
    void WriteLevels()
    {
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SectionAdd(u("Doprava"));
        levels->AddLevel(1, u("Doprava\\Silnice"));
        levels->AddLevel(2, u("Doprava\\Železnice"));
        levels->AddLevel(3, u("Voda\\Řeky"));
        levels->AddLevel(4, u("Voda\\Jezera"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
    }

    // A point object of the file on Level, inside the working bounds.
    IMapObjectPtr AddPoint(uint16_t Level, int32_t Number, const THistoryRec& History = GoodHistory())
    {
        const IGrfFilePtr file = OpenFile();
        auto p = Point(Level, 0, Number, 2000 + Number, 3000 + Number, 1);
        p->SetHistory(History);
        EXPECT_TRUE(file && file->ObjectInsert(p, false));
        return p;
    }
    // History of the users 11 and 12 with both times set.
    static THistoryRec GoodHistory()
    {
        THistoryRec h;
        h.CreationTime = 44000.5;
        h.CreationUser = 11;
        h.UpdateTime = 44001.5;
        h.UpdateUser = 12;
        return h;
    }

    // A record of the level's primary database for the object.
    void AddRecord(uint16_t Level, int32_t Number, const QString& Name, int32_t Value = 0)
    {
        const IDbFilePtr db = Grf->App->PrimaryActiveDatabase(Level, true, false);
        ASSERT_TRUE(db);
        TidaRecordBuffer rec(db->GetDataSource());
        rec.Set(u("Kind"), 1);
        rec.Set(u("Level"), Level);
        rec.Set(u("Specif"), 0);
        rec.Set(u("Number"), Number);
        rec.Set(u("Nazev"), Name);
        rec.Set(u("Hodnota"), Value);
        ASSERT_TRUE(db->Write(rec.Data()));
    }
    // The value of a column of the record of the object; invalid without one.
    QVariant RecordValue(uint16_t Level, int32_t Number, const QString& Column)
    {
        const IDbFilePtr db = Grf->App->PrimaryActiveDatabase(Level, false, false);
        if (!db)
            return QVariant();
        TidaRecordBuffer rec(db->GetDataSource());
        if (!db->Read(TGrfIdt::Make(1, Level, 0, Number), rec.Data(), true))
            return QVariant();
        return rec.Get(Column);
    }

    // Runs one SQL statement on the graphic database (a trigger that makes a
    // write fail, for one).
    void Sql(const QString& Statement) { ASSERT_TRUE(StoreSql(Dir.path(), Statement)); }

    // The lines of the progress list without the icons of warnings and errors.
    QStringList Plain() const
    {
        QStringList out;
        for (QString line : Lines->Lines) {
            line.remove(QRegularExpression(QStringLiteral("^<icon=\\d+> ")));
            out << line;
        }
        return out;
    }

    std::shared_ptr<TCrossAsc> CrossAsc;
    std::shared_ptr<TCrossLayers> CrossLayers;
    std::shared_ptr<TCrossLayer> Grf;
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

// A dialog shown offscreen for a test: made, its tests registered, shown,
// and hidden again (which stores its settings) when the test ends.
template <class T = TCrossTestDlg>
struct TShownDialog
{
    TShownDialog()
    {
        Dialog.Init();
        Dialog.show();
    }
    ~TShownDialog() { Dialog.hide(); }
    T Dialog;
    T* operator->() { return &Dialog; }
    // Switches the named tests on, through their check boxes.
    void Use(const QStringList& Names)
    {
        for (const QString& n : Names) {
            auto* box = Dialog.template findChild<QCheckBox*>(QStringLiteral("Use") + n);
            ASSERT_TRUE(box) << n.toStdString();
            ASSERT_TRUE(box->isEnabled()) << n.toStdString();
            box->click();
        }
    }
    // The page, as a click on its tab chooses it.
    void Page(int Index) { Dialog.PageControl->SetTabIndex(Index); }
    void Mode(QRadioButton* Button) { Button->setChecked(true); }
    void Run() { Dialog.OkBtnClick(); }
};

} // namespace crosstest

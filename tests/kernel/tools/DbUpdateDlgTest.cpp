// The bulk update of internal databases on real stores: a graphic file with
// objects on four levels, level databases of the same database (level 3
// without the user's right to edit, level 4 without a database), the
// layer's selection and an application interface that accepts, refuses and
// derives styles and labels from the records.
#include "CrossTestWorld.h"

#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/ArchiveMgr.h"
#include "kernel/tools/DbUpdateDlg.h"

#include <QComboBox>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <QProcess>
#include <QThread>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace dbupdatetest {

using namespace crosstest;

inline const TidaFields& Fields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
        TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
        TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
        TidaField::Make("Nazev", "", idaUniString, 12, fmData, "Název"),
        TidaField::Make("Hodnota", "", idaInt32, 0, fmData, "Hodnota"),
        TidaField::Make("Cislo", "", idaDouble, 0, fmData, "Číslo"),
        TidaField::Make("Platny", "", idaBoolean, 0, fmData, "Platný"),
        TidaField::Make("Kratky", "", idaUniString, 5, fmData,
                        "Velmi dlouhý popis položky, který se do štítku nevejde"),
        TidaField::Make("Datum", "", idaDateTime, 0, fmData, "Datum"),
        TidaField::Make("Smer", "", idaByte, 0, fmData, "Směr"),
        TidaField::Make("UpdUser", "", idaWord32, 0, fmData, "Změnil"),
        TidaField::Make("UpdTime", "", idaDateTime, 0, fmData, "Změněno"),
        TidaField::Make("Trida", "", idaByte, 0, fmData, "Třída"),
        TidaField::Make("Uzel", "", idaByte, 0, fmData, "Uzel"),
    });
    return fields;
}
enum { fNazev = 4, fHodnota, fCislo, fPlatny, fKratky, fDatum, fSmer, fUpdUser, fUpdTime, fTrida, fUzel };

inline TWizardFields Wizard()
{
    TWizardFields wizard;
    for (int i = 0; i < Fields().size(); ++i) {
        TWizardField w;
        w.Name = Fields()[i].Name;
        w.ReadOnly = i < 4;
        if (i == fSmer)
            w.DataType = wtTrafficDirection;
        if (i == fTrida)
            w.DataType = wtStnCommunicationClass;
        if (i == fUzel)
            w.DataType = wtRdnJunctionCharacter;
        if (i == fUpdUser) {
            w.DataType = wtUpdateUser;
            w.ReadOnly = true;
        }
        if (i == fUpdTime) {
            w.DataType = wtUpdateTime;
            w.ReadOnly = true;
        }
        wizard << w;
    }
    return wizard;
}

inline QString Table(uint16_t Level)
{
    return grftest::Tbl + QStringLiteral("_U") + QString::number(Level);
}

// Levels 1 to 3 have databases; level 3 may not be edited; level 1 lets
// the user set neither styles nor labels, level 2 both. Style theme 1 is
// "S" and the value, label theme 2 is the name.
class TUpdateApp : public TGrfAppInterface
{
public:
    QList<uint16_t> DbLevels{1, 2, 3};
    QSet<int32_t> Refused;
    QSet<uint16_t> Unopenable;
    int GetDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return int(DbLevels.indexOf(Level)); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = DbLevels.value(Index);
        rec.FieldDef = Fields();
        rec.WizardDef = Wizard();
        rec.RecordSize = IdaRecordSize(Fields());
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool) override
    {
        if (!DbLevels.contains(Level) || Unopenable.contains(Level))
            return nullptr;
        TIdaError error;
        return TDbFile::Open(grftest::Db, grftest::Tbl, Table(Level), QString(), Fields(), DbIndices(),
                             TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(Fields()), CanCreate, error);
    }
    bool FileAccessAction(const QString&, uint16_t Level, TDBAction, QString&) override { return Level != 3; }
    bool AcceptObject(TDBAction, IGrfObject& Obj, QString& LogText) override
    {
        if (!Refused.contains(Obj.GetNumber()))
            return true;
        LogText = QStringLiteral("Objekt ") + QString::number(Obj.GetNumber()) + QStringLiteral(" je uzavřen");
        return false;
    }
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.AllowEditAttributes = Level != 1;
        rec.AllowEditLabelText = Level != 1;
        return rec;
    }
    int GetStyleThemeCount() override { return 1; }
    TGrfThemeRec GetStyleThemeRec(int) override { return {1, QStringLiteral("Hodnota")}; }
    int GetLabelThemeCount() override { return 1; }
    TGrfThemeRec GetLabelThemeRec(int) override { return {2, QStringLiteral("Název")}; }
    QString StyleFromDb(const TGrfIdt& Idt, int32_t, const void* Rec) override
    {
        const IDbFilePtr db = PrimaryActiveDatabase(Idt.Level, false, false);
        return QStringLiteral("S") + db->GetDataSource()->GetTrueValue(Rec, fHodnota).toString();
    }
    QString LabelFromDb(const TGrfIdt& Idt, int32_t, const void* Rec) override
    {
        const IDbFilePtr db = PrimaryActiveDatabase(Idt.Level, false, false);
        return db->GetDataSource()->GetTrueValue(Rec, fNazev).toString();
    }
};

class TUpdateLayer : public TCrossLayer
{
public:
    std::shared_ptr<TUpdateApp> UpdApp = std::make_shared<TUpdateApp>();
    IGrfAppInterfacePtr GetApp() override { return UpdApp; }
    QString ObjectName(const std::shared_ptr<IMapObject>& Obj) override
    {
        return QStringLiteral("Bod ") + QString::number(Obj->GetIdt().Number);
    }
};

class TUpdateLayers : public TCrossLayers
{
public:
    std::shared_ptr<TUpdateLayer> Upd = std::make_shared<TUpdateLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        return Type == ltGrf ? Upd : TCrossLayers::GetLayer(Type);
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Upd; }
};

// Another user's locks of the objects numbered Locked.
class TLockDouble : public ILockMgr
{
public:
    QSet<int32_t> Locked;
    QString Msg;
    bool Acquire(const QString&, const QString&, const TGrfIdt&, const QString&, bool) override { return true; }
    QString LastMsg() override { return Msg; }
    bool Release(const QString&, const QString&, const TGrfIdt&) override { return true; }
    bool Unlocked(const QString& Db, const QString& Table, const TGrfIdt& Idt, bool) override
    {
        const bool locked = Db == grftest::Db && Table == grftest::Tbl && Locked.contains(Idt.Number);
        Msg = locked ? QStringLiteral("záznam uzamkl uživatel Petr Zelený") : QString();
        return !locked;
    }
    TLockType Info(const QString&, const QString&, const TGrfIdt&, TLockRec&) override { return ltUnlocked; }
};
class TLockTools : public TToolsDouble
{
public:
    std::shared_ptr<TLockDouble> Locks = std::make_shared<TLockDouble>();
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
};

// The dialog with its protected state open to the tests.
class TProbeDlg : public TDbUpdateDlg
{
public:
    using TDbUpdateDlg::FPanelW;
};

class DbUpdate : public CrossTestWorld
{
public:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        UpdLayers = std::make_shared<TUpdateLayers>();
        Layer = UpdLayers->Upd;
        App = Layer->UpdApp;
        Map->SetLayers(UpdLayers);
        WriteLevels();
        ClearPlacement();
    }
    void TearDown() override
    {
        ClearPlacement();
        Map->SetLayers(nullptr);
        CrossTestWorld::TearDown();
    }

    static void ClearPlacement()
    {
        QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
        s.remove(TDbUpdateDlg::ClassName);
    }

    // An object of Level with its record (the object may be left out).
    void Add(uint16_t Level, int32_t Number, const QString& Name, int32_t Value, bool WithObject = true)
    {
        if (WithObject)
            AddPoint(Level, Number);
        const IDbFilePtr db = App->PrimaryActiveDatabase(Level, true, false);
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
    QVariant Value(uint16_t Level, int32_t Number, const QString& Column)
    {
        const IDbFilePtr db = App->PrimaryActiveDatabase(Level, false, false);
        TidaRecordBuffer rec(db->GetDataSource());
        if (!db->Read(TGrfIdt::Make(1, Level, 0, Number), rec.Data(), true))
            return QVariant();
        return rec.Get(Column);
    }
    IGrfObjectPtr Obj(uint16_t Level, int32_t Number)
    {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile()->ObjectRead(TGrfIdt::Make(1, Level, 0, Number)));
    }
    ISelectFilePtr Selection(const QList<std::pair<uint16_t, int32_t>>& Objects)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        for (const auto& [level, number] : Objects)
            set->Insert(TGrfIdt::Make(1, level, 0, number), 1);
        return set;
    }
    // The dialog prepared and shown offscreen, the reading question answered
    // with Read.
    std::unique_ptr<TProbeDlg> Open(bool Read = true)
    {
        Answer = Read;
        auto dialog = std::make_unique<TProbeDlg>();
        if (!dialog->Prepare())
            return nullptr;
        dialog->show();
        Answer = true;
        return dialog;
    }
    template <class T>
    static T* Editor(TDbUpdateDlg& Dialog, const QString& Prefix, uint16_t Level, int Field)
    {
        return dynamic_cast<T*>(Dialog.findChild<QWidget*>(TDbUpdateDlg::EditorName(Prefix, Level, Field)));
    }
    static TValueState* State(TDbUpdateDlg& Dialog, uint16_t Level, int Field)
    {
        return Editor<TValueState>(Dialog, QStringLiteral("VS"), Level, Field);
    }
    static QList<uint16_t> Levels(const TDbUpdateDlg& Dialog)
    {
        QList<uint16_t> out;
        for (const TDbUpdateNodeData& n : Dialog.Nodes())
            out << n.Level;
        return out;
    }
    // Types Text into the numeric editor of Field as a person does.
    static void TypeNumber(TDbUpdateDlg& Dialog, uint16_t Level, int Field, const QString& Text)
    {
        auto* e = Editor<TcrNumericEdit>(Dialog, QStringLiteral("ED"), Level, Field);
        ASSERT_TRUE(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, Text);
        e->clearFocus();
    }
    bool HasLine(const QString& Text) const { return Plain().contains(Text); }
    bool WasShown(const QString& Text) const
    {
        for (const auto& m : Shown)
            if (m.Msg.contains(Text))
                return true;
        return false;
    }

    std::shared_ptr<TUpdateLayers> UpdLayers;
    std::shared_ptr<TUpdateLayer> Layer;
    std::shared_ptr<TUpdateApp> App;
};

// ---------------------------------------------------------------- levels

struct TLevelCase
{
    const char* Name;
    QList<std::pair<uint16_t, int32_t>> Selected;
    QList<uint16_t> Expected;
    bool CaptionSelection;
};
void PrintTo(const TLevelCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateLevels : public DbUpdate, public testing::WithParamInterface<TLevelCase>
{
};

TEST_P(DbUpdateLevels, ListTheQualifyingLevelsOfTheFileOrTheSelection)
{
    for (uint16_t level : {1, 2, 3})
        Add(level, level * 10, u("a"), 1);
    AddPoint(4, 40);
    if (!GetParam().Selected.isEmpty())
        Layer->Selection = Selection(GetParam().Selected);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Levels(*dialog), GetParam().Expected);
    EXPECT_EQ(dialog->windowTitle().endsWith(u(" - výběr")), GetParam().CaptionSelection) << dialog->windowTitle().toStdString();
    EXPECT_EQ(dialog->DbCount(), GetParam().Expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbUpdateLevels,
    testing::Values(TLevelCase{"WholeFile", {}, {1, 2}, false},
                    TLevelCase{"SelectionOfTwoLevels", {{2, 20}, {1, 10}}, {1, 2}, true},
                    TLevelCase{"SelectionWithoutRight", {{2, 20}, {3, 30}, {4, 40}}, {2}, true}));

TEST_F(DbUpdate, NoQualifyingLevelWarnsAndDoesNotOpen)
{
    Add(3, 30, u("a"), 1);
    AddPoint(4, 40);
    Layer->Selection = Selection({{3, 30}, {4, 40}});
    TDbUpdateDlg dialog;
    EXPECT_FALSE(dialog.Prepare());
    EXPECT_TRUE(WasShown(u("Nemáte přístup k žádné vrstvě v interní databázi!")));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DbUpdate, ALevelWhoseDatabaseCannotBeOpenedKeepsItsNodeWithoutValues)
{
    Add(1, 10, u("a"), 1);
    Add(2, 20, u("b"), 2);
    App->Unopenable << 2;
    auto dialog = Open(true);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(Levels(*dialog), (QList<uint16_t>{1, 2}));
    EXPECT_EQ(dialog->DbCount(), 1);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 1);
    EXPECT_EQ(dialog->Nodes()[1].RecordCount, 0);
    EXPECT_TRUE(dialog->Nodes()[1].Values.isEmpty());
}

// ---------------------------------------------------------------- reading

TEST_F(DbUpdate, ReadingFindsCommonValuesAndTheFirstOfDifferentOnes)
{
    Add(1, 1, u("most"), 5);
    Add(1, 2, u("most"), 7);
    Add(1, 3, u("most"), 9);
    auto dialog = Open(true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 3);
    EXPECT_EQ(dialog->NodeText(0), u("1 Silnice (3)"));
    EXPECT_EQ(dialog->Tree->topLevelItem(0)->text(0), u("1 Silnice (3)"));
    EXPECT_TRUE(State(*dialog, 1, fNazev)->Equivalent());
    EXPECT_FALSE(State(*dialog, 1, fHodnota)->Equivalent());
    EXPECT_EQ(Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev)->text(), u("most"));
    EXPECT_EQ(Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->Value().toInt(), 5);
}

// A person who answers Yes to the abort question while the first level's
// records are read.
class TInterruptedReadingDlg : public TProbeDlg
{
public:
    void LoadRecord(void* Rec) override
    {
        TProbeDlg::LoadRecord(Rec);
        if (Nodes()[0].RecordCount == 2)
            ProgressInterrupt();
    }
};

TEST_F(DbUpdate, AnInterruptedReadingKeepsTheLevelsReadSoFar)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("most"), 5);
    Add(2, 20, u("trať"), 6);
    TInterruptedReadingDlg dialog;
    ASSERT_TRUE(dialog.Prepare());
    dialog.show();
    ASSERT_EQ(Levels(dialog), (QList<uint16_t>{1, 2}));
    // The first level keeps what was read before the answer.
    EXPECT_GE(dialog.Nodes()[0].RecordCount, 2);
    EXPECT_EQ(dialog.Nodes()[0].Values.value(fNazev).toString(), u("most"));
    EXPECT_TRUE(State(dialog, 1, fNazev)->Equivalent());
    // The second was never read: its rows stay different and empty.
    EXPECT_EQ(dialog.Nodes()[1].RecordCount, 0);
    EXPECT_TRUE(dialog.Nodes()[1].Values.isEmpty());
    dialog.SelectNode(1);
    EXPECT_FALSE(State(dialog, 2, fNazev)->Equivalent());
    EXPECT_TRUE(Editor<TcrEdit>(dialog, u("ED"), 2, fNazev)->text().isEmpty());
}

TEST_F(DbUpdate, AnsweringNoLeavesEveryRowDifferentAndEveryEditorEmpty)
{
    Add(1, 1, u("most"), 5);
    Add(1, 2, u("most"), 5);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Nodes()[0].RecordCount, 0);
    EXPECT_EQ(dialog->NodeText(0), u("1 Silnice"));
    for (int f : {fNazev, fHodnota, fPlatny})
        EXPECT_FALSE(State(*dialog, 1, f)->Equivalent()) << f;
    EXPECT_TRUE(Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev)->text().isEmpty());
    EXPECT_TRUE(Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->text().isEmpty())
        << Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota)->text().toStdString();
}

TEST_F(DbUpdate, SelectingALevelShowsOnlyItsPageBuiltOnce)
{
    Add(1, 1, u("a"), 1);
    Add(2, 2, u("b"), 2);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    QScrollArea* first = dialog->Nodes()[0].Page;
    ASSERT_TRUE(first);
    EXPECT_FALSE(dialog->Nodes()[1].Page);
    dialog->SelectNode(1);
    QScrollArea* second = dialog->Nodes()[1].Page;
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    dialog->SelectNode(0);
    EXPECT_EQ(dialog->Nodes()[0].Page, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(DbUpdate, TheStartButtonFollowsTheChangedRows)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->StartBtn->isEnabled());
    TypeNumber(*dialog, 1, fHodnota, u("42"));
    EXPECT_TRUE(State(*dialog, 1, fHodnota)->Changed());
    EXPECT_TRUE(dialog->StartBtn->isEnabled());
    // A click on the state box clears the row again.
    QWidget* box = State(*dialog, 1, fHodnota);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(State(*dialog, 1, fHodnota)->Changed());
    EXPECT_FALSE(dialog->StartBtn->isEnabled());
}

TEST_F(DbUpdate, TheCheckBoxAndThePanelWidthComeBackAtTheNextOpening)
{
    Add(1, 1, u("a"), 1);
    int width = 0;
    {
        auto dialog = Open(false);
        ASSERT_TRUE(dialog);
        dialog->OnlyNotNillChk->setChecked(true);
        const QList<int> sizes = dialog->FlatSplitter2->sizes();
        dialog->FlatSplitter2->setSizes({sizes[0] + 30, sizes[1] - 30});
        width = dialog->Panel->width();
        dialog->reject();
    }
    auto again = Open(false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->OnlyNotNillChk->isChecked());
    EXPECT_EQ(again->Panel->width(), width);
}

// ---------------------------------------------------------------- editors

TEST_F(DbUpdate, EditorsFollowTheFieldTypesAndTheirRows)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* name = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
    auto* brief = Editor<TcrEdit>(*dialog, u("ED"), 1, fKratky);
    ASSERT_TRUE(name && brief);
    EXPECT_EQ(name->width(), 160);
    EXPECT_EQ(name->MaxLength(), 12);
    EXPECT_EQ(brief->width(), 80);
    EXPECT_EQ(brief->MaxLength(), 5);
    // The date and time field takes two rows: the direction follows lower.
    auto* date = Editor<TcrDateEdit>(*dialog, u("ED"), 1, fDatum);
    auto* time = Editor<TcrTimeEdit>(*dialog, u("TI"), 1, fDatum);
    auto* direction = Editor<QComboBox>(*dialog, u("ED"), 1, fSmer);
    ASSERT_TRUE(date && time && direction);
    EXPECT_EQ(time->y(), date->y() + 24);
    EXPECT_EQ(direction->y(), date->y() + 48);
    EXPECT_EQ(direction->count(), 3);
    EXPECT_EQ(direction->itemText(2), u("směr zpět"));
    // The read-only history fields have no row.
    EXPECT_FALSE(State(*dialog, 1, fUpdUser));
    // The long caption is cut to 110 pixels with "..." and shown whole as hint.
    QLabel* cut = nullptr;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->toolTip() == Fields()[fKratky].Caption)
            cut = l;
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->text().endsWith(u("..."))) << cut->text().toStdString();
    const QString prefix = cut->text().chopped(3);
    EXPECT_LE(cut->fontMetrics().horizontalAdvance(prefix), 110);
    EXPECT_GT(cut->fontMetrics().horizontalAdvance(Fields()[fKratky].Caption.left(prefix.size() + 1)), 110);
}

TEST_F(DbUpdate, FloatEditorsAcceptZeroAndNegativeValues)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* number = Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fCislo);
    ASSERT_TRUE(number);
    EXPECT_LE(number->MinValue().toDouble(), -DBL_MAX);
    number->SetValue(-12.5);
    EXPECT_DOUBLE_EQ(number->Value().toDouble(), -12.5);
    number->SetValue(0.0);
    EXPECT_DOUBLE_EQ(number->Value().toDouble(), 0.0);
}

TEST_F(DbUpdate, WideningThePanelWidensTextEditorsOnly)
{
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* name = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
    auto* direction = Editor<QComboBox>(*dialog, u("ED"), 1, fSmer);
    auto* value = Editor<TcrNumericEdit>(*dialog, u("ED"), 1, fHodnota);
    auto* date = Editor<TcrDateEdit>(*dialog, u("ED"), 1, fDatum);
    const int nameW = name->width(), directionW = direction->width(), valueW = value->width(),
              dateW = date->width();
    const int panel = dialog->Panel->width();
    dialog->resize(dialog->width() + 40, dialog->height());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->Panel->width(), panel + 40);
    EXPECT_EQ(name->width(), nameW + 40);
    EXPECT_EQ(direction->width(), directionW + 40);
    EXPECT_EQ(value->width(), valueW);
    EXPECT_EQ(date->width(), dateW);
}

struct TNetworkListCase
{
    const char* Name;
    int Field;
    bool Network;
    int Count;
};
void PrintTo(const TNetworkListCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateNetworkLists : public DbUpdate, public testing::WithParamInterface<TNetworkListCase>
{
};

TEST_P(DbUpdateNetworkLists, NetworkCodesAreOfferedOnlyWithTheStreetNetwork)
{
    const TNetworkListCase& c = GetParam();
    if (c.Network)
        CrossLayers->Stn = std::make_shared<TStnDouble>();
    UpdLayers->Stn = CrossLayers->Stn;
    Add(1, 1, u("a"), 1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    auto* combo = Editor<QComboBox>(*dialog, u("ED"), 1, c.Field);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), c.Count);
    EXPECT_EQ(combo->isEnabled(), c.Network);
    if (c.Network) {
        combo->setCurrentIndex(3);
        Q_EMIT combo->activated(3);
    } else {
        // The row marked by its state box alone: the disabled list has nothing to give.
        QTest::mouseClick(State(*dialog, 1, c.Field), Qt::LeftButton, {}, QPoint(8, 8));
    }
    ASSERT_TRUE(State(*dialog, 1, c.Field)->Changed());
    dialog->StartBtnClick();
    EXPECT_EQ(Value(1, 1, Fields()[c.Field].Name).toInt(), c.Network ? 3 : 0);
    EXPECT_EQ(Value(1, 1, u("UpdUser")).toUInt(), c.Network ? 11u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUpdateNetworkLists,
                         testing::Values(TNetworkListCase{"ClassWithNetwork", fTrida, true, 14},
                                         TNetworkListCase{"ClassWithoutNetwork", fTrida, false, 14},
                                         TNetworkListCase{"JunctionWithNetwork", fUzel, true, 15},
                                         TNetworkListCase{"JunctionWithoutNetwork", fUzel, false, 15}));

// ---------------------------------------------------------------- the run

TEST_F(DbUpdate, TheRunWritesEveryRecordOfTheChangedLevelWithItsUserTimeAndStyle)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    Add(2, 20, u("b"), 2);
    CrossAsc->Time = 45000.25;
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-7"));
    dialog->SelectNode(1);
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), -7) << i;
        EXPECT_EQ(Value(1, i, u("UpdUser")).toUInt(), 11u) << i;
        EXPECT_DOUBLE_EQ(Value(1, i, u("UpdTime")).toDouble(), 45000.25) << i;
        // Level 1 takes its style and label from the record.
        EXPECT_EQ(Obj(1, i)->GetStyle(1), u("S-7")) << i;
        EXPECT_EQ(Obj(1, i)->GetLabelText(2), u("a")) << i;
    }
    // The level without a changed row is not touched.
    EXPECT_EQ(Value(2, 20, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(2, 20, u("UpdUser")).toUInt(), 0u);
}

TEST_F(DbUpdate, AStyleOfALevelThatLetsTheUserSetItStays)
{
    Add(2, 20, u("b"), 2);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    dialog->SelectNode(1);
    TypeNumber(*dialog, 2, fHodnota, u("8"));
    const QString before = Obj(2, 20)->GetStyle(1);
    dialog->StartBtnClick();
    EXPECT_EQ(Value(2, 20, u("Hodnota")).toInt(), 8);
    EXPECT_EQ(Obj(2, 20)->GetStyle(1), before);
}

TEST_F(DbUpdate, WithASelectionOnlyTheSelectedRecordsAreWritten)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("a"), i);
    Layer->Selection = Selection({{1, 2}, {1, 4}});
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("100"));
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i % 2 == 0 ? 100 : i) << i;
}

struct TSkipCase
{
    const char* Name;
    int Kind; // 0 no object, 1 refused, 2 locked by another user
    QString Line;
};
void PrintTo(const TSkipCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateSkips : public DbUpdate, public testing::WithParamInterface<TSkipCase>
{
};

TEST_P(DbUpdateSkips, ASkippedRecordIsReportedAndTheOthersAreWritten)
{
    Add(1, 1, u("a"), 1);
    Add(1, 2, u("a"), 2, GetParam().Kind != 0);
    Add(1, 3, u("a"), 3);
    if (GetParam().Kind == 1)
        App->Refused << 2;
    const IDbToolsMgrPtr tools = Map->GetDbTools();
    auto locks = std::make_shared<TLockTools>();
    if (GetParam().Kind == 2) {
        locks->Locks->Locked << 2;
        Map->SetDbTools(locks);
    }
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("50"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(GetParam().Line)) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(1, 1, u("Hodnota")).toInt(), 50);
    EXPECT_EQ(Value(1, 3, u("Hodnota")).toInt(), 50);
    Map->SetDbTools(tools);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUpdateSkips,
                         testing::Values(TSkipCase{"NoObject", 0, GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 2)) + QString::fromUtf8(" grafický objekt nenalezen!")},
                                         TSkipCase{"Refused", 1, QString::fromUtf8("Objekt 2 je uzavřen")},
                                         TSkipCase{"LockedByAnother", 2,
                                                   QString::fromUtf8("Bod 2 záznam uzamkl uživatel Petr Zelený")}));

struct TOnlyEmptyCase
{
    const char* Name;
    int Field;
    QString Typed;
    // The stored values of records 1 (filled) and 2 (empty) after the run.
    QVariant Filled, Empty;
};
void PrintTo(const TOnlyEmptyCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdateOnlyEmpty : public DbUpdate, public testing::WithParamInterface<TOnlyEmptyCase>
{
};

TEST_P(DbUpdateOnlyEmpty, OnlyEmptyFieldsAreFilled)
{
    Add(1, 1, u("plný"), 5);
    Add(1, 2, QString(), 0);
    {
        // Record 1 also holds a ticked Boolean.
        const IDbFilePtr db = App->PrimaryActiveDatabase(1, false, false);
        TidaRecordBuffer rec(db->GetDataSource());
        ASSERT_TRUE(db->Read(TGrfIdt::Make(1, 1, 0, 1), rec.Data(), true));
        rec.Set(u("Platny"), true);
        ASSERT_TRUE(db->Write(rec.Data()));
    }
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    dialog->OnlyNotNillChk->setChecked(true);
    const TOnlyEmptyCase& c = GetParam();
    if (c.Field == fHodnota) {
        TypeNumber(*dialog, 1, fHodnota, c.Typed);
    } else if (c.Field == fNazev) {
        auto* e = Editor<TcrEdit>(*dialog, u("ED"), 1, fNazev);
        QTest::keyClicks(e, c.Typed);
    } else {
        // The Boolean is set to unticked: a click ticks, a second unticks.
        auto* b = Editor<QCheckBox>(*dialog, u("ED"), 1, fPlatny);
        b->click();
        b->click();
    }
    dialog->StartBtnClick();
    const QString column = Fields()[c.Field].Name;
    EXPECT_EQ(Value(1, 1, column), c.Filled);
    EXPECT_EQ(Value(1, 2, column), c.Empty);
    // A record that no row applied to is not written at all.
    const bool firstWritten = c.Field == fPlatny;
    EXPECT_EQ(Value(1, 1, u("UpdUser")).toUInt(), firstWritten ? 11u : 0u);
    EXPECT_EQ(Value(1, 2, u("UpdUser")).toUInt(), 11u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbUpdateOnlyEmpty,
    testing::Values(TOnlyEmptyCase{"Integer", fHodnota, QStringLiteral("9"), 5, 9},
                    TOnlyEmptyCase{"Text", fNazev, QStringLiteral("nova"), QString::fromUtf8("plný"),
                                   QStringLiteral("nova")},
                    TOnlyEmptyCase{"Boolean", fPlatny, QString(), false, false}));

TEST_F(DbUpdate, AFailedRecordWriteLeavesItsObjectAlone)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    Sql(u("CREATE TRIGGER NoRec BEFORE UPDATE ON \"") + Table(1) +
        u("\" WHEN OLD.Number = 2 BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    const QString before = Obj(1, 2)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("60"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(u("Bod 2 chyba při zápisu záznamu v souboru ") + Table(1)))
        << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Obj(1, 2)->GetStyle(1), before);
    for (int32_t i : {1, 3}) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), 60) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), u("S60")) << i;
    }
}

TEST_F(DbUpdate, AFailedObjectReplaceTakesItsRecordBack)
{
    for (int32_t i = 1; i <= 3; ++i)
        Add(1, i, u("a"), i);
    Sql(u("CREATE TRIGGER NoObj BEFORE UPDATE ON \"Mapa\" WHEN OLD.Number = 2 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("70"));
    dialog->StartBtnClick();
    EXPECT_TRUE(HasLine(u("Bod 2 grafický objekt nelze přepsat!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Value(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Value(1, 2, u("UpdUser")).toUInt(), 0u);
    for (int32_t i : {1, 3})
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), 70) << i;
}

// ---------------------------------------------------------------- archive

class DbUpdateArchived : public DbUpdate
{
public:
    void SetUp() override
    {
        DbUpdate::SetUp();
        Archive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Archive);
        Archive->Activate();
    }
    void TearDown() override
    {
        Map->SetArchive(nullptr);
        DbUpdate::TearDown();
    }
    std::shared_ptr<TArchiveMgr> Archive;
};

TEST_F(DbUpdateArchived, UndoRevertsTheWholeRunAsOneStep)
{
    for (int32_t i = 1; i <= 4; ++i)
        Add(1, i, u("a"), i);
    const QString style = Obj(1, 1)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("33"));
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= 4; ++i)
        ASSERT_EQ(Value(1, i, u("Hodnota")).toInt(), 33) << i;
    ASSERT_TRUE(Archive->CanUndo());
    EXPECT_EQ(Archive->UndoCaption(), TDbUpdateDlg::UndoCaption + u(" - 4 obj., 4 zázn."));
    Archive->Undo();
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), style) << i;
    }
    EXPECT_FALSE(Archive->CanUndo());
}

TEST_F(DbUpdateArchived, AnInterruptKeepsTheRecordsBeforeItWholeAsOneStep)
{
    constexpr int n = 8, k = 3;
    for (int32_t i = 1; i <= n; ++i)
        Add(1, i, u("a"), i);
    const QString style = Obj(1, 1)->GetStyle(1);
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("44"));
    dialog->OnRecordDone = [](int Done) {
        if (Done == k)
            ProgressInterrupt();
    };
    dialog->StartBtnClick();
    for (int32_t i = 1; i <= n; ++i) {
        const bool written = i <= k;
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), written ? 44 : i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), written ? u("S44") : style) << i;
    }
    ASSERT_TRUE(Archive->CanUndo());
    EXPECT_EQ(Archive->UndoCaption(), TDbUpdateDlg::UndoCaption + u(" - 3 obj., 3 zázn."));
    Archive->Undo();
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(Value(1, i, u("Hodnota")).toInt(), i) << i;
        EXPECT_EQ(Obj(1, i)->GetStyle(1), style) << i;
    }
    EXPECT_FALSE(Archive->CanUndo());
}

} // namespace dbupdatetest

// ---------------------------------------------------------------- a killed run

namespace dbupdatetest {

// The folder of the store a second process updates; empty in the test's own run.
const char* const UpdateStoreVariable = "KARBO_DBUPDATE_KILLED_STORE";
constexpr int UpdateKilledRecords = 20000;

class DbUpdateKilled : public DbUpdate
{
public:
    // Level 1 with Count objects and their records, in one transaction.
    void Fill(int Count)
    {
        const IGrfFilePtr file = OpenFile();
        const IDbFilePtr db = App->PrimaryActiveDatabase(1, true, false);
        ASSERT_TRUE(file && db);
        const auto table = std::dynamic_pointer_cast<IidaTable>(db->GetDataSource());
        ASSERT_TRUE(table && table->GetDatabase()->TransactionStart(false));
        TidaRecordBuffer rec(db->GetDataSource());
        for (int32_t n = 1; n <= Count; ++n) {
            // The first through the file's own write, which makes the level
            // one of the file's; the others as raw rows, for speed.
            if (n == 1)
                ASSERT_TRUE(file->ObjectInsert(Point(1, 0, n, 2000, 3000, 1), false));
            else
                PutRow(file, Row(TGrfIdt::Make(1, 1, 0, n), 1000, 2000, 1001, 2001));
            rec.Set(u("Kind"), 1);
            rec.Set(u("Level"), 1);
            rec.Set(u("Specif"), 0);
            rec.Set(u("Number"), n);
            rec.Set(u("Nazev"), u("úsek"));
            rec.Set(u("Hodnota"), n);
            ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    QString Ask(const QString& Query)
    {
        sqlite3* db = nullptr;
        const QByteArray path = (Dir.path() + u("/karbolinex.sqlite")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return u("(cannot open)");
        QString answer;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, Query.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return answer;
    }
    QString Unchanged()
    {
        return Ask(u("SELECT COUNT(*) || ':' || SUM(Hodnota) FROM \"") + Table(1) +
                   u("\" WHERE Hodnota = Number AND UpdUser = 0"));
    }
};

// The second process's part: the update of every record of the store named
// by the environment, which says "half" when it is half way and waits there
// to be killed. Run only by KilledMidwayTheStoreIsAsBeforeTheRun.
TEST_F(DbUpdateKilled, DISABLED_UpdatesUntilKilled)
{
    const QString folder = qEnvironmentVariable(UpdateStoreVariable);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(Store->Session->DatabaseDelete(grftest::Db));
    ASSERT_TRUE(Store->Session->DatabaseCreate(grftest::Db, {folder}));
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-1"));
    dialog->OnRecordDone = [](int Done) {
        if (Done != UpdateKilledRecords / 2)
            return;
        std::fputs("half\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    dialog->StartBtnClick();
    FAIL() << "the run was to be killed half way";
}

TEST_F(DbUpdateKilled, KilledMidwayTheStoreIsAsBeforeTheRun)
{
    Fill(UpdateKilledRecords);
    const QString before = Unchanged();
    ASSERT_EQ(before, u("20000:200010000"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(UpdateStoreVariable), Dir.path());
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u("--gtest_also_run_disabled_tests"), u("--gtest_filter=DbUpdateKilled.DISABLED_UpdatesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    // The guard only ends a child that never reached half way.
    while (!out.contains("half\n") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(180000))
            out += child.readAllStandardOutput();
        else
            break;
    ASSERT_TRUE(out.contains("half\n")) << out.toStdString() << child.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    child.waitForFinished();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(Ask(u("PRAGMA integrity_check")), u("ok"));
    EXPECT_EQ(Unchanged(), before);
    EXPECT_EQ(Ask(u("SELECT COUNT(*) FROM \"") + Table(1) + u("\"")), u("20000"));

    // The same run left to finish changes every record.
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    TypeNumber(*dialog, 1, fHodnota, u("-1"));
    dialog->StartBtnClick();
    EXPECT_EQ(Ask(u("SELECT COUNT(*) FROM \"") + Table(1) + u("\" WHERE Hodnota = -1 AND UpdUser = 11")),
              u("20000"));
}

} // namespace dbupdatetest

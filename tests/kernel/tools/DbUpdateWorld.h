/*
 * Puts a steerable application, layer and lock double behind the real update dialog and gives
 * tests the helpers to fill stores, drive the editors and read the results back. SetUp hangs the
 * layers into the map, and they lead to one layer and its one application object. The fixture
 * keeps pointers to those same objects, so a test steers the run by changing their public members,
 * best before Open prepares the dialog. Databases are opened anew for each request, so Value reads
 * from the store and not from the dialog. Records, objects and selections meet through one
 * identifier form: kind 1, the level, specif 0 and the number.
 */
#pragma once
// The world of the bulk update tests, on real stores: a graphic file with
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

// The order here is a contract: the first four fields are the identifier, and the positions of the
// rest are the values of the enum below. A field put in the middle has to be put into the enum at
// the same place.
inline const TidaFields& Fields()
{
    // Built on the first call and shared by reference afterwards.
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
// Starts at 4 to skip Kind, Level, Specif and Number (positions 0 to 3); the rest count on, so
// fHodnota is 5 and fUzel, the last of the 15 fields, is 14.
enum { fNazev = 4, fHodnota, fCislo, fPlatny, fKratky, fDatum, fSmer, fUpdUser, fUpdTime, fTrida, fUzel };

// One entry per field in the order of Fields(), so the same index serves both lists. It is built
// from Fields() and not from an application's FieldDefs: a test that changes FieldDefs sets
// WizardDefs itself.
inline TWizardFields Wizard()
{
    TWizardFields wizard;
    for (int i = 0; i < Fields().size(); ++i) {
        TWizardField w;
        w.Name = Fields()[i].Name;
        // The identifier columns, positions 0 to 3, are read only; of the others only the two
        // update stamps below become so.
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

// Table(2) is the graphic table's name followed by _U2. The application opens its databases under
// this name, so dumps and checks find them by it.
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
    // The position in this list is the database index: level 2 has index 1, and a level not
    // listed, such as 4, gets -1 from indexOf.
    QList<uint16_t> DbLevels{1, 2, 3};
    // Object numbers alone, without a level: 7 refuses object 7 on whichever level it lies.
    QSet<int32_t> Refused;
    // Levels still counted and described by GetDatabaseRec whose database nevertheless comes back
    // null, unlike a level taken out of DbLevels, which is not offered at all.
    QSet<uint16_t> Unopenable;
    // The fields of every level's database.
    TidaFields FieldDefs = Fields();
    TWizardFields WizardDefs = Wizard();
    int GetDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseCount() override { return int(DbLevels.size()); }
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return int(DbLevels.indexOf(Level)); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = DbLevels.value(Index);
        rec.FieldDef = FieldDefs;
        rec.WizardDef = WizardDefs;
        // Computed from the same FieldDefs as in PrimaryActiveDatabase, so the described and the
        // opened record keep one size when a test changes the fields.
        rec.RecordSize = IdaRecordSize(FieldDefs);
        return rec;
    }
    // Opens the level's table again on each call and keeps no handle. The last parameter is
    // ignored, and the error text stays here: callers see only the pointer.
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool) override
    {
        if (!DbLevels.contains(Level) || Unopenable.contains(Level))
            return nullptr;
        TIdaError error;
        return TDbFile::Open(grftest::Db, grftest::Tbl, Table(Level), QString(), FieldDefs, DbIndices(),
                             TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(FieldDefs), CanCreate, error);
    }
    // Decides by level alone, whatever the action. Level 4 passes too; what it lacks is a
    // database.
    bool FileAccessAction(const QString&, uint16_t Level, TDBAction, QString&) override { return Level != 3; }
    // LogText is written only on a refusal; for an accepted object it stays as the caller passed
    // it.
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
    // Rec is a raw record, and the level's database is opened only for its data source, which
    // knows where the field lies. A record with Hodnota 44 gives "S44", the style the store test
    // expects on level 1 after the run.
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

// Both ways to the graphic layer, by type and directly, must give the same object, or the
// selection and application set by a test would be seen on one of them only. Other layer types
// come from the base.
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
    // The one method that looks into Locked; Acquire and Release succeed without changing it. Only
    // the graphic table's name counts, so a question about a level table such as Table(1) is
    // answered as unlocked. The level is not compared.
    bool Unlocked(const QString& Db, const QString& Table, const TGrfIdt& Idt, bool) override
    {
        const bool locked = Db == grftest::Db && Table == grftest::Tbl && Locked.contains(Idt.Number);
        // Rewritten by each check and emptied for a free object, so LastMsg speaks of the latest
        // check only.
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
    // The base comes first because it provides the map used here. Layer and App are then taken out
    // of UpdLayers, not created apart, so that the test and the map share them.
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
    // Goes back in the reverse order: the map lets go of the layers while the base world still
    // stands.
    void TearDown() override
    {
        ClearPlacement();
        Map->SetLayers(nullptr);
        CrossTestWorld::TearDown();
    }

    // Removes only the dialog's own group from the shared settings file. It runs before and after
    // each test, so a placement left by an earlier run cannot shape this one.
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
        // May create the table, so the first Add of a level needs no preparation.
        const IDbFilePtr db = App->PrimaryActiveDatabase(Level, true, false);
        ASSERT_TRUE(db);
        TidaRecordBuffer rec(db->GetDataSource());
        rec.Set(u("Kind"), 1);
        rec.Set(u("Level"), Level);
        rec.Set(u("Specif"), 0);
        rec.Set(u("Number"), Number);
        rec.Set(u("Nazev"), Name);
        rec.Set(u("Hodnota"), Value);
        // A failed assertion leaves Add only; the calling test goes on with its next statement.
        ASSERT_TRUE(db->Write(rec.Data()));
    }
    // A missing record gives an invalid QVariant, whose toInt() is 0 like that of a stored zero; a
    // test expecting 0 should check isValid() as well.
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
        // Set before Prepare and put back to true only after show, so a question raised by either
        // gets Read, and later ones, such as those of the run, get a yes.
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
        // Null both when no widget bears the name and when it is of another type, so callers check
        // the result, as TypeNumber does.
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
        // The typed text must replace the present value: without this, typing 12 could add its
        // digits to what is already there.
        e->selectAll();
        QTest::keyClicks(e, Text);
        // Leaves the editor as a user would, so whatever it does on losing focus is done before
        // the test goes on.
        e->clearFocus();
    }
    // Matches a whole line of the log, while WasShown is content with a part of a message.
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

} // namespace dbupdatetest

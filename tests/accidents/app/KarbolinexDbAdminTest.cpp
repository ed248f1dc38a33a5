// The accident application's database administration over a real store:
// the graphic file "MAPA" of the stand-in world's database with nodes 7 and
// 12 and the section between them, the level tables beside it, a street
// network that answers one crossing, district and cadastre layers that
// locate every object, and record and sketch dialogs that record what they
// are handed and answer as the test says. The kernel's per-object
// transaction is played by a write transaction of the work database that the
// test commits or rolls back.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/app/TbNehodaRzv.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/accidents/app/AccidentAppWorld.h"
#include "tests/kernel/layers/streets/gui/AreaLayerDoubles.h"

#include <QMainWindow>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace karbolinexdbadmintest {

namespace {

using namespace accidentapp_world;

// The tests compare and pass Czech texts such as "č. 7", so literals are decoded as UTF-8
// explicitly.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The layer whose active and work file is "MAPA" of the store.
class TFileLayer : public TLayer
{
public:
    // Each call opens a handle of its own on the table and drops the error, so a failed open shows
    // only as a null pointer. Whoever calls it closes the file.
    IGrfFilePtr Open()
    {
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
    // The active and the work file are the same table and the flag is ignored, so whatever the
    // administration writes through either one is what the test's Read sees.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return Open(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return Open(); }
    bool IsWorkFile() override { return true; }
};

// The street network: one crossing, the lap (31, 32), near every point.
class TStreets : public ILayerStn
{
public:
    // The search distances in call order. The test of a created node compares them with a single
    // 100.
    QList<double> Asked;
    bool NearCrossing(const TMapCoordF&, double Dist, TStreetLapInfo& Info) override
    {
        Asked << Dist;
        // The info is reset first, so the caller gets the lap alone and no value left over from
        // its own use of the structure.
        Info = TStreetLapInfo();
        Info.StreetLap = {31, 32};
        return true;
    }
};

class TAdminLayers : public TLayers
{
public:
    // The doubles are built here and handed out by pointer, so a test can set what they locate and
    // read what they were asked while the application uses the same instances.
    std::shared_ptr<TStreets> Streets = std::make_shared<TStreets>();
    std::shared_ptr<area_layer_doubles::TDistricts> Districts = std::make_shared<area_layer_doubles::TDistricts>();
    std::shared_ptr<area_layer_doubles::TCadastres> Cadastres = std::make_shared<area_layer_doubles::TCadastres>();
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        if (Layer == ltDst)
            return Districts;
        if (Layer == ltCad)
            return Cadastres;
        // Only the district and cadastre layers are replaced; other types get whatever the base
        // class answers.
        return TLayers::GetLayer(Layer);
    }
};

QString ActionName(uint8_t Action)
{
    switch (Action) {
    case matShow:
        return u("show");
    case matEdit:
        return u("edit");
    case matCreate:
        return u("create");
    case matCarry:
        return u("carry");
    default:
        // An action without a word here prints as its number, so an unexpected one turns up in the
        // failed comparison instead of passing for a known one.
        return QString::number(Action);
    }
}

// What a record dialog is handed, in one line.
QString CarryText(uint16_t Level, uint8_t Action, const TCarryRec& c)
{
    // Each arg call fills the lowest marker still left, so the order of the calls has to follow
    // the marker numbers. The expected strings of the tables below are written in exactly this
    // format.
    return QStringLiteral("L%1 %2 len%3 d%4 c%5 lap%6-%7 s%8 red%9-%10")
        .arg(Level)
        .arg(ActionName(Action))
        .arg(c.Length)
        .arg(c.District)
        .arg(c.Cadaster)
        .arg(c.Lap.Crossing1)
        .arg(c.Lap.Crossing2)
        .arg(c.Street)
        .arg(c.Red1)
        .arg(c.Red2);
}

// The origin lies away from zero, so a coordinate left at its default cannot be taken for one of
// the test's points. Y comes first, as in TMapCoordF.
constexpr double Y0 = 1000, X0 = 1000;

// The ring is closed by repeating its first corner as the fifth point. Square(1050, 980, 100)
// covers Y 1050 to 1150 and X 980 to 1080.
TDynCoordFArray Square(double Y, double X, double Side)
{
    return {TMapCoordF(Y, X), TMapCoordF(Y + Side, X), TMapCoordF(Y + Side, X + Side), TMapCoordF(Y, X + Side),
            TMapCoordF(Y, X)};
}

class KarbolinexDbAdmin : public AccidentAppWorld
{
protected:
    // The classes are registered before a test makes objects through NewMapObject, and the layers
    // are given to the map before Start installs the application. The located district 5 and
    // cadastre 6 are the "d5 c6" of the expected dialog texts.
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Layers = AdminLayers;
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        RecordPieces();
        AdminLayers->Districts->Located = 5;
        AdminLayers->Cadastres->Located = 6;
        // An empty optional says that the level has no record dialog. That is decided before
        // anything is recorded, so level 5 leaves Dialogs empty, while a refused dialog on level 1
        // still leaves its line.
        KarbolinexRecordDialog = [this](uint16_t Level, uint8_t Action, const std::shared_ptr<IGrfObject>& Obj,
                                        const TCarryRec& Carry) -> std::optional<bool> {
            // The levels that have a record dialog.
            if (!QList<uint16_t>{1, 2, 3, 4, 10, 11}.contains(Level))
                return std::nullopt;
            Dialogs << CarryText(Level, Action, Carry);
            DialogIdts << Obj->GetIdt();
            // The callback runs before the answer is returned, as a dialog saves its record before
            // it closes. What the administration does after the dialog therefore finds that
            // record.
            if (DialogWrites)
                DialogWrites(Obj);
            return DialogAnswer;
        };
        // A confirmed creation writes the sketch's record here, so the administration finds it
        // stored when the hook returns. A cancelled one writes nothing, and showing or editing is
        // only recorded.
        KarbolinexSketchDialog = [this](uint8_t Action, const std::shared_ptr<IGrfObject>& Obj) {
            Dialogs << u("sketch ") + ActionName(Action);
            if (SketchAnswer && Action == matCreate)
                PutSketchRecord(Obj->GetIdt());
            return SketchAnswer;
        };
        // The undrawn police accidents are offered in the application's
        // browser; the test picks or cancels.
        RegisterClassCreator(karbolinex_pieces::TfrmBrGrf, [this](QVariantMap& Params) {
            Browsers << Params;
            // The browser gets its data source and the caller's raw record buffer as parameters.
            // Without both of them there is nothing to offer, and the call ends like a cancelled
            // browser.
            const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
            void* rec = Params.value(u("Rec")).value<void*>();
            if (!source || !rec)
                return false;
            QStringList ids;
            // The offered rows go into a buffer of their own, so the caller's record stays
            // untouched while the list is gathered.
            TidaRecordBuffer row(source);
            for (bool more = source->First(); more && source->RecordRead(row.Data(), false); more = source->Next())
                ids << row.Get(u("Id")).toString();
            Offered << ids.join(u(","));
            // An empty Pick plays the user's cancel. The check comes after Offered is filled, so a
            // test can still see what a cancelled browser had to offer.
            if (Pick.isEmpty())
                return false;
            // The source is walked again from its first row, this time reading into the caller's
            // buffer. The loop stops at the match, so the picked row is the one left there: with
            // Pick "N-6" the row of "N-5" is read first and then overwritten.
            for (bool more = source->First(); more; more = source->Next())
                if (source->RecordRead(rec, false) && source->GetValue(rec, u("Id")).toString() == Pick)
                    return true;
            return false;
        });
    }
    void TearDown() override
    {
        // Both hooks outlive the test and capture this fixture, so they are cleared before it goes
        // away. The application is released before the base class takes down the world it was
        // installed in.
        KarbolinexRecordDialog = nullptr;
        KarbolinexSketchDialog = nullptr;
        App.reset();
        AccidentAppWorld::TearDown();
    }
    // The interface in the variant of the application variables.
    void Start(const char* Variant = nullptr)
    {
        // The variable goes in before the application is installed and activated, so the variant
        // is already in force at both steps. Without an argument no variable is added.
        if (Variant)
            World.Asc->Vars.insert(u(Variant), u("true"));
        App = Install();
        App->Activate();
    }

    void Insert(const IGrfObjectPtr& Obj)
    {
        const IGrfFilePtr f = Layer->Open();
        // A failed assertion leaves only this helper, and the test itself runs on. The failure is
        // still reported, but later expectations may then fail as a consequence.
        ASSERT_TRUE(f && f->ObjectInsert(Obj, false));
        f->CalcSystemInfo();
        f->Close();
    }
    // Null means that the file did not open or that it holds no such object; the tests of deletion
    // rely on the second.
    IGrfObjectPtr Read(const TGrfIdt& Idt)
    {
        const IGrfFilePtr f = Layer->Open();
        const IGrfObjectPtr obj = f ? f->ObjectReadGrf(Idt) : nullptr;
        if (f)
            f->Close();
        return obj;
    }
    std::shared_ptr<TObjPoint> Point(const TGrfIdt& Idt, double Y, double X)
    {
        // The object exists only in memory until Insert stores it. Several tests use this to hand
        // over an object that the file does not have yet.
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(Idt);
        p->SetOrigin(TMapCoordF(Y, X));
        return p;
    }
    std::shared_ptr<TObjLine> Line(const TGrfIdt& Idt, const TLines& Elements)
    {
        // Elements is a list of point arrays, one for each part of the line. The node numbers in
        // Store1 and Store2 are left for the caller to set.
        auto l = NewMapObject<TObjLine>();
        l->SetIdt(Idt);
        l->SetElements(Elements);
        return l;
    }
    // Node Red at the point, with its record when Record says so.
    void PutNode(int32_t Number, int32_t Red, double Y, double X, bool Record = false)
    {
        // An identity is made of the kind of object (1 point, 2 line, 3 area), the level, the
        // Specif value and the number. The node's own number Red goes into Store2 and need not
        // match the identity's: node 12 may be object 2.
        auto p = Point(TGrfIdt::Make(1, 1, 0, Number), Y, X);
        p->SetStore2(Red);
        Insert(p);
        // The row is optional because finding a node by position works from the object alone. The
        // tests that expect a section to be snapped ask for it, as does the one that deletes a
        // node's record.
        if (Record) {
            TUzelRec n;
            n.Idt = p->GetIdt();
            n.Red = Red;
            PutRow(cUzelSuffix, tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(),
                   cUzelVersion, cUzelRecordSize, n);
        }
    }
    // Section (Red1, Red2) along Points, with its record when Record says so.
    void PutSection(int32_t Number, int32_t Red1, int32_t Red2, const TDynCoordFArray& Points, bool Record = false)
    {
        // The points form a single element, and the two ends keep their node numbers in Store1 and
        // Store2 in the order given. Nothing here sorts them or checks them against the geometry.
        auto l = Line(TGrfIdt::Make(2, 2, 0, Number), {Points});
        l->SetStore1(Red1);
        l->SetStore2(Red2);
        Insert(l);
        if (Record) {
            TUsekRec s;
            s.Idt = l->GetIdt();
            s.Red1 = Red1;
            s.Red2 = Red2;
            PutRow(cUsekSuffix, tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(),
                   cUsekVersion, cUsekRecordSize, s);
        }
    }
    // The level's table is named after the graphic file plus a suffix. WriteRow lays the structure
    // out by the field list, so Fields, Size and TRec must belong to the same table.
    template <class TRec>
    void PutRow(const QString& Suffix, const TidaFields& Fields, const TidaIndices& Indices,
                const TWizardFields& Wizards, const TVersion& Version, int Size, const TRec& Rec)
    {
        TIdaError error;
        const IDbFilePtr f =
            TDaradDbFile::Open(Db, Grf, Grf + Suffix, QString(), Fields, Indices, Wizards, Version, Size, true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        TidaRecordBuffer rec(f->GetDataSource());
        ASSERT_TRUE(WriteRow(Fields, Rec, rec.Data()));
        ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        f->Close();
    }
    // GrfObj false makes the accident an undrawn one, which the browser offers when a police
    // accident is created. No point is inserted here even when it is true.
    void PutAccident(int32_t Number, const QString& Id, bool GrfObj)
    {
        TNehodaPolRec n;
        n.Idt = TGrfIdt::Make(1, 10, 0, Number);
        n.Id = Id;
        n.GrfObj = GrfObj;
        PutRow(cNehPolSuffix, tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
               cNehodaPolVersion, cNehodaPolRecordSize, n);
    }
    // False covers both a table that does not open and a row that is missing. ReadRow runs only
    // after the row was read, so Rec is not filled from an empty buffer.
    bool StoredAccident(int32_t Number, TNehodaPolRec& Rec)
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                cNehodaPolRecordSize, false, error);
        if (!f)
            return false;
        TidaRecordBuffer rec(f->GetDataSource());
        const bool read = f->Read(TGrfIdt::Make(1, 10, 0, Number), rec.Data(), true) &&
                          ReadRow(tNehodaPolDef::Fields(), rec.Data(), Rec);
        f->Close();
        return read;
    }
    // Collision place Number: its point labelled "RZV-<n>" with Style, and its record.
    void PutPlace(int32_t Number, bool Zakres, const QString& Style)
    {
        // The places lie 500 above the origin and 10 apart, so place 3 is at (1500, 1030), well
        // away from the nodes near (1000, 1000).
        auto p = Point(TGrfIdt::Make(1, 11, 0, Number), Y0 + 500, X0 + 10 * Number);
        p->SetLabelText(0, u("RZV-") + QString::number(Number));
        p->SetStyle(0, Style);
        Insert(p);
        TNehodaRzvRec r;
        r.Idt = p->GetIdt();
        r.IdNeh = u("RZV-") + QString::number(Number);
        r.Zakres = Zakres;
        // The stored lap 61-62 and street 63 differ from the network's 31-32 and from the 41 to 43
        // set on the objects of the case table, so a dialog text tells which source a value came
        // from.
        r.StreetLap = {61, 62};
        r.Street = 63;
        r.Red1 = 7;
        r.Red2 = 12;
        PutRow(cNehRzvSuffix, tNehodaRzvDef::Fields(), tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(),
               cNehodaRzvVersion, cNehodaRzvRecordSize, r);
    }
    // The collision place's flag in its record and its point's style.
    QString PlaceState(int32_t Number)
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehRzvSuffix, QString(), tNehodaRzvDef::Fields(),
                                                tNehodaRzvDef::Indices(), tNehodaRzvDef::Wizards(), cNehodaRzvVersion,
                                                cNehodaRzvRecordSize, false, error);
        // The flag and the style come from two separate stores and are reported together, so a
        // test sees when only one of them changed. "none" means no record and "-" no point; a
        // marked place reads as true followed by its style.
        QString flag = u("none");
        if (f) {
            TidaRecordBuffer rec(f->GetDataSource());
            if (f->Read(TGrfIdt::Make(1, 11, 0, Number), rec.Data(), true))
                flag = rec.Get(u("Zakres")).toBool() ? u("true") : u("false");
            f->Close();
        }
        const IGrfObjectPtr p = Read(TGrfIdt::Make(1, 11, 0, Number));
        return flag + u(" ") + (p ? p->GetStyle(0) : u("-"));
    }
    IZakresFilePtr Sketches()
    {
        // The function returns a value, so it can only use EXPECT, not ASSERT. Callers have to
        // check the pointer, and they close the table themselves.
        IZakresFilePtr table;
        EXPECT_TRUE(TZakresFile::Open(QString(), Db, Grf + cZakresSuffix, QString(), true, false, table));
        return table;
    }
    void PutSketchRecord(const TGrfIdt& Idt)
    {
        const IZakresFilePtr table = Sketches();
        ASSERT_TRUE(table);
        TZakresRec z;
        z.Idt = Idt;
        // The Id is the bare number without level or accident, so the tests that store several
        // sketches side by side number them differently even across accidents.
        z.Id = Idt.Number;
        ASSERT_TRUE(table->Add(z));
        table->Close();
    }
    // A sketch object of the accident with its record.
    IGrfObjectPtr PutSketch(uint16_t Level, int32_t Accident, int32_t Number)
    {
        // The accident's number goes into the Specif part of the identity, and that is what ties a
        // sketch object to its collision place. Sketch 2 of accident 3 on level 23 is (2, 23, 3,
        // 2).
        auto l = Line(TGrfIdt::Make(2, Level, Accident, Number),
                      {TDynCoordFArray{TMapCoordF(Y0 + 600, X0), TMapCoordF(Y0 + 610, X0 + Number)}});
        Insert(l);
        PutSketchRecord(l->GetIdt());
        return l;
    }
    bool SketchStored(const TGrfIdt& Idt)
    {
        const IZakresFilePtr table = Sketches();
        TZakresRec z;
        // A table that does not open also counts as not found, but Sketches has already reported
        // that as a failure.
        const bool found = table && table->Read(Idt, z);
        if (table)
            table->Close();
        return found;
    }
    // The database's transaction, as the layer runs one around each object.
    std::unique_ptr<TWriteTransaction> Transaction()
    {
        // The transaction is opened on the same database that the files use. Destroyed without a
        // commit it takes back what was written, which the test of a failed write relies on by
        // closing the scope.
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
        return std::make_unique<TWriteTransaction>(session->DatabaseOpen(Db));
    }
    // The object is passed by reference because the administration may change it, for example by
    // giving it the identity of a picked accident. The log is emptied first, so it holds only what
    // this call reported.
    bool Admin(TDBAction Action, IGrfObjectPtr& Obj)
    {
        Log.clear();
        return App->DbAdmin(Action, Obj, Log);
    }

    std::shared_ptr<TAdminLayers> AdminLayers = std::make_shared<TAdminLayers>();
    std::shared_ptr<TFileLayer> Layer = std::make_shared<TFileLayer>();
    std::shared_ptr<TKarbolinexGrfAppInterface> App;
    QStringList Dialogs;
    // The identity at the moment the dialog opened, which shows whether a picked accident had
    // already been taken over by then.
    QList<TGrfIdt> DialogIdts;
    bool DialogAnswer = true;
    bool SketchAnswer = true;
    // What the record dialog would save; a test sets it when the administration must find a record
    // afterwards.
    std::function<void(const IGrfObjectPtr&)> DialogWrites;
    QList<QVariantMap> Browsers;
    QStringList Offered;
    // The Id of the row to choose in the browser; empty means the user cancels.
    QString Pick;
    QString Log;
};

// ---------------------------------------------------------------- per action and level

struct TAdminCase
{
    // Also the test's name in GoogleTest, so it may contain only letters, digits and underscores
    // and must be unique in the table.
    const char* Name;
    TDBAction Action;
    uint16_t Level;
    // The answer of both the record and the sketch dialog. Cases that expect no dialog set it to
    // false to show that it has no influence on the result.
    bool Answer;
    // What the dialogs were handed; the result; the log text.
    const char* Dialogs;
    bool Result;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// structure.
void PrintTo(const TAdminCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DbAdminTable : public KarbolinexDbAdmin, public testing::WithParamInterface<TAdminCase>
{
protected:
    // The section runs from node 7 at (1000, 1000) to node 12 at (1200, 1000). The section area
    // covers Y 1050 to 1150 and X 980 to 1080, so an accident at (1100, 1000) lies on the section
    // and inside the area, and its nodes are 7 and 12.
    void SetUp() override
    {
        KarbolinexDbAdmin::SetUp();
        Start();
        PutNode(1, 7, Y0, X0);
        PutNode(2, 12, Y0 + 200, X0);
        PutSection(1, 7, 12, {TMapCoordF(Y0, X0), TMapCoordF(Y0 + 200, X0)});
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, 4, 0, 1));
        area->SetElements({Square(Y0 + 50, X0 - 20, 100)});
        area->SetStore1(7);
        area->SetStore2(12);
        Insert(area);
    }
    // The object of the case's level: a point, a line from node 12 to 7, an area.
    IGrfObjectPtr Object(uint16_t Level)
    {
        IGrfObjectPtr obj;
        // The line is drawn from node 12 down to node 7, so the expected "red7-12" needs it
        // turned. The half metre of bend adds about 0.0025 to the length, which still comes out as
        // 200.
        if (Level == 2)
            obj = Line(TGrfIdt::Make(2, 2, 0, 9), {{TMapCoordF(Y0 + 200, X0), TMapCoordF(Y0 + 100, X0 + 0.5),
                                                     TMapCoordF(Y0, X0)}});
        else if (Level == 3 || Level == 4) {
            // The level 3 square surrounds node 7 alone, from 995 to 1005 both ways, hence
            // "red0-7". The level 4 square, Y 1020 to 1060, holds neither node but is crossed by
            // the section between them, hence "red7-12".
            auto a = NewMapObject<tObjArea>();
            a->SetIdt(TGrfIdt::Make(3, Level, 0, 9));
            a->SetElements({Level == 3 ? Square(Y0 - 5, X0 - 5, 10) : Square(Y0 + 20, X0 - 10, 40)});
            obj = a;
        } else
            obj = Point(TGrfIdt::Make(1, Level, Level >= 20 ? 3 : 0, 9), Y0 + 100, X0);
        // These are the street values an object brings along. Accidents are expected to carry them
        // as "lap41-42 s43", while a created node gets the lap 31-32 from the street network
        // instead.
        obj->SetAppData(u("Crossing1"), u("41"));
        obj->SetAppData(u("Crossing2"), u("42"));
        obj->SetAppData(u("StreetNumber"), u("43"));
        return obj;
    }
};

TEST_P(DbAdminTable, HandsTheDialogWhatThePositionImplies)
{
    const TAdminCase& c = GetParam();
    // One answer serves both kinds of dialog, since a case opens at most one of them.
    DialogAnswer = SketchAnswer = c.Answer;
    IGrfObjectPtr obj = Object(c.Level);
    EXPECT_EQ(Admin(c.Action, obj), c.Result);
    // The texts are joined, so a second dialog would fail the comparison just as a missing one
    // does. An empty expectation means that none may open.
    EXPECT_EQ(Dialogs.join(u("; ")), u(c.Dialogs));
}

// A zero in a text means that the value was not handed over. A drawn section, for instance, gets
// "red7-12", but after an edit of its geometry only the length is carried and the nodes read
// "red0-0".
const TAdminCase AdminCases[] = {
    // Drawn: the values of the position.
    {"CreateNode", dbaCreate, 1, true, "L1 create len0 d5 c6 lap31-32 s0 red0-0", true},
    {"CreateSectionTurned", dbaCreate, 2, true, "L2 create len200 d0 c0 lap0-0 s0 red7-12", true},
    {"CreateNodeArea", dbaCreate, 3, true, "L3 create len0 d0 c0 lap0-0 s0 red0-7", true},
    {"CreateSectionArea", dbaCreate, 4, true, "L4 create len0 d0 c0 lap0-0 s0 red7-12", true},
    {"CreatePolice", dbaCreate, 10, true, "L10 create len0 d5 c6 lap41-42 s43 red7-12", true},
    {"CreatePlace", dbaCreate, 11, true, "L11 create len0 d5 c6 lap41-42 s43 red7-12", true},
    {"CreateSketch", dbaCreate, 20, true, "sketch create", true},
    {"CreateSketchCancelled", dbaCreate, 20, false, "sketch create", false},
    {"CreateOtherLevel", dbaCreate, 5, true, "", true},
    {"CreateCancelled", dbaCreate, 1, false, "L1 create len0 d5 c6 lap31-32 s0 red0-0", false},
    {"PresetNode", dbaPresetCreate, 1, true, "L1 create len0 d5 c6 lap31-32 s0 red0-0", true},
    {"PresetSection", dbaPresetCreate, 2, true, "L2 create len200 d0 c0 lap0-0 s0 red7-12", true},
    // Geometry edited: the record takes the new values without a dialog.
    {"GrfEditNode", dbaGrfEdit, 1, true, "L1 carry len0 d5 c6 lap0-0 s0 red0-0", true},
    {"GrfEditSection", dbaGrfEdit, 2, true, "L2 carry len200 d0 c0 lap0-0 s0 red0-0", true},
    {"GrfEditSectionRefused", dbaGrfEdit, 2, false, "L2 carry len200 d0 c0 lap0-0 s0 red0-0", false},
    {"GrfEditNodeArea", dbaGrfEdit, 3, true, "L3 carry len0 d0 c0 lap0-0 s0 red0-0", true},
    {"GrfEditPolice", dbaGrfEdit, 10, true, "L10 carry len0 d5 c6 lap41-42 s43 red7-12", true},
    {"GrfEditPlace", dbaGrfEdit, 11, true, "L11 carry len0 d5 c6 lap41-42 s43 red7-12", true},
    {"GrfEditSketch", dbaGrfEdit, 20, true, "", true},
    {"GrfEditOther", dbaGrfEdit, 5, true, "", true},
    // Connected to the street network: the lap and street of its items.
    {"ConnectPolice", dbaStnConnect, 10, true, "L10 carry len0 d0 c0 lap41-42 s43 red0-0", true},
    {"ConnectPoliceRefused", dbaStnConnect, 10, false, "L10 carry len0 d0 c0 lap41-42 s43 red0-0", false},
    {"ConnectNode", dbaStnConnect, 1, true, "L1 carry len0 d0 c0 lap41-42 s43 red0-0", true},
    {"ConnectOther", dbaStnConnect, 5, true, "", true},
    // Shown: an empty carry; the answer of a record dialog does not count.
    {"ShowNode", dbaDbShow, 1, false, "L1 show len0 d0 c0 lap0-0 s0 red0-0", true},
    {"ShowPolice", dbaDbShow, 10, true, "L10 show len0 d0 c0 lap0-0 s0 red0-0", true},
    {"ShowSketch", dbaDbShow, 20, false, "sketch show", false},
    {"ShowOther", dbaDbShow, 5, true, "", true},
    // Edited: district and cadastre.
    {"EditNode", dbaDbEdit, 1, true, "L1 edit len0 d5 c6 lap0-0 s0 red0-0", true},
    {"EditSection", dbaDbEdit, 2, false, "L2 edit len0 d5 c6 lap0-0 s0 red0-0", false},
    {"EditPolice", dbaDbEdit, 10, true, "L10 edit len0 d5 c6 lap0-0 s0 red0-0", true},
    {"EditSketch", dbaDbEdit, 20, true, "sketch edit", true},
    {"EditOther", dbaDbEdit, 5, true, "", true},
    // Deleted: no dialog.
    {"DeleteNode", dbaDelete, 1, true, "", true},
    {"DeleteOther", dbaDelete, 5, true, "", true},
    // Actions the application leaves alone.
    {"CopyPolice", dbaCopy, 10, false, "", true},
    {"DropperNode", dbaDropper, 1, false, "", true},
};

INSTANTIATE_TEST_SUITE_P(Actions, DbAdminTable, testing::ValuesIn(AdminCases),
                         [](const testing::TestParamInfo<TAdminCase>& i) { return std::string(i.param.Name); });

// This test runs once on the fixture of the table and has no parameter, so GetParam must not be
// called in it.
TEST_F(DbAdminTable, EditingACollisionPlaceCarriesItsStoredLapStreetAndNodes)
{
    PutPlace(9, false, u("11\\0"));
    // The place is read back from the file and has none of the street values that Object sets. The
    // lap 61-62 and the street 63 can only come from its record.
    IGrfObjectPtr obj = Read(TGrfIdt::Make(1, 11, 0, 9));
    ASSERT_TRUE(obj);
    EXPECT_TRUE(Admin(dbaDbEdit, obj));
    EXPECT_EQ(Dialogs, QStringList{u("L11 edit len0 d5 c6 lap61-62 s63 red7-12")});
}

// ---------------------------------------------------------------- sections drawn

struct TSectionCase
{
    const char* Name;
    // The line's vertices as heights; the nodes lie at 0 (node 7) and 200 (node 12).
    QList<double> Heights;
    int32_t Red1, Red2;
    int32_t Length;
    // The heights of the handed-over object after the call, in the order of its points, so a
    // turned line shows the reverse of Heights.
    QList<double> Stored;
};

void PrintTo(const TSectionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The fixture adds no section and no area, so the node numbers can come only from the two nodes
// that the test puts in.
class SectionDrawn : public KarbolinexDbAdmin, public testing::WithParamInterface<TSectionCase>
{
};

TEST_P(SectionDrawn, RunsFromItsLowerNodeToItsHigher)
{
    const TSectionCase& c = GetParam();
    Start();
    // Node 12 lies at height 0 and node 7 at height 200. A line drawn upwards therefore starts at
    // the higher number and has to be turned.
    PutNode(1, 12, Y0, X0);
    PutNode(2, 7, Y0 + 200, X0);
    // The points share one X, so a section's length is simply the sum of its height differences.
    TDynCoordFArray points;
    for (double h : c.Heights)
        points << TMapCoordF(Y0 + h, X0);
    IGrfObjectPtr obj = Line(TGrfIdt::Make(2, 2, 0, 9), {points});
    ASSERT_TRUE(Admin(dbaCreate, obj));
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0], QStringLiteral("L2 create len%1 d0 c0 lap0-0 s0 red%2-%3").arg(c.Length).arg(c.Red1).arg(c.Red2));
    QList<double> stored;
    // The points are read from the object itself, not from the file: the administration turns the
    // line it was given, and storing it is left to the layer.
    for (const TMapCoordF& p : std::dynamic_pointer_cast<IObjLine>(obj)->GetElement(0))
        stored << p.Y - Y0;
    // The heights are multiples of a half, which doubles hold exactly, so the lists can be
    // compared without a tolerance.
    EXPECT_EQ(stored, c.Stored);
}

// An end more than 50 from both nodes gets node 0, which sorts first: {200, 100} starts at node 7
// and ends 100 from either node, so it becomes 0-7 and is turned to {100, 200}. Halves round to
// the even number, so 150.5 gives 150, 122.5 gives 122 and 123.5 gives 124. An end at 49.5 counts
// as node 12 but stays where it was drawn.
const TSectionCase SectionCases[] = {
    {"FromTwelveToSevenTurned", {0, 60, 200}, 7, 12, 200, {200, 60, 0}},
    {"FromSevenToTwelveKept", {200, 60, 0}, 7, 12, 200, {200, 60, 0}},
    {"EndWithoutANodeSortsFirst", {200, 100}, 0, 7, 100, {100, 200}},
    {"NodeWithinFiftyMetresAndAHalfToEven", {49.5, 200}, 7, 12, 150, {200, 49.5}},
    {"HalfMetreDownToEven", {200, 77.5}, 0, 7, 122, {77.5, 200}},
    {"HalfMetreUpToEven", {200, 76.5}, 0, 7, 124, {76.5, 200}},
};

INSTANTIATE_TEST_SUITE_P(Lines, SectionDrawn, testing::ValuesIn(SectionCases),
                         [](const testing::TestParamInfo<TSectionCase>& i) { return std::string(i.param.Name); });

TEST_F(KarbolinexDbAdmin, OnlyTheDescriptionSurvivesACreation)
{
    Start();
    IGrfObjectPtr obj = Point(TGrfIdt::Make(1, 1, 0, 9), Y0, X0);
    obj->SetAppData(u("Popis"), u("u školy"));
    obj->SetAppData(u("Crossing1"), u("41"));
    obj->SetAppData(u("Jiné"), u("x"));
    ASSERT_TRUE(Admin(dbaCreate, obj));
    // The count is checked as well as the value, so a leftover under some other name would fail
    // the test too.
    ASSERT_EQ(obj->GetAppDataCount(), 1);
    EXPECT_EQ(obj->GetAppData(u("Popis")), u("u školy"));
    EXPECT_EQ(AdminLayers->Streets->Asked, QList<double>{100.0}) << "the crossing within 100 m";
    ASSERT_EQ(AdminLayers->Districts->LocateAsked.size(), 1);
    // The district is looked up once, at a distance of 0.5, much closer than the 100 allowed for
    // the crossing.
    EXPECT_EQ(AdminLayers->Districts->LocateAsked[0].second, 0.5);
}

// ---------------------------------------------------------------- police accidents picked

TEST_F(KarbolinexDbAdmin, APickedUndrawnAccidentTurnsTheCreationIntoItsEdit)
{
    Start();
    // Accident 4 already has its object and must not be offered. Picking N-6, the second of the
    // two offered, shows that the chosen row is taken and not just the first.
    PutAccident(4, u("N-4"), true);
    PutAccident(5, u("N-5"), false);
    PutAccident(6, u("N-6"), false);
    Pick = u("N-6");
    IGrfObjectPtr obj = Point(TGrfIdt::Make(1, 10, 0, 9), Y0, X0);
    ASSERT_TRUE(Admin(dbaCreate, obj));
    EXPECT_EQ(Offered, QStringList{u("N-5,N-6")}) << "only the accidents without an object";
    ASSERT_EQ(Browsers.size(), 1);
    EXPECT_EQ(Browsers[0].value(u("Name")).toString(), u("L10"));
    EXPECT_EQ(Browsers[0].value(u("Caption")).toString(), KarbolinexLevelShortName(*App, 10));
    EXPECT_TRUE(Browsers[0].value(u("Select")).toBool());
    // The new point gives up its own number 9 and takes over the number of the picked record.
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(1, 10, 0, 6));
    ASSERT_EQ(Dialogs.size(), 1);
    // Only the start of the text is compared, because what matters here is that the dialog edits
    // an existing record. The values of the position are covered by the case table.
    EXPECT_TRUE(Dialogs[0].startsWith(u("L10 edit "))) << Dialogs[0].toStdString();
    EXPECT_EQ(DialogIdts, QList<TGrfIdt>{TGrfIdt::Make(1, 10, 0, 6)});
    TNehodaPolRec stored;
    ASSERT_TRUE(StoredAccident(6, stored));
    EXPECT_TRUE(stored.GrfObj) << "the record now has its object";
}

TEST_F(KarbolinexDbAdmin, ACancelledPickLeavesACreation)
{
    Start();
    PutAccident(5, u("N-5"), false);
    IGrfObjectPtr obj = Point(TGrfIdt::Make(1, 10, 0, 9), Y0, X0);
    // The dialog creates the record as its user confirms it.
    DialogWrites = [this](const IGrfObjectPtr& Obj) { PutAccident(Obj->GetIdt().Number, u("N-9"), false); };
    ASSERT_TRUE(Admin(dbaCreate, obj));
    EXPECT_EQ(Offered, QStringList{u("N-5")});
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(1, 10, 0, 9));
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_TRUE(Dialogs[0].startsWith(u("L10 create "))) << Dialogs[0].toStdString();
    TNehodaPolRec stored;
    ASSERT_TRUE(StoredAccident(9, stored));
    // The dialog's callback wrote the record with GrfObj false, so the flag must have been set by
    // the administration after the dialog was confirmed.
    EXPECT_TRUE(stored.GrfObj);
}

TEST_F(KarbolinexDbAdmin, ACancelledRecordOfAPickedAccidentKeepsItUndrawn)
{
    Start();
    PutAccident(5, u("N-5"), false);
    Pick = u("N-5");
    // The pick succeeds and only the record dialog is refused. The accident must then still be
    // undrawn, so that it can be offered again.
    DialogAnswer = false;
    IGrfObjectPtr obj = Point(TGrfIdt::Make(1, 10, 0, 9), Y0, X0);
    EXPECT_FALSE(Admin(dbaCreate, obj));
    TNehodaPolRec stored;
    ASSERT_TRUE(StoredAccident(5, stored));
    EXPECT_FALSE(stored.GrfObj);
}

// ---------------------------------------------------------------- sketches

TEST_F(KarbolinexDbAdmin, TheFirstSketchObjectMarksTheAccidentAndTheLastUnmarksIt)
{
    Start("rzv");
    // The record's flag and the point's style change together: false goes with the style ending in
    // 0, true with the one ending in -1. The doubled backslash in the literal is a single one in
    // the text.
    PutPlace(3, false, u("11\\0"));
    IGrfObjectPtr first = Line(TGrfIdt::Make(2, 20, 3, 1), {TDynCoordFArray{TMapCoordF(1, 1), TMapCoordF(2, 2)}});
    ASSERT_TRUE(Admin(dbaCreate, first));
    EXPECT_EQ(PlaceState(3), u("true 11\\-1"));
    // The administration handles records and marks but does not insert the object, so the test
    // does the layer's part here.
    Insert(first);
    // The second object is on level 23 and the first on level 20, so the count of what is left has
    // to span the sketch levels.
    IGrfObjectPtr second = PutSketch(23, 3, 2);
    ASSERT_TRUE(Admin(dbaDelete, first));
    EXPECT_EQ(PlaceState(3), u("true 11\\-1")) << "one object left";
    EXPECT_FALSE(SketchStored(first->GetIdt()));
    ASSERT_TRUE(Admin(dbaDelete, second));
    // With the last sketch object deleted, both the flag and the style return to what PutPlace
    // stored.
    EXPECT_EQ(PlaceState(3), u("false 11\\0"));
}

TEST_F(KarbolinexDbAdmin, ACancelledSketchChangesNothing)
{
    Start("rzv");
    PutPlace(3, false, u("11\\0"));
    // The hook writes no sketch record when cancelled, and the place must not be marked before the
    // answer is known.
    SketchAnswer = false;
    IGrfObjectPtr obj = Line(TGrfIdt::Make(2, 20, 3, 1), {TDynCoordFArray{TMapCoordF(1, 1), TMapCoordF(2, 2)}});
    EXPECT_FALSE(Admin(dbaCreate, obj));
    EXPECT_EQ(PlaceState(3), u("false 11\\0"));
}

TEST_F(KarbolinexDbAdmin, DeletingACollisionPlaceTakesItsSketchAlong)
{
    Start("rzv");
    PutPlace(3, true, u("11\\-1"));
    PutPlace(4, true, u("11\\-1"));
    // Two sketches of accident 3 on different levels have to go, while one of accident 4 on the
    // same level as the first has to stay. This checks that the deletion goes by accident and not
    // by level alone.
    const IGrfObjectPtr own1 = PutSketch(20, 3, 1);
    const IGrfObjectPtr own2 = PutSketch(26, 3, 2);
    const IGrfObjectPtr other = PutSketch(20, 4, 3);
    // A node that happens to carry the same Specif value is not a sketch.
    Insert(Point(TGrfIdt::Make(1, 1, 3, 50), Y0, X0));
    IGrfObjectPtr place = Read(TGrfIdt::Make(1, 11, 0, 3));
    ASSERT_TRUE(place);
    ASSERT_TRUE(Admin(dbaDelete, place));
    EXPECT_TRUE(Log.isEmpty()) << Log.toStdString();
    EXPECT_FALSE(Read(own1->GetIdt()));
    EXPECT_FALSE(Read(own2->GetIdt()));
    EXPECT_FALSE(SketchStored(own1->GetIdt()));
    EXPECT_FALSE(SketchStored(own2->GetIdt()));
    EXPECT_TRUE(Read(other->GetIdt()));
    EXPECT_TRUE(SketchStored(other->GetIdt()));
    EXPECT_TRUE(Read(TGrfIdt::Make(1, 1, 3, 50)));
    // Only the first word, the record's flag, is compared. The style of the point is left out,
    // since the test makes no claim about the point itself.
    EXPECT_EQ(PlaceState(3).section(u' ', 0, 0), u("none")) << "its record is gone";
}

// The layer's insert fails after the dialog: the transaction takes back
// what the administration wrote.
TEST_F(KarbolinexDbAdmin, AFailedWriteAfterTheDialogLeavesEverythingAsBefore)
{
    Start("rzv");
    PutPlace(3, false, u("11\\0"));
    {
        // The transaction is destroyed uncommitted at the closing brace, which is the rollback.
        // The files opened inside the scope work on the same database, so the mark is visible
        // there before it is taken back.
        const auto transaction = Transaction();
        ASSERT_TRUE(transaction->Started());
        IGrfObjectPtr obj = Line(TGrfIdt::Make(2, 20, 3, 1), {TDynCoordFArray{TMapCoordF(1, 1), TMapCoordF(2, 2)}});
        ASSERT_TRUE(Admin(dbaCreate, obj));
        EXPECT_EQ(PlaceState(3), u("true 11\\-1")) << "inside the transaction";
    }
    EXPECT_EQ(PlaceState(3), u("false 11\\0"));
    EXPECT_FALSE(SketchStored(TGrfIdt::Make(2, 20, 3, 1)));

    // The second half does the same for a deletion. The place and its sketch are stored before the
    // transaction begins, so the rollback returns to them and not to an empty file.
    PutPlace(4, true, u("11\\-1"));
    const IGrfObjectPtr sketch = PutSketch(20, 4, 1);
    {
        const auto transaction = Transaction();
        IGrfObjectPtr place = Read(TGrfIdt::Make(1, 11, 0, 4));
        ASSERT_TRUE(place);
        ASSERT_TRUE(Admin(dbaDelete, place));
    }
    // The object, its record and the place's mark are checked separately because they live in
    // three different tables.
    EXPECT_TRUE(Read(sketch->GetIdt()));
    EXPECT_TRUE(SketchStored(sketch->GetIdt()));
    EXPECT_EQ(PlaceState(4), u("true 11\\-1"));
}

TEST_F(KarbolinexDbAdmin, ARecordThatCannotBeDeletedIsNamedInTheLog)
{
    Start();
    // The record is written along with the node, so that the first deletion has something to
    // delete and leaves the log empty.
    PutNode(1, 7, Y0, X0, true);
    IGrfObjectPtr node = Read(TGrfIdt::Make(1, 1, 0, 1));
    ASSERT_TRUE(node);
    EXPECT_TRUE(Admin(dbaDelete, node));
    EXPECT_TRUE(Log.isEmpty()) << Log.toStdString();
    // Its record is gone now: the second deletion fails, the action goes on.
    EXPECT_TRUE(Admin(dbaDelete, node));
    // A missing record does not stop the action, which still returns true. The log is the only
    // sign of it, and it names the object just as ObjectName does.
    EXPECT_EQ(Log, App->ObjectName(node) + u(" - nelze smazat databáze!"));
}

// ---------------------------------------------------------------- names

TEST_F(KarbolinexDbAdmin, ObjectsAreNamedByTheirLevel)
{
    Start("rzv");
    // Of the objects named here only this place is in the file. The others exist in memory, so
    // their names come from their own data, plus the place's label for a sketch.
    PutPlace(5, false, u("11\\0"));
    const auto name = [this](const IGrfObjectPtr& Obj) -> QString { return App->ObjectName(Obj); };
    // The return type is spelled out so that the lambda returns a finished QString whatever type
    // the string addition has.
    const auto shortName = [this](uint16_t Level) -> QString { return KarbolinexLevelShortName(*App, Level) + u(" - "); };
    auto node = Point(TGrfIdt::Make(1, 1, 0, 9), 0, 0);
    // The identity says 9 and Store2 says 7, so the expected "č. 7" shows that a node is named by
    // its own number and not by its identity.
    node->SetStore2(7);
    EXPECT_EQ(name(node), shortName(1) + u("č. 7"));
    auto section = Line(TGrfIdt::Make(2, 2, 0, 9), {TDynCoordFArray{TMapCoordF(0, 0), TMapCoordF(1, 1)}});
    section->SetStore1(3);
    section->SetStore2(7);
    EXPECT_EQ(name(section), shortName(2) + u("3 - 7"));
    auto area = NewMapObject<tObjArea>();
    area->SetIdt(TGrfIdt::Make(3, 4, 0, 9));
    area->SetStore1(3);
    area->SetStore2(7);
    EXPECT_EQ(name(area), shortName(4) + u("3 - 7"));
    auto place = Point(TGrfIdt::Make(1, 11, 0, 5), 0, 0);
    place->SetLabelText(0, u("RZV-5"));
    EXPECT_EQ(name(place), shortName(11) + u("RZV-5"));
    // The Specif value 5 leads to collision place 5, whose label ends the name in brackets. The
    // orphan below has 6, for which there is no place, so it gets no brackets.
    auto sketch = Line(TGrfIdt::Make(2, 21, 5, 5), {TDynCoordFArray{TMapCoordF(0, 0), TMapCoordF(1, 1)}});
    EXPECT_EQ(name(sketch), shortName(21) + u("č. 5 (RZV-5)"));
    sketch->SetAppData(u("Popis"), u("popis"));
    EXPECT_EQ(name(sketch), shortName(21) + u("č. 5 - popis (RZV-5)"));
    auto orphan = Line(TGrfIdt::Make(2, 21, 6, 5), {TDynCoordFArray{TMapCoordF(0, 0), TMapCoordF(1, 1)}});
    EXPECT_EQ(name(orphan), shortName(21) + u("č. 5")) << "no accident point";
    EXPECT_EQ(name(Point(TGrfIdt::Make(1, 5, 0, 8), 0, 0)), shortName(5) + u("č. 8"));
}

// ---------------------------------------------------------------- snapping

TEST_F(KarbolinexDbAdmin, AMovedNodeTakesTheEndsOfItsSections)
{
    Start();
    // Node 5 starts the sections 1 to 3 and ends section 4, while section 5 joins 6 and 7 only.
    // Between them they cover a first end, a last end and a section that must not be touched.
    PutNode(1, 5, Y0, X0, true);
    PutSection(1, 5, 6, {TMapCoordF(Y0, X0), TMapCoordF(Y0 + 100, X0)}, true);
    PutSection(2, 5, 7, {TMapCoordF(Y0, X0), TMapCoordF(Y0, X0 + 100)}, true);
    PutSection(3, 5, 8, {TMapCoordF(Y0, X0), TMapCoordF(Y0 + 50, X0), TMapCoordF(Y0 - 100, X0)}, true);
    PutSection(4, 4, 5, {TMapCoordF(Y0 - 100, X0 - 100), TMapCoordF(Y0, X0)}, true);
    PutSection(5, 6, 7, {TMapCoordF(Y0 + 100, X0), TMapCoordF(Y0, X0 + 100)}, true);
    // The moved node is given in memory at (1003, 1004) while the file still has it at the old
    // place, so the sections must take the position from the object handed over.
    auto node = Point(TGrfIdt::Make(1, 1, 0, 1), Y0 + 3, X0 + 4);
    node->SetStore2(5);
    App->SnapSectionsToNode(node);
    const TMapCoordF at(Y0 + 3, X0 + 4);
    for (int32_t n : {1, 2, 3}) {
        const auto line = std::dynamic_pointer_cast<IObjLine>(Read(TGrfIdt::Make(2, 2, 0, n)));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetElementFirstCoord(0), at) << n;
        // The far end must stay where it was, which would not hold if the whole line had been
        // shifted along with the node.
        EXPECT_NE(line->GetElementLastCoord(0), at) << n;
    }
    const auto ending = std::dynamic_pointer_cast<IObjLine>(Read(TGrfIdt::Make(2, 2, 0, 4)));
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->GetElementLastCoord(0), at);
    EXPECT_EQ(ending->GetElementFirstCoord(0), TMapCoordF(Y0 - 100, X0 - 100));
    const auto apart = std::dynamic_pointer_cast<IObjLine>(Read(TGrfIdt::Make(2, 2, 0, 5)));
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->GetElements(), (TLines{{TMapCoordF(Y0 + 100, X0), TMapCoordF(Y0, X0 + 100)}}));
}

TEST_F(KarbolinexDbAdmin, AConfirmedSectionLiesOnItsNodes)
{
    Start();
    PutNode(1, 5, Y0, X0, true);
    PutNode(2, 6, Y0 + 100, X0 + 100, true);
    // The ends are drawn a few metres off: (1002, 997) has to move to node 5 at (1000, 1000) and
    // (1097, 1101) to node 6 at (1100, 1100). The middle vertex stays, and the change is made in
    // the object itself.
    IGrfObjectPtr obj = Line(TGrfIdt::Make(2, 2, 0, 9), {{TMapCoordF(Y0 + 2, X0 - 3), TMapCoordF(Y0 + 50, X0 + 50),
                                                          TMapCoordF(Y0 + 97, X0 + 101)}});
    obj->SetStore1(5);
    obj->SetStore2(6);
    App->SnapSectionsToNode(obj);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(obj)->GetElements(),
              (TLines{{TMapCoordF(Y0, X0), TMapCoordF(Y0 + 50, X0 + 50), TMapCoordF(Y0 + 100, X0 + 100)}}));
    // A section whose second node is unknown keeps that end.
    obj->SetStore2(66);
    // The last vertex, index 2 of element 0, is first moved far away to (1, 1). Had the end been
    // snapped after all, the coordinate would differ.
    std::dynamic_pointer_cast<IObjLine>(obj)->SetCoord(0, 2, TMapCoordF(1, 1));
    App->SnapSectionsToNode(obj);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(obj)->GetElementLastCoord(0), TMapCoordF(1, 1));
}

// The GUI registry with the active accident's tool bar.
class TBarGui : public TGui
{
public:
    QObject* Bar = nullptr;
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        // The bar is returned only when it is of the requested class or derived from it. Other
        // requests get null, as if no such tool bar were open.
        return Bar && Bar->metaObject()->inherits(&Class) ? Bar : nullptr;
    }
};

TEST_F(KarbolinexDbAdmin, ANewCollisionPlaceBecomesTheActiveAccidentWhenTheUserAgrees)
{
    Start("rzv");
    QMainWindow window;
    auto gui = std::make_shared<TBarGui>();
    auto* bar = TMapToolBar::Create<TTbNehodaRzv>(&window);
    gui->Bar = bar;
    Map->SetGUI(gui);
    IGrfObjectPtr place = Point(TGrfIdt::Make(1, 11, 0, 8), Y0, X0);
    ASSERT_TRUE(Admin(dbaCreate, place));
    EXPECT_TRUE(Shown.contains(u("Nastavit novou nehodu jako aktivní?"))) << Shown.join(u("|")).toStdString();
    // The active accident is the number from the place's identity.
    EXPECT_EQ(bar->Active(), 8);
    // A refused record asks nothing.
    Shown.clear();
    DialogAnswer = false;
    IGrfObjectPtr other = Point(TGrfIdt::Make(1, 11, 0, 9), Y0, X0);
    EXPECT_FALSE(Admin(dbaCreate, other));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    EXPECT_EQ(bar->Active(), 8);
    // The registry holds a plain pointer to the bar, so the map gets its former registry back
    // before the bar is deleted. Deleting the bar also removes it from its parent window, which
    // would otherwise delete it.
    Map->SetGUI(Gui);
    delete bar;
}

// The RZV import's wizard imports into the active file.
TEST_F(KarbolinexDbAdmin, TheRzvImportOpensItsWizardOnTheActiveFile)
{
    Start("rzv");
    QVariantMap asked;
    RegisterClassCreator(u("TImportNehodyRZVDlg"), [&asked](QVariantMap& Params) {
        asked = Params;
        return true;
    });
    App->ImportNehodyRzv();
    // The creator holds a reference to the local map asked, so it is taken out again before the
    // test ends.
    RegisterClassCreator(u("TImportNehodyRZVDlg"), nullptr);
    EXPECT_EQ(asked.value(u("Database")).toString(), Db);
    EXPECT_EQ(asked.value(u("Table")).toString(), Grf);
}

// A fresh file has no node or section table yet: nothing to snap, nothing said.
TEST_F(KarbolinexDbAdmin, SnappingInAFileWithoutTheNetworkTablesSaysNothing)
{
    Start();
    auto node = Point(TGrfIdt::Make(1, 1, 0, 1), Y0, X0);
    // The node and the section carry valid numbers, so the silence can only be due to the missing
    // tables.
    node->SetStore2(5);
    App->SnapSectionsToNode(node);
    IGrfObjectPtr obj = Line(TGrfIdt::Make(2, 2, 0, 9), {{TMapCoordF(Y0, X0), TMapCoordF(Y0 + 50, X0)}});
    obj->SetStore1(5);
    obj->SetStore2(6);
    App->SnapSectionsToNode(obj);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    // With no node to be found, the section's end stays as it was drawn.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(obj)->GetElementLastCoord(0), TMapCoordF(Y0 + 50, X0));
}

} // namespace

} // namespace karbolinexdbadmintest

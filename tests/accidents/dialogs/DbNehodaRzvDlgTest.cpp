// The collision-place dialog (level 11) over a real store: the collision
// places, node, section, description and sketch tables of the graphic file
// "MAPA" in the stand-in world's database "Nehody", the protocols in a
// SQLite store reached through the SQLite ODBC driver. The street network
// and the address points are doubles; the dialogs are answered through the
// modal seam, messages through the presenter; the clock is pinned.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Zakres.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "accidents/dialogs/DbNehodaRzvDlg.h"
#include "accidents/dialogs/PopisDarad.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/FileSizeLimit.h"
#include "support/StandInWorld.h"
#include "tests/accidents/dialogs/AreaNameDoubles.h"
#include "tests/accidents/dialogs/LevelDatabases.h"
#include "tests/kernel/browsers/gui/BrowserFormSupport.h"
#include "support/TestSupport.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace dbnehodarzvdlgtest {

namespace {

namespace odbc = karbo::test::odbc;

// The layer double answers with this one pair for both active and work names, and the helpers
// below open the same pair, so what a test stores is what the dialog reads.
const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
constexpr uint32_t cUser = 5;
constexpr int32_t cNumber = 4711;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The second part of the identity is the level. Number 4711 gives (1, 11, 0, 4711), used both for
// the record of a collision place and for its map object, which is how the two find each other.
TGrfIdt PlaceIdt(int32_t Number = cNumber)
{
    return TGrfIdt::Make(1, 11, 0, Number);
}

// The accident databases of levels 11, 1 and 2 on the store and the
// application's collision-place settings; a level can be made to have none.
class TApp : public TGrfAppInterface, public IDaradGrfAppInterface
{
public:
    // Levels listed here have no database: PrimaryWorkDatabase answers null for them, and so does
    // the active one that forwards to it. A test adds 2 to take the sections away.
    QList<uint16_t> Missing;
    // GetCfg hands out the address of this one record, so a change made through the fixture's
    // Settings() reaches the dialog without any reload.
    TCfgRec Cfg;

    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.Name = Level == 1 ? u("Uzly") : Level == 2 ? u("Úseky") : u("Místa střetu");
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool) override
    {
        // Level 10 has no database in any test, whatever Missing holds.
        if (Missing.contains(Level) || Level == 10)
            return nullptr;
        return karbo::test::OpenLevelDatabase(cDb, cGrf, Level, CanCreate);
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        // Active and work databases are the same store here, so these tests cannot tell which of
        // the two the dialog asked for.
        return PrimaryWorkDatabase(Level, CanCreate, ShowMsg);
    }
    // The index is the level itself, which lets GetDatabaseRec turn it back into a level number
    // without a table.
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level; }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = uint16_t(Index);
        // Index 1 gets the node suffix and any other index the section suffix, so the answer makes
        // sense for levels 1 and 2 only.
        rec.SuffixName = Index == 1 ? cUzelSuffix : cUsekSuffix;
        return rec;
    }

    TCfgRec* GetCfg() override { return &Cfg; }
    void RegisterDatabases() override {}
    // From here on the answers are inert: nothing is found, imported or shown. FindNearUsek and
    // FindQxuLoc leave their output arguments as the caller set them.
    int32_t FindNearUzel(const TMapCoordF&) override { return 0; }
    void FindNearUsek(const TDynCoordFArray&, int32_t&, int32_t&) override {}
    void ImportIntenzity() override {}
    void ImportNehodyPol() override {}
    void ImportNehodyRzv() override {}
    void ImportZefu() override {}
    void BrowseQxuLap() override {}
    void QxuLap() override {}
    void BrowsePopisDarad() override {}
    void QxuSelect() override {}
    void FindQxuLoc(const TMapCoordF&, int32_t&, int32_t&) override {}
    void SetCommonParam(const QString&) override {}
    void LokalizaceUzluProFormularProfilu(int32_t) override {}
    bool Statistika(int, IidaDataSourcePtr&) override { return false; }
    TStatPricinaNehody Pricina(const TNehodaPolRec&) override { return spnJina; }
    void StatClear() override {}
};

class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveTableName() override { return cGrf; }
    QString ActiveDatabaseName() override { return cDb; }
    QString WorkDatabaseName() override { return cDb; }
    QString WorkTableName() override { return cGrf; }
    // Opens the graphic file anew at each call and drops the error, so a caller sees a failure
    // only through the returned pointer.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(cDb, cGrf, QString(), true, error);
    }
    QString ObjectName(const IMapObject& MapObject) override
    {
        // The dialog's caption is built on this name: object 4711 becomes "Místo 4711", and the
        // viewing test expects "Prohlížení Místo 4711".
        return u("Místo ") + QString::number(MapObject.GetIdt().Number);
    }
    QString ObjectName(const QString&, const TGrfIdt&) override { return QString(); }
    using ILayerGRF::ObjectName;
};

class TDistricts : public karbo::test::TNamedDistricts
{
public:
    // 16 is the district the tests put into records and carries, 3 the one that the street double
    // reports for a lap. A shown name therefore tells where the dialog took the district from; the
    // cadasters 17 and 4 work the same way.
    TDistricts() : TNamedDistricts({{16, u("Praha 16")}, {3, u("Praha 3")}}) {}
};

class TCadasters : public karbo::test::TNamedCadasters
{
public:
    TCadasters() : TNamedCadasters({{17, u("Radotín")}, {4, u("Žižkov")}}) {}
};

// A street network of one lap 100-200 of street 15, drawn from (0, 0) to
// (100, 0), and the crossing 512.
class TStreets : public ILayerStn
{
public:
    // Reported by StreetLapRec for any lap; the text output cases set it before Execute to steer
    // line K.
    TCommunicationClass LapClass = ccUnknown;
    TStreetLap Pick; // what the lap selection answers; 0/0: cancelled
    // Called at each look for the nearest lap (the text output's first).
    std::function<void()> Looked;
    QString StreetName(int32_t StreetNumber, const QString& Default) override
    {
        return StreetNumber == 15 ? u("Výpadová") : Default;
    }
    QString StreetName(const TStreetLap& Lap, const QString& Default) override
    {
        // Only laps starting at crossing 300 have a name of their own. For the others the caller's
        // default comes back, so the name has to come from the street number.
        return Lap.Crossing1 == 300 ? u("Jiná") : Default;
    }
    bool StreetLapName(const TStreetLap& Lap, bool, QString& Name) override
    {
        Name = QStringLiteral("Výpadová (%1 - %2)").arg(Lap.Crossing1).arg(Lap.Crossing2);
        return true;
    }
    bool CrossingName(int32_t Crossing, TCrossingNameCompound, QString& Name) override
    {
        // An unknown crossing both empties the name and answers false.
        Name = Crossing == 512 ? u("U Lípy") : QString();
        return Crossing == 512;
    }
    bool NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info) override
    {
        // Called before the geometry is looked at, so the hook runs even when the point turns out
        // to be too far from the lap.
        if (Looked)
            Looked();
        // The lap lies along the X axis from 0 to 100.
        if (std::abs(Coord.Y) > Dist || Coord.X < -Dist || Coord.X > 100 + Dist)
            return false;
        // The test above is a box grown by Dist around the segment, not a true distance. The text
        // output cases expect (120, 5) to be near and (60, 30) not to be, which needs a Dist of at
        // least 20 and below 30.
        Info = TStreetLapInfo();
        Info.StreetNumber = 15;
        Info.StreetLap = TStreetLap{100, 200};
        return true;
    }
    bool StreetLapObject(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        // Only the lap 100-200 has a drawn line; for another one Obj stays untouched and the
        // answer is false.
        if (Lap != TStreetLap{100, 200})
            return false;
        auto line = NewMapObject<TObjLine>();
        TMapCoordF end;
        end.X = 100;
        line->ElementAdd(TDynCoordFArray{TMapCoordF{}, end});
        Obj = line;
        return true;
    }
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override
    {
        Rec = TStreetLapRec();
        // The lap chosen in the selection test starts at 300 and gets street number 0, so its
        // street can be shown only by the name from StreetName(Lap).
        Rec.StreetNumber = Lap.Crossing1 == 300 ? 0 : 15;
        Rec.CommunicationClass = LapClass;
        Rec.District = 3;
        Rec.Cadaster = 4;
        // The record is filled in before the answer is decided, so a crossing (Crossing1 = 0)
        // answers false although Rec holds district 3 and cadaster 4.
        return Lap.Crossing1 != 0;
    }
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        // A cancelled selection leaves Lap as the caller passed it.
        if (Pick.Crossing1 == 0)
            return false;
        Lap = Pick;
        return true;
    }
    using ILayerStn::StreetName;
};

class TAddresses : public ILayerAdr
{
public:
    bool Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId) override
    {
        // One address point at (50, 10), measured as a straight distance. From (40.5, 12.25) it is
        // about 9.8 away, from (60, 30) about 22.4 and from (120, 5) about 70.2; the output cases
        // expect the address for the first two and none for the third.
        if (std::hypot(Point.X - 50, Point.Y - 10) > Distance)
            return false;
        AddressId = 9001;
        return true;
    }
    TAddressRec GetData(int32_t ID) override
    {
        TAddressRec rec;
        // An unknown ID gets a record of default values, not an error.
        if (ID == 9001) {
            rec.ID = ID;
            rec.Number.DescriptiveNumber = 1234;
        }
        return rec;
    }
};

class TLocalization : public ILocalizationMgr
{
public:
    // Identities of the localized objects in the order of the calls, so a test sees both which
    // place was shown and that nothing else was.
    QList<TGrfIdt> Shown;
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Shown << GrfObj->GetIdt(); }
};

class TLayers : public TGrfOnlyLayers<TLayer>
{
public:
    // Kept as members, since tests set their fields and the dialog must meet the same instances.
    // The district and cadaster doubles below have no state a test changes, so a new one is made
    // at each call.
    std::shared_ptr<TStreets> Stn = std::make_shared<TStreets>();
    std::shared_ptr<TAddresses> Adr = std::make_shared<TAddresses>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Only the address layer is answered here; the rest, the graphic layer included, is left
        // to the base class.
        if (Layer == ltAdr)
            return Adr;
        return TGrfOnlyLayers<TLayer>::GetLayer(Layer);
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<ILayerDst> GetDst() override { return std::make_shared<TDistricts>(); }
    std::shared_ptr<ILayerCad> GetCad() override { return std::make_shared<TCadasters>(); }
};

using TAct = std::function<int(TDbNehodaRZVDlg&)>;

// Run by odbc::Reset before each test. PickRow counts the inserted rows from 0: row 0 has all its
// fields filled, row 1 only the case number, the date and the place. Dates are kept as text, so
// reading them is left to the code under test.
const QStringList cProtocols{
    u("CREATE TABLE Protokoly (CJ TEXT, _404 TEXT, _405 TEXT, _406 TEXT, _407 TEXT, _408 TEXT, _409 TEXT, "
      "_410 TEXT, _411 TEXT, _414 TEXT, SKODA TEXT, DCN TEXT, MISTO TEXT)"),
    u("INSERT INTO Protokoly VALUES ('WDLO-1234/2010', 'suchý', 'asfalt', 'řidič', 'dobrý', 'dobré', 'žádné', "
      "'strom', 'boční', 'čelní', '20000 Kč', '2010-03-05 14:30:15', 'Na návsi')"),
    u("INSERT INTO Protokoly VALUES ('WDLO-55/2011', '', '', '', '', '', '', '', '', '', '', "
      "'2011-01-02 08:00:00', 'U mostu')"),
};

// Builds a fresh world for each test and replaces what would wait for a user. A test stores its
// records, sets Act (and PopAct or PickRow where needed) and calls Execute; the modal seam then
// runs Act on the dialog inside that call. What the user would have seen is gathered in Shown and
// Descriptions, to be compared afterwards.
class DbNehodaRzvDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        // The assertions leave SetUp at the first failure, and googletest then skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {cUser, u("novak")}}, cUser));
        World.Install();
        Map->SetLayers(Layers);
        Map->SetLocalization(Localization);
        QString why;
        ASSERT_TRUE(odbc::Reset(cProtocols, why)) << why.toStdString();
        tRzvParam& p = Settings();
        p.DbConnects = {TConnectionRec::Create(u("Policie"), ConnStrSample(1), QString(), u("Protokoly"), odbc::cDsn,
                                               QString(), QString())};
        // Spelled in another case than the connection's name "Policie" above, so the protocol test
        // also goes through a name that is not an exact match.
        p.ActiveCon = u("policie");
        // SetClock and ExecDialog are global to the process. The previous values are kept here so
        // that TearDown can hand them back to the next test.
        FOldClock = SetClock(Clock);
        FOldExec = TAplikRes::ExecDialog;
        // Stands in for the modal loop of every dialog: the type decides who answers. The dialog
        // is normally never shown, only worked on, and the returned number is what the caller gets
        // as the modal result.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            if (auto* protocols = dynamic_cast<TbrwRZVDb*>(&d)) {
                // The row must be current before OK is clicked, as the click takes over the
                // current row. PickRow is read at this moment, so a test may change it between two
                // openings.
                protocols->SetCurrentRow(PickRow);
                protocols->OKBtn->click();
                return protocols->result();
            }
            if (auto* popis = dynamic_cast<TfrmPopNeh*>(&d)) {
                if (PopAct)
                    return PopAct(*popis);
                // isHidden() tells whether the button itself was hidden. isVisible() would be
                // false for any button here, because the dialog around it has not been shown.
                Descriptions << popis->edtIdNeh->text() + (popis->sbtMS->isHidden() ? u(" bez MS") : u(" s MS"));
                return int(QDialog::Rejected);
            }
            // A cast to a reference throws std::bad_cast on a mismatch, so a dialog of an
            // unexpected type ends the test with an error instead of being answered silently.
            auto& dlg = dynamic_cast<TDbNehodaRZVDlg&>(d);
            ++Shows;
            // Without an Act the dialog is cancelled, so a test that forgets to set one sees
            // Execute fail.
            return Act ? Act(dlg) : int(QDialog::Rejected);
        };
        // Keeps the message text only and answers true to each one; the title and the type of the
        // message are not recorded, so no test here can check them.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        // The creator registry is global too. One test registers a record browser of its own; it
        // is removed here so that it goes even when that test stops at a failed assertion, and
        // with it the lambda that refers to the test.
        RegisterClassCreator(karbolinex_pieces::GrfBrwClass, {});
        TAplikRes::ExecDialog = FOldExec;
        SetClock(FOldClock);
        FPresenter.reset();
        World.Stop();
    }

    // A reference to the live settings, not a copy, so assigning to a field takes effect at once.
    tRzvParam& Settings() { return Layers->Grf->App->Cfg.RZVParam; }
    // Opens the level's table, creating it if needed. The result is null for a level listed in
    // Missing.
    IDaradDbFilePtr Db(uint16_t Level)
    {
        return std::dynamic_pointer_cast<IDaradDbFile>(Layers->Grf->App->PrimaryWorkDatabase(Level, true, false));
    }
    // Writes one record past the dialog, through the same field mapping that Stored reads with. A
    // failed assertion returns only from this helper: the test is marked as failed but goes on.
    // The table is closed again, so the dialog starts from its own opening.
    template <class TRec>
    void Put(uint16_t Level, const TRec& Rec)
    {
        const IDaradDbFilePtr db = Db(Level);
        ASSERT_TRUE(db);
        const IidaDataSourcePtr t = db->GetDataSource();
        TidaRecordBuffer b(t);
        ASSERT_TRUE(WriteRow(t->GetFieldList(), Rec, b.Data()));
        ASSERT_TRUE(db->Write(b.Data())) << db->GetLastErrorStr().toStdString();
        db->Close();
    }
    // Reads a place back from the store, independently of the dialog that wrote it. False covers a
    // missing database as well as a missing record, which lets tests assert that nothing was
    // written.
    bool Stored(const TGrfIdt& Idt, TNehodaRzvRec& Rec)
    {
        const IDaradDbFilePtr db = Db(11);
        const IidaDataSourcePtr t = db ? db->GetDataSource() : nullptr;
        if (!t)
            return false;
        TidaRecordBuffer b(t);
        const bool read = db->Read(Idt, b.Data(), true) && ReadRow(t->GetFieldList(), b.Data(), Rec);
        db->Close();
        return read;
    }
    void PutNode(int32_t Number, int32_t Red)
    {
        TUzelRec n;
        n.Idt = TGrfIdt::Make(1, 1, 0, Number);
        // Red, not the record number, is what a collision place refers to in Red1 and Red2; the
        // output test stores node 1 with Red 30 and then uses 30.
        n.Red = Red;
        Put(1, n);
    }
    // A section is looked up by the pair of its Red values, again not by its number.
    void PutSection(int32_t Number, int32_t Red1, int32_t Red2)
    {
        TUsekRec s;
        s.Idt = TGrfIdt::Make(2, 2, 0, Number);
        s.Red1 = Red1;
        s.Red2 = Red2;
        Put(2, s);
    }
    void PutDescription(const tNehodaPopisRec& Rec)
    {
        TIdaError error;
        // Descriptions live in a table of their own, named after the graphic file plus a suffix.
        // They are opened through the session directly, not through the application double, so
        // Missing has no effect on them.
        const INehodaPopisPtr t = TNehodaPopis::Open(World.Ida->GetSession(World.Session), cDb, cGrf + cPopRzvSuffix,
                                                     true, error);
        ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(t->RecordWrite(Rec));
        t->Close();
    }
    void PutSketch(int32_t Accident)
    {
        IZakresFilePtr z;
        ASSERT_TRUE(TZakresFile::Open(QString(), cDb, cGrf + cZakresSuffix, QString(), true, true, z));
        TZakresRec r;
        // The third part of the identity carries the number of the accident, which ties the sketch
        // to its place: PutSketch(4712) belongs to the collision place 4712.
        r.Idt = TGrfIdt::Make(1, 20, Accident, 1);
        ASSERT_TRUE(z->Write(r));
        z->Close();
    }
    // Makes the map object in memory only. Tests of the dialog pass it straight to Execute; where
    // the object has to be found by its identity, PutObject stores it as well.
    static std::shared_ptr<IGrfObject> Object(const TMapCoordF& Origin = {1000, 2000}, int32_t Number = cNumber)
    {
        auto obj = NewMapObject<TObjPoint>();
        obj->SetIdt(PlaceIdt(Number));
        obj->SetOrigin(Origin);
        return obj;
    }
    void PutObject(const std::shared_ptr<IGrfObject>& Obj)
    {
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        EXPECT_TRUE(f->ObjectInsert(Obj, false));
        f->Close();
    }
    static TNehodaRzvRec Place(const QString& IdNeh, int32_t Number = cNumber)
    {
        TNehodaRzvRec r;
        r.Idt = PlaceIdt(Number);
        r.IdNeh = IdNeh;
        // A record with a creation entry but no update yet. UpdateTime therefore stays 0 until the
        // dialog rewrites the record, and a test can tell an untouched record from one saved
        // again.
        r.History = THistoryRec{45000.25, 1, 0, 0};
        return r;
    }
    // Clicks OK and reports the outcome. When the dialog refuses to close, its result is still 0,
    // which equals QDialog::Rejected, so Execute answers false just as after a cancel.
    static int Ok(TDbNehodaRZVDlg& d)
    {
        d.OKBtn->click();
        return d.result();
    }
    // Sets the variable that switches between the two variants of the dialog. The values are
    // spelled "True" and "false" on purpose of neither being uniform in case; it has to be set
    // before Execute or MaskDlgForLevel, where the dialog reads it.
    void Rzv(bool On) { World.Asc->Vars.insert(u("rzv"), On ? u("True") : u("false")); }
    QString OutputFile() const { return Dir.file(u("misto.txt")); }
    QStringList OutputLines() const
    {
        QFile f(OutputFile());
        // A missing file gives one marker line, so a comparison fails with a readable difference
        // instead of an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {u("<no file>")};
        const QString text = AnsiDecode(f.readAll());
        QStringList lines = text.split(u("\r\n"));
        // Lines end in CR LF, so the split leaves an empty piece after the last one: "A:
        // earlier\r\n" gives "A: earlier" and "". Just that one piece is dropped; further empty
        // lines at the end would stay and be noticed.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TLocalization> Localization = std::make_shared<TLocalization>();
    // The clock stands still during a test, which is why creation times and line C of the text
    // output can be compared with Now() exactly.
    std::shared_ptr<TFixedClock> Clock =
        std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 4), QTime(10, 30), QTimeZone::utc()).toMSecsSinceEpoch());
    karbo::test::TempDir Dir;
    TAct Act;
    std::function<int(TfrmPopNeh&)> PopAct;
    int PickRow = 0;
    // Counts the openings of the collision-place dialog alone, not those of the protocol list or
    // the description.
    int Shows = 0;
    QStringList Shown;
    QStringList Descriptions;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::shared_ptr<IClock> FOldClock;
    std::function<int(QDialog&)> FOldExec;
};

// ---------------------------------------------------------------- showing

TEST_F(DbNehodaRzvDlgTest, CrossingPlaceShowsTheCrossingAndItsName)
{
    TNehodaRzvRec r = Place(u("WDLO-1/2010"));
    // A first crossing of 0 marks a place on a crossing: {0, 512} is shown as crossing 512 in the
    // first box, while {100, 200} in the next test is a lap with both boxes filled.
    r.StreetLap = TStreetLap{0, 512};
    r.Street = 15;
    r.District = 16;
    r.Cadaster = 17;
    r.DatumNeh = EncodeDateTime(2010, 3, 5, 14, 30, 0, 0);
    Put(11, r);
    Rzv(true);
    Act = [](TDbNehodaRZVDlg& d) {
        EXPECT_EQ(d.lblUsek->text(), u("Křižovatka"));
        EXPECT_EQ(d.Lap1Edi->text(), u("512"));
        EXPECT_EQ(d.Lap1Edi->toolTip(), u("U Lípy"));
        EXPECT_EQ(d.StreetEdi->text(), u("Výpadová"));
        EXPECT_EQ(d.DistrictEdi->text(), u("Praha 16"));
        EXPECT_EQ(d.CadasterEdi->text(), u("Radotín"));
        // Date and time are separated by three spaces and the seconds are left out.
        EXPECT_EQ(d.edtDatum->text(), u("05.03.2010   14:30"));
        EXPECT_EQ(d.windowTitle(), u("Prohlížení Místo 4711"));
        EXPECT_EQ(d.PageControl->tabText(0), u("Data 1"));
        EXPECT_EQ(d.PageControl->tabText(1), u("Data 2"));
        EXPECT_FALSE(d.PageControl->isTabVisible(d.PageControl->indexOf(d.MemoSht)));
        EXPECT_TRUE(d.Qxu1Edi->isReadOnly()) << "viewing";
        EXPECT_FALSE(d.btnRedLap->isEnabled());
        EXPECT_FALSE(d.edtCJBtn->isEnabled());
        EXPECT_EQ(d.lblQxu->text(), u("Čísla uzlů redukované sítě"));
        return int(QDialog::Rejected);
    };
    TDbNehodaRZVDlg dlg;
    EXPECT_FALSE(dlg.Execute(matShow, Object(), {}));
    // The expectations inside Act count only if Act ran; one opening proves that it did.
    EXPECT_EQ(Shows, 1);
}

// The counterpart of the test above: outside the variant the network buttons are hidden rather
// than disabled, the node boxes are read-only even while editing, and the case number may be
// picked.
TEST_F(DbNehodaRzvDlgTest, LapPlaceOutsideTheRzvVariantHidesTheNetworkButtons)
{
    TNehodaRzvRec r = Place(u("WDLO-1/2010"));
    r.StreetLap = TStreetLap{100, 200};
    Put(11, r);
    Rzv(false);
    Act = [](TDbNehodaRZVDlg& d) {
        EXPECT_EQ(d.lblUsek->text(), u("Úsek"));
        EXPECT_EQ(d.Lap1Edi->text() + u("-") + d.Lap2Edi->text(), u("100-200"));
        EXPECT_EQ(d.Lap1Edi->toolTip(), u("Výpadová (100 - 200)"));
        EXPECT_TRUE(d.btnUsek->isHidden());
        EXPECT_TRUE(d.btnRedLap->isHidden());
        EXPECT_TRUE(d.Qxu1Edi->isReadOnly());
        EXPECT_EQ(d.lblQxu->text(), u("Čísla uzlů QXU"));
        EXPECT_TRUE(d.edtCJBtn->isEnabled());
        EXPECT_FALSE(d.sbtPopis->isHidden()) << "a dialog of its own";
        // No description was stored for this case, so the button is there but disabled; the
        // description tests below cover the enabled state.
        EXPECT_FALSE(d.sbtPopis->isEnabled()) << "no description of the case";
        return int(QDialog::Rejected);
    };
    TDbNehodaRZVDlg dlg;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_EQ(Shows, 1);
}

// The variant is decided when the registered creator builds the dialog, so the variable is changed
// before each MaskDlgForLevel. Dial() is false for the dialog that comes without its description
// button.
TEST_F(DbNehodaRzvDlgTest, LevelElevenDialogComesWithoutItsDescriptionButtonInTheRzvVariant)
{
    TDbNehodaRZVDlg::Register();
    Rzv(true);
    const TMaskDlgPtr d = MaskDlgForLevel(11);
    auto* rzv = dynamic_cast<TDbNehodaRZVDlg*>(d.get());
    ASSERT_TRUE(rzv);
    EXPECT_FALSE(rzv->Dial());
    Rzv(false);
    const TMaskDlgPtr own = MaskDlgForLevel(11);
    EXPECT_TRUE(dynamic_cast<TDbNehodaRZVDlg&>(*own).Dial());
    // The registration is global and would otherwise stay for the following tests.
    RegisterMaskDlg(11, nullptr);
}

// ---------------------------------------------------------------- the protocol

struct TTakeCase
{
    const char* name;
    const char* Field; // as the protocol spells it
    const char* Value;
    // Reads the one record field the case is about, so a value put into a neighbouring field shows
    // up as a mismatch.
    std::function<QString(const TNehodaRzvRec&)> Got;
    const char* Expected;
};

// googletest finds this overload by argument lookup and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const TTakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProtocolTakeOver : public DbNehodaRzvDlgTest, public testing::WithParamInterface<TTakeCase>
{
};

// TakeProtocol works on a dialog that was never executed, so the mapping is checked without any
// stored record.
TEST_P(ProtocolTakeOver, FieldGoesIntoItsRecordField)
{
    const TTakeCase& c = GetParam();
    TDbNehodaRZVDlg dlg;
    // The case number is keyed "cj" in small letters and must still be recognised; "Jiné" matches
    // no record field and has to be passed over without a message.
    const TProtocolData protocol{{u("cj"), u("WDLO-77/2012")}, {u(c.Field), u(c.Value)}, {u("Jiné"), u("x")}};
    ASSERT_TRUE(dlg.TakeProtocol(protocol));
    EXPECT_EQ(c.Got(dlg.Data()), u(c.Expected));
    EXPECT_EQ(dlg.Data().IdNeh, u("WDLO-77/2012"));
    // The serial number is cut out of the case number: "WDLO-77/2012" gives 77, the digits between
    // the dash and the slash.
    EXPECT_EQ(dlg.Data().PorCisNeh, 77u);
    EXPECT_TRUE(Shown.isEmpty());
}

// Some cases carry an extra twist. "Dcn" and "skoda" differ in letter case from the table's
// columns, the date has a space on either side that must not stop it from being read, and the last
// case leaves Vina out of the protocol and expects it empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolTakeOver,
    testing::Values(
        TTakeCase{"CJ", "CJ", "WDLO-77/2012", [](const TNehodaRzvRec& r) { return r.IdNeh; }, "WDLO-77/2012"},
        TTakeCase{"StavPovrch", "_404", "mokrý", [](const TNehodaRzvRec& r) { return r.StavPovrch; }, "mokrý"},
        TTakeCase{"DruhPovrch", "_405", "dlažba", [](const TNehodaRzvRec& r) { return r.DruhPovrch; }, "dlažba"},
        TTakeCase{"Vina", "_406", "chodec", [](const TNehodaRzvRec& r) { return r.Vina; }, "chodec"},
        TTakeCase{"StavVozov", "_407", "výtluky", [](const TNehodaRzvRec& r) { return r.StavVozov; }, "výtluky"},
        TTakeCase{"Rozhled", "_408", "zhoršené", [](const TNehodaRzvRec& r) { return r.Rozhled; }, "zhoršené"},
        TTakeCase{"ObjNeh", "_409", "přechod", [](const TNehodaRzvRec& r) { return r.ObjNeh; }, "přechod"},
        TTakeCase{"Prekazka", "_410", "sloup", [](const TNehodaRzvRec& r) { return r.Prekazka; }, "sloup"},
        TTakeCase{"SpecSrazky", "_411", "zezadu", [](const TNehodaRzvRec& r) { return r.SpecSrazky; }, "zezadu"},
        TTakeCase{"DruhSrazky", "_414", "s vozidlem", [](const TNehodaRzvRec& r) { return r.DruhSrazky; },
                  "s vozidlem"},
        TTakeCase{"Skoda", "skoda", "500 Kč", [](const TNehodaRzvRec& r) { return r.Skoda; }, "500 Kč"},
        TTakeCase{"DatumNeh", "Dcn", " 2010-03-05 14:30:15 ",
                  [](const TNehodaRzvRec& r) { return ProtocolDateText(r.DatumNeh); }, "05.03.2010   14:30"},
        TTakeCase{"SpecMista", "MISTO", "Na návsi", [](const TNehodaRzvRec& r) { return r.SpecMista; }, "Na návsi"},
        TTakeCase{"MissingFieldEmpty", "Nic", "x", [](const TNehodaRzvRec& r) { return r.Vina; }, ""}),
    karbo::test::CaseName());

TEST_F(DbNehodaRzvDlgTest, DateThatIsNoDateTakesNothingOver)
{
    TDbNehodaRZVDlg dlg;
    // Month 13 makes the date invalid. The case number beside it is fine, yet it must not be taken
    // over either: a protocol goes in whole or not at all.
    EXPECT_FALSE(dlg.TakeProtocol({{u("CJ"), u("WDLO-1/2010")}, {u("DCN"), u("2010-13-05")}}));
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(dlg.Data().IdNeh.isEmpty());
}

TEST_F(DbNehodaRzvDlgTest, ProtocolPickedFromTheDatabaseIsTakenOverAndAnExistingCaseChangesNothing)
{
    // Another place, number 99, already holds the case of protocol row 1, so picking that row has
    // to be refused.
    Put(11, Place(u("WDLO-55/2011"), 99));
    Rzv(true);
    QStringList seen;
    Act = [&](TDbNehodaRZVDlg& d) {
        // The click opens the protocol list through the modal seam before it returns, so the row
        // has to be chosen first.
        PickRow = 0;
        d.edtCJBtn->click();
        seen << d.edtCJ->text() << d.edtPorCis->text() << d.edtVina->text() << d.edtDatum->text()
             << d.memMisto->toPlainText();
        PickRow = 1;
        d.edtCJBtn->click();
        seen << d.edtCJ->text();
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    ASSERT_TRUE(dlg.Execute(matCreate, Object(), {}));
    // The last entry was read after the refused second pick and still shows the case number of the
    // first one.
    EXPECT_EQ(seen, (QStringList{u("WDLO-1234/2010"), u("1234"), u("řidič"), u("05.03.2010   14:30"), u("Na návsi"),
                                 u("WDLO-1234/2010")}));
    EXPECT_EQ(Shown, QStringList{u("Místo střetu s vybraným jednacím číslem již existuje !")});
    TNehodaRzvRec stored;
    ASSERT_TRUE(Stored(PlaceIdt(), stored));
    EXPECT_EQ(stored.IdNeh, u("WDLO-1234/2010"));
    EXPECT_EQ(stored.Rozhled, u("dobré"));
    EXPECT_EQ(stored.PorCisNeh, 1234u);
}

// ---------------------------------------------------------------- OK

TEST_F(DbNehodaRzvDlgTest, MissingCaseNumberKeepsTheDialogOpen)
{
    Act = [](TDbNehodaRZVDlg& d) {
        const int r = Ok(d);
        // Checked after the click: the page with the missing field is the one brought forward.
        EXPECT_EQ(d.PageControl->currentWidget(), d.MainSth);
        return r;
    };
    TDbNehodaRZVDlg dlg;
    EXPECT_FALSE(dlg.Execute(matCreate, Object(), {}));
    EXPECT_EQ(Shown, QStringList{u("Nezadáno jednací číslo !")});
    TNehodaRzvRec stored;
    EXPECT_FALSE(Stored(PlaceIdt(), stored));
}

// The nodes entered cannot be verified without the sections, so OK must not go through. The
// unchanged Red1 and the update time of 0 show that the stored record was not rewritten.
TEST_F(DbNehodaRzvDlgTest, MissingSectionDatabaseKeepsTheDialogOpenAndWritesNothing)
{
    Put(11, Place(u("WDLO-1/2010")));
    Layers->Grf->App->Missing << 2;
    Rzv(true);
    Act = [](TDbNehodaRZVDlg& d) {
        d.Qxu1Edi->setText(u("30"));
        d.Qxu2Edi->setText(u("31"));
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    TNehodaRzvRec stored;
    ASSERT_TRUE(Stored(PlaceIdt(), stored));
    EXPECT_EQ(stored.Red1, 0);
    EXPECT_EQ(stored.History.UpdateTime, 0);
}

TEST_F(DbNehodaRzvDlgTest, UnknownSectionIsRefused)
{
    Put(11, Place(u("WDLO-1/2010")));
    // Node 30 does occur in a section, but only together with 31. The pair 30 and 32 must be
    // refused, so checking the nodes one by one would not be enough.
    PutSection(1, 30, 31);
    Rzv(true);
    Act = [](TDbNehodaRZVDlg& d) {
        d.Qxu1Edi->setText(u("30"));
        d.Qxu2Edi->setText(u("32"));
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_EQ(Shown, QStringList{u("Úsek redukované sítě nenalezen!")});
}

TEST_F(DbNehodaRzvDlgTest, ChosenSectionStoresItsNodes)
{
    Put(11, Place(u("WDLO-1/2010")));
    PutSection(1, 30, 31);
    Rzv(true);
    // Plays the user in the record browser: it gets the opened section table and the address of
    // the caller's record in the parameters, reads the last row into that record and answers true
    // for a choice made. With one section stored, the last row is the pair 30-31. If a parameter
    // is missing or a read fails, it answers false.
    RegisterClassCreator(karbolinex_pieces::GrfBrwClass, [&](QVariantMap& Params) {
        const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
        void* rec = Params.value(u("Rec")).value<void*>();
        return source && rec && source->Last() && source->RecordRead(rec, false);
    });
    Act = [](TDbNehodaRZVDlg& d) {
        d.btnRedLap->click();
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(), {}));
    TNehodaRzvRec stored;
    ASSERT_TRUE(Stored(PlaceIdt(), stored));
    EXPECT_EQ(stored.Red1, 30);
    EXPECT_EQ(stored.Red2, 31);
}

TEST_F(DbNehodaRzvDlgTest, StyleTellsWhetherTheAccidentHasASketch)
{
    Put(11, Place(u("WDLO-1/2010")));
    Put(11, Place(u("WDLO-2/2010"), 4712));
    // Only the second of the two places gets a sketch, so the loop below runs through both
    // answers.
    PutSketch(4712);
    Act = Ok;
    for (const int32_t number : {cNumber, 4712}) {
        const auto obj = Object({0, 0}, number);
        TDbNehodaRZVDlg dlg;
        ASSERT_TRUE(dlg.Execute(matEdit, obj, {}));
        // The doubled backslash is a single one in the text. The style is the level followed by a
        // flag, 0 without a sketch and -1 with one: place 4711 gets 11\0 and place 4712 gets
        // 11\-1.
        EXPECT_EQ(obj->GetStyle(0), number == cNumber ? u("11\\0") : u("11\\-1"));
        EXPECT_EQ(obj->GetLabelText(0), number == cNumber ? u("WDLO-1/2010") : u("WDLO-2/2010"));
        TNehodaRzvRec stored;
        ASSERT_TRUE(Stored(PlaceIdt(number), stored));
        // The flag is also saved in the record. Place() left it unset, so for 4712 it was the
        // confirmed dialog that found the sketch.
        EXPECT_EQ(stored.Zakres, number != cNumber);
    }
}

TEST_F(DbNehodaRzvDlgTest, CarryGivesAndTakesAllSevenValues)
{
    TNehodaRzvRec r = Place(u("WDLO-1/2010"));
    r.Red1 = 30;
    r.Red2 = 31;
    r.StreetLap = TStreetLap{100, 200};
    r.Street = 15;
    r.District = 16;
    r.Cadaster = 17;
    Put(11, r);
    TDbNehodaRZVDlg dlg;
    TCarryRec carry;
    // A leftover value that Carry has to clear: expected keeps the default Length, so the
    // comparison fails if Carry only fills in the other six fields.
    carry.Length = 99;
    // Carry reads the stored record by its identity; the dialog need not be executed for it.
    dlg.Carry(PlaceIdt(), carry);
    TCarryRec expected;
    expected.Red1 = 30;
    expected.Red2 = 31;
    expected.Lap = TStreetLap{100, 200};
    expected.Street = 15;
    expected.District = 16;
    expected.Cadaster = 17;
    EXPECT_EQ(carry, expected);

    // Zeros are carried too, and a new place is created by the user now.
    PutSection(1, 30, 31);
    Act = [](TDbNehodaRZVDlg& d) {
        d.edtCJ->setText(u("WDLO-5/2010"));
        return Ok(d);
    };
    // Zero has to arrive as a value of its own. The district must be stored as 0, not filled in
    // from elsewhere, while the cadaster 17 and the lap beside it are kept.
    TCarryRec zeros = expected;
    zeros.Red1 = 0;
    zeros.Red2 = 0;
    zeros.District = 0;
    TDbNehodaRZVDlg create;
    ASSERT_TRUE(create.Execute(matCreate, Object({0, 0}, 4800), zeros));
    TNehodaRzvRec stored;
    ASSERT_TRUE(Stored(PlaceIdt(4800), stored));
    EXPECT_EQ(stored.District, 0);
    EXPECT_EQ(stored.Cadaster, 17);
    EXPECT_EQ(stored.StreetLap, (TStreetLap{100, 200}));
    EXPECT_EQ(stored.History.CreationUser, cUser);
    EXPECT_EQ(stored.History.CreationTime, Now());
}

TEST_F(DbNehodaRzvDlgTest, StreetLapChoiceShowsTheLapAndTakesItsAreas)
{
    TNehodaRzvRec r = Place(u("WDLO-1/2010"));
    r.StreetLap = TStreetLap{0, 512};
    r.Street = 15;
    Put(11, r);
    Rzv(true);
    // The record starts on crossing 512 and the user picks the lap 300-301. The double reports
    // district 3 and cadaster 4 for it, both different from what the record holds.
    Layers->Stn->Pick = TStreetLap{300, 301};
    Act = [](TDbNehodaRZVDlg& d) {
        EXPECT_TRUE(d.btnUsek->isEnabled());
        d.btnUsek->click();
        EXPECT_EQ(d.lblUsek->text(), u("Úsek"));
        EXPECT_EQ(d.Lap1Edi->text() + u("-") + d.Lap2Edi->text(), u("300-301"));
        EXPECT_EQ(d.StreetEdi->text(), u("Jiná"));
        EXPECT_EQ(d.DistrictEdi->text(), u("Praha 3"));
        EXPECT_EQ(d.CadasterEdi->text(), u("Žižkov"));
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(), {}));
    TNehodaRzvRec stored;
    ASSERT_TRUE(Stored(PlaceIdt(), stored));
    // Choosing a lap changes the areas for good, but its numbers and street name only on the
    // screen: the dialog showed 300-301 and "Jiná", while the record keeps crossing 512 and street
    // 15.
    EXPECT_EQ(stored.District, 3);
    EXPECT_EQ(stored.Cadaster, 4);
    EXPECT_EQ(stored.StreetLap, (TStreetLap{0, 512})) << "the lap of the record stays";
    EXPECT_EQ(stored.Street, 15);
}

// ---------------------------------------------------------------- the text output

struct TOutputCase
{
    // D and E are the place's own coordinates, F and G the nearest point of the lap, or the place
    // again when no lap is near. J is the number of a nearby address and K the kind of road. The
    // letters are those that start the lines of the file.
    const char* name;
    int32_t Red1, Red2;
    TStreetLap Lap;
    TCommunicationClass LapClass;
    double X, Y;
    const char* D;
    const char* E;
    const char* F;
    const char* G;
    const char* J;
    const char* K;
};

void PrintTo(const TOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextOutput : public DbNehodaRzvDlgTest, public testing::WithParamInterface<TOutputCase>
{
};

TEST_P(TextOutput, NewPlaceWritesTheTwentyTwoLines)
{
    const TOutputCase& c = GetParam();
    // The entered nodes are checked on OK. Node 30 serves the case with a single node and section
    // 30-31 the case with both; the cases with two zeros need neither.
    PutNode(1, 30);
    PutSection(1, 30, 31);
    Settings().TxtOutput = true;
    Settings().TxtFileName = OutputFile();
    TCarryRec carry;
    carry.Red1 = c.Red1;
    carry.Red2 = c.Red2;
    carry.Lap = c.Lap;
    carry.Street = 15;
    carry.District = 16;
    carry.Cadaster = 17;
    Layers->Stn->LapClass = c.LapClass;
    Act = [](TDbNehodaRZVDlg& d) {
        d.edtCJ->setText(u("WDLO-9/2010"));
        return Ok(d);
    };
    TDbNehodaRZVDlg dlg;
    TMapCoordF origin;
    origin.X = c.X;
    origin.Y = c.Y;
    const bool written = dlg.Execute(matCreate, Object(origin), carry);
    // A refused OK would leave no file at all, so the messages gathered are printed as the likely
    // reason.
    ASSERT_TRUE(written) << Shown.join(u("|")).toStdString();
    // Lines A to T and then Y and Z, in this order. Those that the new place has no data for are
    // still written with their letter and an empty value, so the number of lines stays the same.
    const QStringList expected{
        u("A: "), u("B: "), u("C: ") + FormatDateTime(u("dd.mm.yyyy hh:nn"), Now()), u("D: ") + u(c.D), u("E: ") + u(c.E), u("F: ") + u(c.F),
        u("G: ") + u(c.G), u("H: Praha 16 Radotín"), u("I: Výpadová"), u("J: ") + u(c.J), u("K: ") + u(c.K),
        u("L: "), u("M: "), u("N: "), u("O: "), u("P: "), u("Q: "), u("R: "), u("S: "), u("T: "),
        u("Y: ") + QString::number(c.Red1), u("Z: ") + QString::number(c.Red2)};
    EXPECT_EQ(OutputLines(), expected);
}

// Y comes before X, both with the sign turned and three decimals after a comma. (40.5, 12.25)
// gives D -12,250 and E -40,500; its nearest lap point (40.5, 0) gives F -0,000, the zero keeping
// its minus, and G -40,500. From (120, 5) the nearest point is the lap's end, so G is -100,000.
// (60, 30) is too far from the lap, so F and G repeat D and E. Both nodes set make line K the
// followed road, whatever the class of the lap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOutput,
    testing::Values(
        TOutputCase{"FollowedRoadNearALap", 30, 31, TStreetLap{100, 200}, ccUnknown, 40.5, 12.25,
                    "-12,250", "-40,500", "-0,000", "-40,500", "1234", "Sledovaná komunikace"},
        TOutputCase{"NodeOnlyFarFromLaps", 0, 30, TStreetLap{100, 200}, ccUnknown, 745123.4567, 1045000.5,
                    "-1045000,500", "-745123,457", "-1045000,500", "-745123,457", "", "4"},
        TOutputCase{"LocalRoad", 0, 0, TStreetLap{100, 200}, ccRoad1, 120, 5, "-5,000", "-120,000",
                    "-0,000", "-100,000", "", "Místní komunikace"},
        TOutputCase{"PurposeRoad", 0, 0, TStreetLap{100, 200}, ccStreet2, 60, 30, "-30,000", "-60,000",
                    "-30,000", "-60,000", "1234", "Účelová komunikace"}),
    karbo::test::CaseName());

// The user asked for the file, and another program takes it for the place
// just made: a file that could not be written is said with its cause, the
// place itself saved all the same.
TEST_F(DbNehodaRzvDlgTest, EditingWritesNoTextOutputAndAnUnwritableFileIsSaidWithItsCause)
{
    Put(11, Place(u("WDLO-1/2010")));
    Settings().TxtOutput = true;
    Settings().TxtFileName = OutputFile();
    Act = Ok;
    TDbNehodaRZVDlg edit;
    ASSERT_TRUE(edit.Execute(matEdit, Object(), {}));
    // The output is switched on and has a file name, yet saving an existing place must not create
    // it.
    EXPECT_FALSE(QFile::exists(OutputFile()));

    // The directory "neni" was never made, so the file cannot be opened for writing.
    Settings().TxtFileName = Dir.file(u("neni/misto.txt"));
    Act = [](TDbNehodaRZVDlg& d) {
        d.edtCJ->setText(u("WDLO-9/2010"));
        return Ok(d);
    };
    TDbNehodaRZVDlg create;
    EXPECT_TRUE(create.Execute(matCreate, Object({0, 0}, 4800), {}));
    EXPECT_FALSE(QFile::exists(Settings().TxtFileName));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u("|")).toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("Textový výstup místa střetu nelze zapsat: ") + Settings().TxtFileName + u(" (")))
        << Shown[0].toStdString();
    EXPECT_FALSE(Shown[0].contains(u("předchozího"))) << "there was no earlier file";
    TNehodaRzvRec stored;
    EXPECT_TRUE(Stored(TGrfIdt::Make(1, 11, 0, 4800), stored)) << "the place is saved all the same";
    // Shown gathers messages over the whole test, so it is emptied before the next dialog.
    Shown.clear();

    // The third part has a writable file name and a new place, so only the switch can be what
    // keeps the file from being made.
    Settings().TxtOutput = false;
    Settings().TxtFileName = OutputFile();
    TDbNehodaRZVDlg off;
    EXPECT_TRUE(off.Execute(matCreate, Object({0, 0}, 4801), {}));
    EXPECT_FALSE(QFile::exists(OutputFile()));
}

// A disk without room for the new file (files may not grow past a few
// bytes): the earlier place's file stays whole, and the user reads that it
// is the earlier one, with the file and the cause.
TEST_F(DbNehodaRzvDlgTest, TextOutputOnAFullDiskKeepsTheEarlierFileAndSaysSo)
{
    Settings().TxtOutput = true;
    Settings().TxtFileName = OutputFile();
    ASSERT_TRUE(WriteWholeFile(OutputFile(), "A: earlier\r\n"));
    // The disk fills once the place is saved, while its text is made.
    bool saved = false;
    // Lives outside the hook, so the limit outlasts the call that sets it and stays in force while
    // the file is written.
    std::optional<karbo::test::TFileSizeLimit> full;
    // The look for the nearest lap is used as a moment between saving the place and writing the
    // file. A limit set earlier could stop the store itself from being written. The check of full
    // keeps a second look from setting it again.
    Layers->Stn->Looked = [&] {
        if (saved && !full)
            full.emplace(16);
    };
    Act = [&saved](TDbNehodaRZVDlg& d) {
        d.edtCJ->setText(u("WDLO-9/2010"));
        const int result = Ok(d);
        // Set only after OK has done its work, so a look for a lap during the click does not fill
        // the disk too soon.
        saved = true;
        return result;
    };
    TDbNehodaRZVDlg create;
    EXPECT_TRUE(create.Execute(matCreate, Object({0, 0}, 4802), {}));
    // The hook refers to local variables of this test and must not outlive them in the street
    // double.
    Layers->Stn->Looked = nullptr;
    // Without this the test could pass the later checks on a disk that was never full, for
    // instance if no lap was looked for.
    ASSERT_TRUE(full && full->Set());
    // Lifted before anything else is written, the clean-up of the world included.
    full.reset();
    EXPECT_EQ(Shown, QStringList{u("Textový výstup místa střetu nelze zapsat: ") + OutputFile() +
                                 u(" (disk je plný)<BR>Soubor drží data předchozího místa střetu.")});
    EXPECT_EQ(OutputLines(), QStringList{u("A: earlier")});
    // Hidden files are listed as well, so a half-written temporary file left beside the earlier
    // one would be noticed.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("misto.txt")});
}

// ---------------------------------------------------------------- the description

TEST_F(DbNehodaRzvDlgTest, DescriptionOpensWithoutItsCollisionPlaceButton)
{
    Put(11, Place(u("WDLO-1/2010")));
    tNehodaPopisRec p;
    // The case number is the only link between a description and its collision place; the identity
    // plays no part in it.
    p.IdNeh = u("WDLO-1/2010");
    PutDescription(p);
    Act = [](TDbNehodaRZVDlg& d) {
        EXPECT_TRUE(d.sbtPopis->isEnabled());
        d.sbtPopis->click();
        return int(QDialog::Rejected);
    };
    TDbNehodaRZVDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    // " bez MS" means that the button leading to the collision place was hidden, since the user
    // has just come from there.
    EXPECT_EQ(Descriptions, QStringList{u("WDLO-1/2010 bez MS")});
}

TEST_F(DbNehodaRzvDlgTest, MissingDescriptionIsAnError)
{
    Put(11, Place(u("WDLO-1/2010")));
    tNehodaPopisRec p;
    p.IdNeh = u("WDLO-1/2010");
    PutDescription(p);
    // This place has another case number than the description stored above, so the table exists
    // and opens but holds no matching record.
    Put(11, Place(u("WDLO-2/2010"), 4712));
    Act = [](TDbNehodaRZVDlg& d) {
        EXPECT_FALSE(d.sbtPopis->isEnabled());
        // click() does nothing on a disabled button, so the handler is called directly to reach
        // its own check for the record.
        d.sbtPopisClick();
        return int(QDialog::Rejected);
    };
    TDbNehodaRZVDlg dlg;
    dlg.Execute(matEdit, Object({0, 0}, 4712), {});
    EXPECT_EQ(Shown, QStringList{u("Záznam popisu nehody nebyl nalezen !")});
    EXPECT_TRUE(Descriptions.isEmpty());
}

// ---------------------------------------------------------------- the description dialog and browser

tNehodaPopisRec Description(const char* IdNeh)
{
    // Each text is distinct except for the suspect and the owner, so a value shown in the wrong
    // box is noticed. The date is left unset; a test that needs one adds it.
    tNehodaPopisRec p;
    p.IdNeh = u(IdNeh);
    p.SpecMista = u("Na návsi");
    p.Skoda = u("plot");
    p.Majitel = u("obec");
    p.Vyrizeno = u("pokuta");
    p.Vozidlo = u("Škoda Octavia");
    p.SPZ = u("1A2 3456");
    p.Podezrely = u("Jan Novák");
    p.AdresaRidic = u("Praha 5");
    p.Vlastnik = u("Jan Novák");
    p.VztahVoz = u("vlastník");
    p.Popis = u("Couval do plotu.");
    return p;
}

TEST_F(DbNehodaRzvDlgTest, DescriptionWithoutCollisionPlaceShowsItsTextsAndADisabledButton)
{
    QStringList seen;
    PopAct = [&](TfrmPopNeh& d) {
        // No collision place is stored for this case, so the button is offered, as asked for by
        // the second argument of Execute, but cannot be used.
        EXPECT_FALSE(d.sbtMS->isHidden());
        EXPECT_FALSE(d.sbtMS->isEnabled());
        EXPECT_EQ(d.windowTitle(), u("Popis nehody RZV"));
        EXPECT_EQ(d.PageControl->currentIndex(), 0);
        seen << d.edtIdNeh->text() << d.edtDatum->text() << d.memMisto->toPlainText() << d.memPopis->toPlainText()
             << d.memMaj->toPlainText() << d.memVyr->toPlainText() << d.memTyp->toPlainText() << d.edtReg->text()
             << d.memRid->toPlainText() << d.memAdr->toPlainText() << d.memVla->toPlainText() << d.edtVztah->text()
             << d.CommentEdi->toPlainText();
        EXPECT_TRUE(d.edtReg->isReadOnly());
        EXPECT_TRUE(d.CommentEdi->isReadOnly());
        // Escape closes the form.
        d.show();
        // The form is really shown here, unlike in the other tests, because closing can only be
        // seen on a visible window. Escape makes QDialog reject and hide itself.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    };
    TfrmPopNeh::Execute(Description("WDLO-3/2010"), true);
    // The second entry is empty because the description has no date: an unset date shows as no
    // text, not as some day in the past.
    EXPECT_EQ(seen, (QStringList{u("WDLO-3/2010"), QString(), u("Na návsi"), u("plot"), u("obec"), u("pokuta"),
                                 u("Škoda Octavia"), u("1A2 3456"), u("Jan Novák"), u("Praha 5"), u("Jan Novák"),
                                 u("vlastník"), u("Couval do plotu.")}));
}

TEST_F(DbNehodaRzvDlgTest, DescriptionOpensItsCollisionPlaceToLookAt)
{
    TDbNehodaRZVDlg::Register();
    // Outside the variant the registered dialog would have its description button. That it is
    // missing below is therefore due to being opened from the description.
    Rzv(false);
    Put(11, Place(u("WDLO-1/2010")));
    // Only the first place gets a map object. The second one keeps its record alone and serves the
    // error case at the end.
    PutObject(Object());
    Put(11, Place(u("WDLO-2/2010"), 4712));
    QStringList seen;
    PopAct = [&](TfrmPopNeh& d) {
        EXPECT_TRUE(d.sbtMS->isEnabled());
        d.sbtMS->click();
        return int(QDialog::Rejected);
    };
    Act = [&](TDbNehodaRZVDlg& d) {
        seen << d.edtCJ->text() + (d.Dial() ? u(" vlastní") : u(" z popisu")) +
                    (d.Action() == matShow ? u(" prohlížení") : u(" úpravy"));
        // Hidden so that the user cannot open the description again from the place it has led to.
        EXPECT_TRUE(d.sbtPopis->isHidden());
        return int(QDialog::Rejected);
    };
    tNehodaPopisRec p = Description("WDLO-1/2010");
    p.DatumNeh = EncodeDateTime(2010, 3, 5, 14, 30, 0, 0);
    TfrmPopNeh::Execute(p, true);
    EXPECT_EQ(seen, QStringList{u("WDLO-1/2010 z popisu prohlížení")});
    EXPECT_TRUE(Shown.isEmpty());

    // A collision place whose map object is gone.
    TfrmPopNeh::Execute(Description("WDLO-2/2010"), true);
    EXPECT_EQ(Shown, QStringList{u("Grafický objekt místa střetu nebyl nalezen !")});
    // Still one entry: without its map object the collision-place dialog was not opened at all.
    EXPECT_EQ(seen.size(), 1);
    RegisterMaskDlg(11, nullptr);
}

// The browser's rows by case number.
PVirtualNode RowOf(TfrmBrwPopNeh& F, const QString& IdNeh)
{
    // Compares the case number held in each row's own record, so the result does not depend on the
    // sort order. When no row matches, the test is marked as failed and null is returned.
    for (const auto& node : F.IdaBrowser->RootNode()->Children)
        if (F.IdaBrowser->DataSource()->GetTrueValue(F.IdaBrowser->Row(node.get())->Record.data(), "IDNeh").toString() ==
            IdNeh)
            return node.get();
    ADD_FAILURE() << "no row " << IdNeh.toStdString();
    return nullptr;
}

TEST_F(DbNehodaRzvDlgTest, BrowserDecidesTheMapButtonOncePerCaseAndShowsThePlace)
{
    Put(11, Place(u("WDLO-1/2010")));
    PutObject(Object());
    // Three situations side by side: case 1 has a place and its map object, case 2 a place without
    // an object, and case 3 no place at all.
    Put(11, Place(u("WDLO-2/2010"), 4712));
    PutDescription(Description("WDLO-1/2010"));
    PutDescription(Description("WDLO-2/2010"));
    PutDescription(Description("WDLO-3/2010"));
    QStringList states;
    int decisions = -1;
    karbo::test::WhileModal<TfrmBrwPopNeh>([&](TfrmBrwPopNeh& F) {
        // Focuses a row, brings the buttons up to date and notes both. The explicit UpdateControls
        // makes the state current before it is read.
        const auto state = [&](const char* IdNeh) {
            F.IdaBrowser->SetFocusedNode(RowOf(F, u(IdNeh)));
            F.UpdateControls();
            states << u(IdNeh) + (F.InfoBtn->isEnabled() ? u(" info") : u(" -")) +
                          (F.ShowBtn->isEnabled() ? u(" mapa") : u(" -"));
        };
        state("WDLO-3/2010");
        // Taken after the first row has been decided, so that the difference below covers just the
        // two visits to case 1.
        const int first = F.Decisions();
        state("WDLO-1/2010");
        state("WDLO-1/2010");
        decisions = F.Decisions() - first;
        state("WDLO-2/2010");
        // The button is enabled for case 2, as its place record exists; that the map object is
        // missing comes out only now, as a message.
        F.ShowBtn->trigger();
        EXPECT_EQ(Shown, QStringList{u("Objekt ") + PlaceIdt(4712).ToString() + u(" nenalezen")});
        EXPECT_TRUE(F.isVisible()) << "the list stays";
        state("WDLO-1/2010");
        F.ShowBtn->trigger();
        EXPECT_FALSE(F.isVisible()) << "the browser closes once the place is shown";
    });
    // Blocks until the browser closes, so the steps to run in it had to be handed to WhileModal
    // beforehand.
    TfrmBrwPopNeh::Browse();
    EXPECT_EQ(states, (QStringList{u("WDLO-3/2010 info -"), u("WDLO-1/2010 info mapa"), u("WDLO-1/2010 info mapa"),
                                   u("WDLO-2/2010 info mapa"), u("WDLO-1/2010 info mapa")}));
    EXPECT_EQ(decisions, 1) << "the same case number is decided once";
    // The failed attempt with place 4712 left no trace here; only 4711 was passed on to be shown.
    EXPECT_EQ(Localization->Shown, QList<TGrfIdt>{PlaceIdt()});
}

TEST_F(DbNehodaRzvDlgTest, BrowserOpensTheDescriptionWithItsCollisionPlaceButton)
{
    PutDescription(Description("WDLO-3/2010"));
    karbo::test::WhileModal<TfrmBrwPopNeh>([&](TfrmBrwPopNeh& F) {
        F.IdaBrowser->SetFocusedNode(RowOf(F, u("WDLO-3/2010")));
        F.UpdateControls();
        F.InfoBtn->trigger();
    });
    TfrmBrwPopNeh::Browse();
    // " s MS" is the opposite of the opening from the collision place: from the browser the button
    // is present. PopAct is not set, so the seam has noted the description and cancelled it.
    EXPECT_EQ(Descriptions, QStringList{u("WDLO-3/2010 s MS")});
}

} // namespace

} // namespace dbnehodarzvdlgtest

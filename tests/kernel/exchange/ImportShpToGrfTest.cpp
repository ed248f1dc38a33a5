// The shapefile import into the active graphic file, over a real store:
// records of every geometry in every coordinate form become objects on the
// chosen level with the templates' display, numbered and stamped; refusals,
// damaged records and interruptions end as the user is told, and a run that
// fails leaves the active file and the archive as they were.
#include "ShpImportWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/ObjIdtLock.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/GrfIndexRows.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <set>

namespace ImportShpToGrfTest {

using namespace shpimporttest;

// ---- the edges of a run ------------------------------------------------------------

struct TEdgeCase
{
    const char* Name;
    // Writes the source and prepares the controller and the hooks.
    std::function<void(ShpImport&, TImportShpToGrfController&, TShpHookApp&)> Prepare;
    // Checks the objects, the progress lines and the messages shown.
    std::function<void(const QList<IGrfObjectPtr>&, const QStringList& Lines, const QStringList& Shown)> Check;
};
void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportEdges : public ShpImport, public testing::WithParamInterface<TEdgeCase>
{
public:
    QString Source() const { return Shp(u("zdroj")); }
};

TEST_P(ShpImportEdges, EndAsTheUserIsTold)
{
    const TEdgeCase& c = GetParam();
    const auto controller = Controller(Source(), 1);
    c.Prepare(*this, *controller, *Hooks);
    controller->Import();
    c.Check(Imported(), Progress->Lines, Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportEdges,
    testing::Values(
        TEdgeCase{"nullShapesNeitherObjectsNorMessages",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp&) {
                      WriteShp(c.GetSourceFileName(), SHPT_POINT, {{{}, {At(0, 0)}}, {}, {{}, {At(5, 5)}}, {}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList& shown) {
                      EXPECT_EQ(o.size(), 2);
                      EXPECT_TRUE(lines.isEmpty()) << lines.join(u("\n")).toStdString();
                      EXPECT_EQ(shown, QStringList{u("I: Import úspěšně dokončen.<br>Naimportováno 2 objektů")});
                  }},
        TEdgeCase{"randomNumbersNegative",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp&) {
                      c.SetNewIdtMethod(nimRandom);
                      WriteShp(c.GetSourceFileName(), SHPT_POINT, {{{}, {At(0, 0)}}, {{}, {At(1, 1)}}, {{}, {At(2, 2)}}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList&, const QStringList&) {
                      ASSERT_EQ(o.size(), 3);
                      for (const IGrfObjectPtr& x : o)
                          EXPECT_LT(x->GetNumber(), 0);
                  }},
        TEdgeCase{"refusedInAcceptObject",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp& h) {
                      h.Refuse = u("AcceptObject");
                      WriteShp(c.GetSourceFileName(), SHPT_POINT, {{{}, {At(0, 0)}}, {{}, {At(1, 1)}}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList& shown) {
                      EXPECT_TRUE(o.isEmpty());
                      EXPECT_EQ(lines, (QStringList{u("<icon=491> AcceptObject odmítl objekt"),
                                                    u("<icon=491> AcceptObject odmítl objekt")}));
                      EXPECT_EQ(shown, QStringList{u("I: Import úspěšně dokončen.<br>Naimportováno 0 objektů")});
                  }},
        TEdgeCase{"refusedInDbAdmin",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp& h) {
                      h.Refuse = u("DbAdmin");
                      WriteShp(c.GetSourceFileName(), SHPT_POINT, {{{}, {At(0, 0)}}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList&) {
                      EXPECT_TRUE(o.isEmpty());
                      EXPECT_EQ(lines, QStringList{u("<icon=491> DbAdmin odmítl objekt")});
                  }},
        TEdgeCase{"refusedInAcceptChanges",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp& h) {
                      h.Refuse = u("AcceptChanges");
                      WriteShp(c.GetSourceFileName(), SHPT_POINT, {{{}, {At(0, 0)}}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList&) {
                      EXPECT_TRUE(o.isEmpty());
                      EXPECT_EQ(lines, QStringList{u("<icon=491> AcceptChanges odmítl objekt")});
                  }},
        TEdgeCase{"recordWithoutObjectNamed",
                  [](ShpImport&, TImportShpToGrfController& c, TShpHookApp&) {
                      // The second line keeps no two distinct points.
                      WriteShp(c.GetSourceFileName(), SHPT_ARC,
                               {{{0}, {At(0, 0), At(10, 0)}}, {{0}, {At(3, 3), At(3, 3)}}, {{0}, {At(0, 5), At(9, 9)}}});
                  },
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList&) {
                      EXPECT_EQ(o.size(), 2);
                      ASSERT_EQ(lines.size(), 1);
                      EXPECT_TRUE(lines[0].startsWith(u("<icon=491> <B>Nekorektní entita!</B><BR>Číslo entity: <I>2</I>"
                                                        "<BR>Soubor: <I>")))
                          << lines[0].toStdString();
                      EXPECT_TRUE(lines[0].endsWith(u("zdroj.shp</I>"))) << lines[0].toStdString();
                  }},
        TEdgeCase{"missingSourceStopsBeforeWriting",
                  [](ShpImport&, TImportShpToGrfController&, TShpHookApp&) {},
                  [](const QList<IGrfObjectPtr>& o, const QStringList& lines, const QStringList& shown) {
                      EXPECT_TRUE(o.isEmpty());
                      EXPECT_TRUE(lines.isEmpty());
                      ASSERT_EQ(shown.size(), 1);
                      EXPECT_TRUE(shown[0].startsWith(u("E: <B>Nepodařilo se otevřít soubor formátu shapefile ...</B>")))
                          << shown[0].toStdString();
                  }}),
    [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---- geometry and placement ------------------------------------------------------------

struct TUnitCase
{
    const char* Name;
    TCoordType Coord;
    TUnitOfMeasureType UoM;
    // How near the map positions come back.
    double Tolerance;
};
void PrintTo(const TUnitCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportUnits : public ShpImport, public testing::WithParamInterface<TUnitCase>
{};

TEST_P(ShpImportUnits, RecordsArriveAtTheSameMapPositions)
{
    const TUnitCase& c = GetParam();
    const QString file = Shp(u("body"));
    const QList<TMapCoordF> points{At(0, 0), At(120.5, -33.25), At(-4000, 2500.125)};
    QList<TShape> shapes;
    for (const TMapCoordF& p : points)
        shapes << TShape{{}, {p}};
    WriteShp(file, SHPT_POINT, shapes, c.Coord, c.UoM);
    const auto controller = Controller(file, 1);
    controller->SetCoordType(c.Coord);
    controller->SetUoM(c.UoM);
    controller->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), points.size()) << AllShown().toStdString();
    QList<TMapCoordF> got;
    for (const IGrfObjectPtr& o : objects)
        got << std::dynamic_pointer_cast<IObjPoint>(o)->GetOrigin();
    std::sort(got.begin(), got.end(), [](const TMapCoordF& A, const TMapCoordF& B) { return A.Y < B.Y; });
    QList<TMapCoordF> want = points;
    std::sort(want.begin(), want.end(), [](const TMapCoordF& A, const TMapCoordF& B) { return A.Y < B.Y; });
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].Y, want[i].Y, c.Tolerance) << i;
        EXPECT_NEAR(got[i].X, want[i].X, c.Tolerance) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShpImportUnits,
                         testing::Values(TUnitCase{"jtskMetre", ctJTSK, uomtMetre, 1e-6},
                                         TUnitCase{"jtskCentimetre", ctJTSK, uomtCentimetre, 1e-6},
                                         TUnitCase{"jtskMillimetre", ctJTSK, uomtMillimetre, 1e-6},
                                         // The national grid's conversion there and back.
                                         TUnitCase{"wgs84", ctWGS, uomtMetre, 0.01}),
                         [](const testing::TestParamInfo<TUnitCase>& i) { return std::string(i.param.Name); });

struct TShapeCase
{
    const char* Name;
    int Type;
    TShape Shape;
    uint16_t Level;
    // The kind made and its rings or parts (a point has none).
    uint8_t Kind;
    QList<int> PointsPerElement;
};
void PrintTo(const TShapeCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportShapes : public ShpImport, public testing::WithParamInterface<TShapeCase>
{};

TEST_P(ShpImportShapes, BecomeObjectsOfTheirKindWithTheTemplatesDisplay)
{
    const TShapeCase& c = GetParam();
    const QString file = Shp(u("tvar"));
    WriteShp(file, c.Type, {c.Shape});
    const auto controller = Controller(file, c.Level);
    // Each template's display differs from the default.
    std::dynamic_pointer_cast<IObjPoint>(controller->GetGrfAttrObjects(sftPoint))->SetDefNumber(7);
    std::dynamic_pointer_cast<IObjLine>(controller->GetGrfAttrObjects(sftPolyline))->SetLineColor(3);
    std::dynamic_pointer_cast<IObjArea>(controller->GetGrfAttrObjects(sftPolygon))->SetFillingFgColor(4);
    controller->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1) << AllShown().toStdString();
    const IGrfObjectPtr o = objects[0];
    EXPECT_EQ(o->GetKind(), c.Kind);
    EXPECT_EQ(o->GetLevel(), c.Level);
    EXPECT_EQ(o->GetSpecif(), 0);
    EXPECT_NE(o->GetNumber(), 0);
    EXPECT_EQ(o->GetTableExtDbCount(), 0);
    EXPECT_EQ(o->GetAppDataCount(), 0);
    EXPECT_EQ(o->GetCreationUser(), 5u);
    EXPECT_EQ(o->GetUpdateUser(), 5u);
    const TDateTime serverTime = QDateTimeToDateTime(ServerInstant().toLocalTime());
    EXPECT_NEAR(o->GetCreationTime(), serverTime, 1e-6);
    EXPECT_NEAR(o->GetUpdateTime(), serverTime, 1e-6);
    QList<int> counts;
    if (const auto p = std::dynamic_pointer_cast<IObjPoint>(o)) {
        EXPECT_EQ(p->GetDefNumber(), 7);
    } else if (const auto a = std::dynamic_pointer_cast<IObjArea>(o)) {
        EXPECT_EQ(a->GetFillingFgColor(), 4);
        for (const auto& ring : a->GetElements())
            counts << int(ring.size());
    } else if (const auto l = std::dynamic_pointer_cast<IObjLine>(o)) {
        EXPECT_EQ(l->GetLineColor(), 3);
        for (const auto& part : l->GetElements())
            counts << int(part.size());
    }
    EXPECT_EQ(counts, c.PointsPerElement);
}

const TShape hole{{0, 5},
                  {At(0, 0), At(100, 0), At(100, 100), At(0, 100), At(0, 0), At(20, 20), At(20, 80), At(80, 80),
                   At(80, 20), At(20, 20)}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportShapes,
    testing::Values(TShapeCase{"point", SHPT_POINT, {{}, {At(0, 0)}}, 1, 1, {}},
                    TShapeCase{"multiPointOfOneAPoint", SHPT_MULTIPOINT, {{}, {At(0, 0)}}, 1, 1, {}},
                    TShapeCase{"multiPointOfThreeALine", SHPT_MULTIPOINT, {{}, {At(0, 0), At(5, 0), At(5, 5)}}, 2, 2, {3}},
                    TShapeCase{"lineOfTwoParts", SHPT_ARC, {{0, 2}, {At(0, 0), At(5, 0), At(9, 9), At(9, 19), At(0, 19)}},
                               2, 2, {2, 3}},
                    TShapeCase{"polygonWithHoleOneArea", SHPT_POLYGON, hole, 4, 3, {5, 5}}),
    [](const testing::TestParamInfo<TShapeCase>& i) { return std::string(i.param.Name); });

TEST_F(ShpImport, TheHooksSeeTheNumberingMethodAndTheRunIsOneAction)
{
    const QString file = Shp(u("body"));
    WriteShp(file, SHPT_POINT, {{{}, {At(0, 0)}}, {{}, {At(1, 1)}}});
    Controller(file, 1, nimFree)->Import();
    EXPECT_EQ(Hooks->SeenByDbAdmin, (QStringList{u("2/2"), u("2/2")}));
    EXPECT_EQ(Hooks->Actions, (QStringList{u("begin %1").arg(int(dbaShpImport)), u("end %1").arg(int(dbaShpImport))}));
    const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0].Caption, u("Import grafiky z Shp"));
    EXPECT_EQ(begins[0].DatabaseNames, QStringList{Db});
    EXPECT_EQ(Archive->Depth(), 0);
}

// ---- rights, asked by the run itself ---------------------------------------------------

// The wizard offers only the levels open to the import and the free
// numbering only to those who may number freely; a run started past the
// wizard asks the same.
struct TRunRightCase
{
    const char* Name;
    bool MayNumberFreely;
    TNewIdtMethod Method;
    uint16_t ActionRefused; // a level the application refuses the action on (0: none)
    uint16_t AccessRefused; // a level whose file access it refuses (0: none)
    // What the hooks see of the method ("Store2/NewIdtMethod"); empty: nothing imported.
    const char* Seen;
    const char* Warning; // the warning shown (empty: none)
};
void PrintTo(const TRunRightCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportRights : public ShpImport, public testing::WithParamInterface<TRunRightCase>
{};

TEST_P(ShpImportRights, HoldForWhoeverRunsTheImport)
{
    const TRunRightCase& c = GetParam();
    GrantFreeNumbering(c.MayNumberFreely);
    if (c.ActionRefused)
        Hooks->ActionRefused << c.ActionRefused;
    if (c.AccessRefused)
        Hooks->AccessRefused << c.AccessRefused;
    const QString file = Shp(u("body"));
    WriteShp(file, SHPT_POINT, {{{}, {At(0, 0)}}});
    const TFileState before = ActiveState();
    const qsizetype steps = Archive->Steps().size();
    const auto controller = Controller(file, 1, c.Method);
    controller->Import();
    const QStringList warnings = Shown.filter(u("W: "));
    if (!*c.Seen) {
        EXPECT_EQ(ActiveState(), before);
        EXPECT_EQ(controller->DestCount(), 0);
        EXPECT_TRUE(Hooks->SeenByDbAdmin.isEmpty());
        EXPECT_EQ(ArchivedObjectsSince(int(steps)), 0);
        ASSERT_EQ(warnings.size(), 1) << AllShown().toStdString();
        EXPECT_EQ(warnings[0], u("W: ") + u(c.Warning)) << AllShown().toStdString();
        EXPECT_TRUE(Shown.filter(u("I: ")).isEmpty()) << "no report of a run that did not run";
        return;
    }
    EXPECT_TRUE(warnings.isEmpty()) << AllShown().toStdString();
    EXPECT_EQ(controller->DestCount(), 1);
    EXPECT_EQ(Hooks->SeenByDbAdmin, QStringList{u(c.Seen)});
    ASSERT_EQ(Imported().size(), 1);
    EXPECT_NE(Imported()[0]->GetNumber(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportRights,
    testing::Values(
        TRunRightCase{"freeWithTheRight", true, nimFree, 0, 0, "2/2", ""},
        TRunRightCase{"freeWithoutTheRightNumbersUniquely", false, nimFree, 0, 0, "0/0", ""},
        TRunRightCase{"randomWithoutTheRight", false, nimRandom, 0, 0, "1/1", ""},
        TRunRightCase{"anotherLevelRefused", true, nimUnique, 2, 4, "0/0", ""},
        TRunRightCase{"levelRefusedTheAction", true, nimUnique, 1, 0, "",
                      "Nemáte oprávnění importovat do hladiny 1 aktivního souboru Aktivni!"},
        TRunRightCase{"levelRefusedTheFileAccess", true, nimFree, 0, 1, "",
                      "Nemáte oprávnění importovat do hladiny 1 aktivního souboru Aktivni!<BR>Soubor nelze měnit."}),
    [](const testing::TestParamInfo<TRunRightCase>& i) { return std::string(i.param.Name); });

// ---- numbering ------------------------------------------------------------------------

struct TNumberCase
{
    const char* Name;
    TNewIdtMethod Method;
    // The number DbAdmin gives, and one already taken on the level (0: none).
    int32_t Given;
    int32_t Taken;
    // Checks the number of the imported object (0: none was written).
    std::function<bool(int32_t)> Number;
    // The error the record ends with (empty: none).
    const char* Error;
};
void PrintTo(const TNumberCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportNumbers : public ShpImport, public testing::WithParamInterface<TNumberCase>
{};

TEST_P(ShpImportNumbers, KeepAFreeNumberElseGiveOneByTheMethod)
{
    const TNumberCase& c = GetParam();
    if (c.Taken) {
        // A point of that number on the level.
        auto taken = NewMapObject<TObjPoint>();
        taken->SetIdt(TGrfIdt::Make(1, 1, 0, c.Taken));
        taken->SetOrigin(At(50, 50));
        ASSERT_TRUE(Layer->File->ObjectWrite(taken, true));
    }
    Hooks->GiveNumber = c.Given;
    Hooks->LastText = u("poslední text aplikace");
    const QString file = Shp(u("body"));
    WriteShp(file, SHPT_POINT, {{{}, {At(0, 0)}}});
    const auto controller = Controller(file, 1, c.Method);
    controller->Import();
    // The imported point is the one at the record's place.
    int32_t number = 0;
    for (const IGrfObjectPtr& o : Imported())
        if (std::dynamic_pointer_cast<IObjPoint>(o)->GetOrigin() == At(0, 0))
            number = o->GetNumber();
    EXPECT_TRUE(c.Number(number)) << number;
    EXPECT_EQ(controller->DestCount(), number ? 1 : 0);
    if (*c.Error)
        EXPECT_EQ(Errors(), QStringList{u("<icon=157> ") + u(c.Error)});
    else
        EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportNumbers,
    testing::Values(
        TNumberCase{"givenAndFreeKept", nimRandom, 4242, 0, [](int32_t n) { return n == 4242; }, ""},
        TNumberCase{"givenButTakenRandom", nimRandom, 4242, 4242, [](int32_t n) { return n < 0; }, ""},
        TNumberCase{"givenButTakenFree", nimFree, 4242, 4242, [](int32_t n) { return n == 4243; }, ""},
        TNumberCase{"noneUnique", nimUnique, 0, 0, [](int32_t n) { return n > 0; }, ""},
        TNumberCase{"noneFreeAfterTaken", nimFree, 0, 17, [](int32_t n) { return n == 18; }, ""},
        // No number follows the greatest one: the record ends with the
        // application's last text.
        TNumberCase{"noFreeNumberLeft", nimFree, 0, 2147483647, [](int32_t n) { return n == 0; },
                    "poslední text aplikace"}),
    [](const testing::TestParamInfo<TNumberCase>& i) { return std::string(i.param.Name); });

// Unique numbers are taken for a whole file at once: each run goes on from
// the last number handed out, also after objects of the level written one
// at a time, and after the runs a number asked for alone follows them.
TEST_F(ShpImport, UniqueNumbersOfRunsFollowOnWithoutGapsOrRepeats)
{
    const auto numbers = [this] {
        QList<int32_t> n;
        for (const IGrfObjectPtr& o : Imported())
            n << o->GetNumber();
        std::sort(n.begin(), n.end());
        return n;
    };
    const QString first = Shp(u("prvni"));
    WriteShp(first, SHPT_POINT, {{{}, {At(0, 0)}}, {{}, {At(1, 0)}}, {{}, {At(2, 0)}}});
    Controller(first, 1)->Import();
    EXPECT_EQ(numbers(), (QList<int32_t>{1, 2, 3}));
    QString log;
    EXPECT_EQ(Layer->File->UniqueIdtNumber(TGrfIdt::Make(1, 1, 0, 0), log), 4) << log.toStdString();
    const QString second = Shp(u("druhy"));
    WriteShp(second, SHPT_POINT, {{{}, {At(3, 0)}}, {{}, {At(4, 0)}}});
    Controller(second, 1)->Import();
    EXPECT_EQ(numbers(), (QList<int32_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(Layer->File->UniqueIdtNumber(TGrfIdt::Make(1, 1, 0, 0), log), 7) << log.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << AllShown().toStdString();
}

// ---- summaries and interruptions ----------------------------------------------------------

TEST_F(ShpImport, TheSummaryGroupsTheCount)
{
    const QString file = Shp(u("mnoho"));
    QList<TShape> shapes;
    for (int i = 0; i < 1234; ++i)
        shapes << TShape{{}, {At(i, i % 7)}};
    WriteShp(file, SHPT_POINT, shapes);
    const auto controller = Controller(file, 6, nimFree);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrOK);
    EXPECT_EQ(Imported().size(), 1234);
    EXPECT_EQ(Shown, QStringList{u("I: Import úspěšně dokončen.<br>Naimportováno ") + FloatToStrGrouped(0, false, 1234) +
                             u(" objektů")});
    // Grouped by three.
    EXPECT_EQ(FloatToStrGrouped(0, false, 1234).size(), 5);
}

TEST_F(ShpImport, AnInterruptedImportKeepsTheObjectsWrittenSoFar)
{
    const QString file = Shp(u("body"));
    QList<TShape> shapes;
    for (int i = 0; i < 10; ++i)
        shapes << TShape{{}, {At(i, 0)}};
    WriteShp(file, SHPT_POINT, shapes);
    Hooks->InterruptAt = 4;
    const auto controller = Controller(file, 1);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrAbort);
    Layer->File->Close();
    OpenActive();
    EXPECT_EQ(Imported().size(), 4) << AllShown().toStdString();
    EXPECT_EQ(Shown, QStringList{u("I: Import přerušen uživatelem..<br>Naimportováno 4 objektů")});
    EXPECT_EQ(Archive->Depth(), 0);
}

// ---- runs that fail ---------------------------------------------------------------------

struct TFailureCase
{
    const char* Name;
    // Damages the source of ten lines, or scripts the hooks.
    std::function<void(const QString& Shp, TShpHookApp&)> Prepare;
    // The progress line of the reason.
    const char* Reason;
};
void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportFailures : public ShpImport, public testing::WithParamInterface<TFailureCase>
{};

TEST_P(ShpImportFailures, LeaveTheActiveFileAndTheArchiveAsTheyWere)
{
    const TFailureCase& c = GetParam();
    ASSERT_TRUE(Layer->File->ObjectWrite(grftogrftest::Existing(2, 1), true));
    const QString file = Shp(u("linie"));
    QList<TShape> shapes;
    for (int i = 0; i < 10; ++i)
        shapes << TShape{{0}, {At(10 * i, 0), At(10 * i + 5, 7)}};
    WriteShp(file, SHPT_ARC, shapes);
    c.Prepare(file, *Hooks);
    const TFileState before = ActiveState();
    const int archived = int(Archive->Steps().size());
    const auto controller = Controller(file, 2);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(ActiveState(), before);
    EXPECT_EQ(ArchivedObjectsSince(archived), 0);
    EXPECT_EQ(Archive->Depth(), 0);
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 1) << AllShown().toStdString();
    EXPECT_EQ(errors[0], u("<icon=157> ") + u(c.Reason));
    EXPECT_EQ(Shown, QStringList{u("E: Chyba při čtení zdrojového souboru!")});
    EXPECT_EQ(Hooks->Actions.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportFailures,
    testing::Values(TFailureCase{"damagedRecord",
                                 [](const QString& Shp, TShpHookApp&) {
                                     // The seventh record claims to be a polygon.
                                     QByteArray b = karbo::test::FileBytes(Shp);
                                     const QByteArray x =
                                         karbo::test::FileBytes(Shp.left(Shp.size() - 4) + u(".shx"));
                                     const int at = 2 * karbo::test::be32(x, 100 + 8 * 6);
                                     qToLittleEndian<int32_t>(skPolygon, b.data() + at + 8);
                                     karbo::test::WriteFileBytes(Shp, b);
                                 },
                                 "Záznam 7: tvar typu Polygon v souboru typu PolyLine"},
                    TFailureCase{"hookRaises", [](const QString&, TShpHookApp& H) { H.RaiseAt = 6; },
                                 "aplikace selhala"}),
    [](const testing::TestParamInfo<TFailureCase>& i) { return std::string(i.param.Name); });

// Without the definition classes registered (a program that left them out)
// no record can take a number: the run wrote nothing of what it was given
// and says so.
TEST_F(ShpImport, WithTheDefinitionsMissingWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    const QString file = Shp(u("linie"));
    WriteShp(file, SHPT_ARC, {{{0}, {At(0, 0), At(10, 5)}}, {{0}, {At(20, 0), At(30, 5)}}, {{0}, {At(40, 0), At(50, 5)}}});
    const TFileState before = ActiveState();
    const int archived = int(Archive->Steps().size());
    RegisterMapObjectClass(IdtLockKind, u("TObjIdtLockTable"), [] { return IMapObjectPtr(); });
    const auto restore = qScopeGuard([] { RegisterDefinitionClasses(); });
    const auto controller = Controller(file, 2, nimUnique);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    EXPECT_EQ(ActiveState(), before);
    EXPECT_EQ(ArchivedObjectsSince(archived), 0);
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(Errors(), QStringList(3, u("<icon=157> Objekt nvoIdtLock nejde založit"))) << AllShown().toStdString();
    ASSERT_EQ(Shown.size(), 1) << AllShown().toStdString();
    EXPECT_EQ(Shown[0], u("E: <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se nepodařilo "
                          "zapsat: <I>3</I><BR>Soubor: <I>") +
                            file + u("</I><BR>Popis chyby: <I>Objekt nvoIdtLock nejde založit</I>"));
}

// Every damaged form of a small file ends with a summary or an error, and
// an error leaves nothing behind.
TEST_F(ShpImport, TheDamagedFilesCorpusEndsCleanly)
{
    const QString good = Shp(u("dobry"));
    WriteShp(good, SHPT_ARC,
             {{{0}, {At(0, 0), At(10, 5), At(20, -3)}},
              {{0}, {At(100, 0), At(110, 5), At(120, -3)}},
              {{0}, {At(200, 0), At(210, 5), At(220, -3)}}});
    const QByteArray shp = karbo::test::FileBytes(good);
    const QByteArray shx = karbo::test::FileBytes(Shp(u("dobry")).replace(u(".shp"), u(".shx")));
    const QString bad = Shp(u("spatny"));
    const QString badShx = Dir.file(u("spatny.shx"));
    TFileState before = ActiveState();
    int failed = 0;
    for (const karbo::test::TShpDamage& d : karbo::test::ShpDamages(shp, shx)) {
        SCOPED_TRACE(d.Name.toStdString());
        karbo::test::WriteFileBytes(bad, d.Shp);
        karbo::test::WriteFileBytes(badShx, d.Shx);
        Shown.clear();
        const int archived = int(Archive->Steps().size());
        const auto controller = Controller(bad, 2, nimRandom);
        controller->Import();
        ASSERT_EQ(Shown.size(), 1);
        const bool summary = Shown[0].startsWith(u("I: Import úspěšně dokončen.")) ||
                             Shown[0].startsWith(u("I: Import přerušen uživatelem"));
        const bool error = Shown[0] == u("E: Chyba při čtení zdrojového souboru!") ||
                           Shown[0].startsWith(u("E: <B>Nepodařilo se otevřít soubor formátu shapefile"));
        EXPECT_TRUE(summary || error) << Shown[0].toStdString();
        if (summary) {
            before = ActiveState();
            continue;
        }
        ++failed;
        EXPECT_EQ(ArchivedObjectsSince(archived), 0);
        EXPECT_EQ(ActiveState(), before);
    }
    EXPECT_GT(failed, 20);
    EXPECT_EQ(Archive->Depth(), 0);
}

// ---- configuration ----------------------------------------------------------------------

TEST_F(ShpImport, TheConfigurationKeepsTheSettingsAndTheTemplatesAttributes)
{
    TImportShpToGrfController c;
    c.SetSourceFileName(u("/data/silnice.shp"));
    c.SetGrfLevel(4);
    c.SetCoordType(ctWGS);
    c.SetUoM(uomtCentimetre);
    c.SetNewIdtMethod(nimRandom);
    std::dynamic_pointer_cast<IObjPoint>(c.GetGrfAttrObjects(sftPoint))->SetDefNumber(12);
    std::dynamic_pointer_cast<IObjLine>(c.GetGrfAttrObjects(sftPolyline))->SetLineWidth(TMapSize{2.5, muMeter});
    std::dynamic_pointer_cast<IObjArea>(c.GetGrfAttrObjects(sftPolygon))->SetFillingMode(dmStandard);
    c.SaveConfiguration(Cfg->Dyn, u("Forms\\TfrmImportShpToGrf"));
    const QString s = u("Forms\\TfrmImportShpToGrf\\Controller|");
    QStringList keys;
    for (const QString& w : Cfg->Dyn->Written)
        if (w.startsWith(s))
            keys << w.mid(s.size());
    ASSERT_GT(keys.size(), 5);
    EXPECT_EQ(keys.mid(0, 5), (QStringList{u("SourceFileName"), u("GrfLevel"), u("CoordType"), u("UnitOfMeasureType"),
                                           u("NewIdtMethod")}));
    // Every attribute of each template under its number, in that order.
    int template0 = 0, template1 = 0, template2 = 0;
    for (const QString& k : keys.mid(5)) {
        template0 += k.startsWith(u("0\\"));
        template1 += k.startsWith(u("1\\"));
        template2 += k.startsWith(u("2\\"));
    }
    EXPECT_GT(template0, 0);
    EXPECT_GT(template1, 0);
    EXPECT_GT(template2, 0);
    EXPECT_EQ(template0 + template1 + template2, keys.size() - 5);
    EXPECT_TRUE(keys.contains(u("0\\") + GrfAttrDef(akPointDefNumber).Name));
    EXPECT_TRUE(keys.contains(u("1\\") + GrfAttrDef(akLineWidth).Name));

    TImportShpToGrfController back;
    back.LoadConfiguration(Cfg->Dyn, u("Forms\\TfrmImportShpToGrf"));
    EXPECT_EQ(back.GetSourceFileName(), u("/data/silnice.shp"));
    EXPECT_EQ(back.GetGrfLevel(), 4);
    EXPECT_EQ(back.GetCoordType(), ctWGS);
    EXPECT_EQ(back.GetUoM(), uomtCentimetre);
    EXPECT_EQ(back.GetNewIdtMethod(), nimRandom);
    // Every attribute of every template comes back as it was.
    for (TShpFileType t : {sftPoint, sftPolyline, sftPolygon}) {
        const IGrfObjectPtr a = back.GetGrfAttrObjects(t), b = c.GetGrfAttrObjects(t);
        for (int k = 0; k < GrfAttrKindCount; ++k)
            if (a->GetAttrKinds().Contains(TGrfAttrKind(k))) {
                EXPECT_EQ(a->GetAttributeByKind(TGrfAttrKind(k)), b->GetAttributeByKind(TGrfAttrKind(k)))
                    << int(t) << " " << GrfAttrDef(TGrfAttrKind(k)).Name.toStdString() << " "
                    << a->GetAttributeByKind(TGrfAttrKind(k)).toString().toStdString() << " "
                    << b->GetAttributeByKind(TGrfAttrKind(k)).toString().toStdString();
            }
    }
    EXPECT_EQ(std::dynamic_pointer_cast<IObjPoint>(back.GetGrfAttrObjects(sftPoint))->GetDefNumber(), 12);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(back.GetGrfAttrObjects(sftPolyline))->GetLineWidth(),
              (TMapSize{2.5, muMeter}));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(back.GetGrfAttrObjects(sftPolygon))->GetFillingMode(), dmStandard);
}

TEST_F(ShpImport, AnEmptyConfigurationKeepsTheCurrentValues)
{
    TImportShpToGrfController c;
    c.SetGrfLevel(9);
    std::dynamic_pointer_cast<IObjLine>(c.GetGrfAttrObjects(sftPolyline))->SetLineColor(6);
    c.LoadConfiguration(Cfg->Dyn, u("Nic"));
    EXPECT_EQ(c.GetGrfLevel(), 9);
    EXPECT_TRUE(c.GetSourceFileName().isEmpty());
    EXPECT_EQ(c.GetCoordType(), ctJTSK);
    EXPECT_EQ(c.GetUoM(), uomtMetre);
    EXPECT_EQ(c.GetNewIdtMethod(), nimUnique);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(c.GetGrfAttrObjects(sftPolyline))->GetLineColor(), 6);
}

// ---- files written by another program ------------------------------------------------------

struct TOgrCase
{
    const char* Name;
    const char* Shpt; // the shape type ogr2ogr writes
    const char* Wkt;  // in the file's S-JTSK metres
    uint16_t Level;
    // The parts of the object as the file's points (a point has one part).
    QList<QList<TShpCoord>> Parts;
};
void PrintTo(const TOgrCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportOgr : public ShpImport, public testing::WithParamInterface<TOgrCase>
{};

TEST_P(ShpImportOgr, ImportsWithTheirCoordinates)
{
    const TOgrCase& c = GetParam();
    const QString csv = Dir.file(u("vstup.csv"));
    karbo::test::WriteFileBytes(csv, QByteArray("WKT,Name\n\"") + c.Wkt + "\",a\n");
    const QString file = Shp(u("ogr"));
    const karbo::test::TGdalRun run =
        karbo::test::RunGdal(u("ogr2ogr"), {u("-f"), u("ESRI Shapefile"), file, csv, u("-lco"),
                                           u("SHPT=") + QString::fromLatin1(c.Shpt)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    Controller(file, c.Level)->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1) << AllShown().toStdString();
    TLines got;
    if (const auto p = std::dynamic_pointer_cast<IObjPoint>(objects[0]))
        got << TDynCoordFArray{p->GetOrigin()};
    else if (const auto a = std::dynamic_pointer_cast<IObjArea>(objects[0]))
        got = a->GetElements();
    else if (const auto l = std::dynamic_pointer_cast<IObjLine>(objects[0]))
        got = l->GetElements();
    ASSERT_EQ(got.size(), c.Parts.size());
    for (int i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), c.Parts[i].size()) << i;
        for (int j = 0; j < got[i].size(); ++j) {
            const TMapCoordF want = ShpToMapCoord(c.Parts[i][j], ctJTSK, uomtMetre);
            EXPECT_NEAR(got[i][j].Y, want.Y, 1e-6) << i << "/" << j;
            EXPECT_NEAR(got[i][j].X, want.X, 1e-6) << i << "/" << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gdal, ShpImportOgr,
    testing::Values(
        TOgrCase{"points", "POINT", "POINT (-740000.5 -1045000.25)", 1, {{{-740000.5, -1045000.25}}}},
        TOgrCase{"linesWithParts", "ARC",
                 "MULTILINESTRING ((-740000 -1045000,-740010 -1045005),(-740100 -1045100,-740110 -1045120,-740130 "
                 "-1045125))",
                 2,
                 {{{-740000, -1045000}, {-740010, -1045005}},
                  {{-740100, -1045100}, {-740110, -1045120}, {-740130, -1045125}}}},
        TOgrCase{"polygonsWithHoles", "POLYGON",
                 "POLYGON ((-740000 -1045000,-740000 -1044900,-739900 -1044900,-739900 -1045000,-740000 -1045000),"
                 "(-739980 -1044980,-739920 -1044980,-739920 -1044920,-739980 -1044920,-739980 -1044980))",
                 4,
                 {{{-740000, -1045000}, {-740000, -1044900}, {-739900, -1044900}, {-739900, -1045000}, {-740000, -1045000}},
                  {{-739980, -1044980}, {-739920, -1044980}, {-739920, -1044920}, {-739980, -1044920}, {-739980, -1044980}}}},
        TOgrCase{"pointZ", "POINTZ", "POINT Z (-740000.5 -1045000.25 312.5)", 1, {{{-740000.5, -1045000.25}}}},
        TOgrCase{"polygonM", "POLYGONM",
                 "POLYGON M ((-740000 -1045000 1,-740000 -1044900 2,-739900 -1044900 3,-740000 -1045000 4))", 4,
                 {{{-740000, -1045000}, {-740000, -1044900}, {-739900, -1044900}, {-740000, -1045000}}}}),
    [](const testing::TestParamInfo<TOgrCase>& i) { return std::string(i.param.Name); });

// Older Czech data keep the national grid's own form, both coordinates
// positive: such a file lands where its east-north twin does.
TEST_F(ShpImport, BothFormsOfTheGridLandOnTheSameMapPoint)
{
    int n = 0;
    for (const char* wkt : {"POINT (-740000.5 -1045000.25)", "POINT (740000.5 1045000.25)"}) {
        const QString csv = Dir.file(u("vstup%1.csv").arg(++n));
        karbo::test::WriteFileBytes(csv, QByteArray("WKT,Name\n\"") + wkt + "\",a\n");
        const QString file = Shp(u("forma%1").arg(n));
        const karbo::test::TGdalRun run = karbo::test::RunGdal(u("ogr2ogr"), {u("-f"), u("ESRI Shapefile"), file, csv});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const auto controller = Controller(file, 1);
        controller->Import();
        EXPECT_EQ(controller->LastResult(), lrOK) << wkt << ": " << AllShown().toStdString();
    }
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 2) << AllShown().toStdString();
    for (const IGrfObjectPtr& o : objects) {
        const auto point = std::dynamic_pointer_cast<IObjPoint>(o);
        ASSERT_TRUE(point);
        EXPECT_NEAR(point->GetOrigin().Y, 740000.5, 1e-6);
        EXPECT_NEAR(point->GetOrigin().X, 1045000.25, 1e-6);
    }
}

// ---- a file in a form the graphic file cannot store ---------------------------------------

struct TOutOfRangeCase
{
    const char* Name;
    // The records, in map coordinates, and the coordinate type they are written in.
    QList<TShape> Shapes;
    TCoordType Coord;
    // The form the message names.
    const char* Expected;
};
void PrintTo(const TOutOfRangeCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportOutOfRange : public ShpImport, public testing::WithParamInterface<TOutOfRangeCase>
{};

// Refused whole before anything is written, with the form the file should
// have: no object written one by one, no write failing one by one.
TEST_P(ShpImportOutOfRange, IsRefusedBeforeAnythingIsWritten)
{
    const TOutOfRangeCase& c = GetParam();
    ASSERT_TRUE(Layer->File->ObjectWrite(grftogrftest::Existing(2, 1), true));
    const QString file = Shp(u("kladne"));
    WriteShp(file, SHPT_POINT, c.Shapes, c.Coord);
    const TFileState before = ActiveState();
    const int archived = int(Archive->Steps().size());
    const auto controller = Controller(file, 2);
    controller->SetCoordType(c.Coord);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    EXPECT_EQ(ActiveState(), before);
    EXPECT_EQ(ArchivedObjectsSince(archived), 0);
    EXPECT_TRUE(Progress->Lines.isEmpty()) << AllShown().toStdString();
    ASSERT_EQ(Shown.size(), 1) << AllShown().toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Soubor nelze importovat!</B>"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u(c.Expected))) << Shown[0].toStdString();
}

// A map point whose file coordinates come out positive in the east-north
// form; one whose file has one coordinate of each sign.
TMapCoordF Positive(double dY) { return TMapCoordF(-740000.5 - dY, -1045000.25); }
TMapCoordF Mixed(double dY) { return TMapCoordF(740000.5 + dY, -1045000.25); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportOutOfRange,
    testing::Values(
        TOutOfRangeCase{"oneCoordinateOfEachSign", {{{}, {Mixed(0)}}, {{}, {Mixed(5)}}}, ctJTSK, "EPSG:5514"},
        TOutOfRangeCase{"oneStrayRecordAmongGoodOnes",
                        {{{}, {At(0, 0)}}, {{}, {At(1, 1)}}, {{}, {Positive(0)}}, {{}, {At(2, 2)}}},
                        ctJTSK,
                        "EPSG:5514"},
        TOutOfRangeCase{"extentAcrossZero", {{{}, {TMapCoordF(-5000, -5000)}}, {{}, {At(0, 0)}}}, ctJTSK,
                        "EPSG:5514"}),
    [](const testing::TestParamInfo<TOutOfRangeCase>& i) { return std::string(i.param.Name); });

// ---- the coordinate system the .prj names ---------------------------------------------

class ShpImportPrj : public ShpImport, public testing::WithParamInterface<karbo::test::TPrjCase>
{};

// S-JTSK of either form goes in as it did; geographic WGS84 goes in through
// the WGS84 conversion though the dialog was left at JTSK; any other system
// is refused with its name and nothing is written.
TEST_P(ShpImportPrj, DecidesHowTheFileIsReadOrRefusesItByName)
{
    const karbo::test::TPrjCase& c = GetParam();
    // A folder whose name holds "%": shown as it stands.
    ASSERT_TRUE(QDir().mkpath(Dir.file(u("soubory %s 100%"))));
    const QString file = Dir.file(u("soubory %s 100%/prj.shp"));
    ASSERT_TRUE(karbo::test::WritePrjShp(c, file, Dir.file(u("prj.csv"))));
    const TFileState before = ActiveState();
    const auto controller = Controller(file, 1);
    controller->SetCoordType(ctJTSK);
    controller->Import();
    if (c.RefusedName) {
        EXPECT_EQ(controller->LastResult(), lrError);
        EXPECT_EQ(ActiveState(), before);
        ASSERT_EQ(Shown.size(), 1) << AllShown().toStdString();
        EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Soubor nelze importovat!</B>"))) << Shown[0].toStdString();
        EXPECT_TRUE(Shown[0].contains(u(c.RefusedName))) << Shown[0].toStdString();
        EXPECT_TRUE(Shown[0].contains(file)) << Shown[0].toStdString();
        return;
    }
    EXPECT_EQ(controller->LastResult(), lrOK) << AllShown().toStdString();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1) << AllShown().toStdString();
    const auto point = std::dynamic_pointer_cast<IObjPoint>(objects[0]);
    ASSERT_TRUE(point);
    if (std::abs(c.X) <= 180) {
        // Brno, in the national grid.
        EXPECT_NEAR(point->GetOrigin().Y, 598000, 2000);
        EXPECT_NEAR(point->GetOrigin().X, 1160000, 2000);
    } else {
        EXPECT_NEAR(point->GetOrigin().Y, 740000.5, 1e-3);
        EXPECT_NEAR(point->GetOrigin().X, 1045000.25, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, ShpImportPrj, testing::ValuesIn(karbo::test::PrjCases()),
                         [](const testing::TestParamInfo<karbo::test::TPrjCase>& i) { return std::string(i.param.Name); });

// Records none of which can be converted (a UTM file without its .prj read
// as S-JTSK) make no success: the run is an error that counts and names them.
TEST_F(ShpImport, ARunWhoseEveryRecordFailsIsAnErrorThatNamesTheRecords)
{
    const QString csv = Dir.file(u("utm.csv"));
    karbo::test::WriteFileBytes(csv, QByteArray("WKT,Name\n\"POINT (600000 5450000)\",a\n\"POINT (600100 5450100)\",b\n"));
    const QString file = Shp(u("utm"));
    const karbo::test::TGdalRun run = karbo::test::RunGdal(u("ogr2ogr"), {u("-f"), u("ESRI Shapefile"), file, csv});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const TFileState before = ActiveState();
    const auto controller = Controller(file, 1);
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    EXPECT_EQ(ActiveState(), before);
    const QString all = AllShown();
    EXPECT_FALSE(all.contains(u("úspěšně"))) << all.toStdString();
    EXPECT_TRUE(all.contains(u("Nekorektních entit, které nebyly importovány: 2 (čísla 1, 2)"))) << all.toStdString();
}

TEST(ShpImportExtent, TheEastNorthFormOfTheGridIsAccepted)
{
    // The national grid's usual extent, both coordinates negative.
    const TShpRect grid{{-905000, -1230000}, {-430000, -935000}};
    EXPECT_TRUE(TImportShpToGrfController::ExtentRefusal(grid, ctJTSK, uomtMetre).isEmpty());
    EXPECT_EQ(TImportShpToGrfController::ExtentRefusal(TShpRect{{-905000, -1230000}, {10, -935000}}, ctJTSK, uomtMetre),
              u("X -905000.000 až 10.000, Y -1230000.000 až -935000.000"));
    // The grid's own form, both positive, is read as well.
    EXPECT_TRUE(TImportShpToGrfController::ExtentRefusal(TShpRect{{430000, 935000}, {905000, 1230000}}, ctJTSK,
                                                         uomtMetre)
                    .isEmpty());
    EXPECT_FALSE(TImportShpToGrfController::ExtentRefusal(TShpRect{{430000, -1230000}, {905000, -935000}}, ctJTSK,
                                                          uomtMetre)
                     .isEmpty());
    // Degrees outside the conversion's reach.
    EXPECT_FALSE(TImportShpToGrfController::ExtentRefusal(TShpRect{{-100, 10}, {-90, 20}}, ctWGS, uomtMetre).isEmpty());
    EXPECT_TRUE(TImportShpToGrfController::ExtentRefusal(TShpRect{{14, 49}, {15, 50}}, ctWGS, uomtMetre).isEmpty());
}

// ---- the spatial index of what a run wrote -----------------------------------------

using karbo::test::GrfIndexAsStored;
using karbo::test::GrfIndexByTheRows;

// The places of the lines of level 2 that a read of the window gives.
std::set<std::pair<double, double>> LinesInWindow(const IGrfFilePtr& File, const TMapRectF& Window)
{
    std::set<std::pair<double, double>> out;
    File->ReadObjectsRect(pmNone, QString(), TGrfKinds{2}, QList<uint16_t>{2}, roLevel, Window, QString(), TMapSpread(),
                          [&](const IGrfObjectPtr& O) {
                              const auto line = std::dynamic_pointer_cast<IObjLine>(O);
                              EXPECT_TRUE(line);
                              if (line && !line->GetElements().isEmpty() && !line->GetElements()[0].isEmpty())
                                  out.insert({line->GetElements()[0][0].X, line->GetElements()[0][0].Y});
                          });
    return out;
}

struct TIndexCase
{
    const char* Name;
    // Lines of level 2 the active file holds before the run.
    int Existing;
    // The administration hook raises at this call (0: never): the run rolls back.
    int RaiseAt;
};
void PrintTo(const TIndexCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportIndex : public ShpImport, public testing::WithParamInterface<TIndexCase>
{};

// Whatever the file held before, the imported lines stand in the file as
// the shapefile gave them, the spatial index holds every row of the file as
// the rows say, and a read of a window gives exactly the lines that meet it,
// also while the run is writing (a hook reads by area halfway). A run that
// fails leaves the rows and the index as they were.
TEST_P(ShpImportIndex, HoldsEveryRowAndAWindowGivesTheLinesThatMeetIt)
{
    const TIndexCase& c = GetParam();
    for (int i = 1; i <= c.Existing; ++i)
        ASSERT_TRUE(Layer->File->ObjectWrite(grftogrftest::Existing(2, i), true));
    // 300 lines of 2 to 5 vertices on a grid, of sizes from 1 to 40 m.
    constexpr int count = 300;
    QList<TShape> shapes;
    for (int i = 0; i < count; ++i) {
        const double y = 25.0 * (i % 20), x = 31.0 * (i / 20), size = 1 + (i * 7) % 40;
        TShape s{{0}, {At(y, x)}};
        for (int v = 1; v <= 1 + i % 4; ++v)
            s.Points << At(y + size * v / 4, x + size * ((v * 3) % 4) / 4);
        shapes << s;
    }
    const QString file = Shp(u("linie"));
    WriteShp(file, SHPT_ARC, shapes);
    // Windows across the grid; their edges meet no vertex (the vertices lie
    // on whole and quarter metres of At's grid, the edges a tenth beside).
    const QList<TMapRectF> windows{{At(-100, -100), At(1000, 1000)}, {At(40.1, 60.1), At(160.1, 200.1)},
                                   {At(300.1, 10.1), At(330.1, 420.1)}, {At(480.1, 0.1), At(490.1, 0.2)}};
    const auto expected = [&](const TMapRectF& W, int Lines) {
        std::set<std::pair<double, double>> out;
        for (int i = 0; i < Lines; ++i) {
            const QList<TMapCoordF>& p = shapes[i].Points;
            const auto [minX, maxX] = std::minmax_element(p.begin(), p.end(), [](auto& a, auto& b) { return a.X < b.X; });
            const auto [minY, maxY] = std::minmax_element(p.begin(), p.end(), [](auto& a, auto& b) { return a.Y < b.Y; });
            if (minX->X <= W.P2.X && maxX->X >= W.P1.X && minY->Y <= W.P2.Y && maxY->Y >= W.P1.Y)
                out.insert({p[0].X, p[0].Y});
        }
        return out;
    };
    // Halfway through the run, what a read by area sees of the lines
    // written so far.
    int calls = 0, seenAt = 0;
    bool seenRight = false;
    Hooks->OnAccept = [&] {
        if (++calls != count / 2)
            return;
        seenAt = calls;
        seenRight = LinesInWindow(Layer->File, windows[1]) == expected(windows[1], calls - 1);
    };
    Hooks->RaiseAt = c.RaiseAt;
    const karbo::test::TGrfIndexRows before = GrfIndexByTheRows(Layer->File);
    const TFileState stateBefore = ActiveState();
    const auto controller = Controller(file, 2, nimFree);
    controller->Import();
    if (c.RaiseAt) {
        EXPECT_EQ(controller->LastResult(), lrError);
        EXPECT_EQ(ActiveState(), stateBefore);
        EXPECT_EQ(GrfIndexAsStored(Layer->File), before);
        return;
    }
    ASSERT_EQ(controller->LastResult(), lrOK) << AllShown().toStdString();
    EXPECT_EQ(controller->DestCount(), count);
    EXPECT_EQ(seenAt, count / 2);
    EXPECT_TRUE(seenRight);
    // The imported lines as they came, after those that were there.
    const QList<IGrfObjectPtr> all = Imported();
    ASSERT_EQ(all.size(), c.Existing + count);
    std::set<std::pair<double, double>> imported, given;
    for (const IGrfObjectPtr& o : all)
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(o); line && o->GetNumber() > c.Existing) {
            ASSERT_EQ(line->GetElements().size(), 1);
            imported.insert({line->GetElements()[0][0].X, line->GetElements()[0][0].Y});
        }
    for (const TShape& s : shapes)
        given.insert({s.Points[0].X, s.Points[0].Y});
    EXPECT_EQ(imported, given);
    const karbo::test::TGrfIndexRows index = GrfIndexAsStored(Layer->File);
    EXPECT_EQ(index.size(), before.size() + count);
    EXPECT_EQ(index, GrfIndexByTheRows(Layer->File));
    for (const TMapRectF& w : windows) {
        const auto meeting = expected(w, count);
        EXPECT_FALSE(meeting.empty());
        EXPECT_EQ(LinesInWindow(Layer->File, w), meeting) << w.P1.X << " " << w.P1.Y;
    }
    // The index keeps following the file's writes after the run.
    ASSERT_TRUE(Layer->File->ObjectDelete(all.back()->GetIdt()));
    EXPECT_EQ(GrfIndexAsStored(Layer->File), GrfIndexByTheRows(Layer->File));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShpImportIndex,
                         testing::Values(TIndexCase{"intoAnEmptyFile", 0, 0},
                                         TIndexCase{"intoAFileOfFewerObjects", 40, 0},
                                         TIndexCase{"intoAFileOfMoreObjects", 400, 0},
                                         TIndexCase{"failingHalfwayIntoAnEmptyFile", 0, 200},
                                         TIndexCase{"failingHalfwayIntoAFileOfMoreObjects", 400, 200}),
                         [](const testing::TestParamInfo<TIndexCase>& i) { return std::string(i.param.Name); });

} // namespace ImportShpToGrfTest

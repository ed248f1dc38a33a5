/*
 * Compares the node numbers Red1 and Red2 of accidents and network sections in the database with
 * what the graphic file shows, and in repair mode writes the graphic answer into the record.
 * FormCreate hands the bound test methods to the base dialog. The comparing tests call Prepare
 * first: it sets FDbFile for the record and FTmpGrf for reading the neighbouring objects. They
 * return trOk, trList for a finding without a repair, or trRepair; changed records end with
 * StampUpdate. The node search distance is the test parameter LocDist, which the panel, the
 * configuration and the accident test share.
 */
#include "accidents/dialogs/CrossTest.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "accidents/dialogs/PolItems.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

const QString TfrmCrossTest::ClassName = QStringLiteral("TfrmCrossTest");

namespace {

// The levels of the reduced network and of the police accidents.
constexpr uint16_t cLevelNodes = 1;
constexpr uint16_t cLevelSections = 2;
constexpr uint16_t cLevelNodeAreas = 3;
constexpr uint16_t cLevelSectionAreas = 4;
constexpr uint16_t cLevelAccidents = 10;

// The road kinds ("p36") of an accident at a node and on a section.
constexpr int cRoadNode = 4;
constexpr int cRoadSection = 5;
// Node numbers from this one up lie outside the town ("Lokalita" 2).
constexpr int32_t cOutsideNodes = 7000;

// The margin around an accident for the areas that may hold it.
constexpr double cAreaMargin = 5;
// The margin around a section area for the node areas at its ends, and how
// near a node area's side a vertex of the section area counts as touching.
constexpr double cNodeAreaMargin = 1.5;
constexpr double cTouchDistance = 2;
// Points nearer than this count as lying at the same place.
constexpr double cSamePlace = 0.0001;

const QString cLocDist = QStringLiteral("LocDist");
// The key in the stored configuration holds one backslash and differs from the parameter name
// above. With a changed key, distances saved earlier would no longer be found and the default
// would be taken.
const QString cLocDistKey = QStringLiteral("DbLocalizeObject\\LocDist");
constexpr int cLocDistDefault = 1000;
constexpr int cLocDistMin = 100;
constexpr int cLocDistMax = 9000;

// Shared by the line and the area test. The arguments go in this order: the record's pair first,
// then the pair found in the graphics.
const QString cNotCorresponding = QStringLiteral("Nekoresponduje číslo úseku (databáze: %d-%d, grafika: %d-%d)");
const QString cNodesNotFound = QStringLiteral("K úseku se nepodařilo graficky nalézt uzly (%d-%d, %s)");

TMapRectF Around(const TMapRectF& Rect, double Margin)
{
    return InflateRectF(Rect, Margin, Margin);
}

TMapRectF Around(const TMapCoordF& P, double Margin)
{
    return Around(TMapRectF{P, P, 0}, Margin);
}

// The smallest rectangle around all vertices, P1 with the lower and P2 with the higher values;
// TMapCoordF takes Y before X. Without any vertex the default rectangle comes back, so callers
// check the elements first.
TMapRectF Bounds(const TLines& Lines)
{
    bool first = true;
    TMapRectF r;
    for (const TDynCoordFArray& line : Lines)
        for (const TMapCoordF& p : line) {
            if (first) {
                // The first vertex replaces the default rectangle. Growing from the default
                // instead would pull its corners into the result.
                r = TMapRectF{p, p, 0};
                first = false;
                continue;
            }
            r.P1 = TMapCoordF(std::min(r.P1.Y, p.Y), std::min(r.P1.X, p.X));
            r.P2 = TMapCoordF(std::max(r.P2.Y, p.Y), std::max(r.P2.X, p.X));
        }
    return r;
}

// The outline of an area element with its closing side.
TDynCoordFArray Closed(TDynCoordFArray Outline)
{
    // The size check comes first because first() and last() need a non-empty list. An outline of
    // four corners A, B, C, D becomes A, B, C, D, A; one that already ends at its start stays as
    // it is.
    if (Outline.size() > 1 && !(Outline.first() == Outline.last()))
        Outline << Outline.first();
    return Outline;
}

// Whether the node area touches the section area: a vertex of the section
// lies near a side of the node area's outline, or the two overlap.
bool Touches(const TLines& Section, const TLines& Node)
{
    if (Node.isEmpty())
        return false;
    // The distance is measured to a polyline, so without the closing side a vertex lying near the
    // side from the last corner to the first would be missed.
    const TDynCoordFArray outline = Closed(Node.first());
    for (const TDynCoordFArray& element : Section)
        for (const TMapCoordF& p : element)
            if (DistanceToLine(p, outline) <= cTouchDistance)
                return true;
    // The vertex check finds areas that merely adjoin, such as a vertex 1.8 from a side with no
    // common surface. This one finds areas that cross while the section's vertices all lie farther
    // than 2 from the sides.
    return !IntersectAreas(Section, Node, iaoIntersection).isEmpty();
}

// Null when there is no layer or application, or when the application does not offer this
// interface; the caller has to check.
IDaradGrfAppInterface* DaradApp()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    return dynamic_cast<IDaradGrfAppInterface*>(app.get());
}

} // namespace

TfrmCrossTest::TfrmCrossTest(QWidget* Owner) : TCrossTestDlg(Owner)
{
    setObjectName(ClassName);
    // Gives the parameter a value from the start, so the accident test has a distance to search in
    // even if no configuration is loaded.
    SetTestParam(cLocDist, cLocDistDefault);
}

TfrmCrossTest::~TfrmCrossTest() = default;

void TfrmCrossTest::Register()
{
    RegisterClassCreator(ClassName, [](QVariantMap&) { return TCrossTestDlg::Execute<TfrmCrossTest>(); });
}

void TfrmCrossTest::FormCreate()
{
    TCrossTestDlg::FormCreate();
    using TMethod = TTestResultType (TfrmCrossTest::*)(const QString&, const std::shared_ptr<IGrfObject>&, void*,
                                                       QString&, QString&);
    // Turns a member function into the callback AddTest expects. The callback keeps a plain
    // pointer to this dialog, so it must not be called after the dialog is gone.
    const auto method = [this](TMethod Test) -> TOnTestObject {
        return [this, Test](const QString& Name, const std::shared_ptr<IGrfObject>& Obj, void* Rec, QString& Error,
                            QString& Repair) { return (this->*Test)(Name, Obj, Rec, Error, Repair); };
    };
    // The two tests for accident records are offered in this application variant only; the two
    // section tests below are offered in every variant.
    if (AppVariantZefu()) {
        AddTest(
            ttDb, QStringLiteral("TestLokRedSite"), QStringLiteral("Lokalizace darad k redukované síti"),
            QStringLiteral("Lokalizace darad mimo lokalizační plochu k nejbližšímu uzlu"), taRepair,
            [this](const QString& Name, QObject* Owner, QWidget* Panel) { LocDistShowPanel(Name, Owner, Panel); },
            [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                LocDistLoadConfiguration(Name, Cfg, Section);
            },
            [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                LocDistSaveConfiguration(Name, Cfg, Section);
            },
            method(&TfrmCrossTest::TestLokRedukSite));
        AddTest(ttDb, QStringLiteral("NaplneniZraneni"), QStringLiteral("Doplnění rozsahu zranění nehody"),
                QStringLiteral("Nastavení položky \"zranění nehody\" z počtu zraněných"), taRepair, {}, {}, {},
                method(&TfrmCrossTest::TestNaplneniZraneni));
    }
    AddTest(ttDb, QStringLiteral("TestLokRedLinie"), QStringLiteral("Test liniových úseků redukované sítě"),
            QStringLiteral("Test korespondence propojení uzlů datově a graficky"), taRepair, {}, {}, {},
            method(&TfrmCrossTest::TestLokRedukLinie));
    AddTest(ttDb, QStringLiteral("TestLokRedArea"), QStringLiteral("Test plošných úseků redukované sítě"),
            QStringLiteral("Test korespondence propojení uzlů datově a graficky"), taRepair, {}, {}, {},
            method(&TfrmCrossTest::TestLokRedukArea));
}

// Sets up the files for a test of one level; ErrorText goes to SecondGrfFile for its message.
// False means that the graphic comparison cannot be made, and the tests then answer trOk unless
// they have found a bad shape before.
bool TfrmCrossTest::Prepare(uint16_t Level, QString& ErrorText)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app || !app->GetPrimaryDatabaseExists(Level))
        return false;
    // The database file is kept between calls and fetched again only when the level changes, since
    // a test runs once per object.
    if (Level != FDbFileLevel) {
        FDbFileLevel = Level;
        FDbFile = app->PrimaryActiveDatabase(Level, false, false);
    }
    // FDbFile is already set here. The section tests rely on this order: after a false from this
    // point on they can still read the record and report a malformed shape.
    if (!FGrfFile)
        return false;
    // The second instance belongs to one run of one file.
    FTmpGrf = SecondGrfFile(&ErrorText);
    return FTmpGrf && FDbFile;
}

// A field the table lacks is skipped silently, so the tests can write optional fields such as
// Lokalita or UpdateUser without asking first.
void TfrmCrossTest::SetValue(void* Rec, const char* Field, const QVariant& Value)
{
    if (const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr)
        if (source->FieldIndex(QLatin1String(Field)) >= 0)
            source->SetValue(Rec, QLatin1String(Field), Value);
}

// A missing data source, an empty value and text that is no number all give 0, so the caller
// cannot tell these from a stored 0.
int32_t TfrmCrossTest::IntValue(void* Rec, const char* Field)
{
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    return source ? source->GetValue(Rec, QLatin1String(Field)).toInt() : 0;
}

// Called after the changed fields are set. The time comes from the server service and the user
// from the administration service; if one is missing, its field keeps the old value and the other
// is still written.
void TfrmCrossTest::StampUpdate(void* Rec)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (asc)
        SetValue(Rec, "UpdateTime", double(asc->ServerTime()));
    if (admin)
        SetValue(Rec, "UpdateUser", admin->ActiveUser());
}

// Looks first for localisation areas holding the accident and compares their keys with the record.
// Only if there are none does it search for the nearest node. Red1 and r2 then hold the program's
// answer, which the closing block compares with the record once more for the plain test mode.
TTestResultType TfrmCrossTest::TestLokRedukSite(const QString&, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                                QString& ErrorText, QString& RepairText)
{
    ErrorText.clear();
    RepairText.clear();
    if (!Obj || Obj->GetLevel() != cLevelAccidents || !Prepare(cLevelAccidents, ErrorText))
        return trOk;
    const IidaDataSourcePtr source = FDbFile->GetDataSource();
    if (!source)
        return trOk;
    TTestResultType result = trOk;
    // FRed, Red1 and FDist are members filled by the reading callbacks and outlive the call.
    // Without the clearing, areas of the previous accident would count for this one.
    FRed.clear();
    Red1 = 0;
    int32_t r2 = 0;
    FCookie = Obj;
    const TMapCoordF at = Obj->GetOrigin();

    // Every localisation area that holds the accident, as the key it gives:
    // (0, node) for a node area, (first, second) for a section area.
    FTmpGrf->ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, {cLevelNodeAreas, cLevelSectionAreas}, roLevel,
                             Around(at, cAreaMargin), QString(), TMapSpread(), [this, &at](const IGrfObjectPtr& O) {
                                 const auto area = std::dynamic_pointer_cast<IObjArea>(O);
                                 // The rectangle only preselects; an area counts when the point
                                 // itself lies inside its elements.
                                 if (area && CoordInAreas(at, area->GetElements()))
                                     FRed.append({O->GetStore1(), O->GetStore2()});
                             });

    // An empty or non-numeric road kind becomes -1. Such an accident gets no message about
    // disagreeing areas and no closing summary, but the nearest-node search still applies to it.
    const QVariant kind = source->GetValue(Rec, QStringLiteral("DruhKomunikace"));
    bool numeric = false;
    const int k = kind.isValid() && !kind.isNull() ? kind.toInt(&numeric) : 0;
    const int roadKind = numeric ? k : -1;
    const int32_t recRed1 = IntValue(Rec, "Red1");
    const int32_t recRed2 = IntValue(Rec, "Red2");
    const QString id = source->GetValue(Rec, QStringLiteral("Id")).toString();
    // The order of the two numbers does not matter: a record 12.34 agrees with a section area
    // keyed (34, 12).
    const auto matches = [recRed1, recRed2](int32_t A, int32_t B) {
        return (A == recRed1 && B == recRed2) || (A == recRed2 && B == recRed1);
    };

    if (!FRed.isEmpty()) {
        bool agrees = false;
        for (const tRed& red : FRed)
            if (matches(red.Red1, red.Red2)) {
                agrees = true;
                break;
            }
        if (agrees) {
            // The record's own order is kept, so 12.34 is not turned into 34.12 just because the
            // area stores it that way.
            Red1 = recRed1;
            r2 = recRed2;
        } else {
            // Several areas may hold the accident. If none agrees with the record, the one read
            // first decides.
            Red1 = FRed.first().Red1;
            r2 = FRed.first().Red2;
        }
        if (!agrees && roadKind != -1) {
            ErrorText = Format(QStringLiteral("Lokalizace nehody (%s) %d.%d neodpovídá grafické lokalizaci"),
                               {id, recRed1, recRed2});
            if (RepairMode()) {
                // A zero first number marks a node. For (0, 7012) the deciding number is 7012 and
                // Lokalita becomes 2; for (250, 7100) it is 250 and Lokalita becomes 1. A deciding
                // number of 0 or less leaves Lokalita unchanged.
                const bool node = Red1 == 0;
                // A node is told by its number, a section by its first node.
                const int32_t deciding = node ? r2 : Red1;
                SetValue(Rec, "Red1", Red1);
                SetValue(Rec, "Red2", r2);
                SetValue(Rec, "DruhKomunikace", node ? cRoadNode : cRoadSection);
                if (deciding > 0)
                    SetValue(Rec, "Lokalita", deciding < cOutsideNodes ? 1 : 2);
                StampUpdate(Rec);
                QString suffix;
                if (node && roadKind == cRoadSection)
                    suffix = QStringLiteral(" - grafická lokalizace: křižovatka;  policie: úsek");
                else if (!node && roadKind == cRoadNode)
                    suffix = QStringLiteral(" - grafická lokalizace: úsek;  policie: křižovatka");
                RepairText = Format(QStringLiteral("opraveno na: %d.%d"), {Red1, r2}) + suffix;
                result = trRepair;
            }
        }
    } else {
        Red1 = 0;
        r2 = 0;
        // Larger than any distance the search can meet, as the radius is at most in the thousands,
        // so the first node read is always accepted.
        FDist = 2147483647.0;
        const double radius = TestParam(cLocDist).toDouble();
        FCookie = Obj;
        // The distance only sizes the rectangle and is not compared again, so a node near a corner
        // counts too: with 1000 it may lie up to about 1414 away.
        FTmpGrf->ReadObjectsRect(pmNone, QString(), TGrfKinds{1}, {cLevelNodes}, roLevel, Around(at, radius),
                                 QString(), TMapSpread(), [this, &at](const IGrfObjectPtr& O) {
                                     const TMapCoordF p = O->GetOrigin();
                                     double d = std::hypot(p.Y - at.Y, p.X - at.X);
                                     // Nodes at practically the same place all get distance 0.
                                     // With 0.00005 read first and 0.00002 second, both become 0
                                     // and the first one stays.
                                     if (d < cSamePlace)
                                         d = 0;
                                     // Of equal distances the node read first.
                                     if (d < FDist) {
                                         Red1 = O->GetStore2();
                                         FDist = d;
                                     }
                                 });
        if (Red1 == 0) {
            ErrorText = Format(QStringLiteral("Nejbližší uzel nehody nenalezen: %s"), {id});
            // Here the order counts: the nearest node n is stored as n.0, while an accident inside
            // a node area is stored as 0.n. A record 0.15 whose nearest node is 15 is therefore
            // still reported and becomes 15.0.
            result = trList;
        } else if (!(recRed1 == Red1 && recRed2 == 0)) {
            ErrorText = Format(QStringLiteral("Nehoda mimo lokalizační plochu: %s"), {id});
            if (RepairMode()) {
                SetValue(Rec, "Red1", Red1);
                SetValue(Rec, "Red2", 0);
                SetValue(Rec, "Lokalita", Red1 < cOutsideNodes ? 1 : 2);
                StampUpdate(Rec);
            }
            RepairText = Format(QStringLiteral("lokalizováno k uzlu: %d"), {Red1});
            result = trRepair;
        }
    }

    // Outside repair and select mode this replaces the message and result set above by one text
    // that sets the police's classification against the program's. Records that match in either
    // order keep the earlier result.
    if (!RepairMode() && !SelectMode() && roadKind != -1 && !matches(Red1, r2)) {
        const QString program = Red1 == 0 && r2 == 0 ? QStringLiteral("nenalezeno")
                                                      : Format(QStringLiteral("%d.%d"), {Red1, r2});
        const QString road = QStringLiteral("  (") + PolCodeText(QStringLiteral("p36"), roadKind) +
                             QStringLiteral(")");
        ErrorText = QStringLiteral("Nehoda č. <b>") + id + QStringLiteral("</b><br>") +
                    Format(QStringLiteral("Zatřídění dle policie: <b>%d.%d</b>%s<br>"), {recRed1, recRed2, road}) +
                    QStringLiteral("Zatřídění dle programu: <b>") + program + QStringLiteral("</b>");
        result = trList;
    }
    FCookie.reset();
    return result;
}

TTestResultType TfrmCrossTest::TestNaplneniZraneni(const QString&, const std::shared_ptr<IGrfObject>&, void*,
                                                   QString& ErrorText, QString& RepairText)
{
    // Offered with its captions; it checks and repairs nothing.
    ErrorText.clear();
    RepairText.clear();
    return trOk;
}

// Finds the nodes nearest to both ends of the line and compares them with the record. The shape is
// checked before the result of Prepare is used, because it needs the record but not the second
// graphic file.
TTestResultType TfrmCrossTest::TestLokRedukLinie(const QString&, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                                 QString& ErrorText, QString& RepairText)
{
    ErrorText.clear();
    RepairText.clear();
    if (!Obj || Obj->GetLevel() != cLevelSections || Obj->GetIdt().Kind != 2)
        return trOk;
    const bool ready = Prepare(cLevelSections, ErrorText);
    if (!FDbFile)
        return trOk;
    const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
    const TLines elements = line ? line->GetElements() : TLines();
    const int32_t recRed1 = IntValue(Rec, "Red1");
    const int32_t recRed2 = IntValue(Rec, "Red2");
    const QString idt = GrfIdtToStr(FDbFile->RowIdt(Rec));
    if (elements.size() != 1 || elements.first().size() < 2) {
        ErrorText = Format(QStringLiteral("Chybný linový objekt úseku (%d-%d, %s)"), {recRed1, recRed2, idt});
        return trList;
    }
    if (!ready)
        return trOk;
    IDaradGrfAppInterface* app = DaradApp();
    // A 0 stands for no node found, also when the application interface is missing; the section is
    // then listed and its record left alone.
    const int32_t a = app ? app->FindNearUzel(elements.first().first()) : 0;
    const int32_t b = app ? app->FindNearUzel(elements.first().last()) : 0;
    if (a == 0 || b == 0) {
        ErrorText = Format(cNodesNotFound, {recRed1, recRed2, idt});
        return trList;
    }
    // The direction counts here: a line drawn from node 8 to node 5 gives 8-5, so a record 5-8 is
    // reported and repair swaps its numbers.
    if (a == recRed1 && b == recRed2)
        return trOk;
    ErrorText = Format(cNotCorresponding, {recRed1, recRed2, a, b});
    if (RepairMode()) {
        SetValue(Rec, "Red1", a);
        SetValue(Rec, "Red2", b);
        StampUpdate(Rec);
        RepairText = QStringLiteral("opraveno");
    }
    // Returned outside repair mode too, then with an empty RepairText: the record differs but has
    // not been changed.
    return trRepair;
}

// Takes the node areas that touch the section area as its ends. As an area has no direction, the
// record's pair may stand in either order, unlike in the line test.
TTestResultType TfrmCrossTest::TestLokRedukArea(const QString&, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                                QString& ErrorText, QString& RepairText)
{
    ErrorText.clear();
    RepairText.clear();
    if (!Obj || Obj->GetLevel() != cLevelSectionAreas || Obj->GetIdt().Kind != 3)
        return trOk;
    const bool ready = Prepare(cLevelSectionAreas, ErrorText);
    if (!FDbFile)
        return trOk;
    const auto area = std::dynamic_pointer_cast<IObjArea>(Obj);
    const TLines elements = area ? area->GetElements() : TLines();
    const int32_t recRed1 = IntValue(Rec, "Red1");
    const int32_t recRed2 = IntValue(Rec, "Red2");
    const QString idt = GrfIdtToStr(FDbFile->RowIdt(Rec));
    if (elements.size() != 1 || elements.first().size() < 3) {
        ErrorText = Format(QStringLiteral("Chybný plošný objekt úseku (%d-%d, %s)"), {recRed1, recRed2, idt});
        return trList;
    }
    if (!ready)
        return trOk;
    int32_t u1 = 0;
    int32_t u2 = 0;
    int found = 0;
    FTmpGrf->ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, {cLevelNodeAreas}, roLevel,
                             Around(Bounds(elements), cNodeAreaMargin), QString(), TMapSpread(),
                             [&](const IGrfObjectPtr& O) {
                                 // The first two touching node areas count and later ones are
                                 // ignored, so the reading order decides between more than two.
                                 if (found >= 2)
                                     return;
                                 const auto node = std::dynamic_pointer_cast<IObjArea>(O);
                                 if (!node || !Touches(elements, node->GetElements()))
                                     return;
                                 (found == 0 ? u1 : u2) = O->GetStore2();
                                 ++found;
                             });
    if (found < 2) {
        ErrorText = Format(cNodesNotFound, {recRed1, recRed2, idt});
        return trList;
    }
    if ((u1 == recRed1 && u2 == recRed2) || (u1 == recRed2 && u2 == recRed1))
        return trOk;
    ErrorText = Format(cNotCorresponding, {recRed1, recRed2, u1, u2});
    if (RepairMode()) {
        // The pair is written in reading order. With a record 5-9 and the node areas 8 and 5 read
        // in turn, it becomes 8-5.
        SetValue(Rec, "Red1", u1);
        SetValue(Rec, "Red2", u2);
        StampUpdate(Rec);
        RepairText = QStringLiteral("opraveno");
    }
    return trRepair;
}

// Builds the label and the edit as children of Panel, which deletes them with itself. The edit
// shows the current parameter, so a distance loaded before the panel opens is taken over.
void TfrmCrossTest::LocDistShowPanel(const QString&, QObject*, QWidget* Panel)
{
    Panel->resize(Panel->width(), 53);
    auto* label = new QLabel(QStringLiteral("uzel hledat v okolí [m]:"), Panel);
    label->setObjectName(QStringLiteral("LocDistLbl"));
    label->move(50, 31);
    // The edit starts 8 pixels behind the measured text, so a longer caption or another font does
    // not run under it: a width of 100 puts it at 158.
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    auto* edit = new TcrNumericEdit(Panel);
    edit->setObjectName(QStringLiteral("LocDistEdi"));
    edit->SetNumberType(ntInteger);
    edit->SetDecimal(0);
    edit->SetMinValue(cLocDistMin);
    edit->SetMaxValue(cLocDistMax);
    edit->setToolTip(QStringLiteral("okolí pro hledání nejbližšíhi uzlu [m]"));
    edit->setGeometry(50 + textWidth + 8, 27, 60, edit->sizeHint().height());
    edit->SetValue(TestParam(cLocDist));
    LocDistEdit = edit;
    // textEdited comes only from the user's typing, so SetValue calls do not write back through
    // it. editingFinished takes the text once more when the edit is left or Enter is pressed.
    QObject::connect(edit, &QLineEdit::textEdited, this, [this, edit] { DbLocalizeObject(edit); });
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit] { DbLocalizeObject(edit); });
}

void TfrmCrossTest::DbLocalizeObject(QObject* Sender)
{
    auto* edit = dynamic_cast<TcrNumericEdit*>(Sender);
    if (!edit)
        return;
    // Text that cannot be read leaves the last distance in force. While 500 is being typed, 5 and
    // 50 are both stored as 100 and only the third digit gives 500; the text in the edit is not
    // altered here.
    const QVariant value = edit->ParseText(edit->text());
    if (!value.isValid())
        return;
    // A value outside the edit's limits is taken at the nearer limit.
    SetTestParam(cLocDist, std::clamp(value.toInt(), cLocDistMin, cLocDistMax));
}

void TfrmCrossTest::LocDistLoadConfiguration(const QString&, const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a configuration the default applies. The edit exists only once its panel was shown;
    // if it is there it is refreshed, so loading works before and after the panel is built.
    SetTestParam(cLocDist, Cfg ? Cfg->ReadInteger(Section, cLocDistKey, cLocDistDefault) : cLocDistDefault);
    if (LocDistEdit)
        LocDistEdit->SetValue(TestParam(cLocDist));
}

void TfrmCrossTest::LocDistSaveConfiguration(const QString&, const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (Cfg)
        Cfg->WriteInteger(Section, cLocDistKey, TestParam(cLocDist).toInt());
}

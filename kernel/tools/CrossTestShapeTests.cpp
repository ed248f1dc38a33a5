// The cross test's tests of an object's geometry: the plausibility of its
// shape attributes by kind, a self-crossing or self-touching outline of an
// area, repeated points of lines and areas (repaired), overlaps with objects
// of the same kind and level, and lines or areas of several elements. Texts
// of one object are joined with "; ".
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/SweepLine.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <cmath>

namespace {

// The angle checks work in radians although their messages speak of degrees, so this is the upper
// bound behind the texts about 360°.
constexpr double cTwoPi = 6.283185307179586;
// Serves as the smallest accepted scale and font size, and as the per-axis tolerance within which
// two dimension points count as the same.
constexpr double cZero = 0.0001;
// Bounds skew and proportion by absolute value; exactly 1000 still passes.
constexpr double cExtreme = 1000;
// Overlaps of at most this share are not reported.
constexpr double cNoOverlap = 0.001;

// Both keys hold working data on the tested object itself while TestGrfIntersection reads its
// candidates. They must be emptied after use, because counting goes on from whatever is stored.
const QString cIntersectionCount = QStringLiteral("TestGrfIntersectionCount");
const QString cIntersectionName = QStringLiteral("TestGrfIntersectionName");

// A value that is not a number lies outside every range.
bool AngleOutside(double Angle)
{
    // Both ends are allowed, so a full turn passes. Keep the negated form: with "Angle < 0 ||
    // Angle > cTwoPi" both comparisons are false for a value that is not a number, and it would
    // pass.
    return !(Angle >= 0 && Angle <= cTwoPi);
}
bool ZeroScale(double Scale)
{
    // The sign is dropped, so a mirrored scale of -1 passes, while 0.00005 or a value that is not
    // a number is reported.
    return !(std::fabs(Scale) >= cZero);
}
bool Extreme(double Value)
{
    return !(std::fabs(Value) <= cExtreme);
}

// The condition is worked out by the caller before the call, so everything it reads must already
// be known to exist. Texts pass through UTF-8 because the literals contain Czech letters.
void Add(QStringList& Texts, bool Failed, const char* Text)
{
    if (Failed)
        Texts << QString::fromUtf8(Text);
}

// The elements of a line or an area; empty for other kinds.
TLines ElementsOf(const IGrfObjectPtr& Obj)
{
    // The choice goes by the interface the object offers, not by the kind in its identifier. A
    // null object fails both casts and gives an empty list too.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        return line->GetElements();
    if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
        return area->GetElements();
    return {};
}

// Appends one text for each element with fewer than Least points, numbering elements from 1. With
// Least 3 and element sizes 5, 1 and 2, elements 2 and 3 are reported.
void ElementTexts(QStringList& Texts, const TLines& Elements, int Least, const char* Text)
{
    // The loop below finds nothing in an empty list, so without this branch a line or area with no
    // elements would pass.
    if (Elements.isEmpty()) {
        Texts << QStringLiteral("neobsahuje žádný element");
        return;
    }
    for (int i = 0; i < Elements.size(); ++i)
        if (Elements[i].size() < Least)
            Texts << QStringLiteral("element č. ") + QString::number(i + 1) + QString::fromUtf8(Text);
}

// Sums the points over the elements, so sizes 5 and 4 give 9. The duplicate test compares two such
// sums to see whether cleaning an area removed anything.
int CoordCount(const TLines& Elements)
{
    int n = 0;
    for (const TDynCoordFArray& e : Elements)
        n += int(e.size());
    return n;
}

// Falls back to the identifier as text when there is no layer or the layer gives an empty name.
// Obj must not be null, since its identifier is read directly.
QString NameOf(const IGrfObjectPtr& Obj)
{
    const ILayerGRFPtr layer = GrfLayer();
    const QString name = layer ? layer->ObjectName(std::static_pointer_cast<IMapObject>(Obj)) : QString();
    return name.isEmpty() ? GrfIdtToStr(Obj->GetIdt()) : name;
}

} // namespace

// Picks the checks by the kind in the identifier, then casts to the matching interface. Findings
// are collected, so one object can report several at once. If a cast fails, the object passes,
// except for kinds 2 and 3, where the empty element list is itself reported.
TTestResultType TCrossTestDlg::TestGrfDescription(const QString&, const IGrfObjectPtr& Obj, void*,
                                                  QString& ErrorText, QString&)
{
    if (!Obj)
        return trOk;
    QStringList texts;
    switch (Obj->GetIdt().Kind) {
    case 1:
        if (const auto p = std::dynamic_pointer_cast<IObjPoint>(Obj)) {
            Add(texts, AngleOutside(p->GetRotation()), "natočení není 0 - 360°");
            Add(texts, ZeroScale(p->GetYZoom()), "Zvětšení v ose Y je nulové");
            Add(texts, ZeroScale(p->GetXZoom()), "Zvětšení v ose X je nulové");
            Add(texts, Extreme(p->GetSkew()), "Zešikmení je extrémní");
        }
        break;
    case 2:
        ElementTexts(texts, ElementsOf(Obj), 2, " netvoří linii");
        break;
    case 3:
        ElementTexts(texts, ElementsOf(Obj), 3, " netvoří plochu");
        break;
    case 4:
        if (const auto t = std::dynamic_pointer_cast<IObjTextEx>(Obj)) {
            Add(texts, t->GetText().isEmpty(), "prázdný text");
            Add(texts, AngleOutside(t->GetRotation()), "natočení není 0 - 360°");
            // The size is compared with its sign, so a negative height is reported as well as a
            // zero one, unlike the scales, which go through ZeroScale.
            Add(texts, !(t->GetHeight().Size >= cZero), "Velikost fontu je nulová");
            Add(texts, Extreme(t->GetProportion()), "Protažení je extrémní");
            Add(texts, Extreme(t->GetSkew()), "Zešikmení je extrémní");
        }
        break;
    // Both kinds are read through the same arc interface. The start and end angles are checked
    // each on its own; their order is not compared.
    case 5:
    case 9:
        if (const auto a = std::dynamic_pointer_cast<IObjArcShape>(Obj)) {
            Add(texts, !(a->GetAxisB() > 0), "poloosa B není kladná");
            Add(texts, !(a->GetAxisA() > 0), "poloosa A není kladná");
            Add(texts, AngleOutside(a->GetRotation()), "natočení není 0 - 360°");
            Add(texts, AngleOutside(a->GetStartAngle()), "počáteční úhel není 0 - 360°");
            Add(texts, AngleOutside(a->GetEndAngle()), "koncový úhel není 0 - 360°");
        }
        break;
    case 6:
        if (const auto d = std::dynamic_pointer_cast<IObjDimension>(Obj)) {
            const TMapCoordF a = d->GetPointA();
            const TMapCoordF b = d->GetPointB();
            // Both axes must agree for the points to count as the same: (0, 0) and (0, 5) pass,
            // because Y differs by 5.
            Add(texts, std::fabs(a.X - b.X) < cZero && std::fabs(a.Y - b.Y) < cZero, "shodné kótovací body");
        }
        break;
    case 7:
        if (const auto p = std::dynamic_pointer_cast<IObjPicture>(Obj)) {
            const IPicturePtr picture = p->GetPicture();
            // The picture must be known to exist before its width and height are asked for.
            if (!picture)
                texts << QStringLiteral("prázdná obrázek");
            else
                Add(texts, picture->Width() <= 0 || picture->Height() <= 0, "rozměry obrázku jsou nulové");
            Add(texts, AngleOutside(p->GetRotation()), "natočení není 0 - 360°");
            Add(texts, ZeroScale(p->GetHeight()), "Zvětšení v ose Y je nulové");
            Add(texts, ZeroScale(p->GetWidth()), "Zvětšení v ose X je nulové");
            Add(texts, Extreme(p->GetSkew()), "Zešikmení je extrémní");
        }
        break;
    case 8:
        // Counts the members only; their own geometry is not examined here.
        if (const auto g = std::dynamic_pointer_cast<IObjGroup>(Obj))
            Add(texts, g->GetObjectCount() == 0, "prázdná skupina");
        break;
    default:
        texts << QStringLiteral("neznámý druh objektu");
        break;
    }
    // Joining an empty list gives an empty string, which is what the return below takes as a pass.
    ErrorText = texts.join(QStringLiteral("; "));
    return ErrorText.isEmpty() ? trOk : trList;
}

// Works in one of two modes held in FTypeCrossMode: 0 reports crossings, 1 reports touches. The
// outline is only examined, never changed, so the result is a pass or a listing.
TTestResultType TCrossTestDlg::TestGrfCrossingArea(const QString&, const IGrfObjectPtr& Obj, void*,
                                                   QString& ErrorText, QString&)
{
    if (!Obj || Obj->GetIdt().Kind != 3)
        return trOk;
    const TLines elements = ElementsOf(Obj);
    QStringList texts;
    ElementTexts(texts, elements, 3, " netvoří plochu");
    // The sweep runs only when each element has at least three points; otherwise the texts
    // gathered so far are the whole result.
    if (texts.isEmpty()) {
        TSweepLine sweep;
        // The order matters: the contour is added, then swept, and only then are the crosses read.
        sweep.AddContour(elements, true);
        sweep.MakeSweep();
        const TCrosses crosses = sweep.Crossing();
        if (!crosses.isEmpty()) {
            int crossings = 0;
            // The list also holds contacts other than real crossings, so those are counted apart.
            // Three entries with one ctCross are reported in mode 0 and pass in mode 1. Two
            // entries with no ctCross pass in mode 0 and are reported in mode 1, provided the area
            // has a single element.
            for (const TCross& c : crosses)
                if (c.CrossType == ctCross)
                    ++crossings;
            const QString idt = GrfIdtToStr(Obj->GetIdt());
            if (FTypeCrossMode == 0 && crossings > 0)
                texts << QStringLiteral("Plošný objekt (") + idt + QStringLiteral(") obsahuje křížení");
            else if (FTypeCrossMode == 1 && crossings == 0 && elements.size() == 1)
                texts << QStringLiteral("Plošný objekt (") + idt + QStringLiteral(") obsahuje dotyk");
        }
    }
    ErrorText = texts.join(QStringLiteral("; "));
    return ErrorText.isEmpty() ? trOk : trList;
}

// Builds the two mode buttons as children of Panel, which therefore owns them.
// CrossingAreaLoadConfiguration finds them again by object name, so a name changed here must be
// changed there too.
void TCrossTestDlg::CrossingAreaShowPanel(const QString&, QObject*, QWidget* Panel)
{
    Panel->resize(Panel->width(), 52);
    auto* group = new QButtonGroup(Panel);
    const auto radio = [&](const char* Name, const char* Caption, int Left, int Width, const char* Hint, int Tag) {
        auto* button = new QRadioButton(QString::fromUtf8(Caption), Panel);
        button->setObjectName(QString::fromLatin1(Name));
        button->setGeometry(Left, 30, Width, button->sizeHint().height());
        button->setToolTip(QString::fromUtf8(Hint));
        button->setChecked(FTypeCrossMode == Tag);
        // The tag doubles as the button's id in the group, which is how a click delivers the new
        // value of FTypeCrossMode.
        group->addButton(button, Tag);
    };
    radio("CrossingRad", "křížení", 15, 150, "testuje křížení v popisu plochy ", 0);
    radio("TouchRad", "dotyk", 110, 75, "testuje pouze dotyk v 1.elementu popisu plochy (bez křížení)", 1);
    // The signal comes from clicks only, so checking a button from code, as loading does, does not
    // write the mode back.
    connect(group, &QButtonGroup::idClicked, this, [this](int Tag) { FTypeCrossMode = uint8_t(Tag); });
}

void TCrossTestDlg::CrossingAreaLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg,
                                                  const QString& Section)
{
    // Without a storage the mode returns to 0, the crossing mode.
    FTypeCrossMode = Cfg ? Cfg->ReadByte(Section, TestName, 0) : 0;
    // The panel may not have been built yet; then no button is found and only the mode is set,
    // which CrossingAreaShowPanel reads when it creates the buttons.
    if (auto* b = findChild<QRadioButton*>(FTypeCrossMode == 1 ? QStringLiteral("TouchRad")
                                                                : QStringLiteral("CrossingRad")))
        b->setChecked(true);
}

void TCrossTestDlg::CrossingAreaSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg,
                                                  const QString& Section)
{
    // The section and the test's name form the same key that loading reads.
    if (Cfg)
        Cfg->WriteByte(Section, TestName, FTypeCrossMode);
}

// Cleans a duplicate of the object and compares point counts: 5 points in the object and 4 in the
// copy mean one was repeated. The object itself stays untouched until a repair is wanted.
// ErrorText must arrive empty, since it also serves as the sign that something was found.
TTestResultType TCrossTestDlg::TestGrfRemDuplPoints(const QString&, const IGrfObjectPtr& Obj, void*,
                                                    QString& ErrorText, QString& RepairText)
{
    if (!Obj)
        return trOk;
    const QString idt = GrfIdtToStr(Obj->GetIdt());
    TLines repaired;
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj); line && Obj->GetIdt().Kind == 2) {
        const auto copy = std::dynamic_pointer_cast<IObjLine>(Obj->Duplicate());
        // Correct runs on the copy and has to come before the counts are compared. A copy that is
        // missing, empty or cannot be corrected ends the test, so its elements never reach the
        // repair.
        if (!copy || copy->GetElementCount() == 0 || !copy->Correct()) {
            ErrorText = QStringLiteral("neobsahuje žádný element");
            return trList;
        }
        if (line->GetTotalCoordCount() != copy->GetTotalCoordCount())
            ErrorText = QStringLiteral("Liniový objekt (") + idt + QStringLiteral(") obsahuje duplicity");
        repaired = copy->GetElements();
    } else if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj); area && Obj->GetIdt().Kind == 3) {
        const auto copy = std::dynamic_pointer_cast<IObjArea>(Obj->Duplicate());
        if (!copy || copy->GetElementCount() == 0) {
            ErrorText = QStringLiteral("neobsahuje žádný element");
            return trList;
        }
        // Nothing is taken from this call itself; whether points went away shows only in the
        // totals compared next.
        copy->RemDuplPoints();
        if (CoordCount(area->GetElements()) != CoordCount(copy->GetElements()))
            ErrorText = QStringLiteral("Plošný objekt (") + idt + QStringLiteral(") obsahuje duplicity");
        repaired = copy->GetElements();
    } else {
        return trOk;
    }
    if (ErrorText.isEmpty())
        return trOk;
    // Outside repair mode the duplicates are listed and the cleaned elements are dropped with the
    // copy.
    if (!RepairMode())
        return trList;
    // The same kind and cast conditions as above choose the target, so the cleaned elements go
    // back to the interface they were taken from. Only the object in memory is changed here.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj); line && Obj->GetIdt().Kind == 2)
        line->SetElements(repaired);
    else if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
        area->SetElements(repaired);
    RepairText = QStringLiteral("opraveno");
    return trRepair;
}

// The reading callback below notes each hit in the object's application data, and the message is
// built from those notes once reading ends. Groups are not tested.
TTestResultType TCrossTestDlg::TestGrfIntersection(const QString&, const IGrfObjectPtr& Obj, void*,
                                                   QString& ErrorText, QString&)
{
    if (!Obj || Obj->GetIdt().Kind == 8 || !FGrfFile)
        return trOk;
    const IGrfFilePtr file = SecondGrfFile();
    if (!file)
        return trOk;
    const TGrfIdt idt = Obj->GetIdt();
    // Only nearby objects of the same kind and level are candidates.
    file->ReadObjectsRect(pmProgress, QStringLiteral("Průniky"), TGrfKinds{idt.Kind}, {idt.Level}, roLevel,
                              Obj->Rect(0), QString(), TMapSpread(), [&Obj, &idt](const IGrfObjectPtr& Other) {
                                  // The second file is the same table, so the tested object can
                                  // turn up among its own candidates and would overlap itself.
                                  if (SameGrfIdt(Other->GetIdt(), idt))
                                      return;
                                  const double overlap = Obj->Overlap(*Other);
                                  // A share of exactly 0.001 is ignored. An overlap that is not a
                                  // number is kept and counted, which is why it needs its own
                                  // condition: the comparison alone would discard it.
                                  if (!(overlap > cNoOverlap) && !std::isnan(overlap))
                                      return;
                                  // Missing data converts to 0, so the first hit stores 1.
                                  const int count = Obj->GetAppData(cIntersectionCount).toInt();
                                  Obj->SetAppData(cIntersectionCount, QString::number(count + 1));
                                  // Each hit overwrites the name and share, which is enough
                                  // because they are shown only when there was a single hit. A
                                  // share of 0.25 is written as 25 percent.
                                  Obj->SetAppData(cIntersectionName,
                                                  NameOf(Other) + QStringLiteral(" (") +
                                                      FloatToStrGrouped(1, false, overlap * 100) +
                                                      QStringLiteral("%)"));
                              });
    const QString count = Obj->GetAppData(cIntersectionCount);
    if (count.isEmpty())
        return trOk;
    if (count != QLatin1String("1"))
        ErrorText = QStringLiteral("Průnik s objekty (") + count + QStringLiteral(")");
    else
        ErrorText = QStringLiteral("Průnik s objektem ") + Obj->GetAppData(cIntersectionName);
    // Without this reset a second run over the same object would count on from the old number,
    // turning 2 hits into 4.
    Obj->SetAppData(cIntersectionCount, QString());
    Obj->SetAppData(cIntersectionName, QString());
    return trList;
}

// Keeps one extra handle open on the table of FGrfFile and reuses it from object to object, so the
// table is not reopened for each one. It is replaced once FGrfFile is a different file.
IGrfFilePtr TCrossTestDlg::SecondGrfFile(QString* Error)
{
    if (FSecondGrf && FSecondGrfOf.lock() == FGrfFile)
        return FSecondGrf;
    // The handle to the former file is closed and released before another is opened, so at most
    // one is held.
    if (FSecondGrf)
        FSecondGrf->Close();
    FSecondGrf.reset();
    if (!FGrfFile)
        return nullptr;
    TIdaError error;
    FSecondGrf = TGrfFile::Open(FGrfFile->GetDatabaseName(), FGrfFile->GetTableName(), FGrfFile->GetPassword(),
                                false, error);
    // The handle stays null after a failure, so the next call tries to open again. Error is
    // optional; TestGrfIntersection passes none and lets the object pass.
    if (!FSecondGrf) {
        if (Error)
            *Error = IdaErrorToStr(error);
        return nullptr;
    }
    // Recorded only after a successful opening. FSecondGrfOf is a weak reference, so it does not
    // keep the former file alive.
    FSecondGrfOf = FGrfFile;
    return FSecondGrf;
}

// A line or area reports its own number of elements, while a group reports how many of its members
// have more than one. Other kinds pass.
TTestResultType TCrossTestDlg::TestGrfMultiElements(const QString&, const IGrfObjectPtr& Obj, void*,
                                                    QString& ErrorText, QString&)
{
    if (!Obj)
        return trOk;
    const uint8_t kind = Obj->GetIdt().Kind;
    if (kind == 2 || kind == 3) {
        const int count = int(ElementsOf(Obj).size());
        if (count > 1)
            ErrorText = QStringLiteral("obsahuje ") + QString::number(count) + QStringLiteral(" elementů");
    } else if (kind == 8) {
        if (const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj)) {
            int count = 0;
            // Only direct members are looked at; a group within the group is not entered. A line
            // of 3 elements, a line of 1 and an area of 2 give a count of 2.
            for (const IGrfObjectPtr& member : group->GetObjects()) {
                // A null member gets kind 0 and so is skipped before ElementsOf is called.
                const uint8_t k = member ? member->GetIdt().Kind : 0;
                if ((k == 2 || k == 3) && ElementsOf(member).size() > 1)
                    ++count;
            }
            if (count > 0)
                ErrorText = QStringLiteral("obsahuje ") + QString::number(count) +
                            QStringLiteral(" objektů z více elemnenty");
        }
    }
    return ErrorText.isEmpty() ? trOk : trList;
}

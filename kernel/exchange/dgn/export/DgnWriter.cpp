/*
 * Writes kernel map objects into a DGN file. The constructor creates the file; then the header,
 * colour table and level names go out, and WriteObject is called per object. WriteObject applies
 * the object's style to a copy, turns it into one element through ConvertObject or, with ObjToCell
 * set, through the pieces the object draws, and writeElement puts it in the file. Conversions
 * share FDgnSettings, FDgnPalette, FLevelLinks and FProjection, so header, palette and scale must
 * be in place before the first object. Point definitions are written while the point using them is
 * being converted, hence ahead of it. Close or Discard ends the file together with its database
 * link.
 */
#include "kernel/exchange/dgn/export/DgnWriter.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/CanvasGeometry.h"
#include "kernel/display/MapProjection.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapCanvasGroup.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// The four placeholders are filled in order by the constructor: format name, folder, file name and
// the reason from WriteFailure().
const QString tDgnWriter::MsgOpenError = QStringLiteral(
    "<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
// Appended directly to an object's name, so the leading space is part of the message.
const QString tDgnWriter::MsgNotExportable = QStringLiteral(" nelze exportovat");

namespace {

// These are compared with GetKind(), so they have to equal the kernel's kind numbers and cannot be
// renumbered here. Kinds without an entry fall to the default branch of ConvertObject and give no
// element.
enum : uint8_t {
    okPoint = 1,
    okLine = 2,
    okArea = 3,
    okText = 4,
    okEllipse = 5,
    okDimension = 6,
    okGroup = 8,
    okArc = 9,
};

// Stands in for a colour number that lies outside the configuration's palette, and serves as the
// neutral colour of the font when text lines are only being measured.
constexpr uint32_t OpaqueBlackColor = 0xFF000000u;
// Used both for the writer's own projection and for the one in drawnObjects, so widths and sizes
// turned into pixels agree between the two.
constexpr double ExportDpi = 96;

// The conversions overwrite colours, widths and heights with their DGN values, so they work on a
// duplicate; mapping the same object twice would shift its colours again. Gives null when the
// duplicate is not a T. Obj itself must not be null.
template <class T>
std::shared_ptr<T> copyOf(const IGrfObjectPtr& Obj)
{
    return std::dynamic_pointer_cast<T>(Obj->Duplicate());
}

// The ring's area, whatever its direction.
double ringArea(const TDynCoordFArray& Ring)
{
    // Shoelace sum; the index wraps so the last point joins the first, and a ring that repeats its
    // first point gains nothing from it. The square (0,0), (10,0), (10,10), (0,10) sums to 200 and
    // gives 100; the reverse direction sums to -200 and gives 100 too. An empty ring gives 0.
    double a = 0;
    for (qsizetype i = 0, n = Ring.size(); i < n; ++i) {
        const TMapCoordF& p = Ring[i];
        const TMapCoordF& q = Ring[(i + 1) % n];
        a += p.Y * q.X - q.Y * p.X;
    }
    return std::abs(a) / 2;
}

// Brings an angle into a single positive turn so that two angles can be compared. fmod keeps the
// sign, so -π/2 stays negative and becomes 3π/2, while 2π becomes 0.
double normalized(double A)
{
    A = std::fmod(A, 2 * M_PI);
    return A < 0 ? A + 2 * M_PI : A;
}

} // namespace

tDgnWriter::tDgnWriter(const QString& aFileName)
    : tDGNFile(aFileName), FDbLink(Map ? Map->GetIda() : nullptr, aFileName)
{
    // When the file cannot be created the constructor throws, so no writer exists and its
    // destructor does not run.
    if (!CreateFile()) {
        const QFileInfo fi(aFileName);
        throw EMsg(MsgOpenError, {QStringLiteral("DGN"), fi.path(), fi.fileName(), WriteFailure()});
    }
    AllocBuffer();
    // The projection has to exist before SetScale, which works on it without a check.
    FProjection = TMapProjection::Create(100, 100);
    SetScale(200);
}

tDgnWriter::~tDgnWriter()
{
    // The result of this closing is lost. A caller that must know whether the drawing was
    // completed calls Close itself.
    if (FileIsOpen())
        Close();
}

void tDgnWriter::SetMakeDbLink(bool Value) { FDbLink.SetMakeDbLink(Value); }

double tDgnWriter::Scale() const { return FProjection->Scale(); }

void tDgnWriter::SetScale(double Value)
{
    // A scale of zero or less falls back to 200, the same value the constructor starts with.
    FProjection->SetProjection(ExportDpi, TMapCoordF(0, 0), Value > 0 ? Value : 200, 0);
}

bool tDgnWriter::Close()
{
    // The link is closed before the drawing because its failure decides the drawing's fate: only
    // with complete tables is the file kept. The buffer is released on both paths.
    if (!FDbLink.Close()) {
        // The elements link to records the tables do not hold whole.
        tDGNFile::Discard();
        FreeBuffer();
        return false;
    }
    const bool ok = tDGNFile::Close();
    FreeBuffer();
    return ok;
}

// ---- the file in its order ----------------------------------------------------

bool tDgnWriter::WriteFileHdr(QString& Error)
{
    Error.clear();
    if (!WriteBinHdr(deuM)) {
        Error = DgnErrWrite;
        return false;
    }
    FIdEntity = 0;
    tDgnHeader hdr;
    hdr.SetSettings(&FDgnSettings);
    hdr.SetSubDirDb(FSubDirDb.left(255));
    const int start = FilePosition();
    // The saving callback shared by the header, palette and level writers: position -1 appends at
    // the current place, while another value overwrites bytes already written there.
    const tSaveDgnData save = [this](const tDgnData& d, int at) {
        return at == -1 ? WriteData(d) : WriteData(d.constData(), int(d.size()), at);
    };
    if (!hdr.SaveToFile(save, Error) || Failed()) {
        // Takes the file back to where this part began, so a failed save leaves no partial element
        // behind.
        CutBack(start);
        if (Error.isEmpty())
            Error = DgnErrWrite;
        return false;
    }
    // From here the settings describe the elements that follow. make() hands each element the
    // address of this same object, so this method has to run before objects are converted.
    FDgnSettings.CoordKind = FCoordKind;
    FDgnSettings.HeightKoefTxt = HeightKoefTxt;
    FDgnSettings.WidthKoefTxt = WidthKoefTxt;
    FDgnSettings.MoveYKoefTxt = MoveYKoefTxt;
    FDgnSettings.MoveXKoefTxt = MoveXKoefTxt;
    // Coordinates go out in millimetres of the map's metre.
    tDgnUnits units;
    units.UorPerSub = 1000;
    units.SubPerMaster = 1;
    units.NameOfMaster = QStringLiteral("m");
    units.NameOfSub = QStringLiteral("mm");
    FDgnSettings.SetUnits(units);
    return true;
}

bool tDgnWriter::WritePalette(const IObjPalettePtr& aPalette, uint32_t aBackgroundColor, QString& Error)
{
    Error.clear();
    // Without a palette FDgnPalette is left as it is; while it is empty, DgnColorOf keeps the
    // objects' own colour numbers instead of searching for the nearest colour.
    if (!aPalette)
        return true;
    // The palette is the graphic-file cache's shared definition: the colour
    // table gets a copy, cut to what the table holds.
    auto copy = std::make_shared<TObjPalette>();
    copy->Clear();
    TPalette colours = aPalette->GetPalette();
    // One entry of the table is taken by the background, which leaves entries 1 to 255 for
    // colours: a palette of 300 loses its last 45.
    if (colours.size() > 255)
        colours = colours.mid(0, 255);
    copy->SetPalette(colours);
    // DgnColorOf and the drawing canvas look colours up in this list, so it must hold the same
    // colours in the same order as the table written below, and must be set before objects are
    // converted.
    FDgnPalette = colours;
    tDgnColorPalette table;
    table.SetSettings(&FDgnSettings);
    table.SetBackgroundColor(aBackgroundColor);
    table.LoadGrfObject(std::static_pointer_cast<INVObject>(copy));
    const int start = FilePosition();
    const tSaveDgnData save = [this](const tDgnData& d, int at) {
        return at == -1 ? WriteData(d) : WriteData(d.constData(), int(d.size()), at);
    };
    if (!table.SaveToFile(save, Error) || Failed()) {
        CutBack(start);
        if (Error.isEmpty())
            Error = DgnErrWrite;
        return false;
    }
    return true;
}

bool tDgnWriter::WriteLevels(QString& Error)
{
    Error.clear();
    tDgnLevelName names;
    names.SetSettings(&FDgnSettings);
    for (const TLevelLinkRec& l : FLevelLinks)
        names.AddLevel(l.DGNLevelNumber, l.GrfLevel.Name);
    const int start = FilePosition();
    const tSaveDgnData save = [this](const tDgnData& d, int at) {
        return at == -1 ? WriteData(d) : WriteData(d.constData(), int(d.size()), at);
    };
    if (!names.SaveToFile(save, Error) || Failed()) {
        CutBack(start);
        if (Error.isEmpty())
            Error = DgnErrWrite;
        return false;
    }
    return true;
}

void tDgnWriter::Discard()
{
    // The outcome of closing the link does not matter here, since the drawing is dropped anyway.
    FDbLink.Close();
    tDGNFile::Discard();
    FreeBuffer();
}

bool tDgnWriter::writeElement(tDgnDisplayElement& Element, QString& Error)
{
    Error.clear();
    // The element is laid out in memory first, its headers corrected there,
    // and reaches the file whole: the file never sees half an element, and
    // a cell costs no rewrites of the file.
    const int base = FilePosition();
    QByteArray bytes;
    int pos = 0;
    // Positions come in as file positions and are shifted by base into the buffer: with base 5000,
    // a rewrite at 5004 lands at byte 4. A position before the element or past its end is refused,
    // so no gap can arise. Only appending moves pos; a rewrite leaves it where it was.
    const tSaveDgnData save = [&](const tDgnData& d, int at) {
        const int where = at == -1 ? pos : at - base;
        if (where < 0 || where > bytes.size())
            return false;
        if (where + d.size() > bytes.size())
            bytes.resize(where + d.size());
        bytes.replace(where, d.size(), d);
        if (at == -1)
            pos = where + int(d.size());
        return true;
    };
    // While the element saves itself it must see positions in the buffer as if they were in the
    // file, so both callbacks are redirected.
    Element.SetGetDgnPosition([&] { return base + pos; });
    Element.SetSetDgnPosition([&](int p) { pos = p - base; });
    bool ok = Element.SaveToFile(save, Error);
    // The callbacks above refer to local variables of this method and must be replaced before it
    // returns, whether or not the save succeeded.
    Element.SetGetDgnPosition([this] { return FilePosition(); });
    Element.SetSetDgnPosition([this](int p) { SetPosition(p); });
    // The finished bytes go out in portions of at most DgnFlushAt, the last one being whatever
    // remains. After a failed save the loop is not entered.
    for (int at = 0; ok && at < bytes.size(); at += DgnFlushAt)
        ok = WriteData(bytes.constData() + at, int(std::min<qsizetype>(DgnFlushAt, bytes.size() - at)));
    if (!ok || Failed()) {
        CutBack(base);
        if (Error.isEmpty())
            Error = DgnErrWrite;
        return false;
    }
    Error.clear();
    return true;
}

// Tells whether a point may be written as a reference to its definition even when ObjToCell is
// set. Its own outline or filling attributes, attached attributes, a cross-out or parameters make
// it differ from the bare definition, so such a point is drawn out instead.
bool tDgnWriter::plainPoint(const IGrfObjectPtr& GrfObj) const
{
    if (GrfObj->GetKind() != okPoint || PointToCell)
        return false;
    const auto p = std::dynamic_pointer_cast<IObjPoint>(GrfObj);
    if (!p)
        return false;
    const TOwnAttribs a = p->GetOwnAttribs();
    const bool own = a.UseOutlineWidth || a.UseOutlineColor || a.UseOutlineOpacity || a.UseFillingColor ||
                     a.UseFillingOpacity;
    return !own && GrfObj->GetAttributeCount() == 0 && GrfObj->GetCrossOut().Kind == ckNone &&
           p->GetParameterCount() == 0;
}

bool tDgnWriter::WriteObject(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg, QString& Error)
{
    Error.clear();
    // True means that the export may go on, not that something was written: null objects, objects
    // that draw nothing and those reported as not exportable also return true. False comes only
    // from a failed write.
    if (!GrfObj)
        return true;
    // The object's first style decides its look; it is applied to a copy,
    // for the source object belongs to its reader. Without a style the
    // conversions' own copies serve.
    IGrfObjectPtr obj = GrfObj;
    const TGrfStyles styles = GrfObj->GetStyles();
    if (!styles.isEmpty() && !styles.first().Style.isEmpty()) {
        obj = std::dynamic_pointer_cast<IGrfObject>(GrfObj->Duplicate());
        if (!obj)
            return true;
        tAttributeLinkage().AtribFromGrf(*obj, Cfg);
    }

    tDgnDisplayElementPtr element;
    if (!ObjToCell || plainPoint(obj)) {
        element = ConvertObject(obj, Cfg);
        if (!element) {
            ProgressError(obj->GetObjectName() + MsgNotExportable);
            return true;
        }
        if (ExportLabel && obj->GetLabelDraw()) {
            // Only the label is drawn here, as the body is already in element; each piece of it is
            // then converted like an ordinary object.
            TGrfObjects labels = drawnObjects(obj, Cfg, false, true, false, false);
            std::vector<tDgnDisplayElementPtr> texts;
            for (const IGrfObjectPtr& l : labels)
                if (tDgnDisplayElementPtr t = ConvertObject(l, Cfg))
                    texts.push_back(std::move(t));
            if (!texts.empty()) {
                auto* cell = dynamic_cast<tDgnCellHdr2d*>(element.get());
                // Labels can join an ordinary cell directly. A cell flagged as a hole holds an
                // outline and its holes, so it is wrapped in a new cell, as is any element that is
                // not a cell, and the labels become its siblings.
                if (!cell || cell->Hole() || cell->GetElementType() != 2) {
                    std::unique_ptr<tDgnCellHdr2d> c = newCell(obj);
                    c->AddComponent(std::move(element));
                    element = std::move(c);
                    cell = static_cast<tDgnCellHdr2d*>(element.get());
                }
                for (tDgnDisplayElementPtr& t : texts)
                    cell->AddComponent(std::move(t));
                cell->LoadGrfObject(obj);
                cell->SetLevel(DgnLevelOf(obj->GetLevel()));
            }
        }
    } else {
        const TGrfObjects pieces = drawnObjects(obj, Cfg, true, ExportLabel, DashToCell, HatchToCell);
        if (pieces.isEmpty())
            return true;
        // A single piece goes out as a plain element, without a cell around it.
        if (pieces.size() == 1) {
            element = ConvertObject(pieces.first(), Cfg);
        } else {
            std::unique_ptr<tDgnCellHdr2d> cell = newCell(obj);
            for (const IGrfObjectPtr& p : pieces)
                cell->AddComponent(ConvertObject(p, Cfg));
            if (cell->ComponentCount() > 0) {
                cell->LoadGrfObject(obj);
                cell->SetLevel(DgnLevelOf(obj->GetLevel()));
                element = std::move(cell);
            }
        }
        if (!element) {
            ProgressError(obj->GetObjectName() + MsgNotExportable);
            return true;
        }
    }

    // The link is made from the source object, not the styled copy, and only after conversion
    // succeeded, so an object that cannot be exported gets no link. It is set before writing
    // because the element carries it into the file.
    if (FDbLink.MakeDbLink()) {
        tDbLinkParam param;
        if (FDbLink.LinkObject(GrfObj, param))
            element->SetDbLinkParam(param);
    }
    return writeElement(*element, Error);
}

// ---- levels and colours -----------------------------------------------------------

uint8_t tDgnWriter::DgnLevelOf(uint16_t Level) const
{
    // The first matching link wins. Level 0 is turned into 1, and a level without a link also goes
    // to 1.
    for (const TLevelLinkRec& l : FLevelLinks)
        if (l.GrfLevel.Number == Level)
            return l.DGNLevelNumber == 0 ? 1 : uint8_t(l.DGNLevelNumber);
    return 1;
}

uint8_t tDgnWriter::DgnColorOf(TPaletteColor Color, const TGrfDrawCfg& Cfg) const
{
    uint32_t argb = OpaqueBlackColor;
    // A number beyond the palette leaves the black set above, and its nearest colour is then used.
    if (Cfg.Palette && Color < Cfg.Palette->GetColorCount())
        argb = Cfg.Palette->GetColor(Color);
    // Without a colour table of its own the drawing keeps the object's
    // colour number (entry 0 being the background).
    if (FDgnPalette.isEmpty())
        return uint8_t(std::min<int>(Color, 254) + 1);
    // Entry 0 of the colour table is the background: the exported palette's
    // colour i is entry i + 1.
    return uint8_t(std::min<int>(NearestPaletteIndex(argb, FDgnPalette), 254) + 1);
}

// Converts a width to pixels at the export scale; in wire frame it is one pixel whatever the
// object's own width is.
TMapSize tDgnWriter::pixels(const TMapSize& Size) const
{
    if (WireFrame)
        return {1, muPixel};
    return {FProjection->PixelSize(Size), muPixel};
}

void tDgnWriter::exportLineDisplay(IObjLineDisplay& Obj, const TGrfDrawCfg& Cfg) const
{
    Obj.SetLineColor(DgnColorOf(Obj.GetLineColor(), Cfg));
    Obj.SetLineWidth(pixels(Obj.GetLineWidth()));
    if (WireFrame)
        Obj.SetLineDashStyle(dsSolid);
}

// OpacityRule turns a fully transparent filling into no filling. convertArea asks for it,
// convertEllipse does not. In wire frame the filling is removed in either case.
void tDgnWriter::exportAreaDisplay(IObjAreaDisplay& Obj, const TGrfDrawCfg& Cfg, bool OpacityRule) const
{
    Obj.SetOutlineColor(DgnColorOf(Obj.GetOutlineColor(), Cfg));
    Obj.SetFillingFgColor(DgnColorOf(Obj.GetFillingFgColor(), Cfg));
    Obj.SetOutlineWidth(pixels(Obj.GetOutlineWidth()));
    if (OpacityRule && Obj.GetFillingFgOpacity() == 0)
        Obj.SetFillingMode(dmNone);
    if (WireFrame) {
        Obj.SetOutlineDashStyle(dsSolid);
        Obj.SetFillingMode(dmNone);
    }
}

// ---- elements --------------------------------------------------------------------

template <class T>
std::unique_ptr<T> tDgnWriter::make(uint16_t GrfLevel)
{
    auto e = std::make_unique<T>();
    e->SetSettings(&FDgnSettings);
    e->SetLevel(DgnLevelOf(GrfLevel));
    e->SetGetDgnPosition([this] { return FilePosition(); });
    e->SetSetDgnPosition([this](int p) { SetPosition(p); });
    return e;
}

std::unique_ptr<tDgnCellHdr2d> tDgnWriter::newCell(const IGrfObjectPtr& GrfObj)
{
    auto cell = make<tDgnCellHdr2d>(GrfObj->GetLevel());
    cell->SetElementType(2);
    QString name;
    // The caller's naming function is asked only for objects whose definition is gdObject; other
    // cells keep an empty name.
    if (GrfObj->GetDefinition() == gdObject && FGetNameCell)
        name = FGetNameCell(GrfObj);
    cell->SetCellName(name);
    return cell;
}

// Chooses the conversion by kind. Groups, definitions and drawn pieces come back through here for
// their parts, so the conversions are recursive. Null means that the object gives no element.
tDgnDisplayElementPtr tDgnWriter::ConvertObject(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    if (!GrfObj)
        return nullptr;
    tDgnDisplayElementPtr e;
    switch (GrfObj->GetKind()) {
    case okPoint: e = convertPoint(GrfObj, Cfg); break;
    case okLine: e = convertLine(GrfObj, Cfg); break;
    case okArea: e = convertArea(GrfObj, Cfg); break;
    case okText: e = convertText(GrfObj, Cfg); break;
    case okEllipse: e = convertEllipse(GrfObj, Cfg); break;
    case okDimension: e = convertDimension(GrfObj, Cfg); break;
    case okGroup: e = convertGroup(GrfObj, Cfg); break;
    case okArc: e = convertArc(GrfObj, Cfg); break;
    default: break;
    }
    return e;
}

tDgnDisplayElementPtr tDgnWriter::convertLine(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto line = copyOf<IObjLine>(GrfObj);
    if (!line || !line->Correct())
        return nullptr;
    exportLineDisplay(*line, Cfg);
    auto one = [&](int Index) -> tDgnDisplayElementPtr {
        tDgnDisplayElementPtr e;
        // A sequence of up to MaxStringPoints points fits one line string; a longer one is split
        // up as a complex chain.
        if (line->GetCoordCount(Index) <= MaxStringPoints)
            e = make<tDgnLineString2d>(line->GetLevel());
        else
            e = make<tDgnComplexChains2d>(line->GetLevel());
        if (!e->LoadGrfObject(line, Index))
            return nullptr;
        // Set once more after loading, so that the linked level is the one that stands. The other
        // conversions do the same.
        e->SetLevel(DgnLevelOf(line->GetLevel()));
        return e;
    };
    const int n = line->GetElementCount();
    if (n == 1)
        return one(0);
    // An object with several sequences becomes a cell with one component for each, as a line
    // element holds only one.
    std::unique_ptr<tDgnCellHdr2d> cell = newCell(GrfObj);
    for (int i = 0; i < n; ++i)
        cell->AddComponent(one(i));
    if (cell->ComponentCount() == 0)
        return nullptr;
    cell->LoadGrfObject(line);
    cell->SetLevel(DgnLevelOf(line->GetLevel()));
    return cell;
}

tDgnDisplayElementPtr tDgnWriter::convertArea(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto area = copyOf<IObjArea>(GrfObj);
    if (!area)
        return nullptr;
    // Duplicates go before the count below, so a ring that has three points only by repetition is
    // dropped as well.
    area->RemDuplPoints();
    TLines rings;
    for (const TDynCoordFArray& r : area->GetElements())
        if (r.size() >= 3)
            rings.append(r);
    if (rings.isEmpty())
        return nullptr;
    // The outline first: the largest ring, the holes after it.
    std::stable_sort(rings.begin(), rings.end(),
                     [](const TDynCoordFArray& a, const TDynCoordFArray& b) { return ringArea(a) > ringArea(b); });
    // The sorted rings are put back into the object because each element loads its ring from there
    // by index; rings and the object must keep the same order. With areas 5, 100 and 20 the order
    // becomes 100, 20, 5, and index 0 is the outline.
    area->SetElements(rings);
    exportAreaDisplay(*area, Cfg, true);
    auto one = [&](int Index) -> tDgnDisplayElementPtr {
        tDgnDisplayElementPtr e;
        if (rings[Index].size() <= MaxStringPoints)
            e = make<tDgnShape2d>(area->GetLevel());
        else
            e = make<tDgnComplexShapes2d>(area->GetLevel());
        if (!e->LoadGrfObject(area, Index))
            return nullptr;
        e->SetLevel(DgnLevelOf(area->GetLevel()));
        return e;
    };
    if (rings.size() == 1)
        return one(0);
    std::unique_ptr<tDgnCellHdr2d> cell = newCell(GrfObj);
    for (int i = 0; i < rings.size(); ++i) {
        tDgnDisplayElementPtr e = one(i);
        if (!e)
            continue;
        // Every ring after the outline is marked as a hole; the cell around them gets the same
        // mark below, which is how WriteObject recognises it.
        e->SetHole(i > 0);
        cell->AddComponent(std::move(e));
    }
    if (cell->ComponentCount() == 0)
        return nullptr;
    cell->LoadGrfObject(area);
    cell->SetLevel(DgnLevelOf(area->GetLevel()));
    cell->SetHole(true);
    return cell;
}

tDgnDisplayElementPtr tDgnWriter::convertEllipse(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto ellipse = copyOf<IObjEllipse>(GrfObj);
    if (!ellipse || ellipse->GetAxisB() == 0)
        return nullptr;
    const double s = normalized(ellipse->GetStartAngle()), t = normalized(ellipse->GetEndAngle());
    // Equal angles mean a whole ellipse: 0 and 2π both normalize to 0. With 0 and π the difference
    // is π, so the part is exported as an area, since the ellipse element is used only for the
    // closed shape.
    if (std::abs(s - t) > 0.0001) {
        IObjAreaPtr area = ellipse->AsArea(*FProjection);
        if (!area)
            return nullptr;
        area->SetIdt(GrfObj->GetIdt());
        // Done before exportAreaDisplay, because convertArea maps the colours itself and they must
        // be mapped only once.
        return convertArea(area, Cfg);
    }
    exportAreaDisplay(*ellipse, Cfg, false);
    auto e = make<tDgnEllipse2d>(ellipse->GetLevel());
    if (!e->LoadGrfObject(ellipse))
        return nullptr;
    e->SetLevel(DgnLevelOf(ellipse->GetLevel()));
    return e;
}

tDgnDisplayElementPtr tDgnWriter::convertArc(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto arc = copyOf<IObjArc>(GrfObj);
    if (!arc || arc->GetAxisB() == 0)
        return nullptr;
    exportLineDisplay(*arc, Cfg);
    auto e = make<tDgnArc2d>(arc->GetLevel());
    if (!e->LoadGrfObject(arc))
        return nullptr;
    e->SetLevel(DgnLevelOf(arc->GetLevel()));
    return e;
}

tDgnDisplayElementPtr tDgnWriter::convertGroup(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto group = std::dynamic_pointer_cast<IObjGroup>(GrfObj);
    if (!group || group->GetObjectCount() == 0)
        return nullptr;
    std::unique_ptr<tDgnCellHdr2d> cell = newCell(GrfObj);
    for (const IGrfObjectPtr& m : group->GetObjects()) {
        if (!m)
            continue;
        // Members get their style applied here, on a copy, as WriteObject does only for the
        // outermost object. A member that is itself a group comes back to this method.
        const IGrfObjectPtr member = std::dynamic_pointer_cast<IGrfObject>(m->Duplicate());
        tAttributeLinkage().AtribFromGrf(*member, Cfg);
        cell->AddComponent(ConvertObject(member, Cfg));
    }
    if (cell->ComponentCount() == 0)
        return nullptr;
    cell->LoadGrfObject(GrfObj);
    cell->SetLevel(DgnLevelOf(GrfObj->GetLevel()));
    return cell;
}

tDgnDisplayElementPtr tDgnWriter::convertPoint(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto point = std::dynamic_pointer_cast<IObjPoint>(GrfObj);
    if (!point)
        return nullptr;
    const TMapCoordF o = point->GetOrigin();
    // A point within 0.0001 of zero in both coordinates is taken as having no position and gives
    // no element; one at (0, 500) is still exported.
    if (std::abs(o.Y) < 0.0001 && std::abs(o.X) < 0.0001)
        return nullptr;
    const TIdaFullName table = GetDefTable(Cfg, QString(), point->GetDefLink());
    const std::shared_ptr<IObjPointDef> def = point->GetDefNumber() != 0 ? point->Def(Cfg) : nullptr;
    if (!def) {
        // A small square with its diagonals marks where the point is.
        auto mark = NewMapObject<TObjLine>();
        // A square of 10 map units centred on the point. The closed outline and two diagonals are
        // three sequences, so convertLine returns a cell of three lines.
        const TMapCoordF a(o.Y - 5, o.X - 5), b(o.Y + 5, o.X - 5), c(o.Y + 5, o.X + 5), d(o.Y - 5, o.X + 5);
        mark->SetElements({{a, b, c, d, a}, {a, c}, {b, d}});
        return convertLine(mark, Cfg);
    }
    // Writes the definition to the file now if it is not there yet, so that it precedes the cell
    // that refers to it by name.
    const QString name = writeDefinition(GrfObj, def, table, Cfg);
    auto cell = make<tDgnCell2d>(point->GetLevel());
    cell->SetNameCell(name);
    const TMapRectF rect = CoordsRect(point->Border(*FProjection), 0);
    // The size is symmetrical about the definition's origin: with left -2 and right 6 the farther
    // side is 6, and the width is 12.
    const double w = 2 * std::max(std::abs(def->GetLeft()), std::abs(def->GetRight()));
    const double h = 2 * std::max(std::abs(def->GetTop()), std::abs(def->GetBottom()));
    if (!cell->LoadPoint(*point, rect, w, h))
        return nullptr;
    cell->SetNameCell(name);
    cell->SetLevel(DgnLevelOf(point->GetLevel()));
    return cell;
}

QString tDgnWriter::writeDefinition(const IGrfObjectPtr& Point, const std::shared_ptr<IObjPointDef>& Def,
                                    const TIdaFullName& Table, const TGrfDrawCfg& Cfg)
{
    const auto point = std::dynamic_pointer_cast<IObjPoint>(Point);
    const int32_t number = point->GetDefNumber();
    QString name;
    // Each definition, identified by database, table and number, is written once; later points
    // only get its name back.
    if (FindCellName(FCellNames, Table.DatabaseName, Table.TableName, number, name))
        return name;
    // Registered before the definition's objects are converted: a point inside it that refers to
    // the same definition then finds the name instead of recursing without end.
    AddCellName(FCellNames, Table.DatabaseName, Table.TableName, name, Def->GetDefName(), number);
    // The definition's objects are coloured from its own file's palette.
    TGrfDrawCfg defCfg = Cfg;
    if (Map)
        if (const IGRFCachePtr cache = Map->GetGRFCache())
            if (auto pal = std::dynamic_pointer_cast<IObjPalette>(
                    cache->CreateDefinition(Point->GetLayerType(), Table, 130, 0, 0, false)))
                defCfg.Palette = pal;
    // The earlier value is kept because a definition may contain points with definitions of their
    // own. The inner call then restores true, and the outer definition is finished under the right
    // setting.
    const bool wasDefine = FDgnSettings.IsDefineCell;
    FDgnSettings.IsDefineCell = true;
    auto cell = make<tDgnCellHdr2d>(Point->GetLevel());
    cell->SetElementType(34);
    cell->SetCellName(name);
    // Points among these objects write their own definitions during this loop, so inner
    // definitions reach the file before the outer one.
    for (int i = 0; i < Def->GetObjectCount(); ++i)
        if (const IGrfObjectPtr o = Def->GetObjects(i))
            cell->AddComponent(ConvertObject(std::dynamic_pointer_cast<IGrfObject>(o->Duplicate()), defCfg));
    cell->LoadGrfObject(Point);
    cell->SetLevel(DgnLevelOf(Point->GetLevel()));
    QString error;
    if (!writeElement(*cell, error))
        ProgressError(QStringLiteral("Definice ") + Def->GetDefName() + QStringLiteral(" - ") + error);
    FDgnSettings.IsDefineCell = wasDefine;
    return name;
}

TGrfObjects tDgnWriter::drawnObjects(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg, bool Body, bool Label,
                                     bool SplitDashes, bool SplitHatches) const
{
    // Without a registered maker nothing can be drawn, and the callers see an empty list, the same
    // as for an object that draws nothing.
    const TMapCanvasGroupMaker& maker = MapCanvasGroupMaker();
    if (!maker)
        return {};
    // The export scale about the object, so that nothing of it lies off the
    // canvas.
    const IMapProjectionPtr about = TMapProjection::Create(FProjection->ClientWidth(), FProjection->ClientHeight());
    about->SetProjection(ExportDpi, GrfObj->GetOrigin(), FProjection->Scale(), 0);
    const std::unique_ptr<IMapCanvasGroup> group =
        maker(*about, Cfg.Table, FDgnPalette, GrfObj->GetLevel(), SplitDashes, SplitHatches);
    if (!group)
        return {};
    IMapCanvas& mc = group->Canvas();
    if (Body) {
        GrfObj->DrawBody(mc, Cfg, dmNormal);
        GrfObj->DrawCrossOut(mc, Cfg, dmNormal);
    }
    if (Label)
        GrfObj->DrawLabel(mc, Cfg, dmNormal);
    // The canvas gives colours as indexes of the exported palette, which
    // are those of the configuration's palette up to its 255th colour.
    return group->Objects();
}

tDgnDisplayElementPtr tDgnWriter::convertText(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    const auto text = copyOf<IObjTextEx>(GrfObj);
    if (!text || text->GetText().isEmpty())
        return nullptr;
    const tTextDescription desc = text->GetDescription();
    const TTextDisplay disp = text->GetDisplay();
    text->SetFillingColor(DgnColorOf(text->GetFillingColor(), Cfg));
    // The height is turned into metres on the map at the export scale, before the font for
    // measuring is set from it, so layout and written text use the same height.
    text->SetHeight({FProjection->MapSize(text->GetHeight()), muMeter});
    std::unique_ptr<tDgnCellHdr2d> cell = newCell(GrfObj);
    // Most texts are one line: no splitting for them.
    const bool several = desc.Text.contains(u'\n') || desc.Text.contains(u'\r');
    const QStringList lines = several ? TextLines(desc.Text) : QStringList{desc.Text};

    auto add = [&](const QString& Line, const TMapCoordF& At, const TJustification& Just) {
        // One line needs no copy of its own: the text is a copy already.
        const auto piece = lines.size() == 1 ? text : std::dynamic_pointer_cast<IObjTextEx>(text->Duplicate());
        piece->SetText(Line);
        piece->SetJustification(Just);
        piece->SetOrigin(At);
        auto e = make<tDgnText2d>(GrfObj->GetLevel());
        e->SetFontTxt(FontTxt);
        // The contour is measured only after the line, justification and origin are set, since it
        // has to belong to this piece and not to the whole text.
        if (!e->LoadText(*piece, piece->GetBoundPolygon(*FProjection, EmptyGrfDrawCfg)))
            return;
        e->SetLevel(DgnLevelOf(GrfObj->GetLevel()));
        cell->AddComponent(std::move(e));
    };

    // A single line keeps the text's own origin and justification and needs no layout.
    if (lines.size() == 1) {
        add(lines.first(), desc.Origin, text->GetJustification());
    } else if (const TMapCanvasGroupMaker& maker = MapCanvasGroupMaker()) {
        // Each line laid out where the whole text puts it, then written from
        // its top left corner.
        const std::unique_ptr<IMapCanvasGroup> measure =
            maker(*FProjection, Cfg.Table, FDgnPalette, GrfObj->GetLevel(), false, false);
        IMapCanvas& mc = measure->Canvas();
        // The layout uses the justification of the whole text, because it decides where each line
        // begins; the lines themselves are then written with left top.
        mc.Font()->Assign(disp.FontName, text->GetHeight(), disp.FontStyles, text->GetJustification(),
                          TMapSize{0, muMeter}, OpaqueBlackColor, OpaqueBlackColor);
        LayoutTextLines(mc, desc.Origin, desc.Text, desc.Rotation, text->GetProportion(), text->GetSkew(),
                        [&](const TMapCoordF& At, const QString& Line) { add(Line, At, {jhLeft, jvTop}); });
    }
    if (cell->ComponentCount() == 0)
        return nullptr;
    // A lone line is taken out of the cell and returned as a plain text element.
    if (cell->ComponentCount() == 1)
        return cell->ExtractComponent(0);
    cell->LoadGrfObject(GrfObj);
    cell->SetLevel(DgnLevelOf(GrfObj->GetLevel()));
    return cell;
}

tDgnDisplayElementPtr tDgnWriter::convertDimension(const IGrfObjectPtr& GrfObj, const TGrfDrawCfg& Cfg)
{
    // Its lines, arrow heads and text as it draws them.
    const TGrfObjects pieces = drawnObjects(GrfObj, Cfg, true, false, false, false);
    std::unique_ptr<tDgnCellHdr2d> cell = newCell(GrfObj);
    for (const IGrfObjectPtr& p : pieces)
        cell->AddComponent(ConvertObject(p, Cfg));
    if (cell->ComponentCount() == 0)
        return nullptr;
    cell->LoadGrfObject(GrfObj);
    cell->SetLevel(DgnLevelOf(GrfObj->GetLevel()));
    return cell;
}

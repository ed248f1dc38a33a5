/*
 * Turns a print area into sheet records, stores them in a temporary in-memory table and reads them
 * back for painting and display. SheetRecords does the computing without touching the table; Fill
 * checks the area, empties the table, lets the locator complete each record and writes it through
 * ToRecord. FromRecord is the reverse of ToRecord, so a field added to one has to be added to the
 * other and to Fields. The table lives as long as its TPrintSheetTable, whose destructor closes it
 * and deletes it from the database.
 */
#include "kernel/print/area/SheetTable.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/objects/ObjPoint.h"

#include <algorithm>

namespace {

// The same constants define the fields, address them in ToRecord and FromRecord and select the
// case in FormatSheetValue, so a name changed here changes in all these places together.
const QString cPageNumber = QStringLiteral("PageNumber"), cPgUp = QStringLiteral("PgUp"),
              cPgDown = QStringLiteral("PgDown"), cPgLeft = QStringLiteral("PgLeft"),
              cPgRight = QStringLiteral("PgRight"), cY = QStringLiteral("Y"), cX = QStringLiteral("X"),
              cWidth = QStringLiteral("Width"), cHeight = QStringLiteral("Height"),
              cRotation = QStringLiteral("Rotation"), cScale = QStringLiteral("Scale"),
              cCadaster = QStringLiteral("Cadaster"), cDistrict = QStringLiteral("District"),
              cRegion = QStringLiteral("Region"), cCutMode = QStringLiteral("CutMode");

// Also used as the first line of the messages about failed clearing and writing, with the database
// layer's own text after it.
const QString OpenError = QStringLiteral("Chyba při otevření tiskového souboru!");

// The captions are plain char literals with Czech letters, so they are decoded as UTF-8
// explicitly.
TidaField F(const QString& Name, TidaFieldType Type, const char* Caption)
{
    return TidaField::Make(Name, QString(), Type, 0, fmData, QString::fromUtf8(Caption));
}

// A point whose located area the layers answer; Share 0: a point inside an
// area overlaps it wholly.
template <class TLayer>
int32_t Located(const std::shared_ptr<TLayer>& Layer, const TMapCoordF& P)
{
    // A missing layer gives 0, the value the record's field starts with.
    if (!Layer)
        return 0;
    // Locate is asked with a map object, so a temporary point stands in for the coordinate.
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(P);
    return Layer->Locate(point, 0);
}

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

} // namespace

const QString TPrintSheetTable::IndexName = QStringLiteral("PageNumber");

QList<TPrintSheetRec> SheetRecords(const TPrintAreaGeometry& Area, bool TilePreview)
{
    QList<TPrintSheetRec> recs;
    // The lambda fit divides by the page size, so an area that is not sound is turned away first.
    if (!Area.Sound())
        return recs;
    const tOMPrintRec& d = Area.Data();
    // The denominator at which W × H metres fit on the page. The larger ratio wins, so that both
    // sides fit: 400 × 200 m on a page of 200 × 250 mm gives max(2, 0.8) × 1000, that is 1 : 2000.
    const auto fit = [&](double W, double H) { return 1000 * std::max(W / d.PageWidth, H / d.PageHeight); };
    // The base of each record: it carries the rotation, and its neighbour numbers stay 0 for the
    // two modes with a single page.
    TPrintSheetRec r;
    r.Rotation = d.Rotation;
    switch (d.CutMode) {
    case pcmStretch:
        r.PageNumber = 1;
        r.Y = d.StretchOrigin.Y;
        r.X = d.StretchOrigin.X;
        r.Width = d.StretchWidth;
        r.Height = d.StretchHeight;
        // The chosen scale d.Scale plays no part here; the scale follows from the rectangle and
        // the page.
        r.Scale = fit(d.StretchWidth, d.StretchHeight);
        r.CutMode = pcmStretch;
        recs << r;
        break;
    case pcmFloat:
        r.PageNumber = 1;
        r.Y = d.FloatOrigin.Y;
        r.X = d.FloatOrigin.X;
        // The step without the overlap; PaintMap adds the overlap back when it sizes the canvas.
        r.Width = Area.StepWidth();
        r.Height = Area.StepHeight();
        r.Scale = d.Scale;
        r.CutMode = pcmFloat;
        recs << r;
        break;
    case pcmTiles:
        if (TilePreview) {
            // PageNumber stays 0, and by that PaintMap tells the overview from a sheet.
            TPrintSheetRec o = r;
            o.Y = d.TileOrigin.Y;
            o.X = d.TileOrigin.X;
            // A tenth is added so that the area's outline does not lie on the edge of the page:
            // 1000 m becomes 1100 m, 50 m more on each side.
            o.Width = 1.1 * d.TileWidth;
            o.Height = 1.1 * d.TileHeight;
            o.Scale = fit(o.Width, o.Height);
            o.CutMode = 0;
            recs << o;
        }
        for (const TPrintSheet& s : Area.Sheets()) {
            // A left-out sheet has number 0 and would be taken for the overview if it got a
            // record.
            if (s.Number == 0)
                continue;
            TPrintSheetRec t = r;
            t.PageNumber = s.Number;
            t.PgUp = s.Up;
            t.PgDown = s.Down;
            t.PgLeft = s.Left;
            t.PgRight = s.Right;
            // The centre of the rectangle as cut at the area's edge, so an edge sheet is centred
            // on its own part of the map and not on a full page.
            t.Y = (s.Rect.P1.Y + s.Rect.P2.Y) / 2;
            t.X = (s.Rect.P1.X + s.Rect.P2.X) / 2;
            // Taken from the grid and not from the corners, because in a turned area the
            // coordinate differences of the corners are not the sides.
            t.Width = Area.SheetWidth(s.Column);
            t.Height = Area.SheetHeight(s.Row);
            t.Scale = d.Scale;
            t.CutMode = pcmTiles;
            recs << t;
        }
        break;
    }
    return recs;
}

// ---- the table ----------------------------------------------------------------------------

const TidaFields& TPrintSheetTable::Fields()
{
    // Built once and shared by later calls. The types add up to RecordSize: eight int32 fields
    // take 32 bytes, six doubles 48 and the cut mode 1, together 81. A field added or retyped here
    // changes that sum.
    static const TidaFields fields{F(cPageNumber, idaInt32, "Číslo listu"),
                                   F(cPgUp, idaInt32, "List nahoře"),
                                   F(cPgDown, idaInt32, "List dole"),
                                   F(cPgLeft, idaInt32, "List vlevo"),
                                   F(cPgRight, idaInt32, "List vpravo"),
                                   F(cY, idaDouble, "Y-ová souřadnice středu [m]"),
                                   F(cX, idaDouble, "X-ová souřadnice středu [m]"),
                                   F(cWidth, idaDouble, "Šířka výřezu [m]"),
                                   F(cHeight, idaDouble, "Výška výřezu [m]"),
                                   F(cRotation, idaDouble, "Natočení výřezu [°]"),
                                   F(cScale, idaDouble, "Měřítko"),
                                   F(cCadaster, idaInt32, "Katastr (ve středu výřezu)"),
                                   F(cDistrict, idaInt32, "Městská část (ve středu výřezu)"),
                                   F(cRegion, idaInt32, "Oblast (ve středu výřezu)"),
                                   F(cCutMode, idaByte, "Typ tisku")};
    return fields;
}

const TidaIndices& TPrintSheetTable::Indices()
{
    // The index carries the name that Create later passes to SetActiveIndex; the two must stay
    // equal.
    static const TidaIndices indices{
        TidaIndex::Make(IndexName, cPageNumber, QStringLiteral("Stránka"), false, false, false, false)};
    return indices;
}

// Each step yields null or an empty name when the one before it failed, so a single test of the
// table at the end reports any failure, with one message.
std::unique_ptr<TPrintSheetTable> TPrintSheetTable::Create(const QString& Session, const QString& Database)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(Session) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Database) : nullptr;
    // A unique name lets several sheet tables exist in one database at the same time.
    const QString name = db ? db->GetUniqueTableName(QStringLiteral("<Print"), QStringLiteral(">")) : QString();
    IidaTablePtr table;
    if (!name.isEmpty()) {
        TidaTableOpenOptions options;
        options.Include(ooInMemory);
        // The name is new, so the table has to be created by the opening.
        options.Include(ooCanCreate);
        options.Include(ooTemporary);
        table = db->TableOpen(name, QString(), Fields(), Indices(),
                              TidaTableInfo::Make(TidaFileType(TableKind), TVersion::Make(2, 0), RecordSize),
                              options, {}, {});
    }
    if (!table) {
        MessageError(OpenError);
        return nullptr;
    }
    // First and Next then walk the records by page number, which Records and other readers of the
    // table rely on.
    table->SetActiveIndex(IndexName);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TPrintSheetTable>(new TPrintSheetTable(table, name));
}

std::unique_ptr<TPrintSheetTable> TPrintSheetTable::Create()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The session and the database name below are read from these two services, so both are needed
    // before the other Create can run.
    if (!ida || !asc) {
        MessageError(OpenError);
        return nullptr;
    }
    return Create(ida->GetDefaultSession(), asc->GetCfgDbName());
}

TPrintSheetTable::~TPrintSheetTable()
{
    if (!FTable)
        return;
    // The database is fetched while the table is still open, because it is needed after FTable has
    // been released. The table is closed and let go before it is deleted by name.
    const IidaDatabasePtr db = FTable->GetDatabase();
    FTable->Close();
    FTable.reset();
    if (db)
        db->TableDelete(FName);
}

void TPrintSheetTable::LocateInLayers(TPrintSheetRec& Rec)
{
    // Without a layer manager the three numbers stay as they were, 0 in a record from
    // SheetRecords.
    const ILayerMgrPtr layers = Layers();
    if (!layers)
        return;
    // Coordinates are passed with Y first.
    const TMapCoordF c(Rec.Y, Rec.X);
    Rec.Cadaster = Located(layers->GetCad(), c);
    Rec.District = Located(layers->GetDst(), c);
    Rec.Region = Located(layers->GetSec(), c);
}

void TPrintSheetTable::ToRecord(const TPrintSheetRec& Rec, void* Record) const
{
    // Fill uses one buffer for all its records; clearing it first keeps values of the previous
    // record out of this one.
    FTable->RecordNull(Record);
    FTable->SetValue(Record, cPageNumber, Rec.PageNumber);
    FTable->SetValue(Record, cPgUp, Rec.PgUp);
    FTable->SetValue(Record, cPgDown, Rec.PgDown);
    FTable->SetValue(Record, cPgLeft, Rec.PgLeft);
    FTable->SetValue(Record, cPgRight, Rec.PgRight);
    FTable->SetValue(Record, cY, Rec.Y);
    FTable->SetValue(Record, cX, Rec.X);
    FTable->SetValue(Record, cWidth, Rec.Width);
    FTable->SetValue(Record, cHeight, Rec.Height);
    FTable->SetValue(Record, cRotation, Rec.Rotation);
    FTable->SetValue(Record, cScale, Rec.Scale);
    FTable->SetValue(Record, cCadaster, Rec.Cadaster);
    FTable->SetValue(Record, cDistrict, Rec.District);
    FTable->SetValue(Record, cRegion, Rec.Region);
    FTable->SetValue(Record, cCutMode, uint32_t(Rec.CutMode));
}

// A field without a value reads as 0, since QVariant converts a null value to 0.
TPrintSheetRec TPrintSheetTable::FromRecord(const void* Record) const
{
    TPrintSheetRec r;
    r.PageNumber = FTable->GetValue(Record, cPageNumber).toInt();
    r.PgUp = FTable->GetValue(Record, cPgUp).toInt();
    r.PgDown = FTable->GetValue(Record, cPgDown).toInt();
    r.PgLeft = FTable->GetValue(Record, cPgLeft).toInt();
    r.PgRight = FTable->GetValue(Record, cPgRight).toInt();
    r.Y = FTable->GetValue(Record, cY).toDouble();
    r.X = FTable->GetValue(Record, cX).toDouble();
    r.Width = FTable->GetValue(Record, cWidth).toDouble();
    r.Height = FTable->GetValue(Record, cHeight).toDouble();
    r.Rotation = FTable->GetValue(Record, cRotation).toDouble();
    r.Scale = FTable->GetValue(Record, cScale).toDouble();
    r.Cadaster = FTable->GetValue(Record, cCadaster).toInt();
    r.District = FTable->GetValue(Record, cDistrict).toInt();
    r.Region = FTable->GetValue(Record, cRegion).toInt();
    r.CutMode = uint8_t(FTable->GetValue(Record, cCutMode).toUInt());
    return r;
}

bool TPrintSheetTable::Fill(const TPrintAreaGeometry& Area, bool TilePreview, const TLocator& Locator)
{
    if (!FTable)
        return false;
    // Tested before the table is cleared, so a refused area leaves the earlier records in place.
    const QString refusal = Area.Refusal();
    if (!refusal.isEmpty()) {
        MessageError(refusal);
        return false;
    }
    if (!FTable->Clear()) {
        // The message is rich text with a line break tag, so the database's text is escaped to
        // keep characters such as < from being read as markup.
        MessageError(OpenError + QStringLiteral("<BR>") + FTable->GetLastErrorText().toHtmlEscaped());
        return false;
    }
    TidaRecordBuffer buffer(FTable);
    // The record is a copy, because the locator writes its numbers into it.
    for (TPrintSheetRec r : SheetRecords(Area, TilePreview)) {
        // An empty function skips the locating, and the three numbers stay 0.
        if (Locator)
            Locator(r);
        ToRecord(r, buffer.Data());
        // The first failed write ends the filling, with the records added so far still in the
        // table; after false the content must not be taken as complete.
        if (!FTable->RecordAdd(buffer.Data())) {
            MessageError(OpenError + QStringLiteral("<BR>") + FTable->GetLastErrorText().toHtmlEscaped());
            return false;
        }
    }
    // Leaves the cursor on the first page for the next reader.
    FTable->First();
    return true;
}

QList<TPrintSheetRec> TPrintSheetTable::Records()
{
    QList<TPrintSheetRec> recs;
    if (!FTable)
        return recs;
    TidaRecordBuffer buffer(FTable);
    // Moves the table's own cursor, so a caller in the middle of its own walk loses its place;
    // afterwards the cursor stands on the first record. A record that cannot be read is skipped.
    for (bool ok = FTable->First(); ok; ok = FTable->Next())
        if (FTable->RecordRead(buffer.Data(), false))
            recs << FromRecord(buffer.Data());
    FTable->First();
    return recs;
}

QString TPrintSheetTable::FormatSheetValue(const QString& Field, const QVariant& Value)
{
    const ILayerMgrPtr layers = Layers();
    // Text that is not a number converts to 0; n is used just for the four coded fields, the
    // others return the value's own text.
    const int32_t n = Value.toInt();
    if (Field.compare(cCutMode, Qt::CaseInsensitive) == 0)
        return CutModeText(n);
    if (Field.compare(cCadaster, Qt::CaseInsensitive) == 0) {
        // The fallback serves twice: for a missing layer, and as the default handed to GetName for
        // a number without a name.
        const QString unknown = QStringLiteral("Neznámý");
        const auto cad = layers ? layers->GetCad() : nullptr;
        return cad ? cad->GetName(n, unknown) : unknown;
    }
    if (Field.compare(cDistrict, Qt::CaseInsensitive) == 0) {
        const QString unknown = QStringLiteral("Neznámá");
        const auto dst = layers ? layers->GetDst() : nullptr;
        return dst ? dst->GetName(n, unknown) : unknown;
    }
    if (Field.compare(cRegion, Qt::CaseInsensitive) == 0) {
        const QString unknown = QStringLiteral("Neznámá");
        const auto sec = layers ? layers->GetSec() : nullptr;
        return sec ? sec->Name(n, unknown) : unknown;
    }
    return Value.toString();
}

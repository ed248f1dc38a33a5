/*
 * Prepares, prices and adds one event to each object of a walk, taking the preset of the object's
 * register layer. HistoriePKU and Checked run parallel to WCEConfig().Levels, so one index means
 * the same layer in all three. Prepare has to come before Run: it refuses unusable settings, sets
 * Koeficient and zeroes the sums a determination run adds to. Run then sends every object of the
 * walk through Object, which either adds to a layer sum or writes a record. A spreading run needs
 * the layer prices left by an earlier determination run on the same instance.
 */
#include "kernel/registers/WCEBatchSetting.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Rounding.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/WCEHistoryFile.h"
#include "kernel/registers/WCERegisterFile.h"

namespace {

constexpr uint8_t PointKind = 1;
constexpr uint8_t LineKind = 2;
constexpr uint8_t AreaKind = 3;
constexpr uint8_t GroupKind = 8;

} // namespace

void StorePresetTexts(TPresetWCEHistoryRec& Rec, const QString& Performer, const QString& Pohyb,
                      const QString& Comment)
{
    // The round trip through the ANSI encoding leaves in the preset just what that code page can
    // hold. Each text is cut or trimmed before it, so the limits of 50 and 20 count the characters
    // as entered.
    const auto ansi = [](const QString& Text) { return AnsiDecode(AnsiEncode(Text)); };
    Rec.Performer = ansi(Performer.left(50));
    Rec.Pohyb = ansi(Pohyb.left(20));
    qsizetype from = 0;
    qsizetype to = Comment.size();
    // Every code up to the space counts as blank, tabs and line ends included, and so do the
    // control characters above it. Blanks inside the notes stay.
    const auto blank = [](QChar c) { return c.unicode() <= u' ' || c.category() == QChar::Other_Control; };
    while (from < to && blank(Comment[from]))
        ++from;
    while (to > from && blank(Comment[to - 1]))
        --to;
    Rec.Comment = ansi(Comment.mid(from, to - from));
}

TWCEBatchSetting::TWCEBatchSetting()
{
    const int count = int(WCEConfig().Levels.size());
    HistoriePKU.resize(count);
    Checked.fill(false, count);
}

double TWCEBatchSetting::SpreadCoefficient(const TPresetWCEHistoryRecs& Presets, double Requested)
{
    // Worked example: a locked layer of 100 and open layers of 300 and 100, with 300 requested,
    // leave 200 for an open sum of 400, so the coefficient is 0.5. The open layers then come to
    // 150 and 50, and with the locked 100 the total is 300 again.
    double locked = 0;
    double all = 0;
    for (const TGlobalPresetWCEHistoryRec& p : Presets) {
        all += p.Price;
        if (p.Lock)
            locked += p.Price;
    }
    const double rest = Requested - locked;
    // The locked layers alone exceed the request. The 0 returned here, like the 0 that arises when
    // nothing is left for the open layers, makes Prepare refuse the run.
    if (rest < 0)
        return 0;
    return all - locked == 0 ? 1 : rest / (all - locked);
}

QString TWCEBatchSetting::Prepare(double ComputedTotal, double RequestedTotal)
{
    if (!Checked.contains(true))
        return QStringLiteral(" Není vybrána žádná vrstva pro doplnění ! ");
    // Reset on each call, so a coefficient from an earlier spreading run cannot carry over into
    // another mode.
    Koeficient = 1;
    if (Spreading == TWCESpreading::Spread) {
        if (ComputedTotal == 0)
            return QStringLiteral(" Nebyla vypočítána celková cena\rnebo má nulovou hodnotu ! ");
        if (RequestedTotal == 0)
            return QStringLiteral(" Není zadána hodnota požadované ceny ! ");
        Koeficient = SpreadCoefficient(HistoriePKU, RequestedTotal);
        if (Koeficient == 0)
            return QStringLiteral(" Nelze provést rozpočítání ceny na požadovanou hodnotu ! ");
    } else if (Spreading == TWCESpreading::Determine) {
        // Object adds to these prices with +=, so without the reset a second determination would
        // be added on top of the first.
        for (TGlobalPresetWCEHistoryRec& p : HistoriePKU)
            p.Price = 0;
    }
    return QString();
}

double TWCEBatchSetting::DeterminedTotal() const
{
    double sum = 0;
    for (const TGlobalPresetWCEHistoryRec& p : HistoriePKU)
        sum += p.Price;
    return sum;
}

int TWCEBatchSetting::Run(IWCEHistoryFile& File, const TWCEBatchWalk& Walk, const QString& DatabaseName,
                          bool Archive, const TWCEBatchProgress& Progress)
{
    // The counters cover a single run: FCount the objects dealt with, FNaplneno the records really
    // added.
    FCount = 0;
    FNaplneno = 0;
    return RegisterBatchFrame({QStringLiteral("Doplnění historie PKU objektů selektivního souboru:"),
                               QStringLiteral("dávkové doplnění historie PKU"),
                               QStringLiteral("Celkově přidáno záznamů do historie PKU : ")},
                              DatabaseName, Archive,
                              [&] { return Walk([&](IGrfObject& Obj) { Object(Obj, File, Progress); }); }, FCount,
                              FNaplneno, Progress);
}

int TWCEBatchSetting::checkedEntry(uint16_t Level) const
{
    // The loop stops at the shortest of the three lists, because Checked and HistoriePKU are
    // public and may be resized from outside. The first checked layer with the number wins; -1
    // means that the layer is unknown or unchecked.
    const tWCE_Levels& levels = WCEConfig().Levels;
    for (int i = 0; i < levels.size() && i < Checked.size() && i < HistoriePKU.size(); ++i)
        if (Checked[i] && levels[i].Number == Level)
            return i;
    return -1;
}

void TWCEBatchSetting::ObjectMeasure(IGrfObject& Obj, TWCEHistoryRec& Rec)
{
    switch (Obj.GetKind()) {
    case PointKind:
        Rec.CountUnitsMeasure[0] = 1;
        Rec.UnitMeasure = twceUM_Item;
        break;
    case LineKind:
        Rec.CountUnitsMeasure[0] = Obj.LineLength();
        Rec.UnitMeasure = twceUM_Meter;
        break;
    case AreaKind:
    case GroupKind:
        Rec.CountUnitsMeasure[0] = Obj.AreaSize();
        Rec.UnitMeasure = twceUM_SquareMeter;
        break;
    // A kind without a measure of its own counts as one whole, so its total is simply the unit
    // price.
    default:
        Rec.CountUnitsMeasure[0] = 1;
        Rec.UnitMeasure = twceUM_All;
        break;
    }
}

double TWCEBatchSetting::TotalPrice(const TWCEHistoryRec& Rec)
{
    // With prices 10, 12, 15 and counts 100, 20, 4, pricing by slope gives 1000 + 240 + 60 = 1300.
    // A level in SlopeLevels without that flag charges all 124 units at the first price, 1240. Any
    // other level charges the first class alone, 1000.
    const TWCE_PriceUnitsMeasure& p = Rec.SpecifPrice.Price;
    const TWCE_CountUnitsMeasure& c = Rec.CountUnitsMeasure;
    if (Rec.SpecifPrice.PriceBySlope)
        return p[0] * c[0] + p[1] * c[1] + p[2] * c[2];
    if (WCELevelInSet(WCEConfig().SlopeLevels, Rec.IdPrice.Level))
        return (c[0] + c[1] + c[2]) * p[0];
    return p[0] * c[0];
}

double TWCEBatchSetting::RoundPrice(double Value)
{
    return RoundDecimalsHalfEven(Value, 2);
}

void TWCEBatchSetting::Object(IGrfObject& Obj, IWCEHistoryFile& File, const TWCEBatchProgress& Progress)
{
    const uint16_t level = Obj.GetLevel();
    // Objects outside the event levels or on an unchecked layer are left out silently and do not
    // count in FCount.
    if (!WCELevelInSet(WCEConfig().EventLevels, level))
        return;
    const int b = checkedEntry(level);
    if (b < 0)
        return;
    const TPresetWCEHistoryRec& preset = HistoriePKU[b].WCE;
    TWCEHistoryRec rec;
    rec.Idt = Obj.GetIdt();
    rec.WCEType = preset.WCEType;
    rec.FinishDate = preset.FinishDate;
    rec.IdPrice = preset.IdPrice;
    rec.SpecifPrice = preset.SpecifPrice;
    rec.Performer = preset.Performer;
    rec.Pohyb = preset.Pohyb;
    rec.SourceFinance = preset.SourceFinance;
    rec.LegislativeDoc = preset.LegislativeDoc;
    rec.Comment = preset.Comment;
    ObjectMeasure(Obj, rec);

    // appData stays false without an application, a database or a readable record. The geometric
    // measure then stands and the linkage check further down is passed over.
    bool appData = false;
    tWCE_ValuesCodebook values{0, 0, 0, 0};
    TWCE_CountUnitsMeasure counts{0, 0, 0};
    uint8_t unit = twceUM_All;
    if (App) {
        if (const std::shared_ptr<IDbFile> db = App->PrimaryWorkDatabase(level, false, false)) {
            TidaRecordBuffer dbRec(db->GetDataSource());
            if (db->Read(rec.Idt, dbRec.Data(), false))
                appData = App->GetDataForWCEFromDbRec(dbRec.Data(), &values, &counts, &unit);
        }
    }
    // The unit and the first count change together, since a count is meaningless in another unit;
    // here even a zero count is taken over.
    if (appData && unit != rec.UnitMeasure) {
        rec.UnitMeasure = unit;
        rec.CountUnitsMeasure[0] = counts[0];
    }
    const bool bound = rec.IdPrice.Linkage && !rec.IdPrice.NameCodebook.isEmpty();
    // Counts from the database replace the geometric ones class by class, and just where they are
    // not zero, so an empty database value does not wipe out a measured length or area.
    if (appData && (bound || rec.SpecifPrice.PriceBySlope || WCELevelInSet(WCEConfig().SlopeLevels, rec.IdPrice.Level)))
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] != 0)
                rec.CountUnitsMeasure[i] = counts[i];
    double total = TotalPrice(rec);
    bool admitted = true;
    if (bound && appData)
        admitted = LinkageValueAllowed(rec.IdPrice.Level, rec.IdPrice.NameCodebook, rec.IdPrice.Value, values);
    if (admitted && Spreading == TWCESpreading::Determine) {
        // The unrounded total is summed, and clearing admitted keeps a determination run from
        // writing anything.
        HistoriePKU[b].Price += total;
        admitted = false;
    }
    if (admitted && Spreading == TWCESpreading::Spread && !HistoriePKU[b].Lock)
        total *= Koeficient;
    if (!admitted) {
        ++FCount;
        return;
    }
    // The callback is asked in the Off mode alone and may change rec, which is why it runs before
    // the stamps. The stored price still comes from total, computed earlier, so a TotalPrice set
    // by the callback is overwritten.
    if (Spreading == TWCESpreading::Off && FModifySettingWCEHistory && !FModifySettingWCEHistory(Obj, &rec))
        return;
    TWCERegisterFile::StampUpdate(rec.History);
    if (rec.History.CreationTime == 0)
        TWCERegisterFile::StampCreation(rec.History);
    // Rounding comes after the scaling, so each record is rounded once; the sum of the records can
    // therefore differ slightly from the requested total.
    rec.TotalPrice = RoundPrice(total);
    int32_t order = 0;
    QString log;
    bool written = false;
    // The order number has to be obtained before the record is added, as it is stored in it. When
    // none is given, the reason goes to the progress first and the line naming the object follows.
    if (File.UniqueOrder(rec.WCEType, rec.Idt, order, log)) {
        rec.Order = order;
        written = File.AddRec(rec);
        if (written)
            ++FNaplneno;
    } else if (!log.isEmpty()) {
        Progress(log, 1);
    }
    if (!written)
        Progress(QStringLiteral("Nedoplněno: ") + GrfIdtToStr(rec.Idt), 0);
    ++FCount;
}

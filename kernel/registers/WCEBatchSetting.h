#pragma once
// The batch setting of the event register without its widgets: one preset
// event per register layer, the determination of prices per layer and their
// spreading to a requested total, and the adding of one event to each object
// of a walk. The batch dialog holds one of these while it is open, so that a
// determination run and a spreading run work on the same layer prices.
#include "kernel/registers/RegisterBatch.h"
#include "kernel/registers/WCETypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IGrfObject;
class IGrfAppInterface;
class IWCEHistoryFile;

// The preset of one layer.
struct TPresetWCEHistoryRec
{
    uint8_t WCEType = WCETypeWorking;
    TDateTime FinishDate = 0;
    TWCE_IdPriceRec IdPrice;
    TWCE_SpecifPriceRec SpecifPrice;
    QString Pohyb;     // at most 20 characters
    QString Performer; // at most 50 characters
    int32_t SourceFinance = 0;
    int32_t LegislativeDoc = 0;
    QString Comment;
};

// The texts a confirmed preset takes: the performer cut to 50 and the
// movement to 20 characters, the notes without leading and trailing blanks
// and control characters; all three as the ANSI code page holds them.
void StorePresetTexts(TPresetWCEHistoryRec& Rec, const QString& Performer, const QString& Pohyb,
                      const QString& Comment);

struct TGlobalPresetWCEHistoryRec
{
    TPresetWCEHistoryRec WCE;
    double Price = 0; // the sum determined for the layer
    bool Lock = false; // priced exactly by the price list, never scaled
};
using TPresetWCEHistoryRecs = QList<TGlobalPresetWCEHistoryRec>;

struct tSumWCE
{
    uint16_t Level = 0;
    double Price = 0;
};
using tSumLvWCE = QList<tSumWCE>;

// May change the prepared event of an object, or refuse the object.
using TModifySettingWCEHistoryFunc = std::function<bool(IGrfObject& aObj, TWCEHistoryRec* Data)>;

enum class TWCESpreading : uint8_t {
    Off,       // "Rozpočítání požadované ceny" unchecked
    Determine, // "Pouze zjistit cenu"
    Spread     // "Provést rozpočítání ceny"
};

using TWCEBatchProgress = TRegisterBatchProgress;

// Walks the objects, calling Each for every one; 0 completed, 1 interrupted
// by the user, 2 failed.
using TWCEBatchWalk = std::function<int(const std::function<void(IGrfObject&)>& Each)>;

class TWCEBatchSetting
{
public:
    // One zeroed preset and one unchecked item per register layer.
    TWCEBatchSetting();

    TPresetWCEHistoryRecs HistoriePKU;
    QList<bool> Checked;
    TWCESpreading Spreading = TWCESpreading::Off;
    double Koeficient = 1;
    int FCount = 0;
    int FNaplneno = 0;
    TModifySettingWCEHistoryFunc FModifySettingWCEHistory;
    std::shared_ptr<IGrfAppInterface> App;

    // L locked, A all, R = Requested - L: R / (A - L), 1 when A - L is 0,
    // 0 when R is negative.
    static double SpreadCoefficient(const TPresetWCEHistoryRecs& Presets, double Requested);

    // The checks before a run; the refusal's text, or empty when the run
    // may go on. Sets Koeficient, and clears the layer prices of a
    // determination run.
    QString Prepare(double ComputedTotal, double RequestedTotal);

    // A run over the walk's objects: progress lines, the optional archive
    // block (closed also after an exception) and the summary. The walk's
    // result.
    int Run(IWCEHistoryFile& File, const TWCEBatchWalk& Walk, const QString& DatabaseName, bool Archive,
            const TWCEBatchProgress& Progress);

    // One object's event prepared, priced and, when admitted, written.
    void Object(IGrfObject& Obj, IWCEHistoryFile& File, const TWCEBatchProgress& Progress);

    // The sum of every layer's determined price.
    double DeterminedTotal() const;

    // The object's measure by its kind in class 1 and its unit.
    static void ObjectMeasure(IGrfObject& Obj, TWCEHistoryRec& Rec);
    // The event's total by its unit prices, counts and the slope rules.
    static double TotalPrice(const TWCEHistoryRec& Rec);
    // To two decimals, halves to the even neighbour.
    static double RoundPrice(double Value);

private:
    int checkedEntry(uint16_t Level) const;
};

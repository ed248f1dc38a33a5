#pragma once
// What the parcel layer's own tables and routines share: parcel numbers and
// identities, a parcel-number label, an entry of the parcel selection, the
// layer's configuration vocabulary, and the definitions of its three tables
// (the parcel-number list "Plot_Lst", its browse copy "_Plot_Brw" and the
// selection table).
//
// Plain data and routines without state: any thread.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/layers/parcels/IsknTables.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

struct TPlotNumber
{
    uint32_t Tribe = 0; // the stem number
    uint16_t Sap = 0;   // the subdivision
    uint8_t Part = 0;   // the part

    static TPlotNumber Make(uint32_t aTribe, uint16_t aSap, uint8_t aPart) { return {aTribe, aSap, aPart}; }
    bool IsNull() const { return Tribe == 0 && Sap == 0 && Part == 0; }
    // "123/4/2", "123/4", "123"; a part without a subdivision is not
    // printed, and a parcel without stem and subdivision prints "0/0/0".
    QString ToString() const;
    bool operator==(const TPlotNumber&) const = default;
};

struct tPlotID
{
    int32_t CadNumber = 0; // the code of the cadastral area
    TPlotNumber PlotNumber;

    bool IsNull() const { return CadNumber == 0 && PlotNumber.IsNull(); }
    bool operator==(const tPlotID&) const = default;
};

struct tSelPlotID
{
    int32_t Number = 0;
    QString ISKNID;
    tPlotID PlotID;
    bool operator==(const tSelPlotID&) const = default;
};
using tSelPlotIds = QList<tSelPlotID>;

enum TdpFontType : uint8_t { ftArial, ftTimes, ftCourier };

// One parcel number with its label.
struct tPlotRec
{
    tPlotID PlotID;
    QString ISKN_ID;
    TMapCoordI Point;
    int32_t CharAscent = 0;
    float Rotation = 0; // radians
    uint8_t FontStyle = 0;
    TdpFontType FontType = ftArial;
    TJustification Justify;
    bool operator==(const tPlotRec& o) const
    {
        return PlotID == o.PlotID && ISKN_ID == o.ISKN_ID && Point.Y == o.Point.Y && Point.X == o.Point.X &&
               CharAscent == o.CharAscent && Rotation == o.Rotation && FontStyle == o.FontStyle &&
               FontType == o.FontType && Justify == o.Justify;
    }
};
using tPlotRecArray = QList<tPlotRec>;

struct TParBrwRec
{
    QString CadName;
    tPlotRec PlotRec;
};

struct tSelectPlotRec
{
    int32_t Id = 0;
    tSelPlotID SelPlot;
    tDruhCislovaniPar KindNum = dcNone;
    TMapRectI Rect;
};

enum tSourceInfoPar : uint8_t { siNONE, siINTERNET, siDATA };

enum tPercentPlot : uint8_t { ppAll, pp1A, pp10A, pp50A, pp90A, pp99A, ppArea };
extern const std::array<QString, 7> PercentPlotCaptions;

// The land-use categories of the parcel-area display, 0 to 17.
constexpr int ParLandUseCount = 18;
extern const std::array<QString, ParLandUseCount> ParLandUseCaptions;

struct tInfoPar
{
    tSourceInfoPar SourceInfoPar = siNONE;
    QString InfoParURL;
    uint16_t OwnerLen = 0; // the longest owners' text
    bool ShowLstBrw = false;
};

// ---- the parcel layer's tables -------------------------------------------

inline const QString PlotLstTableName = QStringLiteral("Plot_Lst");
inline const QString PlotBrwTableName = QStringLiteral("_Plot_Brw");
constexpr TVersion PlotLstVersion{1, 1}; // 1.1 (Minor first)
// The record sizes of the three tables (texts as 4-byte references).
constexpr int PlotLstRecordSize = 35;
constexpr int PlotBrwRecordSize = 39;
constexpr int SelectPlotRecordSize = 40;

const TidaFields& PlotLstFields();
const TidaIndices& PlotLstIndices();
const TWizardFields& PlotLstColumns();
const TidaFields& PlotBrwFields();
const TidaIndices& PlotBrwIndices();
const TWizardFields& PlotBrwColumns();
const TidaFields& SelectPlotFields();
const TidaIndices& SelectPlotIndices();

#pragma once
// Small records that many subsystems share: the street-section key, the
// synchronisation permission of a table, the window target identifier, the
// draw state of an edited object and the archive action record.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The key of a street section: the crossings that bound it. A section with
// Crossing1 = 0 and Crossing2 != 0 denotes a crossing itself.
struct TStreetLap
{
    int32_t Crossing1 = 0;
    int32_t Crossing2 = 0;

    friend bool operator==(const TStreetLap&, const TStreetLap&) = default;
    friend bool operator>(const TStreetLap& a, const TStreetLap& b)
    {
        return a.Crossing1 > b.Crossing1 || a.Crossing2 > b.Crossing2;
    }
    bool IsNull() const { return Crossing1 == 0 && Crossing2 == 0; }
    bool NotNull() const { return !IsNull(); }
    bool IsCrossing() const { return Crossing1 == 0 && Crossing2 != 0; }
    // "Crossing1 - Crossing2".
    QString ToString() const;
};

// A street section as the street network hands it out: its street, its two
// crossings, the identifier and the graphic row (GID) of its line object.
// The empty one has every field 0.
struct TStreetLapInfo
{
    int32_t StreetNumber = 0;
    TStreetLap StreetLap;
    TGrfIdt Idt;
    int64_t GID = 0;

    friend bool operator==(const TStreetLapInfo&, const TStreetLapInfo&) = default;
};
using TStreetLapsInfo = QList<TStreetLapInfo>;

// The state code list of street sections that the login chooses for the
// running application: "n=text" lines, their English keys, and the texts
// each in double quotation marks joined with ", ".
extern QStringList StreetLapStateTexts;
extern QStringList StreetLapStateKeys;
extern QString StreetLapStateList;
// The two state lists the login chooses between: the repair states (the
// default) and the construction states; texts and keys run in parallel.
extern const QStringList RepairStateTexts;
extern const QStringList RepairStateKeys;
extern const QStringList ConstructionStateTexts;
extern const QStringList ConstructionStateKeys;

// The communication class of a street section (stored as its byte).
enum TCommunicationClass : uint8_t {
    ccUnknown, ccHighWayI, ccHighWayII, ccMotorWay1, ccMotorWay2, ccMotorWay3, ccRoad1, ccRoad2, ccRoad3,
    ccRoad4, ccStreet1, ccStreet2, ccStreet3, ccSpeedRoad
};
// The functional class of a street section (stored as its byte); the texts
// are "A" to "D2" whatever the names suggest.
enum TFunctionalClass : uint8_t { fcUnknown, fcA1, fcA2, fcB1, fcB2, fcC1, fcC2 };

// The text tables of the classes, indexed by the stored value: the class
// texts, their short codes (under which per-class settings are stored and
// filters name the classes), the road categories and the class of each
// category, and the functional-class texts. The traffic-direction texts are
// TrafficDirectionNames (CommonTypes.h).
inline constexpr int RoadClassCount = ccSpeedRoad + 1;
inline constexpr int RoadCategoryCount = 5;
inline constexpr int FunctionalClassCount = fcC2 + 1;
extern const std::array<QString, RoadClassCount> RoadClassNames;
extern const std::array<QString, RoadClassCount> RoadClassCodes;
extern const std::array<QString, RoadCategoryCount> RoadCategoryNames;
extern const std::array<QString, FunctionalClassCount> FunctionalClassNames;
// The category of a road class; the highest bit of the class is ignored and
// an unknown class gives 0 ("Nezařazeno").
uint8_t RoadClassCategory(uint8_t RoadClass);

enum TSyncTablePermitionKind : uint8_t { stpkCommon, stpkGranted, stpkDenied };

struct TSyncTablePermition
{
    TSyncTablePermitionKind Kind = stpkCommon;
    QString Servers; // server numbers separated by ";"

    bool Permited(uint32_t Server) const;
    // Granted to this one server alone.
    bool ExclusivePermited(uint32_t Server) const;
    friend bool operator==(const TSyncTablePermition&, const TSyncTablePermition&) = default;
};

enum TTextAdaptation : uint8_t { taNormal, taOutline };

// The object's own values of outline and filling attributes. The setters
// store their value and nothing else: they never switch a Use flag.
struct TOwnAttribs
{
    bool UseOutlineWidth = false;
    bool UseOutlineColor = false;
    bool UseOutlineOpacity = false;
    bool UseFillingColor = false;
    bool UseFillingOpacity = false;
    TMapSize OutlineWidth;
    TPaletteColor OutlineColor = 0;
    TOpacity OutlineOpacity = 0;
    TPaletteColor FillingColor = 0;
    TOpacity FillingOpacity = 0;
    TTextAdaptation TextAdaptation = taNormal;

    void SetOutlineWidth(const TMapSize& V) { OutlineWidth = V; }
    void SetOutlineColor(TPaletteColor V) { OutlineColor = V; }
    void SetOutlineOpacity(TOpacity V) { OutlineOpacity = V; }
    void SetFillingColor(TPaletteColor V) { FillingColor = V; }
    void SetFillingOpacity(TOpacity V) { FillingOpacity = V; }
    void SetTextAdaptation(TTextAdaptation V) { TextAdaptation = V; }
    void SetUseOutlineWidth(bool V) { UseOutlineWidth = V; }
    void SetUseOutlineColor(bool V) { UseOutlineColor = V; }
    void SetUseFillingColor(bool V) { UseFillingColor = V; }
};

enum TCrossKind : uint8_t { ckNone, ckSimpleUp, ckSimpleDown, ckCross, ckDoubleUp, ckDoubleDown, ckDoubleCross };

struct TCrossOut
{
    TCrossKind Kind = ckNone;
    TMapSize LineWidth;
    TPaletteColor LineColor = 0;
    TOpacity LineOpacity = 0;

    void SetKind(TCrossKind V) { Kind = V; }
    void SetLineWidth(const TMapSize& V) { LineWidth = V; }
    void SetLineColor(TPaletteColor V) { LineColor = V; }
    void SetLineOpacity(TOpacity V) { LineOpacity = V; }
};

enum TTarget : uint8_t { twPaint, twPrint, twPreview, twIdent, twFind };

// Two bytes, also handled as one 16-bit value: WinID high, Target low.
struct TTargetID
{
    TTarget Target = twPaint;
    TWinID WinID = 0;
};
uint16_t MakeTargetID(TTarget Target, TWinID WinID);

enum TDrawEditedObject : uint8_t { deoBasic, deoContour, deoHide };
// deoBasic -> deoContour -> deoHide -> deoBasic.
TDrawEditedObject NextDrawObjectMode(TDrawEditedObject Mode);

// The fields both forms of an archive action share; only the sign of
// OriginalId differs. User is the user's identifier, GrfTableName the
// graphic file touched, GroupName the operation's caption and ObjectName the
// changed object's name or a summary of the counts.
template <typename TOriginalId>
struct TArchiveActFields
{
    int32_t GroupId = 0;
    uint32_t OriginalServerId = 0;
    TOriginalId OriginalId = 0;
    uint32_t User = 0;
    QString GrfTableName;
    QString GroupName;
    QString ObjectName;
    int32_t Street = 0;
    double UpdateTime = 0;
    TMapRectI Rect;
    int32_t GrfCount = 0;
    int32_t DbCount = 0;
};

// An archive action in its older form.
struct TArchiveActRec4 : TArchiveActFields<int32_t>
{
};

// An archive action in its current form. Lock is non-zero while the action
// is being recorded.
struct TArchiveActRec : TArchiveActFields<uint32_t>
{
    QString DeviceId;
    double Lock = 0;
};
// The common fields; DeviceId and Lock are dropped.
TArchiveActRec4 ArchiveActToV4(const TArchiveActRec& Act);
// The common fields; DeviceId empty and Lock 0.
TArchiveActRec ArchiveActRec4ToActRec(const TArchiveActRec4& Act);

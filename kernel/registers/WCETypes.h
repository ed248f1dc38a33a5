#pragma once
// Types and small routines of the register of operating and capital events
// ("PKU"): the records of an event and of its priced operation, the
// register's process-wide configuration (which layers carry events, which
// code books a layer's prices may be bound to), the key of a price record
// and the text that names an event in questions.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"

#include <QList>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>

// The mode of the register's record dialogs.
enum TWCEMaskActionType : uint8_t { wcematCreate, wcematEdit, wcematShow };

// Event types: 0 operating, 1 capital.
constexpr uint8_t WCETypeWorking = 0;
constexpr uint8_t WCETypeCapital = 1;
extern const std::array<QString, 2> WCETypeNames;

enum tWCE_UnitMeasure : uint8_t { twceUM_All, twceUM_Meter, twceUM_SquareMeter, twceUM_Item };
extern const std::array<QString, 4> WCEUnitMeasureNames;

// The identification of a priced operation: a row of the price list.
struct TWCE_IdPriceRec
{
    int32_t Firm = 0;
    uint16_t Level = 0;
    int32_t Operation = 0;
    bool Linkage = false;
    QString NameCodebook;
    int32_t Value = 0;
    bool operator==(const TWCE_IdPriceRec&) const = default;
};

// One value per slope class.
using TWCE_PriceUnitsMeasure = std::array<double, 3>;
using TWCE_CountUnitsMeasure = std::array<double, 3>;

struct TWCE_SpecifPriceRec
{
    bool PriceBySlope = false;
    TWCE_PriceUnitsMeasure Price{0, 0, 0};
    bool operator==(const TWCE_SpecifPriceRec&) const = default;
};

// One event of an object; its key is (WCEType, Idt, Order).
struct TWCEHistoryRec
{
    TDateTime FinishDate = 0;
    uint8_t WCEType = WCETypeWorking;
    TGrfIdt Idt;
    int32_t Order = 0;
    TWCE_IdPriceRec IdPrice;
    TWCE_SpecifPriceRec SpecifPrice;
    TWCE_CountUnitsMeasure CountUnitsMeasure{0, 0, 0};
    uint8_t UnitMeasure = twceUM_All;
    double TotalPrice = 0;
    QString Pohyb;
    QString Performer;
    int32_t SourceFinance = 0;
    int32_t LegislativeDoc = 0;
    double TransferEU = 0;
    double TransferOther = 0;
    TDateTime DateMaintainable = 0;
    QString Comment;
    THistoryRec History;
    bool operator==(const TWCEHistoryRec&) const = default;
};
using TWCEHistoryRecs = QList<TWCEHistoryRec>;

// The register's configuration.
struct tWCE_LevelRec
{
    uint16_t Number = 0;
    QString Name;
};
using tWCE_Levels = QList<tWCE_LevelRec>;
using tWCE_CodeBookNames = std::array<QString, 4>;
struct tWCE_LinkageCodebookRec
{
    uint16_t Level = 0;
    // Held in upper case; empty where the layer has fewer than four.
    tWCE_CodeBookNames CodeBookNames;
};
using tWCE_LinkageCodebooks = QList<tWCE_LinkageCodebookRec>;
// The values one object has in the four linkage code books of its layer.
using tWCE_ValuesCodebook = std::array<int32_t, 4>;
// Level numbers 0 to 255.
using tWCE_LevelSet = std::bitset<256>;

struct TWCEConfig
{
    tWCE_Levels Levels;
    tWCE_LinkageCodebooks LinkageCodebooks;
    tWCE_LevelSet EventLevels;
    tWCE_LevelSet SlopeLevels;
};

// Process-wide and empty at start: nothing in the system fills it; an
// application sets it once at start-up. The code-book names are upper-cased
// on the way in, since every comparison is with upper-cased names.
const TWCEConfig& WCEConfig();
void SetWCEConfig(const TWCEConfig& Config);
// Whether a level number is in one of the sets; a number above 255 never is.
bool WCELevelInSet(const tWCE_LevelSet& Set, uint32_t Level);

// The code book of a layer's operations: "PRO_<level>" or "KAP_<level>".
QString WCEOperationCodeBook(uint8_t WCEType, uint16_t Level);

bool LinkageValueAllowed(uint16_t Level, const QString& CodebookName, int32_t Value,
                         const tWCE_ValuesCodebook& Values);
bool IsLinkageCodebook(uint16_t Level, const QString& CodebookName);
void LinkageCodebooksHint(uint16_t Level, QString& Text);
void WCELevelName(uint16_t Level, QString& Name);
// The ELF hash of the price record's identifying values in the ANSI code page.
uint32_t WCEPriceKey(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice);
void WCEHistoryRecText(uint8_t WCEType, const TGrfIdt& Idt, int32_t Order, QString& Text);

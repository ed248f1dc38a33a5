#pragma once
// Types and constants of the asset register ("PE"): the event types with
// their captions, one event of an object's history, the movement presets
// that the event dialog offers, and the installation's standard economic
// parameters and request-identifier prefix, read from the program's
// settings.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

enum tPEType : uint8_t { tpe_Prijem, tpe_Vydej, tpe_ZmenaCeny, tpe_TechZh, tpe_OstZmeny };
extern const std::array<QString, 5> PETypeNames;
// The caption of a known type, the number of any other.
QString PETypeText(uint8_t Type);

// One event of an object; its key is (Idt, Order).
struct TPEHistoryRec
{
    TDateTime FinishDate = 0;
    TGrfIdt Idt;
    int32_t Order = 0;
    uint8_t PEType = tpe_Prijem;
    uint8_t Stav = 0;
    QString IC;
    QString Ucs;
    QString Nks;
    uint16_t Rok = 0;
    QString IdReq;
    QString Popis;
    QString TitleDeed1;
    int32_t KindTitleDeed1 = 0;
    QString TitleDeed2;
    int32_t KindTitleDeed2 = 0;
    uint32_t Prijal = 0;
    uint32_t Typ_dokladu = 0;
    uint32_t Kod_pohybu = 0;
    uint32_t Skupina_majetku = 0;
    QString Inv_cislo;
    uint32_t Druh_majetku = 0;
    QString Klasifikace;
    QString Tech_nazev;
    TDateTime Datum_porizeni = 0;
    TDateTime Datum_zarazeni = 0;
    double Cena_poriz = 0;
    double Cena_zustat = 0;
    QString Evid_stred;
    QString DI;
    QString SU_AU;
    QString Evid_cislo;
    uint32_t Zpusob_odpisu = 0;
    uint16_t Zp_odpisu_rok = 0;
    QString Odpis_skupina;
    uint16_t Doba_uziti = 0;
    uint16_t Zb_Doba_Uziti = 0;
    double Zbytkova_hod = 0;
    double CenaOpravky = 0;
    double CenaTransferu = 0;
    int32_t DruhTransferu = 0;
    QString Comment;
    THistoryRec History;
    bool operator==(const TPEHistoryRec&) const = default;
};
using TPEHistoryRecs = QList<TPEHistoryRec>;

// A movement preset: the movement code and its document type.
struct TPEMovementPreset
{
    uint32_t KodPohybu = 0;
    uint32_t TypDokladu = 0;
};
inline constexpr TPEMovementPreset PEPresetNewAsset{5121, 100};
inline constexpr TPEMovementPreset PEPresetPriceDecrease{5371, 355};
inline constexpr TPEMovementPreset PEPresetPriceIncrease{5191, 350};

// The installation's values, from the program's settings; empty where the
// installation set none.
struct TPEStandardParams
{
    QString IC;
    QString Ucs;
    QString Nks;
};
TPEStandardParams PEStandardParams();
// The installation's preset of the batch setting: the three input values
// and the first-level title deed; zero and empty where it set none.
struct TPEBatchPreset
{
    double PorizCena = 0;
    double TransferEU = 0;
    double TransferOther = 0;
    QString TitleDeed;
};
TPEBatchPreset PEBatchPreset();
QString PERequestPrefix();

#pragma once
// The accident analysis table "_ANAL_<T>_NehPol": one row per police accident
// of the graphic file <T>, widened by the section or node it happened at
// (street, start, end, length, intensity), its cause class, the date, time,
// day of the week and month of its time, and its first three pedestrians and
// first three vehicles with the first four persons of each, every person with
// age and role (culprit or damaged).
//
// A cache like the tables of the reduced network (TAnalTable): refilled when
// missing, on request, or when any of its six sources was written after it
// (sections, nodes, accidents, pedestrians, vehicles, persons).
//
// Main thread only.
#include "accidents/browsers/AnalNetTable.h"
#include "accidents/data/NehodaPolRecords.h"

#include <QHash>

#include <vector>

extern const QString cAnalNehFillCaption; // "Naplnění tabulky pro analýzu darad"

QString AnalNehTableName(const QString& GrfTable);

// The cause class of an accident by its main cause and its kind.
tPricinaNeh PricinaNehody(int16_t HlavniPriciny, int16_t DruhNehody);
// The participant class of a vehicle kind.
tUcastnik UcastnikVozidla(int16_t DruhVozidla);

class TAnalNehTable : public TAnalTable
{
public:
    explicit TAnalNehTable(const TAnalPlace& Place);

    QString Name() const override;
    TWizardFields Wizards() const override;

protected:
    QStringList Required() const override;
    QStringList Sources() const override;
    IDbFilePtr OpenAnal(QString& Error) override;
    bool FillRows(IDbFile& Anal, QString& Error) override;

private:
    // The details of one accident, each list in its table's key order, as
    // much of each row as the analysis row takes.
    struct TChodec
    {
        int16_t KategorieChod = 0;
        int16_t Pohlavi = 0;
        uint16_t RokNarozeni = 0;
        int16_t Nasledky = 0;
    };
    struct TVozidlo
    {
        uint8_t ID_Vozidla = 0;
        int16_t DruhVozidla = 0;
        int32_t SkodaNaVozidle = 0;
    };
    struct TOsoba
    {
        uint8_t ID_Vozidla = 0;
        int16_t OznacOsoby = 0;
        int16_t Pohlavi = 0;
        uint16_t RokNarozeni = 0;
        int16_t Nasledky = 0;
    };
    struct TDetails
    {
        std::vector<TChodec> Chodci;
        std::vector<TVozidlo> Vozidla;
        std::vector<TOsoba> Nasledky;
    };
    static quint64 Key(int32_t Red1, int32_t Red2) { return quint64(uint32_t(Red1)) << 32 | uint32_t(Red2); }

    // The sections by their nodes and the nodes by number, the first of a
    // key in the order of the table's key.
    bool ReadNet(QString& Error);
    // The pedestrians, vehicles and persons of every accident.
    bool ReadDetails(QString& Error);
    // Appends to Values (the accident's own) the rest of its analysis row;
    // false when a value does not fit its column.
    bool AddAnalValues(const TNehodaPolRec& N, TidaAddRow& Values) const;
    uint8_t Age(uint16_t RokNarozeni) const;

    QHash<quint64, TUsekAnal> FUseky;
    QHash<int32_t, TUsekAnal> FUzly;
    QHash<QString, TDetails> FDetails;
    int FYear = 0;
};

/*
 * Builds filled rows for the accident, pedestrian, vehicle and consequence tables, which the tests
 * write, read back and compare. The caller passes the accident code, and the same code in several
 * rows ties the details to their accident. The vehicle and the consequence both carry vehicle
 * number 2, so they belong together as they stand. Tests that need other keys overwrite the number
 * fields of the returned copy.
 */
#pragma once
// Rows of the police accident tables for the tests: every value distinct.
#include "accidents/data/NehodaPolRecords.h"

#include <QString>

// An accident with every field its own value, so that a member read into
// the wrong place shows.
inline TNehodaPolRec SampleAccident(const QString& Id)
{
    TNehodaPolRec n;
    // The store test looks up its joined row by these same four numbers, so a change here needs
    // the same change there.
    n.Idt = TGrfIdt::Make(1, 10, 0, 4711);
    n.Red1 = 11;
    n.Red2 = 12;
    n.StreetLap = TStreetLap{13, 14};
    n.Street = 15;
    n.District = 16;
    n.Cadaster = 17;
    n.GrfObj = true;
    n.Id = Id;
    // A fraction of .75 is exact in binary, so the value can be compared for equality after the
    // round trip.
    n.Cas = 45123.75;
    n.CasPresnost = cpDen;
    n.Lokalita = 1;
    n.KodObce = 554782;
    int16_t v = 20;
    // The 39 members get 20 to 58 in the order listed: Usmrceno becomes 27 and the vehicle's
    // VnejsiOvlivneni 58. Two members exchanged in a record buffer therefore show up as unequal.
    for (int16_t* i : {&n.DruhNehody, &n.DruhSrazky, &n.DruhPrekazky, &n.Charakter, &n.Zavineni, &n.Alkohol,
                       &n.HlavniPriciny, &n.Usmrceno, &n.TezceZraneno, &n.LehceZraneno, &n.DruhPovrchu,
                       &n.StavPovrchu, &n.StavKomunikace, &n.PovetrnostniPodminky, &n.Viditelnost,
                       &n.RozhledovePomery, &n.DeleniKomunikace, &n.SituovaniNehody, &n.RizeniProvozu,
                       &n.MistniUprava, &n.SpecifickaMista, &n.SmerovePomery, &n.PocetVozidel, &n.MistoNehody,
                       &n.DruhKomunikace, &n.CisloKomunikace, &n.DruhKrizKomunikace, &n.Vozidlo.DruhVozidla,
                       &n.Vozidlo.VyrobniZnacka, &n.Vozidlo.RokVyroby, &n.Vozidlo.Charakteristika,
                       &n.Vozidlo.Smyk, &n.Vozidlo.PoNehode, &n.Vozidlo.UnikHmot, &n.Vozidlo.ZpusobVyprosteni,
                       &n.Vozidlo.SmerJizdy, &n.Vozidlo.KategorieRidice, &n.Vozidlo.StavRidice,
                       &n.Vozidlo.VnejsiOvlivneni})
        *i = v++;
    // Negative and too large for 16 bits, so a lost sign or a narrowed field would show.
    n.CelkovaSkoda = -150000;
    n.KilometrNehody = 3.5f;
    n.Vozidlo.SkodaNaVozidle = 70000;
    n.History = THistoryRec{45000.25, 7, 45100.75, 8};
    return n;
}

inline TChodciNeh SamplePedestrian(const QString& Id)
{
    TChodciNeh c;
    c.Id = Id;
    c.Id_Chod = 1;
    c.KategorieChod = 2;
    c.StavChodce = 3;
    c.ChovaniChodce = 4;
    c.SituaceNeh = 5;
    c.Osoba = TOsobaNeh{6, 1987, 7, 8, 9};
    return c;
}

inline TVozidloNeh SampleVehicle(const QString& Id)
{
    TVozidloNeh z;
    z.Id = Id;
    z.ID_Vozidla = 2;
    z.DataVozidlo = TDataVozidlo{31, 32, 2004, 33, 34, 35, 36, 37, 38, 125000, 39, 40, 41};
    return z;
}

// Person Person of the second vehicle.
inline TNasledkyNeh SampleConsequence(const QString& Id, uint8_t Person)
{
    TNasledkyNeh n;
    n.Id = Id;
    n.ID_Vozidla = 2;
    n.ID_Nasl = Person;
    // The values follow the person number: person 1 gets 51, 61, birth year 1991 and 73, person 2
    // gets 52, 62, 1992 and 74. Two consequences of one vehicle thus differ in more than their
    // key.
    n.OznacOsoby = int16_t(50 + Person);
    n.BlizsiOznacOsoby = int16_t(60 + Person);
    n.Osoba = TOsobaNeh{int16_t(Person), uint16_t(1990 + Person), 70, 71, int16_t(72 + Person)};
    return n;
}

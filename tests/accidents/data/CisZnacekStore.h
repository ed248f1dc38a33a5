/*
 * Puts a known set of sign rows into the application database before each test, ready to be
 * opened, filtered and reread. SetUp names the database, lets the base class start and install the
 * world, and then creates and fills the table. CreateCodeList creates the table, opens it once and
 * closes it, and hands the rows to AddSigns, which opens it again and writes them. Both use the
 * same field, index and header definitions, which must agree for the table to open. Further rows
 * can be added through AddSigns once SetUp is done.
 */
#pragma once
// The code list of traffic signs on a real store: the table created in the
// stand-in world's database, which the stand-in server maps for graphic-file
// layers, holding seven signs of level 10 and one of level 11.
#include "accidents/data/CisZnacek.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "tests/accidents/data/AccidentStore.h"

#include <vector>

class TCisZnacekStoreTest : public TAccidentStoreTest
{
protected:
    static constexpr uint16_t cLevel = 10;

    void SetUp() override
    {
        // Set before the base SetUp, so the name is already in place when the world starts.
        World.App.AppDbName = Db;
        TAccidentStoreTest::SetUp();
        // A failed assertion leaves only the function it stands in, so a failure in the base SetUp
        // returns here. Without this check the table would be created in a world that did not
        // start.
        if (!HasFatalFailure())
            CreateCodeList(Signs());
    }

    // The label repeats the designation, and Data stays empty until AddSigns fills it.
    static TCisZnacekRec Sign(uint16_t Level, uint8_t Kind, bool Active, const char* Oznaceni, const char* Popis,
                              const char* Vlozene, int32_t Def, int32_t Def2 = 0)
    {
        TCisZnacekRec s;
        s.Level = Level;
        s.Kind = Kind;
        s.Active = Active;
        s.Oznaceni = QString::fromUtf8(Oznaceni);
        s.Popiska = s.Oznaceni;
        s.Popis = QString::fromUtf8(Popis);
        s.VlozeneZnacky = QString::fromUtf8(Vlozene);
        s.DefLink = QStringLiteral("ZNACKY");
        s.DefNumber = Def;
        s.DefNumber2 = Def2;
        return s;
    }
    // Seven signs of level 10 (one of them inactive, one designation in
    // lower case) and one of level 11.
    static std::vector<TCisZnacekRec> Signs()
    {
        // Tests count on these details: only "p4" and "B1" have embedded signs, and only "A7a" has
        // a percent sign in its description.
        return {Sign(cLevel, 1, true, "P1", "Křižovatka s vedlejší pozemní komunikací", "", 101),
                Sign(cLevel, 1, true, "P2", "Hlavní pozemní komunikace", "", 102),
                Sign(cLevel, 1, true, "p4", "Dej přednost v jízdě!", "P2", 104),
                Sign(cLevel, 1, true, "A7a", "Stoupání 10 %", "", 107),
                Sign(cLevel, 2, true, "V1a", "Podélná čára souvislá", "", 201),
                Sign(cLevel, 3, true, "V13a", "Šikmé rovnoběžné čáry", "", 301, 0),
                Sign(cLevel, 1, false, "B1", "Zákaz vjezdu všech vozidel", "E13", 111),
                Sign(11, 1, true, "Z3", "Vodicí tabule", "", 501)};
    }

    void CreateCodeList(const std::vector<TCisZnacekRec>& Rows)
    {
        const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
        ASSERT_TRUE(db);
        const TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, cCisZnacekVersion, cCisZnacekRecordSize);
        ASSERT_TRUE(db->TableCreate(cCisZnacekTable, QString(), tCisZnacekDef::FieldDef(), tCisZnacekDef::IndexDef(),
                                    info, false, QString()))
            << db->GetLastErrorText().toStdString();
        // Opening the new table once proves that it opens with the definitions it was created
        // from.
        const IidaTablePtr t = db->TableOpen(cCisZnacekTable, QString(), tCisZnacekDef::FieldDef(),
                                             tCisZnacekDef::IndexDef(), info, {}, nullptr, nullptr);
        ASSERT_TRUE(t) << db->GetLastErrorText().toStdString();
        t->Close();
        AddSigns(Rows);
    }
    // Signs added to the code list.
    void AddSigns(const std::vector<TCisZnacekRec>& Rows)
    {
        const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
        ASSERT_TRUE(db);
        const TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, cCisZnacekVersion, cCisZnacekRecordSize);
        const IidaTablePtr t = db->TableOpen(cCisZnacekTable, QString(), tCisZnacekDef::FieldDef(),
                                             tCisZnacekDef::IndexDef(), info, {}, nullptr, nullptr);
        ASSERT_TRUE(t) << db->GetLastErrorText().toStdString();
        // Taken by value, because the stream is set on the copy and the caller's rows stay
        // unchanged.
        for (TCisZnacekRec s : Rows) {
            // Every sign carries a sample stream of its own designation.
            s.Data = NewMemoryIStream(s.Oznaceni.toUtf8());
            TidaRecordBuffer rec(t);
            ASSERT_TRUE(WriteRow(tCisZnacekDef::FieldDef(), s, rec.Data()));
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }
};

// The police import over a real store: the road chosen by the file and the
// application variable, the inputs refused before anything is written (the
// whole store compared before and after), the clear option, the closing
// report, a failure of the store in the middle of the rows, the user's
// interruption, and the working file that is not the active one.
#include "PolImportWorld.h"
#include "accidents/import/ImportIntenzityDlg.h"
#include "accidents/import/ImportNehodyPolDlg.h"
#include "accidents/import/ImportNehodyRZVDlg.h"
#include "kernel/exchange/Processing.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/StoreFile.h"

namespace importnehodypoltest {

namespace {

using namespace polimport_world;

// Lines of the progress log begin with the icon of their kind; the helpers and tests below tell
// information from warnings by these prefixes.
const QString iconInfo = u("<icon=40> ");
const QString iconError = u("<icon=157> ");
const QString iconWarning = u("<icon=491> ");

// Lines 1 to 3 of a detail text file, which carry no data.
#define PREAMBLE "Policie CR\nobdobi\n-\n"

// The helpers here build an importer over the fixture's store and read back the progress log.
// Shown, by contrast, holds the messages put before the user, with "E: " or "W: " in front.
class PolImport : public PolImportWorld
{
protected:
    // A controller for these inputs (empty names: not named).
    std::shared_ptr<TScriptedImport> Import(const QString& Source, const QString& Chod = {}, const QString& Voz = {},
                                            const QString& Nasl = {})
    {
        // A new importer for each call, so options, counts and the completed state of one run
        // cannot reach the next. Clear and skip are left as they are; tests that need them set
        // them afterwards.
        auto c = std::make_shared<TScriptedImport>(ltGrf);
        c->SetSourceFileName(Source);
        c->SetChodciFile(Chod);
        c->SetVozidlaFile(Voz);
        c->SetNasledkyFile(Nasl);
        return c;
    }
    // The progress lines that carry an information, without their icon.
    QStringList InfoLines() const
    {
        // The icon is cut off, so the lines can be compared directly with the message constants.
        // Warnings and errors have other icons and do not get in.
        QStringList out;
        for (const QString& l : Progress->Lines)
            if (l.startsWith(iconInfo))
                out << l.mid(iconInfo.size());
        return out;
    }
    QStringList ReportLines() const
    {
        // Keeps the closing report's lines apart from other information, such as the note on an
        // interruption. A line counts when it starts with one of the five report texts, and the
        // order of the log is kept.
        QStringList out;
        for (const QString& l : InfoLines())
            for (const QString& r : {TImportNehodyPol::RepSkipped, TImportNehodyPol::RepNewRecords,
                                     TImportNehodyPol::RepOverwritten, TImportNehodyPol::RepNewObjects,
                                     TImportNehodyPol::RepOverwrittenObjects})
                if (l.startsWith(r))
                    out << l;
        return out;
    }
    // A single file of these accidents (identifier, date).
    QString SingleFile(const QList<QPair<QString, QString>>& Rows, const QString& Name = u("nehody.csv"))
    {
        QByteArray text = "p1;p2a\n";
        for (const auto& [id, date] : Rows)
            text += (id + u(";") + date + u("\n")).toLatin1();
        return WriteFile(Name, text);
    }
};

// ---- the road

struct TDispatchCase
{
    // Each case pairs a file name and a value of the variable with the beginning of the message
    // that gives the road away.
    const char* Name;
    const char* File;
    const char* Zefu; // nullptr: not set
    const char* Shown;
};

void PrintTo(const TDispatchCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The roads word a missing file differently: the single file says "Chyba při otevření souboru",
// the other two "Chyba otevření souboru:". The variable counts only as "true" in any case, so
// "ano" leaves a CSV to the single road. An XML name goes to the spreadsheet road without the
// variable, and a TXT name is turned away even with it.
const TDispatchCase dispatchCases[] = {
    {"LowerCsvIsTheSingleFile", "x.csv", nullptr, "E: Chyba při otevření souboru "},
    {"CsvWithZefuTrueInCapitalsIsTheDetailFiles", "x.csv", "TRUE", "E: Chyba otevření souboru: "},
    {"CsvWithZefuOtherIsTheSingleFile", "x.csv", "ano", "E: Chyba při otevření souboru "},
    {"MixedCaseXmlIsTheSpreadsheet", "X.Xml", nullptr, "E: Chyba otevření souboru: "},
    {"TxtOnlyWarns", "x.txt", "true", "W: Nepodporovaný formát vstupního souboru !"},
};

class PolImportDispatch : public PolImport, public testing::WithParamInterface<TDispatchCase>
{
};

TEST_P(PolImportDispatch, ChoosesTheRoadByExtensionAndVariant)
{
    const TDispatchCase& c = GetParam();
    // A null value leaves the variable out altogether, which is a different case from a variable
    // set to some other word.
    if (c.Zefu)
        World.Asc->Vars.insert(u("zefu"), u(c.Zefu));
    // No such file: each road says so in its own words.
    const auto import = Import(FilePath(u(c.File)));
    import->PerformProcessing(pmProgress);
    // One message exactly: the road taken must not fall through to another one after its own
    // refusal.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u(c.Shown))) << Shown[0].toStdString();
    EXPECT_FALSE(import->Completed());
    // Not even the accident table may come into being when the input cannot be opened.
    EXPECT_FALSE(TableExists(Grf + cNehPolSuffix));
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportDispatch, testing::ValuesIn(dispatchCases),
                         [](const testing::TestParamInfo<TDispatchCase>& i) { return std::string(i.param.Name); });

// ---- inputs refused before anything is written

enum class TRoad { Single, Text, Xml };

// One refused input: up to four file contents, the file that must be named, and the parts of the
// message to look for. The parameterised test writes the files, runs the import and compares the
// store with its earlier state.
struct TBadCase
{
    // Also the suffix of the test's name, hence a single word without punctuation.
    const char* Name;
    TRoad Road;
    // The contents of the accidents, pedestrians, vehicles and consequences
    // inputs; nullptr: not named; "?": named, but no such file.
    const char* Acc;
    // For this and the next two inputs, null and "?" are different cases: a detail file not named
    // is left out of the import, while one named and absent refuses the whole run.
    const char* Chod;
    const char* Voz;
    const char* Nasl;
    // The file the message names and what else it says.
    const char* File;
    // A part of the message, not the whole of it, so the table need not repeat the text around it.
    const char* What;
    const char* Where;
    // The folder of the inputs (nullptr: the test's own).
    const char* Folder = nullptr;
};

void PrintTo(const TBadCase& c, std::ostream* os)
{
    *os << c.Name;
}

#define ACC_OK PREAMBLE "p1;p2a;p14\nA5;1.2.2024;10\nA6;2.2.2024;0\n"
#define XML_HEAD                                                                                                       \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">" \
    "<Worksheet ss:Name=\"a\">\n"
// The header row and one accident are rows 1 and 2 of the table. A row added after them is "řádek
// tabulky 3", a number counted in the table and not in the file.
#define XML_ROWS                                                                                                       \
    "<Row><Cell><Data>p1</Data></Cell><Cell><Data>p2a</Data></Cell></Row>\n"                                           \
    "<Row><Cell><Data>A5</Data></Cell><Cell><Data>1.2.2024 00:00:00</Data></Cell></Row>\n"
// A whole valid spreadsheet: the accidents input where a detail file is at fault, and the wrong
// form where a text import is handed XML.
#define XML_OK XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n" XML_ROWS "</Table></Worksheet></Workbook>\n"

// Amounts are kept as hundredths in 32 bits, at most 2147483647: 21474836 gives 2147483600 and
// fits, 21474837 would give 2147483700 and is refused. A cell index is accepted up to 256, so 257
// is the first one turned away. Some literals are split after a byte such as "\xC8" because a
// hexadecimal escape would otherwise take the letters a to f that follow as further digits.
const TBadCase badCases[] = {
    {"AccidentsFileMissing", TRoad::Text, "?", nullptr, nullptr, nullptr, "nehody.csv", "Chyba otevření souboru: ", ""},
    {"SingleFileMissing", TRoad::Single, "?", nullptr, nullptr, nullptr, "nehody.csv", "Chyba při otevření souboru ",
     ""},
    {"NamedVehiclesFileMissing", TRoad::Text, ACC_OK, nullptr, "?", nullptr, "vozidla.csv", "Chyba otevření souboru: ",
     ""},
    {"TextLineShorterThanHeader", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;10\nA6;2.2.2024\n", nullptr, nullptr,
     nullptr, "nehody.csv", "méně položek (2) než záhlaví (3)", "řádek 6"},
    {"XmlCutInTheMiddle", TRoad::Xml, XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Da",
     nullptr, nullptr, nullptr, "nehody.xml", "Dokument XML je neúplný", "řádek 4"},
    {"DetailTextNotUtf8", TRoad::Text, ACC_OK, PREAMBLE "p1;p29\nA5;\xC8" "eska\n", nullptr, nullptr, "chodci.csv",
     "UTF-8", "řádek 5"},
    {"SingleFileWithByteOrderMark", TRoad::Single, "\xEF\xBB\xBFp1;p2a\nA5;1.2.2024\n", nullptr, nullptr, nullptr,
     "nehody.csv", "UTF-8", "řádek 1"},
    {"SingleHeaderInUtf8", TRoad::Single, "p1;p2a;\xC4\x8D" "as\nA5;1.2.2024;1200\n", nullptr, nullptr, nullptr,
     "nehody.csv", "UTF-8", "řádek 1"},
    {"SingleLineShorterThanHeader", TRoad::Single, "p1;p2a;p14\nA5;1.2.2024;1\nA6;1.2.2024\n", nullptr, nullptr,
     nullptr, "nehody.csv", "méně položek (2) než záhlaví (3)", "řádek 3"},
    {"XmlNotUtf8", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Data></Cell><Cell><Data>obec</Data></Cell>"
              "</Row>\n<Row><Cell><Data>A5</Data></Cell><Cell><Data>P\xD8\xCD" "BRAM1</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Text položek není v kódování UTF-8", "řádek 5"},
    {"DetailXmlNotUtf8", TRoad::Xml, XML_OK,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Data></Cell><Cell><Data>p29</Data></Cell>"
              "</Row>\n<Row><Cell><Data>A5</Data></Cell><Cell><Data>\xC8</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, "chodci.xml", "Text položek není v kódování UTF-8", "řádek 5"},
    {"IsoDateInText", TRoad::Text, PREAMBLE "p1;p2a\nA5;2024-03-16\n", nullptr, nullptr, nullptr, "nehody.csv",
     "Neplatné datum \"2024-03-16\"", "řádek 5"},
    {"IsoDateInSingle", TRoad::Single, "p1;p2a\nA5;1.2.2024\nA6;2024-03-16\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Neplatné datum \"2024-03-16\"", "řádek 3"},
    {"IsoDateInXml", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Data></Cell><Cell><Data>p2a</Data></Cell>"
              "</Row>\n<Row><Cell><Data>A5</Data></Cell><Cell><Data>2024-03-16 00:00:00</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Neplatné datum \"2024-03-16 00:00:00\"", "řádek tabulky 2"},
    {"EmptyAccidentsFile", TRoad::Text, "", nullptr, nullptr, nullptr, "nehody.csv", "Soubor je prázdný", ""},
    {"EmptySingleFile", TRoad::Single, "", nullptr, nullptr, nullptr, "nehody.csv", "Soubor je prázdný", ""},
    {"EmptyNamedVehiclesFile", TRoad::Text, ACC_OK, nullptr, "", nullptr, "vozidla.csv", "Soubor je prázdný", ""},
    {"AccidentsWithoutP1", TRoad::Text, PREAMBLE "id;p2a\nA5;1.2.2024\n", nullptr, nullptr, nullptr, "nehody.csv",
     "Chybí položka \"p1\"", "řádek 4"},
    {"VehiclesWithoutIdVozidla", TRoad::Text, ACC_OK, nullptr, PREAMBLE "p1;p44\nA5;1\n", nullptr, "vozidla.csv",
     "Chybí položka \"id_vozidla\"", "řádek 4"},
    {"VehiclesWithoutP44", TRoad::Text, ACC_OK, nullptr, PREAMBLE "p1;id_vozidla\nA5;1\n", nullptr, "vozidla.csv",
     "Chybí položka \"p44\"", "řádek 4"},
    {"ConsequencesWithoutIdVozidla", TRoad::Text, ACC_OK, nullptr, nullptr, PREAMBLE "p1;p59a\nA5;1\n",
     "nasledky.csv", "Chybí položka \"id_vozidla\"", "řádek 4"},
    {"ConsequencesWithoutP59a", TRoad::Text, ACC_OK, nullptr, nullptr, PREAMBLE "p1;id_vozidla\nA5;1\n",
     "nasledky.csv", "Chybí položka \"p59a\"", "řádek 4"},
    {"PedestriansWithoutP29", TRoad::Text, ACC_OK, PREAMBLE "p1;p30\nA5;1\n", nullptr, nullptr, "chodci.csv",
     "Chybí položka \"p29\"", "řádek 4"},
    {"XmlTableWithoutExpandedColumnCount", TRoad::Xml,
     XML_HEAD "<Table>\n" XML_ROWS "</Table></Worksheet></Workbook>\n", nullptr, nullptr, nullptr, "nehody.xml",
     "Chybný formát vstupního souboru !", ""},
    {"DetailXmlWithoutWorksheet", TRoad::Xml, XML_OK, nullptr, "<?xml version=\"1.0\"?>\n<Workbook/>\n", nullptr,
     "vozidla.xml", "Chybný formát vstupního souboru !", ""},
    {"AccidentTwice", TRoad::Text, PREAMBLE "p1;p2a\nA5;1.2.2024\nA6;1.2.2024\na5;3.2.2024\n", nullptr, nullptr,
     nullptr, "nehody.csv", "Záznam a5 je uveden podruhé (poprvé na řádek 5)", "řádek 7"},
    {"VehicleTwice", TRoad::Text, ACC_OK, nullptr, PREAMBLE "p1;id_vozidla;p44\nA5;1;1\nA5;2;1\nA5;1;3\n", nullptr,
     "vozidla.csv", "Záznam A5/1 je uveden podruhé (poprvé na řádek 5)", "řádek 7"},
    {"DateOfThreePartsThatIsNoDate", TRoad::Text, PREAMBLE "p1;p2a\nA5;31.2.2024\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Neplatné datum \"31.2.2024\"", "řádek 5"},
    {"AmountBeyond32Bits", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;30000000\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Hodnota \"30000000\" položky \"p14\"", "řádek 5"},
    // Amounts are stored as hundredths in 32 bits: tested before they are
    // multiplied, up to the ends of 64 bits and beyond.
    {"AmountOneAboveTheLargest", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;21474837\n", nullptr, nullptr,
     nullptr, "nehody.csv", "Hodnota \"21474837\" položky \"p14\"", "řádek 5"},
    {"AmountOneBelowTheSmallest", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;-21474837\n", nullptr, nullptr,
     nullptr, "nehody.csv", "Hodnota \"-21474837\" položky \"p14\"", "řádek 5"},
    {"AmountNear64BitsTop", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;9200000000000000000\n", nullptr,
     nullptr, nullptr, "nehody.csv", "Hodnota \"9200000000000000000\" položky \"p14\"", "řádek 5"},
    {"AmountNear64BitsBottom", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;-9200000000000000000\n", nullptr,
     nullptr, nullptr, "nehody.csv", "Hodnota \"-9200000000000000000\" položky \"p14\"", "řádek 5"},
    {"AmountLargest64Bits", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;9223372036854775807\n", nullptr,
     nullptr, nullptr, "nehody.csv", "Hodnota \"9223372036854775807\" položky \"p14\"", "řádek 5"},
    {"AmountSmallest64Bits", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;-9223372036854775808\n", nullptr,
     nullptr, nullptr, "nehody.csv", "Hodnota \"-9223372036854775808\" položky \"p14\"", "řádek 5"},
    {"AmountBeyond64Bits", TRoad::Text, PREAMBLE "p1;p2a;p14\nA5;1.2.2024;99999999999999999999\n", nullptr,
     nullptr, nullptr, "nehody.csv", "Hodnota \"99999999999999999999\" položky \"p14\"", "řádek 5"},
    {"SingleP53Near64Bits", TRoad::Single, "p1;p2a;p53\nA5;1.2.2024;-9200000000000000000\n", nullptr, nullptr,
     nullptr, "nehody.csv", "Hodnota \"-9200000000000000000\" položky \"p53\"", "řádek 2"},
    {"VehicleP53Near64Bits", TRoad::Text, ACC_OK, nullptr,
     PREAMBLE "p1;id_vozidla;p44;p53\nA5;1;1;9200000000000000000\n", nullptr, "vozidla.csv",
     "Hodnota \"9200000000000000000\" položky \"p53\"", "řádek 5"},
    // A cell may name its column; one beyond any column of the spreadsheet
    // is an input error before a row is filled up to it.
    {"XmlCellIndexOfTwoHundredMillion", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n" XML_ROWS
              "<Row><Cell><Data>A6</Data></Cell><Cell ss:Index=\"200000000\"><Data>x</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Buňka s indexem 200000000 leží za posledním sloupcem (256)",
     "řádek tabulky 3, sloupec 2"},
    {"XmlCellIndexOfTheLargest32Bits", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell ss:Index=\"2147483647\"><Data>p1</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Buňka s indexem 2147483647", "řádek tabulky 1, sloupec 1"},
    {"XmlCellIndexBeyond64Bits", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n" XML_ROWS
              "<Row><Cell ss:Index=\"99999999999999999999\"><Data>A6</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Buňka s indexem 99999999999999999999", "řádek tabulky 3, sloupec 1"},
    {"XmlCellIndexOneBeyondTheSheet", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n" XML_ROWS
              "<Row><Cell><Data>A6</Data></Cell><Cell ss:Index=\"257\"><Data>x</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Buňka s indexem 257", "řádek tabulky 3, sloupec 2"},
    {"DetailXmlCellIndexOfTwoHundredMillion", TRoad::Xml, XML_OK,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Data></Cell><Cell><Data>p29</Data></Cell>"
              "</Row>\n<Row><Cell><Data>A5</Data></Cell><Cell ss:Index=\"200000000\"><Data>1</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, "chodci.xml", "Buňka s indexem 200000000", "řádek tabulky 2, sloupec 2"},
    {"XmlRowIndexAtTheLargest32Bits", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n" XML_ROWS
              "<Row ss:Index=\"2147483647\"><Cell><Data>A6</Data></Cell></Row>\n"
              "<Row><Cell><Data>A7</Data></Cell></Row>\n</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Řádek s indexem 2147483647", "za řádkem tabulky 2"},
    // A file of the other variant's form is named as such.
    {"DetailFormGivenToTheSingleImport", TRoad::Single, PREAMBLE "p1;p2a\nA5;1.2.2024\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Soubor má tvar souborů policie (záhlaví se jmény položek na 4. řádku)", "řádek 4"},
    {"XmlGivenToTheSingleImport", TRoad::Single, XML_OK, nullptr, nullptr, nullptr, "nehody.csv",
     "Soubor je tabulka XML souborů policie", "řádek 1"},
    {"SingleFormGivenToTheTextImport", TRoad::Text, "p1;p2a\nA5;1.2.2024\n", nullptr, nullptr, nullptr, "nehody.csv",
     "Soubor má tvar jediného souboru z policejního prezidia", "řádek 1"},
    {"XmlGivenToTheTextImport", TRoad::Text, XML_OK, nullptr, nullptr, nullptr, "nehody.csv",
     "Soubor je tabulka XML, pro tento tvar zvolte formát XML", "řádek 1"},
    // A "%" of the data is shown as it stands, never taken for a format:
    // in a cell of each form, in the folder of the files.
    {"PercentInTextCell", TRoad::Text, PREAMBLE "p1;p2a\nA5;1.%d.2024\n", nullptr, nullptr, nullptr, "nehody.csv",
     "Neplatné datum \"1.%d.2024\"", "řádek 5"},
    {"PercentInSingleCell", TRoad::Single, "p1;p2a\nA5;1.2.2024\nA6;1.%s.2024 100%\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Neplatné datum \"1.%s.2024 100%\"", "řádek 3"},
    {"PercentInXmlCell", TRoad::Xml,
     XML_HEAD "<Table ss:ExpandedColumnCount=\"2\">\n<Row><Cell><Data>p1</Data></Cell><Cell><Data>p2a</Data></Cell>"
              "</Row>\n<Row><Cell><Data>A5</Data></Cell><Cell><Data>1.%d.2024 00:00:00</Data></Cell></Row>\n"
              "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Neplatné datum \"1.%d.2024 00:00:00\"", "řádek tabulky 2"},
    {"PercentInTheFolderOfAMissingFile", TRoad::Text, "?", nullptr, nullptr, nullptr, "nehody.csv",
     "Chyba otevření souboru: ", "", "data 100% %s"},
    {"PercentInTheFolderOfARefusedCell", TRoad::Single, "p1;p2a\nA5;2024-03-16\n", nullptr, nullptr, nullptr,
     "nehody.csv", "Neplatné datum \"2024-03-16\"", "řádek 2", "nehody %d.%m"},
    {"PercentInTheFolderOfAnXmlFile", TRoad::Xml, XML_HEAD "<Table>\n" XML_ROWS "</Table></Worksheet></Workbook>\n",
     nullptr, nullptr, nullptr, "nehody.xml", "Chybný formát vstupního souboru !", "", "%s%%%d"},
};

// Brings the fixture's store and importer together with one row of the table above, for the test
// that runs further down.
class PolImportRefused : public PolImport, public testing::WithParamInterface<TBadCase>
{
};

// A file with five faults, and a vehicle file with one more: one refusal
// lists all six, each with its file and the line of that file.
TEST_F(PolImport, EveryFaultOfEveryInputIsListedInOneRefusal)
{
    // The store holds accidents beforehand, so the comparison of identifiers after the refusal has
    // something to lose.
    FillStore();
    SetZefu(true);
    const QString acc = WriteFile(u("nehody.csv"), PREAMBLE "p1;p2a;p14\n"
                                                            "A5;1.2.2024;10\n"
                                                            "A6;2.2.2024\n"
                                                            "A7;2024-03-16;1\n"
                                                            "A5;3.2.2024;1\n"
                                                            "A8;31.2.2024;1\n"
                                                            "A9;4.2.2024;30000000\n");
    const QString voz = WriteFile(u("vozidla.csv"), PREAMBLE "p1;id_vozidla;p44\nA5;1;1\nA5;1;2\n");
    const auto import = Import(acc, QString(), voz);
    // Taken after the files are written and before the run, as the state the refusal has to leave.
    const QStringList before = AccidentIds();
    import->PerformProcessing(pmProgress);
    EXPECT_EQ(AccidentIds(), before);
    EXPECT_FALSE(import->Completed());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    const QString& msg = Shown[0];
    // Each fault is followed by its file and line. Searching for the whole piece proves that the
    // line number belongs to that fault and that file.
    const QString inAcc = u("<BR>Soubor: <I>") + acc + u("</I>, ");
    const QString inVoz = u("<BR>Soubor: <I>") + voz + u("</I>, ");
    for (const QString& fault : QStringList{u("Řádek má méně položek (2) než záhlaví (3)") + inAcc + u("řádek 6"),
                                 u("Neplatné datum \"2024-03-16\" v položce \"p2a\"") + inAcc + u("řádek 7"),
                                 u("Záznam A5 je uveden podruhé (poprvé na řádek 5)") + inAcc + u("řádek 8"),
                                 u("Neplatné datum \"31.2.2024\" v položce \"p2a\"") + inAcc + u("řádek 9"),
                                 u("Hodnota \"30000000\" položky \"p14\"") + u(" se nevejde do rozsahu čísla") + inAcc +
                                     u("řádek 10"),
                                 u("Záznam A5/1 je uveden podruhé (poprvé na řádek 5)") + inVoz + u("řádek 6")})
        EXPECT_TRUE(msg.contains(fault)) << fault.toStdString() << "\n in " << msg.toStdString();
    // In the order of the files and their lines.
    EXPECT_LT(msg.indexOf(u("řádek 6")), msg.indexOf(u("řádek 7")));
    // The last fault of the accidents file must come before the vehicles file is first mentioned.
    EXPECT_LT(msg.indexOf(u("řádek 10")), msg.indexOf(voz));
}

TEST_F(PolImport, ASingleLineWhoseLastFieldIsEmptyIsWhole)
{
    // The closing semicolon makes a third, empty field, so the line has as many items as the
    // header. Without that semicolon it would be a short line, which is refused.
    const QString file = WriteFile(u("nehody.csv"), "p1;p2a;p14\nF1;1.2.2024;1\nF2;2.2.2024;\n");
    const auto import = Import(file);
    import->PerformProcessing(pmProgress);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(import->Completed());
    EXPECT_EQ(AccidentIds(), (QStringList{u("F1"), u("F2")}));
}

TEST_F(PolImport, AnInterruptionAfterEmptyingGivesTheOldAccidentsBack)
{
    // With the clear option an interruption cannot keep the rows done so far, as it does without
    // it: the old accidents would be gone and only a part of the new ones there. The run has to be
    // taken back as a whole.
    FillStore();
    const QStringList accidents = AccidentIds();
    const QStringList points = Points();
    // With nothing stored before, the comparison at the end would hold even if nothing were given
    // back.
    ASSERT_FALSE(accidents.isEmpty());
    QList<QPair<QString, QString>> rows;
    // Six rows with the stop after three, so the interruption falls between rows already written
    // and rows still waiting.
    for (int i = 1; i <= 6; ++i)
        rows.append({u("G%1").arg(i), u("1.1.2024")});
    const auto import = Import(SingleFile(rows));
    import->SetClearDb(true);
    import->InterruptAfter = 3;
    import->PerformProcessing(pmProgress);
    // Neither G1 to G3, written before the stop, nor any gap among the old accidents may remain.
    EXPECT_EQ(AccidentIds(), accidents);
    EXPECT_EQ(Points(), points);
    // Both lines and no more: the interruption, then the note that the run was taken back. A
    // closing report would speak of records that are no longer there.
    EXPECT_EQ(InfoLines(), (QStringList{TImportNehodyPol::MsgInterrupted, TImportNehodyPol::MsgRolledBack}));
    EXPECT_FALSE(import->Completed());
    // The counts go back to zero together with the data.
    EXPECT_EQ(import->Counts(), TPolImportCounts());
}

TEST_P(PolImportRefused, NamesFileAndLineAndChangesNothingEvenWithTheClearOption)
{
    const TBadCase& c = GetParam();
    // Filled before the run, because the clear option would show itself only on data that are
    // there to be emptied.
    FillStore();
    const QString ext = c.Road == TRoad::Xml ? u(".xml") : u(".csv");
    // The extension and the variable together lead the import to the road of the case: text and
    // XML with the variable on, the single file with it off.
    SetZefu(c.Road != TRoad::Single);
    const QString folder = c.Folder ? u(c.Folder) + u("/") : QString();
    // Folder names such as "data 100% %s" must exist before a file is written into them. The
    // assertion ends the test if the folder cannot be made.
    if (c.Folder) {
        ASSERT_TRUE(QDir(FilePath(QString())).mkpath(u(c.Folder)));
    }
    // Turns one field of the case into a path: null gives an empty name, "?" a path without a
    // file, anything else a file with that content.
    const auto file = [&](const char* Base, const char* Content) {
        if (!Content)
            return QString();
        const QString name = folder + u(Base) + ext;
        // The comparison through QByteArray is one of contents; two plain char pointers would be
        // compared by address.
        return QByteArray(Content) == "?" ? FilePath(name) : WriteFile(name, QByteArray(Content));
    };
    const auto import = Import(file("nehody", c.Acc), file("chodci", c.Chod), file("vozidla", c.Voz),
                               file("nasledky", c.Nasl));
    import->SetClearDb(true);
    // The dump covers the store, not only the accidents, so a table created or a point removed
    // before the refusal would show as well.
    const QStringList before = Dump();
    ASSERT_FALSE(before.isEmpty());
    // The archive may already hold steps from filling the store, so their number is compared
    // instead of expecting none.
    const qsizetype steps = Archive->Steps().size();

    import->PerformProcessing(pmProgress);

    // With the clear option on, this holds only if the inputs are read and checked to the end
    // before the emptying begins.
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    const QString& msg = Shown[0];
    // A refusal is shown as an error; a warning would begin with "W: ".
    EXPECT_TRUE(msg.startsWith(u("E: "))) << msg.toStdString();
    // The path is looked for as it was given, so a percent sign in a folder must come through the
    // message unchanged.
    EXPECT_TRUE(msg.contains(FilePath(folder + u(c.File)))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(u(c.What))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(u(c.Where))) << msg.toStdString();
    EXPECT_FALSE(import->Completed());
    // No undo step either: an empty one would offer the user a change that never took place.
    EXPECT_EQ(Archive->Steps().size(), steps);
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportRefused, testing::ValuesIn(badCases),
                         [](const testing::TestParamInfo<TBadCase>& i) { return std::string(i.param.Name); });

// ---- runs

TEST_F(PolImport, ClearOptionEmptiesTheAccidentDataAndLeavesAMissingDetailTableAlone)
{
    FillStore();
    // A precondition of the last part of the test: the consequences table must be absent for the
    // emptying to meet it so.
    ASSERT_FALSE(TableExists(Grf + cNehNaslSuffix));
    // Two accidents of layer 10 and one object of layer 1. The last one survives the clearing,
    // which makes it the telling entry for the check of the selection at the end.
    const auto selection = Select({TGrfIdt::Make(1, 10, 0, 1), TGrfIdt::Make(1, 10, 0, 2), TGrfIdt::Make(1, 1, 0, 7)});
    ASSERT_EQ(selection->Count(), 3);
    const auto import = Import(SingleFile({{u("B1"), u("1.3.2024")}, {u("B2"), u("2.3.2024")}, {u("B3"), u("3.3.2024")}}));
    import->SetClearDb(true);
    import->PerformProcessing(pmProgress);

    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(import->Completed());
    // Only the accident points, "10/1" and "10/2", go; the object "1/7" belongs to another layer
    // and stays.
    EXPECT_EQ(Points(), QStringList{u("1/7")});
    EXPECT_EQ(AccidentIds(), (QStringList{u("B1"), u("B2"), u("B3")}));
    // The imported file brings no pedestrians or vehicles, so these two tables are left empty by
    // the clearing alone.
    EXPECT_EQ(DetailRows(spChodci), 0);
    EXPECT_EQ(DetailRows(spVozidla), 0);
    // Emptying must not create a table just to delete its rows.
    EXPECT_FALSE(TableExists(Grf + cNehNaslSuffix));
    EXPECT_EQ(ReportLines(), QStringList{u("Nových záznamů: 3")});
    // The counts stand in the order of the report: skipped, new, overwritten, new objects,
    // overwritten objects.
    EXPECT_EQ(import->Counts(), (TPolImportCounts{0, 3, 0, 0, 0}));
    // Every entry of the file left the selection once the run lasted.
    EXPECT_EQ(selection->Count(), 0);
}

TEST_F(PolImport, WithoutTheClearOptionTheOldDataStay)
{
    FillStore();
    const auto import = Import(SingleFile({{u("B1"), u("1.3.2024")}}));
    import->PerformProcessing(pmProgress);
    // B1 brings no point of its own, since its file has only an identifier and a date and no
    // position.
    EXPECT_EQ(Points(), (QStringList{u("1/7"), u("10/1"), u("10/2")}));
    // B1 is added beside the two accidents that were there; without the clear option, stored
    // accidents absent from the file are not removed.
    EXPECT_EQ(AccidentIds(), (QStringList{u("A1"), u("A2"), u("B1")}));
    EXPECT_EQ(DetailRows(spChodci), 1);
    EXPECT_EQ(DetailRows(spVozidla), 1);
}

TEST_F(PolImport, RecordsCarryTheirDateAndHistoryAndANewNumber)
{
    FillStore();
    // A fixed clock, so the times written into the history can be compared exactly.
    World.Asc->Time = 46100.25;
    SetZefu(true);
    const QString acc = WriteFile(u("nehody.csv"), PREAMBLE "p1;p2a\nB1;17.12.2024\n");
    const auto import = Import(acc);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const IDaradDbFilePtr db = OpenAccidents();
    ASSERT_TRUE(db);
    // The record is copied out and the file closed before the checks, so a failed check leaves
    // nothing open.
    const TNehodaPolRec r = db->Nehoda(u("B1"));
    db->Close();
    // The date comes from the item p2a, day first, and not from the clock set above.
    EXPECT_EQ(r.Cas, EncodeDate(2024, 12, 17));
    // The store already has accidents 1 and 2 on this layer, so the new one gets number 3.
    EXPECT_EQ(r.Idt, TGrfIdt::Make(1, 10, 0, 3));
    // A new record has the same time for its creation and its last change; the two part only when
    // it is overwritten later.
    EXPECT_EQ(r.History.CreationTime, 46100.25);
    EXPECT_EQ(r.History.UpdateTime, 46100.25);
    EXPECT_EQ(r.History.CreationUser, 5u);
    // The detail-file road opened its detail tables, created when missing.
    EXPECT_TRUE(TableExists(Grf + cNehNaslSuffix));
}

TEST_F(PolImport, TheSpreadsheetRoadImportsItsAccidentsWithTheirDates)
{
    World.Asc->Time = 46200;
    // X1 has only two cells, but the second names column 3, so its value belongs to p2a and p14
    // stays empty. X2 reaches the same column through an empty cell. Counting cells without their
    // index would put the date of X1 under p14.
    const QString acc = WriteFile(
        u("nehody.xml"),
        XML_HEAD "<Table ss:ExpandedColumnCount=\"3\">\n"
                 "<Row><Cell><Data>p1</Data></Cell><Cell><Data>p14</Data></Cell><Cell><Data>p2a</Data></Cell></Row>\n"
                 "<Row><Cell><Data>X1</Data></Cell><Cell ss:Index=\"3\"><Data>4.5.2023 10:20:00</Data></Cell></Row>\n"
                 "<Row><Cell><Data>X2</Data></Cell><Cell/><Cell><Data>6.7.2023 00:00:00</Data></Cell></Row>\n"
                 "</Table></Worksheet></Workbook>\n");
    // The variable is not set here: the extension alone leads to the spreadsheet road.
    const auto import = Import(acc);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(ReportLines(), QStringList{u("Nových záznamů: 2")});
    const IDaradDbFilePtr db = OpenAccidents();
    ASSERT_TRUE(db);
    // "4.5.2023 10:20:00" is the 4th of May, and the time of day is dropped.
    EXPECT_EQ(db->Nehoda(u("X1")).Cas, EncodeDate(2023, 5, 4));
    EXPECT_EQ(db->Nehoda(u("X2")).Cas, EncodeDate(2023, 7, 6));
    db->Close();
}

struct TRepeatCase
{
    const char* Name;
    // The same two accidents are met again; this decides whether the stored records stay or take
    // the new dates.
    bool Skip;
    const char* Report;
};

void PrintTo(const TRepeatCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TRepeatCase repeatCases[] = {
    {"SkipKeepsTheStoredRecords", true, "Přeskočeno záznamů: 2"},
    {"OverwriteKeepsTheCreation", false, "Přepsáno záznamů: 2"},
};

class PolImportRepeated : public PolImport, public testing::WithParamInterface<TRepeatCase>
{
};

// The first run stores C1 and C2, the second brings them with other dates and a later clock, so
// the stored date and times tell which run a value comes from.
TEST_P(PolImportRepeated, ASecondRunOfTheSameAccidents)
{
    const TRepeatCase& c = GetParam();
    const QString file = SingleFile({{u("C1"), u("1.3.2024")}, {u("C2"), u("2.3.2024")}});
    World.Asc->Time = 46000;
    Import(file)->PerformProcessing(pmProgress);
    // The first run's report must go, or its line on two new records would be counted in the
    // second.
    Progress->Lines.clear();
    const QString again = SingleFile({{u("C1"), u("5.3.2024")}, {u("C2"), u("6.3.2024")}}, u("znovu.csv"));
    // One day later than the first run: a creation time of 46001 would mean that the record was
    // made anew instead of changed.
    World.Asc->Time = 46001;
    const auto import = Import(again);
    import->SetSkip(c.Skip);
    import->PerformProcessing(pmProgress);
    EXPECT_EQ(ReportLines(), QStringList{u(c.Report)});
    const IDaradDbFilePtr db = OpenAccidents();
    ASSERT_TRUE(db);
    const TNehodaPolRec r = db->Nehoda(u("C1"));
    db->Close();
    // Skipped or overwritten, the accident keeps the number 1 of its first import, so whatever
    // refers to it still finds it.
    EXPECT_EQ(r.Idt, TGrfIdt::Make(1, 10, 0, 1));
    EXPECT_EQ(r.History.CreationTime, 46000);
    // Overwriting moves only the time of the change: 46000 stays as creation and 46001 becomes the
    // update. Skipping leaves both at 46000.
    EXPECT_EQ(r.History.UpdateTime, c.Skip ? 46000 : 46001);
    // The 5th of March shows the new row was written, the 1st of March that the stored one was
    // kept.
    EXPECT_EQ(r.Cas, c.Skip ? EncodeDate(2024, 3, 1) : EncodeDate(2024, 3, 5));
    EXPECT_EQ(AccidentIds(), (QStringList{u("C1"), u("C2")}));
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportRepeated, testing::ValuesIn(repeatCases),
                         [](const testing::TestParamInfo<TRepeatCase>& i) { return std::string(i.param.Name); });

TEST_F(PolImport, AnEmptyRunReportsNothing)
{
    // A header without rows is a complete input. A file without any content is refused instead, as
    // the table of refused inputs has it.
    const auto import = Import(SingleFile({}));
    import->PerformProcessing(pmProgress);
    // Completed without a single line in the log: the report leaves out counts of zero.
    EXPECT_TRUE(import->Completed());
    EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u'|').toStdString();
    EXPECT_TRUE(AccidentIds().isEmpty());
}

TEST_F(PolImport, RowsWithoutIdentifierAreNamedAndPassedOver)
{
    const QString file = WriteFile(u("nehody.csv"), "p1;p2a\nD1;1.1.2024\n;2.1.2024\nD2;3.1.2024\n");
    Import(file)->PerformProcessing(pmProgress);
    EXPECT_EQ(AccidentIds(), (QStringList{u("D1"), u("D2")}));
    // The number is the line in the file: the header is 1, D1 is 2 and the row without an
    // identifier 3. Only that row is left out, and D2 after it is still imported.
    EXPECT_TRUE(InfoLines().contains(u("3: Id nezadáno"))) << Progress->Lines.join(u'|').toStdString();
}

TEST_F(PolImport, AMissingColumnOfTheSingleFileIsWarnedAboutOncePerRun)
{
    // The header lacks p2a, and three rows would each have reason to ask for it.
    const QString file = WriteFile(u("nehody.csv"), "p1;p14\nE1;1\nE2;2\nE3;3\n");
    Import(file)->PerformProcessing(pmProgress);
    // Every item the file lacks is warned about once, however many rows.
    const QStringList warnings = Progress->Lines.filter(iconWarning);
    // A set drops repeated texts, so equal sizes mean that no warning came twice.
    EXPECT_EQ(QSet<QString>(warnings.cbegin(), warnings.cend()).size(), warnings.size())
        << warnings.join(u'|').toStdString();
    EXPECT_TRUE(warnings.contains(iconWarning + u("Položka p2a není nalezena")));
    // The items the header does have must not be warned about; p1 and p14 stand for them.
    EXPECT_FALSE(warnings.contains(iconWarning + u("Položka p14 není nalezena")));
    EXPECT_FALSE(warnings.contains(iconWarning + u("Položka p1 není nalezena")));
    // A missing column is no refusal: the three accidents are imported without the item, unlike a
    // missing p1 in the detail files.
    EXPECT_EQ(AccidentIds().size(), 3);
}

TEST_F(PolImport, AFailureOfTheStoreHalfWayRollsEverythingBack)
{
    // The old data and the clear option together make this the hardest case for the rollback: the
    // emptying has to be undone along with the rows written so far.
    FillStore();
    QList<QPair<QString, QString>> rows;
    // 400 rows against a failure set for row 200 leave written rows before it and waiting rows
    // behind it.
    for (int i = 1; i <= 400; ++i)
        rows.append({u("F%1").arg(i), u("1.1.2024")});
    const auto import = Import(SingleFile(rows));
    import->SetClearDb(true);
    import->FillAfter = 200;
    const auto selection = Select({TGrfIdt::Make(1, 10, 0, 1), TGrfIdt::Make(1, 1, 0, 7)});
    // Taken after the selection is made and before the run, as the state to come back to.
    const QStringList before = Dump();

    import->PerformProcessing(pmProgress);
    // The next line reaches into the active file, so the test ends here if the failed run left
    // none.
    ASSERT_TRUE(Layers->Grf->Active);
    // The engine's size limit is reset before the dump, so the reading below does not work under
    // the limit of the failed run.
    TScriptedImport::EngineOf(Layers->Grf->Active).SetMaxSize(0);

    EXPECT_EQ(Dump(), before);
    // Both entries stay, because the objects they name are back. A run that lasts empties the
    // selection, so it may be touched only once the data are kept.
    EXPECT_EQ(selection->Count(), 2);
    EXPECT_FALSE(import->Completed());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Zápis do databáze se nezdařil, import byl vrácen!</B>")))
        << Shown[0].toStdString();
    // The message names the table whose write failed and the store's reason.
    EXPECT_TRUE(Shown[0].contains(Grf + cNehPolSuffix)) << Shown[0].toStdString();
    EXPECT_TRUE(InfoLines().contains(TImportNehodyPol::MsgNothingImported));
    EXPECT_TRUE(ReportLines().isEmpty());
    // Rows counted before the failure must not remain in the counts, as none of them is stored.
    EXPECT_EQ(import->Counts(), TPolImportCounts());
    // No undo step keeps a change that did not last.
    EXPECT_TRUE(Archive->StepsOf(TStandInArchiveStep::skDb).isEmpty());
    EXPECT_TRUE(Archive->StepsOf(TStandInArchiveStep::skObj).isEmpty());
}

TEST_F(PolImport, ARecordTheTableRefusesIsAWarningAndTheRunGoesOn)
{
    // Opening creates the table when it is missing, and the trigger needs a table to be attached
    // to.
    OpenAccidents()->Close();
    // The trigger refuses the record R2 and no other. In SQLite, RAISE(ABORT) takes back the one
    // statement and leaves the transaction open, so the run is able to go on with R3.
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehPol\" WHEN NEW.\"Id\" = 'R2' "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const auto import = Import(SingleFile({{u("R1"), u("1.1.2024")}, {u("R2"), u("2.1.2024")}, {u("R3"), u("3.1.2024")}}));
    import->PerformProcessing(pmProgress);
    EXPECT_TRUE(import->Completed());
    // A single refused record is told in the progress log only; the user is not stopped by a
    // message.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(AccidentIds(), (QStringList{u("R1"), u("R3")}));
    // R1 took number 1, so the refused R2 is named by number 2, the one it was about to get.
    EXPECT_EQ(Progress->Lines.filter(iconWarning + u("Záznam ")),
              QStringList{iconWarning + u("Záznam ") + GrfIdtToStr(TGrfIdt::Make(1, 10, 0, 2)) + u(" nejde zapsat")});
    // A record is counted when it is about to be written.
    EXPECT_EQ(ReportLines(), QStringList{u("Nových záznamů: 3")});
}

// Accidents given whose every record the table refuses are no import: the
// run keeps nothing, their points included, and its error says so.
TEST_F(PolImport, EveryRecordTheTableRefusesWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    // Both files are opened once beforehand, so their tables exist in the dump taken below and a
    // difference after the run can come only from the import.
    OpenAccidents()->Close();
    OpenGrf()->Close();
    // Without a condition the trigger refuses each insert into the accident table.
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehPol\" "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const QStringList before = Dump();
    const auto import = Import(SingleFile({{u("R1"), u("1.1.2024")}, {u("R2"), u("2.1.2024")}}));
    import->PerformProcessing(pmProgress);
    // Unlike the run with one refused record, this one is not completed: rows were given and none
    // was stored.
    EXPECT_FALSE(import->Completed());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    // The message gives the number of records that could not be written, here both rows of the
    // file.
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se "
                                      "nepodařilo zapsat: <I>2</I>")))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << Shown[0].toStdString();
    EXPECT_TRUE(InfoLines().contains(TImportNehodyPol::MsgNothingImported));
    EXPECT_TRUE(ReportLines().isEmpty());
    EXPECT_TRUE(AccidentIds().isEmpty());
    // Points are written to another table than the one with the trigger, so they could be left
    // behind unless the whole run is taken back.
    EXPECT_TRUE(Points().isEmpty());
    EXPECT_EQ(Dump(), before);
}

// New accidents are numbered on from the highest number of the table and
// the file; a record the table refuses leaves its number to the next one,
// whether the run began over an empty table or not.
class PolImportNumbering : public PolImport, public testing::WithParamInterface<bool>
{
};

TEST_P(PolImportNumbering, ARefusedRecordLeavesItsNumberToTheNextNewAccident)
{
    const bool filled = GetParam();
    if (filled)
        FillStore();
    // Needed for the empty case above all: the accident table must be there before the trigger is
    // created.
    OpenAccidents()->Close();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehPol\" WHEN NEW.\"Id\" = 'R2' "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const auto import =
        Import(SingleFile({{u("R1"), u("1.1.2024")}, {u("R2"), u("2.1.2024")}, {u("R3"), u("3.1.2024")}}));
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const IDaradDbFilePtr db = OpenAccidents();
    ASSERT_TRUE(db);
    // Over A1 and A2 (numbers 1 and 2) the numbers go on from 3.
    const int32_t first = filled ? 3 : 1;
    EXPECT_EQ(db->Nehoda(u("R1")).Idt, TGrfIdt::Make(1, 10, 0, first));
    // Makes sure the trigger did its work; with R2 stored, the next number would say nothing about
    // a refusal.
    EXPECT_FALSE(db->NehodaExists(u("R2")));
    EXPECT_EQ(db->Nehoda(u("R3")).Idt, TGrfIdt::Make(1, 10, 0, first + 1));
    db->Close();
}

// testing::Bool() runs the test with false and then true, named "Empty" and "Filled".
INSTANTIATE_TEST_SUITE_P(Table, PolImportNumbering, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Filled" : "Empty"; });

TEST_F(PolImport, AnInterruptionKeepsTheRowsBeforeIt)
{
    // The same six rows and the same stop as in the test with the clear option, so the two differ
    // only in what becomes of the rows already written.
    QList<QPair<QString, QString>> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append({u("G%1").arg(i), u("1.1.2024")});
    const auto import = Import(SingleFile(rows));
    import->InterruptAfter = 3;
    import->PerformProcessing(pmProgress);
    // Nothing old was removed, so the first three accidents are of use by themselves and stay.
    EXPECT_EQ(AccidentIds(), (QStringList{u("G1"), u("G2"), u("G3")}));
    // The report follows the note on the interruption and counts only the rows that were written.
    EXPECT_EQ(InfoLines(), (QStringList{TImportNehodyPol::MsgInterrupted, u("Nových záznamů: 3")}));
    EXPECT_FALSE(import->Completed());
    // The rows written belong to the run's one undo block.
    const QList<TStandInArchiveStep> blocks = Archive->StepsOf(TStandInArchiveStep::skBegin);
    // One block means that the user takes the interrupted import back in one step.
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].Caption, TImportNehodyPol::ArchiveCaption);
    // One step for each accident written: G1, G2 and G3.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 3);
}

TEST_F(PolImport, AWorkingFileOtherThanTheActiveOneIsRefusedBeforeAnyWrite)
{
    FillStore();
    // The layers now name another table to work with than the active file, while the import writes
    // into the active one.
    Layers->Grf->WorkTable = u("JINA");
    const auto import = Import(SingleFile({{u("H1"), u("1.1.2024")}}));
    import->SetClearDb(true);
    // The dump is taken after the name is changed, so only the run itself can make a difference.
    const QStringList before = Dump();
    import->PerformProcessing(pmProgress);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Import darad nelze provést!</B>"))) << Shown[0].toStdString();
    // The message names the other file, so the user sees which setting stands in the way.
    EXPECT_TRUE(Shown[0].contains(u("JINA")));
    EXPECT_FALSE(import->Completed());
}

// Run by its class name, past the menu that asks for the right, the import
// asks for the right itself: without it a warning and nothing imported.
struct TClassRightCase
{
    const char* Name;
    bool Registered;         // the right is known
    // The "Granted" case gives the right to sgUsers and expects an import, so the test's user
    // holds what that group holds.
    TSystemGroup Group;      // the group that holds it
    bool Imports;
};

void PrintTo(const TClassRightCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PolImportByClassName : public PolImport, public testing::WithParamInterface<TClassRightCase>
{
};

TEST_P(PolImportByClassName, RunsOnlyWithTheImportRight)
{
    const TClassRightCase& c = GetParam();
    // Left unregistered, the right is unknown to the registry; the import must take that as a
    // refusal and not as a missing restriction.
    if (c.Registered)
        World.SysAdmin->RightsReg()->RegisterRight(
            {u("Tools"), u("Grf"), u("Import"), u("NehodyPol")}, c.Group,
            {u("Nástroje"), u("Aplikační soubory"), u("Import"), u("Nehody z policejního prezidia")});
    const QStringList before = AccidentIds();
    // Registered only now, after the right; the test then starts the import through the class name
    // alone.
    RegisterImportNehodyPol();
    // The registry outlives the test, so an empty creator takes the entry out again. The guard
    // also does so when an assertion leaves the function early.
    const auto unregister = qScopeGuard([] { RegisterClassCreator(TImportNehodyPol::ClassName, {}); });
    // The parameters stand in for the wizard: the file to import, and the clear option off so that
    // stored accidents are not touched.
    QVariantMap params{{u("SourceFileName"), SingleFile({{u("K1"), u("1.1.2024")}})}, {u("ClearDb"), false}};
    // The result has to follow the right: true when the import ran, false when it was refused.
    EXPECT_EQ(RunClassCreator(TImportNehodyPol::ClassName, params, u("test")), c.Imports);
    if (c.Imports) {
        EXPECT_EQ(AccidentIds(), before + QStringList{u("K1")});
        return;
    }
    // The right must be asked before the first write, so a refusal leaves the accidents as they
    // were.
    EXPECT_EQ(AccidentIds(), before);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    // The whole text is compared, with "W: " in front: a missing right is a warning and not an
    // error.
    EXPECT_EQ(Shown[0], u("W: ") + TImportNehodyPol::MsgNoRight);
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportByClassName,
                         testing::Values(TClassRightCase{"Granted", true, sgUsers, true},
                                         TClassRightCase{"HeldByAdministratorsOnly", true, sgAdministrators, false},
                                         TClassRightCase{"NeverRegistered", false, sgUsers, false}),
                         [](const testing::TestParamInfo<TClassRightCase>& i) { return std::string(i.param.Name); });

// The wizards of the three accident imports, run by their class names past
// the menu, ask their command's right themselves: without it a warning and
// no wizard, with it the wizard.
struct TWizardRightCase
{
    const char* Name;
    const char* Class;
    // A plain function pointer, so the static Register of each dialog class fits in without a
    // common base class.
    void (*Register)();
    const char* Right; // its last segment under Tools\Grf\Import
    const char* Refusal;
};

void PrintTo(const TWizardRightCase& c, std::ostream* os) { *os << c.Name; }

// The parameter joins a wizard with whether the right is granted, so both outcomes go through one
// test.
class AccidentWizardsByClassName : public PolImport,
                                   public testing::WithParamInterface<std::tuple<TWizardRightCase, bool>>
{
};

TEST_P(AccidentWizardsByClassName, OpenOnlyWithTheCommandsRight)
{
    const auto& [c, granted] = GetParam();
    // The right is registered in both cases; only the group holding it changes, so the refusal
    // comes from the group and not from an unknown right.
    World.SysAdmin->RightsReg()->RegisterRight({u("Tools"), u("Grf"), u("Import"), u(c.Right)},
                                               granted ? sgUsers : sgAdministrators,
                                               {u("Nástroje"), u("Aplikační soubory"), u("Import"), u(c.Right)});
    c.Register();
    // Two things shared with later tests are put back, also after a failed assertion: the entry in
    // the class registry and the static hook, which refers to the local counter.
    const auto unregister = qScopeGuard([&c] {
        RegisterClassCreator(u(c.Class), {});
        TfrmProcessing::OnShownForTest = nullptr;
    });
    int opened = 0;
    // The hook counts the wizards and closes each at once, so the call returns without a user.
    TfrmProcessing::OnShownForTest = [&opened](TfrmProcessing& Form) {
        ++opened;
        Form.close();
    };
    const QStringList before = AccidentIds();
    // The same parameters are handed to the three wizards, naming a database and a table.
    QVariantMap params{{u("Database"), Db}, {u("Table"), u("NEHODY")}};
    const bool ran = RunClassCreator(u(c.Class), params, u("test"));
    // Checked for both outcomes: a wizard opened and closed imports nothing either.
    EXPECT_EQ(AccidentIds(), before);
    if (granted) {
        EXPECT_EQ(opened, 1) << Shown.join(u'|').toStdString();
        // The value returned is not checked here, since the wizard was closed without an import;
        // that it opened is what the right decides.
        EXPECT_FALSE(Shown.contains(u("W: ") + u(c.Refusal)));
        return;
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(opened, 0);
    // The list as a whole is compared, so the warning must come once and alone.
    EXPECT_EQ(Shown, QStringList{u("W: ") + u(c.Refusal)});
}

// Combine makes every pair of the three wizards and the two outcomes, six tests in all.
INSTANTIATE_TEST_SUITE_P(
    Table, AccidentWizardsByClassName,
    testing::Combine(
        testing::Values(
            TWizardRightCase{"Police", "TImportNehodyPolDlg", &TImportNehodyPolDlg::Register, "NehodyPol",
                             "Nemáte oprávnění importovat nehody z policejního prezidia!"},
            TWizardRightCase{"Intensities", "TImportIntenzityDlg", &TImportIntenzityDlg::Register, "Intenzity",
                             "Nemáte oprávnění ke spuštění akce „Import ze souboru dopravních intenzit“."},
            TWizardRightCase{"Rzv", "TImportNehodyRZVDlg", &TImportNehodyRZVDlg::Register, "NehodyRzv",
                             "Nemáte oprávnění ke spuštění akce „Import dat z oddělení dopravních darad“."}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TWizardRightCase, bool>>& i) {
        // The outcome is part of the name, as in "PoliceGranted" and "PoliceRefused"; the wizard's
        // name alone would occur twice, which GoogleTest does not accept.
        return std::string(std::get<0>(i.param).Name) + (std::get<1>(i.param) ? "Granted" : "Refused");
    });

// ---- the closing report

struct TReportCase
{
    const char* Name;
    // Five numbers in the order skipped, new, overwritten, new objects, overwritten objects.
    TPolImportCounts Counts;
    QStringList Lines;
};

void PrintTo(const TReportCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The last case uses five different numbers, so two counts exchanged in the report would show up
// as wrong lines. The third one leaves out the first three counts and checks that the later lines
// do not depend on them.
const TReportCase reportCases[] = {
    {"NothingNoLine", {}, {}},
    {"SkippedOnly", {2, 0, 0, 0, 0}, {u("Přeskočeno záznamů: 2")}},
    {"ObjectsOnly", {0, 0, 0, 4, 1}, {u("Nových objektů: 4"), u("Přepsáno objektů: 1")}},
    {"AllInOrder",
     {1, 2, 3, 4, 5},
     {u("Přeskočeno záznamů: 1"), u("Nových záznamů: 2"), u("Přepsáno záznamů: 3"), u("Nových objektů: 4"),
      u("Přepsáno objektů: 5")}},
};

class PolImportReport : public PolImport, public testing::WithParamInterface<TReportCase>
{
};

TEST_P(PolImportReport, OneLinePerCountAboveZero)
{
    // The report goes into the progress log, so a progress must be open around the call and closed
    // after it.
    ProgressInit(pmProgress, 0, u("zkouška"));
    // Called on the class without an importer: the report depends on nothing but the counts handed
    // to it.
    TImportNehodyPol::ReportCounts(GetParam().Counts);
    ProgressDone();
    // Compared with all information lines and not with the filtered report, so an extra line would
    // fail the test too.
    EXPECT_EQ(InfoLines(), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportReport, testing::ValuesIn(reportCases),
                         [](const testing::TestParamInfo<TReportCase>& i) { return std::string(i.param.Name); });

// ---- settings

TEST_F(PolImport, SettingsAreKeptInTheControllerSection)
{
    // A storage of the test's own, written by one importer and read by another, which shares
    // nothing else with the first.
    auto cfg = std::make_shared<TMapCfgStorage>();
    TImportNehodyPol a(ltGrf);
    a.SetSourceFileName(u("/data/nehody.xml"));
    a.SetChodciFile(u("/data/chodci.xml"));
    a.SetVozidlaFile(u("/data/vozidla.xml"));
    a.SetNasledkyFile(u("/data/nasledky.xml"));
    a.SetUzemi(true);
    a.SetImpFormat(ifXml);
    // Skip and clear are set to true, away from what a new importer has, so that finding false in
    // the second importer proves they were not carried over.
    a.SetSkip(true);
    a.SetClearDb(true);
    a.SaveConfiguration(cfg, u("TfrmImportNehodyPol"));
    // SaveConfiguration adds its own subsection to the name it is given, so the controller's keys
    // stay apart from those of the form.
    const QString section = u("TfrmImportNehodyPol\\Controller");
    EXPECT_EQ(cfg->ReadString(section, u("ChodFile"), QString()), u("/data/chodci.xml"));
    // The default -1 is no format, so a key that was not written cannot pass for a stored one.
    EXPECT_EQ(cfg->ReadInteger(section, u("ImpFormat"), -1), int(ifXml));

    TImportNehodyPol b(ltGrf);
    // Loading takes the same name as saving and finds the subsection by itself.
    b.LoadConfiguration(cfg, u("TfrmImportNehodyPol"));
    EXPECT_EQ(b.GetSourceFileName(), u("/data/nehody.xml"));
    EXPECT_EQ(b.GetChodciFile(), u("/data/chodci.xml"));
    EXPECT_EQ(b.GetVozidlaFile(), u("/data/vozidla.xml"));
    EXPECT_EQ(b.GetNasledkyFile(), u("/data/nasledky.xml"));
    EXPECT_TRUE(b.GetUzemi());
    EXPECT_EQ(b.GetImpFormat(), ifXml);
    // The dialog keeps these two itself.
    EXPECT_FALSE(b.GetSkip());
    // Kept here, the clear option could start a later import by emptying the data without being
    // chosen.
    EXPECT_FALSE(b.GetClearDb());

    // Absent keys keep the current values.
    TImportNehodyPol c(ltGrf);
    // Values set before loading, so they can be told from those of a new importer.
    c.SetVozidlaFile(u("v.csv"));
    c.SetUzemi(true);
    // The storage is empty and the section unknown, as on a first start: loading must neither fail
    // nor reset what is set.
    c.LoadConfiguration(std::make_shared<TMapCfgStorage>(), u("Jiny"));
    EXPECT_EQ(c.GetVozidlaFile(), u("v.csv"));
    EXPECT_TRUE(c.GetUzemi());
    // Never set on this importer, the format is still the one it was created with.
    EXPECT_EQ(c.GetImpFormat(), ifCvs);
}

} // namespace

} // namespace importnehodypoltest

#undef PREAMBLE
#undef ACC_OK
#undef XML_HEAD
#undef XML_ROWS
#undef XML_OK

// The administration of attached graphic files by the graphic-file layer,
// over real graphic files and internal tables of a store of the embedded
// engine and the layer's real configuration: the refusals before anything
// changes, and what each operation leaves in the database and in the
// configuration, failures and interrupts included.
#include "GrfAdminWorld.h"

#include "kernel/base/AnsiText.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/EngineSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <ostream>

namespace grfadmintest {

using namespace grfadmin_world;

namespace {

// Completed by the last part in a refusal row: "New" gives the right Tools\Grf\Files\New.
const QString RightBase = u("Tools\\Grf\\Files\\");

// The names are chosen for the rule that picks a file's internal tables. roads_Cut differs in case
// and still belongs to ROADS; ROADS2_Doc begins with the same letters but belongs to another name
// and must stay untouched.
class GrfAdmin : public GrfAdminWorld
{
public:
    void SetUp() override
    {
        // The base makes the store and the configuration that the lines below fill, so it has to
        // run first.
        GrfAdminWorld::SetUp();
        // ROADS is attached with its internal tables; GHOST is attached
        // without a table; SIGNS is a table nobody attached.
        MakeFile(u("ROADS"), 2);
        MakeFile(u("ROADS_Doc"));
        MakeFile(u("roads_Cut"));
        MakeFile(u("ROADS2_Doc"));
        MakeFile(u("SIGNS"));
        // The first argument is the on or off state that Attached() shows as the last part of
        // "name:password:state"; this entry reads "ROADS::on".
        Cfg->FileAdd(true, u("ROADS"), QString());
        Cfg->FileAdd(true, u("GHOST"), QString());
        // ROADS was attached first and so has index 0; GHOST has index 1.
        Cfg->SetActiveFileIndex(0);
    }
};

// --- refusals -------------------------------------------------------------------

enum TOp { opCreate, opDelete, opRename, opDuplicate, opPassword, opAdopt, opPrimaryDb, opInfo, opPack };

// One request that must be turned down. Old and New are the names given to the operation, and an
// operation that takes one name leaves the other empty.
struct TRefusal
{
    const char* Name;
    TOp Op;
    const char* Revoked; // the last part of the right taken away, or ""
    const char* Old;
    const char* New;
    // The whole message, compared for equality and not just by its beginning.
    const char* Text;
};

void PrintTo(const TRefusal& Case, std::ostream* Os) { *Os << Case.Name; }

// Marks a row in which no right is taken away. It has to be an empty string and not null, since
// the test reads its first character.
const char* const NoRight = "";
// The names of the rows end in the name of the text they expect, so W1 to W4 can be followed from
// a failing case back to its message.
const char* const W1Signs = "Aplikační soubor SIGNS není v tabulce připojených aplikačních souborů!";
const char* const W2Roads = "Aplikační soubor ROADS již v tabulce připojených aplikačních souborů existuje!";
const char* const W2Ghost = "Aplikační soubor GHOST již v tabulce připojených aplikačních souborů existuje!";
const char* const W3Ghost = "Soubor GHOST neexistuje!";
const char* const W4Signs = "Jméno souboru SIGNS je již použito!";
const char* const Underscore = "Název grafického souboru nesmí obsahovat podtržítko!";
const char* const Blank = "Název grafického souboru nesmí obsahovat mezeru!";
const char* const Chars = "Název aplikačního souboru obsahuje nepovolené znaky!";

// Where two reasons apply, the expected text fixes the order of the checks. ROADS in
// CreateAttached is both attached and stored, and the answer must be the one about the attachment.
// SIGNS is stored but not attached, GHOST attached but not stored, so each of them meets a
// different refusal.
const TRefusal Refusals[] = {
    {"CreateRight", opCreate, "New", "", "NEW", "Nemáte oprávnění zakládat nový aplikační soubor!"},
    {"CreateChars", opCreate, NoRight, "", "NE*W", Chars},
    {"CreateBlank", opCreate, NoRight, "", "NE W", Blank},
    {"CreateUnderscore", opCreate, NoRight, "", "NE_W", Underscore},
    {"CreateAttached", opCreate, NoRight, "", "ROADS", W2Roads},
    {"CreateExists", opCreate, NoRight, "", "SIGNS", "Soubor SIGNS již existuje!"},
    {"DeleteRight", opDelete, "Delete", "ROADS", "", "Nemáte oprávnění mazat aplikační soubor!"},
    {"DeleteW1", opDelete, NoRight, "SIGNS", "", W1Signs},
    {"DeleteW3", opDelete, NoRight, "GHOST", "", W3Ghost},
    {"RenameRight", opRename, "Rename", "ROADS", "NEW", "Nemáte oprávnění přejmenovat aplikační soubor!"},
    {"RenameW1", opRename, NoRight, "SIGNS", "NEW", W1Signs},
    {"RenameUnderscore", opRename, NoRight, "ROADS", "NE_W", Underscore},
    {"RenameW2", opRename, NoRight, "ROADS", "GHOST", W2Ghost},
    {"RenameW3", opRename, NoRight, "GHOST", "NEW", W3Ghost},
    {"RenameW4", opRename, NoRight, "ROADS", "SIGNS", W4Signs},
    {"DuplicateRight", opDuplicate, "Duplicate", "ROADS", "NEW", "Nemáte oprávnění kopírovat aplikační soubor!"},
    {"DuplicateW1", opDuplicate, NoRight, "SIGNS", "NEW", W1Signs},
    {"DuplicateBlank", opDuplicate, NoRight, "ROADS", "NE W", Blank},
    {"DuplicateW2", opDuplicate, NoRight, "ROADS", "GHOST", W2Ghost},
    {"DuplicateW3", opDuplicate, NoRight, "GHOST", "NEW", W3Ghost},
    {"DuplicateW4", opDuplicate, NoRight, "ROADS", "SIGNS", W4Signs},
    {"PasswordRight", opPassword, "ChangePassword", "ROADS", "", "Nemáte oprávnění měnit heslo aplikačního souboru!"},
    {"PasswordW1", opPassword, NoRight, "SIGNS", "", W1Signs},
    {"AdoptRight", opAdopt, "Adopt", "ROADS", "", "Nemáte oprávnění adoptovat cizí aplikační soubor!"},
    {"AdoptW1", opAdopt, NoRight, "SIGNS", "", W1Signs},
    {"PrimaryDbRight", opPrimaryDb, "Db", "ROADS", "", "Nemáte oprávnění spravovat primární databáze!"},
    {"PrimaryDbW1", opPrimaryDb, NoRight, "SIGNS", "", W1Signs},
    {"InfoW1", opInfo, NoRight, "SIGNS", "", W1Signs},
    {"PackRight", opPack, "Pack", "ROADS", "", "Nemáte oprávnění ztlačit aplikační soubor!"},
    {"PackW1", opPack, NoRight, "SIGNS", "", W1Signs},
    {"PackW3", opPack, NoRight, "GHOST", "", W3Ghost},
};

class GrfAdminRefusal : public GrfAdmin, public testing::WithParamInterface<TRefusal>
{
};

// Runs one row: takes the right away if the row names one, notes the tables and the configuration,
// calls the operation and compares both again.
TEST_P(GrfAdminRefusal, OneWarningAndNothingChanged)
{
    const TRefusal& c = GetParam();
    if (*c.Revoked)
        Rights->Revoked.insert(RightBase + u(c.Revoked));
    // Taken from the store itself, so a table created or renamed before the refusal would be
    // noticed.
    const QStringList tables = Tables();
    const QStringList attached = Attached();
    const QString old = u(c.Old), neu = u(c.New);
    switch (c.Op) {
    case opCreate: Grf->FileCreate(QString(), neu, QString(), {}, true, true, true, true); break;
    case opDelete: Grf->FileDelete(old); break;
    case opRename: Grf->FileRename(old, neu); break;
    case opDuplicate: Grf->FileDuplicate(old, QString(), neu, QString()); break;
    case opPassword: Grf->FileChangePassword(old, QString(), u("nove")); break;
    case opAdopt: Grf->FileAdopt(old); break;
    case opPrimaryDb: Grf->FilePrimaryDb(old, true, true); break;
    case opInfo: Grf->FileInfo(old); break;
    case opPack: Grf->FilePack(old); break;
    }
    // The list holds what was shown to the user. Together with the count of one warning it means
    // that the single message was a warning and that nothing else appeared.
    EXPECT_EQ(ShownTexts(), QStringList{u(c.Text)});
    EXPECT_EQ(Warnings().size(), 1);
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), attached);
    // A refusal has to come before the progress run is started.
    EXPECT_TRUE(Runs->Captions.isEmpty());
}

// Uses the row's name in the test name in place of an index. googletest allows only unique names
// of letters and digits here, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, GrfAdminRefusal, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<TRefusal>& Info) { return std::string(Info.param.Name); });

// --- rename -----------------------------------------------------------------------

TEST_F(GrfAdmin, RenameCarriesTheInternalTablesAndKeepsTheEntry)
{
    // A is the shortest possible name: a_X belongs to it despite the case, while AB_X begins with
    // the same letter and must not follow.
    MakeFile(u("A"));
    MakeFile(u("a_X"));
    MakeFile(u("AB_X"));
    Cfg->FileAdd(false, u("A"), u(""));
    // Remembered because renaming must change the entry in place and not detach the file and
    // attach it again at the end.
    const int index = Cfg->GetFileIndex(u("A"));
    Grf->FileRename(u("A"), u("B"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_TRUE(Tables().contains(u("B")));
    // Only the part before the underscore is replaced, so a_X becomes B_X.
    EXPECT_TRUE(Tables().contains(u("B_X")));
    EXPECT_TRUE(Tables().contains(u("AB_X")));
    EXPECT_FALSE(Tables().contains(u("A")));
    EXPECT_FALSE(Tables().contains(u("a_X")));
    EXPECT_EQ(Cfg->GetFileIndex(u("B")), index);
    // The entry was added in the off state and must still be off under the new name.
    EXPECT_EQ(Attached().at(index), u("B::off"));
    EXPECT_EQ(Runs->Captions, QStringList{u("Přejmenování připojených databází k A")});
    // The entry's read handle follows the table.
    ASSERT_TRUE(Cfg->GetFileReadCache(index));
    // One object is what MakeFile puts in without a count, so the handle really reads the renamed
    // table.
    EXPECT_EQ(Cfg->GetFileReadCache(index)->GetObjCount(), 1);
}

// ROADS is entry 0 and active. The active file must be found under its new name, and roads_Cut
// must take the new name with its own suffix unchanged.
TEST_F(GrfAdmin, RenameOfTheActiveFileKeepsItActiveUnderItsNewName)
{
    Grf->FileRename(u("ROADS"), u("STREETS"));
    EXPECT_EQ(Grf->ActiveTableName(), u("STREETS"));
    EXPECT_EQ(Attached(), (QStringList{u("STREETS::on"), u("GHOST::on")}));
    EXPECT_TRUE(Tables().contains(u("STREETS_Doc")));
    EXPECT_TRUE(Tables().contains(u("STREETS_Cut")));
    EXPECT_TRUE(Tables().contains(u("ROADS2_Doc")));
}

TEST_F(GrfAdmin, RenameThatFailsOnAnInternalTableChangesNothing)
{
    // STREETS_Doc is taken: the internal table ROADS_Doc cannot follow.
    MakeFile(u("STREETS_Doc"));
    // Taken after STREETS_Doc was made, so the comparison also shows that the table in the way was
    // left alone.
    const QStringList tables = Tables();
    const QStringList attached = Attached();
    Grf->FileRename(u("ROADS"), u("STREETS"));
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), attached);
    ASSERT_EQ(Errors().size(), 1);
    // Only the beginning is compared, because the details of the failure follow the line break.
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo přejmenovat!<br>")));
    // The run marks an error line with "E:" and names the internal table, while the message to the
    // user names only the file.
    EXPECT_TRUE(Runs->Marked().contains(u("E: ROADS_Doc se nepodařilo přejmenovat!"))) << Runs->Marked().join(u("|")).toStdString();
}

TEST_F(GrfAdmin, InterruptedRenameChangesNothing)
{
    const QStringList tables = Tables();
    const QStringList attached = Attached();
    // The interrupt comes while the run over the tables is going on; whatever was renamed by then
    // has to be renamed back.
    Runs->InterruptAt = 1;
    Grf->FileRename(u("ROADS"), u("STREETS"));
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), attached);
    // Stopping on the user's wish is no failure, so no error may be shown.
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(GrfAdmin, RenameOfAFileThatIsOpenFailsWithTheDatabaseError)
{
    TIdaError error;
    // An open handle keeps the engine from renaming the table. It is closed right after the
    // operation, before the results are compared.
    const IGrfFilePtr held = TGrfFile::Open(Db, u("ROADS"), QString(), false, error);
    ASSERT_TRUE(held);
    const QStringList tables = Tables();
    Grf->FileRename(u("ROADS"), u("STREETS"));
    held->Close();
    EXPECT_EQ(Tables(), tables);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo přejmenovat!<br>")));
    // Longer than the fixed beginning means that a reason was added after the line break.
    EXPECT_GT(Errors().first().size(), u("Grafický soubor ROADS se nepodařilo přejmenovat!<br>").size());
    // The main table comes first: when it cannot be renamed, no run over the internal tables
    // begins. A failure on an internal table, tested further down, does leave one caption.
    EXPECT_TRUE(Runs->Captions.isEmpty());
}

// --- delete -----------------------------------------------------------------------

TEST_F(GrfAdmin, DeleteDetachesTheFileRemovesItsTablesAndClearsEveryLock)
{
    // The lowest and the highest identifier and one between them. Clearing has to include both
    // ends of the range, down to kind 0 with the smallest numbers and up to kind 255 with the
    // largest.
    for (const TGrfIdt& idt : {TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN), TGrfIdt::Make(1, 1, 0, 1),
                               TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX)})
        ASSERT_TRUE(Locks->Acquire(Db, u("ROADS"), idt, u("editace"), false));
    // A lock on another table, which the clearing must not reach.
    ASSERT_TRUE(Locks->Acquire(Db, u("SIGNS"), P(1), u("editace"), false));
    Grf->FileDelete(u("ROADS"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    // The exact list: ROADS, ROADS_Doc and roads_Cut are gone, ROADS2_Doc stays.
    EXPECT_EQ(Tables(), (QStringList{u("ROADS2_Doc"), u("SIGNS")}));
    EXPECT_EQ(Attached(), QStringList{u("GHOST::on")});
    // Index 0 held ROADS before; with that entry gone the same index stands for GHOST.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    EXPECT_EQ(Runs->Captions, QStringList{u("Mazaní připojených databází k ROADS")});
    TLockRec rec;
    for (const TGrfIdt& idt : {TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN), TGrfIdt::Make(1, 1, 0, 1),
                               TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX)})
        EXPECT_EQ(Locks->Info(Db, u("ROADS"), idt, rec), ltUnlocked) << idt.ToString().toStdString();
    EXPECT_NE(Locks->Info(Db, u("SIGNS"), P(1), rec), ltUnlocked);
}

// Fixes the outcome of a failed deletion: the entry is gone from the configuration, the tables
// remain, and so do the locks, which are cleared only with a deletion that succeeds.
TEST_F(GrfAdmin, DeleteThatFailsLeavesTheFileDetachedButPresent)
{
    TIdaError error;
    const IGrfFilePtr held = TGrfFile::Open(Db, u("ROADS"), QString(), false, error);
    ASSERT_TRUE(held);
    ASSERT_TRUE(Locks->Acquire(Db, u("ROADS"), P(1), u("editace"), false));
    const QStringList tables = Tables();
    Grf->FileDelete(u("ROADS"));
    // Released only after the operation, since the open handle is what makes the deletion fail.
    held->Close();
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), QStringList{u("GHOST::on")});
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo smazat!<br>")));
    TLockRec rec;
    EXPECT_NE(Locks->Info(Db, u("ROADS"), P(1), rec), ltUnlocked);
}

// --- duplicate --------------------------------------------------------------------

struct TDuplicateCase
{
    const char* Name;
    const char* FilePassword;  // stored for ROADS and set on its tables
    const char* OldPassword;   // given to the operation
    // Set on the copy and stored in its entry; an empty one leaves the copy without a password.
    const char* NewPassword;
};

void PrintTo(const TDuplicateCase& Case, std::ostream* Os) { *Os << Case.Name; }

// In these rows the old password agrees with the one stored for the file. PasswordRemoved starts
// from protected tables and must end with a copy that opens without any password.
const TDuplicateCase Duplicates[] = {
    {"Plain", "", "", ""},
    {"NewPassword", "", "", "nove"},
    {"BothPasswords", "stare", "stare", "nove"},
    {"PasswordRemoved", "stare", "stare", ""},
};

class GrfAdminDuplicate : public GrfAdmin, public testing::WithParamInterface<TDuplicateCase>
{
};

TEST_P(GrfAdminDuplicate, CopiesTheFileAndItsTablesUnderTheNewPassword)
{
    const TDuplicateCase& c = GetParam();
    const QString filePassword = u(c.FilePassword);
    if (!filePassword.isEmpty()) {
        // The file and its internal tables share one password, so it has to be set on the three of
        // them.
        for (const QString& t : {u("ROADS"), u("ROADS_Doc"), u("roads_Cut")})
            ASSERT_TRUE(Store->Ida->TableChangePassword(u("Local"), Db, t, QString(), filePassword));
        // The configuration must know the password too, otherwise entry 0 would keep an empty one
        // for a protected table.
        Cfg->FileSetTable(0, u("ROADS"), filePassword);
    }
    Grf->FileDuplicate(u("ROADS"), u(c.OldPassword), u("COPY"), u(c.NewPassword));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    for (const QString& t : {u("COPY"), u("COPY_Doc"), u("COPY_Cut")}) {
        EXPECT_TRUE(Tables().contains(t)) << t.toStdString();
        // Tries the table itself, since the entry in the configuration says nothing about what the
        // store accepts.
        EXPECT_TRUE(OpensWith(t, u(c.NewPassword))) << t.toStdString();
    }
    // Would exist if ROADS2_Doc had been taken for an internal table of ROADS.
    EXPECT_FALSE(Tables().contains(u("COPY2_Doc")));
    // For the row with the new password this reads "COPY:nove:on"; for one without it, "COPY::on".
    EXPECT_EQ(Attached().last(), u("COPY:") + u(c.NewPassword) + u(":on"));
    EXPECT_EQ(Runs->Captions, QStringList{u("Duplikování připojených databází k ROADS")});
    TIdaError error;
    const IGrfFilePtr copy = TGrfFile::Open(Db, u("COPY"), u(c.NewPassword), false, error);
    ASSERT_TRUE(copy);
    // ROADS was made with two objects, and the copy must hold them both.
    EXPECT_EQ(copy->GetObjCount(), 2);
    copy->Close();
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfAdminDuplicate, testing::ValuesIn(Duplicates),
                         [](const testing::TestParamInfo<TDuplicateCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfAdmin, InterruptedDuplicateLeavesNoPartialCopy)
{
    const QStringList tables = Tables();
    const QStringList attached = Attached();
    // The main table and the first internal table are copied, then the user interrupts.
    Runs->InterruptAt = 2;
    Grf->FileDuplicate(u("ROADS"), QString(), u("COPY"), QString());
    // Both copies made before the interrupt have to be removed again, the main one included.
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), attached);
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(GrfAdmin, DuplicateThatFailsOnAnInternalTableLeavesNoPartialCopy)
{
    // Stands where the copy of roads_Cut would go. It is part of the list taken next, so undoing
    // may remove the tables this run has made but not this one.
    MakeFile(u("COPY_Cut"));
    const QStringList tables = Tables();
    const QStringList attached = Attached();
    Grf->FileDuplicate(u("ROADS"), QString(), u("COPY"), QString());
    EXPECT_EQ(Tables(), tables);
    EXPECT_EQ(Attached(), attached);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo zkopírovat!<br>")));
}

// --- a failure on an internal table ---------------------------------------------

struct TStepFailure
{
    const char* Name;
    TOp Op;
    const char* Held;  // a table held open during the operation, or ""
    const char* Taken; // a table made beforehand in the way, or ""
    const char* Other; // a table given another password beforehand, or ""
    const char* Table; // the internal table named in the run
    // The Czech verb that ends both the message about the file and the line about the table, so
    // one word serves two comparisons.
    const char* Verb;
};

void PrintTo(const TStepFailure& Case, std::ostream* Os) { *Os << Case.Name; }

// A failure is provoked in one of three ways: a handle held open, a target name already taken, or
// a table whose password differs from the file's. The table is given in its stored spelling, hence
// roads_Cut in small letters.
const TStepFailure StepFailures[] = {
    {"Delete", opDelete, "ROADS_Doc", "", "", "ROADS_Doc", "smazat"},
    {"Rename", opRename, "", "STREETS_Cut", "", "roads_Cut", "přejmenovat"},
    {"RenameHeld", opRename, "ROADS_Doc", "", "", "ROADS_Doc", "přejmenovat"},
    {"Duplicate", opDuplicate, "", "STREETS_Doc", "", "ROADS_Doc", "zkopírovat"},
    {"Password", opPassword, "", "", "roads_Cut", "roads_Cut", "zaheslovat"},
};

class GrfAdminStepFailure : public GrfAdmin, public testing::WithParamInterface<TStepFailure>
{
};

// Every operation over a file and its internal tables names the internal
// table that failed in its run, tells the file's failure once and leaves
// the tables as they were.
TEST_P(GrfAdminStepFailure, NamesTheTableAndUndoesTheWhole)
{
    const TStepFailure& c = GetParam();
    // Made before the list of tables is taken, so it belongs to the state that has to be restored.
    if (*c.Taken)
        MakeFile(u(c.Taken));
    if (*c.Other) {
        // The operation gives one old password, an empty one, for the file and its tables; this
        // table no longer accepts it.
        ASSERT_TRUE(Store->Ida->TableChangePassword(u("Local"), Db, u(c.Other), QString(), u("jine")));
    }
    const QStringList tables = Tables();
    // Declared outside the block below so that the table stays open during the operation.
    IGrfFilePtr held;
    if (*c.Held) {
        TIdaError error;
        held = TGrfFile::Open(Db, u(c.Held), QString(), false, error);
        ASSERT_TRUE(held);
    }
    switch (c.Op) {
    case opDelete: Grf->FileDelete(u("ROADS")); break;
    case opRename: Grf->FileRename(u("ROADS"), u("STREETS")); break;
    case opDuplicate: Grf->FileDuplicate(u("ROADS"), QString(), u("STREETS"), QString()); break;
    case opPassword: Grf->FileChangePassword(u("ROADS"), QString(), u("nove")); break;
    // A row with another operation fails here and does not go on to compare tables that nothing
    // has touched.
    default: FAIL() << "no operation over internal tables";
    }
    if (held)
        held->Close();
    EXPECT_EQ(Tables(), tables);
    ASSERT_EQ(Errors().size(), 1);
    // For the Delete row this is the beginning "Grafický soubor ROADS se nepodařilo smazat!" and
    // the line break, and the run must hold "E: ROADS_Doc se nepodařilo smazat!".
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo ") + u(c.Verb) + u("!<br>")))
        << Errors().first().toStdString();
    EXPECT_TRUE(Runs->Marked().contains(u("E: ") + u(c.Table) + u(" se nepodařilo ") + u(c.Verb) + u("!")))
        << Runs->Marked().join(u("|")).toStdString();
    // One caption: the run over the internal tables had begun, and undoing its work did not start
    // another.
    EXPECT_EQ(Runs->Captions.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfAdminStepFailure, testing::ValuesIn(StepFailures),
                         [](const testing::TestParamInfo<TStepFailure>& Info) { return std::string(Info.param.Name); });

// --- password and adoption --------------------------------------------------------

TEST_F(GrfAdmin, PasswordChangeCoversTheFileAndItsTables)
{
    Grf->FileChangePassword(u("ROADS"), QString(), u("tajne"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    for (const QString& t : {u("ROADS"), u("ROADS_Doc"), u("roads_Cut")})
        EXPECT_TRUE(OpensWith(t, u("tajne"))) << t.toStdString();
    // Still opens without a password, as it is no table of ROADS.
    EXPECT_TRUE(OpensWith(u("ROADS2_Doc"), QString()));
    EXPECT_EQ(Attached().first(), u("ROADS:tajne:on"));
    // ROADS is the active file, so the password asked for through the layer has to be the new one
    // at once.
    EXPECT_EQ(Grf->ActivePassword(), u("tajne"));
    EXPECT_EQ(Runs->Captions, QStringList{u("Změna hesla připojených databází k ROADS")});
}

// Only the main table has a password and the configuration still holds an empty one, so the entry
// expected at the end is "ROADS::on". The old password given fits neither.
TEST_F(GrfAdmin, PasswordChangeWithAWrongOldPasswordChangesNothing)
{
    ASSERT_TRUE(Store->Ida->TableChangePassword(u("Local"), Db, u("ROADS"), QString(), u("stare")));
    Grf->FileChangePassword(u("ROADS"), u("jine"), u("nove"));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith(u("Grafický soubor ROADS se nepodařilo zaheslovat!<br>")));
    EXPECT_TRUE(OpensWith(u("ROADS"), u("stare")));
    // The internal tables must not have been changed before the main one was refused.
    EXPECT_TRUE(OpensWith(u("ROADS_Doc"), QString()));
    EXPECT_EQ(Attached().first(), u("ROADS::on"));
}

TEST_F(GrfAdmin, AdoptionGivesTheFileAndItsTablesToTheApplication)
{
    for (const QString& t : {u("ROADS"), u("ROADS_Doc"), u("roads_Cut"), u("ROADS2_Doc")}) {
        IidaTablePtr table = Store->Ida->TableOpen(u("Local"), Db, t, QString());
        ASSERT_TRUE(table);
        // The information is read, changed in two fields and written back whole, so the version
        // and the rest stay as they were. ROADS2_Doc is changed as well and serves as the
        // counterexample.
        TidaTableInfo info = table->GetTableInfo();
        info.AppName = u("Cizí");
        info.Owner = 99;
        ASSERT_TRUE(table->SetTableInfo(info));
        // Closed so that the adoption does not meet a table that the test still holds open.
        table->Close();
    }
    Grf->FileAdopt(u("ROADS"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Runs->Captions, QStringList{u("Adopce připojených databází k ROADS")});
    for (const QString& t : {u("ROADS"), u("ROADS_Doc"), u("roads_Cut"), u("ROADS2_Doc")}) {
        TidaTableInfo info;
        ASSERT_TRUE(Store->Session->GetDatabase(Db)->TableInfo(t, QString(), info));
        // Adopted tables carry the name and owner of the application; ROADS2_Doc keeps the foreign
        // name and owner 99.
        const bool adopted = t != u("ROADS2_Doc");
        EXPECT_EQ(info.AppName, adopted ? AppName : u("Cizí")) << t.toStdString();
        EXPECT_EQ(info.Owner, adopted ? AppOwner : 99u) << t.toStdString();
    }
}

// --- creation ---------------------------------------------------------------------

TEST_F(GrfAdmin, CreateWithoutTemplateAttachesANewFileWithItsDefinitions)
{
    Grf->FileCreate(QString(), u("NEW"), u("heslo"), {}, true, true, true, true);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Attached().last(), u("NEW:heslo:on"));
    // Creating a file attaches it but does not make it active; index 0 is still ROADS.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, u("NEW"), u("heslo"), false, error);
    ASSERT_TRUE(file);
    // Kind 128 is the object with the levels and kind 130 the palette. Both exist even without a
    // template.
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(128, 0, 0, 0)));
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(130, 0, 0, 0)));
    // The flag for point definitions was set, but with no template there is nothing to copy.
    EXPECT_EQ(file->Count(TGrfIdt::Make(134, 0, 0, 0), TGrfIdt::Make(134, 255, 0, 0), QString()), 0);
    file->Close();
}


TEST_F(GrfAdmin, CreateFromATemplateCopiesTheChosenDefinitions)
{
    {
        TIdaError error;
        // The fourth argument allows creation here, which makes the template's table; where the
        // tests open a file just to look at it, it is false.
        IGrfFilePtr tpl = TGrfFile::Open(Db, u("TPL"), QString(), true, error);
        ASSERT_TRUE(tpl);
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(7, u("Silnice"));
        ASSERT_TRUE(tpl->ObjectWrite(levels, false));
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault16();
        // One colour is changed from the default palette, so a copied palette can be told from one
        // made afresh.
        palette->SetColor(3, 0xff123456u);
        ASSERT_TRUE(tpl->ObjectWrite(palette, false));
        auto links = NewMapObject<tObjLinkTable>();
        ASSERT_TRUE(tpl->ObjectWrite(links, false));
        // Three definitions of kind 134, one of them on the far level 200, and one of kind 135,
        // which must not be copied whatever is chosen.
        for (const TGrfIdt& idt : {TGrfIdt::Make(134, 0, 0, 1), TGrfIdt::Make(134, 0, 0, 2),
                                   TGrfIdt::Make(134, 200, 0, 1), TGrfIdt::Make(135, 0, 0, 1)}) {
            IMapObjectPtr def = CreateMapObjectByKind(idt.Kind);
            ASSERT_TRUE(def);
            def->SetIdt(idt);
            ASSERT_TRUE(tpl->ObjectWrite(def, false));
        }
        // The template is closed before the layer opens it for itself.
        tpl->Close();
    }
    // Attached in the off state, which must not keep it from serving as a template.
    Cfg->FileAdd(false, u("TPL"), QString());
    struct TChoice
    {
        const char* Table;
        bool Levels, Palette, Links, PointDefs;
    };
    // The two extremes, with everything chosen and with nothing. The flags of the row are used
    // directly as the expected answers below.
    for (const TChoice& c : {TChoice{"ALL", true, true, true, true}, TChoice{"NONE", false, false, false, false}}) {
        Grf->FileCreate(u("TPL"), u(c.Table), QString(), {}, c.Levels, c.Palette, c.Links, c.PointDefs);
        EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
        EXPECT_EQ(Attached().last(), u(c.Table) + u("::on"));
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, u(c.Table), QString(), false, error);
        ASSERT_TRUE(file);
        // The levels object is there in either case; only level 7 tells whether it came from the
        // template.
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(file->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
        ASSERT_TRUE(levels);
        EXPECT_EQ(levels->GetLevelExists(7), c.Levels) << c.Table;
        const auto palette = std::dynamic_pointer_cast<IObjPalette>(file->ObjectRead(TGrfIdt::Make(130, 0, 0, 0)));
        ASSERT_TRUE(palette);
        // Both conditions are joined before the comparison: with the palette chosen they must hold
        // together, without it at least one must fail.
        EXPECT_EQ(palette->GetColorCount() == 16 && palette->GetColor(3) == 0xff123456u, c.Palette) << c.Table;
        EXPECT_EQ(file->ObjectExists(TGrfIdt::Make(133, 0, 0, 0)), c.Links) << c.Table;
        // Two definitions on level 0 and one on level 200 give 3. The upper bound on level 255 is
        // what takes in the far one.
        EXPECT_EQ(file->Count(TGrfIdt::Make(134, 0, 0, 0), TGrfIdt::Make(134, 255, 0, 0), QString()),
                  c.PointDefs ? 3 : 0)
            << c.Table;
        EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(135, 0, 0, 1)));
        file->Close();
    }
}

TEST_F(GrfAdmin, ATemplateThatDoesNotOpenIsSkippedSilently)
{
    // An entry without a table behind it. The new file must still be made, as if no template had
    // been named.
    Cfg->FileAdd(false, u("LOST"), QString());
    Grf->FileCreate(u("LOST"), u("NEW"), QString(), {}, true, true, true, true);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Attached().last(), u("NEW::on"));
    EXPECT_TRUE(Tables().contains(u("NEW")));
    // Trying to open the template must not create it.
    EXPECT_FALSE(Tables().contains(u("LOST")));
}

// --- primary databases ------------------------------------------------------------

TGrfAppDatabaseRec Neh(TVersion Version, bool WithName)
{
    TGrfAppDatabaseRec rec;
    rec.SuffixName = u("_NEH");
    rec.Version = Version;
    // A provisional size. The tests put the measured one from RecordSizeOf in its place, or a
    // wrong one on purpose, before an operation uses it.
    rec.RecordSize = WithName ? 90 : 4;
    rec.FieldDef = WithName ? MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
                                             TidaField::Make("Name", "", idaUniString, 40, fmData, "Název")})
                            : MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo")});
    rec.IndexDef = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return rec;
}

// The record size the store gives the fields of Rec.
int RecordSizeOf(const TGrfAppDatabaseRec& Rec, TidaManager& Ida)
{
    // Opens a temporary table in memory with the same fields and indices and asks the engine for
    // the size, so the tests need not know how it stores a text field. If the table cannot be
    // opened the answer is -1.
    const IidaTablePtr t = Ida.TableOpen(u("Local"), Db, u("<Size>"), QString(), Rec.FieldDef, Rec.IndexDef,
                                         TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    const int size = t ? t->GetRecordSize() : -1;
    if (t)
        t->Close();
    return size;
}

TGrfAppDatabaseRec Named(const char* Suffix)
{
    // Version 1.1 with the name field; only the suffix differs from one definition to the next.
    TGrfAppDatabaseRec rec = Neh(TVersion::Make(1, 1), true);
    rec.SuffixName = u(Suffix);
    return rec;
}

class GrfAdminPrimaryDb : public GrfAdmin
{
public:
    void SetUp() override
    {
        // Makes the store whose manager gets the additional session in the next line.
        GrfAdmin::SetUp();
        ASSERT_TRUE(AddEngineSession(*Store->Ida, u("applic"), u("MaxRAM=64")));
    }
};

TEST_F(GrfAdminPrimaryDb, CreatesRestructuresAndCounts)
{
    // ROADS_NEH at version 1.0, without the name field.
    App->Databases = {Neh(TVersion::Make(1, 0), false)};
    // Measured for the definition as it stands now; a change of the fields needs a new
    // measurement, as after the next assignment.
    App->Databases[0].RecordSize = RecordSizeOf(App->Databases[0], *Store->Ida);
    // Allowed to create but not to restructure, which is enough as the table does not exist yet.
    Grf->FilePrimaryDb(u("ROADS"), true, false);
    // The same suffix now comes with version 1.1 and one more field, beside two databases that are
    // new. The second run therefore restructures one table and creates two.
    App->Databases = {Neh(TVersion::Make(1, 1), true), Named("_ACC"), Named("_VEH")};
    for (TGrfAppDatabaseRec& rec : App->Databases)
        rec.RecordSize = RecordSizeOf(rec, *Store->Ida);
    Grf->FilePrimaryDb(u("ROADS"), true, true);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Runs->Captions, QStringList(2, u("Primární databáze souboru ROADS")));
    // The marked lines of both runs in order. Each run closes with its own count, 1 and then 3, so
    // the count does not carry over.
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_NEH: založeno"), u("Zkontrolováno 1 databází"),
                                           u("I: ROADS_NEH: restrukturalizováno z verze 1.0 na verzi 1.1"),
                                           u("I: ROADS_ACC: založeno"), u("I: ROADS_VEH: založeno"),
                                           u("Zkontrolováno 3 databází")}));
    EXPECT_TRUE(Tables().contains(u("ROADS_VEH")));
}

TEST_F(GrfAdminPrimaryDb, OnlyChecksWithoutCreateAndRestructure)
{
    App->Databases = {Neh(TVersion::Make(1, 1), true)};
    App->Databases[0].RecordSize = RecordSizeOf(App->Databases[0], *Store->Ida);
    // With neither creating nor restructuring allowed, the missing table is reported as an error,
    // still counted as checked, and not made.
    Grf->FilePrimaryDb(u("ROADS"), false, false);
    ASSERT_EQ(Runs->Marked().size(), 2);
    EXPECT_TRUE(Runs->Marked().first().startsWith(u("E: ROADS_NEH: "))) << Runs->Marked().first().toStdString();
    // Something must follow the table's name, namely the reason.
    EXPECT_GT(Runs->Marked().first().size(), u("E: ROADS_NEH: ").size());
    EXPECT_EQ(Runs->Marked().last(), u("Zkontrolováno 1 databází"));
    EXPECT_FALSE(Tables().contains(u("ROADS_NEH")));
}

TEST_F(GrfAdminPrimaryDb, ANewFileHasItsInternalDatabasesAtOnce)
{
    App->Databases = {Neh(TVersion::Make(1, 1), true), Named("_ACC")};
    for (TGrfAppDatabaseRec& rec : App->Databases)
        rec.RecordSize = RecordSizeOf(rec, *Store->Ida);
    Grf->FileCreate(QString(), u("NEW"), QString(), {}, true, true, true, true);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    // Creating a file makes its databases as part of the same operation, so the caption used by
    // FilePrimaryDb must not appear.
    EXPECT_FALSE(Runs->Captions.contains(u("Primární databáze souboru NEW"))) << "no progress of its own";
    EXPECT_TRUE(Tables().contains(u("NEW_NEH")));
    EXPECT_TRUE(Tables().contains(u("NEW_ACC")));
    // Shows that the work was handed to the application object, under the name of the new file.
    EXPECT_TRUE(App->Calls.contains(u("manage NEW 1 0"))) << App->Calls.join(u("|")).toStdString();
    EXPECT_EQ(Attached().last(), u("NEW::on"));
}

TEST_F(GrfAdminPrimaryDb, AnInternalDatabaseThatCannotBeMadeIsNamedAndTheFileStaysAttached)
{
    App->Databases = {Named("_ACC"), Named("_VEH")};
    App->Databases[0].RecordSize = RecordSizeOf(App->Databases[0], *Store->Ida);
    // A definition whose stored record would not have the size it declares.
    App->Databases[1].RecordSize = 3;
    Grf->FileCreate(QString(), u("NEW"), QString(), {}, true, true, true, true);
    // A single message, even though one database was made and the other failed.
    ASSERT_EQ(ShownTexts().size(), 1) << ShownTexts().join(u("|")).toStdString();
    EXPECT_TRUE(ShownTexts().first().contains(u("Interní databáze souboru NEW nelze založit.")))
        << ShownTexts().first().toStdString();
    EXPECT_TRUE(ShownTexts().first().contains(u("NEW_VEH: "))) << ShownTexts().first().toStdString();
    // Only the database that failed is named. The one made before it stays in the store, and the
    // new file stays attached.
    EXPECT_FALSE(ShownTexts().first().contains(u("NEW_ACC"))) << ShownTexts().first().toStdString();
    EXPECT_TRUE(Tables().contains(u("NEW_ACC")));
    EXPECT_EQ(Attached().last(), u("NEW::on"));
}

// --- pack ---------------------------------------------------------------------------

TEST_F(GrfAdmin, PackRunsOverTheFileAndItsTablesAndKeepsTheirData)
{
    Grf->FilePack(u("ROADS"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_TRUE(Runs->Lines.isEmpty()) << Runs->Lines.join(u("|")).toStdString();
    EXPECT_EQ(Runs->Captions, QStringList{u("Stlačení připojených databází k ROADS")});
    // One step for each table: ROADS, ROADS_Doc and roads_Cut. ROADS2_Doc would make it four.
    EXPECT_EQ(Runs->Steps, 3);
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(Db, u("ROADS"), QString(), false, error);
    ASSERT_TRUE(file);
    // The two objects must still be there after packing.
    EXPECT_EQ(file->GetObjCount(), 2);
    file->Close();
}

TEST_F(GrfAdmin, PackOfAFileWithoutInternalTablesIsOneStep)
{
    Cfg->FileAdd(true, u("SIGNS"), QString());
    Grf->FilePack(u("SIGNS"));
    // The file alone, with no internal table beside it.
    EXPECT_EQ(Runs->Steps, 1);
    EXPECT_TRUE(Runs->Lines.isEmpty()) << Runs->Lines.join(u("|")).toStdString();
}

// --- information --------------------------------------------------------------------

TEST_F(GrfAdmin, InfoReportsTheStatisticsOfTheFile)
{
    // The page shows times of day, which would otherwise depend on the zone of the machine that
    // runs the test.
    TScopedTimeZone zone("UTC");
    QStringList page;
    QString title;
    // The window function is a static member shared with other tests, so the present one is kept
    // to be put back.
    const auto previous = THtmlReport::ShowWindow;
    // Takes the place of the window: keeps the title and reads the page from the file it is given.
    // A failed ASSERT in here leaves only this function; the page then stays empty and the search
    // for the body stops the test.
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& FileName, const QStringList&) {
        title = Title;
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        page = AnsiDecode(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    };
    // Runs even when an ASSERT ends the test early. The function refers to local variables of this
    // test and must not remain installed after them.
    const auto restore = qScopeGuard([&] { THtmlReport::ShowWindow = previous; });
    // The key is the database and the table joined by a backslash. Day 45000.5 is noon on 15 March
    // 2023, which the page shows as the date of the file.
    LayerAsc->TableTimes[Db + u("\\ROADS")] = 45000.5;
    {
        // Two items: level 1 (a name that needs escaping) and level 2 (no name).
        TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15), QTimeZone::utc()));
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, u("ROADS"), QString(), false, error);
        ASSERT_TRUE(file);
        auto levels = NewMapObject<TObjLevels>();
        // The angle brackets must come out as &lt; and &gt; in the table of the page.
        levels->AddLevel(1, u("Silnice <I.>"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        // Level 2 is written before level 1, yet the page lists level 1 first. A point at 1500,
        // 2500 with the last argument 2 reaches from 1498 to 1502 and from 2498 to 2502, so its
        // width is 4.
        ASSERT_TRUE(file->ObjectInsert(Point(2, 0, 9, 1500, 2500, 2), false));
        // Joins the two points that ROADS already has, which makes three on level 1. It reaches 1
        // m beyond 1003, hence the upper limit 1004.
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 3, 1003, 2003), false));
        file->Close();
    }
    // The fixed clock ended with the block above, yet the page must say 9:15:00. The time of
    // calculation thus belongs to the statistics kept since the writing, not to the moment of the
    // report.
    Grf->FileInfo(u("ROADS"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(title, u("Informace o souboru ROADS"));
    const qsizetype from = page.indexOf(u("<body>")), to = page.indexOf(u("</body>"));
    // Ends the test if a tag is missing: indexOf then gives -1, and the lines between the tags
    // could not be cut out.
    ASSERT_TRUE(from >= 0 && to > from) << page.join(u("\n")).toStdString();
    // The total joins both rows: 3 + 1 objects, and an extent from the smallest to the largest
    // corner. The levels object written above is not counted. The backslashes between the question
    // marks prevent two of them and the following bracket from being read as a trigraph.
    const QStringList expected{
        u("<h1>Informace o souboru ROADS</h1>"),
        u("<table align=\"center\">"),
        u("<tr><th>druh</th><th>vrstva</th><th>počet obj.</th><th>rozsah</th><th>max šířka</th></tr>"),
        u("<tr><td>Bod</td><td>Silnice &lt;I.&gt;</td><td align=\"right\">3</td><td>[Y 1 000 m, X 2 000 m] - "
          "[Y 1 004 m, X 2 004 m]</td><td align=\"right\">2</td></tr>"),
        u("<tr><td>Bod</td><td>?\?\?</td><td align=\"right\">1</td><td>[Y 1 498 m, X 2 498 m] - "
          "[Y 1 502 m, X 2 502 m]</td><td align=\"right\">4</td></tr>"),
        u("<tr><th colspan=\"2\">Celkem </th><th align=\"right\">4</th><th colspan=\"2\">[Y 1 000 m, X 2 000 m] - "
          "[Y 1 502 m, X 2 502 m]</th></tr>"),
        u("</table>"),
        u("<p>Vypočteno: 2.3.2026 9:15:00</p>"),
        u("<p>Datum souboru: 15.3.2023 12:00:00</p>"),
        u("<p>Min. verze obj.: 1.4</p>"),
        u("<p>Max. verze obj.: 1.4</p>"),
    };
    EXPECT_EQ(page.mid(from + 1, to - from - 1), expected);
}

} // namespace

} // namespace grfadmintest

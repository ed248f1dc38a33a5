// The batch import of a folder into a real store: the folder walks as one
// table (the top folder alone, subfolders into the topic, subfolders as
// subtopics, empty folders too, an unchecked type), a second import that
// changes and asks nothing, a file equal to a stored document that is not
// kept, a changed file replaced or kept by the answer, the two warnings,
// the closing lines, the enabling of the folder options and the settings
// kept between runs.
#include "../store/StoreWorld.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/browsers/ImportDocs.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/BaseForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>

#include <ostream>

namespace importdocstest {

using namespace karbo::test::store;

namespace {

struct TShownMsg
{
    TAniDialogType Kind;
    QString Text;
};

void WriteFile(const QString& Path, const QByteArray& Content)
{
    // Opening a file for writing does not create its folder, so the path is made first; this is
    // how "sub" comes into being.
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    // A fatal assertion returns from this helper only, not from the test that called it, and it
    // requires the function to return void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Content);
}

} // namespace

// The fixture is itself the store world, so the tests call its helpers, such as Open and Head,
// directly.
class ImportDocs : public testing::Test, public TStoreWorld
{
public:
    void SetUp() override
    {
        // The dialog keeps its folder and ticks between runs, so leftovers of an earlier test
        // would change the starting state of this one. TearDown clears them again.
        ClearSettings();
        FMessages = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << TShownMsg{Kind, Msg};
                // Only a question gets the answer chosen by the test; any other message is
                // confirmed. Both kinds are recorded in the order shown.
                return Kind == dtQST ? Answer : true;
            });
        Site = Open();
        ASSERT_TRUE(Site);
        Target = Site->WriteTopic(u("Cíl"));
        Folder = Files.path() + QStringLiteral("/fotky");
        // The contents all differ, because a file equal to a stored document is refused and would
        // upset the counts. The tree has two files of the usual types and one unknown extension on
        // top, two files in "sub" and one folder left empty.
        WriteFile(Folder + QStringLiteral("/a.jpg"), "AAA");
        WriteFile(Folder + QStringLiteral("/b.txt"), "BBB");
        WriteFile(Folder + QStringLiteral("/c.xyz"), "CCC");
        WriteFile(Folder + QStringLiteral("/sub/d.jpg"), "DDD");
        WriteFile(Folder + QStringLiteral("/sub/e.pdf"), "EEE");
        QDir().mkpath(Folder + QStringLiteral("/prazdna"));
        FPrevious = TAplikRes::ExecDialog;
    }
    void TearDown() override
    {
        // One test installs a hook that refers to its own local variables, so the earlier hook has
        // to be back before another test runs a dialog.
        TAplikRes::ExecDialog = FPrevious;
        // The presenter refers to this fixture and must be gone before the fixture is.
        FMessages.reset();
        ClearSettings();
    }
    static void ClearSettings()
    {
        // The storage object serves only to find the settings file. Removing the group drops every
        // value under it and leaves other forms' settings alone.
        TFormStorage storage;
        QSettings(storage.FileName(), QSettings::IniFormat).remove(QStringLiteral("TfrmImportDocs"));
    }

    // "topic\name" of every document, in the order of their names.
    QStringList Documents()
    {
        QStringList out;
        Site->ReadDocs(pmNone, QString(), QString(), [&](const TDocumentSiteRec& R) {
            out << Site->ReadTopic(R.Topic, u("???")) + u("\\") + R.SourceName;
        });
        // Sorting makes the result independent of the order in which the store reads its
        // documents, so expected lists have to be written in sorted order.
        out.sort();
        return out;
    }
    // Runs the dialog with Setup and its "Připojit dokumenty".
    void Import(const std::function<void(TfrmImportDocs&)>& Setup)
    {
        // Each import gets a new dialog. Setup runs after the folder is filled in, so it may still
        // change any input, and the counts are copied out before the dialog is destroyed.
        TfrmImportDocs dlg;
        dlg.SetTarget(Target, Site);
        dlg.show();
        dlg.dreInput->setText(Folder);
        Setup(dlg);
        dlg.btnAddClick();
        Saved = dlg.SavedCount();
        Errors = dlg.ErrorCount();
    }
    QStringList ShownTexts() const
    {
        QStringList out;
        for (const TShownMsg& m : Shown)
            out << m.Text;
        return out;
    }
    // Static, so that the mask constant and the case tables can use it without a fixture object.
    static TDocumentTypesMask Types(std::initializer_list<TDocumentType> List)
    {
        TDocumentTypesMask m = 0;
        for (TDocumentType t : List)
            m |= DocumentTypeBit(t);
        return m;
    }

    karbo::test::TempDir Files;
    QString Folder;
    IDocumentSiteFilePtr Site;
    int32_t Target = 0;
    QList<TShownMsg> Shown;
    // Read at the moment a question is shown, so a test can change it between two imports.
    bool Answer = true;
    // Minus one tells that no import has run, since zero is a valid count.
    int Saved = -1;
    int Errors = -1;

private:
    std::unique_ptr<TMessagePresenterScope> FMessages;
    std::function<int(QDialog&)> FPrevious;
};

// ---------------------------------------------------------------- the walks

struct TWalkCase
{
    // Becomes part of the test name, so it may hold letters, digits and underscores only.
    const char* name;
    bool dir, subDir, freeSubDir;
    TDocumentTypesMask types;
    QStringList documents;
    QStringList topics;
};
// Found by GoogleTest through the namespace of the type, so a failure prints the case name and not
// the raw bytes of the structure.
void PrintTo(const TWalkCase& c, std::ostream* os) { *os << c.name; }

class ImportDocsWalks : public ImportDocs, public testing::WithParamInterface<TWalkCase>
{
};

TEST_P(ImportDocsWalks, TheFilesOfTheCheckedTypesLandInTheirTopics)
{
    const TWalkCase& c = GetParam();
    Import([&](TfrmImportDocs& D) {
        D.chbDir->setChecked(c.dir);
        D.chbSubDir->setChecked(c.subDir);
        D.chbFreeSubDir->setChecked(c.freeSubDir);
        D.SetCheckedTypes(c.types);
    });
    EXPECT_EQ(Documents(), c.documents);
    // The store starts without documents, so the saved count must equal the length of the list.
    EXPECT_EQ(Saved, c.documents.size());
    EXPECT_EQ(Errors, 0);
    QStringList topics;
    // The target topic is in the list too, and subtopics appear with their full path, such as
    // "Cíl\sub".
    Site->ReadTopics(pmNone, QString(), QString(), [&](const TDocumentTopicRec& T) { topics << T.Name; });
    topics.sort();
    EXPECT_EQ(topics, c.topics);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
}

// Leaves out PDF and unknown files, so e.pdf and c.xyz are skipped wherever this mask is used.
const TDocumentTypesMask PicturesAndTexts = ImportDocs::Types({dtPicture, dtTxt});

// The first four cases switch on one more option each: a.jpg and b.txt alone, then d.jpg joins
// them in "Cíl", then it moves to "Cíl\sub", and finally the empty folder gets its topic
// "Cíl\prazdna". The last two vary the type mask: e.pdf is found in the subfolder but lands in
// "Cíl", because subtopics are off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDocsWalks,
    testing::Values(
        TWalkCase{"the_top_folder_alone", false, false, false, PicturesAndTexts, {u("Cíl\\a.jpg"), u("Cíl\\b.txt")},
                  {u("Cíl")}},
        TWalkCase{"subfolders_into_the_topic",
                  true,
                  false,
                  false,
                  PicturesAndTexts,
                  {u("Cíl\\a.jpg"), u("Cíl\\b.txt"), u("Cíl\\d.jpg")},
                  {u("Cíl")}},
        TWalkCase{"subfolders_as_subtopics",
                  true,
                  true,
                  false,
                  PicturesAndTexts,
                  {u("Cíl\\a.jpg"), u("Cíl\\b.txt"), u("Cíl\\sub\\d.jpg")},
                  {u("Cíl"), u("Cíl\\sub")}},
        TWalkCase{"empty_folders_too",
                  true,
                  true,
                  true,
                  PicturesAndTexts,
                  {u("Cíl\\a.jpg"), u("Cíl\\b.txt"), u("Cíl\\sub\\d.jpg")},
                  {u("Cíl"), u("Cíl\\prazdna"), u("Cíl\\sub")}},
        TWalkCase{"an_unchecked_type_is_skipped", true, false, false, ImportDocs::Types({dtPdf}),
                  {u("Cíl\\e.pdf")}, {u("Cíl")}},
        TWalkCase{"an_unknown_extension_as_unsupported", false, false, false, ImportDocs::Types({dtUnknown}),
                  {u("Cíl\\c.xyz")}, {u("Cíl")}}),
    [](const testing::TestParamInfo<TWalkCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the runs

TEST_F(ImportDocs, TheSameFolderImportedTwiceChangesAndAsksNothing)
{
    const auto setup = [](TfrmImportDocs& D) {
        D.chbDir->setChecked(true);
        D.SetCheckedTypes(PicturesAndTexts);
    };
    Import(setup);
    const QStringList first = Documents();
    // Drops the lines of the first run, so the filters below see the second run only.
    Progress->Lines.clear();
    Import(setup);
    EXPECT_EQ(Documents(), first);
    // An unchanged file that is already in its topic is neither saved nor an error, unlike a file
    // whose content belongs to another document.
    EXPECT_EQ(Saved, 0);
    EXPECT_EQ(Errors, 0);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Progress->Lines.filter(u("Přidán")).size(), 0) << Progress->Lines.join(u(" | ")).toStdString();
    EXPECT_TRUE(Progress->Lines.filter(u("Import dokončen")).size() == 1);
}

TEST_F(ImportDocs, AFileEqualToAStoredDocumentIsNotKeptAndCountsAsAnError)
{
    const int32_t other = Site->WriteTopic(u("Jinde"));
    TDocumentSiteRec h = Head(Site->UniqueDocId(), dtPicture, u("stara.jpg"));
    h.Topic = other;
    // The bytes are those of a.jpg but the name and the topic differ, so only the content can give
    // the match away.
    ASSERT_EQ(Site->WriteDoc(h, NewMemoryIStream("AAA"), pmNone, QString()), lrOK);
    Import([](TfrmImportDocs& D) { D.SetCheckedTypes(PicturesAndTexts); });
    EXPECT_EQ(Documents(), (QStringList{u("Cíl\\b.txt"), u("Jinde\\stara.jpg")}));
    EXPECT_EQ(Saved, 1);
    EXPECT_EQ(Errors, 1);
    // The filter stops at the opening bracket, so the text inside the brackets is not checked.
    const QStringList warnings = Progress->Lines.filter(u("Obsah dokumentu a.jpg je shodný s Jinde\\stara.jpg ("));
    EXPECT_EQ(warnings.size(), 1) << Progress->Lines.join(u(" | ")).toStdString();
    EXPECT_EQ(Progress->Lines.filter(u("Nalezeno chyb: 1")).size(), 1);
    EXPECT_EQ(Progress->Lines.filter(u("Uloženo: 1 dokumentů")).size(), 1);
}

struct TChangedCase
{
    const char* name;
    bool answer;
    QByteArray content;
    int saved;
};
void PrintTo(const TChangedCase& c, std::ostream* os) { *os << c.name; }

class ImportDocsChanged : public ImportDocs, public testing::WithParamInterface<TChangedCase>
{
};

TEST_P(ImportDocsChanged, AFileOfAnotherDateIsReplacedAfterTheQuestion)
{
    const TChangedCase& c = GetParam();
    const auto setup = [](TfrmImportDocs& D) { D.SetCheckedTypes(ImportDocs::Types({dtPicture})); };
    Import(setup);
    const QString path = Folder + QStringLiteral("/a.jpg");
    // The new content is as long as the old one, so the size does not reveal the change.
    WriteFile(path, "NEW");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Rewriting the file right after the first import could leave nearly the same date, so it is
    // moved ten seconds ahead to make the difference certain.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    f.close();
    Answer = c.answer;
    Import(setup);
    // The list covers both imports, so this also proves that the first one asked nothing.
    EXPECT_EQ(ShownTexts(), QStringList{u("Přepsat dokument a.jpg?")});
    EXPECT_EQ(Saved, c.saved);
    TDocumentSiteRec found;
    ASSERT_TRUE(Site->FindDoc(Target, u("a.jpg"), found));
    EXPECT_EQ(Content(Site, found.DocId), c.content);
    // A replaced document keeps its single entry; a second a.jpg next to it would show here.
    EXPECT_EQ(Documents(), QStringList{u("Cíl\\a.jpg")});
}

// After yes the store holds "NEW" and one document is counted as saved; after no it still holds
// "AAA" and the count is zero.
INSTANTIATE_TEST_SUITE_P(Cases, ImportDocsChanged,
                         testing::Values(TChangedCase{"yes_replaces", true, "NEW", 1},
                                         TChangedCase{"no_keeps", false, "AAA", 0}),
                         [](const testing::TestParamInfo<TChangedCase>& i) { return std::string(i.param.name); });

TEST_F(ImportDocs, AnInvalidFolderOrNoTypeWarnsAndKeepsTheDialogOpen)
{
    // Import is not used here, because the focus and the result of the dialog have to be examined
    // after the refused attempt.
    TfrmImportDocs dlg;
    dlg.SetTarget(Target, Site);
    dlg.show();
    dlg.SetCheckedTypes(PicturesAndTexts);
    // This folder is not created in SetUp. The types are already checked, so the path is the sole
    // reason for the warning.
    dlg.dreInput->setText(Folder + QStringLiteral("/nic"));
    dlg.btnAddClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Cesta k dokumentům není platná !")});
    EXPECT_EQ(Shown.first().Kind, dtWRN);
    EXPECT_EQ(dlg.focusWidget(), dlg.dreInput);
    dlg.dreInput->setText(Folder);
    // Now the folder is valid and the mask is empty, which brings up the other warning.
    dlg.SetCheckedTypes(0);
    dlg.btnAddClick();
    // The first warning is still in the list, so the newest one is taken from its end.
    EXPECT_EQ(ShownTexts().last(), u("Nejsou vybrány žádné typy dokumentů!"));
    EXPECT_EQ(dlg.focusWidget(), dlg.lstTypDoc);
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
    EXPECT_TRUE(Documents().isEmpty());
}

TEST_F(ImportDocs, TheSubfolderOptionsFollowEachOther)
{
    TfrmImportDocs dlg;
    EXPECT_FALSE(dlg.chbSubDir->isEnabled());
    EXPECT_FALSE(dlg.chbFreeSubDir->isEnabled());
    dlg.chbDir->setChecked(true);
    EXPECT_TRUE(dlg.chbSubDir->isEnabled());
    EXPECT_FALSE(dlg.chbFreeSubDir->isEnabled());
    dlg.chbSubDir->setChecked(true);
    EXPECT_TRUE(dlg.chbFreeSubDir->isEnabled());
    // Unticking the first option has to disable both options that depend on it, not just the next
    // one.
    dlg.chbDir->setChecked(false);
    EXPECT_FALSE(dlg.chbSubDir->isEnabled());
    EXPECT_FALSE(dlg.chbFreeSubDir->isEnabled());
    // A free-folder tick without its enabling changes nothing in a run.
    dlg.chbFreeSubDir->setChecked(true);
    // The folder option is off and the last box is ticked while disabled, so the run must end like
    // one over the top folder alone.
    dlg.SetTarget(Target, Site);
    dlg.show();
    dlg.dreInput->setText(Folder);
    dlg.SetCheckedTypes(PicturesAndTexts);
    dlg.btnAddClick();
    EXPECT_EQ(Documents(), (QStringList{u("Cíl\\a.jpg"), u("Cíl\\b.txt")}));
}

TEST_F(ImportDocs, TheSettingsAreKeptWhateverTheResultAndTheCaptionNamesTheTopic)
{
    int runs = 0;
    // The hook takes the place of the modal loop and runs within Execute. The cast relies on
    // Execute passing its own dialog, which holds here as no other form is opened.
    TAplikRes::ExecDialog = [&](QDialog& D) {
        auto& f = static_cast<TfrmImportDocs&>(D);
        f.show();
        if (runs++ == 0) {
            EXPECT_EQ(f.windowTitle(), u("Dávkové připojení dokumentů k \"Cíl\""));
            f.dreInput->setText(Folder);
            f.chbDir->setChecked(true);
            f.chbSubDir->setChecked(true);
            f.SetCheckedTypes(Types({dtPicture, dtPdf}));
        } else {
            // The second dialog is a new object, so these values can only come from the settings
            // stored by the first run.
            EXPECT_EQ(f.dreInput->text(), Folder);
            EXPECT_TRUE(f.chbDir->isChecked());
            EXPECT_TRUE(f.chbSubDir->isChecked());
            EXPECT_FALSE(f.chbFreeSubDir->isChecked());
            EXPECT_EQ(f.CheckedTypes(), Types({dtPicture, dtPdf}));
        }
        // Both runs are cancelled, so Execute answers false, and yet the second run must find the
        // values of the first.
        f.reject();
        return 0;
    };
    EXPECT_FALSE(TfrmImportDocs::Execute(Target, u("Cíl"), Site));
    EXPECT_FALSE(TfrmImportDocs::Execute(Target, u("Cíl"), Site));
    // Shows that the hook was reached in both calls; otherwise the checks inside it would have
    // been skipped unnoticed.
    EXPECT_EQ(runs, 2);
}

} // namespace importdocstest

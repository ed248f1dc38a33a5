// The certificate code-book browser offscreen over the stand-in server's
// street-network database: its items by the mode, the flag and the
// selection; adding, editing and deleting through the certificate dialog
// with their messages and the archive; a certificate added while another
// table object adds one; the type's filter; the documents' items.
#include "CertificateWorld.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/streets/gui/BrwCertificateFile.h"
#include "kernel/layers/streets/gui/FrmCertificate.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <ostream>

namespace brwcertificatefiletest {

namespace {

// The tests compare the whole message text, so the markup, the database name and the table name
// are all part of the check. %1 takes the reference number of the record that could not be
// written.
const QString WriteFailed = QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>Číslo jednací: <I>%1</I><BR>"
                                           "Databáze: <I>StreetNet</I><BR>Soubor: <I>StreetNet_Cer</I>");

// Reads the identifier out of the row's record buffer through the data source instead of from the
// text of a cell, so the result does not depend on how a column shows it.
uint32_t RowId(TBrwCertificateFile& f, PVirtualNode Node)
{
    return f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(Node)->Record.data(), "Id").toUInt();
}

// Collects the top-level rows in the order the browser holds them, so comparing with a list checks
// the order as well as the content. A browser without rows gives an empty list.
QList<uint32_t> RowIds(TBrwCertificateFile& f)
{
    QList<uint32_t> ids;
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        ids << RowId(f, node.get());
    return ids;
}

// Searches the top-level rows one by one. ADD_FAILURE marks the test as failed without ending it,
// so a missing identifier hands the caller a null node.
PVirtualNode NodeOf(TBrwCertificateFile& f, uint32_t Id)
{
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        if (RowId(f, node.get()) == Id)
            return node.get();
    ADD_FAILURE() << "no row " << Id;
    return nullptr;
}

// The state of the menu items and the record they act on follow the focused row, so a test focuses
// a row before it reads or triggers them.
void Focus(TBrwCertificateFile& f, uint32_t Id) { f.IdaBrowser->SetFocusedNode(NodeOf(f, Id)); }

class BrwCertificateFile : public CertificateWorld
{
protected:
    // Runs the browser of the type with Body while it is up; the dialogs it
    // opens are answered by Dialog, each with its run's number from 0.
    void Browse(TCertificateType Type, bool Editable, std::function<void(TBrwCertificateFile&)> Body,
                std::function<void(TfrmCertificate&, int)> Dialog = {})
    {
        // Both answers have to be in place before Execute, because Execute comes back only after
        // the browser has closed. Body and Dialog therefore run inside that call, and checks
        // placed after Browse see the final state.
        AnswerDialogs(std::move(Dialog));
        karbo::test::WhileModal<TBrwCertificateFile>(Body);
        TBrwCertificateFile::Execute(Type, Editable);
    }
    // With an empty Dialog the titles are still recorded, and the runner set by Answer then
    // cancels the dialog because nobody closed it.
    void AnswerDialogs(std::function<void(TfrmCertificate&, int)> Dialog)
    {
        Answer<TfrmCertificate>([this, Dialog](TfrmCertificate& f) {
            // Answer raises Runs before it calls this body, so the first dialog gets 1 - 1 = 0.
            // Runs is not reset between two calls of Browse in one test, so the numbering goes on.
            Captions << f.windowTitle();
            if (Dialog)
                Dialog(f, Runs - 1);
        });
    }
    // Gives the questions and the errors together in the order they came. The kind of each message
    // is dropped.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TShown& s : Shown)
            texts << s.Msg;
        return texts;
    }
    // Reads through the test's own table object and not through a row of the browser, so it shows
    // what really reached the table. A missing record fails the test but does not stop it.
    TCertificateRec Stored(TCertificateType Type, uint32_t Id)
    {
        TCertificateRec rec;
        EXPECT_TRUE(Certificates->RecordRead(Type, Id, rec)) << "no certificate " << Id;
        return rec;
    }
    // Window titles of the certificate dialogs in the order they opened, which tells adding from
    // editing.
    QStringList Captions;
};

// Identifiers are unique only within a type: decree 1 and approval 1 exist side by side here, and
// the type's filter has to keep them apart.
TEST_F(BrwCertificateFile, ShowsTheCodeBookOfItsTypeUnderItsCaption)
{
    Add(Certificate(ctDecree, 1, "D1"));
    Add(Certificate(ctApproval, 1, "A1"));
    Add(Certificate(ctApproval, 2, "A2"));
    bool ran = false;
    Browse(ctApproval, false, [&](TBrwCertificateFile& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Číselník kolaudací"));
        EXPECT_TRUE(f.CfgSection().endsWith(QStringLiteral("StreetNet_Cer"))) << f.CfgSection().toStdString();
        EXPECT_EQ(RowIds(f), (QList<uint32_t>{1, 2}));
        const TWizardFields& columns = f.IdaBrowser->Wizards();
        // Fatal on purpose, since the next check indexes the list.
        ASSERT_EQ(columns.size(), 14);
        // The first column carries the number of the type as its search constant, the same 1 that
        // stands in the filter's expression below.
        EXPECT_EQ(columns[0].SearchConst, QStringLiteral("1"));
        EXPECT_TRUE(f.IdaBrowser->DataSource()->GetFilterList().contains(
            TidaFilter{QStringLiteral("BrwCertificate"), QStringLiteral("CertificateType = 1")}));
    });
    // The checks above sit in a callback. If the browser never came up they would be skipped and
    // the test would pass, so the flag proves that they ran.
    EXPECT_TRUE(ran);
    Browse(ctDecree, false, [&](TBrwCertificateFile& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Číselník rozhodnutí"));
        EXPECT_EQ(RowIds(f), (QList<uint32_t>{1}));
    });
}

TEST_F(BrwCertificateFile, TheTypesFilterGoesWithTheRun)
{
    Add(Certificate(ctDecree, 1, "D1"));
    // The form is run by hand over a data source the test keeps, so the filter list can still be
    // read when the run is over.
    const IidaDataSourcePtr source = Certificates->GetDataSource();
    TBrwCertificateFile form;
    // Looks for the filter by its name alone, whatever expression it holds.
    const auto named = [&source] {
        for (const TidaFilter& f : source->GetFilterList())
            if (f.Name == QStringLiteral("BrwCertificate"))
                return true;
        return false;
    };
    bool during = false;
    // Sampled while the form is up; the same question after InternalExecute must find the filter
    // gone, or it would narrow the source for its next user.
    karbo::test::WhileModal<TBrwCertificateFile>([&](TBrwCertificateFile&) { during = named(); });
    form.InternalExecute(source, CertificateWizards(), QStringLiteral("StreetNet_Cer"), QString(),
                         QStringLiteral("Číselník rozhodnutí"));
    EXPECT_TRUE(during);
    EXPECT_FALSE(named());
}

TEST_F(BrwCertificateFile, TheItemsFollowTheFlagAndTheSelection)
{
    Add(Certificate(ctDecree, 1, "D1"));
    Add(Certificate(ctDecree, 2, "D2"));
    // The key is type * 1000 + identifier, and a decree counts as type 0, so 0 * 1000 + 2 gives
    // decree 2 three documents and leaves decree 1 with none.
    Docs->Counts = {{2, 3}};
    Browse(ctDecree, false, [](TBrwCertificateFile& f) {
        Focus(f, 1);
        EXPECT_TRUE(f.mniRecordShow->isEnabled());
        EXPECT_FALSE(f.mniRecordAdd->isEnabled());
        EXPECT_FALSE(f.mniRecordEdit->isEnabled());
        EXPECT_FALSE(f.mniRecordDelete->isEnabled());
        EXPECT_FALSE(f.mniDocumentsEdit->isEnabled());
        EXPECT_FALSE(f.mniDocumentsShow->isEnabled());
        Focus(f, 2);
        EXPECT_TRUE(f.mniDocumentsShow->isEnabled());
        // Without the editable flag the changing items are disabled but stay visible. Hiding them
        // belongs to the select mode.
        for (QAction* a : {f.mniRecordAdd, f.mniRecordEdit, f.mniRecordDelete, f.mniDocumentsEdit})
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    });
    // With the flag, editing documents is enabled even on row 1, which has none yet; otherwise a
    // first document could not be linked.
    Browse(ctDecree, true, [](TBrwCertificateFile& f) {
        Focus(f, 1);
        for (QAction* a : {f.mniRecordShow, f.mniRecordAdd, f.mniRecordEdit, f.mniRecordDelete, f.mniDocumentsEdit})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    });
}

TEST_F(BrwCertificateFile, ThePictureOfTheDocumentsColumnSaysWhetherTheRowHasDocuments)
{
    Add(Certificate(ctDecree, 1, "D1"));
    Add(Certificate(ctDecree, 2, "D2"));
    Docs->Counts = {{2, 3}};
    Browse(ctDecree, false, [](TBrwCertificateFile& f) {
        // The start value -5 shows whether the handler wrote anything: it must survive the call
        // for column 2. Row 1 is asked while image still holds 137, so the 0 there has to be
        // written by the handler too.
        int image = -5;
        f.IdaBrowserGetImageIndex(NodeOf(f, 2), 13, image);
        EXPECT_EQ(image, 137);
        f.IdaBrowserGetImageIndex(NodeOf(f, 1), 13, image);
        EXPECT_EQ(image, 0);
        image = -5;
        f.IdaBrowserGetImageIndex(NodeOf(f, 2), 2, image);
        EXPECT_EQ(image, -5);
    });
}

TEST_F(BrwCertificateFile, InSelectModeTheChangingItemsAreHiddenAndTheChoiceComesBack)
{
    Add(Certificate(ctApproval, 3, "A3"));
    Add(Certificate(ctApproval, 5, "A5"));
    // Select runs its form through this replaceable runner, so the test shows the form, drives it
    // and returns the result in place of a modal loop. TearDown puts the previous runner back.
    TAplikRes::ExecDialog = [](QDialog& d) {
        auto& f = dynamic_cast<TBrwCertificateFile&>(d);
        f.show();
        QApplication::processEvents();
        for (QAction* a : {f.mniRecordAdd, f.mniRecordEdit, f.mniRecordDelete, f.mniDocumentsEdit})
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(f.mniRecordShow->isVisible());
        EXPECT_TRUE(f.mniDocumentsShow->isVisible());
        Focus(f, 5);
        f.OkBtn->click();
        return f.result();
    };
    TCertificateRec rec;
    ASSERT_TRUE(TBrwCertificateFile::Select(ctApproval, rec));
    // Compares the whole record, so Select has to fill in every compared field and not just the
    // type and the identifier.
    EXPECT_EQ(rec, Certificate(ctApproval, 5, "A5"));
}

TEST_F(BrwCertificateFile, AddingToAnEmptyCodeBookGivesIdentifierOne)
{
    Browse(
        ctDecree, true, [](TBrwCertificateFile& f) {
            EXPECT_TRUE(RowIds(f).isEmpty());
            EXPECT_TRUE(f.mniRecordAdd->isEnabled());
            // The dialog is opened, answered and closed within trigger, and the record is written
            // there as well, so the new row can be checked on the very next line.
            f.mniRecordAdd->trigger();
            EXPECT_EQ(RowIds(f), (QList<uint32_t>{1}));
        },
        [](TfrmCertificate& d, int) {
            d.edtReferenceNumber->setText(QStringLiteral("ODO/1/2026"));
            d.sbtOK->click();
        });
    EXPECT_EQ(Captions, QStringList{QStringLiteral("Založení nového rozhodnutí")});
    const TCertificateRec rec = Stored(ctDecree, 1);
    EXPECT_EQ(rec.ReferenceNumber, QStringLiteral("ODO/1/2026"));
    // The user and the time are not entered in the dialog: 42 is the logged-in user and the time
    // is the one the test pinned on the client.
    EXPECT_EQ(rec.History.CreationUser, 42u);
    EXPECT_EQ(rec.History.CreationTime, Asc().Time);
    EXPECT_TRUE(Shown.isEmpty());
}

// The second insert falls between the dialog's OK and the browser's own write. Record 1 exists,
// the other session takes 2, and the browser must then store its record as 3 instead of
// overwriting or failing.
TEST_F(BrwCertificateFile, TwoSessionsAddingAtOnceGetTheirOwnIdentifiers)
{
    Add(Certificate(ctDecree, 1, "D1"));
    TCertificateRec theirs = Certificate(ctDecree, 0, "jejich");
    Browse(
        ctDecree, true, [](TBrwCertificateFile& f) { f.mniRecordAdd->trigger(); },
        [&](TfrmCertificate& d, int) {
            d.edtReferenceNumber->setText(QStringLiteral("moje"));
            d.sbtOK->click();
            // The other session adds while this dialog closes.
            theirs.Id = Certificates->GetLastId(ctDecree);
            // The insert goes straight through the table object, so it passes neither the dialog
            // nor the browser.
            ASSERT_TRUE(Certificates->RecordInsert(theirs));
        });
    EXPECT_EQ(theirs.Id, 2u);
    EXPECT_EQ(Stored(ctDecree, 2), theirs);
    EXPECT_EQ(Stored(ctDecree, 3).ReferenceNumber, QStringLiteral("moje"));
    EXPECT_EQ(Stored(ctDecree, 1), Certificate(ctDecree, 1, "D1"));
    EXPECT_TRUE(Shown.isEmpty());
}

// The number is still free when OK is clicked, so the dialog accepts it, and the insert takes it
// before the browser writes. The other record has identifier 7 in an otherwise empty table, so the
// clash comes from the reference number and not from the identifier.
TEST_F(BrwCertificateFile, AReferenceNumberTakenAfterTheDialogsCheckShowsTheWriteError)
{
    TCertificateRec theirs = Certificate(ctDecree, 7, "ODO/5");
    Browse(
        ctDecree, true, [](TBrwCertificateFile& f) {
            f.mniRecordAdd->trigger();
            // A failed write leaves the browser as it was.
            EXPECT_TRUE(RowIds(f).isEmpty());
        },
        [&](TfrmCertificate& d, int) {
            d.edtReferenceNumber->setText(QStringLiteral("ODO/5"));
            d.sbtOK->click();
            ASSERT_TRUE(Certificates->RecordInsert(theirs));
        });
    EXPECT_EQ(Texts(), QStringList{WriteFailed.arg(QStringLiteral("ODO/5"))});
    // The single record is the other session's, so the failed write left nothing behind.
    EXPECT_EQ(Certificates->RecordCount(), 1);
    EXPECT_EQ(Stored(ctDecree, 7), theirs);
}

TEST_F(BrwCertificateFile, EditingWritesTheDialogsValues)
{
    Add(Certificate(ctApproval, 4, "K/4"));
    Add(Certificate(ctApproval, 6, "K/6"));
    Browse(
        ctApproval, true,
        [](TBrwCertificateFile& f) {
            Focus(f, 4);
            f.mniRecordEdit->trigger();
            Focus(f, 6);
            f.mniRecordEdit->trigger();
        },
        [&](TfrmCertificate& d, int Run) {
            // The first run is a plain edit of record 4 that must succeed. The second, on record
            // 6, is made to collide.
            if (Run == 0) {
                EXPECT_EQ(d.edtReferenceNumber->text(), QStringLiteral("K/4"));
                d.edtPlace->setText(QStringLiteral("Šternberk"));
                d.sbtOK->click();
                return;
            }
            // Another session takes the new number after the check.
            d.edtReferenceNumber->setText(QStringLiteral("K/8"));
            d.sbtOK->click();
            // The new record has its own identifier 8 and shares only the reference number K/8
            // with the pending edit of record 6.
            Add(Certificate(ctApproval, 8, "K/8"));
        });
    EXPECT_EQ(Captions, (QStringList{"Oprava údajů kolaudace", "Oprava údajů kolaudace"}));
    const TCertificateRec edited = Stored(ctApproval, 4);
    EXPECT_EQ(edited.Place, QStringLiteral("Šternberk"));
    EXPECT_EQ(edited.History.UpdateUser, 42u);
    EXPECT_EQ(edited.History.UpdateTime, Asc().Time);
    // An edit moves the update stamp to the pinned server time and keeps the creation time the
    // record was made with.
    EXPECT_EQ(edited.History.CreationTime, 45001.5);
    EXPECT_EQ(Texts(), QStringList{WriteFailed.arg(QStringLiteral("K/8"))});
    // The refused edit must leave the whole record alone, its history included.
    EXPECT_EQ(Stored(ctApproval, 6), Certificate(ctApproval, 6, "K/6"));
}

TEST_F(BrwCertificateFile, DeletingAsksAndGoesIntoTheArchive)
{
    Add(Certificate(ctDecree, 1, "D1"));
    Add(Certificate(ctDecree, 2, "D2"));
    Browse(ctDecree, true, [&](TBrwCertificateFile& f) {
        Focus(f, 1);
        // Yes is read when the question comes up, so it is set before each trigger: the first
        // deletion is refused and the second confirmed.
        Yes = false;
        f.mniRecordDelete->trigger();
        EXPECT_EQ(RowIds(f), (QList<uint32_t>{1, 2}));
        Focus(f, 2);
        Yes = true;
        f.mniRecordDelete->trigger();
        EXPECT_EQ(RowIds(f), (QList<uint32_t>{1}));
    });
    EXPECT_EQ(Texts(), (QStringList{"Chcete odstranit rozhodnutí s číslem jednacím \"D1\"?",
                                    "Chcete odstranit rozhodnutí s číslem jednacím \"D2\"?"}));
    EXPECT_FALSE(Certificates->RecordExists(ctDecree, 2));
    EXPECT_TRUE(Certificates->RecordExists(ctDecree, 1));
    const QList<TStandInArchiveStep>& steps = Archive->Steps();
    // One confirmed deletion makes three steps: begin, the table change and end. The refused one
    // must add none, or the count would be higher.
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].Kind, TStandInArchiveStep::skBegin);
    EXPECT_EQ(steps[0].Caption, QStringLiteral("vymazání rozhodnutí"));
    EXPECT_EQ(steps[0].DatabaseNames, QStringList{StnDb});
    EXPECT_EQ(steps[1].Kind, TStandInArchiveStep::skDb);
    EXPECT_EQ(steps[1].TableName, CertificateTableName);
    EXPECT_TRUE(steps[1].OldRec.contains(QStringLiteral("D2"))) << steps[1].OldRec.toStdString();
    // A deletion is archived with the old record and an empty new one.
    EXPECT_TRUE(steps[1].NewRec.isEmpty());
    EXPECT_EQ(steps[2].Kind, TStandInArchiveStep::skEnd);
}

TEST_F(BrwCertificateFile, TheDocumentsAreShownAndEditedInTheDocumentsBrowser)
{
    Add(Certificate(ctApproval, 4, "K/4"));
    QList<QVariantMap> asked;
    // Overwritten by each call of the creator, so after the run it holds the archive depth during
    // the last one, the editing. It stays -1 if the creator was never called.
    int depth = -1;
    const TClassCreator saved = FindClassCreator(BrwDocumentLinkClass);
    RegisterClassCreator(BrwDocumentLinkClass, [&](QVariantMap& Params) {
        asked << Params;
        depth = Archive->Depth();
        return true;
    });
    // The registration is process-wide. The guard restores the former creator even when a failed
    // ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { RegisterClassCreator(BrwDocumentLinkClass, saved); });
    // Key 1004 is approval (type 1) with identifier 4. It needs at least one document, because the
    // showing item is disabled on a row without any.
    Docs->Counts = {{1004, 1}};
    Browse(ctApproval, true, [](TBrwCertificateFile& f) {
        Focus(f, 4);
        f.mniDocumentsShow->trigger();
        f.mniDocumentsEdit->trigger();
    });
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].value("Editable"), false);
    EXPECT_EQ(asked[1].value("Editable"), true);
    EXPECT_EQ(asked[1].value("Idt"), (QVariantList{0u, 0u, 1, 4}));
    EXPECT_EQ(asked[1].value("TableName"), QStringLiteral("StreetNet_Cer_Doc"));
    EXPECT_EQ(asked[1].value("DatabaseName"), StnDb);
    EXPECT_EQ(depth, 1);
    // Two calls but only two steps: showing archives nothing, while editing is wrapped in a begin
    // and an end. The depth of 1 inside the call and 0 afterwards confirms the pair is closed.
    ASSERT_EQ(Archive->Steps().size(), 2);
    EXPECT_EQ(Archive->Steps()[0].Caption, QStringLiteral("editace dokumentace"));
    EXPECT_EQ(Archive->Depth(), 0);
}

TEST_F(BrwCertificateFile, WithoutTheRightTheCodeBookDoesNotOpen)
{
    // Leaves out the right to show, so the right to edit alone must not open the code book.
    Rights().Granted = {EditRight};
    bool opened = false;
    // If the browser did open, this closes it from within its modal loop, so the test fails
    // instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    TBrwCertificateFile::Execute(ctApproval, true);
    // With no modal loop the timer has not fired yet. It is let run here, while the flag it refers
    // to still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Nemáte právo prohlížet číselník kolaudací!")});
}

} // namespace

} // namespace brwcertificatefiletest

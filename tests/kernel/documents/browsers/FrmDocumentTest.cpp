// The document dialog offscreen over a real store with topics: one head
// shown whole and written back, several heads edited together through the
// change markers, topics chosen and typed anew, the read-only form and the
// errors reported.
#include "../store/StoreWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/ida/IdaRoutines.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

#include <functional>

namespace frmdocumenttest {

namespace {

using namespace karbo::test::store;

// Runs Answer on the dialog once it is shown modally.
void WhenShown(const std::function<void(TfrmDocument&)>& Answer)
{
    // The zero delay only queues the call, so it runs once Execute has entered the modal loop. It
    // therefore has to be queued before Execute. The function object is copied because the timer
    // fires after this function has returned.
    QTimer::singleShot(0, [Answer] {
        auto* form = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget());
        // The cast gives null both when nothing modal is shown and when another dialog is. Closing
        // that other dialog lets its modal loop end, so the test fails instead of hanging.
        if (!form) {
            ADD_FAILURE() << "no document dialog shown";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        Answer(*form);
    });
}

// Members are destroyed in reverse order: the clock, then the store pointer, then the world that
// opened the store.
class FrmDocumentTest : public ::testing::Test
{
protected:
    FrmDocumentTest()
    {
        Store = World.Open();
        Topic = Store->WriteTopic(u("Mosty\\Praha"));
        // The numbers 3 and 4 are the creating and the updating user that Head puts into History,
        // so the dialog can show these names.
        World.Admin->UserNames.insert(3, u("Jana Nová"));
        World.Admin->UserNames.insert(4, u("Petr Starý"));
        // 2026-03-01 10:00 local time on a pinned clock.
        Clock = std::make_unique<TScopedClock>(
            std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)));
    }

    // Dates are days with the time as a fraction: 45000.75 is 18:00 of day 45000 and 44000.5 is
    // noon. Creation and update get different users and times, so a mix-up of the two shows.
    TDocumentSiteRec Head(int32_t Id, const QString& Caption, const QString& Comment)
    {
        TDocumentSiteRec h = TStoreWorld::Head(Id, dtPicture, u("foto%1.jpg").arg(Id));
        h.Caption = Caption;
        h.Comment = Comment;
        h.Topic = Topic;
        h.Size = 1234567;
        h.AcquisitionDate = 45000.75;
        h.History = {44000.5, 3, 44100.25, 4};
        return h;
    }

    TStoreWorld World;
    IDocumentSiteFilePtr Store;
    int32_t Topic = 0;
    std::unique_ptr<TScopedClock> Clock;
};

TEST_F(FrmDocumentTest, OneHeadShowsEveryFieldAndConfirmingWritesTheFourFieldsAndStamps)
{
    TDocumentSiteRecs recs{Head(5, u("Most"), u("Poznámka"))};
    QString title, size, name, site, creator, updater, topic, type;
    int types = 0;
    bool markersShown = true;
    TDateTime creation = 0;
    // The loaded values are copied into locals before the first edit, because the checks below are
    // about what the dialog read from the record.
    WhenShown([&](TfrmDocument& F) {
        title = F.windowTitle();
        topic = F.ediTopic->currentText();
        types = F.ediDocType->count();
        type = F.ediDocType->currentText();
        size = F.ediSize->text();
        name = F.ediName->text();
        site = F.ediSite->text();
        creator = F.edtCreationUserName->text();
        updater = F.edtUpdateUserName->text();
        // The stamp is split over two controls, and their sum has to give back 44000.5, the whole
        // day from one and the half day from the other.
        creation = F.dedCreationTime->Date() + F.tedCreationTime->Time();
        markersShown = F.chgCaption->Visible();
        F.ediCaption->setText(u("Nový most"));
        F.ediComment->setPlainText(u("Jiná"));
        // The first entry stands for no topic: the record comes back with topic code 0.
        F.ediTopic->setCurrentIndex(0);
        F.ediAcquisitionDate->SetDate(45100);
        F.ediAcquisitionTime->setText(u("12:30:00"));
        F.sbtOK->click();
    });
    ASSERT_TRUE(TfrmDocument::Execute(true, Store, recs, u("Změna hlaviček dokumentů")));
    EXPECT_EQ(title, u("Změna hlaviček dokumentů"));
    EXPECT_EQ(topic, u("Mosty\\Praha"));
    EXPECT_EQ(types, 12);
    EXPECT_EQ(type, DocumentTypeCaptions()[dtPicture]);
    EXPECT_EQ(size, u("1 234 567"));
    EXPECT_EQ(name, u("foto5.jpg"));
    EXPECT_EQ(site, IdaFullNameToStr(Store->GetFullName()));
    EXPECT_EQ(creator, u("Jana Nová"));
    EXPECT_EQ(updater, u("Petr Starý"));
    EXPECT_DOUBLE_EQ(creation, 44000.5);
    EXPECT_FALSE(markersShown);

    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].Caption, u("Nový most"));
    EXPECT_EQ(recs[0].Comment, u("Jiná"));
    EXPECT_EQ(recs[0].Topic, 0);
    // Date and time come from two edits and are joined into one value, here about 45100.520833.
    // The tolerance of 1e-6 day is just under a tenth of a second.
    EXPECT_NEAR(recs[0].AcquisitionDate, 45100 + 12.5 / 24, 1e-6);
    // Confirming replaces the update stamp that Head had set to user 4, while the creation stamp
    // below must come through unchanged.
    EXPECT_EQ(recs[0].History.UpdateUser, World.Admin->ActiveUser());
    EXPECT_NEAR(recs[0].History.UpdateTime, Now(), 1e-6);
    EXPECT_EQ(recs[0].History.CreationUser, 3u);
    EXPECT_DOUBLE_EQ(recs[0].History.CreationTime, 44000.5);
}

TEST_F(FrmDocumentTest, TwoHeadsUntouchedChangeOnlyTheirUpdateStamps)
{
    // The captions agree and the comments differ, so one marker has to report equal values and the
    // other different ones.
    const TDocumentSiteRecs before{Head(5, u("Most"), u("První")), Head(6, u("Most"), u("Druhá"))};
    TDocumentSiteRecs recs = before;
    // Each flag starts at the opposite of its expected value, so a callback that did not run
    // cannot let the test pass.
    bool captionEquivalent = false, commentEquivalent = true, markersShown = false, sizeEmpty = false;
    WhenShown([&](TfrmDocument& F) {
        captionEquivalent = F.chgCaption->Equivalent();
        commentEquivalent = F.chgComment->Equivalent();
        markersShown = F.chgComment->Visible();
        // This reads the type combo, which has no entries when several heads are edited, unlike
        // the twelve for a single head.
        sizeEmpty = F.ediDocType->count() == 0;
        F.sbtOK->click();
    });
    ASSERT_TRUE(TfrmDocument::Execute(true, Store, recs, u("Změna")));
    EXPECT_TRUE(captionEquivalent);
    EXPECT_FALSE(commentEquivalent);
    EXPECT_TRUE(markersShown);
    EXPECT_TRUE(sizeEmpty);
    ASSERT_EQ(recs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The update time is taken from the result so that the comparison covers all the other
        // fields exactly. The time itself is checked separately with a tolerance.
        TDocumentSiteRec expected = before[i];
        expected.History.UpdateUser = World.Admin->ActiveUser();
        expected.History.UpdateTime = recs[i].History.UpdateTime;
        EXPECT_EQ(recs[i], expected) << i;
        EXPECT_NEAR(recs[i].History.UpdateTime, Now(), 1e-6);
    }
}

TEST_F(FrmDocumentTest, ChangingOnlyTheCommentOfTwoHeadsWritesItIntoBothAndNothingElse)
{
    // Caption, topic and date differ from the first head, so copying any of them from one head to
    // the other would be noticed.
    TDocumentSiteRec second = Head(6, u("Lávka"), u("Druhá"));
    second.Topic = 0;
    second.AcquisitionDate = 45200.5;
    const TDocumentSiteRecs before{Head(5, u("Most"), u("První")), second};
    TDocumentSiteRecs recs = before;
    WhenShown([&](TfrmDocument& F) {
        // No marker is clicked: setting the text is enough to have the comment written into both
        // heads.
        F.ediComment->setPlainText(u("Společná"));
        F.sbtOK->click();
    });
    ASSERT_TRUE(TfrmDocument::Execute(true, Store, recs, u("Změna")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(recs[i].Comment, u("Společná"));
        EXPECT_EQ(recs[i].Caption, before[i].Caption);
        EXPECT_EQ(recs[i].Topic, before[i].Topic);
        EXPECT_DOUBLE_EQ(recs[i].AcquisitionDate, before[i].AcquisitionDate);
    }
}

TEST_F(FrmDocumentTest, ATopicPathTypedAnewIsCreatedAndItsCodeStored)
{
    TDocumentSiteRecs recs{Head(5, u("Most"), QString())};
    WhenShown([&](TfrmDocument& F) {
        // The path goes in as typed text, not as a chosen entry. Both levels are new, so
        // confirming has to create A as well as B below it.
        F.ediTopic->setEditText(u("A\\B"));
        F.sbtOK->click();
    });
    ASSERT_TRUE(TfrmDocument::Execute(true, Store, recs, u("Změna")));
    const int32_t code = Store->FindTopic(u("A\\B"));
    // Zero means no topic in a record, so a code above zero shows that the topic was really found.
    EXPECT_GT(code, 0);
    EXPECT_TRUE(Store->ExistsTopic(u("A")));
    EXPECT_EQ(recs[0].Topic, code);
}

TEST_F(FrmDocumentTest, WithoutEditingTheFieldsAreReadOnlyThereIsNoOkAndReturnAnswersFalse)
{
    const TDocumentSiteRecs before{Head(5, u("Most"), u("P"))};
    TDocumentSiteRecs recs = before;
    bool okShown = true, captionRo = false, commentRo = false, topicRo = false, dateRo = false, timeRo = false;
    WhenShown([&](TfrmDocument& F) {
        // isVisible is also false while the parent window is hidden, so it has to be asked while
        // the dialog is up.
        okShown = F.sbtOK->isVisible();
        captionRo = F.ediCaption->isReadOnly();
        commentRo = F.ediComment->isReadOnly();
        topicRo = F.ediTopic->ReadOnly();
        dateRo = F.ediAcquisitionDate->isReadOnly();
        timeRo = F.ediAcquisitionTime->isReadOnly();
        F.sbtCancel->click();
    });
    EXPECT_FALSE(TfrmDocument::Execute(false, Store, recs, u("Obsah hlaviček dokumentů")));
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(captionRo && commentRo && topicRo && dateRo && timeRo);
    EXPECT_EQ(recs, before);
}

TEST_F(FrmDocumentTest, AnEmptyListIsAUserErrorAndAMissingStoreAnUnexpectedOne)
{
    // No answer is queued for either call, so both must return without opening the dialog, which
    // would otherwise wait for a click.
    TShownMessages shown;
    TDocumentSiteRecs none;
    EXPECT_FALSE(TfrmDocument::Execute(true, Store, none, u("X")));
    TDocumentSiteRecs one{Head(5, u("Most"), QString())};
    EXPECT_FALSE(TfrmDocument::Execute(true, nullptr, one, u("X")));
    // Stops the test here if a message is absent, as the indexing below needs both.
    ASSERT_EQ(shown.Texts.size(), 2);
    EXPECT_EQ(shown.Texts[0], u("TfrmDocument.Execute: žádné záznamy"));
    EXPECT_EQ(shown.Texts[1],
              u("<B>Neočekávaná chyba v modulu TfrmDocument!</B><BR>Zpráva : chybí úložiště dokumentů"));
}

} // namespace

} // namespace frmdocumenttest

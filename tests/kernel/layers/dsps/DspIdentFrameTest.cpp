// The identification frame of DSPS drawing elements offscreen, with a
// stand-in DSPS layer over a real "DSPS_Dat" and "DSPS_Doc": what it shows
// for an element, which commands it offers by right and by documents, and
// what its commands open and write.
#include "DspsFixture.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/dsps/DspIdentFrame.h"
#include "kernel/layers/dsps/EdDspsAction.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ShownMessages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace dspstables;

namespace dspidentframetest {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class TLevelsCfg : public ILayerDspCfg
{
public:
    QString LevelName(uint16_t Level, const QString& Default, const QString&, bool, bool) override
    {
        return Level == 3 ? QStringLiteral("3 Kanalizace") : Default;
    }
};

// The DSPS layer's record operations over the real action table.
class TTableDsp : public TDspDouble
{
public:
    // While this is null, both the read and the write below answer false instead of touching a
    // table.
    IDspsDatFilePtr Dat;
    bool FailWrite = false;
    // Counts attempts: it goes up before FailWrite is looked at, so a refused write is counted as
    // well.
    int Writes = 0;
    std::shared_ptr<ILayerDspCfg> Cfg = std::make_shared<TLevelsCfg>();
    std::shared_ptr<ILayerDspCfg> GetCfg() override { return Cfg; }
    bool ActionDatRead(int32_t Id, TDspsDatRec& Rec) override { return Dat && Dat->RecordRead(Id, Rec); }
    bool ActionDatWrite(const TDspsDatRec& Rec) override
    {
        ++Writes;
        // FailWrite is tested first, so a refused write leaves the table exactly as it was. The
        // failure test relies on this to find the old name still stored.
        return !FailWrite && Dat && Dat->RecordWrite(Rec);
    }
};

// Base of the frame tests: a table with actions 5 and 6, a layer that reads and writes it, all
// four rights granted, and dialogs that run without blocking. Action 5 has its particulars filled
// in, while 6 keeps the defaults of Action(), so blank and zero values can be checked too.
class DspFrame : public DspsWorld
{
protected:
    void SetUp() override
    {
        DspsWorld::SetUp();
        RegisterObjGroup();
        File = OpenDat();
        ASSERT_TRUE(File);
        TDspsDatRec r = Action(5, QStringLiteral("5/2021"), QStringLiteral("Vodovod Libeň"));
        r.Rok = 2021;
        r.PorCis = 17;
        r.ArchCis = 4711;
        r.Investor = QStringLiteral("PVK");
        r.DatumPrevzeti = 44197; // 1.1.2021
        ASSERT_TRUE(File->RecordWrite(r));
        ASSERT_TRUE(File->RecordWrite(Action(6, QStringLiteral("6/2021"), QStringLiteral("Plynovod"))));
        Dsp = std::make_shared<TTableDsp>();
        Dsp->Dat = File;
        // The layer and the fixture share one object, so a test can set FailWrite or read Writes
        // through Dsp after the frame exists.
        Layers->Dsp = Dsp;
        Grant({"ShowDat", "EditDat", "ShowDoc", "EditDoc"});
        // The hook is global to the program. The old one is kept here and put back in TearDown,
        // because the new lambda captures this fixture and must not be called after it is gone.
        FSavedExec = TAplikRes::ExecDialog;
        // Replaces the blocking dialog loop: the dialog is shown, pending events are processed,
        // Modal acts on it, and the result is returned at once. A test would otherwise hang
        // waiting for a user.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            // Dialogs of another type skip Modal and are just rejected below, and so is the action
            // form when the test has set no Modal.
            if (auto* form = dynamic_cast<TfrmDsps*>(&d); form && Modal)
                Modal(*form);
            // A dialog that Modal closed with OK is already hidden and keeps its accepted result.
            // One still open is rejected, so an untouched form counts as cancelled.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
        Frame = std::make_unique<TDspIdentFrame>();
    }
    void TearDown() override
    {
        // The frame goes first, while the layer and the world it was working with still exist.
        Frame.reset();
        TAplikRes::ExecDialog = FSavedExec;
        // The document test registers a creator that captures a local list by reference. Clearing
        // it here, for every test, keeps that reference from being used after the test has
        // returned.
        RegisterClassCreator(BrwDocumentLinkClass, nullptr);
        Dsp.reset();
        DspsWorld::TearDown();
    }

    // Replaces the whole list of granted operations instead of adding to it, so Grant({"ShowDat"})
    // after SetUp takes the other three rights away. The entry it makes is
    // "Tools\Dsp\Action\ShowDat".
    void Grant(std::initializer_list<const char*> Operations)
    {
        QStringList granted;
        for (const char* op : Operations)
            granted << QStringLiteral("Tools\\Dsp\\Action\\") + u(op);
        SysAdmin->Granted->Granted = granted;
    }

    // Builds a map element whose action number is kept as text in its application data. A null
    // ActionDatum leaves the datum out altogether, whereas a text such as "pět" is stored as it
    // is, which gives the frame two different ways of having no usable number.
    std::shared_ptr<IGrfObject> Element(const QString& ActionDatum, uint16_t Level = 3)
    {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(8));
        EXPECT_TRUE(obj);
        // toInt() yields 0 for a null or non-numeric text, so such elements get 0 in the last part
        // of their identifier.
        obj->SetIdt(TGrfIdt::Make(2, Level, 0, ActionDatum.toInt()));
        if (!ActionDatum.isNull())
            obj->SetAppData(ActionIdDatum, ActionDatum);
        obj->SetAppData(QStringLiteral("KindName"), QStringLiteral("Linie"));
        return obj;
    }

    // Stores one document and links it to the action. The ASSERT macros leave just this helper on
    // failure, so the calling test runs on and fails at its own checks as well.
    void AddDocument(int32_t Action)
    {
        TIdaError error;
        const IDocumentLinkFilePtr links =
            TDocumentLinkFile::Open(QStringLiteral("applic"), Db, DocTable, QString(), true, error);
        ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
        const IDocumentSiteFilePtr store = links->GetDocSite();
        ASSERT_TRUE(store);
        ASSERT_TRUE(links->AddLink(ActionDocIdt(Action), {QString(), AddDoc(store, QStringLiteral("plan.jpg"))}));
    }

    std::shared_ptr<TTableDsp> Dsp;
    std::unique_ptr<TDspIdentFrame> Frame;
    // Runs while the action form is visible. Anything a test wants to know about the form has to
    // be copied out here, since the form is closed by the time the command returns.
    std::function<void(TfrmDsps&)> Modal;
    TShownMessages Messages;

private:
    std::function<int(QDialog&)> FSavedExec;
};

struct TShownCase
{
    // Becomes the readable label of the case in the test output through PrintTo.
    const char* Name;
    const char* Datum; // nullptr: the element has none
    uint16_t Level;
    const char* Shown; // the edits joined by "|"
    bool ShowDat;
};

void PrintTo(const TShownCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DspFrameShows : public DspFrame, public testing::WithParamInterface<TShownCase>
{
};

// All eleven edits are joined into one string, so a value that lands in the wrong edit fails as
// surely as a wrong value.
TEST_P(DspFrameShows, TheElementsActionAndItsParticulars)
{
    const TShownCase& c = GetParam();
    Frame->Update(Element(c.Datum ? u(c.Datum) : QString(), c.Level));
    QStringList shown;
    // The order of this list is the order of the parts in Shown. Adding or moving an edit means
    // changing each expected string.
    for (QLineEdit* e : {Frame->EdiLevel, Frame->EdiKind, Frame->EdiAction, Frame->EdiEc, Frame->EdiNazev,
                         Frame->EdiDatPrevzeti, Frame->EdiDatRealizace, Frame->EdiInvestor, Frame->EdiRok,
                         Frame->EdiPorCis, Frame->EdiArchCis})
        shown << e->text();
    EXPECT_EQ(shown.join(u'|'), u(c.Shown));
    EXPECT_EQ(Frame->mniShowDat->isEnabled(), c.ShowDat);
    EXPECT_EQ(Frame->HeadPnl->text(), u("Akce DSPS"));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, DspFrameShows,
    testing::Values(
        TShownCase{"withRecord", "5", 3, "3 Kanalizace|Linie|5|5/2021|Vodovod Libeň|1.1.2021||PVK|2021|17|4711", true},
        TShownCase{"noDatum", nullptr, 3, "3 Kanalizace|Linie|0||???||||0|0|0", false},
        TShownCase{"notANumber", "pět", 3, "3 Kanalizace|Linie|0||???||||0|0|0", false},
        TShownCase{"missingRecord", "9", 3, "3 Kanalizace|Linie|9||???||||0|0|0", false},
        TShownCase{"unknownLevel", "6", 8, "???|Linie|6|6/2021|Plynovod||||2020|0|0", true}));

// Visibility follows the right and enabling follows the documents: action 6 has none, so its item
// stays visible but greyed. The link is added before the first Update, and the second Update must
// take the enabled state back.
TEST_F(DspFrame, DocumentsAreOfferedOnlyForAnActionThatHasSome)
{
    AddDocument(5);
    Frame->Update(Element(u("5")));
    EXPECT_TRUE(Frame->mniShowDoc->isEnabled());
    Frame->Update(Element(u("6")));
    EXPECT_TRUE(Frame->mniShowDoc->isVisible());
    EXPECT_FALSE(Frame->mniShowDoc->isEnabled());
}

struct TRightCase
{
    const char* Name;
    // The last part of the operation name, which Grant completes with its prefix.
    const char* Right;
    // The objectName of the one action expected to be visible.
    const char* Item;
};

void PrintTo(const TRightCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DspFrameRight : public DspFrame, public testing::WithParamInterface<TRightCase>
{
};

// Each case looks at all four items, so a right that reveals a second item fails just like one
// that does not reveal its own.
TEST_P(DspFrameRight, EachItemIsVisibleOnlyWithItsRight)
{
    Grant({GetParam().Right});
    Frame->Update(Element(u("5")));
    for (QAction* a : {Frame->mniShowDat, Frame->mniEditDat, Frame->mniShowDoc, Frame->mniEditDoc})
        EXPECT_EQ(a->isVisible(), a->objectName() == u(GetParam().Item)) << a->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rights, DspFrameRight,
                         testing::Values(TRightCase{"showDat", "ShowDat", "mniShowDat"},
                                         TRightCase{"editDat", "EditDat", "mniEditDat"},
                                         TRightCase{"showDoc", "ShowDoc", "mniShowDoc"},
                                         TRightCase{"editDoc", "EditDoc", "mniEditDoc"}));

TEST_F(DspFrame, ShowingOpensTheRecordReadOnly)
{
    // Starts as true so that the check below fails if the form never opens.
    bool okShown = true;
    QString name;
    Modal = [&](TfrmDsps& f) {
        okShown = f.OKBtn->isVisible();
        name = f.edtNazev->text();
    };
    Frame->Update(Element(u("5")));
    Frame->mniShowDatClick();
    EXPECT_FALSE(okShown);
    EXPECT_EQ(name, u("Vodovod Libeň"));
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

// Exactly two messages are expected, one for each command. This also shows that Update stays
// silent about the missing record.
TEST_F(DspFrame, AMissingRecordIsReportedByBothRecordCommands)
{
    bool opened = false;
    Modal = [&](TfrmDsps&) { opened = true; };
    Frame->Update(Element(u("9")));
    Frame->mniShowDatClick();
    Frame->mniEditDatClick();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Messages.Texts, (QStringList{u("Záznam akce DSPS nenalezen!"), u("Záznam akce DSPS nenalezen!")}));
}

// The name is read from the frame with no second Update, so the command itself must refresh it.
// The separate read from File proves that the change reached the table and not just the edit.
TEST_F(DspFrame, EditingWritesThroughTheLayerAndRefreshesTheFrame)
{
    Modal = [&](TfrmDsps& f) {
        f.edtNazev->setText(u("Vodovod Karlín"));
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    Frame->Update(Element(u("5")));
    Frame->mniEditDatClick();
    EXPECT_EQ(Dsp->Writes, 1);
    EXPECT_EQ(Frame->EdiNazev->text(), u("Vodovod Karlín"));
    TDspsDatRec stored;
    ASSERT_TRUE(File->RecordRead(5, stored));
    EXPECT_EQ(stored.Nazev, u("Vodovod Karlín"));
    EXPECT_EQ(stored.Historie.UpdateUser, 3u);
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

// The form is accepted with the new name, but the frame must still show "Vodovod Libeň". Showing
// the typed text would make the user believe it had been saved.
TEST_F(DspFrame, AFailedWriteIsReportedAndTheFrameKeepsWhatIsStored)
{
    Dsp->FailWrite = true;
    Modal = [&](TfrmDsps& f) {
        f.edtNazev->setText(u("Vodovod Karlín"));
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    Frame->Update(Element(u("5")));
    Frame->mniEditDatClick();
    EXPECT_EQ(Messages.Texts, QStringList{u("Chyba zápisu záznamu akce Dsps !")});
    EXPECT_EQ(Frame->EdiNazev->text(), u("Vodovod Libeň"));
}

TEST_F(DspFrame, TheDocumentCommandsOpenTheLinkBrowserOfTheAction)
{
    QList<QVariantMap> opened;
    // The parameters are copied into the list during the call, and returning true reports the
    // window as created.
    RegisterClassCreator(BrwDocumentLinkClass, [&](QVariantMap& Params) {
        opened << Params;
        return true;
    });
    Frame->Update(Element(u("5")));
    Frame->mniShowDocClick();
    Frame->mniEditDocClick();
    // An ASSERT, because the loop below indexes both entries.
    ASSERT_EQ(opened.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(opened[i].value(u("Idt")).toList(), (QVariantList{0u, 0u, 0, 5}));
        EXPECT_EQ(opened[i].value(u("DatabaseName")).toString(), Db);
        EXPECT_EQ(opened[i].value(u("TableName")).toString(), DocTable);
        EXPECT_EQ(opened[i].value(u("LayerType")).toInt(), int(ltDsp));
        EXPECT_EQ(opened[i].value(u("SiteTypes")).toUInt(), 1u);
        // The commands ran in the order show, edit, so entry 0 must be read-only and entry 1
        // editable. All the other parameters are the same for both.
        EXPECT_EQ(opened[i].value(u("Editable")).toBool(), i == 1);
    }
}

} // namespace dspidentframetest

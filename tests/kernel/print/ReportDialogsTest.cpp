// The print wizard's small dialogs offscreen, each answered through its
// shown hook as a user would answer it: through its controls and buttons.
#include "kernel/print/ReportDialogs.h"

#include "PrintTestSupport.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "PeopleTable.h"
#include "kernel/print/WizardReport.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

namespace reportdialogstest {

using namespace printtest;

// A4 portrait, margins 10 mm, a column template with the title and the detail.
TrTemplateProperties ColumnTemplate()
{
    // The base record for the template tests: each test changes just the fields it is about. 210 x
    // 297 agrees with PaperA4, so the dialog opens on a listed size unless a test changes the
    // code.
    TrTemplateProperties t;
    t.Version = 4;
    t.Description = QStringLiteral("Sestava nehod");
    t.TemplateType = rttColumn;
    t.Branches = TrBranches{rbtTitle, rbtDetail};
    t.Width = 210;
    t.Height = 297;
    t.Margins = {10, 10, 10, 10};
    t.PaperSize = PaperA4;
    t.Orientation = 1;
    return t;
}

// The same offset on all four sides by default, below the 10 mm margins of ColumnTemplate, so no
// margin starts out red unless a test lowers it.
TrPrinterProperties Printer(TrMargins Offset = {4.233f, 4.233f, 4.233f, 4.233f})
{
    TrPrinterProperties p;
    p.Offset = Offset;
    return p;
}

// Runs the template properties dialog with Body answering it.
bool RunProperties(TrTemplateProperties& T, const TrPrinterProperties& P,
                   const std::function<void(TfrmReportTemplateProperties&)>& Body)
{
    // The hook is a static member, so it is set before Execute, which shows the dialog. A Body
    // that only looks, or leaves early, needs no closing click: a dialog still visible afterwards
    // is rejected here, which counts as a cancel.
    TfrmReportTemplateProperties::OnShownForTest = [Body](TfrmReportTemplateProperties& d) {
        Body(d);
        if (d.isVisible())
            d.reject();
    };
    const bool ok = TfrmReportTemplateProperties::Execute(T, P);
    // Cleared because the hook outlives this call, and Body may hold references to the locals of a
    // test that has ended.
    TfrmReportTemplateProperties::OnShownForTest = nullptr;
    return ok;
}

// Exact comparison with pure red in the Text role of the widget's palette. Another shade, or a
// colour set through a different role, would count as not red.
bool IsRedText(QWidget* W)
{
    return W->palette().color(QPalette::Text) == QColor(Qt::red);
}

// ---------------------------------------------------------------------------
// Template properties

TEST(TemplateProperties, UnlistedPaperCodeOpensAsUserDefinedWithEditableSizes)
{
    // Paper code 5 is not in the dialog's list, so the combo falls back to the user size and keeps
    // the stored 216 x 356. Confirming then replaces the code: PaperSize comes back as PaperUser,
    // not 5, though nobody touched the combo.
    TrTemplateProperties t = ColumnTemplate();
    t.PaperSize = 5;
    t.Width = 216;
    t.Height = 356;
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vlastnosti tiskové šablony"));
        EXPECT_EQ(d.pgcProperties->ActivePageIndex(), 0);
        EXPECT_EQ(d.cbxPaperSize->currentText(), QStringLiteral("Uživatelský"));
        EXPECT_FALSE(d.edtWidth->ReadOnly());
        EXPECT_FALSE(d.edtHeight->ReadOnly());
        EXPECT_EQ(d.edtWidth->AsInteger(), 216);
        EXPECT_EQ(d.edtHeight->AsInteger(), 356);
        // Only the width is edited and OK follows at once, so the new text must be taken without
        // the field being left first. The height must come back as it went in, 356.
        d.edtWidth->SetText(QStringLiteral("220"));
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.PaperSize, int(PaperUser));
    EXPECT_EQ(t.Width, 220);
    EXPECT_EQ(t.Height, 356);
}

TEST(TemplateProperties, PaperListHasTheSixSizesAndAListedSizeIsReadOnlyInPortrait)
{
    // The sizes stay those of the upright sheet whatever the orientation: with landscape selected,
    // A3 still gives 297 wide and 420 high, and the turn is carried by Orientation = 2 alone.
    TrTemplateProperties t = ColumnTemplate();
    t.Orientation = 2;
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        QStringList items;
        for (int i = 0; i < d.cbxPaperSize->count(); ++i)
            items << d.cbxPaperSize->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
                                      QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("Uživatelský")}));
        EXPECT_EQ(d.cbxPaperSize->currentText(), QStringLiteral("A4"));
        EXPECT_TRUE(d.edtWidth->ReadOnly());
        EXPECT_TRUE(d.rbLandscape->isChecked());
        // Index 1 is A3 in the list checked above. setCurrentIndex emits currentIndexChanged but
        // not activated, so the size fields must follow the index itself and not just a choice
        // made by hand.
        d.cbxPaperSize->setCurrentIndex(1);
        EXPECT_EQ(d.edtWidth->AsInteger(), 297);
        EXPECT_EQ(d.edtHeight->AsInteger(), 420);
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.PaperSize, int(PaperA3));
    EXPECT_EQ(t.Width, 297);
    EXPECT_EQ(t.Height, 420);
    EXPECT_EQ(t.Orientation, 2);
}

TEST(TemplateProperties, OrientationNoneConfirmedUntouchedIsSavedLandscape)
{
    // Orientation 0 matches neither radio button, so both open unchecked. OK still has to store
    // something, and the expected value is 2, landscape. Opening and confirming such a template
    // therefore changes its orientation, while description, version and type stay as they were.
    TrTemplateProperties t = ColumnTemplate();
    t.Orientation = 0;
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        EXPECT_FALSE(d.rbPortrait->isChecked());
        EXPECT_FALSE(d.rbLandscape->isChecked());
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.Orientation, 2);
    EXPECT_EQ(t.Description, QStringLiteral("Sestava nehod"));
    EXPECT_EQ(t.Version, 4u);
    EXPECT_EQ(t.TemplateType, rttColumn);
}

// One typed margin: Text is entered key by key with a decimal comma, and Red tells whether the
// field must then warn.
struct MarginCase
{
    const char* name;
    const char* Text;
    bool Red;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarginCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class TemplateMargins : public testing::TestWithParam<MarginCase>
{
};

TEST_P(TemplateMargins, InsideThePrintersOffsetAreRedWithTheHint)
{
    const MarginCase& k = GetParam();
    TrTemplateProperties t = ColumnTemplate();
    RunProperties(t, Printer(), [&](TfrmReportTemplateProperties& d) {
        TcrSpinEdit* left = d.edtMargins[0];
        // The field already holds 10. Selecting everything makes the keys replace it; otherwise
        // the typed digits would be mixed with the old ones.
        left->selectAll();
        QTest::keyClicks(left, QString::fromUtf8(k.Text));
        // Checked while the dialog is open and the field has not been left, so the colour must
        // follow the typing. The colour and the hint go together: a margin that is accepted has an
        // empty tooltip. The neighbouring field keeps its 10 and must stay unmarked.
        EXPECT_EQ(IsRedText(left), k.Red) << left->text().toStdString();
        EXPECT_EQ(left->toolTip(), k.Red ? TfrmReportTemplateProperties::OutsideHint() : QString());
        EXPECT_FALSE(IsRedText(d.edtMargins[1]));
    });
}

// The limit is the 4.233 offset rounded to two decimals. 4,2 is below 4.23 and turns red; 4,23 is
// accepted although it is less than 4.233; 5 is clear of the limit and 0 is far inside it. The
// last argument turns the case name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Margins, TemplateMargins,
                         testing::Values(MarginCase{"Below", "4,2", true}, MarginCase{"AtRoundedOffset", "4,23", false},
                                         MarginCase{"Above", "5", false}, MarginCase{"Zero", "0", true}),
                         [](const testing::TestParamInfo<MarginCase>& i) { return std::string(i.param.name); });

TEST(TemplateProperties, PrinterMarginsButtonSetsTheOffsetsAndOkWritesThem)
{
    TrTemplateProperties t = ColumnTemplate();
    // 1 mm is less than any of the four offsets below, so the fields start red and the button has
    // something to correct.
    t.Margins = {1, 1, 1, 1};
    // Four different offsets, so a value written to the wrong side would show up in the
    // comparisons at the end.
    const bool ok = RunProperties(t, Printer({4.5f, 5.25f, 6, 7.75f}), [](TfrmReportTemplateProperties& d) {
        EXPECT_TRUE(IsRedText(d.edtMargins[0]));
        d.btnPrinterMargins->click();
        // The margins now equal the offsets exactly, which must count as printable: only a smaller
        // value is red.
        for (TcrSpinEdit* e : d.edtMargins)
            EXPECT_FALSE(IsRedText(e));
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(t.Margins.Left, 4.5f);
    EXPECT_FLOAT_EQ(t.Margins.Top, 5.25f);
    EXPECT_FLOAT_EQ(t.Margins.Right, 6);
    EXPECT_FLOAT_EQ(t.Margins.Bottom, 7.75f);
}

TEST(TemplateProperties, ColumnTemplateShowsItsBranchesAndClicksChangeTheSet)
{
    TrTemplateProperties t = ColumnTemplate();
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        EXPECT_FALSE(d.chbFullPage->isChecked());
        EXPECT_FALSE(d.chbFullPage->isEnabled());
        // Box positions against the set {title, detail}: box 0 is the title and box 2 the detail.
        const bool expected[5] = {true, false, true, false, false};
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(d.chbBranches[size_t(i)]->isEnabled()) << i;
            EXPECT_EQ(d.chbBranches[size_t(i)]->isChecked(), expected[i]) << i;
        }
        d.pgcProperties->SetActivePageIndex(1);
        // Box 3 adds the page footer and box 0 takes the title away, so {title, detail} becomes
        // {detail, page footer}.
        d.chbBranches[3]->click();
        d.chbBranches[0]->click();
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.Branches, (TrBranches{rbtDetail, rbtPageFooter}));
}

TEST(TemplateProperties, FullPageTemplateShowsOnlyDetailAndKeepsItsSet)
{
    TrTemplateProperties t = ColumnTemplate();
    t.TemplateType = rttFullPage;
    // The stored set has three branches, but a full page template shows only the detail, box 2,
    // and locks all five boxes. On OK the set must not be read back from the boxes, or the title
    // and the summary would be lost.
    t.Branches = TrBranches{rbtTitle, rbtDetail, rbtSummary};
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        EXPECT_TRUE(d.chbFullPage->isChecked());
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(d.chbBranches[size_t(i)]->isEnabled()) << i;
            EXPECT_EQ(d.chbBranches[size_t(i)]->isChecked(), i == 2) << i;
        }
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.Branches, (TrBranches{rbtTitle, rbtDetail, rbtSummary}));
    EXPECT_EQ(t.TemplateType, rttFullPage);
}

TEST(TemplateProperties, ReturnLeavesTheCallersRecordAlone)
{
    TrTemplateProperties t = ColumnTemplate();
    // A copy to compare with. The edits below touch the paper, a margin and the branches, so the
    // dialog must hold all of these apart from the caller's record until OK.
    const TrTemplateProperties before = t;
    const bool ok = RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        d.cbxPaperSize->setCurrentIndex(0);
        d.edtMargins[2]->SetValue(20.0);
        d.chbBranches[4]->click();
        QPushButton* back = d.findChild<QPushButton*>(QStringLiteral("btnCancel"));
        // A failed ASSERT leaves only this lambda, not the test. RunProperties then finds the
        // dialog still visible and rejects it.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text(), QStringLiteral("Návrat"));
        back->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(t.PaperSize, before.PaperSize);
    EXPECT_EQ(t.Width, before.Width);
    EXPECT_FLOAT_EQ(t.Margins.Right, before.Margins.Right);
    EXPECT_EQ(t.Branches, before.Branches);
}

TEST(TemplateProperties, VersionPageShowsVersionDescriptionAndRights)
{
    TrTemplateProperties t = ColumnTemplate();
    RunProperties(t, Printer(), [](TfrmReportTemplateProperties& d) {
        // The whole number 4 in the record is displayed with a zero minor part, as 4.0.
        EXPECT_EQ(d.edtVersion->text(), QStringLiteral("4.0"));
        EXPECT_TRUE(d.edtVersion->isReadOnly());
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Sestava nehod"));
        EXPECT_TRUE(d.edtDescription->isReadOnly());
    });
}

// ---------------------------------------------------------------------------
// Picture

QByteArray PngBytes(QColor Colour)
{
    // A single colour throughout, so the pixel at 0,0 is enough to tell later which picture a
    // stream holds.
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stream goes in and comes out: it is the picture shown at the start and, after OK, the answer.
// The hook is handled as in RunProperties, with a dialog left open being rejected.
bool RunPicture(IStreamPtr& Stream, const std::function<void(TfrmOpenPicture&)>& Body)
{
    TfrmOpenPicture::OnShownForTest = [Body](TfrmOpenPicture& d) {
        Body(d);
        if (d.isVisible())
            d.reject();
    };
    const bool ok = TfrmOpenPicture::Execute(Stream);
    TfrmOpenPicture::OnShownForTest = nullptr;
    return ok;
}

// Replaces the file chooser for as long as the object lives and notes the filter it was called
// with. The lambda keeps this object's address, so the object must stay where it is and outlive
// the dialog; a copy would not receive the filter.
struct ChosenFile
{
    // Member initialisers run before the constructor body, so this saves the earlier chooser
    // before it is replaced.
    std::function<QString(const QString&)> Old = TfrmOpenPicture::ChooseFile;
    QString Filter;
    explicit ChosenFile(const QString& File)
    {
        TfrmOpenPicture::ChooseFile = [this, File](const QString& F) {
            Filter = F;
            return File;
        };
    }
    // Done in the destructor so that the old chooser also returns when an ASSERT ends the test
    // early.
    ~ChosenFile() { TfrmOpenPicture::ChooseFile = Old; }
};

TEST(OpenPicture, ClearedPictureConfirmedGivesTrueAndNoStream)
{
    // Confirming an emptied dialog is an answer too: true with a null stream. Callers must tell it
    // apart from a cancel, which gives false and leaves the stream as it was.
    IStreamPtr stream = NewMemoryIStream(PngBytes(Qt::red));
    const bool ok = RunPicture(stream, [](TfrmOpenPicture& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Výběr obrázku"));
        EXPECT_FALSE(d.lblEmpty->isVisible());
        EXPECT_TRUE(d.btnClear->isEnabled());
        d.btnClear->click();
        EXPECT_TRUE(d.lblEmpty->isVisible());
        EXPECT_FALSE(d.btnClear->isEnabled());
        EXPECT_TRUE(d.btnInsert->isEnabled());
        d.btnOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream, nullptr);
}

TEST(OpenPicture, InsertedFileIsTheAnswerAndCancelKeepsTheStream)
{
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/blue.png");
    {
        // The inner block closes the file, and so flushes it, before the dialog reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PngBytes(Qt::blue));
    }
    ChosenFile chosen(file);
    // A null stream means no picture: the dialog opens with the empty label visible and nothing to
    // clear.
    IStreamPtr stream;
    bool ok = RunPicture(stream, [](TfrmOpenPicture& d) {
        EXPECT_TRUE(d.lblEmpty->isVisible());
        EXPECT_FALSE(d.btnClear->isEnabled());
        d.btnInsert->click();
        EXPECT_FALSE(d.lblEmpty->isVisible());
        EXPECT_FALSE(d.imgPicture->pixmap().isNull());
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(chosen.Filter, TfrmOpenPicture::PictureFilter());
    EXPECT_TRUE(chosen.Filter.startsWith(QStringLiteral("Všechny obrázky (")));
    EXPECT_TRUE(chosen.Filter.endsWith(QStringLiteral("Všechny soubory (*.*)|*.*|")));
    auto picture = TGdiPicture::Create();
    // Reads the answer back through a fresh picture, so the stream itself must hold the blue
    // image, not just the dialog's label.
    picture->LoadFromStream(stream);
    ASSERT_FALSE(picture->IsEmpty());
    EXPECT_EQ(picture->Image()->pixelColor(0, 0), QColor(Qt::blue));

    // The second run starts from the picture just inserted. Clearing changes only the dialog until
    // OK is pressed, so after Cancel the caller still has the same stream.
    const IStreamPtr before = stream;
    ok = RunPicture(stream, [](TfrmOpenPicture& d) {
        d.btnClear->click();
        d.btnCancel->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(stream, before);
}

TEST(OpenPicture, DamagedPngKeepsTheOldPictureAndSaysSo)
{
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/broken.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Twenty bytes hold the 8-byte PNG signature, the length and type of the first chunk (4 +
        // 4) and only the width from its data. The file still looks like a PNG by its start but
        // cannot be decoded.
        f.write(PngBytes(Qt::blue).left(20));
    }
    ChosenFile chosen(file);
    // Must exist before the dialog runs, so that the message about the damaged file is collected
    // in Texts.
    TShownMessages shown;
    IStreamPtr stream = NewMemoryIStream(PngBytes(Qt::red));
    const bool ok = RunPicture(stream, [](TfrmOpenPicture& d) {
        d.btnInsert->click();
        EXPECT_FALSE(d.lblEmpty->isVisible());
        d.btnOK->click();
    });
    ASSERT_TRUE(ok);
    // Exactly one message, and it names the file. OK still succeeds after the failed insert and
    // answers with the red picture from the start.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts.first().contains(QStringLiteral("broken.png")));
    auto picture = TGdiPicture::Create();
    picture->LoadFromStream(stream);
    ASSERT_FALSE(picture->IsEmpty());
    EXPECT_EQ(picture->Image()->pixelColor(0, 0), QColor(Qt::red));
}

// ---------------------------------------------------------------------------
// About box

TEST(AboutPrintWizard, ShowsTheVersionsAndTheLogo)
{
    // Counts the hook's calls. The checks sit inside the hook, so without this a dialog that never
    // showed would pass unnoticed.
    int shown = 0;
    TfrmAboutPrintWizard::OnShownForTest = [&](TfrmAboutPrintWizard& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("O programu ..."));
        EXPECT_EQ(d.lblTitle->text(), QStringLiteral("Editor tiskových šablon"));
        EXPECT_EQ(d.lblVersion->text(), QStringLiteral("Verze 1.0"));
        EXPECT_EQ(d.lblTemplateVersion->text(), QStringLiteral("Verze tiskové šablony 4.0"));
        EXPECT_EQ(d.lblCompany->text(), QStringLiteral("Xarn"));
        const QImage logo = d.imgLogo->pixmap().toImage();
        // Counts the pixels that are not fully transparent, so a missing or blank logo fails
        // without tying the test to the exact drawing.
        EXPECT_GT(CountPixels(logo, logo.rect(), [](const QColor& c) { return c.alpha() > 0; }), 1000);
        EXPECT_EQ(d.btnClose->text(), QStringLiteral("Zavřít"));
        d.btnClose->click();
    };
    // The first number is the program's version and the second the template's, shown as 1.0 and
    // 4.0. They differ, so swapped arguments would be noticed.
    TfrmAboutPrintWizard::Execute(1, 4);
    TfrmAboutPrintWizard::OnShownForTest = nullptr;
    EXPECT_EQ(shown, 1);
}

// One way of closing the box, held as a function that acts on the open dialog.
struct CloseCase
{
    const char* name;
    std::function<void(TfrmAboutPrintWizard&)> Close;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutClose : public testing::TestWithParam<CloseCase>
{
};

TEST_P(AboutClose, Closes)
{
    // Starts as true, so the test also fails if the hook is never called.
    bool stillOpen = true;
    TfrmAboutPrintWizard::OnShownForTest = [&](TfrmAboutPrintWizard& d) {
        GetParam().Close(d);
        // Noted before the reject below, which is only there to end a dialog that stayed open and
        // must not count as a successful close.
        stillOpen = d.isVisible();
        if (d.isVisible())
            d.reject();
    };
    TfrmAboutPrintWizard::Execute(2, 3);
    TfrmAboutPrintWizard::OnShownForTest = nullptr;
    EXPECT_FALSE(stillOpen);
}

// The two clicks land on labels inside the box, not on the dialog's own surface or a button, so
// the texts must not swallow them.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutClose,
    testing::Values(CloseCase{"Escape", [](TfrmAboutPrintWizard& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                    CloseCase{"ClickOnVersion",
                              [](TfrmAboutPrintWizard& d) { QTest::mouseClick(d.lblVersion, Qt::LeftButton); }},
                    CloseCase{"ClickOnRights",
                              [](TfrmAboutPrintWizard& d) { QTest::mouseClick(d.lblCopyright, Qt::LeftButton); }}),
    [](const testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Field wizard, and the wizard report's sheet over a real table

TEST(PrintFieldWizard, GivesAllFieldsAndTheLayoutOfTheRadioButton)
{
    TPeopleTable people(QStringLiteral("dialogs"));
    // The first pass picks the row layout; the second touches no radio button and expects columns,
    // which makes columns the default.
    for (bool row : {true, false}) {
        TfrmPrintFieldWizard::OnShownForTest = [row](TfrmPrintFieldWizard& d) {
            if (row)
                QTest::mouseClick(d.rbRow, Qt::LeftButton);
            d.btnOK->click();
        };
        // Neither expected answer is rttFullPage, so a type left unwritten by Execute would be
        // caught.
        TrTemplateType type = rttFullPage;
        TidaFields fields;
        ASSERT_TRUE(TfrmPrintFieldWizard::Execute(people.Table, type, fields));
        EXPECT_EQ(type, row ? rttRow : rttColumn);
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ(fields.at(1).Name, QStringLiteral("Name"));
    }
    TfrmPrintFieldWizard::OnShownForTest = [](TfrmPrintFieldWizard& d) { d.btnCancel->click(); };
    TrTemplateType type = rttFullPage;
    // Filled beforehand on purpose: Cancel must return false and also empty the list, so a caller
    // cannot count on its earlier fields surviving.
    TidaFields fields = people.Table->GetFieldList();
    EXPECT_FALSE(TfrmPrintFieldWizard::Execute(people.Table, type, fields));
    EXPECT_TRUE(fields.isEmpty());
    TfrmPrintFieldWizard::OnShownForTest = nullptr;
}

TEST(WizardReportSheet, ShownSheetReadsTheLastRecordAndCountsThePages)
{
    // Two records with different names, so the value read later shows which one the sheet stands
    // on.
    TPeopleTable people(QStringLiteral("dialogs"), {{1, QStringLiteral("Novák")}, {2, QStringLiteral("Dvořáková")}});
    TPinnedPrinter printer;
    TcrWizardReport report;
    report.SetDataSource(people.Table);
    report.LoadBlankTemplate();
    // The cast is valid because rctDbData asks for a database field component. first() needs a
    // branch to exist, so the template is loaded before this. The pointer is only borrowed and is
    // used until the end of the test.
    auto* data = static_cast<TrDbData*>(report.Branches().first()->ComponentAdd(rctDbData));
    data->SetProperties(pkDbFieldName, QStringLiteral("Name"));
    report.show();
    // Showing the sheet must already have counted the pages, two here, and left the report on the
    // second record, so the field reads Dvořáková and not Novák.
    EXPECT_EQ(report.CurrentPageCount(), 2);
    ASSERT_NE(report.CurrentRecord(), nullptr);
    QVariant value;
    report.DoComponentGetData(report.Branches().first(), data, value);
    EXPECT_EQ(value.toString(), QStringLiteral("Dvořáková"));
    // Shown again: a fresh buffer, the same record.
    report.hide();
    report.show();
    report.DoComponentGetData(report.Branches().first(), data, value);
    EXPECT_EQ(value.toString(), QStringLiteral("Dvořáková"));
}

} // namespace reportdialogstest

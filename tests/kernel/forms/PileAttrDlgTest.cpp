// The uniform display of pile elements: its configuration value byte for
// byte against bytes made by hand, the older and unknown forms, and the
// dialog that edits it, run offscreen and answered through its own seam.
#include "kernel/forms/CfgUniFrm.h"
#include "kernel/forms/PileAttrDlg.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace pileattrdlgtest {

namespace {

// Neighbouring string literals join into one before the conversion, which lets the forms below be
// written one field to a line.
QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

// The numbers are exact in binary, so records can be compared with ==. The two-byte colours 0x0102
// and 0x0300 have unequal halves, so a wrong byte order shows: 0x0102 is stored as 02 01.
TPileAttr Sample()
{
    TPileAttr a;
    a.LineStyle = dsDash;
    a.LineWidth = {0.5, muPoint};
    a.LineColor = 0x0102;
    a.LineOpacity = 200;
    a.FillingUse = true;
    a.FillingStyle = hsNet;
    a.FillingSize = {2.0, muMeter};
    a.FillingAngle = 1.5f;
    a.FillingFgColor = 7;
    a.FillingFgOpacity = 64;
    a.FillingBgColor = 0x0300;
    a.FillingBgOpacity = 9;
    a.TextZoom = 2.5f;
    a.TextColor = 11;
    a.TextOpacity = 255;
    return a;
}

// Form 2 of Sample: the record with its three padding bytes.
const QByteArray Form2 = Hex("02"
                             "02"
                             "000000000000e03f01"
                             "0201"
                             "c8"
                             "01"
                             "15"
                             "000000000000004000"
                             "0000c03f"
                             "0700"
                             "40"
                             "00"
                             "0003"
                             "09"
                             "00"
                             "00002040"
                             "0b00"
                             "ff"
                             "00");
// Form 1 of Sample: no angle, no padding.
const QByteArray Form1 = Hex("01"
                             "02"
                             "000000000000e03f01"
                             "0201"
                             "c8"
                             "01"
                             "15"
                             "000000000000004000"
                             "0700"
                             "40"
                             "0003"
                             "09"
                             "00002040"
                             "0b00"
                             "ff");

TEST(PileAttrValue, Form2IsTheRecordWithItsPlacesAndPadding)
{
    // The 1 is the leading byte with the form's number. The record of form 2 has 44 bytes; without
    // the 4 of the angle and the 3 of padding, form 1 has 37.
    EXPECT_EQ(Form2.size(), 1 + PileAttrRecordSize);
    EXPECT_EQ(Form1.size(), 1 + PileAttrRecord1Size);
    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(PileAttrToBytes(Sample()).toHex(), Form2.toHex());
    auto cfg = TMapCfgStorage::Create();
    WritePileAttrToCfg(cfg, QStringLiteral("Vrstvy"), QStringLiteral("Style1"), Sample());
    // Neither the target nor the fallback is filled from Sample, so the values have to come out of
    // the store.
    TPileAttr back;
    ReadPileAttrFromCfg(cfg, QStringLiteral("Vrstvy"), QStringLiteral("Style1"), back, TPileAttr());
    EXPECT_EQ(back, Sample());
    EXPECT_EQ(PileAttrToBytes(back), Form2);
}

// One stored value and what reading it must give. Name also becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct ReadCase
{
    const char* Name;
    QByteArray Value;
    // A function, so the record is built when the test runs and a case can start from Sample and
    // change one field.
    std::function<TPileAttr()> Expected;
    const char* Logged; // an error line, or null
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileAttrRead : public testing::TestWithParam<ReadCase>
{
};

// Differs from Before in the fields set here, so a result shows whether the reader took the
// default or left the record alone.
TPileAttr Default()
{
    TPileAttr d;
    d.LineColor = 77;
    d.TextZoom = 1;
    return d;
}

// The record as it stands ahead of the read. Only the unknown form is expected to leave it like
// this.
TPileAttr Before()
{
    TPileAttr b;
    b.TextColor = 5;
    return b;
}

TEST_P(PileAttrRead, GivesTheRecordOfItsForm)
{
    const ReadCase& c = GetParam();
    // Has to exist before the read, or the error line would be missed.
    karbo::test::LogCapture log;
    TPileAttr attr = Before();
    PileAttrFromBytes(c.Value, attr, Default());
    EXPECT_EQ(attr, c.Expected());
    if (c.Logged)
        EXPECT_EQ(log.Lines(), QStringList{QString::fromUtf8(c.Logged)});
    else
        EXPECT_TRUE(log.Lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PileAttrRead,
    testing::Values(ReadCase{"Form2", Form2, Sample, nullptr},
                    ReadCase{"Form1HasNoAngle", Form1,
                             [] {
                                 // Form 1 stores no angle, and the reader is expected to give 0,
                                 // not the 1.5 of Sample.
                                 TPileAttr a = Sample();
                                 a.FillingAngle = 0;
                                 return a;
                             },
                             nullptr},
                    ReadCase{"Form0", Hex("00"), Default, nullptr}, ReadCase{"NoValue", QByteArray(), Default, nullptr},
                    ReadCase{"Form2CutShort", Hex("02" "05" "000000000000f03f"),
                             [] {
                                 // The value ends after the width's number: 05 is the style, the
                                 // next eight bytes are 1.0, and the unit is gone. The fields that
                                 // were not reached are expected as in a plain TPileAttr, not as
                                 // in Default or Before.
                                 TPileAttr a;
                                 a.LineStyle = dsThickDot;
                                 a.LineWidth = {1.0, muMeter};
                                 return a;
                             },
                             nullptr},
                    ReadCase{"Form3", Hex("03" "01"), Before, "ReadPileAttrFromCfg: Unkonwn version LevelStyle (3)"}),
    [](const testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.Name); });

TEST(PileAttrValue, MissingValueInTheStoreGivesTheDefault)
{
    // Starts from Sample to show that a missing value overwrites the whole record with the
    // default.
    TPileAttr attr = Sample();
    ReadPileAttrFromCfg(TMapCfgStorage::Create(), QStringLiteral("Vrstvy"), QStringLiteral("Style9"), attr, Default());
    EXPECT_EQ(attr, Default());
}

// ---- the dialog -----------------------------------------------------------------------------

// Installs the test's answer and takes it away again.
class DialogAnswer
{
public:
    // The hook is static, so one DialogAnswer may live at a time; the end of an inner one would
    // also remove the answer of the outer one.
    explicit DialogAnswer(std::function<void(TPileAttrDlg&)> Answer) { TPileAttrDlg::OnShownForTest = std::move(Answer); }
    // The answers capture locals of their test by reference, so the hook must not outlast it.
    ~DialogAnswer() { TPileAttrDlg::OnShownForTest = nullptr; }
};

struct DialogCase
{
    const char* Name;
    TPileTypes Types;
    // Height of the whole dialog in pixels, which changes with the groups shown.
    int Height;
    QList<int> Flags; // the fields a confirmed dialog reports as set
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileAttrDialog : public testing::TestWithParam<DialogCase>
{
};

TEST_P(PileAttrDialog, ShowsItsGroupsAndReturnsTheFlagsOfTheShownFields)
{
    const DialogCase& c = GetParam();
    int height = 0;
    QString caption;
    // Runs while Execute is showing the dialog. The click on OK is what lets Execute return, so
    // anything to be read from the dialog has to be read before it.
    DialogAnswer answer([&](TPileAttrDlg& D) {
        height = D.height();
        caption = D.windowTitle();
        // Every shown item marked, as the user's "select all" does.
        D.Frame->Select();
        D.OKBtn->click();
    });
    TPileAttr attr = Sample();
    // A colour of the three-colour palette, which the picker can show.
    attr.LineColor = 2;
    TXPileAttr flags{};
    // Only these two fields go in as set. In the text case TextZoom therefore keeps 2.5, while
    // TextColor goes in unset and its 11 gives way to the default, although Select makes both come
    // back flagged.
    flags[pafTextZoom] = true;
    flags[pafLineColor] = true;
    ASSERT_TRUE(TPileAttrDlg::Execute(QStringLiteral("Vodstvo"), attr, flags, TPalette(3), c.Types, Default()));
    EXPECT_EQ(height, c.Height);
    EXPECT_EQ(caption, QStringLiteral("Vodstvo"));
    QList<int> set;
    for (int i = 0; i < PileAttrFieldCount; ++i)
        if (flags[i])
            set << i;
    EXPECT_EQ(set, c.Flags);
    // A field shown as set keeps its value; one shown unset takes the
    // default; one not shown takes the default as well.
    if (c.Types.Contains(ptText)) {
        EXPECT_FLOAT_EQ(attr.TextZoom, 2.5f);
        EXPECT_EQ(attr.TextColor, Default().TextColor);
    }
    // In the text case the line colour goes in as 2 and flagged, but its group is not shown, so it
    // comes back as the default 77 with its flag cleared.
    if (c.Types.Contains(ptDraw))
        EXPECT_EQ(attr.LineColor, 2);
    else
        EXPECT_EQ(attr.LineColor, Default().LineColor);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PileAttrDialog,
    testing::Values(DialogCase{"TextOnly", TPileTypes{ptText}, 137, {pafTextZoom, pafTextColor, pafTextOpacity}},
                    DialogCase{"DrawOnly", TPileTypes{ptDraw}, 161, {pafLineStyle, pafLineWidth, pafLineColor, pafLineOpacity}},
                    DialogCase{"AllThree", TPileTypes{ptFill, ptDraw, ptText}, 401,
                               {pafLineStyle, pafLineWidth, pafLineColor, pafLineOpacity, pafFillingUse, pafFillingStyle,
                                pafFillingSize, pafFillingAngle, pafFillingFgColor, pafFillingFgOpacity, pafFillingBgColor,
                                pafFillingBgOpacity, pafTextZoom, pafTextColor, pafTextOpacity}}),
    [](const testing::TestParamInfo<DialogCase>& i) { return std::string(i.param.Name); });

TEST(PileAttrDialogCancel, ChangesNothing)
{
    DialogAnswer answer([](TPileAttrDlg& D) {
        // Marks the items first, so that Cancel has a change to throw away.
        D.Frame->Select();
        D.CancelBtn->click();
    });
    TPileAttr attr = Sample();
    TXPileAttr flags{};
    flags[pafTextZoom] = true;
    const TXPileAttr before = flags;
    EXPECT_FALSE(TPileAttrDlg::Execute(QStringLiteral("Vodstvo"), attr, flags, TPalette(3), TPileTypes{ptText}, Default()));
    EXPECT_EQ(attr, Sample());
    EXPECT_EQ(flags, before);
}

TEST(PileAttrDialogItems, CarryTheirCaptionsAndTheShownValues)
{
    QStringList captions;
    DialogAnswer answer([&](TPileAttrDlg& D) {
        for (int row = 0; row < TCfgUniFrm::RowCount; ++row)
            for (int col = 0; col < TCfgUniFrm::ColumnCount; ++col)
                if (!D.Frame->Item(row, col).Name.isEmpty())
                    captions << QStringLiteral("%1.%2 %3").arg(row).arg(col).arg(D.Frame->Item(row, col).Name);
        // Without a click on a button the dialog would stay open and Execute would not return.
        D.CancelBtn->click();
    });
    TPileAttr attr = Sample();
    TXPileAttr flags{};
    flags[pafTextZoom] = true;
    TPileAttrDlg::Execute(QStringLiteral("x"), attr, flags, TPalette(3), TPileTypes{ptText, ptFill}, Default());
    // Each opacity stands in column 1 beside its colour, and row 6 is left empty between the
    // groups. Filling comes first although ptText is named first in the call.
    EXPECT_EQ(captions.join(u' '),
              QStringLiteral("0.0 FillingUse 1.0 FillingStyle 2.0 FillingSize 3.0 FillingAngle 4.0 FillingFgColor "
                             "4.1 FillingFgOpacity 5.0 FillingBgColor 5.1 FillingBgOpacity 7.0 TextZoom 8.0 TextColor "
                             "8.1 TextOpacity"));
}

} // namespace

} // namespace pileattrdlgtest

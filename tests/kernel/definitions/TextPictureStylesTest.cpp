// Styles of texts and pictures: a styles table holding them is stored and
// loaded, and their display records are filled from it.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace textpicturestylestest {

namespace {

class TextPictureStyles : public testing::Test
{
protected:
    // Builds one text style and one picture style, stores the table and loads the bytes into a
    // second one. The tests read only from Loaded, so what they compare has been through the
    // stored form. The ASSERT at the end keeps a test body from running on a table that failed to
    // load.
    void SetUp() override
    {
        // Both registrations come before the load, which has to create the text and picture
        // objects afresh from the bytes.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        auto Text = NewMapObject<TObjText>();
        TextLook.FontName = QStringLiteral("Liberation Serif");
        TextLook.Height = TMapSize{12, muPoint};
        TextLook.FillingColor = 3;
        TextLook.Justification = TJustification{jhCenter, jvBottom};
        Text->SetDisplay(TextLook);
        auto Picture = NewMapObject<TObjPicture>();
        PictureLook.MonochromeUse = true;
        PictureLook.MonochromeColor = 2;
        PictureLook.Gamma = 1.5f;
        PictureLook.BorderWidth = TMapSize{1, muPixel};
        Picture->SetDisplay(PictureLook);
        Written->StyleWrite(QStringLiteral("Popis"), QStringLiteral("nápisy"), Text);
        Written->StyleWrite(QStringLiteral("Foto"), QStringLiteral("snímky"), Picture);
        QString Log;
        ASSERT_TRUE(Loaded->LoadFromData(deftest::Rec(TObjStyles::Kind, deftest::DynOf(*Written)), Log))
            << Log.toStdString();
    }

    // Made anew for each test when the fixture is constructed, which is before SetUp runs.
    std::shared_ptr<TObjStyles> Written = NewMapObject<TObjStyles>();
    std::shared_ptr<TObjStyles> Loaded = NewMapObject<TObjStyles>();
    TTextDisplay TextLook;
    TPictureDisplay PictureLook;
};

TEST_F(TextPictureStyles, ATableHoldingThemLoads)
{
    ASSERT_EQ(Loaded->GetStyleCount(), 2);
    // A style is found by name with case ignored, together with the kind of its object: 4 for
    // texts and 7 for pictures.
    const auto Text = std::dynamic_pointer_cast<IObjTextEx>(Loaded->StyleFind(QStringLiteral("popis"), 4).StyleObj);
    ASSERT_TRUE(Text);
    EXPECT_EQ(Text->GetDisplay(), TextLook);
    const auto Picture =
        std::dynamic_pointer_cast<IObjPicture>(Loaded->StyleFind(QStringLiteral("FOTO"), 7).StyleObj);
    ASSERT_TRUE(Picture);
    EXPECT_EQ(Picture->GetDisplay(), PictureLook);
}

TEST_F(TextPictureStyles, StyleApplyDispFillsTheirRecords)
{
    // Has to exist before the calls, so that the last check can tell that none of them showed a
    // message, not even the one that finds no style.
    TShownMessages Shown;
    TTextDisplay Text;
    EXPECT_TRUE(Loaded->StyleApplyDisp(QStringLiteral("Popis"), 4, TObjDisplayRef(Text)));
    EXPECT_EQ(Text, TextLook);
    TPictureDisplay Picture;
    EXPECT_TRUE(Loaded->StyleApplyDisp(QStringLiteral("Foto"), 7, TObjDisplayRef(Picture)));
    EXPECT_EQ(Picture, PictureLook);
    // A name without a style of the kind gives the kind's default look.
    EXPECT_FALSE(Loaded->StyleApplyDisp(QStringLiteral("Foto"), 4, TObjDisplayRef(Text)));
    EXPECT_EQ(Text, DefaultTextDisplay());
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

TEST_F(TextPictureStyles, StyleApplyCopiesTheLookOntoAnObject)
{
    auto Text = NewMapObject<TObjText>();
    // The text is set first to show that applying a style changes the display record and leaves
    // the wording alone.
    Text->SetText(QStringLiteral("Řečice"));
    EXPECT_TRUE(Loaded->StyleApply(QStringLiteral("Popis"), *Text));
    EXPECT_EQ(Text->GetDisplay(), TextLook);
    EXPECT_EQ(Text->GetText(), QStringLiteral("Řečice"));
    auto Picture = NewMapObject<TObjPicture>();
    EXPECT_TRUE(Loaded->StyleApply(QStringLiteral("Foto"), *Picture));
    EXPECT_EQ(Picture->GetDisplay(), PictureLook);
}

} // namespace

} // namespace textpicturestylestest

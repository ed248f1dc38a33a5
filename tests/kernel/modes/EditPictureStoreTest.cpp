// The picture edit mode started by the graphic-file layer on a real store:
// a picture created from a PNG file, stretched and accepted becomes one new
// row whose raster, size and placement read back as they were edited; a
// stored picture edited and accepted is rewritten with the change.
#include "EditPictureWorld.h"

#include <QFile>

namespace editpicturestoretest {

using namespace editpictureworld;

namespace {

class PictureStore : public PictureMode
{
public:
    // The identifier repeats the 7 and 1 that the tests store under. The result is null when the
    // object read is not a picture, so callers assert it first.
    std::shared_ptr<IObjPicture> StoredPicture(int32_t Number)
    {
        return std::dynamic_pointer_cast<IObjPicture>(OpenFile(Tbl)->ObjectRead(TGrfIdt::Make(7, 1, 0, Number)));
    }
    // Equal pixels in different formats would compare unequal, hence the common ARGB32. A picture
    // without an image gives a null QImage.
    static QImage Pixels(const std::shared_ptr<IObjPicture>& P)
    {
        const auto gdi = std::dynamic_pointer_cast<IGdiPicture>(P->GetPicture());
        return gdi && gdi->Image() ? gdi->Image()->convertToFormat(QImage::Format_ARGB32) : QImage();
    }
};

TEST_F(PictureStore, ACreatedStretchedPictureIsStoredAsOneRowThatReadsBackEqual)
{
    TScriptedMessages messages;
    // Row numbers are taken before the creation, so the new row can be found by difference.
    const QList<int32_t> before = Stored(Tbl);
    // StoredPicture looks the row up under this same 1 and 7.
    FileCfg()->SetActiveLevel(1);
    FileCfg()->SetActiveKind(7);
    Layer->GrfCreation(dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOmEditPicture>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << messages.Texts.join(u'|').toStdString();
    EXPECT_FALSE(mode->CanAccept());
    const TMapCoordF at(PointMode::O.Y + 5, PointMode::O.X - 7);
    Click(mode, at);
    const QString file = WritePng(120, 60);
    mode->LoadPicture(file);
    const auto p = Obj(mode);
    ASSERT_EQ(p->GetPicture()->Width(), 120);
    // The end edge of the width pulled out by 30 m.
    const TMapCoordF handle = Handle(mode, 3);
    // Only Y changes, so the width grows from 200 to 230 while the opposite edge stays put.
    Drag(mode, handle, TMapCoordF(handle.Y + 30, handle.X));
    ASSERT_NEAR(p->GetWidth(), 230, 1e-3);
    ASSERT_FALSE(mode->GetLockAspect());
    // Accepting ends the mode, so the edited state is copied first for comparison with the stored
    // row.
    const IGrfObjectPtr edited = mode->GetGrfObject()->DuplicateGrf();
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode() == mode);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1);
    int32_t created = 0;
    // Picks the number absent before; 0 remains if there is none.
    for (int32_t n : after)
        if (!before.contains(n))
            created = n;
    ASSERT_NE(created, 0);
    const auto stored = StoredPicture(created);
    ASSERT_TRUE(stored);
    const auto shown = std::dynamic_pointer_cast<IObjPicture>(edited);
    EXPECT_EQ(stored->GetSrcFileName(), QStringLiteral("obraz.png"));
    // Exact equality is meant here: storing must not round the placement.
    EXPECT_EQ(stored->GetOrigin(), shown->GetOrigin());
    EXPECT_EQ(stored->GetWidth(), shown->GetWidth());
    EXPECT_EQ(stored->GetHeight(), shown->GetHeight());
    EXPECT_EQ(stored->GetRotation(), shown->GetRotation());
    EXPECT_EQ(stored->GetSkew(), shown->GetSkew());
    // The origin is the centre, so pulling one edge by 30 moves it by half, 15.
    EXPECT_NEAR(stored->GetOrigin().Y, at.Y + 15, 1e-3);
    // The raster is the file's, pixel for pixel.
    QImage expected(file);
    // Two null images compare equal, so an unreadable file would otherwise hide a failed Pixels
    // call.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(Pixels(stored), expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(stored->GetPicture()->SaveToBase64(), shown->GetPicture()->SaveToBase64());
}

TEST_F(PictureStore, AStoredPictureEditedAndAcceptedIsRewritten)
{
    TScriptedMessages messages;
    const TGrfIdt idt = TGrfIdt::Make(7, 1, 0, 41);
    {
        // The inner scope drops the test's reference to the object once it is inserted.
        auto pic = NewMapObject<TObjPicture>();
        pic->SetIdt(idt);
        pic->GetPicture()->LoadFromFile(WritePng(80, 40));
        pic->SetSrcFileName(QStringLiteral("obraz.png"));
        // 60 by 30 m keeps the 2:1 ratio of the 80 by 40 raster.
        pic->SetOrigin(PointMode::O);
        pic->SetWidth(60);
        pic->SetHeight(30);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(pic, false));
    }
    // The selection names the picture to edit, so it must be filled before the editing starts.
    Layer->SelectFile()->Make({idt});
    Layer->GrfEditation();
    auto mode = std::dynamic_pointer_cast<TOmEditPicture>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    EXPECT_TRUE(mode->GetLockAspect());
    mode->SetSkew(0.2f);
    // With the aspect locked the height follows: 30 * 90 / 60 = 45, checked below on the stored
    // row.
    mode->SetWidth(90);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    const auto stored = StoredPicture(41);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->GetSkew(), 0.2, 1e-6);
    EXPECT_NEAR(stored->GetWidth(), 90, 1e-4);
    EXPECT_NEAR(stored->GetHeight(), 45, 1e-4);
    EXPECT_EQ(stored->GetOrigin(), PointMode::O);
    // Resizing changes the size on the map, not the raster, which still has 80 pixels across.
    EXPECT_EQ(stored->GetPicture()->Width(), 80);
}

} // namespace

} // namespace editpicturestoretest

// The calculated column "Text" of a graphic file over a stored text object
// of the real class: the object written to the file's table, read back by
// the table's value hook as a browser reads it.
#include "ColumnsFixture.h"

#include "kernel/objects/ObjText.h"

namespace grftextobjectcolumntest {

namespace {

using namespace grftest;

const TGrfIdt TextIdt = TGrfIdt::Make(4, 3, 0, 21);

class GrfTextObjectColumn : public ColumnsFixture
{
public:
    void SetUp() override
    {
        ColumnsFixture::SetUp();
        // The fixture's own stand-in for kind 4 comes back in its TearDown.
        RegisterObjText();
        File = OpenFile();
        ASSERT_TRUE(File);
    }
    void TearDown() override
    {
        File.reset();
        ColumnsFixture::TearDown();
    }

    QVariant Value(const TGrfIdt& Idt, const QString& Column)
    {
        const IidaDataSourcePtr t = File->GetDataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        EXPECT_TRUE(t->RecordFindF(TGrfFile::IdtKeyOf(Idt), rec.data(), true));
        QVariant v;
        const int field = t->FieldIndex(Column);
        if (field >= 0)
            v = t->GetValue(rec.data(), field);
        else if (const TidaStoredProcedure proc = t->GetStoredProc())
            proc(rec.data(), -1, Column, v);
        t->RecordNull(rec.data());
        return v;
    }

    IGrfFilePtr File;
};

TEST_F(GrfTextObjectColumn, ShowsTheStoredTextsText)
{
    auto text = NewMapObject<TObjText>();
    text->SetIdt(TextIdt);
    text->SetOrigin(TMapCoordF(1000.5, 2000.25));
    text->SetText(QStringLiteral("Náměstí Míru"));
    text->SetFontName(QStringLiteral("Liberation Serif"));
    ASSERT_TRUE(File->ObjectInsert(text, false));

    EXPECT_EQ(Value(TextIdt, QStringLiteral("Text")).toString(), QStringLiteral("Náměstí Míru"));
    const auto back = std::dynamic_pointer_cast<IObjTextEx>(File->ObjectRead(TextIdt));
    ASSERT_TRUE(back) << "read back as the text class";
    EXPECT_EQ(back->GetText(), QStringLiteral("Náměstí Míru"));
    EXPECT_EQ(back->GetFontName(), QStringLiteral("Liberation Serif"));
}

TEST_F(GrfTextObjectColumn, FollowsAnUpdateOfTheText)
{
    auto text = NewMapObject<TObjText>();
    text->SetIdt(TextIdt);
    text->SetOrigin(TMapCoordF(10, 20));
    text->SetText(QStringLiteral("první"));
    ASSERT_TRUE(File->ObjectInsert(text, false));
    text->SetText(QStringLiteral("Řečice\nnad Vltavou"));
    ASSERT_TRUE(File->ObjectReplace(text, false));
    EXPECT_EQ(Value(TextIdt, QStringLiteral("Text")).toString(), QStringLiteral("Řečice\nnad Vltavou"));
}

} // namespace

} // namespace grftextobjectcolumntest

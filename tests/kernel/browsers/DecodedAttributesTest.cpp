// The decoding installed behind the database layer, seen where the program
// sees it: an attribute table of a graphic file on a real store shows the
// text of its code-book column from the thread's code-book manager on the
// same store, and the stored code once the decoding is taken away.
#include "kernel/base/AnsiText.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/WizardDecode.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

namespace decodedattributestest {

namespace {

const QString Db = QStringLiteral("AppData");
const QString Regions = QStringLiteral("Kraje");

TWizardField W(const char* Name, TWizardDataType Type, const QString& Params = QString())
{
    return TWizardField::Make(QString::fromUtf8(Name), Type, Params, wvShow, QString(), false, QString(), 0,
                              waDefault, agList, 0, false, wfNone, false, QString());
}

const TidaFields& AttrFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Region", "", idaInt64, 0, fmData, "Kraj"),
    });
    return fields;
}

const TidaIndices& AttrIndices()
{
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    return indices;
}

class DecodedAttributes : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    DecodedAttributes() : TStandInWorld(QStringLiteral("Karbolinex"), Db) {}

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        Install();
        TIdaError e;
        Books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Books) << IdaErrorToStr(e).toStdString();
        for (const auto& [code, parent, text] :
             {std::tuple{1, 0, "Jihomoravský"}, std::tuple{2, 1, "Brno-město"}, std::tuple{3, 0, "Vysočina"}}) {
            TCodeBookRec rec;
            rec.CodeBookName = Regions;
            rec.Code = code;
            rec.ParentCode = parent;
            rec.Order = code;
            rec.Text = QString::fromUtf8(text);
            rec.Active = true;
            ASSERT_TRUE(Books->Write(rec));
        }
        FSavedBooks = CodeBookThreadMgr;
        CodeBookThreadMgr = Books;
        FSavedDecoder = SetWizardDecoder(nullptr);
        Attr = TDbFile::Open(Db, QStringLiteral("Mapa"), QStringLiteral("Atributy"), QString(), AttrFields(),
                             AttrIndices(),
                             MakeWizardFields({W("Kind", wtGrfKind), W("Level", wtGrfLevel), W("Specif", wtUnchanged),
                                               W("Number", wtGrfNumber), W("Region", wtCodeBook, Regions)}),
                             TVersion::Make(1, 0), IdaRecordSize(AttrFields()), true, e);
        ASSERT_TRUE(Attr) << IdaErrorToStr(e).toStdString();
    }

    void TearDown() override
    {
        SetWizardDecoder(FSavedDecoder);
        CodeBookThreadMgr = FSavedBooks;
        Attr.reset();
        Books.reset();
        Stop();
    }

    // The shown value of the region column of the row numbered Number.
    QString ShownRegion(int32_t Number)
    {
        const IidaDataSourcePtr t = Attr->GetDataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        QString shown;
        if (Attr->Read(TGrfIdt::Make(1, 3, 0, Number), rec.data(), false))
            shown = t->GetValue(rec.data(), QStringLiteral("Region")).toString();
        else
            ADD_FAILURE() << "no row " << Number;
        t->RecordNull(rec.data());
        return shown;
    }

    void WriteRow(int32_t Number, qint64 Region)
    {
        const IidaDataSourcePtr t = Attr->GetDataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        t->SetValue(rec.data(), QStringLiteral("Kind"), 1u);
        t->SetValue(rec.data(), QStringLiteral("Level"), 3u);
        t->SetValue(rec.data(), QStringLiteral("Specif"), 0);
        t->SetValue(rec.data(), QStringLiteral("Number"), Number);
        t->SetValue(rec.data(), QStringLiteral("Region"), Region);
        EXPECT_TRUE(Attr->Write(rec.data())) << Attr->GetLastErrorStr().toStdString();
        t->RecordNull(rec.data());
    }

    // Writes a root region of that code and text.
    bool PutRegion(int64_t Code, const QString& Text)
    {
        TCodeBookRec rec;
        rec.CodeBookName = Regions;
        rec.Code = Code;
        rec.Order = int32_t(Code);
        rec.Text = Text;
        rec.Active = true;
        return Books->Write(rec);
    }

    std::shared_ptr<ICodeBookMgr> Books;
    IDbFilePtr Attr;

private:
    std::shared_ptr<IReadCodeBookMgr> FSavedBooks;
    TWizardDecodeProc FSavedDecoder;
};

TEST_F(DecodedAttributes, ACodeBookColumnShowsTheCodesTextsOnceInstalled)
{
    WriteRow(1, 3);
    WriteRow(2, 2);
    WriteRow(3, 9);
    EXPECT_EQ(ShownRegion(1), QStringLiteral("3"));
    InstallWizardDecoder();
    EXPECT_EQ(ShownRegion(1), QStringLiteral("Vysočina"));
    EXPECT_EQ(ShownRegion(2), QStringLiteral("Jihomoravský - Brno-město"));
    // A code its book has no text for shows the code itself.
    EXPECT_EQ(ShownRegion(3), QStringLiteral("9"));
    SetWizardDecoder(nullptr);
    EXPECT_EQ(ShownRegion(2), QStringLiteral("2"));
}

// The code books of a fresh file have no entries: every coded value shows
// its code, a set its stored value; an empty set stays empty.
TEST_F(DecodedAttributes, ACodeOfABookWithoutEntriesShowsTheCodeItself)
{
    const auto decoded = [](TWizardDataType Type, const QVariant& Stored) {
        QVariant v = Stored;
        DecodeStoredValue(W("p6", Type, QStringLiteral("p6")), v);
        return v;
    };
    EXPECT_EQ(decoded(wtCodeBook, 3), QVariant(QStringLiteral("3")));
    EXPECT_EQ(decoded(wtCodeBook, qlonglong(0)), QVariant(QStringLiteral("0")));
    EXPECT_EQ(decoded(wtCodeSet, 5), QVariant(QStringLiteral("5")));
    EXPECT_EQ(decoded(wtCodeSet, 0), QVariant(QString()));
    EXPECT_EQ(decoded(wtCodeText, QStringLiteral("A1")), QVariant(QStringLiteral("A1")));
    // The book's own texts stay as they are.
    QVariant known = 1;
    DecodeStoredValue(W("Region", wtCodeBook, Regions), known);
    EXPECT_EQ(known, QVariant(QStringLiteral("Jihomoravský")));
}

// The archive's texts of the attribute table's rows: the code-book column is
// shown by its code alone, each code's element written once and kept, and the
// texts are those of a second file on the same table whose hook is asked at
// every row, also once a code's text has changed in the middle of the run, a
// book has been read anew, and the decoding has been taken away.
TEST_F(DecodedAttributes, KeptShownFormsGiveTheArchiveTextsOfTheHookAskedAtEveryRow)
{
    InstallWizardDecoder();
    const std::vector<qint64> regions = {3, 2, 3, 9, 2, 3, 1, 9};
    for (int i = 0; i < int(regions.size()); ++i)
        WriteRow(i + 1, regions[size_t(i)]);
    TIdaError e;
    const IDbFilePtr asked =
        TDbFile::Open(Db, QStringLiteral("Mapa"), QStringLiteral("Atributy"), QString(), AttrFields(), AttrIndices(),
                      MakeWizardFields({W("Kind", wtGrfKind), W("Level", wtGrfLevel), W("Specif", wtUnchanged),
                                        W("Number", wtGrfNumber), W("Region", wtCodeBook, Regions)}),
                      TVersion::Make(1, 0), IdaRecordSize(AttrFields()), true, e);
    ASSERT_TRUE(asked) << IdaErrorToStr(e).toStdString();
    asked->GetDataSource()->SetShownByValue(nullptr);
    const auto texts = [&](const IDbFilePtr& File) {
        const IidaDataSourcePtr t = File->GetDataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        QStringList all;
        for (int i = 0; i < int(regions.size()); ++i) {
            if (File->Read(TGrfIdt::Make(1, 3, 0, i + 1), rec.data(), false))
                all << t->RecordToXMLText(rec.data(), true, true);
            t->RecordNull(rec.data());
        }
        return all;
    };
    const QStringList first = texts(Attr);
    ASSERT_EQ(first.size(), int(regions.size()));
    EXPECT_EQ(first, texts(asked));
    EXPECT_TRUE(first[0].contains(AnsiDecode(QByteArray("desc=\"Vyso\xC4\x8D" "ina\""))))
        << first[0].toStdString();
    // A code's text changes: the manager reads its books anew.
    ASSERT_TRUE(PutRegion(3, QStringLiteral("Kraj Vysočina & okolí")));
    const QStringList changed = texts(Attr);
    EXPECT_EQ(changed, texts(asked));
    EXPECT_NE(changed, first);
    EXPECT_TRUE(changed[0].contains(AnsiDecode(QByteArray("Kraj Vyso\xC4\x8D" "ina &amp; okol\xC3\xAD")))) << changed[0].toStdString();
    Books->UpdateAll();
    EXPECT_EQ(texts(Attr), changed);
    // Without the decoding every code is its own shown form.
    SetWizardDecoder(nullptr);
    const QStringList plain = texts(Attr);
    EXPECT_EQ(plain, texts(asked));
    EXPECT_FALSE(plain[0].contains(QStringLiteral("desc=\"Kraj"))) << plain[0].toStdString();
}

// A run over many rows (a list's export) decodes each code once: its texts
// are those that the rows show one by one, a code without a text shows
// itself, and a text changed in the middle of the run shows from there on.
TEST_F(DecodedAttributes, ARunOverTheRowsShowsTheTextsTheRowsShowOneByOne)
{
    InstallWizardDecoder();
    const std::vector<qint64> regions = {3, 2, 3, 9, 2, 3, 1, 9};
    for (int i = 0; i < int(regions.size()); ++i)
        WriteRow(i + 1, regions[size_t(i)]);
    const auto shown = [&] {
        QStringList all;
        for (int i = 0; i < int(regions.size()); ++i)
            all << ShownRegion(i + 1);
        return all;
    };
    const QStringList alone = shown();
    ASSERT_EQ(alone[0], QStringLiteral("Vysočina"));
    ASSERT_EQ(alone[3], QStringLiteral("9"));
    {
        TRowsRun run;
        EXPECT_EQ(shown(), alone);
        run.NextBlock();
        EXPECT_EQ(shown(), alone);
        ASSERT_TRUE(PutRegion(3, QStringLiteral("Kraj Vysočina")));
        const QStringList changed = shown();
        EXPECT_EQ(changed[0], QStringLiteral("Kraj Vysočina"));
        EXPECT_EQ(changed[5], QStringLiteral("Kraj Vysočina"));
        EXPECT_EQ(changed[1], alone[1]);
    }
    EXPECT_EQ(ShownRegion(1), QStringLiteral("Kraj Vysočina"));
}

// The manager's stamp of its texts stays while it answers from the books it
// holds and changes whenever it reads them anew.
TEST_F(DecodedAttributes, TheCodeBooksStampChangesWithTheirTexts)
{
    const uint64_t fresh = Books->TextsStamp();
    EXPECT_NE(fresh, 0u);
    EXPECT_EQ(Books->GetFullText(Regions, 2, QStringLiteral(" - ")), QStringLiteral("Jihomoravský - Brno-město"));
    EXPECT_EQ(Books->TextsStamp(), fresh);
    Books->UpdateAll();
    const uint64_t updated = Books->TextsStamp();
    EXPECT_NE(updated, fresh);
    ASSERT_TRUE(PutRegion(4, QStringLiteral("Zlínský")));
    EXPECT_NE(Books->TextsStamp(), updated);
    // Another manager's states never share one of this one's.
    TIdaError e;
    const ICodeBookMgrPtr other = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), false, e);
    ASSERT_TRUE(other);
    EXPECT_NE(other->TextsStamp(), Books->TextsStamp());
    // The decoding's stamp of a code-book column follows the thread's manager.
    InstallWizardDecoder();
    const TWizardField column = W("Region", wtCodeBook, Regions);
    const uint64_t now = WizardShownStamp(column);
    EXPECT_NE(now, 0u);
    EXPECT_EQ(WizardShownStamp(column), now);
    Books->UpdateAll();
    EXPECT_NE(WizardShownStamp(column), now);
    // A user's name is asked at every value.
    EXPECT_EQ(WizardShownStamp(W("Autor", wtUser)), 0u);
}

} // namespace

} // namespace decodedattributestest

// The documents linked to graphic objects as the graphic files reach them:
// opening a link table through the installed opener or, without one, the
// table without documents; the order by the preferred topic.
#include "kernel/grffiles/DocumentLinkFile.h"

#include <gtest/gtest.h>

namespace documentlinkfiletest {

namespace {

// Opens link tables through the static Open and checks the returned file, the error and the
// sorting of records by topic. A scope object puts an opener in place for one test and gives the
// earlier one back, because the opener is state shared by the whole process. The two opening tests
// create that scope before they call Open, while the sorting test works on records in memory
// alone.
QString u(const char* s) { return QString::fromUtf8(s); }

// The opener installed for one test.
struct TOpenScope
{
    // SetOpen returns the opener it replaces, so one call both installs the new one and fills
    // Saved.
    explicit TOpenScope(TDocumentLinkFile::TOpenProc Proc) : Saved(TDocumentLinkFile::SetOpen(std::move(Proc))) {}
    // Runs also when an ASSERT leaves the test early, so no later test meets this one's opener.
    ~TOpenScope() { TDocumentLinkFile::SetOpen(Saved); }
    TDocumentLinkFile::TOpenProc Saved;
};

class TOneDoc : public IDocumentLinkFile
{
public:
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 1; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {{}}; }
};

} // namespace

TEST(DocumentLinkFile, WithoutAnOpenerATableWithoutDocumentsOpens)
{
    TOpenScope scope{TDocumentLinkFile::TOpenProc()};
    // Starts from a code other than idaNone, so the check below proves that Open itself clears the
    // error.
    TIdaError error(idaTblOpened);
    const IDocumentLinkFilePtr file =
        TDocumentLinkFile::Open(u("applic"), u("AppData"), u("NEHODY_Doc"), QString(), false, error);
    ASSERT_TRUE(file);
    EXPECT_EQ(error.Number, idaNone);
    EXPECT_EQ(file->CountDocs(TGrfIdt::Make(1, 1, 0, 7), AllDocumentTypes, u("*")), 0);
    // Nothing to read: the read fails with its reason.
    QString text;
    EXPECT_TRUE(file->ReadDocData(TDocumentObjectRec(), std::make_shared<TMemoryIStream>(), {}, text));
    EXPECT_FALSE(text.isEmpty());
}

TEST(DocumentLinkFile, TheOpenerDecidesAndReportsItsError)
{
    QStringList asked;
    // The lambda holds a reference to asked, which is declared first and so outlives the scope.
    TOpenScope scope{[&](const QString& Session, const QString& Database, const QString& Table, const QString&,
                         bool CanCreate, TIdaError& Error) -> IDocumentLinkFilePtr {
        asked << Session + u(" ") + Database + u(".") + Table + (CanCreate ? u(" create") : QString());
        if (Table == u("CHYBI_Doc")) {
            Error = TIdaError(idaTblUnknown);
            return nullptr;
        }
        return std::make_shared<TOneDoc>();
    }};
    TIdaError error;
    const IDocumentLinkFilePtr found =
        TDocumentLinkFile::Open(u("applic"), u("AppData"), u("NEHODY_Doc"), QString(), true, error);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->CountDocs(TGrfIdt(), AllDocumentTypes, u("*")), 1);
    EXPECT_EQ(TDocumentLinkFile::Open(u("applic"), u("AppData"), u("CHYBI_Doc"), QString(), false, error), nullptr);
    EXPECT_EQ(error.Number, idaTblUnknown);
    EXPECT_EQ(asked, QStringList({u("applic AppData.NEHODY_Doc create"), u("applic AppData.CHYBI_Doc")}));
}

TEST(DocumentLinkFile, PreferredTopicComesFirstKeepingTheOrderWithinEachPart)
{
    TDocumentObjectRecs docs;
    for (const char* topic : {"A", "b", "C", "B", "a"}) {
        TDocumentObjectRec d;
        d.TopicName = u(topic);
        // The position in the input becomes part of the name: A0, b1, C2, B3, a4.
        d.Name = u(topic) + QString::number(docs.size());
        docs << d;
    }
    SortDocsByPrefferedTopic(docs, u("B"));
    QStringList names;
    for (const TDocumentObjectRec& d : docs)
        names << d.Name;
    // Topics match without regard to case, so b1 and B3 both move ahead for the wanted B, and each
    // part keeps its input order.
    EXPECT_EQ(names, QStringList({u("b1"), u("B3"), u("A0"), u("C2"), u("a4")}));
    // No preferred topic: the order stays.
    SortDocsByPrefferedTopic(docs, QString());
    EXPECT_EQ(docs.first().Name, u("b1"));
    EXPECT_EQ(docs.last().Name, u("a4"));
}

} // namespace documentlinkfiletest

// The definitions file on disk: definitions of all three kinds written and
// read back equal, each kind taken alone in the order written, the file a
// well-formed XML document, and files from elsewhere that are refused (another
// root, no XML, an object count above the objects present, a broken object,
// a file too large, a missing file).
#include "DefsSamples.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/DefsFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace defsfiletest {

namespace {

// Gives each test its own temporary directory and a way to write definitions into a real file
// there. The suites for kinds and for refused files build on it.
class DefsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // Two point definitions, a line and a hatch definition, in this order.
    QList<IObjDefPtr> Written() const
    {
        return {defsamples::Point(5, QStringLiteral("Kříž")), defsamples::Hatch(7, QStringLiteral("Úhlopříčka")),
                defsamples::Line(6, QStringLiteral("Čárkovaná")), defsamples::Point(2, QStringLiteral("Bod"))};
    }

    QString Write(const QList<IObjDefPtr>& Defs, const QString& Name = QStringLiteral("defs.def")) const
    {
        const IXmlDocumentPtr doc = NewDefsDocument();
        for (const IObjDefPtr& d : Defs)
            AddDefToDocument(doc, *d);
        const QString file = Dir.file(Name);
        // EXPECT and not ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(SaveDefsDocument(doc, file));
        return file;
    }

    karbo::test::TempDir Dir;
};

struct KindCase
{
    const char* Name;
    uint8_t Kind;
    // The numbers expected for the kind, in file order.
    QList<int32_t> Numbers;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.Name; }

class DefsFileKinds : public DefsFile, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(DefsFileKinds, EachKindReadsBackEqualInTheOrderWritten)
{
    const KindCase& c = GetParam();
    const QList<IObjDefPtr> written = Written();
    const QString file = Write(written);
    QList<IObjDefPtr> read;
    ASSERT_EQ(ReadDefsFile(file, c.Kind, read), TDefsFileStatus::Read);
    QList<int32_t> numbers;
    for (const IObjDefPtr& d : read) {
        numbers << d->GetNumber();
        EXPECT_EQ(d->GetKind(), c.Kind);
        EXPECT_EQ(d->GetLayerType(), ltGrf);
        for (const IObjDefPtr& w : written)
            if (w->GetKind() == c.Kind && w->GetNumber() == d->GetNumber()) {
                EXPECT_EQ(d->GetDefName(), w->GetDefName());
                EXPECT_EQ(defsamples::XmlContent(*d), defsamples::XmlContent(*w)) << d->GetNumber();
                // Two empty texts would compare equal, so the content must also be there.
                EXPECT_FALSE(defsamples::XmlContent(*d).isEmpty());
            }
    }
    // Catches missing, surplus and reordered definitions, which the loop above would let through:
    // with nothing read it would not run at all.
    EXPECT_EQ(numbers, c.Numbers);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DefsFileKinds,
                         ::testing::Values(KindCase{"Points", 134, {5, 2}}, KindCase{"Lines", 135, {6}},
                                           KindCase{"Hatches", 136, {7}}),
                         [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.Name); });

TEST_F(DefsFile, TheWrittenFileIsWellFormedXmlWithOneElementPerDefinition)
{
    const QString file = Write(Written());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int depth = 0;
    QString root;
    QStringList children;
    QStringList kinds;
    // atEnd also turns true on a parse error, so the loop ends on a broken file too, and hasError
    // afterwards tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depth == 0)
                root = xml.name().toString();
            // The depth is raised after the checks, so the root is seen at 0 and its direct
            // children at 1. Elements nested inside a definition are at 2 or more and are not
            // collected.
            if (depth == 1) {
                children << xml.name().toString();
                kinds << xml.attributes().value(QStringLiteral("implementing-class")).toString();
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("MapDefinitions"));
    EXPECT_EQ(children, QStringList(4, QStringLiteral("nv-object")));
    // Follows the order of writing, and the class names are compared with their exact letter case.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("tObjPointDef"), QStringLiteral("TObjHatchDef"),
                                  QStringLiteral("TObjLineDef"), QStringLiteral("tObjPointDef")}));
}

TEST_F(DefsFile, AFileWithoutTheKindIsReadEmpty)
{
    const QString file = Write({defsamples::Point(1, QStringLiteral("A")), defsamples::Hatch(2, QStringLiteral("B"))});
    // Starts with an old entry, so an empty list afterwards proves that a successful read replaces
    // the content even when it finds nothing.
    QList<IObjDefPtr> read{defsamples::Line(9, QStringLiteral("stará"))};
    EXPECT_EQ(ReadDefsFile(file, 135, read), TDefsFileStatus::Read);
    EXPECT_TRUE(read.isEmpty());
}

// ---- files that are refused ----

struct RefusedCase
{
    const char* Name;
    // Makes the file in Dir from the written text of a point and a line
    // definition; returns its name.
    std::function<QString(const karbo::test::TempDir& Dir, const QByteArray& Good)> Make;
    // The kind to ask for. It matters where the damage sits in one definition: the broken object
    // is in the line definition, so that case reads 135.
    uint8_t Kind;
    TDefsFileStatus Status;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

QString Put(const karbo::test::TempDir& Dir, const QByteArray& Bytes)
{
    // The name is the same for each case, which is fine as every test has its own directory. The
    // local QFile closes on return, so the bytes are on disk before the caller reads or resizes
    // the file.
    const QString file = Dir.file(QStringLiteral("bad.def"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return file;
}

// The first occurrence of From replaced.
QByteArray ReplaceFirst(QByteArray Text, const QByteArray& From, const QByteArray& To)
{
    const qsizetype at = Text.indexOf(From);
    // Without this check, a change in the written format would leave the text unaltered and the
    // case would no longer test what it is named for.
    EXPECT_GE(at, 0) << From.toStdString();
    return at < 0 ? Text : Text.replace(at, From.size(), To);
}

class DefsFileRefused : public DefsFile, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(DefsFileRefused, GivesItsReasonAndNoDefinitions)
{
    const RefusedCase& c = GetParam();
    // Written by the real writer, so each case starts from a good file and differs from it by its
    // own damage alone.
    QFile good(Write({defsamples::Point(5, QStringLiteral("Kříž")), defsamples::Line(6, QStringLiteral("L"))},
                     QStringLiteral("good.def")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QString file = c.Make(Dir, good.readAll());
    // Contrast with a successful read: on refusal the caller's list must stay exactly as it was,
    // neither cleared nor partly filled.
    const QList<IObjDefPtr> before{defsamples::Hatch(1, QStringLiteral("beze změny"))};
    QList<IObjDefPtr> read = before;
    EXPECT_EQ(ReadDefsFile(file, c.Kind, read), c.Status);
    EXPECT_EQ(read, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DefsFileRefused,
    ::testing::Values(
        RefusedCase{"AnotherRoot",
                    [](const karbo::test::TempDir& D, const QByteArray& Good) {
                        // Both the opening and the closing tag are renamed, which keeps the XML
                        // well formed and leaves the root's name as the reason for refusal. The
                        // first pattern has no closing bracket, so it also matches a tag with
                        // attributes.
                        QByteArray t = ReplaceFirst(Good, "<MapDefinitions", "<MapObjects");
                        return Put(D, ReplaceFirst(t, "</MapDefinitions>", "</MapObjects>"));
                    },
                    134, TDefsFileStatus::Malformed},
        RefusedCase{"NoXml", [](const karbo::test::TempDir& D, const QByteArray&) { return Put(D, "definice\n"); },
                    134, TDefsFileStatus::Malformed},
        RefusedCase{"CutShort",
                    [](const karbo::test::TempDir& D, const QByteArray& Good) {
                        // Half of the text cannot contain the closing root tag, so the parser
                        // meets the end too early.
                        return Put(D, Good.left(Good.size() / 2));
                    },
                    134, TDefsFileStatus::Malformed},
        RefusedCase{"ObjectCountAboveObjects",
                    [](const karbo::test::TempDir& D, const QByteArray& Good) {
                        // The count claims 40 objects, more than the definition holds.
                        return Put(D, defsamples::SetElementText(Good, 0, "object-count", "40"));
                    },
                    134, TDefsFileStatus::Malformed},
        RefusedCase{"ObjectOfNoGraphicKind",
                    [](const karbo::test::TempDir& D, const QByteArray& Good) {
                        // The first object's kind of the line definition.
                        const qsizetype object = Good.indexOf("<object", Good.indexOf("<line-def"));
                        // The search starts at the first object after the line-def element, so the
                        // point definition written before it stays whole.
                        return Put(D, defsamples::SetElementText(Good, object, "kind", "77"));
                    },
                    135, TDefsFileStatus::Malformed},
        RefusedCase{"LargerThan64MB",
                    [](const karbo::test::TempDir& D, const QByteArray& Good) {
                        const QString file = Put(D, Good);
                        QFile f(file);
                        // Lengthens the good file to 65 MB. The document at its front is intact,
                        // yet the status must be TooLarge and not Malformed.
                        EXPECT_TRUE(f.resize(qint64(65) * 1024 * 1024));
                        return file;
                    },
                    134, TDefsFileStatus::TooLarge},
        RefusedCase{"Missing",
                    [](const karbo::test::TempDir& D, const QByteArray&) { return D.file(QStringLiteral("nic.def")); },
                    134, TDefsFileStatus::Unreadable}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.Name); });

TEST_F(DefsFile, AFileOfExactly64MBIsNotRefusedForItsSize)
{
    // The limit itself is allowed; the padding after the document makes it
    // malformed, not too large.
    const QString file = Write({defsamples::Point(5, QStringLiteral("A"))});
    QFile f(file);
    // Sets the size to the limit itself, so a comparison that refused equality would fail here.
    // Only TooLarge is ruled out; which other status comes back is left open.
    ASSERT_TRUE(f.resize(DefsFileMaxSize));
    QList<IObjDefPtr> read;
    EXPECT_NE(ReadDefsFile(file, 134, read), TDefsFileStatus::TooLarge);
}

struct NameCase
{
    const char* In;
    const char* Out;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.In; }

class DefsFileName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DefsFileName, GetsTheExtensionOnlyWhenItHasNone)
{
    // An extension already there is kept even if it is another one, so znacky.xml stays as it is.
    EXPECT_EQ(DefsFileNameWithExtension(QString::fromUtf8(GetParam().In)), QString::fromUtf8(GetParam().Out));
}

// The last case has a dot in a directory name, which must not count as an extension:
// /tmp/a.b/znacky still gets .def. The cases are named by index because GoogleTest names may not
// contain slashes or dots.
INSTANTIATE_TEST_SUITE_P(Names, DefsFileName,
                         ::testing::Values(NameCase{"/tmp/znacky", "/tmp/znacky.def"},
                                           NameCase{"/tmp/znacky.def", "/tmp/znacky.def"},
                                           NameCase{"/tmp/znacky.xml", "/tmp/znacky.xml"},
                                           NameCase{"/tmp/a.b/znacky", "/tmp/a.b/znacky.def"}),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return "Case" + std::to_string(i.index); });

} // namespace

} // namespace defsfiletest

// The NV frame of definition tables: record, stream and XML forms, their
// versions and errors, and the information text.
#include "NVTestTable.h"
#include "ObjTestSupport.h"
#include "kernel/display/MapInterface.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace nvobjecttest {

namespace {

using namespace objtest;

// Checks the frame that wraps a table's own data in a record, a stream or an XML element, and the
// text describing it. Table builds one known object, StreamOf turns an object into comparable
// bytes, and Head builds the expected start of those bytes independently of the object's writer.
// Failure tests compare the bytes before and after a load, since a refused record or stream must
// leave the table as it was. XML loading follows another rule: it resets the table even where it
// then reads little. The tests expect no global map interface, so the one that sets it also
// removes it.
std::shared_ptr<TNVTestTable> Table(const QByteArray& Bytes = QByteArray("\x01\x02\x03", 3))
{
    auto T = NewMapObject<TNVTestTable>();
    T->SetIdt(TGrfIdt::Make(TNVTestTable::Kind, 2, 3, 17));
    T->SetHistory(THistoryRec{45000.5, 3, 45001.25, 4});
    T->Bytes = Bytes;
    return T;
}

QByteArray StreamOf(TNVObject& T)
{
    // The result covers identifier, history and table bytes, so a change to any of these shows in
    // a comparison. Layer type and names are not part of it.
    TMemoryIStream S;
    T.SaveToStream(S);
    return S.Data();
}

// The stream form's head: identifier, history, then the version (minor,
// major).
QByteArray Head(uint8_t Minor, uint8_t Major)
{
    // The values must stay equal to those set in Table, because the whole stream is compared with
    // this head. The version is written minor number first: 1.4 gives the bytes 04 01.
    uint8_t Packed[TGrfIdt::StoredSize];
    TGrfIdt::Make(TNVTestTable::Kind, 2, 3, 17).WriteTo(Packed);
    return QByteArray(reinterpret_cast<const char*>(Packed), TGrfIdt::StoredSize) + DoubleField(45000.5)
           + UInt32Field(3) + DoubleField(45001.25) + UInt32Field(4) + QByteArray(1, char(Minor))
           + QByteArray(1, char(Major));
}

TEST(NVFrame, RecordFormHoldsTheNVDataBetweenTheirTagAndTheEndMark)
{
    auto T = Table();
    TGrfFileRec Rec;
    T->SaveToData(Rec);
    // Read from the left: f6 is the tag of the NV data, 03 the byte count the table writes itself,
    // 01 02 03 its bytes, and fe the end mark.
    EXPECT_EQ(RecData(Rec), Hex("f603010203fe"));
    EXPECT_EQ(Rec.Idt, T->GetIdt());
    EXPECT_EQ(Rec.Version, CurrentObjectVersion);
    EXPECT_EQ(Rec.Store1, 0);
    EXPECT_EQ(Rec.ExpireTime, 0);
    auto Back = NewMapObject<TNVTestTable>();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec, Log)) << Log.toStdString();
    EXPECT_EQ(Back->Bytes, T->Bytes);
    EXPECT_EQ(Back->GetIdt(), T->GetIdt());
    EXPECT_EQ(Back->GetHistory().UpdateUser, 4u);

    auto Empty = Table(QByteArray());
    // The record is used again, so saving must replace the old data. An empty table writes no tag,
    // just the end mark, and on reading its load method is not called.
    Empty->SaveToData(Rec);
    EXPECT_EQ(RecData(Rec), Hex("fe"));
    auto Read = NewMapObject<TNVTestTable>();
    ASSERT_TRUE(Read->LoadFromData(Rec, Log));
    EXPECT_EQ(Read->Loads, 0);
}

struct RecordVersionCase
{
    const char* name;
    // The minor number comes first in the braces: {7, 1} is version 1.7 and {0, 2} is 2.0.
    TVersion version;
    bool ok;
    const char* log;
};
void PrintTo(const RecordVersionCase& c, std::ostream* os) { *os << c.name; }
class NVRecordVersion : public ::testing::TestWithParam<RecordVersionCase>
{
};
TEST_P(NVRecordVersion, OnlyTheMajorNumberIsTested)
{
    // The data hold one byte, 09, which differs from the three bytes of the table. A successful
    // load is thus visible, and so would be a partial one after a refused version.
    TGrfFileRec Rec = MakeRec(TNVTestTable::Kind, GetParam().version, Hex("f60109fe"));
    auto T = Table();
    const QByteArray Before = StreamOf(*T);
    QString Log;
    EXPECT_EQ(T->LoadFromData(Rec, Log), GetParam().ok);
    EXPECT_EQ(Log, QString::fromUtf8(GetParam().log));
    if (GetParam().ok) {
        EXPECT_EQ(T->Bytes, Hex("09"));
    } else {
        EXPECT_EQ(StreamOf(*T), Before);
    }
}
// A higher minor number such as 1.7 is accepted in a record, and so is the older 0.9; only major
// number 2 is refused. The stream form is stricter.
INSTANTIATE_TEST_SUITE_P(Cases, NVRecordVersion,
                         ::testing::Values(RecordVersionCase{"OneSeven", {7, 1}, true, ""},
                                           RecordVersionCase{"ZeroNine", {9, 0}, true, ""},
                                           RecordVersionCase{"TwoZero", {0, 2}, false, "neznámá verze objektu (2.0)"}));

struct RecordErrorCase
{
    const char* name;
    uint8_t kind;
    const char* dyn;
    // Removes the data part after the record is built, so the bytes in dyn play no part in that
    // case.
    bool noData;
    const char* log;
};
void PrintTo(const RecordErrorCase& c, std::ostream* os) { *os << c.name; }
class NVRecordError : public ::testing::TestWithParam<RecordErrorCase>
{
};
TEST_P(NVRecordError, AnswersFalseAndKeepsTheTable)
{
    const RecordErrorCase& c = GetParam();
    TGrfFileRec Rec = MakeRec(c.kind, CurrentObjectVersion, Hex(c.dyn));
    if (c.noData)
        Rec.Data.reset();
    auto T = Table();
    // The expected bytes come from the table itself before the load, so an error found late, after
    // a tag has been read, must not leave half of the new data behind.
    const QByteArray Before = StreamOf(*T);
    QString Log;
    EXPECT_FALSE(T->LoadFromData(Rec, Log));
    EXPECT_EQ(Log, QString::fromUtf8(c.log));
    EXPECT_EQ(StreamOf(*T), Before);
}
// The cases break the data at different points: f60109 is complete but lacks fe, f5 is no known
// tag, and f605 announces five bytes with none following. The record's kind is compared with the
// table's, so 130 is refused although its data are valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, NVRecordError,
    ::testing::Values(
        RecordErrorCase{"OtherKind", 130, "fe", false, "druh záznamu neodpová načítanému objektu"},
        RecordErrorCase{"NoData", TNVTestTable::Kind, "fe", true, "dynamická část záznamu nenalezena"},
        RecordErrorCase{"NoEndMark", TNVTestTable::Kind, "f60109", false, "chyba čtení: koncová značka nenalezena"},
        RecordErrorCase{"UnknownTag", TNVTestTable::Kind, "f5fe", false, "chyba čtení: neznámý druh ToC"},
        RecordErrorCase{"ShortNVData", TNVTestTable::Kind, "f605", false, "chyba čtení: neočekávaný konec dat"}));

TEST(NVFrame, StreamFormStartsWithIdentifierHistoryAndVersion)
{
    auto T = Table();
    // After the head the stream holds the same bytes as the record form. An empty table adds only
    // the end mark, which makes head plus one byte the smallest possible stream.
    EXPECT_EQ(StreamOf(*T), Head(4, 1) + Hex("f603010203fe"));
    EXPECT_EQ(StreamOf(*Table(QByteArray())).size(), TNVObject::MinStreamSize);
    auto Back = NewMapObject<TNVTestTable>();
    TMemoryIStream S(StreamOf(*T));
    QString Log;
    ASSERT_TRUE(Back->LoadFromStream(S, Log)) << Log.toStdString();
    EXPECT_EQ(StreamOf(*Back), StreamOf(*T));
}

struct StreamCase
{
    const char* name;
    QByteArray data;
    bool ok;
    // The complete message, compared exactly; it must be empty on success.
    const char* log;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
class NVStream : public ::testing::TestWithParam<StreamCase>
{
};
TEST_P(NVStream, VersionsAndErrors)
{
    // The byte 07 occurs in no valid case, so an unwanted change after a failed load shows in the
    // comparison.
    auto T = Table(QByteArray("\x07", 1));
    const QByteArray Before = StreamOf(*T);
    TMemoryIStream S(GetParam().data);
    QString Log;
    EXPECT_EQ(T->LoadFromStream(S, Log), GetParam().ok);
    EXPECT_EQ(Log, QString::fromUtf8(GetParam().log));
    if (!GetParam().ok) {
        EXPECT_EQ(StreamOf(*T), Before);
    }
}
// The stream form accepts 1.0 and 1.4 but refuses 1.5, and 0.9 gets a message of its own for being
// too old. OtherKind swaps the first byte, the kind, for 0x82, which is 130 and not 141. An empty
// stream has no kind to read and is reported with the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, NVStream,
    ::testing::Values(StreamCase{"OneZero", Head(0, 1) + Hex("fe"), true, ""},
                      StreamCase{"OneFour", Head(4, 1) + Hex("fe"), true, ""},
                      StreamCase{"OneFive", Head(5, 1) + Hex("fe"), false, "neznámá verze objektu (1.5)"},
                      StreamCase{"TwoZero", Head(0, 2) + Hex("fe"), false, "neznámá verze objektu (2.0)"},
                      StreamCase{"ZeroNine", Head(9, 0) + Hex("fe"), false, "příliš stará verze objektu (0.9)"},
                      StreamCase{"NoEndMark", Head(4, 1) + Hex("f60101"), false,
                                 "Chyba čtení objektu: koncová značka nenalezena"},
                      StreamCase{"UnknownTag", Head(4, 1) + Hex("07fe"), false,
                                 "Chyba čtení objektu: neznámý druh ToC"},
                      StreamCase{"OtherKind", Hex("82") + Head(4, 1).mid(1) + Hex("fe"), false,
                                 "druh záznamu neodpová načítanému objektu"},
                      StreamCase{"Empty", QByteArray(), false, "druh záznamu neodpová načítanému objektu"}));

TEST(NVFrame, XmlElementWithCaptionsAndDescriptions)
{
    auto T = Table();
    // Layer type, sharing name and table name appear only in the XML form, as attributes, so they
    // are set here and not in Table.
    T->SetLayerType(ltGrf);
    T->SetSharingName(QStringLiteral("sdílení"));
    T->SetTable(TIdaFullName{QStringLiteral("Nehody"), QStringLiteral("defs"), QStringLiteral("heslo")});
    const IXmlNodePtr Node = T->SaveToXML();
    EXPECT_EQ(Node->Name(), QStringLiteral("nv-object"));
    const auto Attr = [&](const char* Name) {
        // The default text makes an absent attribute fail the comparison instead of passing for an
        // empty one.
        return Node->ReadAttribute(QString::fromUtf8(Name), QStringLiteral("missing")).toString();
    };
    EXPECT_EQ(Attr("implementing-class"), QStringLiteral("TNVTestTable"));
    EXPECT_EQ(Attr("layer-type"), QStringLiteral("GRF"));
    EXPECT_EQ(Attr("sharing-name"), QStringLiteral("sdílení"));
    EXPECT_EQ(Attr("database-name"), QStringLiteral("Nehody"));
    EXPECT_EQ(Attr("table-name"), QStringLiteral("defs"));
    EXPECT_EQ(Attr("caption"), QStringLiteral("Témata popisek"));
    EXPECT_EQ(Attr("xml-version"), QStringLiteral("1.4"));
    QStringList Children;
    for (int i = 0; i < Node->ChildCount(); ++i)
        Children << Node->GetChildNodes(i)->Name();
    // The frame writes its own children first and the table's child last. The level has no element
    // at all.
    EXPECT_EQ(Children, (QStringList{QStringLiteral("version"), QStringLiteral("kind"), QStringLiteral("number"),
                                     QStringLiteral("history"), QStringLiteral("bytes")}));
    EXPECT_EQ(Node->Find(QStringLiteral("kind"))->Description(), QStringLiteral("Témata popisek"));
    EXPECT_EQ(Node->Find(QStringLiteral("kind"))->Caption(), QStringLiteral("druh"));
    EXPECT_EQ(Node->Find(QStringLiteral("history"))->Find(QStringLiteral("created"))->Caption(),
              QStringLiteral("založeno"));
    EXPECT_FALSE(Node->Find(QStringLiteral("level")));
    EXPECT_EQ(Node->ReadInteger(QStringLiteral("number"), 0, 0), 17);

    auto Back = NewMapObject<TNVTestTable>();
    Back->LoadFromXML(Node);
    // Level 2 and the specif value 3 are not in the document, so they come back as 0; kind and
    // number survive.
    EXPECT_EQ(Back->GetIdt(), TGrfIdt::Make(TNVTestTable::Kind, 0, 0, 17));
    EXPECT_EQ(Back->Bytes, T->Bytes);
    EXPECT_EQ(Back->GetLayerType(), ltGrf);
    // The third part of the table name is not carried by the document, although it was set above.
    EXPECT_EQ(Back->GetTable(), (TIdaFullName{QStringLiteral("Nehody"), QStringLiteral("defs"), QString()}));
    // The tolerance is a billionth of a day, about 0.09 milliseconds, and allows for rounding on
    // the way through XML.
    EXPECT_NEAR(Back->GetCreationTime(), 45000.5, 1e-9);
    EXPECT_EQ(Back->GetUpdateUser(), 4u);
}

TEST(NVFrame, XmlOfAnotherVersionReadsOnlyTheAttributes)
{
    // The second entry stands for a document without a version element. The casts give both
    // entries one type, which the loop needs to deduce its list.
    for (const char* Version : {static_cast<const char*>("2.1"), static_cast<const char*>(nullptr)}) {
        const IXmlNodePtr Node = Table()->SaveToXML();
        if (Version)
            Node->Find(QStringLiteral("version"))->SetValue(QString::fromUtf8(Version));
        else
            Node->Delete(QStringLiteral("version"));
        // Written as GRF but read in small letters too. The attribute is still taken when the
        // version is foreign, while number, history and bytes are skipped without a log line.
        Node->WriteAttribute(QStringLiteral("layer-type"), QStringLiteral("grf"));
        karbo::test::LogCapture Log;
        auto Back = NewMapObject<TNVTestTable>();
        Back->LoadFromXML(Node);
        EXPECT_EQ(Back->GetIdt(), TGrfIdt::Make(TNVTestTable::Kind, 0, 0, 0)) << (Version ? Version : "none");
        EXPECT_TRUE(Back->Bytes.isEmpty());
        EXPECT_EQ(Back->GetCreationTime(), 0);
        EXPECT_EQ(Back->GetLayerType(), ltGrf);
        EXPECT_TRUE(Log.Lines().isEmpty());
    }
}

TEST(NVFrame, XmlHistoryWithoutValuesIsZeroWithoutServices)
{
    const IXmlNodePtr Node = Table()->SaveToXML();
    const IXmlNodePtr History = Node->Find(QStringLiteral("history"));
    ASSERT_TRUE(History);
    // The history element itself stays, only its values go.
    for (const char* Name : {"created", "create-user", "updated", "update-user"})
        History->Delete(QString::fromUtf8(Name));
    // The target already has a history, so a zero result shows that the missing values were reset
    // and not left alone. Number and bytes are still read from the document.
    auto Back = Table();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetHistory(), THistoryRec());
    EXPECT_EQ(Back->GetNumber(), 17);
    EXPECT_EQ(Back->Bytes, Table()->Bytes);
}

TEST(NVFrame, XmlLayerTypeAndWrongName)
{
    IXmlNodePtr Node = Table()->SaveToXML();
    Node->WriteAttribute(QStringLiteral("layer-type"), QStringLiteral("6"));
    auto Back = NewMapObject<TNVTestTable>();
    // Starts from another valid type: the unknown value 6 must give ltNone and not leave ltDig in
    // place.
    Back->SetLayerType(ltDig);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetLayerType(), ltNone);

    karbo::test::LogCapture Log;
    // An element of the wrong name raises no exception. The error is logged with class and kind,
    // and the old bytes are gone all the same.
    Back->Bytes = "x";
    Back->LoadFromXML(TXmlNode::Create(QStringLiteral("grf-object")));
    EXPECT_TRUE(Back->Bytes.isEmpty());
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral(
                               "TNVTestTable: Error in LoadFromXML (druh: Témata popisek; text: uncorrect node name)")});
}

TEST(NVFrame, InfoLines)
{
    auto T = Table();
    QStringList Info;
    T->Info(Info, true);
    // The 6 B are the saved data f6 03 01 02 03 fe, tag, count and end mark included. The table's
    // own line comes last, after an empty one.
    const QStringList Expected{QStringLiteral("Druh: Témata popisek"),
                               QStringLiteral("Číslo: 17"),
                               QString(),
                               QStringLiteral("Čas vytvoření: ") + DateTimeToStr(45000.5),
                               QStringLiteral("Vytvořeno uživatelem č.: 3"),
                               QStringLiteral("Čas aktualizace: ") + DateTimeToStr(45001.25),
                               QStringLiteral("Aktualizováno uživatelem č.: 4"),
                               QStringLiteral("Velikost proměnné části: 6 B"),
                               QString(),
                               QStringLiteral("Bajty: 010203")};
    EXPECT_EQ(Info, Expected);
    // The list above uses the same conversion as the code, so this line fixes the text itself: day
    // 45000 is 15 March 2023 and the half is noon.
    EXPECT_EQ(Expected[3], QStringLiteral("Čas vytvoření: 15.3.2023 12:00:00"));

    // With a map interface and its user administration, the user numbers are replaced by names.
    // The interface is global, so it is reset straight after the call; the other tests expect it
    // to be absent.
    Map = TMapInterface::Create();
    Map->SetSysAdmin(NamedUsers());
    Info.clear();
    T->Info(Info, true);
    Map.reset();
    EXPECT_EQ(Info[4], QStringLiteral("Vytvořeno uživatelem č.: uživatel3"));
    EXPECT_EQ(Info[6], QStringLiteral("Aktualizováno uživatelem č.: uživatel4"));

    Info.clear();
    // An empty table asked with false adds no line, not even a heading.
    Table(QByteArray())->Info(Info, false);
    EXPECT_TRUE(Info.isEmpty());
}

} // namespace

} // namespace nvobjecttest

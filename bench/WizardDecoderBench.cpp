// The display decoding of column values through the database layer's seam
// (DecodeWizardValue with the decoding installed): 1 000 000 values of code
// books, items and bit sets against std::unordered_map lookups of the same
// texts, and 100 000 company names against raw SQLite point queries of the
// same rows on the same store file, all in the same run. Prints the ratios.
#include "BenchDatabase.h"
#include "BenchCompanyStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/WizardDecode.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

const int Values = BenchSize(1000000, 1000);
// Company names come from the store, a point query each.
const int CompanyValues = BenchSize(100000, 100);
constexpr int CodeCount = 2000;
const int Companies = BenchSize(20000, 200);
const QString Session = QStringLiteral("Bench");
const QString Book = QStringLiteral("Kraje");
const QString Firms = QStringLiteral("Dodavatelé");
const QString Items = QStringLiteral("0=Ne,1=Ano,2=Možná,3=Neznámo");
const QString Bits = QStringLiteral("0=Auto,1=Bus,2=Kolo,3=Chodec");

// Both the stored code book and the plain map take their texts from here, which is what makes
// their answers comparable.
QString TextOf(int i) { return QStringLiteral("Položka číselníku %1").arg(i); }

// Carries the company register to the services behind Map; File has to be set for GetCompanyFile
// to answer anything but null.
class TTools : public IDbToolsMgr
{
public:
    ICompanyFilePtr File;
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return File; }
};

// Params depends on the type: for wtCodeBook and wtCompany it is the name of a book, for wtItems
// and wtSet the list of number=text pairs itself.
TWizardField Column(TWizardDataType Type, const QString& Params)
{
    TWizardField w;
    w.Name = QStringLiteral("Pole");
    w.DataType = Type;
    w.Params = Params;
    return w;
}

// The decoded texts' lengths summed over the values of Code.
template <class TCode>
size_t Decode(const TWizardField& Field, int Count, TCode Code)
{
    // The sum gives the loop a result that depends on every decoded text.
    size_t sum = 0;
    for (int i = 0; i < Count; ++i) {
        // Decoding replaces the value in place, so each turn needs a fresh variant holding the
        // bare code.
        QVariant v = Code(i);
        DecodeWizardValue(Field, v);
        sum += size_t(v.toString().size());
    }
    return sum;
}

// Goes through the same variant steps as Decode, so that the two differ only in how the text is
// found. A code that is not in the map counts as an empty text and adds 0.
template <class TCode>
size_t Lookup(const std::unordered_map<int64_t, QString>& Map, int Count, TCode Code)
{
    size_t sum = 0;
    for (int i = 0; i < Count; ++i) {
        QVariant v = Code(i);
        const auto it = Map.find(v.toLongLong());
        v = it == Map.end() ? QString() : it->second;
        sum += size_t(v.toString().size());
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    TidaNexusSession::RegisterDriver();
    const auto ida = NewBenchSession(Session);
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);

    TIdaError error;
    const auto books = TIdaFile::Open<TCodeBookMgr>(ida->SessionOpen(Session), dir.path(), "CodeBook", "",
                                                    TCodeBookMgr::Fields(), TCodeBookMgr::Indices(),
                                                    TCodeBookMgr::TableInfo(), {ooCanCreate}, error);
    if (!books) {
        std::fprintf(stderr, "cannot open the code books: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Codes run from 0 to CodeCount - 1, the range the code lambda below stays within.
    for (int i = 0; i < CodeCount; ++i) {
        TCodeBookRec rec;
        rec.CodeBookName = Book;
        rec.Code = i;
        rec.Order = i;
        rec.Text = TextOf(i);
        rec.Active = true;
        books->Write(rec);
    }
    CodeBookThreadMgr = books;

    const ICompanyFilePtr firms = TCompanyFile::Open(Session, dir.path(), QStringLiteral("Company"), QString(), 0,
                                                     QString(), {ooCanCreate}, error);
    if (!firms) {
        std::fprintf(stderr, "cannot open the register: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // One statement fills the whole register, with c counting from 1 to Companies. Row 3 becomes
    // "Firma číslo 3, s.r.o." with IC 10000021, the empty string in front turning the number into
    // text. It must come after the Open above, which may create the table it inserts into.
    if (!ida->ExecQuery(Session, dir.path(), QString(),
                        QStringLiteral("INSERT INTO Company (CodeBookName, Id, Name, IC, Active) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT '%2', x, "
                                       "'Firma číslo ' || x || ', s.r.o.', '' || (10000000 + x * 7), 1 FROM c")
                            .arg(Companies)
                            .arg(Firms),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    auto tools = std::make_shared<TTools>();
    tools->File = firms;
    Map->SetDbTools(tools);
    // From here on DecodeWizardValue has its decoding; the maps of items and sets below are filled
    // through it, so the order matters.
    InstallWizardDecoder();

    // The same texts as plain maps.
    std::unordered_map<int64_t, QString> codes, items, sets;
    for (int i = 0; i < CodeCount; ++i)
        codes.emplace(i, TextOf(i));
    // The expected texts come from the decoder itself, so these two maps measure speed and cannot
    // reveal a wrong text.
    for (int i = 0; i < 4; ++i) {
        QVariant v = i;
        DecodeWizardValue(Column(wtItems, Items), v);
        items.emplace(i, v.toString());
    }
    // Four bits give 16 combinations, and each gets its own entry: 5, for instance, has bits 0 and
    // 2 set.
    for (int i = 0; i < 16; ++i) {
        QVariant v = i;
        DecodeWizardValue(Column(wtSet, Bits), v);
        sets.emplace(i, v.toString());
    }
    // The remainder keeps each value within its map, so Lookup finds every key: with 2000 codes, i
    // = 2001 asks for code 1 again.
    const auto code = [](int i) { return QVariant(qlonglong(i % CodeCount)); };
    const auto item = [](int i) { return QVariant(i % 4); };
    const auto set = [](int i) { return QVariant(i % 16); };
    // Neighbouring values ask for rows far apart: with 20 000 firms, i = 1, 2, 3 give Ids 7920,
    // 15839 and 3758. As 7919 shares no factor with that number, every firm comes up once in 20
    // 000 values. Adding 1 matches Ids that start at 1, and the product still fits an int at i =
    // 99 999.
    const auto firm = [](int i) { return QVariant(uint(1 + (i * 7919) % Companies)); };

    TRawCompanies raw(dir.path(), Firms);
    {
        // One company and one code are compared before any timing, since a ratio means nothing if
        // the sides return different texts. With 20 000 firms, firm(5) asks for Id 19596.
        QVariant v = firm(5);
        DecodeWizardValue(Column(wtCompany, Firms), v);
        QVariant c = code(7);
        DecodeWizardValue(Column(wtCodeBook, Book), c);
        if (v.toString() != raw.Name(firm(5).toUInt()) || c.toString() != codes[7]) {
            std::fprintf(stderr, "the two sides answer differently\n");
            return 1;
        }
    }

    constexpr int Rounds = 3;
    std::vector<double> mapCode, decCode, mapItem, decItem, mapSet, decSet, rawFirm, decFirm;
    // The plain side and the decoded side of each kind run back to back within a round, so a
    // change in the machine's load falls on both.
    for (int round = 0; round < Rounds; ++round) {
        mapCode.push_back(Millis([&] { return Lookup(codes, Values, code); }));
        decCode.push_back(Millis([&] { return Decode(Column(wtCodeBook, Book), Values, code); }));
        mapItem.push_back(Millis([&] { return Lookup(items, Values, item); }));
        decItem.push_back(Millis([&] { return Decode(Column(wtItems, Items), Values, item); }));
        mapSet.push_back(Millis([&] { return Lookup(sets, Values, set); }));
        decSet.push_back(Millis([&] { return Decode(Column(wtSet, Bits), Values, set); }));
        rawFirm.push_back(Millis([&] {
            size_t sum = 0;
            for (int i = 0; i < CompanyValues; ++i)
                sum += size_t(raw.Name(firm(i).toUInt()).size());
            return sum;
        }));
        decFirm.push_back(Millis([&] { return Decode(Column(wtCompany, Firms), CompanyValues, firm); }));
    }
    // The ratio is decoded over plain, each by its median: 300 ms against 100 ms prints 3.00.
    auto report = [](const char* what, const char* base, const std::vector<double>& b, const std::vector<double>& d) {
        std::printf("%-30s %-14s %8.1f ms  decoded %8.1f ms  ratio %.2f\n", what, base, Median(b), Median(d),
                    Median(d) / Median(b));
    };
    report("wtCodeBook x 1000000", "unordered_map", mapCode, decCode);
    report("wtItems x 1000000", "unordered_map", mapItem, decItem);
    report("wtSet x 1000000", "unordered_map", mapSet, decSet);
    report("wtCompany x 100000", "raw SQLite", rawFirm, decFirm);
    // The decoder goes first, so nothing decodes through a register that is being closed. The
    // global pointers are released here because they would otherwise outlive ida and the temporary
    // directory, both local to main.
    SetWizardDecoder(nullptr);
    CodeBookThreadMgr.reset();
    firms->Close();
    Map.reset();
    return 0;
}

// The registered styles of the application interface against the plain way
// of doing their work: styles registered from a 5 000-item code book into
// three themes, then 100 000 lookups by name and kind (the first lookup of
// each theme sorts it), beside std::sort and std::lower_bound over copies of
// the same styles. Prints the ratio; the aim is within 3x.
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int ItemCount = BenchSize(5000, 50);
constexpr int Themes = 3;
const int Lookups = BenchSize(100000, 100);
const QString Book = QStringLiteral("Druhy");

struct TBooks
{
    QTemporaryDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    std::shared_ptr<TCodeBookMgr> Books;
    TBooks()
    {
        Mgr = NewBenchSession("Bench");
        TIdaError error;
        Books = TIdaFile::Open<TCodeBookMgr>(Mgr->SessionOpen("Bench"), Dir.path(), "CodeBook", "",
                                             TCodeBookMgr::Fields(), TCodeBookMgr::Indices(),
                                             TCodeBookMgr::TableInfo(), {ooCanCreate}, error);
        if (!Books) {
            std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        // A thousand root items, the rest nested one level below them.
        for (int i = 0; i < ItemCount; ++i) {
            TCodeBookRec rec;
            rec.CodeBookName = Book;
            rec.CodeBookCaption = QStringLiteral("Číselníky\\Druhy komunikací");
            rec.Code = i + 1;
            rec.ParentCode = i < 1000 ? 0 : (i * 7) % 1000 + 1;
            rec.Order = i;
            rec.Text = QStringLiteral("Druh komunikace %1").arg(i);
            rec.Active = true;
            Books->Write(rec);
        }
    }
};

// The plain order: names without regard to case, then kinds.
bool PlainLess(const TGrfAppStyleRec& A, const TGrfAppStyleRec& B)
{
    const int c = A.Name.compare(B.Name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : A.Kind < B.Kind;
}

std::shared_ptr<TGrfAppInterface> Registered()
{
    auto app = std::make_shared<TGrfAppInterface>();
    for (int t = 1; t <= Themes; ++t) {
        app->RegisterStyleTheme(t, QStringLiteral("Téma %1").arg(t));
        app->RegisterStyles(t, uint16_t(t + 6), Book, QString(), QString(), 2);
    }
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TBooks books;
    CodeBookThreadMgr = books.Books;

    // The styles and the questions, the same for both.
    const std::shared_ptr<TGrfAppInterface> sample = Registered();
    std::vector<std::vector<TGrfAppStyleRec>> styles(Themes);
    for (int t = 1; t <= Themes; ++t)
        for (int i = 0; i < sample->GetRegStyleCount(t); ++i)
            styles[size_t(t - 1)].push_back(sample->GetRegStyleRec(t, i));
    if (styles[0].size() != size_t(ItemCount)) {
        std::fprintf(stderr, "expected %d styles a theme, got %zu\n", ItemCount, styles[0].size());
        return 1;
    }
    struct TQuestion
    {
        int Theme;
        QString Name;
    };
    std::vector<TQuestion> questions;
    for (int i = 0; i < Lookups; ++i) {
        const int theme = i % Themes + 1;
        // Upper case half of the time, and now and then a name nobody registered.
        QString name = styles[size_t(theme - 1)][size_t((i * 7919) % ItemCount)].Name;
        if (i % 2)
            name = name.toUpper();
        if (i % 17 == 0)
            name += QStringLiteral("\\0");
        questions.push_back({theme, name});
    }

    constexpr int Rounds = 5;
    std::vector<double> reg, ours, plain;
    for (int round = 0; round < Rounds; ++round) {
        std::shared_ptr<TGrfAppInterface> fresh;
        reg.push_back(Millis([&] {
            fresh = Registered();
            return fresh->GetRegStyleCount(1);
        }));
        ours.push_back(Millis([&] {
            int found = 0;
            for (const TQuestion& q : questions)
                found += fresh->GetRegStyleIndex(q.Theme, q.Name, 2) >= 0;
            return found;
        }));
        std::vector<std::vector<TGrfAppStyleRec>> copies = styles;
        plain.push_back(Millis([&] {
            for (auto& c : copies)
                std::sort(c.begin(), c.end(), PlainLess);
            int found = 0;
            for (const TQuestion& q : questions) {
                const auto& c = copies[size_t(q.Theme - 1)];
                const TGrfAppStyleRec key{q.Name, QString(), 2};
                const auto it = std::lower_bound(c.begin(), c.end(), key, PlainLess);
                found += it != c.end() && !PlainLess(key, *it);
            }
            return found;
        }));
    }
    std::printf("RegisterStyles %d items x %d themes: %8.1f ms\n", ItemCount, Themes, Median(reg));
    std::printf("GetRegStyleIndex x %d: std::sort+lower_bound %8.1f ms  interface %8.1f ms  ratio %.2f\n", Lookups,
                Median(plain), Median(ours), Median(ours) / Median(plain));
    CodeBookThreadMgr.reset();
    return 0;
}

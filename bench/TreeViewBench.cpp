// The system's tree grid on 100 000 nodes in 20 000 parents, each measure
// beside a plain Qt baseline in the same run. The counter "ratio" is our time
// over the baseline's:
//  - model build and first paint beside a QTreeView over a minimal model with
//    the same texts;
//  - an incremental search for a text that no node has, beside a caseless
//    QString compare loop over the same texts;
//  - SaveLayout + LoadLayout with every parent expanded, beside
//    QTreeView::setExpanded from a QHash of paths.
#include "BenchRun.h"
#include "BenchSize.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The second value is the small run's: 200 parents with four children each, 1 000 nodes in place
// of 100 000.
const int Parents = BenchSize(20000, 200);
constexpr int ChildrenPerParent = 4; // 20 000 parents + 80 000 children = 100 000 nodes

// A parent's row p indexes both members: Children[p] holds the texts below Parents[p], so
// Children[3][2] is "Ulice 3/2 Čáslavská".
struct TTexts
{
    QStringList Parents;
    std::vector<QStringList> Children;
};

// Built on the first call and kept until the program ends, so the references that wire's hooks
// take into it stay valid.
const TTexts& texts()
{
    static const TTexts t = [] {
        TTexts r;
        for (int p = 0; p < Parents; ++p) {
            r.Parents << QStringLiteral("Obec %1 Říčany").arg(p);
            QStringList c;
            for (int i = 0; i < ChildrenPerParent; ++i)
                c << QStringLiteral("Ulice %1/%2 Čáslavská").arg(p).arg(i);
            r.Children.push_back(c);
        }
        return r;
    }();
    return t;
}

// The smallest two-level model with the same texts: a child's internal id is
// its parent's row + 1, a parent's is 0.
class TPlainModel : public QAbstractItemModel
{
public:
    QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override
    {
        if (Column != 0 || Row < 0)
            return QModelIndex();
        if (!Parent.isValid())
            return Row < Parents ? createIndex(Row, 0, quintptr(0)) : QModelIndex();
        // The child in row 2 below parent row 5 gets the id 6. Without the + 1, the children of
        // parent row 0 would carry 0, the mark of a parent.
        return Row < ChildrenPerParent ? createIndex(Row, 0, quintptr(Parent.row() + 1)) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& Child) const override
    {
        if (!Child.isValid() || Child.internalId() == 0)
            return QModelIndex();
        // Must equal the index that index() makes for the same parent (row, column 0, id 0), since
        // Qt compares indexes by these and the model; the view finds a parent's expanded state by
        // such an index.
        return createIndex(int(Child.internalId() - 1), 0, quintptr(0));
    }
    int rowCount(const QModelIndex& Parent) const override
    {
        if (!Parent.isValid())
            return Parents;
        // A child has a non-zero id and so no rows, which ends the tree at two levels.
        return Parent.internalId() == 0 ? ChildrenPerParent : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Role != Qt::DisplayRole || !Index.isValid())
            return QVariant();
        if (Index.internalId() == 0)
            return texts().Parents[Index.row()];
        return texts().Children[size_t(Index.internalId() - 1)][Index.row()];
    }
};

// Ours: parents made with children on demand, texts through the hooks.
void wire(TcrTreeView& Tree)
{
    Tree.SetName(QStringLiteral("Tree"));
    auto* c = static_cast<TcrTreeViewColumn*>(Tree.Header().Columns().Add());
    c->SetText(QStringLiteral("Název"));
    c->SetWidth(300);
    c->SetIncSearchMode(ismText);
    Tree.Header().SetOptions(Tree.Header().Options() + hoVisible);
    // The hook gets a null Parent for a top-level node, while the node's own Parent field is the
    // root node, which the text lambda below tests. Children are left without ivsHasChildren and
    // stay leaves.
    Tree.OnInitNode = [](TCustomVirtualStringTree*, PVirtualNode Parent, PVirtualNode, TVirtualNodeInitStates& S) {
        if (!Parent)
            S.Include(ivsHasChildren);
    };
    Tree.OnInitChildren = [](TCustomVirtualStringTree*, PVirtualNode, int& Count) { Count = ChildrenPerParent; };
    // The explicit return type keeps this a reference into texts(); a deduced one would return a
    // QString by value.
    auto text = [](TCustomVirtualStringTree* T, PVirtualNode N) -> const QString& {
        if (N->Parent == T->RootNode())
            return texts().Parents[N->Index];
        return texts().Children[size_t(N->Parent->Index)][N->Index];
    };
    // Both hooks hold their own copy of the captureless lambda, so they work after wire has
    // returned.
    Tree.OnGetText = [text](TCustomVirtualStringTree* T, PVirtualNode N, int, TVSTTextType, QString& Text) {
        Text = text(T, N);
    };
    Tree.OnGetNodeName = [text](TcrCustomTreeView* T, PVirtualNode N, QString& Name) { Name = text(T, N); };
    // Comes after the hooks, so that no top-level node can be initialised without them.
    Tree.SetRootNodeCount(Parents);
    // The size the baseline view gets in the paint measure, so both sides paint an equal area.
    Tree.resize(800, 600);
}

void BM_BuildAndFirstPaint(benchmark::State& st)
{
    double ours = 0, base = 0;
    for (auto _ : st) {
        // Each side lives in a block that closes before the next clock reading, so its time
        // includes its destruction as well as its building and painting.
        auto t0 = Clock::now();
        {
            TPlainModel model;
            QTreeView view;
            view.setModel(&model);
            view.resize(800, 600);
            benchmark::DoNotOptimize(view.grab());
        }
        auto t1 = Clock::now();
        {
            TcrTreeView tree;
            wire(tree);
            benchmark::DoNotOptimize(tree.grab());
        }
        auto t2 = Clock::now();
        base += Seconds(t0, t1);
        ours += Seconds(t1, t2);
        st.SetIterationTime(Seconds(t1, t2));
    }
    // A ratio of sums over all iterations, not a mean of ratios: 90 ms against 60 ms in total
    // gives 1.5.
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
// Manual time makes the reported figure the one given to SetIterationTime; the loop's own time
// would include the baseline.
BENCHMARK(BM_BuildAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// sendEvent returns only after the widget has handled the key, so the event may live on the stack
// and a clock read after the call covers the whole handling. For 'q' the key code is Qt::Key_Q and
// the text stays "q".
void type(QWidget* W, QChar C)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key(C.toUpper().unicode()), Qt::NoModifier, QString(C));
    QApplication::sendEvent(W, &press);
}

void BM_SearchMissingText(benchmark::State& st)
{
    TBeepHandlerScope quiet([] {});
    TcrTreeView tree;
    wire(tree);
    tree.SetIncrementalSearch(isAll);
    // The one column that wire adds, set there to search by text.
    tree.SetFocusedColumn(0);
    // Every node made once, as after a first search.
    for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
    }
    std::vector<QString> all;
    for (int p = 0; p < Parents; ++p) {
        all.push_back(texts().Parents[p]);
        for (const QString& c : texts().Children[size_t(p)])
            all.push_back(c);
    }
    // The texts begin with "O" or "U", so the baseline's comparison of the first character fails
    // for each of them.
    const QString missing = QStringLiteral("q");
    double ours = 0, base = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        int hits = 0;
        for (const QString& t : all)
            hits += QStringView(t).left(missing.size()).compare(missing, Qt::CaseInsensitive) == 0 ? 1 : 0;
        auto t1 = Clock::now();
        type(&tree, u'q');
        auto t2 = Clock::now();
        // Sent after t2, so resetting the search between rounds is not timed.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&tree, &esc);
        // Nothing here focuses a node, so a focused one means that the search found something.
        // Reading hits also keeps the baseline loop from being optimised away.
        if (hits != 0 || tree.FocusedNode())
            st.SkipWithError("something matched");
        base += Seconds(t0, t1);
        ours += Seconds(t1, t2);
        st.SetIterationTime(Seconds(t1, t2));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_SearchMissingText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadLayout(benchmark::State& st)
{
    TcrTreeView tree;
    wire(tree);
    TPlainModel model;
    QTreeView view;
    view.setModel(&model);
    auto store = TCfgStorage::Create();
    const QString section = QStringLiteral("Forms\\Bench");
    double ours = 0, base = 0;
    for (auto _ : st) {
        // Each round starts with all parents expanded again, before the clock is read.
        view.expandToDepth(0);
        auto t0 = Clock::now();
        // Baseline: the paths of the expanded parents out, then back in
        // through a hash.
        QStringList saved;
        for (int p = 0; p < Parents; ++p)
            if (view.isExpanded(model.index(p, 0, QModelIndex())))
                saved << model.index(p, 0, QModelIndex()).data().toString();
        auto ta = Clock::now();
        // Collapsed between ta and tb, untimed. Without this the restoring loop would find the
        // parents already open, and the check at the end would prove nothing.
        view.collapseAll();
        auto tb = Clock::now();
        QHash<QString, bool> paths;
        for (const QString& s : saved)
            paths.insert(s.toCaseFolded(), true);
        // Folded the same way as the saved keys, or the lookup would miss. Parents that are not in
        // the hash get an explicit false.
        for (int p = 0; p < Parents; ++p) {
            const QModelIndex i = model.index(p, 0, QModelIndex());
            view.setExpanded(i, paths.contains(i.data().toString().toCaseFolded()));
        }
        auto t1 = Clock::now();
        tree.expandToDepth(0);
        auto t2 = Clock::now();
        tree.SaveLayout(store->IniFileObject(), section, false);
        auto t3 = Clock::now();
        // The same untimed collapse for our side, so that LoadLayout has to open the parents
        // itself.
        tree.collapseAll();
        auto t4 = Clock::now();
        tree.LoadLayout(store->IniFileObject(), section, false);
        auto t5 = Clock::now();
        // The last node is a child of the last parent, so both sides are checked on that same
        // parent, row 19 999 at full size.
        if (!tree.Expanded(tree.GetLast(tree.RootNode())->Parent) || !view.isExpanded(model.index(Parents - 1, 0, QModelIndex())))
            st.SkipWithError("not expanded again");
        // Only saving and restoring count: with t0, ta, tb and t1 at 0, 2, 5 and 9 ms the baseline
        // adds 2 + 4 = 6 ms, without the 3 ms of collapsing.
        base += Seconds(t0, ta) + Seconds(tb, t1);
        ours += Seconds(t2, t3) + Seconds(t4, t5);
        st.SetIterationTime(Seconds(t2, t3) + Seconds(t4, t5));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_SaveAndLoadLayout)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, whose constructor loads the platform plugin. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksChecked(argc, argv);
}

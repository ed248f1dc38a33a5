#include "kernel/forms/ToolBarCommits.h"

#include "kernel/controls/CrCombos.h"

#include <QKeyEvent>
#include <QLineEdit>

void CommitWhenConfirmed(QObject* Bar, TcrSpinEdit* Edit, const std::function<void(double)>& Handler,
                         QHash<QObject*, std::function<void()>>& Commits)
{
    const auto commit = [Edit, Handler] {
        const double value = Edit->AsDouble();
        if (value == Edit->property(ShownProperty).toDouble())
            return;
        Handler(value);
    };
    QObject::connect(Edit, &QLineEdit::editingFinished, Bar, commit);
    Commits.insert(Edit, commit);
    Edit->installEventFilter(Bar);
    for (TcrInlineEditButton* button : {Edit->UpButton(), Edit->DownButton()}) {
        const std::function<void()> step = button->OnClick;
        button->OnClick = [step, commit] {
            if (step)
                step();
            commit();
        };
    }
}

bool CommitOnEnter(const QHash<QObject*, std::function<void()>>& Commits, QObject* Watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    const auto commit = Commits.constFind(Watched);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || commit == Commits.cend())
        return false;
    (*commit)();
    return true;
}

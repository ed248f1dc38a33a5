#pragma once
// What the browser form tests read off a form and how they answer its value
// dialog: the ids of the rows shown, a status panel, the items of a menu,
// and the value dialog answered from a queue while the object lives.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <deque>
#include <functional>

namespace karbo::test {

// The first field of every row shown, top down.
inline QList<int> ShownIds(TBrowserDlg& Form)
{
    QList<int> ids;
    for (const auto& node : Form.IdaBrowser->RootNode()->Children)
        ids << Form.IdaBrowser->DataSource()->GetValue(Form.IdaBrowser->Row(node.get())->Record.data(), 0).toInt();
    return ids;
}

inline QString StatusPanel(TBrowserDlg& Form, int Index)
{
    return Form.stbBaseBrowser->Panels().Items(Index)->Text();
}

// The items of a menu: their texts, "-" for a separator.
inline QStringList MenuTexts(QMenu* Menu)
{
    QStringList texts;
    for (QAction* a : Menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The item of that text; null when there is none.
inline QAction* MenuItem(QMenu* Menu, const QString& Text)
{
    for (QAction* a : Menu->actions())
        if (!a->isSeparator() && a->text() == Text)
            return a;
    return nullptr;
}

// Answers the value dialog while it lives: each showing takes the next text
// (none left: Cancel) and records "title|label".
class TValueAnswers
{
public:
    std::deque<QString> Texts;
    QStringList Shown;
    static inline const QString Cancel = QStringLiteral("<cancel>");

    explicit TValueAnswers(std::deque<QString> Answers = {})
        : Texts(std::move(Answers)), FPrevious(TInputEditDlg::OnShownForTest)
    {
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            const auto* label = d.findChild<QLabel*>(QStringLiteral("Lab0"));
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            Shown << d.windowTitle() + u'|' + (label ? label->text() : QString()) + u'|' +
                         (edit ? edit->text() : QString());
            const QString a = Texts.empty() ? Cancel : Texts.front();
            if (!Texts.empty())
                Texts.pop_front();
            if (a == Cancel || !edit) {
                d.CancelBtn()->click();
                return;
            }
            edit->setText(a);
            d.OkBtn()->click();
            // A required row left empty keeps the dialog: it is cancelled.
            if (d.isVisible())
                d.CancelBtn()->click();
        };
    }
    ~TValueAnswers() { TInputEditDlg::OnShownForTest = FPrevious; }
    TValueAnswers(const TValueAnswers&) = delete;
    TValueAnswers& operator=(const TValueAnswers&) = delete;

private:
    std::function<void(TInputEditDlg&)> FPrevious;
};

} // namespace karbo::test

#pragma once
// A list of the membership pages of the user and group dialogs: dragging
// its entries starts by itself, it takes a drop only from its partner list
// and leaves the move to the dialog. Entries are "name=identifier" lines
// (kept in cMembershipLine) of which only the name is shown, sorted by the
// Czech collation.
//
// Main thread only.
#include <QCollator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <functional>

inline constexpr int cMembershipLine = Qt::UserRole + 1;

class TMembershipListWidget : public QListWidget
{
public:
    using QListWidget::QListWidget;
    // The object name of the list whose entries this one takes.
    QString Partner;
    std::function<void()> Dropped;

    // An entry of a "name=identifier" line.
    static QListWidgetItem* NewEntry(const QString& Line);
    // The identifier of an entry's line.
    static uint32_t EntryId(const QListWidgetItem* Item)
    {
        const QString line = Item->data(cMembershipLine).toString();
        return line.mid(line.lastIndexOf(QLatin1Char('=')) + 1).toUInt();
    }

protected:
    bool FromPartner(const QDropEvent* E) const
    {
        const QObject* source = E->source();
        return source && source != this && source->objectName() == Partner;
    }
    void dragEnterEvent(QDragEnterEvent* E) override
    {
        if (FromPartner(E))
            E->acceptProposedAction();
        else
            E->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* E) override
    {
        if (FromPartner(E))
            E->acceptProposedAction();
        else
            E->ignore();
    }
    void dropEvent(QDropEvent* E) override
    {
        if (!FromPartner(E)) {
            E->ignore();
            return;
        }
        // The dialog moves the entries; the source must not remove them too.
        E->setDropAction(Qt::IgnoreAction);
        E->accept();
        if (Dropped)
            Dropped();
    }
};

namespace membershiplist_detail {
class TCzechItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& Other) const override
    {
        static const QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
        return collator.compare(text(), Other.text()) < 0;
    }
};
} // namespace membershiplist_detail

inline QListWidgetItem* TMembershipListWidget::NewEntry(const QString& Line)
{
    auto* item = new membershiplist_detail::TCzechItem(Line.left(Line.lastIndexOf(QLatin1Char('='))));
    item->setData(cMembershipLine, Line);
    return item;
}

#pragma once
// The checked combo box: a read-only edit with a drop-down button that drops
// a list of check boxes; the edit shows the checked items' captions joined by
// ",", in the order they were checked, and the caller can take the same list
// quoted for a query.
#include "kernel/controls/ColorProfile.h"

#include <QFrame>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

enum TCHBQuoteStyle { qsNone, qsSingle, qsDouble };

class TCheckedComboBox : public QFrame
{
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TCheckedComboBox(QWidget* Parent = nullptr);
    ~TCheckedComboBox() override;

    QStringList Items() const { return FItems; }
    // Copies the list (sorted when Sorted); the text empties and no item
    // stays checked.
    void SetItems(const QStringList& Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TCHBQuoteStyle QuoteStyle() const { return FQuoteStyle; }
    void SetQuoteStyle(TCHBQuoteStyle Value) { FQuoteStyle = Value; }
    int CheckedCount() const { return int(FOrder.size()); }
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // Only 6 to 10 are taken.
    int DropDownLines() const { return FDropDownLines; }
    void SetDropDownLines(int Value);
    TColor NotFocusColor() const { return FNotFocusColor; }
    void SetNotFocusColor(TColor Value);
    QString CapSelectAll() const { return FCapSelAll; }
    void SetCapSelectAll(const QString& Value) { FCapSelAll = Value; }
    QString CapDeSelectAll() const { return FCapDeselAll; }
    void SetCapDeSelectAll(const QString& Value) { FCapDeselAll = Value; }

    // False for an index outside the list.
    bool Checked(int Index) const;
    // Checking adds the caption to the text, unchecking removes it; a caption
    // that does not fit leaves the item unchecked.
    void SetChecked(int Index, bool Value);
    bool IsChecked(int Index) const { return Checked(Index); }
    // The shown text (qsNone) or its entries quoted for a query, every quote
    // character inside an entry doubled.
    QString GetText() const;
    // The edit's text.
    QString Text() const;
    void Clear();
    void SetCheckedAll(QObject* Sender = nullptr);
    void SetUnCheckedAll(QObject* Sender = nullptr);

    // Drops the list down as a click on the button does.
    void DropDown();
    void CloseUp();
    bool DroppedDown() const;

    QLineEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }
    QListWidget* ListBox() const { return FListBox; }
    QWidget* DropDownWindow() const { return FPrivForm; }
    QMenu* PopupMenu() const { return FPopup; }

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnClick;

    // The longest text the edit holds.
    static constexpr int MaxTextLength = 255;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Adds Index to the checked ones; false (with the message) when its
    // caption does not fit.
    bool addChecked(int Index);
    bool removeChecked(int Index);
    void showText();
    void fillList();
    void listItemChanged(QListWidgetItem* Item);
    void adjustLayout();
    void setEditColor(TColor Color);
    void changed();

    QLineEdit* FEdit;
    QToolButton* FButton;
    QStringList FItems;
    QWidget* FPrivForm;
    QListWidget* FListBox;
    QMenu* FPopup;
    QAction* FSelectAll;
    QAction* FDeSelectAll;
    QString FCapSelAll;
    QString FCapDeselAll;
    TColor FNotFocusColor = clWhite;
    bool FSorted = false;
    TCHBQuoteStyle FQuoteStyle = qsNone;
    int FColumns = 0;
    int FDropDownLines = 6;
    // The checked items in the order they were checked.
    std::vector<int> FOrder;
    bool FFilling = false;
};

/*
 * Shows one code of a code book in a combo box and lets the user pick another from the active
 * items under a parent code. When a setter changes the book, parent or code, RefreshItem reduces
 * the list to a single line for the current value; DropDown replaces it with the choices on
 * entering or opening the box. A pick goes through Change, which turns the text back into a code.
 * FValid links these steps and decides whether the value appears in red.
 */
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookTypes.h"

#include <QFocusEvent>

namespace {

// The texts of a value that cannot be shown from the code book.
const QString NoDatabase = QStringLiteral("chybí propojení na databázi");
const QString NoName = QStringLiteral("číselník nezadán!");
const QString EmptyBook = QStringLiteral("číselník nenaplněn!");

// The colour of a line whose value is not an active item.
const QColor InvalidColor(Qt::red);

} // namespace

TcrCodeBook::TcrCodeBook(QWidget* Parent) : TcrCodeBookBase(Parent)
{
    FPictureHint = true;
    // The activated signal comes from the user's choice only, so filling the list or setting the
    // index in code does not run Change.
    connect(this, &QComboBox::activated, this, [this](int Index) { Change(Index); });
    Loaded();
}

void TcrCodeBook::SetCodeBookName(const QString& Value)
{
    if (FCodeBookName == Value)
        return;
    FCodeBookName = Value;
    RefreshItem();
}

void TcrCodeBook::SetParentCode(int64_t Value)
{
    if (FParentCode == Value)
        return;
    FParentCode = Value;
    RefreshItem();
}

void TcrCodeBook::SetCode(int64_t Value)
{
    if (FCode == Value)
        return;
    FCode = Value;
    RefreshItem();
}

bool TcrCodeBook::CodeExists(int64_t Code) const
{
    return CodeBookThreadMgr && CodeBookThreadMgr->GetCodeExists(FCodeBookName, Code);
}

void TcrCodeBook::Loaded()
{
    AdjustHeight();
    UpdateStateColor();
}

void TcrCodeBook::AdjustHeight() { setFixedHeight(CrEditHeight(font())); }

// The manager is used here without a null test, so callers must have made sure that it exists.
void TcrCodeBook::SetActiveHint(const QString& Caption, const QString& Text)
{
    const QString plain = Caption + QStringLiteral(": ") + Text + QStringLiteral(", kód: ") + QString::number(FCode);
    if (FPictureHint && CodeBookThreadMgr->GetIsPicture(FCodeBookName, FCode))
        // The picture hint window shows the item's picture for this text.
        SetHintMarkup(*this, QStringLiteral("%CODEBOOK:") + FCodeBookName + u':' + QString::number(FCode), plain);
    else
        SetHintMarkup(*this, plain);
}

void TcrCodeBook::SetValid(bool Value)
{
    FValid = Value;
    // Line 0 is the current value's own line whenever the value is not valid.
    if (count() > 0)
        setItemData(0, FValid ? QVariant() : QVariant(InvalidColor), Qt::ForegroundRole);
    UpdateStateColor();
}

void TcrCodeBook::RefreshItem()
{
    // Rebuilding the list would otherwise emit index changes to listeners. The previous blocking
    // state is restored at the end, so a caller's own block survives.
    const bool blocked = blockSignals(true);
    clear();
    QString line, hint;
    bool valid = false;
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    if (!mgr)
        line = NoDatabase;
    else if (FCodeBookName.isEmpty())
        line = NoName;
    else {
        const QString caption = mgr->GetCodeBookCaption(FCodeBookName);
        const QString code = QString::number(FCode);
        if (mgr->GetTotalCount(FCodeBookName) == 0) {
            line = EmptyBook;
            hint = QStringLiteral("číselník ") + caption + QStringLiteral(" neobsahuje ani jedinou položku!");
        } else if (!mgr->GetCodeExists(FCodeBookName, FCode)) {
            line = code + QStringLiteral(" - ???");
            hint = caption + QStringLiteral(", kód: ") + code + QStringLiteral(" - není v číselníku");
        } else if (!mgr->GetActive(FCodeBookName, FCode)) {
            // An inactive item still has its text, so the text is shown while valid stays false
            // and the line turns red.
            line = mgr->GetText(FCodeBookName, FCode);
            hint = caption + QStringLiteral(": kód: ") + code + QStringLiteral(" - není aktivní");
        } else {
            valid = true;
            line = mgr->GetText(FCodeBookName, FCode);
        }
    }
    addItem(line);
    if (valid)
        SetActiveHint(mgr->GetCodeBookCaption(FCodeBookName), line);
    else
        SetHintMarkup(*this, hint);
    setCurrentIndex(0);
    SetValid(valid);
    blockSignals(blocked);
    update();
}

void TcrCodeBook::DropDown()
{
    // The handler runs before anything is read, so it can still set the book, parent or code for
    // the list about to be built.
    if (OnDropDown)
        OnDropDown(this);
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    // With nothing to offer, the line explaining why is left in place.
    if (!mgr || FCodeBookName.isEmpty() || mgr->GetTotalCount(FCodeBookName) == 0)
        return;
    const bool blocked = blockSignals(true);
    clear();
    int current = -1;
    // A value the user may not pick again stays shown as the first line.
    if (!mgr->GetCodeExists(FCodeBookName, FCode) || !mgr->GetActive(FCodeBookName, FCode)) {
        addItem(mgr->GetText(FCodeBookName, FCode));
        current = 0;
    }
    const int n = mgr->GetCount(FCodeBookName, FParentCode);
    for (int i = 0; i < n; ++i) {
        const int64_t code = mgr->GetCodeAtPos(FCodeBookName, FParentCode, i);
        if (!mgr->GetActive(FCodeBookName, code))
            continue;
        // List rows and code-book positions can differ because inactive items are skipped. For A,
        // inactive B and C, item C has position 2 but row 1, or row 2 below an extra first line;
        // hence the current row is taken from count().
        addItem(mgr->GetTextAtPos(FCodeBookName, FParentCode, i));
        if (code == FCode)
            current = count() - 1;
    }
    setCurrentIndex(current);
    SetValid(FValid);
    blockSignals(blocked);
}

void TcrCodeBook::Change(int Index)
{
    IReadCodeBookMgr* mgr = CodeBookThreadMgr.get();
    if (Index >= 0 && mgr) {
        // The pick is resolved by its text because the row number is no position in the code book.
        const QString text = itemText(Index);
        FCode = mgr->GetCode(FCodeBookName, FParentCode, text, 0);
        SetValid(mgr->GetActive(FCodeBookName, FCode));
        SetActiveHint(mgr->GetCodeBookCaption(FCodeBookName), text);
    }
    if (OnChange)
        OnChange(this);
}

void TcrCodeBook::showPopup()
{
    // The list must be complete before the base class opens it.
    DropDown();
    TcrCodeBookBase::showPopup();
}

void TcrCodeBook::focusInEvent(QFocusEvent* e)
{
    TcrCodeBookBase::focusInEvent(e);
    // Entering the control, not the focus coming back from its own list or
    // from another window.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        DropDown();
}

void TcrCodeBook::ApplyStateColor()
{
    TcrCodeBookBase::ApplyStateColor();
    // The closed box shows its current line in the invalid colour unless it
    // has the focus, as the list shows line 0.
    const QColor text = !FValid && currentIndex() == 0 && !hasFocus()
                            ? InvalidColor
                            : QPalette().color(QPalette::Text);
    // Setting an equal palette again is skipped, which spares needless change events.
    if (palette().color(QPalette::Active, QPalette::Text) == text &&
        palette().color(QPalette::Inactive, QPalette::Text) == text)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Text, text);
    p.setColor(QPalette::Inactive, QPalette::Text, text);
    setPalette(p);
}

void RegisterCodeBookPicker()
{
    // The input dialog creates its code-book field through this factory, so registration has to
    // come before the first dialog that needs one.
    TInputEditDlg::CodeBookFactory = [](QWidget* Parent) -> TcrCodeBookBase* { return new TcrCodeBook(Parent); };
}

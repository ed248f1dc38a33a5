#pragma once
// The value-entry dialog used wherever one or a few values are asked for
// without a dialog of their own: rows of caption, input control and units,
// each bound to one of the caller's variables, written back only when OK is
// pressed and no required row is empty.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/BaseForm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <cstdint>
#include <functional>
#include <vector>

class QFrame;
class QPainter;
class QPushButton;
class TColorPaletteButton;

// Called when the button of a combo-edit row is pressed, with the row's text;
// true: the edited text replaces it.
using TOnComboEdit = std::function<bool(QString& Value)>;
// Paints entry Index of a style row into Rect (State: selected, focused...).
using TStyleDrawItem = std::function<void(QPainter& Painter, int Index, const QRect& Rect, QStyle::State State)>;

// The code-book picker as the dialog uses it: the code book's name is set
// first, then the code; the chosen code is read back (0: none). The picker
// itself lives with the code books and registers its factory.
class TcrCodeBookBase : public TcrCustomComboBox
{
public:
    explicit TcrCodeBookBase(QWidget* Parent = nullptr) : TcrCustomComboBox(Parent) {}
    virtual void SetCodeBookName(const QString& Value) = 0;
    virtual void SetCode(int64_t Value) = 0;
    virtual int64_t Code() const = 0;
};
using TCodeBookFactory = std::function<TcrCodeBookBase*(QWidget* Parent)>;

enum TInputParam { ipReadOnly = 1, ipUpperCase = 2, ipBold = 4, ipRequired = 8, ipFocused = 16, ipNumeric = 32 };
using TInputParams = unsigned;

class TInputEditDlg : public TxForm
{
    Q_OBJECT

public:
    // The owner is ignored: the dialog always belongs to the main window.
    explicit TInputEditDlg(QWidget* Owner = nullptr);
    ~TInputEditDlg() override;

    void AddString(const QString& Title, int Width, QString& Value, int MaxLength, TInputParams Params,
                   QChar PasswordChar = QChar(), const QString& Hint = QString());
    // 8-bit text: typing refuses a character that has no windows-1250 byte.
    void AddString(const QString& Title, int Width, QByteArray& Value, int MaxLength, TInputParams Params,
                   QChar PasswordChar = QChar(), const QString& Hint = QString());
    // Short text: at most 255 characters of windows-1250.
    void AddShortString(const QString& Title, int Width, QByteArray& Value, int MaxLength, TInputParams Params,
                        QChar PasswordChar = QChar(), const QString& Hint = QString());
    void AddInteger(const QString& Title, int Width, int32_t& Value, int32_t MinValue, int32_t MaxValue,
                    int32_t Increment, const QString& Units, TInputParams Params);
    void AddLongint(const QString& Title, int Width, int32_t& Value, int32_t MinValue, int32_t MaxValue,
                    int32_t Increment, const QString& Units, TInputParams Params)
    {
        AddInteger(Title, Width, Value, MinValue, MaxValue, Increment, Units, Params);
    }
    void AddWord(const QString& Title, int Width, uint16_t& Value, uint16_t MinValue, uint16_t MaxValue,
                 int32_t Increment, const QString& Units, TInputParams Params);
    void AddByte(const QString& Title, int Width, uint8_t& Value, uint8_t MinValue, uint8_t MaxValue,
                 int32_t Increment, const QString& Units, TInputParams Params);
    void AddInt64(const QString& Title, int Width, int64_t& Value, int64_t MinValue, int64_t MaxValue,
                  int64_t Increment, const QString& Units, TInputParams Params);
    void AddCardinal(const QString& Title, int Width, uint32_t& Value, uint32_t MinValue, uint32_t MaxValue,
                     int32_t Increment, const QString& Units, TInputParams Params);
    void AddFloat(const QString& Title, int Width, double& Value, int DecimalPlaces, double MinValue,
                  double MaxValue, double Increment, const QString& Units, TInputParams Params);
    void AddDate(const QString& Title, TDateTime& Value, TInputParams Params);
    void AddTime(const QString& Title, TDateTime& Value, TInputParams Params);
    void AddCombo(const QString& Title, int Width, int32_t& Value, const QStringList& Items, TInputParams Params);
    void AddCombo(const QString& Title, int Width, uint8_t& Value, const QStringList& Items, TInputParams Params);
    void AddMemo(const QString& Title, int Width, int Height, QString& Value, TInputParams Params);
    void AddMemo(const QString& Title, int Width, int Height, QByteArray& Value, TInputParams Params);
    void AddCheck(const QString& Title, bool& Value, TInputParams Params);
    // A palette index: a spin edit and a palette button kept in step.
    void AddPaletteColor(const QString& Title, int32_t& Value, const TPalette& Palette, TInputParams Params);
    // Count entries painted by DrawItem; the chosen index is returned.
    void AddStyle(const QString& Title, int Width, int32_t& Value, int Count, TStyleDrawItem DrawItem,
                  TInputParams Params);
    void AddComboEdit(const QString& Title, int Width, QString& Value, TOnComboEdit OnEdit, bool AllowUserInput,
                      int MaxLength, TInputParams Params);
    // Raises "TInputEditDlg.AddCodeBook: code-book picker not available"
    // while no factory is registered.
    void AddCodeBook(const QString& Title, int Width, const QString& CodeBookName, int64_t& Code,
                     TInputParams Params);
    static TCodeBookFactory CodeBookFactory;
    void AddRadio(const QString& Title, int Width, bool& Value, const QString& Caption, TInputParams Params);

    // Sets the caption and the placement section of that caption, shows the
    // dialog modally; true for OK. The caller frees the dialog.
    bool Execute(const QString& DlgTitle);

    // One-row dialogs: created, run and freed (also when an exception passes).
    static bool Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, QString& Value,
                        int MaxLength, TInputParams Params, QChar PasswordChar = QChar());
    static bool Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, QByteArray& Value,
                        int MaxLength, TInputParams Params, QChar PasswordChar = QChar());
    static bool Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, int32_t& Value,
                        int32_t MinValue, int32_t MaxValue, int32_t Increment, const QString& Units,
                        TInputParams Params);
    static bool Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, int64_t& Value,
                        int64_t MinValue, int64_t MaxValue, int64_t Increment, const QString& Units,
                        TInputParams Params);
    static bool Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, double& Value,
                        int DecimalPlaces, double MinValue, double MaxValue, double Increment,
                        const QString& Units, TInputParams Params);
    static bool ExecuteDate(const QString& DlgTitle, const QString& Title, TDateTime& Value, TInputParams Params);
    static bool ExecuteTime(const QString& DlgTitle, const QString& Title, TDateTime& Value, TInputParams Params);
    static bool ExecuteMemo(const QString& DlgTitle, const QString& Title, int FieldWidth, int FieldHeight,
                            QString& Value, TInputParams Params);
    static bool ExecutePaletteColor(const QString& DlgTitle, const QString& Title, int32_t& Value,
                                    const TPalette& Palette, TInputParams Params);
    static bool ExecuteMemo(const QString& DlgTitle, const QString& Title, int FieldWidth, int FieldHeight,
                            QByteArray& Value, TInputParams Params);

    // Answers a dialog once it is on screen, in place of a person (tests and
    // scripted runs). Empty: the dialog waits for the user.
    static std::function<void(TInputEditDlg&)> OnShownForTest;

    int RowCount() const { return int(FFields.size()); }
    QWidget* RowControl(int Row) const;
    QPushButton* OkBtn() const { return FOkBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }
    QFrame* Panel1() const { return FPanel; }
    bool Resizeable() const { return FResizeable; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TField {
        // Whether the control's current value counts as empty.
        std::function<bool()> IsEmpty;
        // Stores the control's value into the caller's variable.
        std::function<void()> Store;
        TInputParams Params = 0;
        // The row's caption, which the message of an empty required row names.
        QString Title;
        // Whether an empty required row stops OK.
        bool CanBlock = false;
    };

    int NextTop() const;
    void AddRow(const QString& Title, QWidget* Control, TInputParams Params, TField Field, bool Numeric,
                const QString& Units);
    template <class T>
    void AddWhole(const QString& Title, int Width, T& Value, T MinValue, T MaxValue, double Increment,
                  const QString& Units, TInputParams Params, bool Real);
    void AddText(const QString& Title, int Width, int MaxLength, TInputParams Params, QChar PasswordChar,
                 const QString& Hint, const QString& Text, bool Ansi, std::function<void(const QString&)> Store);
    void AddMemoText(const QString& Title, int Width, int Height, const QString& Text, TInputParams Params, bool Ansi,
                     std::function<void(const QString&)> Store);
    TcrComboBox* AddComboRow(const QString& Title, int Width, int Current, const QStringList& Items,
                                   TInputParams Params, std::function<void(int)> Store);
    TcrNumericEdit* NewNumericEdit(int Width, double Increment, TInputParams Params, TNumberType NumberType);
    void LayoutRows();
    void OkClick();

    std::vector<TField> FFields;
    bool FResizeable = false;
    // The dialog's and the first control's sizes when laid out: a sizeable
    // dialog stretches that control by what the dialog grew.
    QSize FLaidOutSize;
    QSize FFirstControlSize;
    QFrame* FPanel;
    QFrame* FButtons;
    QPushButton* FOkBtn;
    QPushButton* FCancelBtn;
};

#pragma once
// The universal configuration page. A service's activation handler declares
// the page's items cell by cell (20 rows, 2 columns); the page creates each
// item's value-state indicator, caption and editors, lays them out, shows
// the stored values, marks an item changed when the user edits it, checks
// scale ranges, and writes back only the marked items.
//
// Controls are named by a prefix and the item number n = row * 2 + column:
// "VS" indicator, "CPT" caption, "ED" editor, "ED<n>b" second editor,
// "LB" units, "LB<n>b" second label, "ED<n>_<k>" option or button k; every
// control carries n as its "Tag" property. Main thread only.
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/CfgFrame.h"

#include <QColor>
#include <QHash>
#include <QVariant>
#include <array>
#include <functional>

class QColorDialog;
class QPainter;
class QRect;
class TValueState;
class TcrComboEdit;
class QButtonGroup;
class TcrNumericEdit;

// One cell of the page.
struct TCfgUniItem
{
    TWindowCheck WinCheck{};
    QStringList Signs;
    TCfgMapSizeRange MapSizeRange = msrUnlimited;
    TCfgUniType UniType = cutNone;
    QString Name;
    QVariant Default;
    TCfgOnComboEdit OnComboEdit;
    int32_t ButtonsCount = 0;
    TGetPalette GetPalette;
    int64_t CodeValue = 0;
    TCfgOnCodeShow OnCodeShow;
    TCfgOnCodeEdit OnCodeEdit;
    // A memo's stored text and the text it was shown as, so that an
    // unedited memo writes back exactly what it read.
    QString MemoStored;
    QString MemoShown;
    // A masked text (a password) is kept enciphered in the store.
    bool Secret = false;
};

// Paints the sample of style Index into Rect of a style list.
using TStyleSamplePainter = std::function<void(QPainter* Canvas, const QRect& Rect, int Index)>;

class TCfgUniFrm : public TCfgFrame, public virtual ICfgUniFrame
{
    Q_OBJECT

public:
    static constexpr int RowCount = 20;
    static constexpr int ColumnCount = 2;
    // The width the page is designed for; the host may widen it before the
    // first activation.
    static constexpr int DesignWidth = 600;

    explicit TCfgUniFrm(QWidget* Owner = nullptr);
    ~TCfgUniFrm() override;

    // ---- ICfgUniFrame -----------------------------------------------------
    void Check(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               bool Default) override;
    void WindowCheck(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                     bool Default) override;
    void ScaleRange(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    const TMapScaleRange& Default) override;
    void Radio(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               const QStringList& Items, int Default) override;
    void Combo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
               const QStringList& Items, int Width, int Default) override;
    void ComboButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Hints, int Default) override;
    void ComboList(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   const QStringList& Items, int Width, const QString& Default) override;
    void ComboEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   const TCfgOnComboEdit& OnEdit, int Width, const QString& Default, bool AllowUserInput) override;
    void CodeEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  const TCfgOnCodeShow& OnShow, const TCfgOnCodeEdit& OnEdit, int Width, int64_t Default) override;
    void CheckGroup(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    const QStringList& Items, const QStringList& Signs, const QString& Default) override;
    void GroupButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Signs, const QStringList& Hints,
                      const QString& Default) override;
    void Float(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, double Min,
               double Max, double Increment, int DecimalPlaces, int Width, const QString& Units,
               double Default) override;
    void Numeric(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Min,
                 int Max, int Increment, int Width, const QString& Units, int Default) override;
    void Date(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Width,
              TDateTime Default) override;
    void Text(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int TextLength,
              int Width, bool Password, const QString& Default) override;
    void Memo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int TextLength,
              int Width, int Height, const QString& Default) override;
    void MapSize(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 TCfgMapSizeRange Range, const TMapSize& Default) override;
    void McColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 uint32_t Default, bool EnableOpacity) override;
    void HatchStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                    TMCHatchStyle Default) override;
    void DashStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                   TMCDashStyle Default) override;
    void PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const TPalette& Palette, TPaletteColor Default) override;
    // The same with a supplier asked at every load.
    void PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const TGetPalette& GetPalette, TPaletteColor Default);
    void Opacity(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                 TOpacity Default) override;
    void MapAngle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  float Default) override;
    void FontName(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                  const QString& Default) override;
    void Directory(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint, int Width,
                   const QString& Default) override;

    // ---- the page protocol --------------------------------------------------
    void Activate() override;
    void Load(const IMapCfgStoragePtr& Cfg) override;
    void Default(const IMapCfgStoragePtr& Cfg) override;
    void Select() override;
    void Save(const IMapCfgStoragePtr& Cfg) override;
    // Every scale range whose both limits are set needs lower < upper; the
    // last failing one gives Focus.
    bool Validate(QWidget*& Focus, QString& Msg) override;

    // The control of that name (compared without regard to case); null when
    // the page has none.
    QWidget* FindControl(const QString& Name) const;
    const TCfgUniItem& Item(int Row, int Column) const { return FParams[Row][Column]; }
    // The indicator of the item in that cell; null for an empty cell.
    TValueState* Indicator(int Row, int Column) const;
    // The height the last activation gave the page.
    int MaxHeight() const { return FMaxHeight; }

    // 0 unchecked (no window), 1 checked (all four), 2 grayed (some).
    int WindowCheckState(int Row, int Column) const;

    // The colour dialog's run (tests answer it); true when confirmed.
    static std::function<bool(QColorDialog& Dialog)> ExecColorDialog;
    // Asks for a folder, starting at Current; empty when cancelled.
    static std::function<QString(QWidget* Parent, const QString& Current)> SelectFolder;
    // The style samples of the dash and hatch lists, installed by the library
    // that draws map styles; without them the lists show the style numbers.
    static TStyleSamplePainter DashStyleSample;
    static TStyleSamplePainter HatchStyleSample;

    // The custom colours of a colour dialog as comma text ("ColorA=RRGGBB"
    // with red in the low byte, up to "ColorP"), and back.
    static QString CustomColorsToText();
    static void TextToCustomColors(const QString& Text);

private:
    struct TCell
    {
        int Row;
        int Column;
        int n() const { return Row * 2 + Column; }
    };

    void AddItem(TCfgUniType Kind, int Row, int Column, const QColor& CaptionColor, const QVariant& Default,
                 const QString& Caption, const QString& Name, const QString& Hint);
    static QString ControlName(const QString& Prefix, int Row, int Column);
    int NextGroupIndex() { return ++FGroupIndex; }
    void PlaceControl(int Row, int Column, int Left, int Top);
    template <class T>
    T* NewControl(const QString& Name, int Row, int Column, const QString& Hint);
    // A numeric edit, a spin edit when it has an increment; its changes
    // mark the item unless Notify is false.
    struct TNumberLook
    {
        TNumberType Type;
        int Decimals;
        QVariant Min; // Null: no limit
        QVariant Max;
        double Increment;
        int Width;
        Qt::Alignment Alignment;
    };
    TcrNumericEdit* NewNumber(const QString& Name, int Row, int Column, const QString& Hint, const TNumberLook& Look,
                              bool Notify = true);
    // The combo edit of the cell; its button runs OnButton.
    TcrComboEdit* NewButtonEdit(int Row, int Column, const QString& Hint, int Width, bool AllowUserInput,
                                const std::function<void()>& OnButton);
    // The speed buttons of the cell, in Group (null: each its own group).
    void NewSpeedButtons(int Row, int Column, const QList<int>& Images, const QStringList& Hints, QButtonGroup* Group);
    void NewLabel(const QString& Name, int Row, int Column, const QString& Text, const QString& Hint);
    void AddStyleCombo(int Row, int Column, const QString& Hint, const TStyleSamplePainter* Painter, int Count);
    void LoadItem(const IMapCfgStoragePtr& Cfg, int Row, int Column, bool Stored);
    void SaveItem(const IMapCfgStoragePtr& Cfg, int Row, int Column);
    void ItemChange(int n);
    void WindowCheckClick(int Row, int Column);
    void ComboEditButtonClick(int Row, int Column);
    void CodeEditButtonClick(int Row, int Column);
    void DirectoryButtonClick(int Row, int Column);
    void MapSizeUnitClick(int Row, int Column);
    void PaletteIndexChange(int Row, int Column);
    void PaletteButtonChange(int Row, int Column);
    void ColorPickerButtonClick(int Row, int Column);
    // The buttons or options "ED<n>_<k>" of the cell, in k order.
    template <class T>
    QList<T*> Options(int Row, int Column) const;
    // Sets the states of a group of buttons, none down allowed.
    template <class T>
    static void SetDownStates(const QList<T*>& Buttons, const std::function<bool(int)>& Down);
    void ForEachItem(const std::function<void(int Row, int Column)>& Fn) const;

    std::array<std::array<TCfgUniItem, ColumnCount>, RowCount> FParams;
    std::array<int, ColumnCount> FTab{};
    int FMaxHeight = 0;
    bool FUpdate = false;
    int FGroupIndex = 0;
    QHash<QString, QWidget*> FControls; // by lower-case name
    QColorDialog* ColorDlg = nullptr;
};

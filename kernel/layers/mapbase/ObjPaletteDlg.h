#pragma once
// TfrmObjPalette, "Editor palety": the colour palette of a map base or DSPS
// pile table or of a graphic file, shown as a matrix of cells. The user
// inserts, removes, changes, renames and reorders colours, loads a standard
// palette or a palette file, and saves. For a graphic file saving offers a
// colour correction: every drawing object and definition gets for each of
// its colours the index of the nearest colour of the new palette, so that
// the file looks as it did.
//
// The correction runs as one transaction of the file's database: the
// palette and the indexes of every object that uses it are one whole, so
// an interrupted or failed correction leaves every object as it was (the
// new palette stays stored). The palette object stays locked ("editace")
// while the editor is open. Main thread only.
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

// The matrix of a palette's colours: square cells of CellSize pixels in
// rows of the palette's column count, a Margin around them; the cell under
// the pointer raised, the selected cell sunken. Dragging the selected cell
// onto another swaps the two colours.
class TObjPaletteMatrix : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CellSize = 18;
    static constexpr int Margin = 2;

    explicit TObjPaletteMatrix(QWidget* Owner = nullptr);

    void SetPalette(TObjPalette* Palette) { FPalette = Palette; }
    // The colour at a point of the image; -1 for none.
    int IndexAt(const QPoint& P) const;
    // The image's size for the palette's count and column count.
    QSize ImageSize() const;
    // The hint of a colour: "index - name $rrggbb".
    QString HintOf(int Index) const;

    int SelectIndex = -1;
    int HoverIndex = -1;

    // A left click selected Index.
    std::function<void(int Index)> OnSelect;
    // A drag of From was dropped on To.
    std::function<void(int From, int To)> OnSwap;
    std::function<void(int Index)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TObjPalette* FPalette = nullptr;
    int FDragFrom = -1;
    bool FDragging = false;
};

class TfrmObjPalette : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmObjPalette(QWidget* Owner = nullptr);
    ~TfrmObjPalette() override;

    // Edits the palette of TableName in DatabaseName; true after OK.
    static bool Execute(TLayerType LayerType, const QString& DatabaseName, const QString& Password,
                        const QString& TableName);
    static inline const QString PaletteFileFilter = QStringLiteral("Paleta barev (*.pal)|*.pal");
    static inline const QString PaletteSection = QStringLiteral("Palette");

    // Opens the palette; false (after its message or the No answer) when
    // there is nothing to edit.
    bool OpenPalette(const QString& DatabaseName, const QString& Password, const QString& TableName);
    // Writes the palette back, with the correction question for a graphic
    // file that had a palette.
    void SavePalette();
    // The correction of every object from the old to the new palette, in
    // one transaction; false when it was interrupted or failed (nothing of
    // it kept).
    bool CorrectColors();

    // ---- the commands ----
    void ChangeColor();
    void InsertColor();
    void RemoveColor();
    void RenameColor();
    void LoadStandard();
    void LoadStandard16();
    // False (after the message) when the file could not be written; an
    // older file of that name stays.
    bool SavePaletteFile(const QString& FileName);
    bool LoadPaletteFile(const QString& FileName);
    void ColorList();
    // Moves the selection one colour on (the Left arrow key).
    void SelectNext();
    void SetColumns(int Count);
    void Select(int Index);
    void Swap(int From, int To);

    // The page of the report "Seznam barev".
    QStringList ColorListBody() const;
    // Hue, saturation and lightness on the scale 0..240.
    static void ColorToHSL(uint32_t Color, int& H, int& S, int& L);

    // Run with the page instead of the report window (tests).
    static std::function<void(const QStringList& Body)> ReportShown;
    // The colour dialog, replaced in tests; empty: the resource module's.
    static std::function<bool(QColor& Color)> SelectColor;

    TLayerType FLayerType = ltGrf;
    QString FDatabaseName, FPassword, FTableName;
    std::shared_ptr<TObjPalette> FObjPalette;
    std::shared_ptr<TObjPalette> FOldPalette;
    IPileFilePtr FPileFile;
    IGrfFilePtr FGrfFile;

    TObjPaletteMatrix* Matrix = nullptr;
    QScrollArea* pgsColorMatrix = nullptr;
    QFrame* Preview = nullptr;
    QLabel* IndexLbl = nullptr;
    QLineEdit *edtR = nullptr, *edtG = nullptr, *edtB = nullptr;
    QLineEdit *edtH = nullptr, *edtS = nullptr, *edtL = nullptr;
    QLabel* ColumnsLbl = nullptr;
    QToolButton* btnLessColumns = nullptr;
    QToolButton* btnMoreColumns = nullptr;
    QPushButton* ToolsBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StatusCount = nullptr;
    QLabel* StatusColumns = nullptr;
    QMenu* ToolsMnu = nullptr;
    QAction *actChange = nullptr, *actInsert = nullptr, *actRemove = nullptr, *actRename = nullptr;
    QAction *actStandard = nullptr, *actStandard16 = nullptr, *actSaveFile = nullptr, *actLoadFile = nullptr,
            *actList = nullptr;
    QTimer HoverTimer;

    // After every change of the palette or the column count.
    void PaletteChanged();
    void UpdateControls();

public:
    // Runs modally through the resource module, which tests answer.
    bool DoExecute() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool AskColor(QColor& Color);
};

// Registers "TfrmObjPalette" (parameters "LayerType", "DatabaseName",
// "TableName", "Password"; the answer is Execute's).
void RegisterObjPaletteDlg();

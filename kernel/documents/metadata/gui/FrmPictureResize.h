#pragma once
// The new size of pictures ("Změna rozměru obrázku"), in pixels or in
// percent, with the aspect ratio kept or not; each unit keeps its own last
// width and height with the dialog's placement, also when the dialog is
// cancelled. Resize applies such a size to one picture, keeping its type
// (and a JPEG picture's metadata). Main thread only.
#include "kernel/base/PictureIntf.h"
#include "kernel/forms/BaseForm.h"

#include <memory>

class IGdiPicture;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

enum TPictureResizeUnits { pruPixel, pruPercent };

class TfrmPictureResize : public TxForm
{
    Q_OBJECT

public:
    TfrmPictureResize();
    ~TfrmPictureResize() override;

    // True on OK with the values chosen.
    static bool Execute(int& Width, int& Height, bool& KeepAspect, TPictureResizeUnits& Unit);
    // Resizes the picture in place: pixels with the aspect kept zoom the
    // longer side to the longer of Width and Height, pixels without it give
    // exactly Width x Height, percent scales each side by its own share.
    // False, with the picture as it was, when a side would come below one
    // pixel: a picture of no pixels would replace the photo.
    static bool Resize(IGdiPicture& Picture, int Width, int Height, bool KeepAspect, TPictureResizeUnits Unit,
                       TJpegQuality JpegQuality);
    // The size Resize gives a picture of that size.
    static QSize NewSize(const QSize& Picture, int Width, int Height, bool KeepAspect, TPictureResizeUnits Unit);

    void cmbUnitChange();
    void edtWidthChange();
    void edtHeightChange();
    void edtSave();

    TPictureResizeUnits Unit() const { return FUnit; }
    bool Lock() const { return FLock; }
    int WidthValue() const { return FWidth; }
    int HeightValue() const { return FHeight; }

    QLabel* lblWidthUnit = nullptr;
    QLabel* lblHeightUnit = nullptr;
    QSpinBox* edtWidth = nullptr;
    QSpinBox* edtHeight = nullptr;
    QToolButton* sbtLock = nullptr;
    QComboBox* cmbUnit = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void UpdateControls();
    void LinkedChange(QSpinBox* Changed, QSpinBox* Other, int Stored, int StoredOther);
    void ReadUnit(TCustomIniFile* Ini, const QString& Section);
    void WriteUnit(TCustomIniFile& Ini, const QString& Section) const;

    bool FUpdating = false;
    TPictureResizeUnits FUnit = pruPixel;
    bool FLock = true;
    int FWidth = 1024;
    int FHeight = 768;
    // The values each unit had when last left (none stored yet: the defaults).
    int FUnitWidth[2] = {1024, 100};
    int FUnitHeight[2] = {768, 100};
};

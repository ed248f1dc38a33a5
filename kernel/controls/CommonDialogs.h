#pragma once
// The common dialogs that the program shares: a file dialog that holds to
// the options it was set up with whatever dialog the desktop shows, and a
// colour dialog that offers only the standard colours.
#include "kernel/base/Set.h"

#include <QColor>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QFrame;

// Qt's name filters ("Bitmaps (*.bmp)") of a "text|masks|text|masks|" filter.
QStringList FilterToNameFilters(const QString& Filter);

// What a file dialog insists on before it hands a file back. The dialogs
// never offer an "open read-only" check box and can always be resized, so
// those two options of other systems have no counterpart here.
enum TOpenOption {
    ofOverwritePrompt,    // saving over an existing file asks first
    ofPathMustExist,      // the file's folder exists
    ofFileMustExist,      // the file itself exists
    ofNoReadOnlyReturn,   // the file, or the folder of a new one, can be written
};
using TOpenOptions = TSet<TOpenOption, 8>;

class TFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit TFileDialog(AcceptMode Mode, TOpenOptions Options = {});

    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value);
    // The filter in the "text|masks|text|masks|" form.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& Value);
    // The 1-based number of the filter entry shown; 0 when there is no filter.
    int FilterIndex() const;
    void SetFilterIndex(int Value);
    // Appended to a file name typed without an extension (".bmp", "bmp" or
    // the mask "*.bmp").
    QString DefaultExt() const { return defaultSuffix(); }
    void SetDefaultExt(const QString& Value);
    // The file chosen by the last Execute, or the one the dialog will offer.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value);

    // Runs the dialog until it is cancelled or a file is chosen that the
    // options allow; a refused file is explained and the dialog shown again.
    // True with the file in FileName.
    bool Execute();
    // Why File may not be handed back under the options; empty when it may.
    QString Refusal(const QString& File) const;

private:
    TOpenOptions FOptions;
    QString FFilter;
    QString FFileName;
};

// A colour dialog with the standard colours only, for places where a colour
// of the user's own has no meaning. Its swatches are the standard colours of
// Qt's colour dialog, laid out as that dialog lays them out.
class TStandardColorDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 8;
    static constexpr int SwatchCount = Rows * Columns;

    explicit TStandardColorDialog(QWidget* Parent = nullptr);

    QColor CurrentColor() const { return FCurrent; }
    // Marks the swatch of a standard colour; another colour stays the current
    // one, with no swatch marked, until the user picks one.
    void SetCurrentColor(const QColor& Value);
    // The swatch of standard colour Index; null outside 0..SwatchCount-1.
    QAbstractButton* Swatch(int Index) const;
    // The standard colour marked; -1 when the current colour is none of them.
    int SelectedIndex() const;

private:
    void showCurrent();

    QColor FCurrent;
    QButtonGroup* FSwatches = nullptr;
    QFrame* FPreview = nullptr;
};

// A notice that hands the user a secret once (a first password): the text
// with the secret in a read-only field, selected, which the user can select
// and copy, and a button "Kopírovat" that puts the secret on the clipboard.
// Returns when the user confirms. The dialog is built by MakeSecretNotice,
// so that it can be looked at before it runs.
QDialog* MakeSecretNotice(QWidget* Parent, const QString& Caption, const QString& Text, const QString& Secret);
void ShowSecretNotice(const QString& Caption, const QString& Text, const QString& Secret);

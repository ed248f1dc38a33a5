#pragma once
// The find tool bar: an edit box with the history of the searched texts and
// a button that searches the text (or number) in all map layers through the
// identification mode, which then holds what was found. The history keeps
// at most MaxHistory texts, the most recent first, none twice without regard
// to case, and goes with the user's settings. Enter in the edit box
// searches. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QStringList>

class QAction;
class QLabel;
class QToolButton;
class TcrComboBox;

class TTbFind : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbFind(QWidget* Owner);

    static constexpr int MaxHistory = 20;
    // The warning when there is nothing to search.
    static const QString EmptyTextWarning;
    // The message when the search found nothing ("%1": the text).
    static const QString NotFoundText;

    QAction* A_Find = nullptr;
    QLabel* TBXLabelItem1 = nullptr;
    TcrComboBox* TextEdi = nullptr;
    QToolButton* BtnGeodetic2 = nullptr;

    // The searched texts, the most recent first.
    QStringList History() const;
    // The text in the edit box.
    QString Text() const;
    void SetText(const QString& Value);

    void SetProperties() override;
    // Searching waits while no map window is active and while a
    // construction mode runs without the identification on top of it.
    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Searches the edit box's text: the history takes it first; a point of
    // the national grid or of WGS84 is shown by the location search; any
    // other text ends the view modes and the identification mode searches
    // it, saying so when it finds nothing. An empty text warns; a mode that
    // refuses to end stops the search (the history has already taken the
    // text).
    void A_FindExecute();
    // Enter in the edit box: the typed text is searched as it stands.
    void TextEdiAcceptText();

private:
    void SetHistory(const QStringList& Texts);
};

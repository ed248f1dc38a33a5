#pragma once
// The browser of the video records whose section is gone from its network,
// over the check's temporary table: it only shows them; its OK button
// "Smazat úseky" tells the check to delete them. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/video/VidFile.h"

#include <memory>

class QAction;

class TbrwDelVid : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TbrwDelVid(QWidget* Owner = nullptr);

    static inline const QString BrowserName = QStringLiteral("DelVidBrw");
    static inline const QString Caption = QStringLiteral("Seznam nenalezených úseků videopasportu");

    // The table's records in selection mode; true when the user pressed
    // "Smazat úseky". The records came from manager Table of Database (empty:
    // the active one), where a shown record's stored video is read.
    static bool Select(const std::shared_ptr<TVidFile>& Missing, const QString& Database = QString(),
                       const QString& Table = QString());

    QAction* tbxShow = nullptr;
    void tbxShowClick();
    void UpdateControls() override;

private:
    std::shared_ptr<TVidFile> FMissing;
    QString FDatabase;
    QString FTable;
};

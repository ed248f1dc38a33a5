// The administrator logs in, makes a graphic file of his own active and
// opens its documentation from "Seznamy → Dokumentace ...": the document
// site browser comes up on the file's store, with the base topic in its
// tree and the preview beside the grid; the browser closes with Escape and
// the program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/FrmDocumentPreview.h"
#include "kernel/documents/store/DocumentRoutines.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace documentsitejourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

TEST(DocumentSiteJourney, TheFilesDocumentationOpensInTheSiteBrowser)
{
    TJourney j;
    QString caption;
    QString root;
    bool previewShown = false;
    bool closed = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("SILNICE"));
        co_await file;

        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Dokumentace ...")});
        // A store whose editing the server refuses says so first.
        auto browserOrWarning = J.Until(QStringLiteral("the document site browser"), [] {
            if (QWidget* w = TJourney::ShownWindow(QStringLiteral("úložiště dokumentace")))
                return w;
            QWidget* modal = QApplication::activeModalWidget();
            return modal && TJourney::MessageText(modal).contains(QStringLiteral("Dokumenty nelze editovat")) ? modal
                                                                                                           : nullptr;
        });
        QWidget* shown = co_await browserOrWarning;
        if (!shown->windowTitle().contains(QStringLiteral("úložiště dokumentace"))) {
            J.Key(shown, Qt::Key_Return);
            auto browserShown = J.Window(QStringLiteral("úložiště dokumentace"));
            shown = co_await browserShown;
        }
        caption = shown->windowTitle();
        if (auto* site = qobject_cast<TBrwDocumentSite*>(shown)) {
            if (site->TopicTree && site->TopicTree->GetFirstNoInit())
                if (const auto* node = site->TopicTree->GetNodeData<TDocumentTopicNode>(site->TopicTree->GetFirstNoInit()))
                    root = node->Name;
            previewShown = site->PreviewFrame() && site->PreviewFrame()->isVisible();
        }
        QPointer<QWidget> guard(shown);
        J.Key(shown, Qt::Key_Escape);
        auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
        co_await gone;
        closed = true;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(caption.endsWith(QStringLiteral("SILNICE_Doc"))) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Editace úložiště dokumentace - ")) ||
                caption.startsWith(QStringLiteral("Prohlížení úložiště dokumentace - ")))
        << caption.toStdString();
    EXPECT_EQ(root, QStringLiteral("Základní téma"));
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(closed);
}

} // namespace documentsitejourney

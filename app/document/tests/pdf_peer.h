/*
 * Runs command-line PDF tools on a file and turns their output into plain values that a test can
 * compare. The page reader resolves object references into page records, while the other helpers
 * each wrap a single tool run. Nothing is cached, so a call reads the file as it stands on disk
 * and a document must be saved first. Link targets count pages from 0, but the text and picture
 * helpers take page numbers from 1.
 */
#pragma once
// What the peer tools read in a PDF file: qpdf's JSON for the pages' boxes, stamps and links,
// mutool for the text and the pixels of a page.

#include "test_support/run_program.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace iw::document::test {

// An empty uri together with toPage -1 means that neither a web address nor a page of this
// document was found.
struct PeerLink {
    QString uri;         // "" for a link inside the document
    int toPage = -1;     // 0-based page of a GoTo link
    QJsonArray rect;
};

struct PeerPage {
    QJsonArray mediaBox;
    QStringList stamps;  // the /Name of each Stamp annotation
    QList<PeerLink> links;
};

inline QList<PeerPage> peerPages(const QString& pdf) {
    // Output that is not JSON yields empty objects all the way down, so the result is then an
    // empty list.
    const QJsonObject json =
        QJsonDocument::fromJson(iw::test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf}).output.toUtf8())
            .object();
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // Follows an indirect reference one step: "7 0 R" is looked up as "obj:7 0 R" and its "value"
    // is taken. A direct value comes back unchanged, so callers need not know which form the file
    // uses.
    const auto resolved = [&objects](const QJsonValue& value) {
        if (!value.isString() || !value.toString().endsWith(QStringLiteral(" R"))) return value;
        return objects.value(QStringLiteral("obj:") + value.toString()).toObject().value(QStringLiteral("value"));
    };
    // All references are gathered before any page is read, because a link may point to a later
    // page and its target is found by position in this list.
    QStringList pageRefs;
    const QJsonArray pages = json.value(QStringLiteral("pages")).toArray();
    for (const QJsonValue& page : pages) pageRefs << page.toObject().value(QStringLiteral("object")).toString();
    QList<PeerPage> result;
    for (const QString& ref : std::as_const(pageRefs)) {
        const QJsonObject dictionary = resolved(ref).toObject();
        PeerPage page{resolved(dictionary.value(QStringLiteral("/MediaBox"))).toArray(), {}, {}};
        for (const QJsonValue& entry : resolved(dictionary.value(QStringLiteral("/Annots"))).toArray()) {
            const QJsonObject annot = resolved(entry).toObject();
            const QString subtype = annot.value(QStringLiteral("/Subtype")).toString();
            // Drops the slash of the PDF name: "/Approved" becomes "Approved".
            if (subtype == QStringLiteral("/Stamp")) page.stamps << annot.value(QStringLiteral("/Name")).toString().mid(1);
            if (subtype != QStringLiteral("/Link")) continue;
            PeerLink link;
            link.rect = resolved(annot.value(QStringLiteral("/Rect"))).toArray();
            const QJsonObject action = resolved(annot.value(QStringLiteral("/A"))).toObject();
            // A link may carry its target directly or inside an action; the direct one wins.
            QJsonValue dest = annot.contains(QStringLiteral("/Dest")) ? annot.value(QStringLiteral("/Dest"))
                                                                       : action.value(QStringLiteral("/D"));
            if (action.contains(QStringLiteral("/URI"))) {
                link.uri = action.value(QStringLiteral("/URI")).toString();
                if (link.uri.startsWith(QStringLiteral("u:"))) link.uri.remove(0, 2);
            } else {
                // An explicit destination is an array that starts with the page's reference. A
                // named destination gives an empty array and leaves toPage at -1, as does a
                // reference that is not in the list.
                const QJsonArray array = resolved(dest).toArray();
                if (!array.isEmpty()) link.toPage = static_cast<int>(pageRefs.indexOf(array.at(0).toString()));
            }
            page.links << link;
        }
        result << page;
    }
    return result;
}

// Gives -1 when qpdf fails, which keeps a failure apart from a count.
inline int peerPageCount(const QString& pdf) {
    const auto run = iw::test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    return run.exitCode == 0 ? run.output.trimmed().toInt() : -1;
}

// qpdf also exits with a nonzero code for mere warnings, so these give false too.
inline bool peerCheckClean(const QString& pdf) {
    return iw::test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode == 0;
}

// The text mutool reads on the 1-based page.
inline QString peerText(const QString& pdf, int page) {
    return iw::test::runProgram(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                                           QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"),
                                                           pdf, QString::number(page)})
        .output;
}

// The 1-based page drawn by mutool at 72 dpi (one pixel per unit).
inline QImage peerPicture(const QString& pdf, int page, const QString& pngPath) {
    // At this resolution an A4 page of 595 by 842 units gives a picture of 595 by 842 pixels, so
    // PDF lengths can be used as pixel distances.
    iw::test::runProgram(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                                                    QStringLiteral("72"), QStringLiteral("-o"), pngPath, pdf,
                                                    QString::number(page)});
    return QImage(pngPath);
}

}  // namespace iw::document::test

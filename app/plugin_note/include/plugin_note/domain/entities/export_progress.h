#pragma once
// The progress of one export as its progress dialog shows it: a fraction from 0.0 to 1.0 and a
// line of text. Set by the export on the UI thread; the dialog follows `changed`.

#include <QObject>
#include <QString>

namespace iw::note {

class ExportProgress : public QObject {
    Q_OBJECT
public:
    double progress() const { return progress_; }
    const QString& progressTxt() const { return progressTxt_; }
    void set(double progress, QString text);

signals:
    void changed();

private:
    double progress_ = 0.0;
    QString progressTxt_;
};

// The progress text of the page at that place in the export (from 1): "txt_Exporting_page_n".
QString exportingPage(qsizetype page);

}  // namespace iw::note

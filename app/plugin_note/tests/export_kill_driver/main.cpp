// A test driver: exports three rendered pages to PDF <pdf path> through the real PDF engine, as a
// note window's export runs, and exits 0 once written (1 with the failure on stderr). With
// "kill" it kills itself (SIGKILL) the moment the engine has written into "<pdf path>.update",
// so the export dies during its save. The cache folder is the platform's ($XDG_CACHE_HOME).
//   export_kill_driver <pdf path> [kill]
// Test code only.

#include <plugin_note/common/global.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>
#include <plugin_note/domain/usecases/export_pdf_usecase.h>

#include <native_library/thread_library.h>
#include <test_support/run_task.h>

#include "../fake_note_data_source.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace iw::note {
namespace {

class PictureSource : public fakes::FakeNoteDataSource {
public:
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString, QList<int> pages) override {
        co_return QList<PageOrienEntity>{{pages.first(), 0}};
    }
    QCoro::Task<bool> generateThumbnails(QString, int page, QString png, int, int) override {
        QImage picture(140, 180, QImage::Format_RGB32);
        picture.fill(QColor(page * 40, 40, 90));
        co_return picture.save(png);
    }
};

// Polls for the sibling and kills the process at once when the engine has written into it. The
// engine first claims the name with an empty file that it removes again: a kill at that file
// would land when no sibling is left.
class KillAtSibling {
public:
    explicit KillAtSibling(const QString& pdf) : sibling_(QFile::encodeName(pdf + QStringLiteral(".update"))) {
        watcher_ = std::thread([this] {
            struct stat written {};
            while (!stop_) {
                if (::stat(sibling_.constData(), &written) == 0 && written.st_size > 0) ::raise(SIGKILL);
            }
        });
    }
    ~KillAtSibling() {
        stop_ = true;
        watcher_.join();
    }

private:
    QByteArray sibling_;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

int run(const QString& pdf, bool kill) {
    setNativeLibraryFolder(QStringLiteral(IW_PDF_ENGINE_DIR));
    auto engine = std::make_shared<PdfRepositoryImp>(std::make_shared<PdfDataSource>(pdf_engine::newPdfInst()));
    ExportPDFUseCase useCase{engine, std::make_shared<NoteRepositoryImpl>(std::make_shared<PictureSource>())};
    std::optional<KillAtSibling> killer;
    if (kill) killer.emplace(pdf);
    const Result<QString> written =
        test::runTask(useCase.call({.pdfPath = pdf, .notePath = QStringLiteral("/n.note"), .pageList = {1, 2, 3}}));
    if (written.isFailure()) {
        std::fprintf(stderr, "%s\n", qPrintable(written.failureRef().message()));
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace iw::note

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: export_kill_driver <pdf path> [kill]\n");
        return 2;
    }
    return iw::note::run(QString::fromLocal8Bit(argv[1]), argc > 2 && qstrcmp(argv[2], "kill") == 0);
}
